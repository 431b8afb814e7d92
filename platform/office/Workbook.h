#pragma once
// A workbook of text cells on its first sheet, filled by row and column and
// written only by SaveAs. Stands in for the workbook automation of the
// exports: every value goes to the sheet as text.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace office {

// The letters of a column numbered from 1: A ... Z, AA ... AZ, BA ...
std::string ColumnLetters(int column);

struct SaveError {
    long number = 0;
    std::string description;
};

class Workbook {
public:
    // Row and column from 1. Writing a cell again replaces its text.
    void SetCell(int row, int column, std::string text);
    // "" for a cell never written.
    const std::string& Cell(int row, int column) const;
    bool Empty() const { return cells_.empty(); }

    // Writes the workbook as .xlsx; nothing on success, else the writer's error.
    std::optional<SaveError> SaveAs(const std::filesystem::path& path) const;

private:
    std::map<std::pair<int, int>, std::string> cells_;
};

}  // namespace office
