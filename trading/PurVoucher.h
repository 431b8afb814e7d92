#pragma once
// A trading purchase voucher as its window holds it: the typed lines and the
// footer boxes by their codes, with the arithmetic of both.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/LineColumns.h"

namespace trading {

inline constexpr int kTrdPurchase = 1;

namespace pcol {
inline constexpr int kSr = 0, kPrdCode = 1, kPrdName = 2, kQty = 3, kUnit = 4, kRate = 5, kAmount = 6,
                     kDisc1Rate = 7, kDisc1Val = 8, kDisc2Rate = 9, kDisc2Val = 10, kTaxType = 11,
                     kTaxRate = 12, kTaxVal = 13, kTotal = 14, kExRate = 15, kExPerUnit = 16, kExDuty = 17,
                     kECessRate = 18, kECessVal = 19, kHECessRate = 20, kHECessVal = 21, kEntryNo = 22,
                     kPageNo = 23, kPrdId = 24, kUnitId = 25, kTaxTypeId = 26, kCount = 27;
}

// One line of the grid. Each derived figure is rounded to two decimals as the
// grid shows it, so each step, the save and the posting see what the window shows.
struct TrdPurLine {
    int srNo = 0;
    std::string prdCode, prdName;
    double qty = 0;
    std::string unit;
    double rate = 0;
    double amount = 0;  // quantity × rate
    double disc1Rate = 0, disc1Val = 0, disc2Rate = 0, disc2Val = 0;
    std::string taxType;
    double taxRate = 0, taxVal = 0;
    double total = 0;
    double exRate = 0, exPerUnit = 0, exDuty = 0;
    double eCessRate = 0, eCessVal = 0, heCessRate = 0, heCessVal = 0;
    std::string entryNo, pageNo;  // the duty register's entry and page
    long prdId = 0, unitId = 0;
    long taxTypeId = 0;  // the line's tax code

    bool HasProduct() const { return prdId != 0; }
};

// A figure to the paisa, as the grid shows it.
double Round2(double value);

// The grid's columns of a line; the rate with rateDec decimals (two when 0).
ui::LineColumns<TrdPurLine> TrdPurLineColumns(int rateDec);

// How a line's duty is found: from the excise rate when the supplier is the
// manufacturer, else from the duty per unit typed off the manufacturer's invoice.
enum class DutyMode { ByRate, PerUnit };
// The supplier's MType: 1 is the manufacturer.
DutyMode DutyModeOf(int partyMType);

// What taking a typed value into a line did.
struct CellOutcome {
    bool accepted = true;
    // The validator's code when a derived rate needed a division by zero: the
    // derived cell kept its text and the window reports it ("(ValidCol_7) ").
    std::string failedIn;
    // The columns the step wrote, the typed one first.
    std::vector<int> written;
};

// Runs a column's validator on the typed text: refuses it, or places it and
// recomputes the line. A column without a validator accepts and changes
// nothing. rateDec: decimals of the rate columns (two when 0).
CellOutcome ValidateCell(TrdPurLine& line, int column, std::string_view typed, DutyMode mode, int rateDec);
// The text an accepted value is stored with in its column.
std::string StoredForm(int column, std::string_view typed, int rateDec);

// ---- footer ----

namespace pbox {
inline constexpr int kDiscRate = 0, kDiscVal = 1, kLORate = 2, kLOVal = 3, kSTaxRate = 4, kSTaxVal = 5,
                     kSurRate = 6, kSurVal = 7, kTOTRate = 8, kTOTVal = 9, kCount = 10;
inline constexpr int kLines = -1;  // intEditFld after a change in the lines
}  // namespace pbox

struct TrdPurFooter {
    std::array<std::string, pbox::kCount> box;  // rate and amount boxes by code
    std::array<double, pbox::kCount> last;      // each box's value as last taken into account
    int editFld = pbox::kLines;                 // the box typed last; kLines the lines
    std::string gross, subTot, exAmt, net;      // labels
    double dblGross = 0, dblExTotal = 0, dblNet = 0;

    TrdPurFooter() { Reset(); }
    // A new voucher.
    void Reset();
    double Num(int code) const;
};

// Recomputes the gross, the duty total, the footer and the net from the lines
// (an empty line adds nothing) and the boxes, in the direction editFld gives.
void CalculatingNet(TrdPurFooter& f, const std::vector<TrdPurLine>& lines);

// A footer box's text changed while typing (leaving = false) or the box is
// left (leaving = true): recomputes when the box drives and its value moved;
// leaving also shows the box with two decimals. Gives whether it recomputed.
bool FooterBoxChanged(TrdPurFooter& f, int code, const std::vector<TrdPurLine>& lines, bool leaving);

}  // namespace trading
