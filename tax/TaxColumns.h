#pragma once
// The column switches of the tax reports: one row of TaxDetails, one switch a
// column, 1 to show it. The table below drives the column dialog's load and
// save and every report's tests of a switch.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace db {
class Connection;
}

namespace tax {

struct TaxColumn {
    const char* column;    // in TaxDetails
    const char* checkBox;  // of the column dialog
    const char* caption;
    bool lineLevel;  // sits in the line-level box
};

inline constexpr int kTaxColumnCount = 70;
extern const std::array<TaxColumn, kTaxColumnCount> kTaxColumns;
// The position of a column in the table; -1 for a name it lacks.
int TaxColumnIndex(std::string_view column);

// The stored row as read: each switch's value, and which columns the file lacks.
struct TaxSwitches {
    std::array<long, kTaxColumnCount> value{};
    std::array<bool, kTaxColumnCount> missing{};

    // A switch shows its column when it holds 1; one the file lacks counts as shown.
    bool On(std::string_view column) const;
    bool AnyMissing() const;
    void Set(std::string_view column, long v);
};

// The row of the year file; nothing when the table holds none.
std::optional<TaxSwitches> LoadTaxDetails(const db::Connection& cn);
// Replaces the row in one transaction, so another desk never finds the table empty
// and a failure keeps the choice before it.
void SaveTaxDetails(db::Connection& cn, const std::array<bool, kTaxColumnCount>& shown);

}  // namespace tax
