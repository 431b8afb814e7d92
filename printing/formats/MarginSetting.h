#pragma once
// The top and bottom margins, in blank lines, of a document kind's text
// prints: the Frmt1 row of the kind in the company's print-format file.
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace db {
class Connection;
}

namespace printing {

struct MarginDocument {
    const char* name;
    int docId;
};
// The documents the margin window offers, in its order; two share kind 87.
extern const std::array<MarginDocument, 30> kMarginDocuments;

struct MarginSetting {
    std::string name;  // up to 10 characters; read by no print
    int top = 0, bottom = 0;
};

// The kind's row; none when it has no margins.
std::optional<MarginSetting> ReadMarginSetting(const db::Connection& cnFrmt, int docId);
// Changes the kind's row, or adds it. Throws db::Error; a failure writes nothing.
void SaveMarginSetting(db::Connection& cnFrmt, int docId, const MarginSetting& m);

// A margin box's lines: its digits as a number, 0 when empty; beyond the
// column's range it keeps the largest the column holds.
int MarginLines(std::string_view typed);

}  // namespace printing
