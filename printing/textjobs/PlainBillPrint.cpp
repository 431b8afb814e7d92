/*
 * Prints saved documents as fixed-width text in two forms, the standard bill in six kinds and the
 * excise bill. An entry puts the caller's kind and key into a job place; RunJob then opens the
 * print job, reads the document as a whole and passes it to a writer. A writer keeps references
 * into that document and lives no longer than the job's callback. Both writers add up totals while
 * they print the items, so head, items and footer must run in that order. Columns are kept by
 * padding each field to a width, and long texts are cut and carried on by characters.
 */
#include "printing/textjobs/PlainBillPrint.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <optional>

#include "platform/base/Text.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "printing/textjobs/StockDocLayouts.h"
#include "rules/rows/DocumentRows.h"
#include "shell/LibFun01.h"
#include "shell/WorkingContext.h"
#include "shell/mdlTextPrint.h"

namespace printing {
namespace {
// Its own names: the unity build compiles this file beside the other layouts.
namespace plainbill {

// Printer control characters of one byte each. They are joined on outside the padded fields, so
// they do not use up any of a field's width.
const std::string kC14(1, kWide), kC15(1, kCondensed), kC18(1, kNormal);

std::string L(int width, std::string_view text) { return AlignText(width, text, kAlignLeft); }
std::string R(int width, std::string_view text) { return AlignText(width, text, kAlignRight); }
std::string Dec(double value) { return FormatDec(value, 0); }
// A quantity as stored, right in its column: decimals give way, integer digits never.
std::string Qty(int width, double value) {
    // A text as wide as the column or wider skips R: 12345 in a width of 4 goes out whole and
    // pushes the rest of the line one place to the right.
    const std::string text = FitNumber(value, width);
    return static_cast<int>(text.size()) >= width ? text : R(width, text);
}
std::string DateText(const std::optional<kv::Date>& d) { return d ? d->Format("dd/mm/yyyy") : std::string(); }
// A date that goes with a number prints empty without it.
std::string DateOf(const std::string& number, const std::optional<kv::Date>& d) {
    return number.empty() ? std::string() : DateText(d);
}
std::string From(std::string_view text, std::size_t from, std::size_t count = std::string::npos) {
    // Counts characters and not bytes, so a multi-byte character is not split: the first
    // characters are measured in bytes and then skipped. From("ABCDEF", 2, 3) gives "CDE", and
    // without a count the whole remainder comes back.
    const std::size_t skip = kv::LeftChars(text, from).size();
    const std::string_view rest = text.substr(skip);
    return std::string(count == std::string::npos ? rest : kv::LeftChars(rest, count));
}
// The rest of a name after its first characters, in pieces.
std::vector<std::string> Rest(std::string_view name, std::size_t first, std::size_t piece) {
    // A name of 100 characters with first 40 and piece 38 gives two pieces, of 38 and 22. A name
    // no longer than first gives none. The piece must be above 0, or the remainder would never
    // shrink and the loop would not end.
    std::vector<std::string> pieces;
    std::string rest = From(name, first);
    while (!rest.empty()) {
        pieces.push_back(std::string(kv::LeftChars(rest, piece)));
        rest = From(rest, piece);
    }
    return pieces;
}

struct Party {
    std::string name, code, add1, add2, add3, city, pin, eccNo, cstNo;
    // True when the party has an ActDet row, even if the address fields in it are blank.
    bool hasAddress = false;
};

Party ReadPartyOf(const db::Connection& cnMst, long actId) {
    Party p;
    db::Recordset rs;
    rs.Open(cnMst,
            "SELECT a.ActName, a.ActUsrCode1, d.ActId, d.MAdd1, d.MAdd2, d.MAdd3, d.MCity, d.MPin, d.ECCNo, "
            "d.CSTNo FROM ActMst a LEFT JOIN ActDet d ON d.ActId = a.ActId WHERE a.ActId = ?",
            {actId});
    // An unknown party comes back blank and without an address, so the document still prints.
    if (rs.Eof()) return p;
    const auto text = [&](int i) { return rs[i].IsNull() ? std::string() : rs[i].ToString(); };
    p.name = text(0);
    p.code = text(1);
    // The left join leaves this key null just when no detail row matched, which is why the key is
    // selected beside the address fields.
    p.hasAddress = !rs[2].IsNull();
    p.add1 = text(3);
    p.add2 = text(4);
    p.add3 = text(5);
    p.city = text(6);
    p.pin = text(7);
    p.eccNo = text(8);
    p.cstNo = text(9);
    return p;
}

// One document line with the texts of its product. ReadDoc fills the fields of det that it
// selects; the others keep their defaults, so a layout that needs another field has to add it to
// the query.
struct Line {
    rows::SPDet det;
    std::string name, code, tariff, detail, supplierCode;
};
struct Doc {
    rows::SP head;
    std::vector<Line> lines;
    Party party;
};

// The document, its lines in SrNo order with their products' names (and the
// party's latest supplier code dated on or before the bill) in one joined read.
std::optional<Doc> ReadDoc(const document::JobPlace& place) {
    // Without a head there is nothing to print, and the empty result tells RunJob to end the job.
    auto head = rows::Load<rows::SP>(*place.cnTrn, place.docKey);
    if (!head) return std::nullopt;
    Doc doc{std::move(*head), {}, {}};
    // A connection of its own on the same transaction file takes the attached master database, so
    // that the lines and their products can be joined while the job's own connection stays as it
    // was.
    db::Connection cn;
    cn.Open(place.cnTrn->Path());
    cn.Execute("ATTACH DATABASE ? AS mst", {place.cnMst->Path()});
    // Written year first, the text sorts as the dates do, which the comparison in the query relies
    // on. A bill of 2024-04-10 with supplier codes dated 2024-04-01 and 2024-05-01 takes the
    // earlier one.
    const std::string date = doc.head.DocDate ? doc.head.DocDate->Format("yyyy-mm-dd") : std::string();
    db::Recordset rs;
    for (rs.Open(
             cn,
             "SELECT d.SrNo, d.PrdId, d.Qty, d.Rate, d.Disc1Val, d.ExRate, d.ArtNo, p.PrdName, p.PrdSpec, "
             "p.PrdCode, p.PrdTerifCls, (SELECT s.SupplCode FROM mst.PrdSource s WHERE s.PrdId = d.PrdId AND "
             "s.ActId = ? AND substr(s.PrdSourceDt, 1, 10) <= ? ORDER BY s.PrdSourceDt DESC LIMIT 1) FROM "
             "SPDet d LEFT JOIN mst.PrdMst p ON p.PrdId = d.PrdId WHERE d.SPId = ? ORDER BY d.SrNo, "
             "d.SPDetId",
             {doc.head.Act1Id, date, place.docKey});
         !rs.Eof(); rs.MoveNext()) {
        // A line whose product is not in the master still comes through the left join, with nulls
        // that become empty texts here.
        const auto text = [&](int i) { return rs[i].IsNull() ? std::string() : rs[i].ToString(); };
        Line l;
        l.det.SPId = place.docKey;
        l.det.SrNo = rs[0].ToInt();
        l.det.PrdId = static_cast<long>(rs[1].ToLong());
        l.det.Qty = rs[2].ToDouble();
        l.det.Rate = rs[3].ToDouble();
        l.det.Disc1Val = rs[4].ToDouble();
        l.det.ExRate = rs[5].ToDouble();
        l.det.ArtNo = static_cast<long>(rs[6].ToLong());
        l.name = text(7);
        l.detail = text(8);
        l.code = text(9);
        l.tariff = text(10);
        l.supplierCode = text(11);
        doc.lines.push_back(std::move(l));
    }
    doc.party = ReadPartyOf(*place.cnMst, doc.head.Act1Id);
    return doc;
}

// Runs a layout in its job: a failing read ends the job and goes to the caller.
template <class Write>
void RunJob(document::Module module, const document::JobPlace& place, Write&& write) {
    TextPrintJob job(FrameOf(module), place);
    std::optional<Doc> doc;
    // A failed read is caught and held so that it does not unwind through the job. The callback
    // answers false, the job finishes in its own way, and the exception is thrown again afterwards
    // for the caller to see.
    std::exception_ptr failed;
    job.Run(
        [&](TextPrintJob&) {
            try {
                doc = ReadDoc(place);
            } catch (...) {
                failed = std::current_exception();
            }
            // False both for a missing document and for a failed read. The writing step takes the
            // value out of doc without a test, so it depends on this answer.
            return doc.has_value();
        },
        [&](TextPrintJob& j) { write(j, *doc); });
    if (failed) std::rethrow_exception(failed);
}

// ---- the standard bill

enum class Footer { Invoice, Receipt };
// What sets one kind of standard bill apart: its title, the blanks before the title and the footer
// it ends with. The lines of the head are chosen by the kind number in Head.
struct DbKind {
    int kind;
    const char* title;
    int indent;
    Footer footer;
};
// PrintBillDb looks the kind up here. A kind added to this table also needs a case in Head, or it
// gets the lines of kind 11, which has the default branch.
const DbKind kDbKinds[] = {
    {7, "SALES INVOICE", 25, Footer::Invoice},       {12, "PURCHASE RETURN", 25, Footer::Invoice},
    {8, "PURCHASE VOUCHER", 25, Footer::Invoice},    {11, "SALES RETURN", 25, Footer::Invoice},
    {9, "GOODS RECEIVED NOTE", 23, Footer::Receipt}, {10, "DELIVERY CHALLAN", 25, Footer::Receipt},
};

// Writes one standard bill on lines of 80 columns. The upper part is set in two halves of 40: the
// left one is 2 blanks and 38 characters, the right one 2 blanks, a label of 18, a separator of 2
// and a value of 18. An object serves for one Write, since the totals start at 0 in the object and
// are not reset.
class BillDbWriter {
public:
    BillDbWriter(TextPrintJob& job, const DbKind& kind, const PlainBillCompany& co, const Doc& doc)
        : job_(job), kind_(kind), co_(co), doc_(doc), h_(doc.head), p_(doc.party) {}

