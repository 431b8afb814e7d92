/*
 * Prints one document as text on pre-cut stationery, counting lines so that each sheet's contents
 * fit a fixed budget. PrintSmallBill picks a layout for the document kind, then runs a job in two
 * steps: the first reads the document through ReadSmallBill, the second hands it to
 * SmallBillWriter. The writer works in one pass: head, product lines, padding, footer, with its
 * running totals fed by the body and printed by the footer, so that order matters. Heads, footers
 * and page breaks agree only through line counts, so a line added to one must be matched in the
 * others.
 */
#include "printing/textjobs/SmallBillPrint.h"

#include <cmath>
#include <exception>
#include <map>
#include <set>

#include "platform/base/Text.h"
#include "platform/db/Error.h"
#include "platform/db/Recordset.h"
#include "printing/textjobs/StockDocLayouts.h"
#include "shell/LibFun01.h"
#include "shell/WorkingContext.h"
#include "shell/mdlTextPrint.h"

namespace printing {
namespace {
// Its own names: the unity build compiles this file beside the other layouts.
namespace smallbill {

// The budget of a sheet, margins included. The writer sends no form feed itself, so only the line
// count keeps the print in step with the paper.
constexpr int kPageLines = 36;
// Printer mode codes as one-character strings, so they can be joined into a line with +. They take
// no column on paper, which is why widths are worked out on the text alone.
const std::string kC14(1, kWide), kC15(1, kCondensed), kC18(1, kNormal);

// Three separate choices, since kinds mix them: a sales return has the document head with the
// memo's footer and break. The break must go with the footer, because it fills the same number of
// lines.
enum class Head { Document, Challan, Memo, TaxInvoice };
enum class Foot { Standard, Memo, TaxInvoice };
enum class Break { Standard, Challan, Memo, TaxInvoice };

struct KindLayout {
    const char* title;  // "" for the memo, whose title is the party's group's
    Head head;
    Foot foot;
    Break pageBreak;
    bool destination;  // the standard footer's destination line
};

// No value means the kind has no layout here, and the caller then prints nothing. The memo choice
// matters for kind 7 alone.
std::optional<KindLayout> LayoutOf(int kind, MemoLayout memo) {
    switch (kind) {
        case 77:
            return KindLayout{"QUOTATION", Head::Document, Foot::Standard, Break::Standard, false};
        case 9:
            return KindLayout{"GRN", Head::Document, Foot::Standard, Break::Standard, false};
        case 11:
            return KindLayout{"SALES RETURN", Head::Document, Foot::Memo, Break::Memo, false};
        // A delivery challan of either kind prints its destination and breaks as a challan.
        case 10:
        case 171:
            return KindLayout{"DELIVERY CHALLAN", Head::Challan, Foot::Standard, Break::Challan, true};
        // The empty title tells the writer's constructor to choose between cash and credit memo,
        // which it can do only once the document has been read.
        case 7:
            if (memo == MemoLayout::TaxInvoice)
                return KindLayout{"", Head::TaxInvoice, Foot::TaxInvoice, Break::TaxInvoice, false};
            return KindLayout{"", Head::Memo, Foot::Memo, Break::Memo, false};
        default:
            return std::nullopt;
    }
}

std::string L(int width, std::string_view text) { return AlignText(width, text, kAlignLeft); }
std::string R(int width, std::string_view text) { return AlignText(width, text, kAlignRight); }
std::string C(int width, std::string_view text) { return AlignText(width, text, kAlignCenter); }

// A number with two decimals, right in its column: a wide one loses decimals,
// never integer digits.
std::string Num(int width, double value) {
    const std::string text = FitDecimals(value, width);
    // A text that fills or exceeds the column goes out as it stands, so a very large number pushes
    // the rest of the line to the right instead of being cut.
    return static_cast<int>(text.size()) >= width ? text : R(width, text);
}
// As Num, onto the end of a line being built.
void AppendNum(std::string& line, int width, double value) {
    const std::string text = FitDecimals(value, width);
    if (static_cast<int>(text.size()) < width)
        line.append(static_cast<std::size_t>(width) - text.size(), ' ');
    line += text;
}
std::string Dec(double value) { return FormatDec(value, 0); }
std::string DateText(const std::optional<kv::Date>& d) { return d ? d->Format("dd/mm/yyyy") : std::string(); }

// The next piece of a name in the column's width, taken off its front.
std::string_view NextPiece(std::string_view& name, int width) {
    // The width counts characters but the prefix is removed by the piece's own size, so no
    // character is lost or repeated between pieces. An 80-character name at width 35 comes off as
    // 35, 35 and 10. The pieces are views into the caller's string, which must outlive them.
    const std::string_view piece = kv::LeftChars(name, static_cast<std::size_t>(width));
    name.remove_prefix(piece.size());
    return piece;
}

// Writes one document to one job and is used once: Write changes the totals and never resets them.
// It keeps references to the layout, company and document, so these must outlive it.
class SmallBillWriter {
public:
    SmallBillWriter(TextPrintJob& job, Stationery form, int kind, const KindLayout& layout,
                    const SmallBillCompany& co, const SmallBillDoc& doc)
        : job_(job),
          wide_(form == Stationery::Form8X6),
          kind_(kind),
          layout_(layout),
          co_(co),
          doc_(doc),
          top_(job.GetMargins().top),
          bottom_(job.GetMargins().bottom) {
        // An empty layout title falls to the party's group type, trimmed and compared without
        // regard to case. " cash " gives CASH MEMO; anything else, a missing group type included,
        // gives CREDIT MEMO.
        title_ = *layout.title
                     ? layout.title
                     : (kv::ToUpper(kv::Trim(doc.groupType)) == "CASH" ? "CASH MEMO" : "CREDIT MEMO");
        number_ = doc.head.DocPref + std::to_string(doc.head.DocNo);
        date_ = DateText(doc.head.DocDate);
        // The memo's customer is the consignee.
        customer_ =
            kind == 7 ? (wide_ ? std::string(kv::LeftChars(doc.consignee, 35)) : doc.consignee) : doc.party;
        const rows::SP& h = doc.head;
        // Starts with the document's own charges and discount; Body then adds each line's amount.
        // With a document discount of 5, no other charges and one line of 2 x 50 less 10, it goes
        // from -5 to 85.
        net_ = h.STaxVal - h.DiscVal + h.AddOthVal - h.LessOthVal + h.TOTVal + h.SurVal + h.RoundUp;
        // Gathers the document's and the lines' discounts for display only. They are already taken
        // off net_, so it must not be subtracted again.
        disc_ = h.DiscVal;
    }

