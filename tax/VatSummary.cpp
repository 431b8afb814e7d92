/*
 * Reads the document lines of a period one at a time, adds them into rate buckets for purchases,
 * sales and their returns, and shows the result as rows for a list, as a text file or as a drawn
 * page. ForEachVatLine feeds a callback, ClassifyVatLine finds the section and bucket of a line,
 * and the three outputs only read the finished VatTotals. Nothing is kept here between calls, so
 * the caller owns the totals, starts them at zero and passes all lines in before asking for an
 * output. Each output gets its set-off from VatSetOff, so they agree.
 */
#include "tax/VatSummary.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "platform/db/Recordset.h"
#include "platform/print/Printer.h"
#include "platform/print/TextPageWriter.h"
#include "shell/LibFun01.h"
#include "shell/WorkingContext.h"
#include "shell/mdlTextPrint.h"

namespace tax {

namespace {

// VatSectionOf tests both return lists before the option kinds, so a kind added to either one is
// counted as a return from then on.
constexpr int kSalesReturnKinds[] = {11, 80, 90, 96, 142};
constexpr int kPurchaseReturnKinds[] = {12, 81, 91, 97};

bool In(std::span<const int> kinds, int docId) {
    return std::find(kinds.begin(), kinds.end(), docId) != kinds.end();
}

void Add(VatPair& p, double basic, double tax) {
    p.basic += basic;
    p.tax += tax;
}

std::string Amount(double v) { return FormatDec(v, 0); }

VatRow Blank() { return {VatCell{" "}, VatCell{" "}, VatCell{" "}}; }

// Adds exactly twelve rows: title, blank, VAT heading, four rates, blank, CST heading, two CST
// rows, blank. The 57 rows of FillVatSummary count on this.
void AddSection(std::vector<VatRow>& rows, const char* title, const VatBlock& b) {
    rows.push_back({VatCell{title, true, true}, VatCell{" "}, VatCell{" "}});
    rows.push_back(Blank());
    rows.push_back({VatCell{"VAT %", true}, VatCell{"Basic Amount", true}, VatCell{"VAT Amount", true}});
    const std::pair<const char*, const VatPair*> vat[] = {
        {"0 %", &b.vat0}, {"4 %", &b.vat4}, {"12.5 %", &b.vat125}, {"Other %", &b.vatOth}};
    for (const auto& [label, p] : vat)
        rows.push_back({VatCell{label}, VatCell{Amount(p->basic)}, VatCell{Amount(p->tax)}});
    rows.push_back(Blank());
    rows.push_back({VatCell{"CST %", true}, VatCell{"Basic Amount", true}, VatCell{"CST Amount", true}});
    rows.push_back({VatCell{"0 %"}, VatCell{Amount(b.cst0.basic)}, VatCell{Amount(b.cst0.tax)}});
    // This row already contains the zero-rate lines of the row above, so the two CST rows must not
    // be added together.
    rows.push_back({VatCell{""}, VatCell{Amount(b.cstAll.basic)}, VatCell{Amount(b.cstAll.tax)}});
    rows.push_back(Blank());
}

}  // namespace

namespace {

// Shared by the line query and the count so that both select the same lines. The four markers are
// filled in the order that VatPeriod gives its values.
constexpr const char* kVatPeriod =
    " FROM SP AS S, SPDet AS D WHERE S.SPId = D.SPId AND S.DocDate >= ? AND S.DocDate < ? "
    "AND S.NewId = ? AND S.OldId = ?";

// The end is the day after the last one, compared with "<": for 1 to 31 March the limit is 1
// April, so a document dated 31 March with a time of day still counts.
db::Params VatPeriod(int newId, int oldId, const kv::Date& from, const kv::Date& to) {
    return {from.DateOnly().ToIso(), to.DateOnly().AddDays(1).ToIso(), newId, oldId};
}

}  // namespace

long ForEachVatLine(const db::Connection& trn, int newId, int oldId, const kv::Date& from, const kv::Date& to,
                    const std::function<void(const TaxLine&)>& each) {
    db::Recordset rs;
    // The fields are read by position below, so a change to this column list must be matched in
    // rs[0] to rs[9].
    rs.Open(
        trn,
        std::string("SELECT S.DocId, D.PrdExt5, D.Qty, D.Rate, D.Disc1Val, D.EDVal, D.ECessVal, D.HECessVal, "
                    "D.STax1Rate, D.STax1Val") +
            kVatPeriod,
        VatPeriod(newId, oldId, from, to));
    long n = 0;
    for (; !rs.Eof(); rs.MoveNext(), ++n) {
        // A fresh line each round, so that a PrdExt5 of the line before cannot carry over. Fields
        // that the query does not read keep their defaults.
        TaxLine l;
        l.docId = rs[0].ToInt();
        // Left unset when the column has no value, which makes ClassifyVatLine pass the line over.
        if (!rs[1].value().IsMissing()) l.prdExt5 = rs[1].ToString();
        l.qty = rs[2].ToDouble();
        l.rate = rs[3].ToDouble();
        l.disc1Val = rs[4].ToDouble();
        l.edVal = rs[5].ToDouble();
        l.eCessVal = rs[6].ToDouble();
        l.heCessVal = rs[7].ToDouble();
        l.sTax1Rate = rs[8].ToDouble();
        l.sTax1Val = rs[9].ToDouble();
        // The line lives only for this round; a callback that wants to keep it must copy it.
        each(l);
    }
    return n;
}

long CountVatLines(const db::Connection& trn, int newId, int oldId, const kv::Date& from,
                   const kv::Date& to) {
    return static_cast<long>(
        db::QueryValue(trn, std::string("SELECT COUNT(*)") + kVatPeriod, VatPeriod(newId, oldId, from, to))
            .ToLong());
}

int VatSectionOf(int docId) {
    // The returns come first, so a return kind that an option's list also holds still goes to its
    // return section.
    if (In(kSalesReturnKinds, docId)) return kVatSalesReturn;
    if (In(kPurchaseReturnKinds, docId)) return kVatPurchaseReturn;
    if (In(OptionKinds(1), docId)) return kVatSales;
    if (In(OptionKinds(2), docId)) return kVatPurchase;
    return -1;
}

// For 10 at 50 with a discount of 20, duty 48 and cesses 0.96 and 0.48 this gives 500 - 20 + 48 +
// 0.96 + 0.48 = 529.44. The sales tax itself is not part of it.
double VatBasic(const TaxLine& l) { return l.qty * l.rate - l.disc1Val + l.edVal + l.eCessVal + l.heCessVal; }

void ClassifyVatLine(VatTotals& totals, const TaxLine& l) {
    const int section = VatSectionOf(l.docId);
    // The test for a negative section must stay ahead of the index below, which would otherwise
    // run outside the array.
    if (section < 0 || !l.prdExt5) return;
    VatBlock& b = totals[static_cast<std::size_t>(section)];
    const double basic = VatBasic(l), tax = l.sTax1Val;
    switch (ValueLine(l).taxType) {
        case 1:
            // The choice yields the bucket itself, not a copy, so Add changes the totals in place.
            // The rates are compared exactly, which works because 0, 4 and 12.5 have exact binary
            // values; a rate of 5 goes to vatOth.
            Add(l.sTax1Rate == 0      ? b.vat0
                : l.sTax1Rate == 4    ? b.vat4
                : l.sTax1Rate == 12.5 ? b.vat125
                                      : b.vatOth,
                basic, tax);
            break;
        case 2:
            // A zero-rate CST line is added twice on purpose: to its own pair and to the pair for
            // all rates.
            if (l.sTax1Rate == 0) Add(b.cst0, basic, tax);
            Add(b.cstAll, basic, tax);
            break;
        default:
            break;
    }
}

// With tax of 1000 on sales, 100 on their returns, 600 on purchases and 50 on theirs: (1000 - 100)
// - (600 - 50) = 350. The result is negative when the purchase side is larger.
double VatSetOff(const VatTotals& t, VatPair VatBlock::*bucket) {
    return ((t[kVatSales].*bucket).tax - (t[kVatSalesReturn].*bucket).tax) -
           ((t[kVatPurchase].*bucket).tax - (t[kVatPurchaseReturn].*bucket).tax);
}

std::vector<VatRow> FillVatSummary(const VatTotals& t) {
    std::vector<VatRow> rows;
    // Four sections of 12 make 48, the two extra blanks 50, and the set-off block adds 7: title,
    // blank, heading and four rates.
    rows.reserve(57);
    AddSection(rows, "Purchase", t[kVatPurchase]);
    AddSection(rows, "Purchase Return", t[kVatPurchaseReturn]);
    AddSection(rows, "Sales", t[kVatSales]);
    rows.push_back(Blank());
    AddSection(rows, "Sales Return", t[kVatSalesReturn]);
    rows.push_back(Blank());
    rows.push_back(
        {VatCell{"VAT Payable (Sales - Purchase)", true, true}, VatCell{" ", true}, VatCell{" ", true}});
    rows.push_back(Blank());
    rows.push_back({VatCell{"VAT %", true}, VatCell{"Amount", true}, VatCell{" "}});
    const std::pair<const char*, VatPair VatBlock::*> setOff[] = {{"0 %", &VatBlock::vat0},
                                                                  {"4 %", &VatBlock::vat4},
                                                                  {"12.5 %", &VatBlock::vat125},
                                                                  {"Other", &VatBlock::vatOth}};
    for (const auto& [label, bucket] : setOff)
        rows.push_back({VatCell{label}, VatCell{Amount(VatSetOff(t, bucket))}, VatCell{" "}});
    return rows;
}

}  // namespace tax