    // Items must come before either footer, because it works out the totals and the amount in
    // words that they print.
    void Write() {
        Head();
        Items();
        if (kind_.footer == Footer::Invoice)
            InvoiceFooter();
        else
            ReceiptFooter();
    }

private:
    // Colon and Blanks are both two characters wide, so values line up under each other with or
    // without a colon. ColonBlanks is three wide and sets its value one column further right.
    enum class Sep { Colon, ColonBlanks, Blanks };
    static std::string Right(std::string_view label, std::string_view value, Sep sep = Sep::Colon) {
        const char* s = sep == Sep::Colon ? ": " : sep == Sep::ColonBlanks ? ":  " : "  ";
        return "  " + L(18, label) + s + L(18, value);
    }
    std::string City() const { return "  " + L(38, co_.city + " - " + co_.zip); }
    std::string Phone() const { return "  " + L(38, "Phone : " + co_.phone + ", " + co_.extra2); }
    static std::string Rule40() { return Dashes(40); }
    static std::string Consignee() { return "  " + L(38, "Consignee"); }
    std::string PartyPiece() const { return "  " + L(38, " M/s. " + p_.name); }
    // 1 and 2 give the address lines, and any other number gives city and pin.
    std::string Address(int n) const {
        const std::string& text = n == 1 ? p_.add1 : n == 2 ? p_.add2 : p_.city + " - " + p_.pin;
        return "  " + L(38, " " + text);
    }
    // The 40 blanks hold the left half open, so the label beside it stays in its column when the
    // party has no address.
    std::string AddressOrBlank(int n) const { return p_.hasAddress ? Address(n) : BlankStr(40); }
    // For the kinds with nothing to the right of the address. Without an address no lines are
    // written at all, and the head is three lines shorter.
    void AddressLines() {
        if (!p_.hasAddress) return;
        for (int n = 1; n <= 3; ++n) job_.Line(Address(n));
    }
    // Terms of 30 characters put 18 beside the label and the other 12 on a second line, behind 50
    // blanks. Terms of up to 18 characters take one line.
    void TermsLines(const std::string& left) {
        job_.Line(left + Right("Terms of Delivery", From(h_.TermsDelevary, 0, 18)));
        if (kv::CharCount(h_.TermsDelevary) > 18) job_.Line(BlankStr(50) + From(h_.TermsDelevary, 18));
    }