    void Write() {
        // Holds the lines a page cannot use for products. On the 8 x 6 form a challan with margins
        // of 1 and 1 reserves 2 + 6 + 8 = 16, leaving 20 for the body.
        reserved_ = top_ + bottom_ + HeadLines() + FootLines();
        FirstHead();
        Body();
        // Pads the last page so that the footer ends right above the bottom margin. With room for
        // 20 lines and 5 printed, 15 blanks follow; a document without lines gets all 20.
        job_.Blank(kPageLines - reserved_ - body_);
        // Must come after Body, which completes the quantity, discount and net amount printed
        // here.
        Footer();
        job_.Blank(bottom_);
    }

private:
    int Width() const { return wide_ ? 80 : 50; }
    std::string Rule() const { return Dashes(Width()); }
    // Starts by going back to normal mode, because the line before may have left condensed on: the
    // 6 x 6 product lines switch to it and never switch back.
    std::string Rule18() const { return kC18 + Rule(); }
    std::string PageNo() const { return "Page No " + std::to_string(page_); }
    // Empty on the first page, so a document of one page carries no number. When page one does
    // overflow, PageBreak numbers it.
    std::string LaterPageNo(int width) const { return page_ > 1 ? R(width, PageNo()) : std::string(); }

    // Must equal the lines printed by both the first head and the matching branch of
    // ContinuationHead, since the room for products is worked out once for all pages. The tax
    // invoice has 9 because of its address line.
    int HeadLines() const {
        switch (layout_.head) {
            case Head::Challan:
                return 6;
            case Head::TaxInvoice:
                return 9;
            default:
                return 8;
        }
    }
    // Must equal the lines each footer prints, and also what PageBreak prints in the footer's
    // place. A line with nothing to say is therefore still sent empty rather than left out.
    int FootLines() const {
        switch (layout_.foot) {
            case Foot::Memo:
                return 11;
            case Foot::TaxInvoice:
                return 12;
            default:
                return (wide_ ? 7 : 8) + (layout_.destination ? 1 : 0);
        }
    }