namespace tax {

namespace {

// Control codes put at the start of a line; they take no column on the paper.
constexpr char kDoubleWidth = 14;   // SO
constexpr char kCondensedEnd = 18;  // DC2
const std::string kIndent = "     ";

// Starts a normal line: the code that ends condensed print, then the indent. Five blanks and 75
// characters of table fill the 80 columns on which the address lines are centred.
std::string Plain(std::string_view text) {
    return std::string(1, kCondensedEnd) + kIndent + std::string(text);
}

void Title(print::TextPageWriter& w, const char* title) {
    w.Line(std::string(1, kDoubleWidth) + kIndent + AlignText(25, title, kAlignLeft));
}

// Three fields of 25, the same widths as in Head, so the figures stand under their headings and
// match the 75 dashes of Rule.
void Row(print::TextPageWriter& w, std::string_view label, double basic, double tax) {
    w.Line(Plain(AlignText(25, label, kAlignLeft) + AlignText(25, FormatDec(basic, 0), kAlignRight) +
                 AlignText(25, FormatDec(tax, 0), kAlignRight)));
}

void Head(print::TextPageWriter& w, const char* kind, const char* amount) {
    w.Line(Plain(AlignText(25, kind, kAlignLeft) + AlignText(25, "Basic Amount", kAlignRight) +
                 AlignText(25, amount, kAlignRight)));
}

void Rule(print::TextPageWriter& w) { w.Line(Plain(RepeatStr("-", 75))); }

// Title, VAT block, an empty line, CST block; an empty line after the returns.
void Section(print::TextPageWriter& w, const char* title, const VatBlock& b, bool emptyAfter) {
    Title(w, title);
    Head(w, "VAT %", "VAT Amount");
    Rule(w);
    Row(w, "0 %", b.vat0.basic, b.vat0.tax);
    Row(w, "4 %", b.vat4.basic, b.vat4.tax);
    Row(w, "12.5 %", b.vat125.basic, b.vat125.tax);
    Row(w, "Other", b.vatOth.basic, b.vatOth.tax);
    w.Line("");
    Head(w, "CST %", "CST Amount");
    Rule(w);
    // Only the CST pair for all rates is written here; the zero-rate lines are already inside it
    // and get no row of their own.
    Row(w, "   ", b.cstAll.basic, b.cstAll.tax);
    if (emptyAfter) w.Line("");
}

}  // namespace

int DoubleWidthLead(std::string_view text) {
    // A name of 20 characters gives 70 / 4 = 17.5 and so 18 blanks; one of 22 gives 16.5 and so
    // 16. The length is made a double first, so a name over 55 characters goes below zero and ends
    // as 0 instead of wrapping round.
    const double n = std::nearbyint((110.0 - 2.0 * static_cast<double>(text.size())) / 4.0);
    return n > 0 ? static_cast<int>(n) : 0;
}

// Writes 64 lines: 8 of heading, 46 for the four sections (11 each, 12 for the returns), 7 for the
// set-off and 3 to close. A line added or dropped anywhere changes that length.
void WriteVatText(print::TextPageWriter& w, const VatTotals& t, const kv::Date& from, const kv::Date& to) {
    const auto& c = Ctx();
    w.Line("");
    w.Line("");
    // The blanks stand before the double-width code so that they print at normal width, which is
    // what DoubleWidthLead reckons with.
    w.Line(BlankStr(DoubleWidthLead(c.strCompName)) + std::string(1, kDoubleWidth) + c.strCompName);
    w.Line(AlignText(80, c.strCompAdd1 + " " + c.strCompAdd2, kAlignCenter));
    w.Line(AlignText(80,
                     c.strCompCity + "-" + c.strCompZip + ", " + c.strCompState + ", " + c.strCompExtra1 +
                         ". Phone: " + c.strCompPhone + ", " + c.strCompExtra2,
                     kAlignCenter));
    w.Line("");
    w.Line(std::string(1, kDoubleWidth) + kIndent + "VAT Computation Report.");
    w.Line(kIndent + "From:" + from.Format("dd-mm-yyyy") + "  To:" + to.Format("dd-mm-yyyy"));

    Section(w, "Purchase", t[kVatPurchase], false);
    Section(w, "Purchase Return", t[kVatPurchaseReturn], true);
    Section(w, "Sales", t[kVatSales], false);
    Section(w, "Sales Return", t[kVatSalesReturn], true);
    w.Line(std::string(1, kDoubleWidth) + kIndent +
           AlignText(75, "VAT Payable (Sales - Purchase)", kAlignLeft));
    w.Line(Plain(AlignText(25, "VAT %", kAlignLeft) + AlignText(25, "Amount", kAlignRight)));
    Rule(w);
    const std::pair<const char*, VatPair VatBlock::*> setOff[] = {{"0 %", &VatBlock::vat0},
                                                                  {"4 %", &VatBlock::vat4},
                                                                  {"12.5 %", &VatBlock::vat125},
                                                                  {"Other", &VatBlock::vatOth}};
    for (const auto& [label, bucket] : setOff)
        w.Line(Plain(AlignText(25, label, kAlignLeft) +
                     AlignText(25, FormatDec(VatSetOff(t, bucket), 0), kAlignRight)));
    w.Line("");

    Rule(w);
    w.Line(Plain(AlignText(50, kVatTextFooter, kAlignLeft)));
}

// Draws the purchase and sales sections only, yet the set-off still takes in the returns, so it
// can differ from the tax figures printed above it.
void PrintVatSummary(print::Printer& prn, const VatTotals& t, const kv::Date& from, const kv::Date& to,
                     const Tell& tell) {
    // Three columns of 3000 from 360 end at 9360, short of the right edge at 11520 that the rules
    // and the centred heading use.
    constexpr double kLeft = 360, kRight = 11520, kColumn = 3000;
    const auto& c = Ctx();
    const auto row = [&](std::string_view label, const std::string& basic, const std::string& amount) {
        // Read once before the first cell, so that the cells share one height even when printing
        // moves CurrentY.
        const double y = prn.CurrentY();
        prn.Print(PrnCell(prn, kLeft, kColumn, label, kAlignLeft, y, tell));
        prn.Print(PrnCell(prn, kLeft + kColumn, kColumn, basic, kAlignRight, y, tell));
        // An empty amount leaves the third column out, as the two-column set-off rows need.
        if (!amount.empty())
            prn.Print(PrnCell(prn, kLeft + 2 * kColumn, kColumn, amount, kAlignRight, y, tell));
    };
    const auto rule = [&] { prn.Line(kLeft, prn.CurrentY(), kRight, prn.CurrentY()); };
    // Bold stays on until it is switched off, so each heading row must be followed by bold(false)
    // before its figures.
    const auto bold = [&](bool on) { prn.SetFontBold(on); };
    prn.SetFontSize(12);
    bold(true);
    prn.Print(PrnCell(prn, kLeft, kRight - kLeft, c.strCompName, kAlignCenter, 360, tell));
    prn.SetFontSize(10);
    bold(false);
    prn.Print(PrnCell(prn, kLeft, kRight - kLeft, c.strCompAdd1 + " " + c.strCompAdd2, kAlignCenter,
                      prn.CurrentY(), tell));
    prn.SetCurrentX(kLeft);
    bold(true);
    prn.Print("Tax Computation Report.");
    bold(false);
    prn.SetCurrentX(kLeft);
    prn.Print("From:" + from.Format("dd-mm-yyyy") + "  To:" + to.Format("dd-mm-yyyy"));
    rule();
    const std::pair<const char*, const VatBlock*> sections[] = {{"Purchase", &t[kVatPurchase]},
                                                                {"Sales", &t[kVatSales]}};
    for (const auto& [title, b] : sections) {
        prn.Print();
        prn.SetCurrentX(kLeft);
        bold(true);
        prn.Print(title);
        row("VAT %", "Basic Amount", "VAT Amount");
        bold(false);
        const std::pair<const char*, const VatPair*> vat[] = {
            {"0 %", &b->vat0}, {"4 %", &b->vat4}, {"12.5 %", &b->vat125}, {"Other", &b->vatOth}};
        for (const auto& [label, p] : vat) row(label, FormatDec(p->basic, 0), FormatDec(p->tax, 0));
        bold(true);
        row("CST %", "Basic Amount", "CST Amount");
        bold(false);
        row("", FormatDec(b->cstAll.basic, 0), FormatDec(b->cstAll.tax, 0));
    }
    prn.Print();
    bold(true);
    prn.SetCurrentX(kLeft);
    prn.Print("VAT Payable (Sales - Purchase)");
    row("VAT %", "Amount", "");
    bold(false);
    const std::pair<const char*, VatPair VatBlock::*> setOff[] = {{"0 %", &VatBlock::vat0},
                                                                  {"4 %", &VatBlock::vat4},
                                                                  {"12.5 %", &VatBlock::vat125},
                                                                  {"Other", &VatBlock::vatOth}};
    for (const auto& [label, bucket] : setOff) row(label, FormatDec(VatSetOff(t, bucket), 0), "");
    rule();
    prn.SetCurrentX(kLeft);
    prn.Print(kVatTextFooter);
    // Closes the document, so anything to be drawn on it must come before.
    prn.EndDoc();
}

}  // namespace tax
