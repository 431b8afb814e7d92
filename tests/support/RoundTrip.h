#pragma once
// The round trip every document window is held to: what a save wrote, read
// whole from the file; what a window shows, read from every box; and the
// differences between two readings, so that a document entered, reloaded by
// its number and saved again unchanged can be compared with itself.
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/base/Text.h"

namespace ui {
class Form;
}

namespace testing_support {

// Columns left out of a reading: the audit stamps a save writes anew
// ("Table.Column", or "*.Column" in every table), and the tables whose own
// keys are given anew at every save, whose rows are then compared by content.
struct RowRules {
    std::set<std::string, kv::ILess> audit;
    std::set<std::string, kv::ILess> rekeyed;
};

// Every row of every table of a file as text, sorted, by table.
using FileRows = std::map<std::string, std::vector<std::string>, kv::ILess>;
FileRows ReadRows(const std::filesystem::path& file, const RowRules& rules = {});

// The rows one reading has and the other lacks, a line each; empty when equal.
std::string RowDiff(const FileRows& before, const FileRows& after);

// What a window shows by control name: texts, captions, ticks, options,
// choices, dates and every grid cell ("Fg(2,5)").
using Shown = std::map<std::string, std::string>;
Shown ShownBy(const ui::Form& form);

// The controls whose texts differ, "name: 'a' -> 'b'" a line each, leaving out
// the names given ('*' stands for any run of characters). A figure shown with
// other decimals, an empty box against 0, and a text in other capitals count
// as the same.
std::string ShownDiff(const Shown& before, const Shown& after, const std::set<std::string>& ignore = {});

}  // namespace testing_support
