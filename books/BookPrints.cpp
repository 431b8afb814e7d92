/*
 * Turns the rows of one ledger, bank or cash run into output in two ways: fixed-width lines for a
 * TextPageWriter, or cells placed in twips on a Printer. A book states what it does differently in
 * a TextLook or PageLook and shares the rest: FirstHeading, RowLines and EndBlock for text,
 * PrintBook with PagePrinter for pages. Totals gathers the amounts on the way for the closing
 * lines. The cash book is led by BalancedSteps, which puts balance lines between the rows.
 * LedgerReportSettings prepares the same ledger for the report engine instead.
 */
#include "books/BookPrints.h"

#include <cmath>
#include <optional>

#include "platform/base/Text.h"
#include "platform/print/Printer.h"
#include "platform/print/TextPageWriter.h"
#include "shell/LibFun01.h"
#include "shell/WorkingContext.h"
#include "shell/mdlTextPrint.h"

namespace books {
namespace {

// Control characters for the text printer. They are joined on outside L, R and C, so AlignText
// does not count them as columns; inside, they would upset the widths.
const std::string kWide = "\x0e", kCondensed = "\x0f", kNormal = "\x12";
constexpr std::size_t kNarrationPiece = 42;

std::string L(int width, std::string_view text) { return AlignText(width, text, kAlignLeft); }
std::string R(int width, std::string_view text) { return AlignText(width, text, kAlignRight); }
std::string C(int width, std::string_view text) { return AlignText(width, text, kAlignCenter); }

std::string Dec(double v) { return FormatDec(v, 2); }
// For the amounts of a row, where zero stays blank; the totals use Dec and show it.
std::string DecOrNothing(double v) { return v == 0 ? std::string() : Dec(v); }
// An amount with its side, "1500.00Cr"; nothing for 0.
std::string Sided(double v, const std::string& sep = "") {
    // Below zero is credit, and the side takes the place of the sign: -250.5 becomes 250.50Cr.
    return v == 0 ? std::string() : Dec(std::abs(v)) + sep + (v < 0 ? "Cr" : "Dr");
}
// Like Sided, but in PlainNumber's format and with a blank before the side. Having no default
// argument, it fits the function pointers of PageLook as it is.
std::string PlainSided(double v) {
    return v == 0 ? std::string() : PlainNumber(std::abs(v)) + (v < 0 ? " Cr" : " Dr");
}
std::string PlainOrNothing(double v) { return v == 0 ? std::string() : PlainNumber(v); }
// Shows zero too, unlike PlainOrNothing. Its signature lets it go into PageLook and into
// CarriedTexts and BroughtTexts.
std::string PlainAmount(double v) { return PlainNumber(v); }

// Cuts text into pieces of n characters, the last one shorter: 100 characters at 42 give 42, 42
// and 16. The text moves on by the piece's size in bytes, which may be more than n. An empty text
// gives no piece, and n must be above 0, or nothing would be removed and the loop would not end.
std::vector<std::string> Pieces(std::string_view text, std::size_t n) {
    std::vector<std::string> pieces;
    while (!text.empty()) {
        const std::string_view piece = kv::LeftChars(text, n);
        pieces.emplace_back(piece);
        text.remove_prefix(piece.size());
    }
    return pieces;
}

struct Totals {
    double dr = 0, cr = 0, drAll = 0, crAll = 0;  // without and with the opening row
    // An opening row of 500 debit followed by a row of 200 debit leaves dr at 200 and drAll at
    // 700.
    void Add(const LedgerRow& r) {
        drAll += r.drAmt;
        crAll += r.crAmt;
        if (!IsOpeningRow(r)) {
            dr += r.drAmt;
            cr += r.crAmt;
        }
    }
};

// ---- the texts ----

// What a book's text prints its own way.
struct TextLook {
    std::string title;     // "  Ledger of "
    bool balance = true;   // the balance column (ledger and bank)
    int totalsWidth = 45;  // of the page total labels
    int grandWidth = 36;   // of "Period Total:" and "Grand Total:"
};

// Centres the name on 80 columns, given that a wide letter takes two: 20 letters fill 40 columns
// and get 40 - 20 = 20 blanks before them.
std::string CompanyLine() {
    const auto& name = Ctx().strCompName;
    return BlankStr(40 - static_cast<int>(kv::CharCount(name))) + kWide + name;
}

std::string CityLine() {
    const auto& c = Ctx();
    return c.strCompCity + "-" + c.strCompZip + ", " + c.strCompState + ", " + c.strCompExtra1 +
           ". Phone: " + c.strCompPhone + ", " + c.strCompExtra2;
}

std::string Dates(const BookHeading& h, const std::string& lead) {
    return lead + "From:" + h.from.Format("dd/MM/yyyy") + "  To:" + h.to.Format("dd/MM/yyyy");
}

// The first page's heading and column heads: 10 lines.
void FirstHeading(print::TextPageWriter& out, const TextLook& look, const BookHeading& h) {
    const auto& c = Ctx();
    out.Line("");
    out.Line(CompanyLine());
    out.Line(C(80, c.strCompAdd1 + " " + c.strCompAdd2));
    out.Line(C(80, CityLine()));
    out.Line("");
    out.Line(look.title + h.accountName);
    out.Line(Dates(h, "  ") + "   Page 1 Of 1");  // every row of a run is on its page 1
    out.Line(RepeatStr("-", 80));
    std::string heads =
        kCondensed + " " + L(8, "Date") + L(6, "DocNo ") + L(8, "DocType ") + kNormal + L(25, "Particulars");
    // Both forms fill 40 columns: 7 + 13 + 12 + 8 with the balance, 15 + 13 + 12 without, where
    // the inner column takes over the balance's room.
    heads += look.balance ? R(7, "InnerCol") + R(13, "Dr Amt ") + R(12, "Cr Amt") + R(8, "Bal Amt")
                          : R(15, "InnerCol ") + R(13, "Dr Amt ") + R(12, "Cr Amt");
    out.Line(heads);
    out.Line(RepeatStr("-", 80));
}

// A row's main line, its narration pieces and its cheque line.
std::vector<std::string> RowLines(const LedgerRow& r, const TextLook& look) {
    std::vector<std::string> lines;
    // Date, number and type print condensed and take 1 + 8 + 9 + 5 = 23 columns. The narration and
    // cheque lines are indented by the same 23 to start under the particulars, so change these
    // widths together. A row without a date keeps its column blank.
    std::string main = kCondensed + " " + L(8, r.docDate ? r.docDate->Format("dd/MM/yy") : "") +
                       L(9, " " + r.docNo) + L(5, r.docType) + kNormal + L(25, r.particulars);
    if (look.balance)
        main += kCondensed + R(13, Sided(r.innerCol) + " ") + kNormal + R(12, DecOrNothing(r.drAmt)) + " " +
                R(12, DecOrNothing(r.crAmt)) + kCondensed + R(15, " " + Sided(r.balAmt));
    else
        main += R(15, Sided(r.innerCol) + " ") + R(12, DecOrNothing(r.drAmt)) + " " +
                R(12, DecOrNothing(r.crAmt));
    lines.push_back(std::move(main));
    // OneLine comes first because a piece has to be one printed line; a line break inside it would
    // put out the count by which WriteLedgerText ends a page.
    for (const std::string& piece : Pieces(OneLine(r.narration), kNarrationPiece))
        lines.push_back(kCondensed + BlankStr(23) + piece);
    if (!r.chNo.empty()) lines.push_back(kCondensed + BlankStr(23) + r.chBank + "  Ch.No " + r.chNo);
    return lines;
}

// The totals after the last row.
void EndBlock(print::TextPageWriter& out, const TextLook& look, const Totals& t) {
    const auto amounts = [](double dr, double cr) { return R(13, Dec(dr)) + " " + R(13, Dec(cr)); };
    // The last row may have ended in condensed print, so normal width is set again before the
    // rule.
    out.Line(kNormal + RepeatStr("-", 80));
    out.Line(R(look.totalsWidth, "Page Total without opening balance :") + amounts(t.dr, t.cr));
    out.Line(R(look.totalsWidth, "Page Total with opening balance :") + amounts(t.drAll, t.crAll));
    out.Line(RepeatStr("-", 80));
    // Wide letters need more room, hence a label width of its own, smaller than that of the page
    // totals: 36 against 45 in the ledger.
    out.Line(kCondensed + kWide + R(look.grandWidth, "Period Total:") + amounts(t.dr, t.cr));
    out.Line(kCondensed + kWide + R(look.grandWidth, "Grand Total:") + amounts(t.drAll, t.crAll));
}

// A balance line of the cash book's text.
std::string CashBalanceLine(const std::string& caption, const SideTexts& t) {
    // After the indent this takes 25 + 11 + 14 + 1 + 14 = 65 columns, as many as a row without a
    // balance column (25 + 15 + 12 + 1 + 12), so the credits end at the same edge.
    return kCondensed + BlankStr(23) + kNormal + L(25, caption) + BlankStr(11) + R(14, t.debit) + " " +
           R(14, t.credit);
}

// ---- the page prints ----

struct PageCell {
    double x = 0;  // twips from the left edge; 0 for a column the book has not
    int chars = 0;
    int align = kAlignLeft;
    double size = 10;
};

// What a book's page print prints its own way.
struct PageLook {
    std::string title;              // "       Ledger of "
    std::string heads, breakHeads;  // bold column heads: under the heading, after a page check
    PageCell date, docNo, type, particulars, inner, debit, credit, balance;
    // These start as null and are called without a test, so a look must set innerText, amountText
    // and totalText. balanceText is needed only when the balance cell has an x above 0.
    std::string (*innerText)(double) = nullptr;
    std::string (*amountText)(double) = nullptr;
    std::string (*balanceText)(double) = nullptr;
    std::string (*totalText)(double) = nullptr;
    bool narrationPieces = false;  // in pieces of 42, else on one line
    double noteX = 2800;           // narration and cheque lines
    // Set apart from the debit and credit cells, because the totals of a book may stand in other
    // columns than its rows.
    double totalsDebitX = 6000, totalsCreditX = 7500;
    int totalsLabelChars = 0;  // 0: the labels as they stand
    std::string withLabel;
    int grandLabelChars = 0;
};

// Lays out one book on a printer, in the order Heading, ColumnHeads, the rows, Foot. The printer's
// current Y is the only record of how far the page is filled, so whatever prints a line must leave
// Y below it. Printer, look and tell are held by reference and must outlive the object.
class PagePrinter {
public:
    PagePrinter(print::Printer& prn, const PageLook& look, const Tell& tell)
        : prn_(prn), look_(look), tell_(tell) {}