    // ---- common lines
    void CompanyLine() {
        // A character of the name, in wide and condensed mode together, counts as 6/5 of a normal
        // column. A name of 20 characters takes 24 columns, so on the 8 x 6 form it is indented by
        // (78 - 24) / 2 = 27.
        const long printed = std::lround(static_cast<double>(kv::CharCount(co_.name)) * 6.0 / 5.0);
        const long w = ((wide_ ? 78 : 48) - printed) / 2;
        job_.Line(kC18 + BlankStr(static_cast<int>(w)) + kC14 + kC15 + co_.name + kC18);
    }
    void CityLine() {
        if (wide_)
            job_.Line(kC18 + C(78, co_.city + "  Ph : " + co_.phone + ", "));
        else
            job_.Line(kC18 + C(48, co_.city));
    }
    // The flag changes only the unit heading of the 8 x 6 form; the 6 x 6 form has no unit column.
    // There the heading is in normal mode over condensed rows, so its widths differ from the
    // body's: 49 normal columns stand over 83 condensed characters.
    void ColumnHead(bool upper) {
        if (wide_)
            job_.Line(kC18 + "  Sr " + L(35, "PARTICULARS") + " " + R(6, "QTY") + " " +
                      L(5, upper ? "UNIT" : "Unit") + " " + R(10, "RATE") + " " + R(12, "AMOUNT"));
        else
            job_.Line(kC18 + " Sr " + L(25, "PARTICULARS") + " " + R(4, "QTY") + " " + R(6, "RATE") + " " +
                      R(7, "AMOUNT"));
    }
    // Prints the totals under the quantity and amount columns. On the 8 x 6 form 40 + 7 ends at
    // column 47 and 18 + 12 more at 77, where the product line's own quantity and amount end. The
    // amount is that of the lines alone, without the document's charges.
    void Carried(const char* tag) {
        if (wide_)
            job_.Line(R(40, tag) + Num(7, qty_) + BlankStr(18) + Num(12, amount_));
        else
            job_.Line(R(27, tag) + Num(7, qty_) + Num(15, amount_));
    }
    std::string NumberLine6() const { return "  Doc No.:" + number_ + "          Date: " + date_; }
    std::string Words() const { return AmtInWords(net_, 0) + " Only"; }
    // Splits the amount in words over two lines. On the 8 x 6 form 130 characters give 100 and a
    // trailing "_", then 30. Short words leave the second piece empty, and anything beyond two
    // pieces is not printed.
    std::string WordsPiece(int piece) const {
        const std::size_t cut = wide_ ? 100 : 80;
        const std::string words = Words();
        const std::size_t count = kv::CharCount(words);
        // Skips the first piece by its size in the string, not by the character count, so the
        // second piece starts exactly where the first one ended.
        const std::string_view from = piece == 0
                                          ? std::string_view(words)
                                          : std::string_view(words).substr(kv::LeftChars(words, cut).size());
        std::string text(kv::LeftChars(from, cut));
        if (piece == 0 && count > cut) text += "_";
        return text;
    }
    std::string TotalTag() const {
        return (disc_ > 0 ? "Discount: " + Dec(disc_) + " " : std::string()) + " Total: ";
    }
    void TotalLine() {
        // Same columns as Carried, but with the net amount, so the last figure includes the
        // document's charges and discount while the carried ones do not.
        if (wide_)
            job_.Line(R(40, TotalTag()) + Num(7, qty_) + BlankStr(18) + Num(12, net_));
        else
            job_.Line(R(27, TotalTag()) + Num(7, qty_) + Num(15, net_));
    }

