/*
 * Prints the rows of a list view with a repeated head and foot on each page, either as lines of
 * text through a TextPageWriter or as cells drawn on a Printer. PrintLvw picks the mode. Both
 * modes read the company data from Ctx(), split the Tag into heading lines, and share the tests
 * for numbers and group headings. A step that fails shows its box and the print goes on with the
 * next step, while PrintBroken and print::Error pass through every step and end the print. In text
 * mode the page head also works out the column widths, so a head has to come before the first row.
 */
#include "shell/mdlZQWLvwPrnt.h"

#include <cmath>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/base/Text.h"
#include "platform/print/PrintSystem.h"
#include "platform/print/Printer.h"
#include "platform/print/TextPageWriter.h"
#include "platform/ui/Constants.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ListView.h"
#include "shell/LibFun01.h"
#include "shell/PrintLookups.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"
#include "shell/mdlTextPrint.h"

namespace fs = std::filesystem;

namespace {

// Dot-matrix control characters.
constexpr char kExpanded = 14;
constexpr char kCondensed = 15;
constexpr char kNormalPitch = 18;

// The band the page printer prints in, in twips.
constexpr double kBandLeft = 360;
// A width, used for the cells of the page head, while kRuleRight is an x position that happens to
// have the same number.
constexpr double kBandWidth = 11520;
constexpr double kRuleRight = 11520;

// Rounds half to even, as CInt does.
int CInt(double value) { return static_cast<int>(std::nearbyint(value)); }

// A failure that ends the whole print: the file cannot be written or the
// printer does not take the page. Going on would only repeat the box.
class PrintBroken : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Asked first in the catch blocks of the print steps: true means rethrow, false means show the box
// and carry on.
bool EndsThePrint(const std::exception& e) {
    return dynamic_cast<const PrintBroken*>(&e) || dynamic_cast<const print::Error*>(&e);
}

// The whole trimmed text has to be a number: "-.5", "12." and "1e3" pass, while "", ".", "1e" and
// "1,250" do not.
bool ReadsAsNumber(std::string_view text) {
    const std::string t = kv::Trim(text);
    std::size_t i = 0;
    auto digits = [&] {
        const std::size_t from = i;
        while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i;
        return i > from;
    };
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    bool any = digits();
    if (i < t.size() && t[i] == '.') {
        ++i;
        // digits() stands first because it has to run even when any is already true. The other way
        // round, "12.5" would stop before the 5 and fail the final length test.
        any = digits() || any;
    }
    if (!any) return false;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
        if (!digits()) return false;
    }
    return i == t.size();
}

// The heading lines of the Tag: each ends in "~"; what follows the last is dropped.
std::vector<std::string> HeadingLines(std::string_view tag) {
    std::vector<std::string> lines;
    // "A~B~C" gives A and B. A remainder of one character ends the loop, so a lone "~" left at the
    // end adds no empty line, while an empty line further forward is kept.
    while (tag.size() >= 2) {
        const auto end = tag.find('~');
        if (end == std::string_view::npos) break;
        lines.emplace_back(tag.substr(0, end));
        tag.remove_prefix(end + 1);
    }
    return lines;
}

// The separators are fixed, so an empty field still leaves its dash, comma or "Phone:" in the
// line.
std::string CityLine() {
    const auto& c = Ctx();
    return c.strCompCity + "-" + c.strCompZip + ", " + c.strCompState + ", " + c.strCompExtra1 +
           ". Phone: " + c.strCompPhone + ", " + c.strCompExtra2;
}

// The columns as the list view's headers give them.
struct Column {
    std::string title;
    double twips = 0;
    int alignment = kAlignLeft;
};

// Headers count from 1 and the result from 0, so index 0 is the item's own text and index c
// matches SubItems(c). The header's alignment number is used directly as one of the kAlign values.
std::vector<Column> ColumnsOf(const ui::ListView& lvw) {
    std::vector<Column> columns;
    for (int c = 1; c <= lvw.ColumnHeaders.Count(); ++c) {
        const auto& h = lvw.ColumnHeaders(c);
        columns.push_back({h.Text, static_cast<double>(h.Width), h.Alignment});
    }
    return columns;
}

