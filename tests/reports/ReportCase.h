#pragma once
// A report case is a folder: the report's settings (case.txt), seed SQL for
// the company's files (<file>.sql) and the text the report must export
// (expected.txt). The format is in README.md beside this file.
#include <filesystem>
#include <string>
#include <vector>

namespace report_cases {

// The case folders under a folder, in name order: every folder there is one.
std::vector<std::filesystem::path> CaseFolders(const std::filesystem::path& root);

// Runs the case's report on a fresh company seeded by the case and returns
// its text export. Throws std::runtime_error for a case that cannot be read,
// and the report's own errors.
std::string RunCase(const std::filesystem::path& caseFolder);

// Where the two texts first differ, as a message; empty when they are equal.
std::string FirstDifference(const std::string& expected, const std::string& actual);

// Runs the case and compares its export with the expected text: empty when
// they are the same to the character, else what differs. The export is
// written to actualFile whenever the case ran and differs.
std::string CheckCase(const std::filesystem::path& caseFolder, const std::filesystem::path& actualFile);

}  // namespace report_cases
