/*
 * Builds the tax report lists as plain rows and columns, either a row per bill or a row per bill
 * line, and the heading texts that go with them. Static tables hold the possible columns; the
 * switches and view options pick from them once, before the bills are read. The bill source then
 * hands over one bill's lines at a time, and each bill is valued, added to running totals and
 * turned into text cells at once. Heading row, body rows and Total row are filled by walking the
 * same picked columns in the same order, which is what keeps the cells under their headings.
 */
#include "tax/TaxViews.h"

#include <algorithm>
#include <iterator>

#include "platform/base/OptionString.h"
#include "platform/base/Text.h"
#include "shell/LibFun01.h"

namespace tax {
namespace {

// Where a bill column's text comes from: the document's fields, the party, or a number. Value
// reads the member the column points to, while Zero prints zero even when the column has a member.
enum class BillCell {
    DocDate,
    DocNo,
    BillNo,
    BillDate,
    Party,
    LstNo,
    CstNo,
    Value,
    Zero,
};
// The condition a column has beyond its own switch; Shown and ShownLineColumns each apply it in
// their own way.
enum class Extra { None, PartyBill, Market };

// The values a bill row shows, by column.
struct BillRow : TaxSums {
    // One shape serves a single bill and the running totals, so Add can sum both through the same
    // member pointers. The VAT and CST members come from TaxSums, where AddLineTax fills them.
    double totPack = 0, totQty = 0, totFreeQty = 0, amt = 0, disc1Val = 0, disc2Val = 0, exBas = 0, exPer = 0,
           exVal = 0, serBas = 0, serPer = 0, serVal = 0, eCess = 0, heCess = 0, addVal = 0, totTaxVal = 0,
           fDisc1Val = 0, fDisc2Val = 0, footerAdd = 0, footerLess = 0, addAmt = 0, lessAmt = 0, roundAmt = 0,
           netAmt = 0;
};

// The key is the name of the column's switch. A null value marks a column without a number behind
// it: the texts, and the market charges, which print zero.
struct BillColumn {
    const char* key;
    Extra extra;
    const char* heading;
    int width;
    int alignment;
    const char* subHeading;
    bool bold;
    BillCell cell;
    double BillRow::*value = nullptr;
};

// Alignment codes, passed on unchanged to the columns of the list.
constexpr int L = 0, R = 1, C = 2;
using B = BillRow;

// The table's order is the order of the columns in the list. Add walks this table too, so a
// BillRow member is totalled only if a row here points to it, and one listed twice would be summed
// twice.
const BillColumn kBillColumns[] = {
    {"DocDate", Extra::None, "Date", 1500, L, " ", false, BillCell::DocDate},
    {"BillNo", Extra::None, "Doc No", 800, L, " ", false, BillCell::DocNo},
    {"BillNoNew", Extra::PartyBill, "Bill No", 800, L, " ", false, BillCell::BillNo},
    {"BillDate", Extra::PartyBill, "Bill Date", 1500, L, " ", false, BillCell::BillDate},
    {"party", Extra::None, "Party", 3000, L, " ", false, BillCell::Party},
    {"LSTNo", Extra::None, "LST No", 3000, L, " ", false, BillCell::LstNo},
    {"CSTNo", Extra::None, "CST No", 3000, L, " ", false, BillCell::CstNo},
    {"TotPack", Extra::None, "Total Pack", 2000, R, "Value", true, BillCell::Value, &B::totPack},
    {"TotQty", Extra::None, "Total Qty", 2000, R, "Value", true, BillCell::Value, &B::totQty},
    {"TotFreeQty", Extra::None, "Total Free Qty", 2000, R, "Value", true, BillCell::Value, &B::totFreeQty},
    {"Amt", Extra::None, "Amount", 2000, R, " ", false, BillCell::Value, &B::amt},
    {"Disc1Val", Extra::None, "Discount1", 2000, R, "Value", true, BillCell::Value, &B::disc1Val},
    {"Disc2Val", Extra::None, "Discount2", 2000, R, "Value", true, BillCell::Value, &B::disc2Val},
    {"ExciseDBas", Extra::None, "Excise Duty", 2000, R, "Basic", true, BillCell::Value, &B::exBas},
    {"ExciseDPer", Extra::None, "Excise Duty", 2000, R, "Percentage", true, BillCell::Value, &B::exPer},
    {"ExciseDVal", Extra::None, "Excise Duty", 2000, R, "Value", true, BillCell::Value, &B::exVal},
    {"ServiceBas", Extra::None, "Service Tax", 2000, R, "Basic", true, BillCell::Zero, &B::serBas},
    {"ServicePer", Extra::None, "Service Tax", 2000, C, "Percentage", true, BillCell::Zero, &B::serPer},
    {"ServiceVal", Extra::None, "Service Tax", 2000, R, "Value", true, BillCell::Zero, &B::serVal},
    {"ECessVal", Extra::None, "Ecess", 2000, R, "Value", true, BillCell::Value, &B::eCess},
    {"HseVal", Extra::None, "HSE Cess", 2000, R, "Value", true, BillCell::Value, &B::heCess},
    {"Vat0Bas", Extra::None, "VAT 0%", 2000, R, "Basic", true, BillCell::Value, &B::vat0Bas},
    {"Vat4Bas", Extra::None, "VAT 4%", 2000, R, "Basic", true, BillCell::Value, &B::vat4Bas},
    {"Vat4Val", Extra::None, "VAT 4%", 2000, R, "Value", true, BillCell::Value, &B::vat4Val},
    {"Vat5Bas", Extra::None, "VAT 5%", 2000, R, "Basic", true, BillCell::Value, &B::vat5Bas},
    {"Vat5Val", Extra::None, "VAT 5%", 2000, R, "Value", true, BillCell::Value, &B::vat5Val},
    {"Vat12Bas", Extra::None, "VAT 12.5%", 2000, R, "Basic", true, BillCell::Value, &B::vat12Bas},
    {"Vat12Val", Extra::None, "VAT 12.5%", 2000, R, "Value", true, BillCell::Value, &B::vat12Val},
    {"VatOthBas", Extra::None, "VAT Oth", 2000, R, "Basic", true, BillCell::Value, &B::vatOthBas},
    {"VatOthVal", Extra::None, "VAT Oth", 2000, R, "Value", true, BillCell::Value, &B::vatOthVal},
    {"CSTBas", Extra::None, "CST", 2000, R, "Basic", true, BillCell::Value, &B::cstBas},
    {"CSTVal", Extra::None, "CST", 2000, R, "Value", true, BillCell::Value, &B::cstVal},
    {"AddVal", Extra::None, "Add", 2000, R, "Value", true, BillCell::Value, &B::addVal},
    {"TotTaxVal", Extra::None, "Total Tax", 2000, R, "Value", true, BillCell::Value, &B::totTaxVal},
    {"FDisc1Val", Extra::None, "Footer Discount1", 2000, R, "Value", true, BillCell::Value, &B::fDisc1Val},
    {"FDisc2Val", Extra::None, "Footer Discount2", 2000, R, "Value", true, BillCell::Zero, &B::fDisc2Val},
    {"MFee", Extra::Market, "MFee", 2000, R, "Value", true, BillCell::Zero},
    {"Hamali", Extra::Market, "Hamali", 2000, R, "Value", true, BillCell::Zero},
    {"Levi", Extra::Market, "Levi", 2000, R, "Value", true, BillCell::Zero},
    {"FooterAdd", Extra::None, "Add Footer", 2000, R, "Value", true, BillCell::Value, &B::footerAdd},
    {"FooterLess", Extra::None, "Less Footer", 2000, R, "Value", true, BillCell::Value, &B::footerLess},
    {"AddAmt", Extra::None, "Add", 2000, R, "Value", true, BillCell::Value, &B::addAmt},
    {"LessAmt", Extra::None, "Less", 2000, R, "Value", true, BillCell::Value, &B::lessAmt},
    {"RoundAmt", Extra::None, "Round", 2000, R, "Value", true, BillCell::Value, &B::roundAmt},
    {"NetAmt", Extra::None, "Net Amount", 2000, R, "Value", true, BillCell::Value, &B::netAmt},
};

// Decides whether a bill-wise column appears. For RG-1 the party bill columns appear whatever
// their switch says; otherwise they need both a fitting option and the switch. The market charges
// need their option and the switch.
bool Shown(const BillColumn& col, const TaxSwitches& s, const BillViewOptions& o) {
    switch (col.extra) {
        case Extra::PartyBill:
            return o.rg1 || (ShowsPartyBill(o.option) && s.On(col.key));
        case Extra::Market:
            return o.marketCharges && s.On(col.key);
        case Extra::None:
            return s.On(col.key);
    }
    // Reached only by a value outside the enum, as each named case returns by itself.
    return false;
}

// The one date format of this code, used in the cells and in the period of the heading.
std::string Date(const kv::Date& d) { return d.Format("dd-mmm-yyyy"); }

// Every shown column gets its cell, empty when there is no value to show.
std::string Cell(const BillColumn& col, const BillRow& b, const TaxLine& last, const Party& p, bool rg1) {
    // The document fields come from the bill's last line, which the caller passes as the one
    // standing for the whole bill.
    switch (col.cell) {
        case BillCell::DocDate:
            return Date(last.docDate);
        case BillCell::DocNo:
            // The trim comes after joining, so a blank between prefix and number stays: "AB " and
            // 12 give "AB 12". The bill number below trims the prefix first and gives "AB12".
            return kv::Trim(last.docPref + std::to_string(last.docNo));
        case BillCell::BillNo:
            // RG-1 and document 165 show the document's own number as the bill number; the others
            // show the stored bill number.
            if (rg1 || last.docId == 165) return kv::Trim(last.docPref) + std::to_string(last.docNo);
            return kv::Trim(last.billNo);
        case BillCell::BillDate:
            // Only documents 8 and 170, outside RG-1, show the stored bill date, and their cell
            // stays empty when there is none. The rest repeat the document date.
            if (!rg1 && (last.docId == 8 || last.docId == 170))
                return last.billDate ? Date(*last.billDate) : "";
            return Date(last.docDate);
        case BillCell::Party:
            return p.name;
        case BillCell::LstNo:
            return p.lstNo;
        case BillCell::CstNo:
            return p.cstNo;
        case BillCell::Value:
            // Needs a non-null member pointer, so each Value row of kBillColumns must name one.
            return FormatDec(b.*col.value, 0);
        case BillCell::Zero:
            return FormatDec(0, 0);
    }
    return {};
}

void Add(BillRow& t, const BillRow& b) {
    // Sums through the column table, so hidden columns are totalled as well. The excise percentage
    // is summed here like an amount and turned into a mean only when the Total row is made.
    for (const BillColumn& col : kBillColumns)
        if (col.value && col.value != &B::serPer) t.*col.value += b.*col.value;
    // The service percentage is carried over instead of summed, so the totals hold that of the
    // latest bill.
    t.serPer = b.serPer;
}

// A line-wise column has no cell kind of its own: LineCellFor finds it by key, so a key must be
// spelled here exactly as in kLineNumbers or kLineTexts.
struct LineColumn {
    const char* key;
    Extra extra;
    const char* heading;
    int width;
    int alignment;
    const char* subHeading;
    bool text;  // its Total cell is empty
};

// Two positions matter besides the display order. Hamali must stand before TransVal, because
// ShownLineColumns remembers it on the way, and the sub-headings are bold from Disc1Rate to the
// end.
const LineColumn kLineColumns[] = {
    {"DocDate", Extra::None, "Date", 1500, L, " ", true},
    {"BillNo", Extra::None, "Doc No", 800, L, " ", true},
    {"BillNoNew", Extra::PartyBill, "Bill No", 800, L, " ", true},
    {"BillDate", Extra::PartyBill, "Bill Date", 1500, L, " ", true},
    {"party", Extra::None, "Party", 3000, L, " ", true},
    {"LSTNo", Extra::None, "LST No", 3000, L, " ", true},
    {"CSTNo", Extra::None, "CST No", 3000, L, " ", true},
    {"PrdCode", Extra::None, "Product Code", 2000, R, " ", true},
    {"PrdName", Extra::None, "Product Name", 3000, L, " ", true},
    {"Pack", Extra::None, "Pack", 2000, R, " ", true},
    {"Qty", Extra::None, "Qty", 2000, R, " ", false},
    {"FreeQty", Extra::None, "Free Qty", 2000, R, " ", false},
    {"Unit", Extra::None, "Unit", 2000, R, " ", true},
    {"Rate", Extra::None, "Rate", 2000, R, " ", false},
    {"Disc1Rate", Extra::None, "Discount1", 2000, R, "Rate", false},
    {"Disc1Val", Extra::None, "Discount1", 2000, R, "Value", false},
    {"Disc2Rate", Extra::None, "Discount2", 2000, R, "Rate", false},
    {"Disc2Val", Extra::None, "Discount2", 2000, R, "Value", false},
    {"ExciseDBas", Extra::None, "Excise Duty", 2000, R, "Basic", false},
    {"ExciseDPer", Extra::None, "Excise Duty", 2000, R, "Rate", false},
    {"ExciseDVal", Extra::None, "Excise Duty", 2000, R, "Value", false},
    {"ECessPer", Extra::None, "ECess", 2000, R, "Rate", false},
    {"ECessVal", Extra::None, "Ecess", 2000, R, "Value", false},
    {"HECessPer", Extra::None, "HECess", 2000, R, "Rate", false},
    {"HseVal", Extra::None, "HSE Cess", 2000, R, "Value", false},
    {"AddPer", Extra::None, "Add Rate", 2000, R, " ", false},
    {"AddVal", Extra::None, "Add Value", 2000, R, " ", false},
    {"PackChrgVal", Extra::None, "Pack Charge", 2000, R, "Value", false},
    {"TaxType", Extra::None, "Tax Type", 2000, R, "Type", true},
    {"TaxPer", Extra::None, "Tax", 2000, R, " ", false},
    {"TaxVal", Extra::None, "Tax", 2000, R, " ", false},
    {"FDisc1Rate", Extra::None, "Discount 1", 2000, R, "Footer Rate", false},
    {"FDisc1Val", Extra::None, "Discount 1", 2000, R, "Footer Value", false},
    {"FDisc2Rate", Extra::None, "Discount 2", 2000, R, "Footer Rate", false},
    {"FDisc2Val", Extra::None, "Discount 2", 2000, R, "Footer Value", false},
    {"FTaxType", Extra::None, "Tax Type", 2000, R, " ", true},
    {"FTaxPer", Extra::None, "Tax", 2000, R, "Footer Rate", false},
    {"FTaxVal", Extra::None, "Tax", 2000, R, "Footer Value", false},
    {"MFee", Extra::Market, "MFee", 2000, R, "Value", false},
    {"TransRate", Extra::None, "Transport", 2000, R, "Footer Rate", false},
    {"Hamali", Extra::Market, "Hamali", 2000, R, "Value", false},
    {"TransVal", Extra::None, "Transport", 2000, R, "Footer Value", false},
    {"Levi", Extra::Market, "Levi", 2000, R, "Value", false},
    {"FooterAddPer", Extra::None, "Add Rate", 2000, R, "Footer", false},
    {"FooterAdd", Extra::None, "Add Value", 2000, R, "Footer", false},
    {"FooterLessPer", Extra::None, "Less Rate", 2000, R, "Footer", false},
    {"FooterLess", Extra::None, "Less Value", 2000, R, "Footer", false},
    {"RoundAmt", Extra::None, "Round", 2000, R, "Value", false},
    {"NetAmt", Extra::None, "Net Amount", 2000, R, "Value", false},
};

// The line-wise columns shown, in order; Hamali and TransVal take one place.
std::vector<const LineColumn*> ShownLineColumns(const TaxSwitches& s, const BillViewOptions& o) {
    // The pointers go into the static table, so they stay valid after the call and keep the
    // table's order. RG-1 has no say here, unlike in the bill-wise list.
    std::vector<const LineColumn*> shown;
    bool hamali = false;
    for (const LineColumn& col : kLineColumns) {
        const std::string key = col.key;
        bool on = s.On(col.key);
        if (col.extra == Extra::PartyBill) on = on && ShowsPartyBill(o.option);
        if (col.extra == Extra::Market) on = on && o.marketCharges;
        // Taken after the market test, so a Hamali column hidden for want of market charges does
        // not push out TransVal.
        if (key == "Hamali") hamali = on;
        if (key == "TransVal") on = on && !hamali;
        if (on) shown.push_back(&col);
    }
    return shown;
}

}  // namespace

// Makes the columns and the sub-heading row, without any bills. That row takes index 0, which the
// serial numbers of the later rows rely on.
TaxList LineWiseFrame(const TaxSwitches& switches, const BillViewOptions& o) {
    TaxList list;
    list.columns.push_back({"Sr.No.", 0, L});
    ListRow sub{" "};
    // From the first discount's rate on, every sub-heading is bold, the blank ones too.
    const LineColumn* firstBold =
        std::find_if(std::begin(kLineColumns), std::end(kLineColumns),
                     [](const LineColumn& c) { return std::string(c.key) == "Disc1Rate"; });
    for (const LineColumn* col : ShownLineColumns(switches, o)) {
        list.columns.push_back({col->heading, col->width, col->alignment});
        // Both pointers lie in kLineColumns, so this compares table positions: Rate, just before
        // Disc1Rate, stays plain, and Disc1Rate and all after it are bold.
        sub.cells.push_back({col->subHeading, col >= firstBold});
    }
    list.rows.push_back(std::move(sub));
    return list;
}

// Makes the Total row from sums keyed by column key. It must get the same switches and options as
// LineWiseFrame, or its cells would not line up with the columns.
ListRow LineWiseTotalRow(const TaxSwitches& switches, const BillViewOptions& o,
                         const std::map<std::string, double>& totals) {
    ListRow total{"Total", true};
    for (const LineColumn* col : ShownLineColumns(switches, o)) {
        if (col->text) {
            total.cells.push_back({""});
            continue;
        }
        // TransVal stands in Hamali's place, so it reads the sum kept under Hamali's key.
        const std::string key = std::string(col->key) == "TransVal" ? "Hamali" : col->key;
        const auto it = totals.find(key);
        // A key without a sum prints zero, so a caller may leave out columns it does not total.
        total.cells.push_back({FormatDec(it == totals.end() ? 0 : it->second, 0), true});
    }
    return total;
}

namespace {

// The numbers of a line row, by column key; the text columns are worked out apart.
struct LineRowValues {
    // Holds one row's numbers and also the running totals; the zero defaults matter, since the
    // footer members are set only on a bill's first row.
    double qty = 0, freeQty = 0, rate = 0, disc1Rate = 0, disc1Val = 0, disc2Rate = 0, disc2Val = 0,
           exBas = 0, exPer = 0, exVal = 0, eCessPer = 0, eCessVal = 0, heCessPer = 0, heCessVal = 0,
           addPer = 0, addVal = 0, packChrg = 0, taxPer = 0, taxVal = 0, fDisc1Rate = 0, fDisc1Val = 0,
           fTaxPer = 0, fTaxVal = 0, footerAddPer = 0, footerAdd = 0, footerLessPer = 0, footerLess = 0,
           roundAmt = 0, netAmt = 0;
};
using LR = LineRowValues;

struct LineNumber {
    const char* key;
    double LineRowValues::*value;
};
// This table drives three steps: it picks the member a column prints, lists the members to total,
// and names the sums for the Total row. A member missing here prints zero in its column even if
// the row fills it.
const LineNumber kLineNumbers[] = {
    {"Qty", &LR::qty},
    {"FreeQty", &LR::freeQty},
    {"Rate", &LR::rate},
    {"Disc1Rate", &LR::disc1Rate},
    {"Disc1Val", &LR::disc1Val},
    {"Disc2Rate", &LR::disc2Rate},
    {"Disc2Val", &LR::disc2Val},
    {"ExciseDBas", &LR::exBas},
    {"ExciseDPer", &LR::exPer},
    {"ExciseDVal", &LR::exVal},
    {"ECessPer", &LR::eCessPer},
    {"ECessVal", &LR::eCessVal},
    {"HECessPer", &LR::heCessPer},
    {"HseVal", &LR::heCessVal},
    {"AddPer", &LR::addPer},
    {"AddVal", &LR::addVal},
    {"PackChrgVal", &LR::packChrg},
    {"TaxPer", &LR::taxPer},
    {"TaxVal", &LR::taxVal},
    {"FDisc1Rate", &LR::fDisc1Rate},
    {"FDisc1Val", &LR::fDisc1Val},
    {"FTaxPer", &LR::fTaxPer},
    {"FTaxVal", &LR::fTaxVal},
    {"FooterAddPer", &LR::footerAddPer},
    {"FooterAdd", &LR::footerAdd},
    {"FooterLessPer", &LR::footerLessPer},
    {"FooterLess", &LR::footerLess},
    {"RoundAmt", &LR::roundAmt},
    {"NetAmt", &LR::netAmt},
};

// The texts a line row can show. None together with a null number means the cell prints zero.
enum class LineText {
    None,
    DocDate,
    DocNo,
    BillNo,
    BillDate,
    Party,
    LstNo,
    CstNo,
    PrdCode,
    PrdName,
    Pack,
    Unit,
    TaxType,
    FTaxType
};
// The keys here are the ones flagged as text in kLineColumns. The two must agree, or a text column
// would get a number in the Total row.
const std::pair<const char*, LineText> kLineTexts[] = {
    {"DocDate", LineText::DocDate},   {"BillNo", LineText::DocNo},    {"BillNoNew", LineText::BillNo},
    {"BillDate", LineText::BillDate}, {"party", LineText::Party},     {"LSTNo", LineText::LstNo},
    {"CSTNo", LineText::CstNo},       {"PrdCode", LineText::PrdCode}, {"PrdName", LineText::PrdName},
    {"Pack", LineText::Pack},         {"Unit", LineText::Unit},       {"TaxType", LineText::TaxType},
    {"FTaxType", LineText::FTaxType}};

// How a shown line column gets its cell: a number, a text, or always 0.00.
struct LineCellOf {
    // A non-null value is looked at first and text is then ignored. The net flag lets the row
    // builder set a bill's net in bold.
    double LineRowValues::*value = nullptr;
    LineText text = LineText::None;
    bool net = false;
};

LineCellOf LineCellFor(const LineColumn& col) {
    // Looks in the numbers first, then in the texts. FDisc2Rate, FDisc2Val, TransRate, TransVal
    // and the market charges are in neither table and fall through to the end.
    const std::string key = col.key;
    for (const LineNumber& n : kLineNumbers)
        if (key == n.key) return {n.value, LineText::None, key == "NetAmt"};
    for (const auto& [k, t] : kLineTexts)
        if (key == k) return {nullptr, t};
    return {};  // the charges no bill carries: 0.00
}

}  // namespace

// Either product column is enough; Pack and Unit do not count.
bool LineWiseShowsProducts(const TaxSwitches& switches) {
    return switches.On("PrdCode") || switches.On("PrdName");
}

// Makes the whole line-wise list: the frame, a row for each line of each bill, then the Total row.
// Each row is complete before the next line is read, so only the sums are carried from bill to
// bill.
TaxList LineWiseList(const BillSource& source, const TaxSwitches& switches, const BillViewOptions& o,
                     const PartyBook& parties, const LineMasters& masters,
                     const std::function<void(long, long)>& progress) {
    TaxList list = LineWiseFrame(switches, o);
    std::vector<LineCellOf> cells;
    // Resolved once for the shown columns, so the key comparisons are not repeated for each row.
    for (const LineColumn* col : ShownLineColumns(switches, o)) cells.push_back(LineCellFor(*col));

    // At least 1, so that progress gets a usable maximum even when there are no lines.
    const long max = source.lines > 0 ? source.lines : 1;
    if (progress) progress(0, max);
    long done = 0;
    // Two more than the lines: the sub-heading row and the Total row.
    list.rows.reserve(static_cast<std::size_t>(source.lines) + 2);
    LineRowValues totals;
    source.Run([&](std::span<const TaxLine> lines) {
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const TaxLine& l = lines[i];
            const LineValue v = ValueLine(l);
            // Footer amounts belong to the bill and not to a line. Showing them on its first row
            // alone makes the column sums count them once a bill.
            const bool first = i == 0;
            LineRowValues r;
            r.qty = l.qty;
            r.freeQty = l.qty3;
            r.rate = l.rate;
            r.disc1Rate = l.disc1Rate;
            r.disc1Val = l.disc1Val;
            r.disc2Rate = l.disc2Rate;
            r.disc2Val = l.disc2Val;
            r.exBas = v.exciseBasis;
            r.exPer = l.edRate;
            r.exVal = l.edVal;
            r.eCessPer = l.eCessRate;
            r.eCessVal = l.eCessVal;
            r.heCessPer = l.heCessRate;
            r.heCessVal = l.heCessVal;
            r.addPer = l.add1Rate;
            r.addVal = l.add1Val;
            r.packChrg = l.packChrgVal;
            r.taxPer = l.sTax1Rate;
            r.taxVal = l.sTax1Val;
            // Declared outside the branch because the footer tax type further down reads it as
            // well.
            HeaderAmounts h;
            if (first) {
                h = BillHeaderAmounts(l);
                r.fDisc1Rate = h.footerDiscRate;
                r.fDisc1Val = h.footerDisc;
                r.fTaxPer = h.footerTaxRate;
                r.fTaxVal = h.footerTax;
                r.footerAddPer = h.footerAddRate;
                r.footerAdd = h.footerAdd;
                r.footerLessPer = h.footerLessRate;
                r.footerLess = h.footerLess;
                r.roundAmt = h.round;
                // The bill's net over its own lines of the selection.
                double amount = 0;
                for (const TaxLine& any : lines) amount += ValueLine(any).amount;
                // With lines of 100 and 50 and a lineNetAdd of 5, the first row shows 155 and the
                // second its own 50. The total takes only the 155.
                r.netAmt = amount + h.lineNetAdd;
            } else {
                r.netAmt = v.amount;
            }
            // One addend a row, rates too; the net's total is the bills' nets alone.
            for (const LineNumber& n : kLineNumbers)
                if (n.value != &LR::netAmt || first) totals.*n.value += r.*n.value;
            // Adds 1 on a bill's first line and 0 on the others, which counts the bills.
            list.bills += first;

            const Party& p = parties.Of(BillParty(l));
            // The sub-heading row is already in the list, so the size is 1 for the first line and
            // serves as its serial number.
            ListRow row{std::to_string(list.rows.size())};
            row.cells.reserve(cells.size());
            for (const LineCellOf& c : cells) {
                if (c.value) {
                    // Bold marks the net of a whole bill; the nets of its later lines stay plain.
                    row.cells.push_back({FormatDec(r.*c.value, 0), c.net && first});
                    continue;
                }
                std::string text;
                switch (c.text) {
                    case LineText::DocDate:
                        text = Date(l.docDate);
                        break;
                    case LineText::DocNo:
                        text = kv::Trim(l.docPref + std::to_string(l.docNo));
                        break;
                    case LineText::BillNo:
                        text = kv::Trim(l.billNo);
                        break;
                    case LineText::BillDate:
                        // Without a stored date the cell stays empty; the document date does not
                        // step in as it can in the bill-wise list.
                        if (l.billDate) text = Date(*l.billDate);
                        break;
                    case LineText::Party:
                        text = p.name;
                        break;
                    case LineText::LstNo:
                        text = p.lstNo;
                        break;
                    case LineText::CstNo:
                        text = p.cstNo;
                        break;
                    case LineText::PrdCode:
                        text = masters.PrdCode(l.prdId);
                        break;
                    case LineText::PrdName:
                        text = masters.PrdName(l.prdId);
                        break;
                    case LineText::Pack:
                        text = masters.Pack(l.packId);
                        break;
                    case LineText::Unit:
                        text = masters.Unit(l.unitId);
                        break;
                    case LineText::TaxType:
                        text = TaxTypeLabel(v.taxType);
                        break;
                    case LineText::FTaxType:
                        // Later rows of the bill leave this cell empty, in step with the footer
                        // amounts.
                        if (first) text = TaxTypeLabel(h.footerTaxType);
                        break;
                    // Columns found in neither lookup table end here.
                    case LineText::None:
                        text = FormatDec(0, 0);
                        break;
                }
                row.cells.push_back({std::move(text)});
            }
            list.rows.push_back(std::move(row));
            // Counts the row after it has been added. The counter moves only when there is a hook,
            // and nothing else uses it.
            if (progress) progress(++done, max);
        }
    });
    std::map<std::string, double> byKey;
    // Passes the sums from members to column keys, the form LineWiseTotalRow takes them in.
    for (const LineNumber& n : kLineNumbers) byKey[n.key] = totals.*n.value;
    list.rows.push_back(LineWiseTotalRow(switches, o, byKey));
    return list;
}