    // ---- heads
    void FirstHead() {
        page_ = 1;
        body_ = 0;
        job_.Blank(top_);
        switch (layout_.head) {
            case Head::Document:
                DocumentHead();
                break;
            case Head::Challan:
                ChallanHead();
                break;
            case Head::Memo:
                MemoHead();
                break;
            case Head::TaxInvoice:
                TaxHead();
                break;
        }
    }
    void DocumentHead() {
        // Half of the form's usable width less the title's full length: in wide mode a character
        // takes two columns, so half the printed title is its character count. QUOTATION, 9
        // characters, is indented by 39 - 9 = 30.
        const int room = (wide_ ? 39 : 24) - static_cast<int>(kv::CharCount(title_));
        job_.Line(BlankStr(room) + kC14 + title_ + kC18);
        CompanyLine();
        CityLine();
        if (wide_)
            job_.Line("  No.            : " + L(20, number_) + BlankStr(20) + "Date: " + date_);
        else
            job_.Line("  No.:" + number_ + "          Date: " + date_);
        job_.Line("  Customer/Party : " + doc_.party);
        job_.Line(Rule());
        ColumnHead(!wide_);
        job_.Line(Rule18());
    }
    void ChallanHead() {
        if (wide_)
            job_.Line(kC18 + "  Bill No.       : " + L(20, number_) + BlankStr(20) + "Date: " + date_);
        else
            job_.Line("  Bill No.:" + number_ + "          Date: " + date_);
        job_.Line("  Customer/Party : " + doc_.party);
        job_.Line(BlankStr(wide_ ? 23 : 9) + kC14 + "DELIVERY CHALLAN" + kC18);
        job_.Line(Rule());
        ColumnHead(true);
        job_.Line(Rule18());
    }
    std::string MemoBillLine() const {
        const rows::SP& h = doc_.head;
        std::string line = " Bill No.: " + L(15, number_) + " Date: " + date_;
        // The challan part is added only when there is a number. It leaves condensed mode on,
        // which the customer line printed next ends with its leading kC18.
        if (!h.DCNo.empty())
            line += "   " + kC15 + "DC No   : " + L(15, h.DCNo) + " Date: " + DateText(h.DCDate);
        return line;
    }
    std::string MemoCustomerLine() const {
        const rows::SP& h = doc_.head;
        std::string line = kC18 + " Customer: " + L(35, customer_);
        if (!h.PONo.empty()) line += kC15 + "Order No: " + L(15, h.PONo) + " Date: " + DateText(h.PODate);
        return line + kC18;
    }
    // Both branches print five lines before the common three, to make up the eight that HeadLines
    // counts.
    void MemoHead() {
        if (wide_) {
            job_.Line(C(78, title_));
            CompanyLine();
            CityLine();
            job_.Line(MemoBillLine());
            job_.Line(MemoCustomerLine());
        } else {
            job_.Line(C(48, title_));
            CompanyLine();
            job_.Line(kC18 + C(48, co_.city + ". Ph. " + co_.phone + ", "));
            job_.Line("  Bill No.:" + number_ + "          Date: " + date_);
            job_.Line("  Customer : " + customer_);
        }
        job_.Line(Rule());
        ColumnHead(true);
        job_.Line(Rule18());
    }
    void AddressLine() {
        const std::string address = co_.add1 + co_.add2;
        // Halves round to the even number in the default rounding mode: an address of 75
        // characters leaves 2.5 and is indented by 2, one of 77 leaves 1.5 and is also indented by
        // 2.
        const double gap = std::nearbyint((80.0 - static_cast<double>(kv::CharCount(address))) / 2.0);
        job_.Line(kC18 + BlankStr(static_cast<int>(gap)) + address);
    }
    void TaxBillLines() {
        job_.Line(kC14 + kC15 + " Bill No.: " + L(15, number_) + BlankStr(25) + " Date: " + date_);
        job_.Line(kC18 + " Customer: " + L(35, customer_));
    }
    // Uses the 8 x 6 widths without asking for the form, because PrintSmallBill lets the tax
    // invoice layout through for that form only.
    void TaxHead() {
        job_.Line(C(78, title_));
        CompanyLine();
        AddressLine();
        CityLine();
        TaxBillLines();
        job_.Line(Rule());
        ColumnHead(true);
        job_.Line(Rule18());
    }