// What a cell prints: numbers in right-aligned columns with two decimals.
std::string CellText(const ui::ListItem& item, std::size_t column, int alignment) {
    std::string text = column == 0 ? item.Text() : item.SubItems(static_cast<int>(column));
    // A text that is not a plain number, such as "1,250.00" with its comma, prints as it stands.
    if (alignment == kAlignRight && ReadsAsNumber(text)) return FormatDec(kv::Val(text), 0);
    return text;
}

// A bold item with nothing in its other printed columns heads a group.
bool IsGroupHeading(const ui::ListItem& item, const std::vector<double>& widths) {
    // The widths are characters in text mode and twips in window mode; in both, a column narrower
    // than 1 is not looked at, so text in a hidden column does not stop a heading. In a list with
    // one column, every bold item is a heading.
    if (!item.Bold()) return false;
    std::string joined = item.Text();
    for (std::size_t c = 1; c < widths.size(); ++c)
        if (widths[c] >= 1) joined += kv::Trim(item.SubItems(static_cast<int>(c)));
    return joined == item.Text();
}

// ---- text mode ----

class TextPrint {
public:
    TextPrint(ui::ListView& lvw, print::TextPageWriter& out, int linesPerPage)
        : lvw_(lvw), out_(out), linesPerPage_(linesPerPage), columns_(ColumnsOf(lvw)) {
        // The handlers capture this, so this object has to live while pages are begun and broken;
        // Begin and BreakPage are called from within Run.
        out_.onPageHead = [this](print::TextPageWriter&) { Head(); };
        out_.onPageBreak = [this](print::TextPageWriter&) { Foot(false); };
    }

    // False when the file could not be written.
    bool Run() {
        // Only a failure that ends the print, or one outside the steps' own catch blocks, gives
        // false. A row that failed with its own box still leaves the result true.
        try {
            out_.Begin();
            Details();
            Foot(true);
            return true;
        } catch (const std::exception& e) {
            ShowPrintInfoBox("(Printing) ", e);
            return false;
        }
    }

private:
    // All text output goes through here, so that any failure of the writer becomes a PrintBroken,
    // which the steps rethrow instead of showing a box for every row.
    void Line(const std::string& text) {
        try {
            out_.Line(text);
        } catch (const std::exception& e) {
            throw PrintBroken(e.what());
        }
    }

    std::string Pitch() const { return std::string(1, condensed_ ? kCondensed : kNormalPitch); }

    void Head() {
        try {
            const auto& c = Ctx();
            Line("");
            Line("");
            // The name counts double because it prints expanded. A name of 20 characters gives
            // (110 - 40) / 4 = 17.5, rounded to 18 blanks; they stand before kExpanded, so that
            // code does not widen them.
            const int indent = CInt((110.0 - 2.0 * static_cast<double>(kv::CharCount(c.strCompName))) / 4);
            Line(BlankStr(indent) + kExpanded + c.strCompName);
            Line(kNormalPitch + AlignText(80, c.strCompAdd1 + " " + c.strCompAdd2, kAlignCenter));
            Line(kNormalPitch + AlignText(80, CityLine(), kAlignCenter));
            Line("");
            Headings();
            Line(kNormalPitch + BlankStr(65) + "Page No - " + std::to_string(out_.Page()));
            Line(kNormalPitch + RepeatStr("-", 80));
            // Has to come before the titles: it sets condensed_, which Pitch() reads, and the
            // widths the titles are fitted into.
            Layout();
            std::string titles = Pitch();
            for (std::size_t i = 0; i < columns_.size(); ++i)
                titles += AlignText(widths_[i], columns_[i].title, columns_[i].alignment) + " ";
            Line(titles);
            Line(kNormalPitch + RepeatStr("-", 80));
        } catch (const std::exception& e) {
            if (EndsThePrint(e)) throw;
            ShowPrintInfoBox("(Print THead) ", e);
        }
    }