    // The name is centred on 120 characters and the address on 140, as the name prints larger.
    // Leaves the font at size 10 and not bold, which the lines that follow count on.
    void Heading(const BookHeading& h) {
        const auto& c = Ctx();
        prn_.SetFontSize(10);
        prn_.Print();
        prn_.SetFontBold(true);
        prn_.SetFontSize(12);
        prn_.Print(C(120, c.strCompName));
        prn_.SetFontBold(false);
        prn_.SetFontSize(10);
        prn_.Print(C(140, c.strCompAdd1 + " " + c.strCompAdd2));
        prn_.Print(C(140, CityLine()));
        prn_.Print();
        prn_.Print(look_.title + h.accountName);
        prn_.Print(Dates(h, "       ") + BlankStr(80) + "Page 1 Of 1");
    }

    void ColumnHeads(const std::string& heads) {
        prn_.Print(RepeatStr("-", 150));
        prn_.SetFontBold(true);
        prn_.Print(heads);
        prn_.SetFontBold(false);
        prn_.Print(RepeatStr("-", 150));
    }

    // A new page with the column heads once the page cannot take three more lines.
    void PageCheck() {
        // On a page 15840 high with lines of 240, a break comes once Y reaches 15840 - 720 =
        // 15120. The new page gets the column heads but not the company heading.
        if (prn_.CurrentY() + 3 * prn_.TextHeight("A") < prn_.ScaleHeight()) return;
        prn_.NewPage();
        ColumnHeads(look_.breakHeads);
    }

