#pragma once
// On the database server each test process works in a database of its own,
// copied from the run's template of the files tests start from: one copy of
// a database costs the server far less than the tables made anew.
#include <cstdlib>
#include <filesystem>
#include <string>

namespace testing_support {

// Names the process's own database in every process working in it, those it
// starts included, so that none of them makes another.
inline constexpr const char* kOwnDatabaseVariable = "KV_PG_OWN";
// Whether the process works in a database of its own (or its starter's),
// which goes whole at the end: its folders' files need no removing before.
inline bool InOwnDatabase() { return std::getenv(kOwnDatabaseVariable) != nullptr; }

// What a test's folder can be given from the template.
enum class TemplateSet {
    Delivered,  // the delivered files, as InstallDeliveredFiles gives them
    Company,    // the test company's folder before the program starts
};

// How the company's folder is made from the delivered files (TestCompany's).
using CompanyMaker = void (*)(const std::filesystem::path& folder);

// The delivered files a template starts from: their content's name, and how a
// folder is given them (the delivered cache's, which this file may not call).
struct DeliveredSource {
    std::string key;
    void (*install)(const std::filesystem::path& folder) = nullptr;
};

// Gives the folder the set's files. The process's first call moves it (and
// every process it starts) to a database of its own, made from the template
// and dropped when the process ends, and the set's files are renamed into the
// folder. False where the files must be made the usual way: on SQLite, on a
// server a program folder chose, or when this process's set was taken before.
bool TakeFromTemplate(const std::filesystem::path& folder, TemplateSet set, const DeliveredSource& delivered,
                      CompanyMaker makeCompany = nullptr);

}  // namespace testing_support