    void Headings() {
        try {
            for (const std::string& h : HeadingLines(lvw_.Tag())) {
                // Up to 79 characters print at normal pitch; a longer heading goes condensed and
                // is cut at 130.
                if (kv::CharCount(h) <= 79)
                    Line(kNormalPitch + AlignText(80, h, kAlignLeft));
                else
                    Line(kCondensed + AlignText(130, h, kAlignLeft));
            }
        } catch (const std::exception& e) {
            if (EndsThePrint(e)) throw;
            ShowPrintInfoBox("(PrintHeadings) ", e);
        }
    }

    // Characters per column, and condensed print when the list is wider than 80.
    void Layout() {
        // Runs again with each page head, so the widths of the page before are dropped first;
        // columns_ does not change, so the result is the same on each page.
        widths_.clear();
        double total = 0;
        for (const auto& col : columns_) {
            // Ten characters to the inch, less one for the blank that follows each column: 1440
            // twips give 9 characters and the blank. A column of width 0 would give -1 and is held
            // at 0.
            widths_.push_back(std::max(0, CInt(col.twips / 1440 * 10 - 1)));
            // Rounded after each column, so the total is a whole number. Eight columns of 1440
            // twips make 80 and stay at normal pitch; 81 turns condensed print on.
            total = CInt(total + col.twips / 1440 * 10);
        }
        condensed_ = total >= 81;
    }

    void Details() {
        // Copied to double only because IsGroupHeading is shared with the window mode, whose
        // widths are twips.
        std::vector<double> widths(widths_.begin(), widths_.end());
        for (int i = 1; i <= lvw_.ListItems.Count(); ++i) {
            try {
                const auto& item = lvw_.ListItems(i);
                if (IsGroupHeading(item, widths)) {
                    // A group heading is not fitted to a column, so its text is printed whole.
                    Line(std::string{kExpanded, kCondensed} + item.Text());
                } else {
                    // Each row sets its own pitch again, because a heading before it may have
                    // changed it.
                    std::string row = Pitch();
                    for (std::size_t c = 0; c < columns_.size(); ++c)
                        row += AlignText(widths_[c], CellText(item, c, columns_[c].alignment),
                                         columns_[c].alignment) +
                               " ";
                    Line(row);
                }
            } catch (const std::exception& e) {
                if (EndsThePrint(e)) throw;
                ShowPrintInfoBox("(Print TDetails) ", e);
            }
            // Outside the try, so the page is also checked after a row that failed with a box.
            PageBreak();
        }
    }

    void PageBreak() {
        try {
            // Keeps room for the foot: with 66 lines to the page, the break comes once 64 are
            // used.
            if (out_.LinesOnPage() + 2 < linesPerPage_) return;
            out_.BreakPage();
        } catch (const std::exception& e) {
            if (EndsThePrint(e)) throw;
            ShowPrintInfoBox("(Page Break) ", e);
        }
    }

    // Continuous stationery: the last page is filled with empty lines, no form feed.
    void Foot(bool final) {
        try {
            Line(kNormalPitch + RepeatStr("-", 80));
            // The loop relies on Line() raising LinesOnPage(). If writing fails, Line() throws
            // PrintBroken, so the loop cannot run on without end.
            if (final)
                while (out_.LinesOnPage() <= linesPerPage_) Line("");
        } catch (const std::exception& e) {
            if (EndsThePrint(e)) throw;
            ShowPrintInfoBox("(Print TFoot) ", e);
        }
    }

    ui::ListView& lvw_;
    print::TextPageWriter& out_;
    int linesPerPage_;
    std::vector<Column> columns_;
    // In characters; empty until Layout() has run.
    std::vector<int> widths_;
    bool condensed_ = false;
};

