/*
 * Prints the tax summary, one row for a bill and a line of totals at the end, as text lines or on
 * a Printer. PrnTaxSummary builds a run from the dialog's criteria and calls the Print that fits
 * the output. Print sets text_ or prn_ and clears the other, and the heading, rows, page check and
 * foot branch on those two pointers. Lines arrive a bill at a time and are summed into bill_,
 * which PrnBillRow adds to totals_, prints and clears. One column table drives headings, rows and
 * totals, so they stay aligned.
 */
#include "tax/TaxSummaryPrint.h"

#include <exception>
#include <optional>
#include <span>
#include <utility>

#include "platform/base/Text.h"
#include "platform/print/Printer.h"
#include "platform/print/TextPageWriter.h"
#include "shell/LibFun01.h"
#include "shell/WorkingContext.h"
#include "shell/mdlTextPrint.h"
#include "tax/VatSummary.h"

namespace tax {

namespace {

// Control characters for the type width of the text output. Column lines and rules each begin with
// the mode they need, because the line before may have left the other one on.
constexpr char kCondensed = 15, kCondensedOff = 18, kExpanded = 14;

// One column for both outputs: head1 to align serve the text lines, win1 to winAlign the Printer.
struct SummaryColumn {
    // The name under which the column's switch is looked up in TaxSwitches.
    const char* flag;
    const char* head1;
    const char* head2;  // "": none
    int width, align;   // text
    const char* win1;
    const char* win2;  // "": one heading line
    // In the Printer's own units. Each winStep is its winWidth plus 70, which leaves the gap
    // before the next column.
    int winWidth, winStep, winAlign;
    // Names the member to show, so the same row reads a bill's figures or the totals.
    double SummaryFigures::*figure;  // nullptr: a text column
};

// The order here is the order on paper. The text columns must stay the first four, because
// PrnBillRow takes their contents from an array by the same index.
constexpr SummaryColumn kSummaryColumns[] = {
    {"DocDate", "Date", "", 12, kAlignLeft, "DocDate", "", 1200, 1270, kAlignLeft, nullptr},
    {"BillNo", "Doc No", "", 8, kAlignLeft, "Doc No", "", 600, 670, kAlignLeft, nullptr},
    {"BillNoNew", "Bill No", "", 8, kAlignLeft, "Bill No", "", 600, 670, kAlignLeft, nullptr},
    {"party", "Party ", "", 30, kAlignCenter, "Party", "", 2300, 2370, kAlignCenter, nullptr},
    {"ExciseDBas", "Excise Duty", "Basic", 15, kAlignRight, "Excise Duty", "Basic", 1200, 1270, kAlignRight,
     &SummaryFigures::exBas},
    {"ExciseDPer", "Excise Duty", "Percentage", 15, kAlignRight, "Excise Duty", "Percentage", 1200, 1270,
     kAlignRight, &SummaryFigures::exRate},
    {"ExciseDVal", "Excise Duty", "Value", 15, kAlignRight, "Excise Duty", "Value", 1200, 1270, kAlignRight,
     &SummaryFigures::exVal},
    {"ServiceBas", "Service Tax", "Basic", 15, kAlignRight, "Service Tax", "Basic", 1200, 1270, kAlignRight,
     &SummaryFigures::serBas},
    {"ServicePer", "Service Tax", "Percentage", 15, kAlignRight, "Service Tax", "Percentage", 1200, 1270,
     kAlignRight, &SummaryFigures::serRate},
    {"ServiceVal", "Service Tax", "Value", 15, kAlignRight, "Service Tax", "Value", 1200, 1270, kAlignRight,
     &SummaryFigures::serVal},
    {"ECessVal", "ECess", "Value", 15, kAlignRight, "ECess", "Value", 1000, 1070, kAlignRight,
     &SummaryFigures::eCess},
    {"HseVal", "HSE Cess", "Value", 15, kAlignRight, "HSE Cess", "Value", 1000, 1070, kAlignRight,
     &SummaryFigures::heCess},
    {"Vat0Bas", "VAT 0%", "Basic", 15, kAlignRight, "VAT 0%", "Basic", 1000, 1070, kAlignRight,
     &SummaryFigures::vat0Bas},
    {"Vat4Bas", "VAT 4%", "Basic", 15, kAlignRight, "VAT 4%", "Basic", 1000, 1070, kAlignRight,
     &SummaryFigures::vat4Bas},
    {"Vat4Val", "VAT 4%", "Value", 15, kAlignRight, "VAT 4%", "Value", 1000, 1070, kAlignRight,
     &SummaryFigures::vat4Val},
    {"Vat12Bas", "VAT 12.5%", "Basic", 15, kAlignRight, "VAT 12.5%", "Basic", 1000, 1070, kAlignRight,
     &SummaryFigures::vat12Bas},
    {"Vat12Val", "VAT 12.5%", "Value", 15, kAlignRight, "VAT 12.5%", "Value", 1000, 1070, kAlignRight,
     &SummaryFigures::vat12Val},
    {"VatOthBas", "VAT Other", "Basic", 15, kAlignRight, "VAT Other", "Basic", 1000, 1070, kAlignRight,
     &SummaryFigures::vatOthBas},
    {"VatOthVal", "VAT Other", "Value", 15, kAlignRight, "VAT Other", "Value", 1000, 1070, kAlignRight,
     &SummaryFigures::vatOthVal},
    {"CSTBas", "CST", "Basic", 15, kAlignRight, "CST", "Basic", 1000, 1070, kAlignRight,
     &SummaryFigures::cstBas},
    {"CSTVal", "CST", "Value", 15, kAlignRight, "CST", "Value", 1000, 1070, kAlignRight,
     &SummaryFigures::cstVal},
    {"AddAmt", "Add Other", "Value", 15, kAlignRight, "Add Other", "", 1000, 1070, kAlignRight,
     &SummaryFigures::addAmt},
    {"LessAmt", "Less Other", "Value", 15, kAlignRight, "Less Other", "", 1000, 1070, kAlignRight,
     &SummaryFigures::lessAmt},
    {"RoundAmt", "Round Amt", "Value", 15, kAlignRight, "Round", "", 1000, 1070, kAlignRight,
     &SummaryFigures::roundAmt},
    {"NetAmt", "Net Amt", "Value", 15, kAlignRight, "Net Amt", "", 1000, 1070, kAlignRight,
     &SummaryFigures::netAmt},
};
// Positions in kSummaryColumns; they must follow any row added or moved ahead of them.
constexpr int kBillNoNew = 2;
constexpr int kParty = 3;

// The margins of the printed page. On a page that continues, the rule stops at kPtoRule and the
// mark starts 30 units further right, at kPto.
constexpr double kLeft = 360, kRight = 11520, kPtoRule = 10520, kPto = 10550;

std::string Ctl(char c) { return std::string(1, c); }

// An amount in its cell: two decimals, or fewer where the width asks, never
// an integer digit less.
std::string AmountCell(double value, int width) {
    std::string text = FormatDec(value, 0);
    if (static_cast<int>(text.size()) > width) text = FitNumber(value, width);
    // A number that is still too wide goes out whole, so it pushes the rest of its row to the
    // right rather than lose digits.
    return static_cast<int>(text.size()) > width ? text : AlignText(width, text, kAlignRight);
}

}  // namespace

// Adds one line to its bill's figures. It must be called for the lines of one bill only, on
// figures that start at zero, since the header amounts are taken from whichever line came last.
void AddSummaryLine(SummaryFigures& b, const TaxLine& l) {
    const LineValue v = ValueLine(l);
    const double rate = l.sTax1Rate, tax = l.sTax1Val;
    if (IsVat(v)) {
        // A VAT line counts as other unless its rate matches exactly one that has a column of its
        // own. A line at 4 with value 100 and tax 4 adds 100 to vat4Bas and 4 to vat4Val; a line
        // at 5 goes to the other pair.
        double SummaryFigures::*base = &SummaryFigures::vatOthBas;
        double SummaryFigures::*value = &SummaryFigures::vatOthVal;
        if (rate == 0) {
            // The zero rate has only a basis column, hence no member for the tax.
            base = &SummaryFigures::vat0Bas, value = nullptr;
        } else if (rate == 4) {
            base = &SummaryFigures::vat4Bas, value = &SummaryFigures::vat4Val;
        } else if (rate == 12.5) {
            base = &SummaryFigures::vat12Bas, value = &SummaryFigures::vat12Val;
        }
        b.*base += v.value;
        if (value) b.*value += tax;
    } else if (IsCst(v) && rate == 2) {
        b.cstBas += v.value;
        b.cstVal += tax;
    }
    // Counted for each line whatever its tax type or rate, so a line that fits no tax column above
    // still reaches the net.
    b.billVal += v.amount;
    b.exBas += v.exciseBasis;
    // A rate cannot be summed over lines, so the last line's stands: lines at 8 and then 10 leave
    // 10.
    b.exRate = l.edRate;
    b.exVal += l.edVal;
    b.eCess += l.eCessVal;
    b.heCess += l.heCessVal;
    const HeaderAmounts h = BillHeaderAmounts(l);
    // Set, not added, because every line repeats its bill's header amounts. With add 10, less 5
    // and no round-off, lines of 104 and 208 give a net of 109 after the first and 317 after the
    // second, not 322.
    b.addAmt = h.add;
    b.lessAmt = h.less;
    b.roundAmt = h.round;
    b.netAmt = b.billVal + b.addAmt + b.roundAmt - b.lessAmt;
}

// Walks the column table, so a new figure column is totalled without a change here, while billVal,
// which has no column, is not. The service tax members are left as they are.
void AddToTotals(SummaryFigures& t, const SummaryFigures& b) {
    for (const SummaryColumn& c : kSummaryColumns)
        if (c.figure && c.figure != &SummaryFigures::serBas && c.figure != &SummaryFigures::serRate &&
            c.figure != &SummaryFigures::serVal)
            t.*c.figure += b.*c.figure;
}

TaxSummaryPrint::TaxSummaryPrint(BillSource bills, TaxSwitches shown, int option, kv::Date from, kv::Date to)
    : bills_(std::move(bills)), shown_(std::move(shown)), option_(option), from_(from), to_(to) {
    // One read of the accounts, not one a bill.
    partyName = [book = std::optional<PartyBook>()](long actId) mutable {
        // The book is read on the first bill and kept inside the function object. It is filled
        // through a local, so a Load that throws leaves it empty and the next bill tries again.
        if (!book) {
            PartyBook read;
            read.Load(Ctx().cnMst);
            book = std::move(read);
        }
        return book->Of(actId).name;
    };
}

// The party's bill number needs option 2 as well as its switch; the other columns depend on their
// switch alone. Heading, rows and totals must all ask here, or their columns would no longer line
// up.
bool TaxSummaryPrint::Shown(int column) const {
    if (column == kBillNoNew && option_ != 2) return false;
    return shown_.On(kSummaryColumns[column].flag);
}

// The page number is counted up in ChkPageEnd before each further heading, unlike on the Printer,
// where it is counted after.
void TaxSummaryPrint::Print(print::TextPageWriter& w) {
    text_ = &w;
    prn_ = nullptr;
    pageNo_ = 1;
    PrnTaxHead();
    PrnTaxBills();
    PrnTaxFoot(2);
    text_ = nullptr;
}

void TaxSummaryPrint::Print(print::Printer& prn) {
    prn_ = &prn;
    text_ = nullptr;
    pageNo_ = 1;
    PrnTaxHead();
    // Counted up after the heading, as every later page is, so pages read 1, 2, 3.
    ++pageNo_;
    PrnTaxBills();
    PrnTaxFoot(2);
    prn.EndDoc();
    prn_ = nullptr;
}

void TaxSummaryPrint::PrnTaxBills() {
    bill_ = {};
    totals_ = {};
    // Keeps the maximum at 1 or more, so the progress never gets a zero range when there are no
    // lines.
    const long max = bills_.lines > 0 ? bills_.lines : 1;
    if (progress) progress(0, max);
    long done = 0;
    bills_.Run([&](std::span<const TaxLine> lines) {
        for (const TaxLine& l : lines) {
            AddSummaryLine(bill_, l);
            if (progress) progress(++done, max);
        }
        // Needs a bill of at least one line. The last line stands for the whole bill, as the
        // header fields are the same on each.
        PrnBillRow(lines.back());
    });
}

void TaxSummaryPrint::PrnBillRow(const TaxLine& last) {
    // The global Tell type needs its :: here, since the member function of that name hides it.
    const ::Tell cells = CellNotices();
    // Done before anything that can fail in printing, so a bill whose row fails is still in the
    // totals.
    AddToTotals(totals_, bill_);
    std::string party;
    // A failed lookup costs only the name: the row is printed with an empty party.
    try {
        party = partyName(BillParty(last));
    } catch (const std::exception& e) {
        Tell("Printing values ", e);
    }
    const std::string docNo = kv::Trim(last.docPref + std::to_string(last.docNo));
    // Same order as the first four columns of the table.
    const std::string texts[] = {last.docDate.Format(text_ ? "dd-mmm-yyyy" : "dd-mm-yyyy"), docNo,
                                 kv::Trim(last.billNo), party};
    try {
        if (text_) {
            std::string row;
            for (int c = 0; c < static_cast<int>(std::size(kSummaryColumns)); ++c) {
                if (!Shown(c)) continue;
                const SummaryColumn& k = kSummaryColumns[c];
                // The party's heading is centred but the names are set left.
                row += k.figure ? AmountCell(bill_.*k.figure, k.width)
                                : AlignText(k.width, texts[c], c == kParty ? kAlignLeft : k.align);
            }
            text_->Line(Ctl(kCondensed) + row);
        } else if (prn_) {
            // Taken once, so that all cells of the row share one height whatever printing a cell
            // does to CurrentY.
            const double y = static_cast<int>(prn_->CurrentY());
            double x = kLeft;
            for (int c = 0; c < static_cast<int>(std::size(kSummaryColumns)); ++c) {
                if (!Shown(c)) continue;
                const SummaryColumn& k = kSummaryColumns[c];
                const std::string cell = k.figure ? FormatDec(bill_.*k.figure, 0) : texts[c];
                prn_->Print(PrnCell(*prn_, x, k.winWidth, cell, k.winAlign, y, cells));
                x += k.winStep;
            }
        }
    } catch (const std::exception& e) {
        Tell("Printing values ", e);
    }
    ChkPageEnd();
    // The next bill must start from zero, also when this row failed.
    bill_ = {};
}

// Runs after each row, the last one included, so a last bill that fills the page puts the totals
// under a new heading.
void TaxSummaryPrint::ChkPageEnd() {
    try {
        if (text_) {
            // The three lines kept free are what the closing foot writes: rule, totals, rule.
            if (++lineCnt_ + 3 < kPageLength) return;
            PrnTaxFoot(1);
            ++pageNo_;
            PrnTaxHead();
        } else if (prn_) {
            // The same reserve of three lines, measured in text heights from the current position.
            if (prn_->CurrentY() + static_cast<int>(3 * prn_->TextHeight("A")) < prn_->ScaleHeight()) return;
            PrnTaxFoot(1);
            prn_->NewPage();
            PrnTaxHead();
            ++pageNo_;
        }
    } catch (const std::exception& e) {
        Tell("(Displaying) ", e);
    }
}

// Kind 1 closes a page that continues, kind 2 ends the report with the totals.
void TaxSummaryPrint::PrnTaxFoot(int kind) {
    const ::Tell cells = CellNotices();
    try {
        if (text_) {
            if (kind == 1) {
                // 60 dashes, 8 characters of mark and 12 dashes make 80, the width of the other
                // rules.
                text_->Line(Ctl(kCondensedOff) + RepeatStr("-", 60) + " P.T.O. " + RepeatStr("-", 12));
            } else if (kind == 2) {
                text_->Line(Ctl(kCondensedOff) + RepeatStr("-", 80));
                std::string tot;
                for (int c = 0; c < static_cast<int>(std::size(kSummaryColumns)); ++c) {
                    if (!Shown(c)) continue;
                    const SummaryColumn& k = kSummaryColumns[c];
                    // Blanks in place of the text columns keep each total under its own figures.
                    tot += k.figure ? AmountCell(totals_.*k.figure, k.width) : BlankStr(k.width);
                }
                text_->Line(Ctl(kCondensed) + tot);
                text_->Line(Ctl(kCondensedOff) + RepeatStr("-", 80));
            }
        } else if (prn_) {
            if (kind == 1) {
                const double y = prn_->CurrentY();
                prn_->Line(kLeft, y, kPtoRule, y);
                prn_->SetCurrentX(kPto);
                prn_->SetCurrentY(y);
                prn_->Print(" P.T.O. ");
            } else if (kind == 2) {
                prn_->SetFontBold(true);
                prn_->Line(kLeft, prn_->CurrentY(), kRight, prn_->CurrentY());
                const double y = static_cast<int>(prn_->CurrentY());
                double x = kLeft;
                for (int c = 0; c < static_cast<int>(std::size(kSummaryColumns)); ++c) {
                    if (!Shown(c)) continue;
                    const SummaryColumn& k = kSummaryColumns[c];
                    if (k.figure)
                        prn_->Print(PrnCell(*prn_, x, k.winWidth, FormatDec(totals_.*k.figure, 0),
                                            kAlignRight, y, cells));
                    // Moves on for text columns too, which print nothing here.
                    x += k.winStep;
                }
                prn_->SetFontBold(false);
                prn_->Line(kLeft, prn_->CurrentY(), kRight, prn_->CurrentY());
            }
        }
    } catch (const std::exception& e) {
        Tell("(Displaying) ", e);
    }
}

void TaxSummaryPrint::PrnTaxHead() {
    const ::Tell cells = CellNotices();
    const auto& c = Ctx();
    const std::string address = c.strCompAdd1 + " " + c.strCompAdd2;
    const std::string city = c.strCompCity + "-" + c.strCompZip + ", " + c.strCompState + ", " +
                             c.strCompExtra1 + ". Phone: " + c.strCompPhone + ", " + c.strCompExtra2;
    const std::string period = "From:" + from_.Format("dd-mm-yyyy") + "  To:" + to_.Format("dd-mm-yyyy");
    const auto count = static_cast<int>(std::size(kSummaryColumns));
    if (text_) {
        std::string head1, head2;
        for (int k = 0; k < count; ++k) {
            if (!Shown(k)) continue;
            const SummaryColumn& col = kSummaryColumns[k];
            head1 += AlignText(col.width, col.head1, col.align);
            head2 += col.figure ? AlignText(col.width, col.head2, kAlignRight) : BlankStr(col.width);
        }
        text_->Line("");
        text_->Line("");
        // The lead blanks come before the expanded code, so they are not widened with the name.
        text_->Line(BlankStr(DoubleWidthLead(c.strCompName)) + Ctl(kExpanded) + c.strCompName);
        text_->Line(AlignText(80, address, kAlignCenter));
        text_->Line(AlignText(80, city, kAlignCenter));
        text_->Line("");
        text_->Line(Ctl(kCondensedOff) + "Tax Summery Report.");
        text_->Line(period + BlankStr(30) + " Page No:- " + std::to_string(pageNo_));
        text_->Line(Ctl(kCondensedOff) + RepeatStr("-", 80));
        text_->Line(Ctl(kCondensed) + head1);
        text_->Line(Ctl(kCondensed) + head2);
        text_->Line(Ctl(kCondensedOff) + RepeatStr("-", 80));
        // The number of lines written above, from which ChkPageEnd counts on; it must change with
        // them.
        lineCnt_ = 12;
        return;
    }
    if (!prn_) return;
    print::Printer& p = *prn_;
    p.SetCurrentX(kLeft);
    p.SetFontBold(true);
    p.SetFontSize(12);
    p.Print(PrnCell(p, kLeft, kRight, c.strCompName, kAlignCenter, 360, cells));
    p.SetFontSize(10);
    p.SetFontBold(false);
    p.Print(PrnCell(p, kLeft, kRight, address, kAlignCenter, p.CurrentY(), cells));
    p.Print(PrnCell(p, kLeft, kRight, city, kAlignCenter, p.CurrentY(), cells));
    p.SetCurrentX(kLeft);
    p.SetFontBold(true);
    p.Print("Tax Summery Report.");
    p.SetCurrentX(kLeft);
    p.SetFontBold(false);
    p.Print(period + " Page No:-" + std::to_string(pageNo_));
    p.Line(kLeft, p.CurrentY(), kRight, p.CurrentY());
    const double y = p.CurrentY();
    const double lineHeight = p.TextHeight("A");
    double x = kLeft;
    for (int k = 0; k < count; ++k) {
        if (!Shown(k)) continue;
        const SummaryColumn& col = kSummaryColumns[k];
        p.Print(PrnCell(p, x, col.winWidth, col.win1, col.winAlign, y, cells));
        if (*col.win2) p.Print(PrnCell(p, x, col.winWidth, col.win2, col.winAlign, y + lineHeight, cells));
        x += col.winStep;
    }
    // Set outright, because the last column shown may have only one heading line, as Net Amt does,
    // and the rule must clear both.
    p.SetCurrentY(y + 2 * lineHeight);
    p.Line(kLeft, p.CurrentY(), kRight, p.CurrentY());
}

::Tell TaxSummaryPrint::CellNotices() const {
    // Holds this object by pointer, so it must not be kept beyond the run. Without a notice set,
    // the message is dropped.
    return [this](const Notice& n) {
        if (notice) notice(n.text);
    };
}

void TaxSummaryPrint::Tell(const char* code, const std::exception& e) const {
    // Gives, for instance, "Printing values 0 " followed by the exception's text.
    if (notice) notice(std::string(code) + "0 " + e.what());
}

// The bills are counted here but read only while Print runs, so the connection must stay open
// until then. Without stored tax details the default switches apply. The pointer in output must
// not be null.
void PrnTaxSummary(const TaxCriteria& c, SummaryOutput output) {
    const auto& x = Ctx();
    TaxSummaryPrint run(QryBills(x.cnTrn, c, x.intNewId, x.intOldId),
                        LoadTaxDetails(x.cnTrn).value_or(TaxSwitches{}), c.option, c.from, c.to);
    run.progress = c.progress;
    run.notice = c.notice;
    if (auto* const* text = std::get_if<print::TextPageWriter*>(&output))
        run.Print(**text);
    else if (auto* const* prn = std::get_if<print::Printer*>(&output))
        run.Print(**prn);
}

}  // namespace tax