    // Texts of one line, each in its cell up to the next one's left edge.
    void Cells(const std::vector<std::pair<PageCell, std::string>>& cells) {
        // Kept for the whole line, since printing one cell may move the current position.
        const double top = prn_.CurrentY();
        for (std::size_t i = 0; i < cells.size(); ++i) {
            const auto& [cell, text] = cells[i];
            // In the ledger print the debit cell at 6000 ends where the credit begins, at 7500,
            // and so has 1500 twips. The last cell runs to the page's edge.
            const double right = i + 1 < cells.size() ? cells[i + 1].first.x : prn_.ScaleWidth();
            prn_.SetFontSize(cell.size);
            const std::string fitted = AlignText(cell.chars, text, cell.align);
            // The padding of AlignText goes again, because the cell is aligned in twips by PrnCell
            // and blanks would push the text off its edge. A left-aligned text keeps its leading
            // blanks.
            const std::string shown = cell.align == kAlignRight ? kv::Trim(fitted) : kv::RTrim(fitted);
            if (shown.empty()) continue;
            prn_.PrintSameLine(PrnCell(prn_, cell.x, right - cell.x, shown, cell.align, top, tell_));
        }
        // Size 10 is set again before the line's height is taken; otherwise the size of the last
        // cell would decide how far Y moves.
        prn_.SetFontSize(10);
        prn_.SetCurrentX(0);
        prn_.SetCurrentY(top + prn_.TextHeight("A"));
    }

