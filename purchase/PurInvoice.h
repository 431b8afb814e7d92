#pragma once
// A purchase invoice as its window holds it: the typed lines, the footer boxes
// by their codes, and the arithmetic of both.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "document/core/DocScope.h"
#include "platform/base/Date.h"
#include "platform/ui/LineColumns.h"

namespace purchase {

inline constexpr int kPurInvoice = 170;

namespace col {
// The grid's columns; 27 to 37 are hidden.
inline constexpr int kSr = 0, kPrdCode = 1, kPrdName = 2, kNos = 3, kPack = 4, kQty = 5, kUnit = 6, kRate = 7,
                     kDiscRate = 8, kDiscVal = 9, kPackRate = 10, kPackVal = 11, kAssVal = 12, kStExc = 13,
                     kExRate = 14, kExPerUnit = 15, kDuty = 16, kECessRate = 17, kECessVal = 18,
                     kHECessRate = 19, kHECessVal = 20, kAdd = 21, kTaxType = 22, kTaxRate = 23, kTaxVal = 24,
                     kAmount = 25, kRemark = 26, kPrdId = 27, kPackId = 28, kLnkNew2 = 29, kLnkNew1 = 30,
                     kPending = 31, kLoadRate = 32, kUnitId = 33, kSrcSrNo = 34, kTaxTypeId = 35,
                     kQtyDec = 36, kRateDec = 37, kCount = 38;
}  // namespace col

// One line of the grid. Every figure a writer computes is rounded as the grid
// shows it (two decimals; quantity and rate to the product's decimals), so the
// save and the posting see exactly what the window shows.
struct PurLine {
    int srNo = 0;
    std::string prdCode, prdName;
    std::string nos;  // packages, as typed
    std::string pack;
    double qty = 0;
    std::string unit;
    double rate = 0;
    double discRate = 0, discVal = 0;
    double packRate = 0, packVal = 0;  // packing charge
    double assVal = 0;                 // assessable value
    std::string stExc;                 // "Excise" or "ST"
    double exRate = 0, exPerUnit = 0, duty = 0;
    double eCessRate = 0, eCessVal = 0, heCessRate = 0, heCessVal = 0;
    double add = 0;  // an amount added to the line
    std::string taxType;
    double taxRate = 0, taxVal = 0;
    double amount = 0;
    std::string remark;
    long prdId = 0, packId = 0;
    long lnkNew2Id = 0, lnkNew1Id = 0;  // offered line and offer a linked line was drawn from
    double pending = 0;                 // pending quantity of the source line
    double loadRate = 0;                // the rate as loaded or taken from the link
    long unitId = 0;
    std::string srcSrNo;  // line number in the source document
    long taxTypeId = 0;
    int qtyDec = 0, rateDec = 0;  // the product's decimals; two for 0

    bool HasProduct() const { return prdId != 0; }
    // The base of the line's tax: assessable value, duty, cesses and the added amount.
    double TaxBase() const { return assVal + duty + eCessVal + heCessVal + add; }
    // The duty the line's amount leaves out: none once the line is worked out,
    // all of it on a line drawn from a link, whose amount is its assessable value.
    double DutyOutsideAmount() const;
};

// The grid's columns of a line.
const ui::LineColumns<PurLine>& PurLineColumns();

// A figure as the grid shows it: to that many decimals, two for 0 or fewer.
double RoundDec(double value, int decimals);
// The same to the paisa.
inline double Round2(double value) { return RoundDec(value, 0); }

// What a line writer needs besides the line.
struct LineRules {
    bool supplier = false;  // the party's dealer kind is Supplier: duty and rate stay apart
    bool linked = false;    // built from links: the quantity is limited by column 31
};

enum class Commit { Taken, Refused, OverPending };

// Takes the text committed on a column of the line and works out what depends
// on it. Taken also takes the column itself as the grid shows it; a refusal
// changes nothing. An empty text is taken as 0 where the column takes 0.
Commit CommitCell(PurLine& line, int column, const std::string& text, const LineRules& rules);
// The columns a taken commit of that column writes, itself included, which
// the grid shows anew even where a value stands.
std::vector<int> CommitWrites(int column, const LineRules& rules);

// The duty rate box rewritten on every line: rate and duty from the
// assessable value, and the cesses, tax and amount after them.
void ApplyDutyRate(PurLine& line, double rate);

// ---- footer ----

namespace box {
inline constexpr int kDiscRate = 0, kDiscVal = 1, kVatRate = 2, kVatVal = 3, kSurRate = 4, kSurVal = 5,
                     kPackRate = 6, kPackVal = 7, kTotRate = 8, kTotVal = 9, kCstRate = 10, kCstVal = 11,
                     kETRate = 12, kETVal = 13, kAddOthRate = 14, kAddOthVal = 15, kLessOthRate = 16,
                     kLessOthVal = 17, kCount = 18;
// lastEdit of a loaded invoice: every box stands as stored; only the sums,
// sub-totals, net and round-off are worked out.
inline constexpr int kAsStored = -2;
}  // namespace box

struct PurFooter {
    std::array<std::string, box::kCount> box;  // rate and value boxes by code
    std::array<double, box::kCount> last{};    // the value each box last took part with
    int lastEdit = -1;                         // code of the box typed last; -1 a line or option change
    bool cst = false;                          // CST selected, else VAT
    bool taxInProducts = false;
    std::string transIns, round;
    // Labels.
    std::string gross, excise, amt, prdDisc, packCh, eCess, heCess, tax, subTot1, subTot2, net;