    void Head() {
        job_.Line("");
        job_.Line(BlankStr(kind_.indent) + kC14 + kind_.title);
        job_.Line(Dashes(80));
        job_.Line(kC14 + kC15 + "  " + co_.name);
        job_.Line(kC18 + "  " + L(38, co_.add1) + "  " + L(18, "DocNo") + ": " +
                  L(18, h_.DocPref + " " + std::to_string(h_.DocNo)));
        job_.Line("  " + L(38, co_.add2) + "  " + L(18, "Dated") + ": " + L(18, DateText(h_.DocDate)));
        // The kinds print different numbers of lines here, so the item table does not start at the
        // same height on all of them.
        switch (kind_.kind) {
            case 7:
            case 12:
                job_.Line(City() + Right("Delivery Note", h_.DCNo + " " + DateOf(h_.DCNo, h_.DCDate)));
                job_.Line(Phone() + Right("Terms Of Payment", h_.DueDays));
                job_.Line(Rule40() + Right("Buyer's Order No", h_.PONo, Sep::ColonBlanks));
                job_.Line(Consignee() + Right("Dated", DateOf(h_.PONo, h_.PODate)));
                job_.Line(PartyPiece() + Right("Dispatch Doc No", h_.DispDocNo));
                job_.Line(AddressOrBlank(1) + Right("Dated", DateOf(h_.DispDocNo, h_.DispDocDate)));
                job_.Line(AddressOrBlank(2) + Right("Dispatch Through", h_.DispThrough));
                job_.Line(AddressOrBlank(3) + Right("Destination", h_.Destination));
                TermsLines(BlankStr(40));
                break;
            case 8:
                job_.Line(City() + Right("GRN No & Date", h_.DCNo + " " + DateOf(h_.DCNo, h_.DCDate)));
                job_.Line(Phone() + Right("Terms Of Payment", h_.DueDays));
                job_.Line(Rule40() + Right("Order No", h_.PONo));
                job_.Line(Consignee() + Right("Dated", DateOf(h_.PONo, h_.PODate)));
                job_.Line(PartyPiece() + Right("Party Bill No", h_.BillNo));
                // With an address this kind has eight lines in this part, without one six. The
                // bill's date is printed either way, in the second case behind 40 blanks that keep
                // it in the right half.
                if (p_.hasAddress) {
                    job_.Line(Address(1) + Right("Dated", DateOf(h_.BillNo, h_.BillDate)));
                    job_.Line(Address(2));
                    job_.Line(Address(3));
                } else {
                    job_.Line(BlankStr(40) + Right("Dated", DateOf(h_.BillNo, h_.BillDate), Sep::Blanks));
                }
                break;
            case 9:
                job_.Line(City() + Right("Terms Of Payment", h_.DueDays));
                job_.Line(Phone() + Right("Order No", h_.PONo));
                job_.Line(Rule40() + Right("Dated", DateOf(h_.PONo, h_.PODate)));
                job_.Line(Consignee());
                job_.Line(PartyPiece());
                AddressLines();
                break;
            case 10:
                job_.Line(City() + Right("Terms Of Payment", h_.DueDays));
                job_.Line(Phone() + Right("Buyer's Order No", h_.PONo));
                job_.Line(Rule40() + Right("Dated", DateOf(h_.PONo, h_.PODate)));
                job_.Line(Consignee() + Right("Dispatch Doc No", h_.DispDocNo));
                job_.Line(PartyPiece() + Right("Dated", DateOf(h_.DispDocNo, h_.DispDocDate)));
                job_.Line(AddressOrBlank(1) + Right("Dispatch Through", h_.DispThrough));
                job_.Line(AddressOrBlank(2) + Right("Destination", h_.Destination,
                                                    p_.hasAddress ? Sep::Colon : Sep::ColonBlanks));
                TermsLines(AddressOrBlank(3));
                break;
            default:  // 11
                job_.Line(City() + Right("Terms Of Payment", h_.DueDays));
                job_.Line(Phone());
                job_.Line(Rule40());
                job_.Line(Consignee());
                job_.Line(PartyPiece());
                AddressLines();
                break;
        }
        job_.Line(Dashes(80));
        job_.Line(R(5, " Sr ") + L(40, "Particulars") + R(4, "Qty") + R(14, "Rate") + R(14, "Amount"));
        job_.Line(Dashes(80));
    }

