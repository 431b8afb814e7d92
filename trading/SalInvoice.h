#pragma once
// A trading sales invoice as its window holds it: the typed lines and the
// footer boxes by their codes, with the arithmetic of both. The duty and
// cesses a line passes on stand beside its total, outside the net.
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/LineColumns.h"

namespace trading {

inline constexpr int kTrdSales = 2;

// The sales tax types of the trading documents, by their stored number from 1.
inline constexpr std::array<const char*, 10> kTrdSTaxTypes = {"Taxable",
                                                              "Stock Transfer",
                                                              "Against Form1",
                                                              "Against BC Form",
                                                              "Form 31",
                                                              "15 EC Form",
                                                              "MS",
                                                              "OMS",
                                                              "RD",
                                                              "URD"};

// The captions of the invoice's footer items, on its window and its text print.
namespace scap {
inline constexpr const char* kDisc = "Discount";
inline constexpr const char* kSTax = "VAT";
inline constexpr const char* kAO = "Freight/ Transport";
inline constexpr const char* kSur = "SurCharge";
}  // namespace scap

namespace scol {
inline constexpr int kSr = 0, kPrdCode = 1, kPrdName = 2, kNos = 3, kPack = 4, kQty = 5, kUnit = 6, kRate = 7,
                     kValue = 8, kDisc1Rate = 9, kDisc1Val = 10, kDisc2Rate = 11, kDisc2Val = 12,
                     kExRate = 13, kExPerUnit = 14, kExDuty = 15, kECessRate = 16, kECessVal = 17,
                     kHECessRate = 18, kHECessVal = 19, kTaxType = 20, kTaxRate = 21, kTaxVal = 22, kNet = 23,
                     kEntryNo = 24, kPageNo = 25, kPrdId = 26, kPurSPId = 27, kBatchQty = 28, kUnitId = 29,
                     kSpare = 30, kPackId = 31, kTaxTypeId = 32, kCount = 33;
}

// One line of the grid. Each figure a step works out is rounded to two
// decimals as the grid shows it; what a batch brings keeps its digits.
struct TrdSalLine {
    int srNo = 0;
    std::string prdCode, prdName;
    double nos = 0;  // packages
    std::string pack;
    double qty = 0;
    std::string unit;
    double rate = 0;
    double value = 0;  // quantity × rate
    double disc1Rate = 0, disc1Val = 0, disc2Rate = 0, disc2Val = 0;
    double exRate = 0, exPerUnit = 0, exDuty = 0;
    double eCessRate = 0, eCessVal = 0, heCessRate = 0, heCessVal = 0;
    std::string taxType;
    double taxRate = 0, taxVal = 0;
    double net = 0;
    std::string entryNo, pageNo;  // the duty register's entry and page of the batch
    long prdId = 0;
    long purSPId = 0;     // the purchase voucher of the batch
    double batchQty = 0;  // the batch's purchased quantity; 0 without a batch
    long unitId = 0;
    std::string spare;
    long packId = 0;
    long taxTypeId = 0;  // the line's tax code

    bool HasProduct() const { return prdId != 0; }
};

// The grid's columns of a line.
const ui::LineColumns<TrdSalLine>& TrdSalLineColumns();

// What taking a typed value into a line did.
struct SalCellOutcome {
    bool accepted = true;
    // Set when a step divided by zero and was not passed over: the box's
    // code and title; the cell of that step kept its text.
    std::string failedIn, title;
    bool warning = false;  // the box's icon: warning, else information
    // The columns the step wrote, the typed one first.
    std::vector<int> written;
};

// Runs a column's validator on the typed text, then the line from that column.
// A column without a validator accepts and changes nothing.
SalCellOutcome ValidateSalCell(TrdSalLine& line, int column, std::string_view typed);
// Recomputes the line from the stage the column selects to its total.
void CalcLine(TrdSalLine& line, int column);

namespace sbox {
inline constexpr int kDiscRate = 0, kDiscVal = 1, kSTaxRate = 2, kSTaxVal = 3, kAORate = 4, kAOVal = 5,
                     kSurRate = 6, kSurVal = 7, kCount = 8;
inline constexpr int kLines = -1;
}  // namespace sbox

struct TrdSalFooter {
    std::array<std::string, sbox::kCount> box;
    std::array<double, sbox::kCount> last;
    int editFld = sbox::kLines;
    std::string gross, exAmt, eduCess, round, net;  // labels and the round-up box
    double dblGross = 0, dblExTotal = 0, dblEduCessTotal = 0, dblNet = 0;

    TrdSalFooter() { Reset(); }
    void Reset();
    double Num(int code) const;
};

// The net rounded by the company's bill-rounding option.
using NetRounding = std::function<double(double)>;

// Totals the lines, updates the footer by editFld, and rounds the net.
void CalculatingNet(TrdSalFooter& f, const std::vector<TrdSalLine>& lines, const NetRounding& round);

// A footer box changed while typing (leaving = false) or is left.
bool FooterBoxChanged(TrdSalFooter& f, int code, const std::vector<TrdSalLine>& lines,
                      const NetRounding& round, bool leaving);

}  // namespace trading