    void Row(const LedgerRow& r) {
        std::vector<std::pair<PageCell, std::string>> cells{
            {look_.date, r.docDate ? r.docDate->Format("dd/MM/yy") : ""},
            {look_.docNo, " " + r.docNo},
            {look_.type, " " + r.docType},
            {look_.particulars, r.particulars},
            {look_.inner, look_.innerText(r.innerCol)},
            {look_.debit, look_.amountText(r.drAmt)},
            {look_.credit, look_.amountText(r.crAmt)}};
        // A book without a balance column adds no cell, so its credit cell runs to the page's edge
        // and balanceText is not called.
        if (look_.balance.x > 0) cells.push_back({look_.balance, look_.balanceText(r.balAmt)});
        Cells(cells);
        prn_.SetFontSize(8);
        const std::string narration = OneLine(r.narration);
        // In pieces each part becomes a note of its own; otherwise the whole narration is a single
        // note, and an empty one takes no line.
        const auto pieces =
            look_.narrationPieces ? Pieces(narration, kNarrationPiece) : std::vector<std::string>{};
        if (!look_.narrationPieces && !narration.empty()) Note(narration);
        for (const std::string& piece : pieces) Note(piece);
        if (!r.chNo.empty()) Note(r.chBank + "  Ch.No. " + r.chNo);
        // Back to size 10 first, so that the page check measures its three lines in the size of
        // the next row.
        prn_.SetFontSize(10);
        PageCheck();
    }

    void Foot(const Totals& t, bool last) {
        // A label runs on over the amounts' room as it stands; the amounts keep their cells.
        const auto line = [&](const std::string& label, int chars, double dr, double cr) {
            const double top = prn_.CurrentY();
            prn_.SetFontSize(10);
            const std::string text = chars > 0 ? kv::Trim(AlignText(chars, label, kAlignRight)) : label;
            prn_.PrintSameLine(PrnCell(prn_, 2800, prn_.ScaleWidth() - 2800, text, kAlignLeft, top, tell_));
            // Printing the label may move Y. Cells takes its line from there, so Y goes back to
            // keep the amounts beside their label.
            prn_.SetCurrentY(top);
            Cells({{{look_.totalsDebitX, 15, kAlignRight}, look_.totalText(dr)},
                   {{look_.totalsCreditX, 15, kAlignRight}, look_.totalText(cr)}});
        };
        prn_.Print(RepeatStr("-", 150));
        line("Page Total without opening balance :", look_.totalsLabelChars, t.dr, t.cr);
        line(look_.withLabel, look_.totalsLabelChars, t.drAll, t.crAll);
        prn_.Print(RepeatStr("-", 150));
        // The period and grand totals follow on the last foot only.
        if (!last) return;
        prn_.SetFontBold(true);
        line("Periodic Total :", look_.grandLabelChars, t.dr, t.cr);
        line("Grand Total :", look_.grandLabelChars, t.drAll, t.crAll);
        prn_.SetFontBold(false);
    }