    void Items() {
        // Counts printed lines and not items, because the padding below the table depends on it.
        // Three items, one of them with a name of 60 characters, make four lines and leave 21
        // blank ones, so the totals stay at the same distance from the table's head.
        int written = 0;
        for (const Line& l : doc_.lines) {
            const rows::SPDet& d = l.det;
            // The line's discount is an amount and not a rate: 10 pieces at 25 less 50 come to
            // 200.
            const double amount = d.Qty * d.Rate - d.Disc1Val;
            gross_ += amount;
            qty_ += d.Qty;
            job_.Line("  " + L(2, std::to_string(d.SrNo)) + " " + L(40, From(l.name, 0, 40)) + Qty(4, d.Qty) +
                      R(14, Dec(d.Rate)) + R(14, Dec(amount)));
            ++written;
            // The first 40 characters went out with the figures; what remains follows in pieces of
            // 38, indented by 6.
            for (const std::string& piece : Rest(l.name, 40, 38)) {
                job_.Line(BlankStr(6) + L(38, piece));
                ++written;
            }
        }
        job_.Blank(25 - written);
        job_.Line(Dashes(80));
        // The head's discount comes off on top of the line discounts already inside gross_. A
        // gross of 1000 with discount 50, tax 95, additions 10 and deductions 5 gives 1050.
        net_ = gross_ - h_.DiscVal + h_.STaxVal + h_.AddOthVal - h_.LessOthVal;
        words_ = AmtInWords(net_, 0);
    }