    // ---- body
    void Body() {
        const int room = kPageLines - reserved_;
        const int nameWidth = wide_ ? 35 : 43;
        for (std::size_t i = 0; i < doc_.lines.size(); ++i) {
            const SmallBillLine& line = doc_.lines[i];
            const rows::SPDet& d = line.det;
            // The line's discount comes off here, so quantity times rate and the printed amount
            // differ by it. The totals are raised before the line is printed, so a page break
            // inside this product's name already carries the whole product forward.
            const double amount = d.Qty * d.Rate - d.Disc1Val;
            net_ += amount;
            amount_ += amount;
            qty_ += d.Qty;
            disc_ += d.Disc1Val;
            const bool rowsFollow = i + 1 < doc_.lines.size();
            std::string_view rest = line.product;
            const std::string_view first = NextPiece(rest, nameWidth);
            // The line is built in place: a long document writes a thousand of them.
            text_.assign(wide_ ? " " : kC15 + "  ");
            AppendAligned(text_, 3, std::to_string(serial_), kAlignRight);
            text_ += ' ';
            AppendAligned(text_, nameWidth, first, kAlignLeft);
            text_ += ' ';
            if (wide_) {
                AppendNum(text_, 6, d.Qty);
                text_ += ' ';
                AppendAligned(text_, 5, line.unit, kAlignLeft);
                text_ += ' ';
                AppendNum(text_, 10, d.Rate);
            } else {
                AppendNum(text_, 8, d.Qty);
                text_ += ' ';
                AppendNum(text_, 11, d.Rate);
            }
            text_ += ' ';
            AppendNum(text_, 12, amount);
            job_.Line(text_);
            ++body_;
            // The last product's continuation lines break like any other body line.
            Test(room, !rest.empty() || rowsFollow);
            // The rest of a long name goes on lines of its own, without numbers. The blanks, 5 or
            // 6, are the width of the margin and serial number, so the pieces stand under the
            // first one.
            while (!rest.empty()) {
                const std::string_view piece = NextPiece(rest, nameWidth);
                text_.assign(wide_ ? BlankStr(5) : kC15 + BlankStr(6));
                AppendAligned(text_, nameWidth, piece, kAlignLeft);
                job_.Line(text_);
                ++body_;
                Test(room, !rest.empty() || rowsFollow);
            }
            // The printed number counts products from 1 and runs on over page breaks; the SrNo
            // read from the table is not used for it.
            ++serial_;
        }
    }
    void Test(int room, bool follows) {
        // Breaks only when the page is full and something is still to come, so a body that ends
        // exactly on the last line gets its footer on the same page. Equality is enough because a
        // test follows each added line, provided the room is at least 2, as a continued page
        // starts at 1.
        if (body_ == room && follows) PageBreak();
    }

    // ---- breaks
    void PageBreak() {
        job_.Line(Rule18());
        Carried(" C/F ");
        job_.Line(Rule());
        switch (layout_.pageBreak) {
            case Break::Standard:
            case Break::Challan: {
                // The challan's footer is a line longer.
                const int longer = layout_.pageBreak == Break::Challan ? 1 : 0;
                if (wide_) {
                    // Puts the page number on the last line of the block, where the 8 x 6 standard
                    // footer prints it as well.
                    job_.Blank(3 + longer);
                    job_.Line(kC15 + BlankStr(45) + R(57, PageNo()) + kC18);
                } else {
                    job_.Line(R(48, PageNo()));
                    job_.Blank(4 + longer);
                }
                break;
            }
            case Break::Memo:
            case Break::TaxInvoice:
                job_.Line(R(wide_ ? 78 : 48, PageNo()));
                // The tax invoice's footer is a line longer than the memo's.
                job_.Blank(layout_.pageBreak == Break::TaxInvoice ? 8 : 7);
                break;
        }
        job_.Blank(bottom_);
        // Raised after the finished page has printed its number and before anything of the next
        // one, so the final footer shows the number of the last page.
        ++page_;
        job_.Blank(top_);
        ContinuationHead();
        Carried(" B/F ");
        // The brought-forward line takes one of the body's lines, so a continued page has room for
        // one product line fewer than the first.
        body_ = 1;
    }
    // Prints as many lines as the first head did, 8, 6 or 9, though the wording differs in places.
    // It goes by the break and not the head, so a sales return continues with the memo's head.
    void ContinuationHead() {
        const int centre = wide_ ? 78 : 48;
        switch (layout_.pageBreak) {
            case Break::Standard:
                job_.Line(kC18 + C(centre, title_));
                CompanyLine();
                if (wide_) {
                    CityLine();
                    job_.Line("  Doc No.  : " + L(20, number_) + BlankStr(20) + "Date: " + date_);
                } else {
                    job_.Line(C(48, co_.city));
                    job_.Line(NumberLine6());
                }
                job_.Line("  Customer : " + doc_.party);
                job_.Line(Rule());
                ColumnHead(true);
                break;
            case Break::Challan:
                if (wide_)
                    job_.Line("  Doc No.        : " + L(20, number_) + BlankStr(20) + "Date: " + date_);
                else
                    job_.Line(NumberLine6());
                job_.Line("  Customer/Party : " + doc_.party);
                job_.Line(BlankStr(wide_ ? 23 : 12) + kC14 + "DELIVERY CHALLAN" + kC18);
                job_.Line(Rule());
                ColumnHead(true);
                break;
            case Break::Memo:
                job_.Line(kC18 + C(centre, title_));
                CompanyLine();
                CityLine();
                if (!wide_) {
                    job_.Line(NumberLine6());
                    job_.Line("  Customer : " + customer_);
                } else if (kind_ == 7) {
                    job_.Line(MemoBillLine());
                    job_.Line(MemoCustomerLine());
                } else {
                    job_.Line("  Doc No.  : " + L(20, number_) + BlankStr(20) + "Date: " + date_);
                    job_.Line("  Customer : " + customer_);
                }
                job_.Line(Rule());
                ColumnHead(!wide_);
                break;
            case Break::TaxInvoice:
                job_.Line(C(78, title_));
                CompanyLine();
                AddressLine();
                CityLine();
                TaxBillLines();
                job_.Line(Rule());
                ColumnHead(true);
                break;
        }
        job_.Line(Rule18());
    }