// Lines of a page of the default printer, six to the inch; 0 when it cannot be read.
int DefaultPrinterLines() {
    try {
        const auto prn = print::OpenPrinter();
        const double height = prn->ScaleHeight();
        // A page 15840 twips high is 11 inches, which gives 66 lines.
        if (height > 0) return CInt(height / 1440 * 6);
    } catch (const std::exception&) {
    }
    return 0;
}

bool PrintText(ui::ListView& lvw, bool fileOnly) {
    // The page length comes from the default printer, so one is needed even when only the file is
    // written.
    const int linesPerPage = DefaultPrinterLines();
    if (linesPerPage <= 0) {
        ui::MsgBox("Please check your default printer is ready.", ui::vbInformation, "Information message");
        return false;
    }
    // The print's own file, sent whole and then moved onto LvwPrint.txt; a
    // failed send leaves it there.
    try {
        print::TextPageWriter out(LvwPrintFile());
        if (!TextPrint(lvw, out, linesPerPage).Run()) return false;
        // Stays empty for fileOnly. Otherwise it names the printer found for the company, or
        // "LPT1" when none is given.
        std::optional<std::string> queue;
        if (!fileOnly) {
            const std::string printer = GetPrinterName(Ctx().intNewId);
            queue = printer.empty() ? "LPT1" : printer;
        }
        // Reached only after Run() succeeded, so a print that broke off is not sent.
        out.Finish(queue);
        return true;
    } catch (const std::exception& e) {
        ShowPrintInfoBox("(Printing) ", e);
        return false;
    }
}

// ---- window mode ----

class WindowPrint {
public:
    WindowPrint(ui::ListView& lvw, print::Printer& prn) : lvw_(lvw), prn_(prn), columns_(ColumnsOf(lvw)) {
        for (const auto& c : columns_) widths_.push_back(c.twips);
    }

    // Catches nothing itself: an error that ends the print leaves before EndDoc and is shown by
    // PrintWindow.
    void Run() {
        Head();
        Details();
        Foot();
        prn_.EndDoc();
    }

private:
    void Head() {
        try {
            const auto& c = Ctx();
            prn_.SetCurrentX(kBandLeft);
            prn_.SetFontBold(true);
            prn_.SetFontSize(12);
            // PrnCell sets the position and returns the fitted text, and Print then prints it
            // there and moves down a line. That is why the next cells can take CurrentY() as their
            // top. The first line uses kBandLeft as its top margin too.
            prn_.Print(
                PrnCell(prn_, kBandLeft, kBandWidth, c.strCompName, kAlignCenter, kBandLeft, ShowNotice));
            prn_.SetFontSize(9);
            prn_.SetFontBold(false);
            prn_.Print(PrnCell(prn_, kBandLeft, kBandWidth, c.strCompAdd1 + " " + c.strCompAdd2, kAlignCenter,
                               prn_.CurrentY(), ShowNotice));
            prn_.Print(
                PrnCell(prn_, kBandLeft, kBandWidth, CityLine(), kAlignCenter, prn_.CurrentY(), ShowNotice));
            prn_.SetFontBold(true);
            for (const std::string& h : HeadingLines(lvw_.Tag()))
                prn_.Print(PrnCell(prn_, kBandLeft, kBandWidth, h, kAlignLeft, prn_.CurrentY(), ShowNotice));
            prn_.SetFontBold(false);
            prn_.SetCurrentX(kBandLeft);
            prn_.Print(" Page No:-" + std::to_string(page_));
            prn_.SetFontBold(true);
            Rule(prn_.CurrentY());
            // Kept for the whole row of titles, so that each cell starts at the same height
            // whatever the one before did to the position.
            const double top = prn_.CurrentY();
            double across = kBandLeft;
            for (const auto& col : columns_) {
                prn_.PrintSameLine(
                    PrnCell(prn_, across, col.twips, col.title, col.alignment, top, ShowNotice));
                // Moves on by the full column width, not by the printed text, so titles and rows
                // line up.
                across += col.twips;
            }
            // Back to the row's top before the empty Print, so the row moves down by exactly one
            // line.
            prn_.SetCurrentY(top);
            prn_.Print();
            Rule(prn_.CurrentY());
            prn_.SetCurrentX(kBandLeft);
        } catch (const std::exception& e) {
            if (EndsThePrint(e)) throw;
            ShowPrintInfoBox("(Print WHead) ", e);
        }
    }