    // Both footers end with this block, so a change here shows on all six kinds.
    void Closing() {
        job_.Line(kC18 + "  " + L(45, "Subject to " + co_.city + " Jurisdiction") +
                  R(35, "Authorised Signatory  "));
        job_.Line(kC18 + "  " + R(80, co_.name + "  "));
        job_.Line(Dashes(80));
    }

    void InvoiceFooter() {
        job_.Line(R(45, "Total : ") + Qty(4, qty_) + R(14, "Gross : ") + R(14, Dec(gross_)));
        job_.Line(Dashes(80));
        job_.Line(L(45, "  Amount Chargable (In Words)") + L(18, "  Discount Value") +
                  R(14, Dec(h_.DiscVal)));
        // The words are cut to fill the left 45 columns: 2 blanks and characters 1 to 43, then 3
        // blanks and characters 44 to 85, then the rest. The start of each cut must equal the sum
        // of the lengths before it, or words are lost or repeated.
        job_.Line(L(45, "  " + From(words_, 0, 43)) + L(18, "  Sales Tax Value") + R(14, Dec(h_.STaxVal)));
        job_.Line(L(45, "   " + From(words_, 43, 42)) + L(18, "  Add Other Value") +
                  R(14, Dec(h_.AddOthVal)));
        job_.Line(L(45, "   " + From(words_, 85)) + L(18, "  Less Other Val") + R(14, Dec(h_.LessOthVal)));
        job_.Line(L(45, "  Received in good condition") + Dashes(33));
        job_.Line(BlankStr(45) + L(18, "  Net Amount") + R(14, Dec(net_)));
        job_.Line(Dashes(80));
        for (const std::string& text :
             {std::string("  Once sold will not be taken back. 24% interest p.a. after"),
              std::string("  30 days of due date. Warranty void if cheque bounces "),
              std::string("  or signature removed from our product. "),
              "  Local Sales tax No. : " + co_.sstNo, "  Inter State Sales tax No. : " + co_.cstNo,
              std::string("  Declaration : "),
              std::string("  We declare that this invoice shows the actual price of"),
              std::string("  the goods described and that all particulars are true and correct")})
            job_.Line(kC15 + text);
        Closing();
    }

    void ReceiptFooter() {
        // The figure beside "Net Amount : " is the net that the words spell.
        job_.Line(R(45, "Total : ") + Qty(4, qty_) + R(14, "Net Amount : ") + R(14, Dec(net_)));
        job_.Line(Dashes(80));
        job_.Line(L(70, "  Amount Chargable (In Words)"));
        // There are no figures beside the words in this footer, so they run in cuts of 65
        // characters, with the remainder on the third line.
        job_.Line(L(70, "  " + From(words_, 0, 65)));
        job_.Line(L(70, "   " + From(words_, 65, 65)));
        job_.Line(L(70, "   " + From(words_, 130)));
        job_.Line(L(70, "  Received in good condition"));
        job_.Line(Dashes(80));
        job_.Blank(4);
        Closing();
    }

