// The challan of goods sent to a processor: a full head on every 72-line
// page, one line per product with its amount, the total, the closing lines
// and Part II, moved to a page of their own when the page has no room.
#include <algorithm>

#include "platform/base/Text.h"
#include "printing/textjobs/StockDocLayouts.h"
#include "shell/LibFun01.h"
#include "shell/mdlTextPrint.h"

namespace printing {
namespace {

// Lays out the challan page by page, counting lines itself to decide where a page ends. Write
// prints the head, then the items with a running total, and leaves the end to Footer, which picks
// one of three layouts by the room left. A new page goes through Head, which restarts the line
// counters but not the serial number or the total. The item loop and Footer measure a page as c_ +
// n_, so the constants and the counts added by each block must match the lines really printed.
constexpr int kPageLines = 72;
// Lines that Head prints below the top margin; a line added there or removed must change this
// number too, or the page breaks shift.
constexpr int kHeadLines = 19;

const std::string kC15(1, kCondensed), kC14(1, kWide), kC18(1, kNormal);

std::string L(int width, std::string_view text) { return AlignText(width, text, kAlignLeft); }
std::string R(int width, std::string_view text) { return AlignText(width, text, kAlignRight); }
std::string C(int width, std::string_view text) { return AlignText(width, text, kAlignCenter); }
// A number is never cut in its whole part: a wider one prints whole and pushes the line.
std::string NumR(int width, std::string text) {
    const int length = static_cast<int>(text.size());
    return length >= width ? text : std::string(static_cast<std::size_t>(width - length), ' ') + text;
}

// Keeps two counts for each page: onPage_ takes in every line from the top margin on, n_ just
// those below the head. Out raises onPage_ alone, so the item loop and the closing blocks add
// their own lines to n_. The data is held by reference and must outlive the object.
class ProcessingChallan {
public:
    ProcessingChallan(TextPrintJob& job, const CompanyHead& co, const PrintDoc& doc, const PartyBlock& party,
                      const std::map<long, ProductNames>& products, const std::map<long, UnitNames>& units)
        : job_(job),
          co_(co),
          doc_(doc),
          party_(party),
          products_(products),
          units_(units),
          top_(job.GetMargins().top),
          bottom_(job.GetMargins().bottom),
          c_(top_ + bottom_ + kHeadLines) {}

    void Write() {
        job_.Step(kStepHead, [&] { Head(); });
        long serial = 1;
        for (const rows::SPDet& line : doc_.lines) {
            job_.Step(kStepDetail, [&] { Body(serial, line); });
            total_ += line.Rate * line.Qty;
            ++serial;
            ++n_;
            // The closing rule takes one more line, so the page ends at exactly 72. With margins
            // of 2 and 3, c_ is 24 and the break comes after item 47: 24 + 47 + 1 = 72. The test
            // is for equality, which works because n_ climbs by one from zero; the two margins
            // together must stay below 52. If the last item falls here, Footer starts under a
            // fresh head.
            if (n_ == 71 - c_) {
                job_.Step(kStepHead, [&] {
                    Out(Dashes());
                    Blanks(bottom_);
                    Head();
                });
            }
        }
        job_.Step(kStepFooter, [&] { Footer(); });
    }

private:
    void Out(const std::string& line) {
        job_.Line(line);
        ++onPage_;
    }
    void Blanks(int count) {
        for (int i = 0; i < count; ++i) Out("");
    }

    void Head() {
        onPage_ = 0;
        n_ = 0;
        const rows::SP& h = doc_.head;
        const std::string rule = kC18 + Dashes();
        Blanks(top_);
        // Control strings are joined on after the alignment, so they take nothing from the column
        // widths. The next line opens with kC18 to return to normal print.
        Out(kC14 + kC15 + C(70, "CHALLAN"));
        Out(kC18 + C(80, "Challan for Movement of inputs/partially Processed"));
        Out(kC18 + C(80, "inputs/capital goods under cenvat rule 4(5)(a)."));
        Out("");
        Out(kC18 + C(80, "(PART I)"));
        Out(rule);
        Out(kC14 + kC15 + L(70, co_.name));
        Out(kC18 + L(80, co_.add1));
        Out(kC18 + L(80, co_.add2));
        Out(kC18 + L(80, co_.city));
        Out(kC18 + L(50, co_.phone) + " " + L(29, "Ecc No: " + co_.eccNo));
        Out(rule);
        Out(kC18 + L(50, "To,") + " " + L(29, "Challan No: " + h.DocPref + std::to_string(h.DocNo)));
        Out(kC18 + L(50, party_.name) + " " +
            L(29, "Challan Dt: " + (h.DocDate ? h.DocDate->Format("dd-mm-yyyy") : std::string())));
        Out(kC18 + L(50, party_.add1) + " " + L(29, "Vehicle No: " + h.VehNo));
        Out(kC18 + L(50, party_.city) + " " + L(29, "Disp Time: " + h.RemvTime));
        Out(rule);
        Out(kC18 + R(5, "No") + " " + L(40, "Description of Material") + " " + R(10, "Quantity") + " " +
            L(10, "Unit") + " " + R(10, "Amount"));
        Out(rule);
    }