    print::Printer& Device() { return prn_; }

private:
    // Prints one small line below a row and checks the page after it, so a long narration can go
    // on over a page break.
    void Note(const std::string& text) {
        const double top = prn_.CurrentY();
        prn_.PrintSameLine(
            PrnCell(prn_, look_.noteX, prn_.ScaleWidth() - look_.noteX, text, kAlignLeft, top, tell_));
        prn_.SetCurrentX(0);
        prn_.SetCurrentY(top + prn_.TextHeight("A"));
        PageCheck();
    }

    print::Printer& prn_;
    const PageLook& look_;
    const Tell& tell_;
};

// Draws on target from its printed page first on: the pages before are laid
// out and counted, and nothing of them reaches the printer.
class FromPage : public print::Printer {
public:
    // A first page below 1 counts as 1, which prints the whole document.
    FromPage(print::Printer& target, int first) : target_(target), first_(first < 1 ? 1 : first) {}
    double ScaleWidth() const override { return target_.ScaleWidth(); }
    double ScaleHeight() const override { return target_.ScaleHeight(); }
    std::string DeviceName() const override { return target_.DeviceName(); }

protected:
    Extent Measure(std::string_view text, const print::Font& font) const override {
        // The size of a text depends on the font, so the target must have it before measuring.
        // Skipped pages are measured too, which keeps their breaks where a full print has them.
        Use(font);
        return {target_.TextWidth(text), target_.TextHeight(text)};
    }
    void DrawText(double x, double y, std::string_view text, const print::Font& font) override {
        // With first_ at 3, texts on pages 1 and 2 stop here, though the layout has already used
        // their room.
        if (Page() < first_) return;
        Use(font);
        target_.SetCurrentX(x);
        target_.SetCurrentY(y);
        target_.PrintSameLine(text);
    }
    void DrawLine(double x1, double y1, double x2, double y2) override {
        if (Page() >= first_) target_.Line(x1, y1, x2, y2);
    }
    void StartNextPage() override {
        // Breaks on skipped pages are held back, or the target would put out an empty sheet for
        // them.
        if (Page() >= first_) target_.NewPage();
    }
    void FinishDocument() override { target_.EndDoc(); }

private:
    // The target has a font of its own that calls on this printer do not touch, so name, size,
    // bold and italic are all handed over before use.
    void Use(const print::Font& font) const {
        target_.SetFontName(font.name);
        target_.SetFontSize(font.size);
        target_.SetFontBold(font.bold);
        target_.SetFontItalic(font.italic);
    }
    print::Printer& target_;
    int first_;
};

// The cash book's balance lines on the page; the foot's closing line stands
// at its own debit column.
void CashBalanceCells(PagePrinter& p, const std::string& caption, const SideTexts& t, double debitX) {
    // 3500 and 9400 are the particulars and credit columns of PrintCashWindow; move them together.
    p.Cells({{{3500, 40, kAlignLeft}, caption},
             {{debitX, 15, kAlignRight}, t.debit},
             {{9400, 15, kAlignRight}, t.credit}});
}

// The common course of the page prints. With balancing set, the steps decide what comes after what
// and point into rows by index; without it the rows print as they come.
void PrintBook(print::Printer& target, const std::vector<LedgerRow>& rows, const BookHeading& h,
               const PageLook& look, int firstPage, std::optional<Balancing> balancing, const Tell& tell) {
    FromPage prn(target, firstPage);
    PagePrinter p(prn, look, tell);
    prn.SetFontSize(10);
    Totals t;
    // No rows, no heading and no foot; the document is still ended below.
    if (!rows.empty()) {
        p.Heading(h);
        p.ColumnHeads(look.heads);
        if (balancing) {
            const auto steps = BalancedSteps(rows, *balancing);
            for (std::size_t i = 0; i < steps.size(); ++i) {
                const BookStep& s = steps[i];
                switch (s.kind) {
                    case BookStep::Row:
                        // Only real rows enter the totals. The balance lines repeat amounts
                        // already counted and must stay out.
                        t.Add(rows[s.row]);
                        p.Row(rows[s.row]);
                        break;
                    case BookStep::CarriedForward:
                        // The last one is the foot's, a column further.
                        CashBalanceCells(p, "Closing Balance C/F", CarriedTexts(s.balance, " ", PlainAmount),
                                         i + 1 < steps.size() ? 8000 : 8100);
                        break;
                    case BookStep::Blank:
                        prn.Print();
                        break;
                    case BookStep::BroughtForward:
                        CashBalanceCells(p, "Opening Balance B/F", BroughtTexts(s.balance, " ", PlainAmount),
                                         8000);
                        break;
                }
            }
        } else {
            for (const LedgerRow& r : rows) {
                t.Add(r);
                p.Row(r);
            }
        }
        p.Foot(t, true);
    }
    prn.EndDoc();
}

}  // namespace

// ---- texts ----

void WriteLedgerText(print::TextPageWriter& out, const std::vector<LedgerRow>& rows, const BookHeading& h,
                     int pageLength) {
    const TextLook look{.title = "  Ledger of "};
    // The page foot reads this by reference, so a break prints the sums as they stand at that
    // moment. They run on from page to page and are not set back.
    Totals t;
    out.onPageHead = [&](print::TextPageWriter& w) {
        // Page 1 takes the full heading of 10 lines, later pages a shorter one of 8 without the
        // address.
        if (w.Page() == 1) return FirstHeading(w, look, h);
        w.Line("");
        w.Line(CompanyLine());
        w.Line("");
        w.Line(look.title + h.accountName);
        w.Line(Dates(h, "  "));
        w.Line(RepeatStr("-", 80));
        w.Line(kCondensed + " " + L(8, "Date") + " " + L(12, "DocNo ") + " " + L(5, "Type ") + kNormal +
               L(23, "Particulars") + R(7, "InnerCol") + R(13, "Dr Amt ") + R(12, "Cr Amt") +
               R(8, "Bal Amt"));
        w.Line(RepeatStr("-", 80));
    };
    out.onPageBreak = [&](print::TextPageWriter& w) {
        const auto amounts = [](double dr, double cr) { return R(12, Dec(dr)) + " " + R(12, Dec(cr)); };
        // The foot adds six lines to a page that already holds pageLength of them, so the paper
        // must have room for both.
        w.Line(kNormal + RepeatStr("-", 80));
        w.Line(R(47, "Page Total without opening balance :") + amounts(t.dr, t.cr));
        w.Line(R(47, "Page Total with opening balance :") + amounts(t.drAll, t.crAll));
        w.Line(kNormal + RepeatStr("-", 80));
        w.Line(BlankStr(60) + R(18, "Page No : " + std::to_string(w.Page())));
        w.Line("");
    };
    // Comes after both handlers are set, as the first page gets its heading from onPageHead and
    // from nowhere else here.
    out.Begin();
    for (const LedgerRow& r : rows) {
        // Added before the row's lines go out, so a break in the middle of its narration already
        // counts the row.
        t.Add(r);
        for (const std::string& line : RowLines(r, look)) {
            out.Line(line);
            // Tested for equality after every line; testing once per row could step over
            // pageLength and miss the break.
            if (out.LinesOnPage() == pageLength) out.BreakPage();
        }
    }
    EndBlock(out, look, t);
}

void WriteCashText(print::TextPageWriter& out, const std::vector<LedgerRow>& rows, const BookHeading& h,
                   Balancing balancing) {
    // Without the balance column the lines are laid out differently, so the label widths are its
    // own: 55 and 40 in place of 45 and 36.
    const TextLook look{
        .title = balancing == Balancing::Daily ? "  Daily Cash Ledger of " : "  Monthly Cash Ledger of ",
        .balance = false,
        .totalsWidth = 55,
        .grandWidth = 40};
    // An empty run writes nothing at all, while WriteLedgerText still writes its heading and zero
    // totals.
    if (rows.empty()) return;
    Totals t;
    FirstHeading(out, look, h);
    // The same steps as in PrintBook, with amounts to two decimals. No page handlers are set, so
    // the heading is written once and the text runs on without page totals.
    for (const BookStep& s : BalancedSteps(rows, balancing)) {
        switch (s.kind) {
            case BookStep::Row:
                t.Add(rows[s.row]);
                for (const std::string& line : RowLines(rows[s.row], look)) out.Line(line);
                break;
            case BookStep::CarriedForward:
                out.Line(CashBalanceLine("Closing Balance C/F", CarriedTexts(s.balance, " ", Dec)));
                break;
            case BookStep::Blank:
                out.Line("");
                break;
            case BookStep::BroughtForward:
                out.Line(CashBalanceLine("Opening Balance B/F", BroughtTexts(s.balance, "", Dec)));
                break;
        }
    }
    EndBlock(out, look, t);
}

void PrintBankText(print::TextPageWriter& out, const std::vector<LedgerRow>& rows, const BookHeading& h) {
    const TextLook look{.title = "  Bank Ledger of "};
    if (rows.empty()) return;
    Totals t;
    FirstHeading(out, look, h);
    for (const LedgerRow& r : rows) {
        for (const std::string& line : RowLines(r, look)) out.Line(line);
        // The order of adding and writing does not matter here, as no page foot reads the sums in
        // between.
        t.Add(r);
    }
    EndBlock(out, look, t);
}

report::ReportSettings LedgerReportSettings(const BookHeading& h, long runId) {
    const auto& c = Ctx();
    report::ReportSettings s;
    // Each entry is an index and a formula as text, its value in single quotes. Phone and second
    // extra field share one formula.
    s.Formulas = {{0, "CompName = '" + c.strCompName + "'"},
                  {1, "CompAdd1 = '" + c.strCompAdd1 + "'"},
                  {2, "CompAdd2 = '" + c.strCompAdd2 + "'"},
                  {3, "CompCity = '" + c.strCompCity + "'"},
                  {4, "CompPin = '" + c.strCompZip + "'"},
                  {5, "CompPhone = '" + c.strCompPhone + "," + c.strCompExtra2 + "'"},
                  {6, "RptTitle = 'Ledger of " + h.accountName + " from " + h.from.Format("dd-MMM-yyyy") +
                          " to " + h.to.Format("dd-MMM-yyyy") + "'"}};
    s.DataFiles = {{0, c.strWorkPath}};
    // Limits the report to the rows stored under this run's id in the work database, which may
    // hold other runs.
    s.SelectionFormula = "{ActLedg.ActLedgId} = " + std::to_string(runId);
    return s;
}

// ---- page prints ----

void PrintLedgerWindow(print::Printer& prn, const std::vector<LedgerRow>& rows, const BookHeading& h,
                       int firstPage, const Tell& tell) {
    const std::string heads = BlankStr(4) + L(6, "Date") + L(6, "DocNo ") + L(8, "DocType ") +
                              L(35, "Particulars") + R(18, "InnerCol") + R(18, "Dr Amt") + R(18, "Cr Amt") +
                              R(18, "Bal Amt");
    // The fields must stay in the order PageLook declares them, as designated initialisers
    // require. Sided has a second parameter with a default, so small lambdas wrap it to fit the
    // function pointers. The totals stand in the same columns as the rows, 6000 and 7500.
    const PageLook look{.title = "       Ledger of ",
                        .heads = heads,
                        .breakHeads = heads,
                        .date = {100, 8, kAlignLeft, 8},
                        .docNo = {800, 10, kAlignLeft, 8},
                        .type = {1700, 6, kAlignLeft, 8},
                        .particulars = {2500, 35, kAlignLeft, 10},
                        .inner = {4500, 20, kAlignRight},
                        .debit = {6000, 20, kAlignRight},
                        .credit = {7500, 20, kAlignRight},
                        .balance = {9000, 20, kAlignRight},
                        .innerText = [](double v) { return Sided(v); },
                        .amountText = &DecOrNothing,
                        .balanceText = [](double v) { return Sided(v); },
                        .totalText = &Dec,
                        .narrationPieces = true,
                        .totalsDebitX = 6000,
                        .totalsCreditX = 7500,
                        .totalsLabelChars = 30,
                        .withLabel = "Page total with opening balance :",
                        .grandLabelChars = 40};
    PrintBook(prn, rows, h, look, firstPage, std::nullopt, tell);
}

void PrintCashWindow(print::Printer& prn, const std::vector<LedgerRow>& rows, const BookHeading& h,
                     Balancing balancing, int firstPage, const Tell& tell) {
    const std::string heads = BlankStr(7) + L(10, "Date") + L(12, " DocNo ") + R(11, "DocType ") +
                              L(50, "Particulars") + R(15, "InnerCol") + R(15, "Dr Amt") + R(15, "Cr Amt");
    // The balance cell is left out, so its x stays 0 and Row prints no balance. Notes start at
    // 3500, under the particulars. The totals stand at 6800 and 8100, left of the rows' 8000 and
    // 9400, which is why the foot's closing balance has a debit column of its own.
    const PageLook look{.title = balancing == Balancing::Daily ? "       Daily Cash Ledger of "
                                                               : "       Monthly Cash Ledger of ",
                        .heads = heads,
                        .breakHeads = heads,
                        .date = {400, 10, kAlignLeft},
                        .docNo = {1300, 9, kAlignLeft},
                        .type = {2700, 6, kAlignLeft},
                        .particulars = {3500, 40, kAlignLeft},
                        .inner = {6600, 15, kAlignRight},
                        .debit = {8000, 15, kAlignRight},
                        .credit = {9400, 15, kAlignRight},
                        .innerText = &PlainSided,
                        .amountText = &PlainOrNothing,
                        .totalText = &PlainAmount,
                        .noteX = 3500,
                        .totalsDebitX = 6800,
                        .totalsCreditX = 8100,
                        .withLabel = "PAge total with opening balance :"};
    PrintBook(prn, rows, h, look, firstPage, balancing, tell);
}

void PrintBankWindow(print::Printer& prn, const std::vector<LedgerRow>& rows, const BookHeading& h,
                     int firstPage, const Tell& tell) {
    // The only book here whose heads after a page break differ from those of the first page. The
    // inner amount is shown without a side, the balance with one. Notes keep the default of 2800,
    // where the particulars begin, and the totals share the rows' debit and credit columns.
    const PageLook look{
        .title = "       Bank Ledger of ",
        .heads = BlankStr(7) + L(10, "Date") + L(6, "DocNo ") + L(9, "DocType ") + L(40, "Particulars") +
                 R(15, "InnerCol") + R(15, "Dr Amt") + R(15, "Cr Amt") + R(15, "Bal Amt"),
        .breakHeads = BlankStr(4) + L(6, "Date") + L(6, "DocNo ") + L(8, "DocType ") + L(35, "Particulars") +
                      R(18, "InnerCol") + R(18, "Dr Amt") + R(18, "Cr Amt") + R(18, "Bal Amt"),
        .date = {400, 10, kAlignLeft},
        .docNo = {1300, 6, kAlignLeft},
        .type = {1800, 6, kAlignLeft},
        .particulars = {2800, 40, kAlignLeft},
        .inner = {5500, 15, kAlignRight},
        .debit = {6800, 15, kAlignRight},
        .credit = {8100, 15, kAlignRight},
        .balance = {9400, 15, kAlignRight},
        .innerText = &PlainOrNothing,
        .amountText = &PlainOrNothing,
        .balanceText = &PlainSided,
        .totalText = &PlainAmount,
        .totalsDebitX = 6800,
        .totalsCreditX = 8100,
        .withLabel = "PAge total with opening balance :"};
    PrintBook(prn, rows, h, look, firstPage, std::nullopt, tell);
}

}  // namespace books