    TextPrintJob& job_;
    const DbKind& kind_;
    const PlainBillCompany& co_;
    const Doc& doc_;
    const rows::SP& h_;
    const Party& p_;
    // Filled by Items and read by the footers.
    double gross_ = 0, qty_ = 0, net_ = 0;
    std::string words_;
};

// ---- the excise bill

const char* const kFormTexts[] = {"Taxable",
                                  "Form 31",
                                  "Form 16",
                                  "Against BC Form",
                                  "Form C",
                                  "Stock Transfer",
                                  "Against Form1",
                                  "15 EC Form",
                                  "MS",
                                  "OMS",
                                  "RD",
                                  "URD"};
// How many lines of items a page of the excise bill takes. Write pads the area to one line more,
// so at least one blank line stands before the footer.
constexpr int kItemLines = 16;

// Writes the excise bill, over several pages when the items need them. Positions come from fixed
// runs of blanks and fixed line counts, so adding or dropping a line in one part moves everything
// printed below it. The wide flag changes the item lines and nothing else.
class WIPBillWriter {
public:
    WIPBillWriter(TextPrintJob& job, const Doc& doc, bool wide)
        : job_(job), doc_(doc), h_(doc.head), p_(doc.party), wide_(wide) {
        const long type = h_.STaxType;
        // Types count from 1 and the table from 0, so type 5 reads index 4, "Form C". Any other
        // type leaves the text empty, and the footer prints blanks in its place.
        if (type >= 1 && type <= 12) formText_ = kFormTexts[type - 1];
        // Gathered before anything is printed, because Head shows both and runs ahead of the
        // items. The article numbers are added up, not listed. Tariffs are joined in line order,
        // repeats included, and the erase below takes off the leading comma and blank.
        for (const Line& l : doc.lines) {
            artNos_ += static_cast<double>(l.det.ArtNo);
            tariffs_ += ", " + l.tariff;
        }
        if (!tariffs_.empty()) tariffs_.erase(0, 2);
    }

    void Write() {
        Head();
        // Item lines already on the current page. With 14 used, an item of three lines would reach
        // 17 and so starts a new page. The test for count above 0 keeps an item longer than a
        // whole page from asking for new pages without end; it is printed in one run.
        int count = 0;
        for (const Line& l : doc_.lines) {
            const std::vector<std::string> lines = ItemLines(l);
            // An item whose lines do not fit on the page starts the next one.
            if (count > 0 && count + static_cast<int>(lines.size()) > kItemLines) {
                // Fills up the page that is being left: the rest of the item area, then 13 lines
                // for the 13 that Footer prints, then the bottom margin. The page is then as long
                // as one with a footer, and the next head starts at the right height. A line added
                // to Footer has to be added to the 13 as well.
                job_.Blank(kItemLines + 1 - count);
                job_.Blank(13);
                job_.Blank(job_.GetMargins().bottom);
                Head();
                count = 0;
            }
            for (const std::string& text : lines) job_.Line(text);
            count += static_cast<int>(lines.size());
            // Runs on across pages, since the footer with the total is printed once, after the
            // last item.
            total_ += l.det.Qty * l.det.Rate - l.det.Disc1Val;
        }
        job_.Blank(kItemLines + 1 - count);
        Footer();
    }

private:
    void Head() {
        job_.Blank(job_.GetMargins().top);
        // Both branches take five lines, so the fields further down keep their height whether or
        // not the party has an address.
        if (p_.hasAddress) {
            job_.Line(kC18 + BlankStr(56) + L(28, p_.name));
            job_.Line(BlankStr(56) + L(28, p_.add1));
            job_.Line(BlankStr(56) + L(28, p_.add2 + p_.add3));
            job_.Line(BlankStr(56) + L(28, p_.city + " - " + p_.pin));
            job_.Line(BlankStr(56) + L(28, "ECC No : " + p_.eccNo));
        } else {
            job_.Line(kC18 + BlankStr(56) + p_.name);
            job_.Blank(4);
        }
        job_.Line("");
        job_.Line(BlankStr(43) + kC14 + kC15 + L(25, h_.DocPref + std::to_string(h_.DocNo)) +
                  L(12, DateText(h_.DocDate)));
        job_.Line(kC18);
        job_.Line(BlankStr(43) + L(25, p_.code) + BlankStr(8) + L(15, h_.Destination));
        job_.Line("");
        job_.Line(BlankStr(43) + L(25, h_.PONo) + BlankStr(8) + L(15, DateOf(h_.PONo, h_.PODate)));
        job_.Line("");
        job_.Line(BlankStr(43) + h_.TPTName);
        job_.Blank(2);
        job_.Line(BlankStr(35) + L(12, h_.LRNo) + L(15, DateOf(h_.LRNo, h_.LRDate)) + L(12, Dec(artNos_)) +
                  L(12, h_.VehNo));
        job_.Line("");
        job_.Line(BlankStr(45) + h_.DueDays + " Days");
        job_.Line("");
        job_.Line(BlankStr(15) + L(15, tariffs_) + BlankStr(15) + (p_.hasAddress ? p_.cstNo : std::string()));
        job_.Blank(6);
    }