    // ---- footers
    void Footer() {
        switch (layout_.foot) {
            case Foot::Standard:
                return wide_ ? StandardFooter8() : StandardFooter6();
            case Foot::Memo:
                return MemoFooter();
            case Foot::TaxInvoice:
                return TaxFooter();
        }
    }
    void StandardFooter8() {
        job_.Line(Rule18());
        TotalLine();
        job_.Line(Rule());
        job_.Line("  " + kC15 + WordsPiece(0));
        job_.Line("  " + kC15 + WordsPiece(1));
        // Adds the line that FootLines counts for a layout with a destination and that the
        // challan's break makes up with one more blank.
        if (layout_.destination)
            job_.Line("  " + kC15 + L(48, "Destination : " + doc_.head.Destination) + "  " +
                      L(48, "Dispatch Through : " + doc_.head.DispThrough));
        job_.Line(Rule18());
        job_.Line(kC15 + BlankStr(45) + LaterPageNo(57) + kC18);
    }
    void StandardFooter6() {
        job_.Line(Rule18());
        TotalLine();
        job_.Line(Rule());
        job_.Line("  Amount In Words : " + LaterPageNo(27));
        job_.Line("  " + kC15 + WordsPiece(0));
        job_.Line("  " + kC15 + WordsPiece(1));
        if (layout_.destination)
            job_.Line("  " + kC15 + L(38, "Dest : " + doc_.head.Destination) + "  " +
                      L(38, "Disp Thru :  " + doc_.head.DispThrough));
        job_.Line(Rule18());
        // Brings the footer to its eight lines, the same as the break on this form.
        job_.Line("");
    }
    std::string FreightLine() const {
        const rows::SP& h = doc_.head;
        // An empty result is still printed as a line by both callers, which keeps the footer's
        // length. The value is only shown; the writer does not add it to the net amount.
        if (kind_ != 7 || !(h.FreightVal > 0) || h.FreightType != "1") return {};
        return kC18 + "  " + kC15 + "Freight : " + Num(10, h.FreightVal);
    }
    void MemoFooter() {
        const rows::SP& h = doc_.head;
        const int side = wide_ ? 40 : 30;
        job_.Line(Rule18());
        TotalLine();
        job_.Line(Rule());
        job_.Line("  Amount In Words : " + LaterPageNo(wide_ ? 57 : 27));
        job_.Line(kC18 + "  " + kC15 + WordsPiece(0));
        job_.Line(kC18 + "  " + kC15 + WordsPiece(1));
        if (kind_ != 7)
            job_.Line("");
        else if (wide_)
            job_.Line("  " + kC15 + L(40, "Destination : " + h.Destination) + "  " +
                      L(40, "Dispatch Through : " + h.DispThrough) + "  Payment Terms: " + h.DueDays +
                      " Days");
        else
            job_.Line(kC18 + "  " + kC15 + L(38, "Dest : " + h.Destination) + "  " +
                      L(38, "Disp Thru :  " + h.DispThrough));
        job_.Line(FreightLine());
        job_.Line(kC18 + "  " + kC15 + L(side, co_.sstNo));
        job_.Line(kC18 + "  " + kC15 + L(side, co_.cstNo) + kC18 + " " + R(side, "For " + co_.name));
        job_.Line(Rule18());
    }
    void TaxFooter() {
        const rows::SP& h = doc_.head;
        job_.Line(Rule18());
        job_.Line(L(21, disc_ > 0 ? "Discount: " + Dec(disc_) + " " : std::string()) +
                  L(16, "Tax : " + Dec(h.STaxVal)) + R(21, "Add Other: " + Dec(h.AddOthVal)) +
                  R(20, "Less Other: " + Dec(h.LessOthVal)));
        job_.Line(kC14 + kC15 + R(33, "Total Qty: " + Dec(qty_)) + " Net Amount: " + BlankStr(6) +
                  Num(12, net_));
        job_.Line(Rule18());
        // One day's interest on the net amount at 24% a year: 36500 gives 36500 x 0.24 / 365 = 24.
        job_.Line("Interest @ 24% p.a. per day interest Rs. " + Dec(net_ * 0.24 / 365) + LaterPageNo(32));
        job_.Line(kC18 + "  " + kC15 + WordsPiece(0));
        job_.Line(kC18 + "  " + kC15 + WordsPiece(1));
        job_.Line("  " + kC15 + L(40, "Dispatch Through : " + h.DispThrough) +
                  "  Payment Terms: " + h.DueDays + " Days");
        job_.Line(FreightLine());
        job_.Line(kC18 + kC15 + L(40, co_.sstNo));
        job_.Line(kC18 + kC15 + L(40, co_.cstNo) + kC18 + " " + R(40, "For " + co_.name));
        job_.Line(Rule18());
    }