    void Body(long serial, const rows::SPDet& line) {
        // The quantity gives up decimals to fit, while the amount is always printed without any.
        Out(kC18 + R(5, std::to_string(serial)) + " " + L(40, NamesOf(products_, line.PrdId).name) + " " +
            NumR(10, FitNumber(line.Qty, 10)) + " " + L(10, NamesOf(units_, line.UnitId).name) + " " +
            NumR(10, FormatDec(line.Rate * line.Qty, 0)));
    }

    void TotalBlock() {
        Out(Dashes());
        // The 58 spaces, the label and one space make 69 columns, the same offset as the amount in
        // an item line. The total adds the unrounded amounts.
        Out(kC18 + std::string(58, ' ') + L(10, "Total") + " " + NumR(10, FormatDec(total_, 0)));
        n_ += 2;
    }
    void Closing() {
        Out(kC18 + L(80, "Expected duration of Processing/manufacturing 180 days"));
        Blanks(3);
        Out(kC18 + std::string(50, ' ') + std::string(30, '-'));
        Out(kC18 + std::string(50, ' ') + C(30, co_.name));
        Blanks(2);
        n_ += 8;
    }
    void PartTwo() {
        const auto item = [this](std::string_view text) { Out(kC18 + std::string(5, ' ') + L(75, text)); };
        Out(kC18 + C(80, "(PART II)"));
        Out(Dashes());
        Out("");
        item("1. Description of processed Inputs/");
        item("   capital goods Return Back           :");
        Out("");
        item("2. Quantity return.                    :");
        Out("");
        item("3. Waste and Scrap Returned.           :");
        Out("");
        item("4. Date & Time Dispatch                :");
        Out("");
        Out(Dashes());
        Blanks(4);
        Out(kC18 + std::string(5, ' ') + L(35, "Name & Address of the processor") +
            R(35, "Signature of processor/job worker"));
        // Must equal the lines printed above: 13 down to the second rule, 4 blank and the
        // signature line.
        n_ += 18;
    }
    // Blank lines to the page's bottom margin, then the margin; never fewer than none.
    void Fill() {
        // With a bottom margin of 3 and 65 lines on the page, this adds 4 blank lines and the
        // margin brings it to 72. A page already past the limit gets the margin alone.
        Blanks(std::max(0, kPageLines - bottom_ - onPage_));
        Blanks(bottom_);
    }

    void Footer() {
        // The total and closing lines need 10 lines. Above 60 just the total stays here, which
        // still fits because the item loop leaves c_ + n_ at 70 or less; the rest goes under a new
        // head.
        if (c_ + n_ > 60) {
            TotalBlock();
            Fill();
            Head();
            Closing();
            PartTwo();
            Fill();
            return;
        }
        TotalBlock();
        Closing();
        // By now n_ includes those 10 lines. Part II takes 18 more, so a sum of 50 ends at 68 and
        // Fill adds 4, while 51 sends Part II to a new page.
        if (c_ + n_ > 50) {
            Fill();
            Head();
            PartTwo();
        } else {
            PartTwo();
        }
        Fill();
    }

    TextPrintJob& job_;
    const CompanyHead& co_;
    const PrintDoc& doc_;
    const PartyBlock& party_;
    const std::map<long, ProductNames>& products_;
    const std::map<long, UnitNames>& units_;
    // Members are initialised in declaration order, so c_ must stay after the two margins it is
    // computed from.
    const int top_, bottom_, c_;
    int n_ = 0, onPage_ = 0;
    double total_ = 0;
};

}  // namespace

void PrintGDNFPChallan(const JobPlace& place, const CompanyHead& company) {
    PrintedDoc d;
    TextPrintJob job(FrameOf(Module::GDNFPChallan), place);
    job.Run(
        [&](TextPrintJob& j) {
            return ReadPrintedDoc(*j.Place().cnTrn, *j.Place().cnMst, j.Place().docKey, d);
        },
        [&](TextPrintJob& j) { ProcessingChallan(j, company, d.doc, d.party, d.products, d.units).Write(); });
}

}  // namespace printing

void PrintGDNFPChallan(const Tell& tell) {
    printing::PrintGDNFPChallan(document::CurrentJobPlace(tell), printing::CurrentCompanyHead());
}
