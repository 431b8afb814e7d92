#pragma once
// Reads back the first sheet of an .xlsx file: each cell's text, from the
// shared strings or inline. A test's eye on a saved workbook.
#include <filesystem>
#include <map>
#include <string>
#include <utility>

namespace testing_support {

class XlsxSheet {
public:
    // Throws when the file is not a readable workbook.
    explicit XlsxSheet(const std::filesystem::path& file);
    // "" for a cell never written; cells as "C6".
    std::string Cell(const std::string& address) const;
    // The last row and last column that hold a cell.
    int LastRow() const;
    int LastColumn() const;

private:
    std::map<std::string, std::string> cells_;
};

}  // namespace testing_support