    // Returns the item's lines instead of printing them, so that Write can count them before it
    // decides on the page. There are at least two, the line with the figures and the supplier's
    // number. In the narrow form a description of 60 characters makes four: 25, 25 and 10
    // characters, then the number.
    std::vector<std::string> ItemLines(const Line& l) const {
        const rows::SPDet& d = l.det;
        const double amount = d.Qty * d.Rate - d.Disc1Val;
        // The rate is a percentage of the amount after discount: 2000 at 16 gives a duty of 320.
        const double duty = amount * d.ExRate / 100;
        const std::string description = l.name + "(" + l.detail + ")";
        // A number that is not negative gets a blank where the minus sign would stand, so the
        // digits begin in the same column.
        const std::string serial = (d.SrNo < 0 ? "" : " ") + std::to_string(d.SrNo);
        // The first cut of the description, the pieces that follow and the supplier's number share
        // this width. It must agree with the 45 and 25 written into the two item lines below, or
        // characters would be dropped or printed twice.
        const std::size_t width = wide_ ? 45 : 25;
        const std::string indent = BlankStr(wide_ ? 30 : 15);
        std::vector<std::string> lines;
        if (wide_)
            lines.push_back(kC15 + BlankStr(8) + L(3, serial) + " " + L(16, l.code) + " " +
                            L(45, From(description, 0, 45)) + " " + R(15, PlainNumber(d.Qty) + " ") + " " +
                            R(12, Dec(d.Rate)) + " " + R(16, Dec(amount)) + " " +
                            R(7, PlainNumber(d.ExRate)) + " " + R(17, Dec(duty)));
        else
            lines.push_back("  " + L(3, serial) + kC15 + " " + L(16, l.code) + " " + kC18 +
                            L(25, From(description, 0, 25)) + R(10, " " + Dec(d.Qty) + " ") +
                            R(10, Dec(d.Rate) + " ") + R(10, Dec(amount) + " ") +
                            R(5, PlainNumber(d.ExRate)) + " " + R(10, Dec(duty)));
        for (const std::string& piece : Rest(description, width, width))
            lines.push_back(indent + L(static_cast<int>(width), piece));
        lines.push_back(indent + L(static_cast<int>(width), "S.No. " + l.supplierCode));
        return lines;
    }

    void Footer() {
        // Excise and cess are spelled out as one sum, while their figures are printed on separate
        // rows.
        const double duty = h_.ExcVal + h_.ETVal;
        const std::string dutyWords = AmtInWords(duty, 0) + " (Including Edu.Cess.)";
        const double subtotal = total_ + h_.ExcVal + h_.ETVal;
        const double bill = subtotal + h_.STaxVal + h_.AddOthVal + h_.SurVal + h_.TOTVal + h_.PackChrgVal;
        // To the rupee, half up, from the amount in paise.
        const double rounded = std::floor(std::round(bill * 100) / 100 + 0.5);
        const std::string words = AmtInWords(rounded, 0);
        // One row serves two charges: the sales tax with its rate when there is any, otherwise the
        // other addition with its own.
        const bool tax = h_.STaxVal != 0;
        job_.Line(kC18);
        job_.Line(BlankStr(68) + R(18, Dec(total_)));
        job_.Line(BlankStr(5) + L(50, From(dutyWords, 0, 50)) + BlankStr(13) + R(18, Dec(h_.ExcVal)));
        job_.Line(BlankStr(3) + L(50, From(dutyWords, 50)));
        job_.Line("");
        job_.Line(BlankStr(26) + L(10, DateText(h_.IssDate)) + "  " + h_.IssTime + BlankStr(25) + kC15 +
                  L(12, "(Edu.Cess.)") + kC18 + R(11, Dec(h_.ETVal)));
        job_.Line(BlankStr(26) + L(10, DateText(h_.RemvDate)) + "  " + h_.RemvTime);
        job_.Line(BlankStr(68) + R(18, Dec(subtotal)));
        job_.Line(BlankStr(68) + kC15 + R(9, Dec(tax ? h_.STaxRate : h_.AddOthRate)) + kC18 +
                  R(11, Dec(tax ? h_.STaxVal : h_.AddOthVal)));
        job_.Line(BlankStr(68) + kC15 + R(9, Dec(h_.SurRate)) + kC18 + R(11, Dec(h_.SurVal)));
        job_.Line(BlankStr(62) + kC15 + L(14, formText_) + R(6, Dec(h_.TOTRate)) + kC18 +
                  R(11, Dec(h_.TOTVal)));
        // The words spell the rounded amount, the same figure that is printed beside their second
        // line. The second cut starts at character 50, where the first one ends.
        job_.Line(BlankStr(5) + L(50, From(words, 0, 50)));
        job_.Line(BlankStr(5) + L(50, From(words, 50)) + BlankStr(13) + R(18, Dec(rounded)));
        job_.Blank(job_.GetMargins().bottom);
    }