    void Rule(double y) { prn_.Line(kBandLeft, y, kRuleRight, y); }

    void Details() {
        // Head() leaves bold on. Later pages need no such reset, since each row sets bold from its
        // own item.
        prn_.SetFontBold(false);
        for (int i = 1; i <= lvw_.ListItems.Count(); ++i) {
            try {
                const auto& item = lvw_.ListItems(i);
                const double top = prn_.CurrentY();
                prn_.SetCurrentX(kBandLeft);
                prn_.SetFontBold(item.Bold());
                if (IsGroupHeading(item, widths_)) {
                    // Unlike in text mode, a group heading is fitted into the first column, so a
                    // longer text is cut there.
                    const double width = columns_.empty() ? 0 : columns_[0].twips;
                    prn_.PrintSameLine(
                        PrnCell(prn_, kBandLeft, width, item.Text(), kAlignLeft, top, ShowNotice));
                } else {
                    double across = kBandLeft;
                    for (std::size_t c = 0; c < columns_.size(); ++c) {
                        const int alignment = columns_[c].alignment;
                        prn_.PrintSameLine(PrnCell(prn_, across, columns_[c].twips,
                                                   CellText(item, c, alignment), alignment, top, ShowNotice));
                        across += columns_[c].twips;
                    }
                }
                prn_.SetCurrentY(top);
                prn_.Print();
            } catch (const std::exception& e) {
                if (EndsThePrint(e)) throw;
                ShowPrintInfoBox("(Print WDetails) ", e);
            }
            PageBreak();
        }
    }

    // After the row: a row is never split over two pages.
    void PageBreak() {
        try {
            // Three text lines must fit below the current position. With a page height of 15840
            // and a text height of 210, the break comes once CurrentY() reaches 15210, above the
            // foot rule at 15480.
            if (3 * prn_.TextHeight("A") + prn_.CurrentY() < prn_.ScaleHeight()) return;
            // The order matters: the foot belongs to the page being left, and page_ has to be
            // raised before Head() prints it.
            Foot();
            prn_.NewPage();
            prn_.SetCurrentX(kBandLeft);
            prn_.SetCurrentY(kBandLeft);
            ++page_;
            Head();
        } catch (const std::exception& e) {
            if (EndsThePrint(e)) throw;
            ShowPrintInfoBox("(Page Break) ", e);
        }
    }

    void Foot() {
        try {
            prn_.SetFontBold(true);
            // At a fixed height, 360 twips above the bottom, wherever the last row ended.
            Rule(prn_.ScaleHeight() - 360);
        } catch (const std::exception& e) {
            if (EndsThePrint(e)) throw;
            ShowPrintInfoBox("(Print WFoot) ", e);
        }
    }

    ui::ListView& lvw_;
    print::Printer& prn_;
    std::vector<Column> columns_;
    std::vector<double> widths_;
    int page_ = 1;
};

bool PrintWindow(ui::ListView& lvw) {
    try {
        const auto prn = print::OpenPrinter();
        // WindowPrint keeps only a reference to the printer, so prn has to outlive it.
        WindowPrint(lvw, *prn).Run();
        return true;
    } catch (const std::exception& e) {
        ShowPrintInfoBox("(Printing) ", e);
        return false;
    }
}

}  // namespace

fs::path LvwPrintFile() { return Ctx().strAppPath / "LvwPrint.txt"; }

// fileOnly has no effect in window mode. An unknown mode gives false without showing a box.
bool PrintLvw(ui::ListView& lvw, int mode, bool fileOnly) {
    if (mode == kLvwTextMode) return PrintText(lvw, fileOnly);
    if (mode == kLvwWindowMode) return PrintWindow(lvw);
    return false;
}