// Options count from 1, so option 3 reads index 2, "Sales Return". Anything outside 1 to
// kOptionCount gives an empty name; kOptionCount must not exceed the number of names here.
const char* ViewName(int option) {
    static const char* const names[] = {"Sales",
                                        "Purchase",
                                        "Sales Return",
                                        "Purchase Return",
                                        "Cash Memo",
                                        "Purchase Manufacturing",
                                        "Sales Manufacturing"};
    return option >= 1 && option <= kOptionCount ? names[option - 1] : "";
}

std::string TaxViewHeading(const TaxCriteria& c) {
    const std::string period = " From :- " + Date(c.from) + "  TO :- " + Date(c.to);
    // RG-1 wins over the option, whose name then does not appear.
    if (c.rg1) return "RG-1 Report" + period;
    return std::string("Tax Summery Report of ") + ViewName(c.option) + period;
}

// Only the digit 1 at place 45 of the option string turns the market charges on.
bool ShowsMarketCharges(const std::string& newRes1) { return opt::Digit(newRes1, 45) == 1; }

TaxSwitches Rg1Switches() {
    TaxSwitches s;
    // The order here has no effect, as the column table sets it. Bill No and Bill Date need no
    // switch, because Shown lets them in for RG-1 anyway.
    for (const char* on : {"party", "ExciseDBas", "ExciseDVal", "ECessVal", "HseVal", "TotQty"}) s.Set(on, 1);
    return s;
}