    double Num(int code) const;
    // A new invoice: every box of codes 0 to 13 starts a recomputation.
    void ResetLast();
};

// Recomputes every footer figure from the lines (the entry row included) and
// the boxes, in the direction lastEdit gives; never writes the box lastEdit names.
void CalcFooter(PurFooter& f, const std::vector<PurLine>& lines);

// The net rounded to the rupee, a half going up: {net, round-off}.
struct Rounded {
    double net = 0, roundOff = 0;
};
Rounded RoundToRupee(double net);

// TDS of a service or labour bill, each from the box before it as written.
struct Tds {
    std::string rate, val, surRate, surVal, eCessRate, eCessVal, heCessRate, heCessVal;
};
// Bill types 2 and 3 compute on the net; every other type empties the boxes.
void CalcTds(Tds& t, int billType, double net);
// The steps of leaving one rate box.
void TdsFromRate(Tds& t, double net);
void TdsSurFromRate(Tds& t);
void TdsCessFromRates(Tds& t);

// Due date and due days kept in step: the days as typed give a date within
// the dates the date boxes hold, however many are typed.
kv::Date DueDate(const kv::Date& invoiceDate, std::string_view dueDays);
long DueDays(const kv::Date& invoiceDate, const kv::Date& dueDate);

// The keys of the rows an invoice owns besides its header; 0 while it has none.
struct PurKeys {
    long sf1Id = 0, file1Id = 0, mdlVoucherId = 0, mdlStockId = 0, tdsFile1Id = 0, tdsSystemId = 0;
    friend bool operator==(const PurKeys&, const PurKeys&) = default;
};

// The invoice as the save writes it and the load gives it back.
struct PurDoc {
    document::DocHead head{.docId = kPurInvoice};  // key: SP.SPId
    PurKeys keys;
    // The stored invoice's digest when it was loaded: an edit saved after
    // another desk changed the invoice is refused (0: not checked).
    std::uint64_t stamp = 0;
    kv::Date dueDate, billDate, lrDate, orderDate, grnDate;
    long purActId = 0, exGoodId = 0, sTaxType = 0, dcGrn = 0;
    std::string dueDays, lrNo, orderNo, destination, chapterHead, billNo, jobName, colour, remark, vehNo,
        grnNo, transport;
    bool dontUpdateStock = false;
    long agQDefId = 0;  // the link definition its lines were loaded through
    int linkSteps = 0;  // the company's link steps for the kind
    int billType = 0;   // 0 when none is chosen
    std::vector<PurLine> lines;
    // Checked before the save, not stored.
    double gross = 0;
    // Footer figures the save stores or posts.
    std::array<double, box::kCount> footer{};  // the rate and value boxes by code, as shown
    double dutyRate = 0;                       // checked before the save too
    double discVal = 0, sTaxVal = 0, etVal = 0;
    double addOthRate = 0, addOthVal = 0, lessOthRate = 0, lessOthVal = 0, transIns = 0, roundOff = 0,
           net = 0;
    Tds tds;
    bool cst = false;  // saved under C.S.T., else VAT

    double TdsTotal() const;
};

}  // namespace purchase