    TextPrintJob& job_;
    const bool wide_;
    const int kind_;
    const KindLayout& layout_;
    const SmallBillCompany& co_;
    const SmallBillDoc& doc_;
    const int top_, bottom_;
    std::string title_, number_, date_, customer_;
    std::string text_;  // the body line being built
    // body_ counts the product lines of the current page, with the brought-forward line on later
    // pages; reserved_ is set once in Write and holds for all pages.
    int reserved_ = 0, body_ = 0, page_ = 0, serial_ = 1;
    // amount_ is the sum of the lines and is what a page break carries; net_ adds the document's
    // charges to it and is what the footer and the words print.
    double qty_ = 0, amount_ = 0, net_ = 0, disc_ = 0;
};

}  // namespace smallbill
}  // namespace

SmallBillCompany CurrentSmallBillCompany() {
    const auto& c = Ctx();
    // Filled by position, and all fields are strings, so a changed order here or in the struct
    // would still compile and print values in the wrong places.
    return {c.strCompName,  c.strCompAdd1,  c.strCompAdd2, c.strCompCity,
            c.strCompPhone, c.strCompSSTNo, c.strCompCSTNo};
}

std::optional<SmallBillDoc> ReadSmallBill(const document::JobPlace& place) {
    auto head = rows::Load<rows::SP>(*place.cnTrn, place.docKey);
    if (!head) return std::nullopt;
    SmallBillDoc doc{std::move(*head), {}, {}, {}, {}};
    // Sets, so a product or unit used on many lines is asked for once.
    std::set<long> productKeys, unitKeys;
    db::Recordset rs;
    for (rs.Open(
             *place.cnTrn,
             "SELECT SPDetId, SrNo, PrdId, Qty, UnitId, Rate, Disc1Val FROM SPDet WHERE SPId = ? ORDER BY "
             "SPDetId",
             {place.docKey});
         !rs.Eof(); rs.MoveNext()) {
        // Only the columns selected are filled, by their position in the query, so the two lists
        // must change together. Lines print in SPDetId order. The reference holds only until the
        // next line is added to the vector.
        rows::SPDet& d = doc.lines.emplace_back().det;
        d.SPDetId = static_cast<long>(rs[0].ToLong());
        d.SPId = place.docKey;
        d.SrNo = rs[1].ToInt();
        d.PrdId = static_cast<long>(rs[2].ToLong());
        d.Qty = rs[3].ToDouble();
        d.UnitId = static_cast<long>(rs[4].ToLong());
        d.Rate = rs[5].ToDouble();
        d.Disc1Val = rs[6].ToDouble();
        productKeys.insert(d.PrdId);
        unitKeys.insert(d.UnitId);
    }
    // The names from the master file by their keys, a query a table, whatever
    // the number of lines; only the names, which is all the lines print.
    const auto products =
        ReadNamesByKeys(*place.cnMst, "SELECT PrdId, PrdName FROM PrdMst WHERE PrdId IN", productKeys);
    const auto units =
        ReadNamesByKeys(*place.cnMst, "SELECT UnitId, UnitsName FROM UnitMst WHERE UnitId IN", unitKeys);
    // A key with no row gives null, and the line then keeps an empty name and still prints with
    // its figures.
    const auto nameOf = [](const std::map<long, std::string>& names, long key) -> const std::string* {
        const auto found = names.find(key);
        return found == names.end() ? nullptr : &found->second;
    };
    for (SmallBillLine& line : doc.lines) {
        if (const std::string* name = nameOf(products, line.det.PrdId)) line.product = *name;
        if (const std::string* name = nameOf(units, line.det.UnitId)) line.unit = *name;
    }
    const auto names = ReadAccountNames(*place.cnMst, {doc.head.Act1Id, doc.head.CNTId});
    doc.party = NamesOf(names, doc.head.Act1Id);
    doc.consignee = NamesOf(names, doc.head.CNTId);
    // Only the memo's title needs the group type. It is taken from the party, even though the
    // customer printed on the memo is the consignee. No row or a null leaves it empty, which
    // prints as a credit memo.
    if (place.docKind == 7) {
        db::Recordset g;
        g.Open(
            *place.cnMst,
            "SELECT g.ActGrpType FROM ActGrpMst g JOIN ActMst a ON a.ActGrpId = g.ActGrpId WHERE a.ActId = ?",
            {doc.head.Act1Id});
        if (!g.Eof() && !g[0].IsNull()) doc.groupType = g[0].ToString();
    }
    return doc;
}

void PrintSmallBill(Stationery form, const document::JobPlace& place, const SmallBillCompany& company,
                    MemoLayout memo) {
    const bool form8X6 = form == Stationery::Form8X6;
    const std::optional<smallbill::KindLayout> layout =
        smallbill::LayoutOf(place.docKind, form8X6 ? memo : MemoLayout::Memo);
    TextPrintJob job(FrameOf(form8X6 ? Module::Print8X6 : Module::Print6X6), place);
    std::optional<SmallBillDoc> doc;
    // Tells a job that stopped before the reading step, which is no error here, from one whose
    // document was not found.
    bool read = false;
    std::exception_ptr failed;
    job.Run(
        [&](TextPrintJob&) {
            read = true;
            // A kind with no layout reads nothing and sends an empty file.
            if (!layout) return true;
            // A failing read ends the job and goes to the caller's box.
            try {
                doc = ReadSmallBill(place);
            } catch (...) {
                // Kept until the job has ended and thrown again after Run, so the error does not
                // pass through the job itself.
                failed = std::current_exception();
            }
            // False stops the job before the writing step, so the writer can rely on the document
            // being there whenever there is a layout.
            return doc.has_value();
        },
        [&](TextPrintJob& j) {
            if (layout) smallbill::SmallBillWriter(j, form, place.docKind, *layout, company, *doc).Write();
        });
    // Comes before the test for a missing document: a failed read leaves doc empty too and would
    // otherwise be reported as a deleted record.
    if (failed) std::rethrow_exception(failed);
    if (read && layout && !doc)
        throw db::Error(
            db::ErrorKind::RowGone,
            "Either BOF or EOF is True, or the current record has been deleted. Requested operation "
            "requires a current record.");
}

}  // namespace printing

namespace {

void PrintSmallBillInHand(printing::Stationery form, int docKind, long spId, const Tell& tell) {
    // Takes the connections and settings of the current context and replaces only the kind and
    // key. No memo layout is passed, so kind 7 prints as a cash or credit memo from both entries
    // below.
    document::JobPlace place = document::CurrentJobPlace(tell);
    place.docKind = docKind;
    place.docKey = spId;
    printing::PrintSmallBill(form, place, printing::CurrentSmallBillCompany());
}

}  // namespace

void PrintBill8X6(int docKind, long spId, const Tell& tell) {
    PrintSmallBillInHand(printing::Stationery::Form8X6, docKind, spId, tell);
}
void PrintBill6X6(int docKind, long spId, const Tell& tell) {
    PrintSmallBillInHand(printing::Stationery::Form6X6, docKind, spId, tell);
}
