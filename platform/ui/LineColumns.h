#pragma once
// The column table of a document's line grid: each typed field of a line
// bound to its column, so that a window's Doc() reads its lines and ShowDoc()
// writes them through one table instead of cell by cell.
#include <algorithm>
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
// The decimals a figure shows with when it must not lose a digit: decimals
// (two for 0 or fewer) unless the figure has more, then -1 (as it is).
int DecimalsKeeping(double value, int decimals);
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
    // Where a line's own settings give the decimals (a product's quantity
    // decimals, say): the number field's decimals for that line, in place of
    // decimals.
    int (*lineDecimals)(const Line&) = nullptr;

    int DecimalsFor(const Line& line) const { return lineDecimals ? lineDecimals(line) : decimals; }
};

template <class Line>
class LineColumns {
public:
    LineColumns(std::initializer_list<LineField<Line>> fields) : fields_(fields) {}
    explicit LineColumns(std::vector<LineField<Line>> fields) : fields_(std::move(fields)) {}

    Line Read(const FlexGrid& fg, int row) const {
        Line line{};
        for (const LineField<Line>& f : fields_) Take(line, f, fg.TextMatrix(row, f.col));
        return line;
    }

    // Each column's text for the line, in the table's order.
    std::vector<std::pair<int, std::string>> Texts(const Line& line) const {
        std::vector<std::pair<int, std::string>> texts;
        for (const LineField<Line>& f : fields_) texts.emplace_back(f.col, TextOf(line, f));
        return texts;
    }

    // One column's text for the line; empty for a column the table lacks.
    std::string Text(const Line& line, int col) const {
        for (const LineField<Line>& f : fields_)
            if (f.col == col) return TextOf(line, f);
        return {};
    }

    // A cell's text onto the line's field, read as the grid's cell is read.
    void SetText(Line& line, int col, std::string_view text) const {
        for (const LineField<Line>& f : fields_)
            if (f.col == col) Take(line, f, std::string(text));
    }

    void Show(FlexGrid& fg, int row, const Line& line) const {
        for (const auto& [col, text] : Texts(line)) fg.SetTextMatrix(row, col, text);
    }

    // The line onto its row, keeping the text of a figure whose value stands
    // (an empty cell stays empty, "1" stays "1") unless its column is in
    // written, the columns the last step wrote.
    void Update(FlexGrid& fg, int row, const Line& line, const std::vector<int>& written = {}) const {
        for (const LineField<Line>& f : fields_) {
            const std::string text = TextOf(line, f);
            const std::string& shown = fg.TextMatrix(row, f.col);
            if (shown == text) continue;
            const bool wrote = std::find(written.begin(), written.end(), f.col) != written.end();
            if (!wrote && IsFigure(f) && kv::Val(shown) == kv::Val(text)) continue;
            fg.SetTextMatrix(row, f.col, text);
        }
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
    static void Take(Line& line, const LineField<Line>& f, const std::string& text) {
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

    static std::string TextOf(const Line& line, const LineField<Line>& f) {
        return std::visit(
            [&](auto member) -> std::string {
                const auto& value = line.*member;
                using T = std::remove_cvref_t<decltype(value)>;
                if constexpr (std::is_same_v<T, std::string>)
                    return value;
                else if constexpr (std::is_same_v<T, double>)
                    return NumberCell(value, f.DecimalsFor(line));
                else if constexpr (std::is_same_v<T, long> || std::is_same_v<T, int>)
                    return std::to_string(value);
                else
                    return DateCell(value);
            },
            f.field);
    }

    // A number or key column: its text is one way of showing a value.
    static bool IsFigure(const LineField<Line>& f) {
        return !std::holds_alternative<std::string Line::*>(f.field) &&
               !std::holds_alternative<kv::Date Line::*>(f.field);
    }

    std::vector<LineField<Line>> fields_;
};

}  // namespace ui