// Makes the whole bill-wise list: the columns and sub-headings first, then one row for each bill
// the source hands over, then the Total row. Progress still counts lines, not bills, to match the
// source's line count.
TaxList BillWiseList(const BillSource& source, const TaxSwitches& switches, const BillViewOptions& o,
                     const PartyBook& parties, const std::function<void(long, long)>& progress) {
    TaxList list;
    std::vector<const BillColumn*> shown;
    list.columns.push_back({"Sr.No.", 0, L});
    for (const BillColumn& col : kBillColumns)
        if (Shown(col, switches, o)) {
            // Kept so that the sub-headings, rows and totals below follow one choice of columns
            // instead of testing the switches again.
            shown.push_back(&col);
            list.columns.push_back({col.heading, col.width, col.alignment});
        }
    ListRow sub{" "};
    for (const BillColumn* col : shown) sub.cells.push_back({col->subHeading, col->bold});
    list.rows.push_back(std::move(sub));

    const long max = source.lines > 0 ? source.lines : 1;
    if (progress) progress(0, max);
    long done = 0;
    BillRow totals;
    source.Run([&](std::span<const TaxLine> lines) {
        // Fresh for each call, so nothing of one bill leaks into the next; only totals and the
        // bill count outlive it.
        BillRow bill;
        double billAmount = 0, exRateSum = 0;
        for (const TaxLine& l : lines) {
            const LineValue v = ValueLine(l);
            bill.totPack += l.packChrgVal;
            bill.totQty += l.qty;
            bill.totFreeQty += l.qty3;
            // A CST line at 0 counts in the one CST basic like any other.
            AddLineTax(bill, l, v);
            billAmount += v.amount;
            bill.exBas += v.exciseBasis;
            exRateSum += l.edRate;
            bill.exVal += l.edVal;
            bill.eCess += l.eCessVal;
            bill.heCess += l.heCessVal;
            bill.amt += v.gross;
            bill.disc1Val += l.disc1Val;
            bill.disc2Val += l.disc2Val;
            bill.totTaxVal += l.sTax1Val;
            bill.addVal += l.add1Val;
            if (progress) progress(++done, max);
        }
        // A bill must have at least one line: back() needs it, and so does the division by the
        // line count below.
        const TaxLine& l = lines.back();
        const HeaderAmounts h = BillHeaderAmounts(l);
        // The header amounts are set once after the loop, because adding them for each line would
        // multiply them by the number of lines.
        bill.footerAdd = h.footerAdd;
        bill.footerLess = h.footerLess;
        bill.fDisc1Val = h.footerDisc;
        bill.addAmt = h.add;
        bill.lessAmt = h.less;
        bill.roundAmt = h.round;
        // For example, line amounts of 1000, add 50, round 0.40 and less 20.40 give a net of 1030.
        bill.netAmt = billAmount + bill.addAmt + bill.roundAmt - bill.lessAmt;
        // A plain mean over the lines, not weighted by value: rates of 8 and 16 give 12. Lines at
        // a zero rate count in the divisor too.
        bill.exPer = exRateSum / static_cast<double>(lines.size());
        Add(totals, bill);
        ++list.bills;
        const Party& p = parties.Of(BillParty(l));
        // The sub-heading row holds index 0, so the first bill gets the number 1.
        ListRow row{std::to_string(list.rows.size())};
        row.cells.reserve(shown.size());
        for (const BillColumn* col : shown) row.cells.push_back({Cell(*col, bill, l, p, o.rg1)});
        list.rows.push_back(std::move(row));
    });

    // The excise percentage's total is the mean of the bills' averages.
    const long count = list.bills > 0 ? list.bills : 1;
    ListRow total{"Total", true};
    for (const BillColumn* col : shown) {
        // Text columns get a blank cell. Zero columns without a member, the market charges, go on
        // and print a zero total.
        if (!col->value && col->cell != BillCell::Zero) {
            total.cells.push_back({" "});
            continue;
        }
        double n = col->value ? totals.*col->value : 0;
        // Bills averaging 12 and 8 sum to 20 and show 10, however many lines each has. The count
        // is at least 1, so an empty run shows zero instead of dividing by it.
        if (col->value == &B::exPer) n /= static_cast<double>(count);
        total.cells.push_back({FormatDec(n, 0), true});
    }
    list.rows.push_back(std::move(total));
    return list;
}

}  // namespace tax