    TextPrintJob& job_;
    const Doc& doc_;
    const rows::SP& h_;
    const Party& p_;
    const bool wide_;
    std::string formText_, tariffs_;
    // artNos_ is complete after the constructor; total_ grows while Write goes through the items.
    double artNos_ = 0, total_ = 0;
};

}  // namespace plainbill
}  // namespace

PlainBillCompany CurrentPlainBillCompany() {
    const auto& c = Ctx();
    // The values are matched to the members of PlainBillCompany by position, so this order has to
    // follow the struct's.
    return {c.strCompName,  c.strCompAdd1,   c.strCompAdd2,   c.strCompCity,  c.strCompZip,  c.strCompState,
            c.strCompPhone, c.strCompExtra1, c.strCompExtra2, c.strCompSSTNo, c.strCompCSTNo};
}

void PrintBillDb(const document::JobPlace& place, const PlainBillCompany& company) {
    using namespace plainbill;
    // Points into the static table, so the writer can hold a reference to the row for as long as
    // it runs.
    const DbKind* kind = nullptr;
    for (const DbKind& k : kDbKinds)
        if (k.kind == place.docKind) kind = &k;
    RunJob(document::Module::BillPrintDb, place, [&](TextPrintJob& job, const Doc& doc) {
        // Another kind has no head: its file goes out empty.
        if (kind) BillDbWriter(job, *kind, company, doc).Write();
    });
}

std::vector<std::string> CompanyHeadingBlock(const PlainBillCompany& co) {
    using namespace plainbill;
    const auto centred = [](const std::string& text) {
        // The gap goes on both sides: a text of 60 characters gets 10 blanks before and after. A
        // text over 80 gets none, since the gap is held at 0 or above.
        const int gap = std::max(0, (80 - static_cast<int>(kv::CharCount(text))) / 2);
        return BlankStr(gap) + text + BlankStr(gap);
    };
    // The name is printed in wide characters, which take two columns apiece, so the gap is 40 less
    // its length, not half of what is left of 80. A name of 12 gets 28 blanks and fills 24
    // columns, which leaves 28. The blanks come before the control character and so keep their
    // normal width.
    return {"", BlankStr(40 - static_cast<int>(kv::CharCount(co.name))) + kC14 + co.name,
            centred(co.add1 + " " + co.add2),
            centred(co.city + "-" + co.zip + ", " + co.state + ", " + co.extra1 + ". Phone: " + co.phone +
                    ", " + co.extra2),
            Dashes(80)};
}

std::vector<std::string> SalesTaxCertificate(const PlainBillCompany& co) {
    using namespace plainbill;
    return {R(80, co.name),
            kC15 + " Payment must be made within 8 days, afterwords int. will be charged at 24%",
            kC15 + " I/We hereby certify that my/our registration certificate under the",
            kC15 + " Bombay Sales Tax Act 1959 is in force on the date on which the sale ",
            kC15 + " of the goods specified in this Bills/Cash Memo is made by me/us.",
            kC15 + " Subject to " + co.city + " Jurisdiction only." + kC18 + BlankStr(35) + "Signature",
            Dashes(80),
            ""};
}

// Takes no company, because this layout prints none of its details. The document's kind is not
// looked at either; the key alone decides what is printed.
void PrintWIPBill(const document::JobPlace& place, bool wideLines) {
    using namespace plainbill;
    RunJob(document::Module::WIPBill, place,
           [&](TextPrintJob& job, const Doc& doc) { WIPBillWriter(job, doc, wideLines).Write(); });
}

}  // namespace printing

namespace {

// Starts from the current job's place and replaces kind and key, so the caller's document is
// printed whatever the working context has as its current one.
document::JobPlace PlainBillPlace(int docKind, long spId, const Tell& tell) {
    document::JobPlace place = document::CurrentJobPlace(tell);
    place.docKind = docKind;
    place.docKey = spId;
    return place;
}

}  // namespace

void PrintBillDb(int docKind, long spId, const Tell& tell) {
    printing::PrintBillDb(PlainBillPlace(docKind, spId, tell), printing::CurrentPlainBillCompany());
}
void PrintWIPBill(int docKind, long spId, const Tell& tell) {
    printing::PrintWIPBill(PlainBillPlace(docKind, spId, tell));
}
