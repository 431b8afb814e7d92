#pragma once
// The column table of a document's line grid: each typed field of a line
// bound to its column, so that a window's Doc() reads its lines and ShowDoc()
// writes them through one table instead of cell by cell.
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "platform/base/Date.h"
#include "platform/base/Text.h"
#include "platform/ui/FlexGrid.h"

namespace ui {

// A number as a cell shows it: as typed for decimals -1, else rounded half
// away from zero to that many places and shown with all of them.
std::string NumberCell(double value, int decimals);
// A date as a cell shows it ("dd-mm-yyyy"); empty for the default date.
std::string DateCell(const kv::Date& date);
// A cell's date as CellDate reads it; the default date when it holds none.
kv::Date ReadDateCell(std::string_view text);

// One field of a line and the column it shows in.
template <class Line>
struct LineField {
    using Member =
        std::variant<std::string Line::*, double Line::*, long Line::*, int Line::*, kv::Date Line::*>;
    int col = 0;
    Member field;
    int decimals = -1;  // of a number field
};

template <class Line>
class LineColumns {
public:
    LineColumns(std::initializer_list<LineField<Line>> fields) : fields_(fields) {}

    Line Read(const FlexGrid& fg, int row) const {
        Line line{};
        for (const LineField<Line>& f : fields_) {
            const std::string text = fg.TextMatrix(row, f.col);
            std::visit(
                [&](auto member) {
                    auto& value = line.*member;
                    using T = std::remove_cvref_t<decltype(value)>;
                    if constexpr (std::is_same_v<T, std::string>)
                        value = text;
                    else if constexpr (std::is_same_v<T, double>)
                        value = kv::Val(text);
                    else if constexpr (std::is_same_v<T, long> || std::is_same_v<T, int>)
                        value = static_cast<T>(kv::Val(text));
                    else
                        value = ReadDateCell(text);
                },
                f.field);
        }
        return line;
    }

    // Each column's text for the line, in the table's order.
    std::vector<std::pair<int, std::string>> Texts(const Line& line) const {
        std::vector<std::pair<int, std::string>> texts;
        for (const LineField<Line>& f : fields_)
            std::visit(
                [&](auto member) {
                    const auto& value = line.*member;
                    using T = std::remove_cvref_t<decltype(value)>;
                    if constexpr (std::is_same_v<T, std::string>)
                        texts.emplace_back(f.col, value);
                    else if constexpr (std::is_same_v<T, double>)
                        texts.emplace_back(f.col, NumberCell(value, f.decimals));
                    else if constexpr (std::is_same_v<T, long> || std::is_same_v<T, int>)
                        texts.emplace_back(f.col, std::to_string(value));
                    else
                        texts.emplace_back(f.col, DateCell(value));
                },
                f.field);
        return texts;
    }

    void Show(FlexGrid& fg, int row, const Line& line) const {
        for (const auto& [col, text] : Texts(line)) fg.SetTextMatrix(row, col, text);
    }

    // Every row from firstRow but the entry row at the end is a line.
    std::vector<Line> ReadLines(const FlexGrid& fg, int firstRow = 1) const {
        std::vector<Line> lines;
        for (int r = firstRow; r < fg.Rows() - 1; ++r) lines.push_back(Read(fg, r));
        return lines;
    }

    // The grid cleared to the lines and an empty entry row after them.
    void ShowLines(FlexGrid& fg, const std::vector<Line>& lines, int firstRow = 1) const {
        fg.SetRows(firstRow);
        fg.SetRows(firstRow + static_cast<int>(lines.size()) + 1);
        for (std::size_t i = 0; i < lines.size(); ++i) Show(fg, firstRow + static_cast<int>(i), lines[i]);
    }

private:
    std::vector<LineField<Line>> fields_;
};

}  // namespace ui
