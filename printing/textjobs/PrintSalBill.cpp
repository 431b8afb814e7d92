// The tax invoice on pre-printed sheets fed one at a time: 22 counted lines
// below each head, every sheet sent as its own job, and the user loads the
// next sheet between them.
#include "platform/base/Text.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Constants.h"
#include "printing/textjobs/BillTextLayouts.h"
#include "shell/LibFun01.h"
#include "shell/mdlTextPrint.h"

namespace printing {
namespace {

// LineDone changes the sheet when this many lines have gone through Counted. Head lines, the
// carried-forward line and the closing block go straight to the job and are not counted.
constexpr int kSheetLines = 22;  // counted lines below a head
// Run fills the last sheet to 21 lines, one short of a sheet change, so that Closing starts at the
// same height however many lines came before it.
constexpr int kFillTo = 21;
constexpr int kWordsCut = 100;

const std::string kC15(1, kCondensed);
const std::string kIndent = kC15 + "   ";

std::string L(int width, std::string_view text) { return AlignText(width, text, kAlignLeft); }
std::string R(int width, std::string_view text) { return AlignText(width, text, kAlignRight); }
std::string C(int width, std::string_view text) { return AlignText(width, text, kAlignCenter); }
// The suffix is taken off the width first: in Num(14, rate, 4, "/TM") the number has 11 places,
// and one too long for them goes to FitNumber. Text that still passes the width is returned as it
// is and pushes the columns after it to the right.
std::string Num(int width, double value, int decimals = 0, std::string_view after = "") {
    const int room = width - static_cast<int>(after.size());
    std::string text = FormatDec(value, decimals);
    if (static_cast<int>(text.size()) > room) text = FitNumber(value, room);
    text += after;
    return static_cast<int>(text.size()) >= width ? text : R(width, text);
}
std::string Upper(std::string_view text) {
    std::string s(text);
    // toupper is undefined for negative values other than EOF, which a plain char above 127 can
    // be, hence the cast.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}
std::string DateText(const std::optional<kv::Date>& d, const char* pattern) {
    return d ? d->Format(pattern) : std::string();
}
// "1234.5 Rupees ONE THOUSAND ... ONLY": the amount, then its words with the
// currency word as written.
std::string DutyWords(double amount) {
    const std::string w = AmtInWords(amount, 0);
    // substr(6) would throw on words shorter than six characters, so the size is tested first.
    return PlainNumber(amount) + " " + w.substr(0, 6) + " " + Upper(w.size() > 6 ? w.substr(6) : "") +
           " ONLY";
}

struct Buyer {
    std::string name, code, city, range, regNo, division;
};
struct Consignee {
    std::string name, add1, add2, city;
};

struct Bill {
    rows::SP head;
    std::vector<rows::SPDet> lines;
    std::map<long, BillProduct> products;
    std::map<long, UnitNames> units;
};

// Prints one bill in a fixed order: Head, Items, FooterSection, filler lines, Closing. Items and
// FooterSection write through Counted, which may end the sheet at any line and call Head again, so
// a head can appear in the middle of either. Items must come before the footer and Closing because
// it builds the sums they print.
class SalBillPrint {
public:
    SalBillPrint(document::TextPrintJob& job, const Bill& bill, const BillCompany& company)
        : job_(job), bill_(bill), company_(company) {
        // The form has one place for each rate and shows the first line's, while the amounts
        // beside them are summed over all lines. The bill must therefore have at least one line.
        const rows::SPDet& first = bill.lines.front();
        edRate_ = first.EDRate;
        discRate_ = first.Disc1Rate;
        cessRate_ = first.ECessRate;
        heCessRate_ = first.HECessRate;
        vatRate_ = first.STax1Rate;
    }

    void Run() {
        Head();
        job_.Step(document::kStepDetail, [this] {
            Items();
            FooterSection();
            // These go to the job directly, so filling cannot set off another sheet change. One
            // item and the 28 footer lines make 29: the sheet changes after 22, 7 stand on the
            // next, and 14 empty lines follow. With 16 items the 44th line ends a sheet, so the
            // count is 0 and 21 empty lines follow the new head.
            for (int i = count_; i <= kFillTo - 1; ++i) job_.Line("");
        });
        job_.Step(document::kStepFooter, [this] { Closing(); });
    }

private:
    // The one figure behind the carried, brought-forward and final totals. discount_ and basic_
    // have no part in it.
    double Running() const { return assessable_ + vat_ + ed_ + cess_ + heCess_; }

    // Run calls this for the first sheet and LineDone for the later ones. Its own lines bypass
    // Counted, and the count goes back to 0 once they are written.
    void Head() {
        job_.Step(document::kStepHead, [this] {
            const rows::SP& h = bill_.head;
            const Buyer b = ReadBuyer();
            const Consignee c = ReadConsignee();
            job_.Blank(job_.GetMargins().top);
            job_.Line(kC15 + L(42, "FROPERATIONS") + C(30, "TAX INVOICE"));
            job_.Line(kC15 + std::string(33, ' ') + C(9, h.BillNo) + C(28, "V/R 11") +
                      C(12, std::to_string(h.DocNo) + " " + h.DocPref) + " " + C(12, h.PONo) + " " +
                      C(18, DateText(h.DocDate, "dd/MM/yyyy")));
            job_.Line(kC15 + L(42, "Sold To:" + b.code));
            job_.Line(kC15 + L(42, b.name) + C(12, h.VehNo) + C(10, h.LRNo) + " " + C(28, h.DispThrough) +
                      " " + C(4, h.DispDocNo) + " " + C(10, h.Destination));
            job_.Line(kC15 + L(42, b.city));
            job_.Line(kC15 + std::string(113, ' '));
            job_.Line(kC15 + L(42, std::string(8, ' ') + c.name));
            job_.Line(kC15 + L(42, c.add1 + " " + c.add2) + " " + L(60, "RANGE : " + b.range));
            job_.Line(kC15 + L(42, c.city) + " " + L(60, "REG. NO. : " + b.regNo));
            job_.Line(kC15 + std::string(42, ' ') + " " + L(60, "DIVISION : " + b.division));
            job_.Line(kC15);
            job_.Line(kC15);
            job_.Line(kC15 + std::string(75, ' ') + R(15, "Currency In INR"));
        });
        count_ = 0;
    }

    // The parties are read again for every head, as the sheets go out one by one.
    Buyer ReadBuyer() const {
        Buyer b;
        db::Recordset rs;
        // The left join keeps an account that has no ActDet row. When no account is found, Buyer
        // stays empty and the head prints its captions with nothing after them. The fields fill
        // Buyer by position, so the SELECT and the struct must keep the same order.
        rs.Open(*job_.Place().cnMst,
                "SELECT a.ActName, a.ActUsrCode1, d.MCity, d.ExRng, d.ExRegNo, d.ExDiv FROM ActMst a "
                "LEFT JOIN ActDet d ON d.ActId = a.ActId WHERE a.ActId = ?",
                {bill_.head.Act1Id});
        if (!rs.Eof())
            b = {rs[0].ToString(), rs[1].ToString(), rs[2].ToString(),
                 rs[3].ToString(), rs[4].ToString(), rs[5].ToString()};
        return b;
    }
    Consignee ReadConsignee() const {
        Consignee c;
        db::Recordset rs;
        rs.Open(*job_.Place().cnMst,
                "SELECT a.ActName, d.MAdd1, d.MAdd2, d.MCity FROM ActMst a "
                "LEFT JOIN ActDet d ON d.ActId = a.ActId WHERE a.ActId = ?",
                {bill_.head.CNTId});
        if (!rs.Eof()) c = {rs[0].ToString(), rs[1].ToString(), rs[2].ToString(), rs[3].ToString()};
        return c;
    }

    void Counted(std::string_view line) {
        job_.Line(line);
        LineDone();
    }

    // Ends the sheet on the 22nd line: carried amount, blank lines, NextSheet, then the message,
    // and after it the next head. The test is for equality, so the reset in Head matters: without
    // it the count would run on past 22 and no later sheet would change.
    void LineDone() {
        if (++count_ != kSheetLines) return;
        job_.Line(kC15 + std::string(46, ' ') + R(26, "CARRIED FORWARD AMOUNT") + " " + Num(34, Running()));
        job_.Blank(21);
        job_.NextSheet();
        TellTo(job_.Place().tell, {"Please load next page.\rPress ok to continue when ready?",
                                   ui::vbQuestion + ui::vbOKOnly, "Question"});
        Head();
    }

    void Items() {
        int serial = 0;
        for (const rows::SPDet& l : bill_.lines) {
            const BillProduct product = NamesOf(bill_.products, l.PrdId);
            const double f = product.factor;
            const double value = l.Qty * l.Rate;
            // A line of no value has no cess share: its duty is the excise rate alone.
            const double duty = value != 0 ? l.EDRate + 100 * (l.ECessVal + l.HECessVal) / value : l.EDRate;
            double rate = 0, discount = 0, amount = 0;
            // A positive factor scales the printed rate up and is divided out of the amount again.
            // With Qty 2000, Rate 50, EDRate 12, cess values 240 and 120, and no Disc1Rate, value
            // is 100000 and duty is 12 + 36000 / 100000 = 12.36. At factor 1000 the rate is 50000
            // + 6180 = 56180 and the amount 56180 * 2000 / 1000 = 112360, the value plus excise
            // and both cesses.
            if (f > 0) {
                rate = f * l.Rate + f * l.Rate * duty / 100 + l.Disc1Rate;
                discount = l.Qty * l.Disc1Rate / f;
                amount = rate * l.Qty / f;
            } else {
                // A factor of zero cannot be a divisor, so the line's own rate is used: 56.18 *
                // 2000 gives the same 112360.
                rate = l.Rate + l.Rate * duty / 100 + l.Disc1Rate;
                discount = l.Qty * l.Disc1Rate;
                amount = rate * l.Qty;
            }
            Counted(kC15 + L(2, std::to_string(++serial)) + " " + L(28, product.name) + " " +
                    L(13, product.code) + " " + L(4, "100") + " " + Num(21, l.Qty, 3) + " " +
                    L(2, NamesOf(bill_.units, l.UnitId).name) + " " + Num(14, rate, 4, "/TM") + " " +
                    Num(17, amount));
            // FormatDec and Val turn the scaled rate into its printed form and back, so the footer
            // adds up formatted figures and not the raw products.
            basic_ += kv::Val(FormatDec(f * l.Rate, 0));
            assessable_ += value;
            ed_ += l.EDVal;
            cess_ += l.ECessVal;
            heCess_ += l.HECessVal;
            vat_ += l.STax1Val;
            discount_ += discount;
        }
    }

    // Writes 28 counted lines, more than a sheet holds, so at least one sheet change falls inside
    // this section. The loop bounds 16 to 18 and 20 to 22 are places within the section, counted
    // from its first line, and not values of count_.
    void FooterSection() {
        const rows::SP& h = bill_.head;
        const std::string blank44(44, ' ');
        Counted(kIndent + "Duty Paid");
        Counted(kIndent + L(28, "Discount Before Excise") + " " + blank44 + Num(14, discRate_, 4, "/TM") +
                " " + Num(17, discount_));
        Counted(kIndent + L(28, "Value Added"));
        Counted(kIndent + L(28, "Tax") + " " + blank44 + Num(11, vatRate_, 4, " %") + " " + Num(20, vat_));
        Counted(kIndent + L(20, "TARIFF: " + FormatDec(kv::Val(h.TermsDelevary), 4)) +
                L(25, "A- Transaction Value ") + L(35, "B- Exicese Duty Included In Price") +
                L(35, "C- Other Charges"));
        Counted(kIndent + R(22, "Rate") + " " + R(18, "Amount") + " " + R(26, "Rate") + " " + "   " +
                R(11, "Amount") + " " + R(20, "Amount"));
        // basic_ and assessable_ stand under A, the excise rate and its sum under B. The figure
        // under C is the constant 0.00, whatever the bill holds.
        Counted(kIndent + Num(22, basic_, 4) + " " + Num(18, assessable_) + " " + Num(26, edRate_, 0, " %") +
                " " + "   " + Num(11, ed_) + " " + R(20, "0.00"));
        Counted(kC15);
        Counted(kC15 + std::string(9, ' ') + L(27, "Edu Cess") + " " + std::string(8, ' ') +
                Num(26, cessRate_, 0, " %") + " " + Num(14, cess_));
        Counted(kC15 + std::string(9, ' ') + L(27, "SEcondary & Higher Edu. Cess") + " " +
                std::string(8, ' ') + Num(26, heCessRate_, 0, " %") + " " + Num(14, heCess_));
        Counted(kIndent + "E.D. Payble: " + DutyWords(ed_));
        Counted(kC15);
        Counted(kIndent + "Edu Cess: " + DutyWords(cess_));
        Counted(kC15);
        Counted(kIndent + "S & H Cess: " + DutyWords(heCess_));
        for (int i = 16; i <= 18; ++i) Counted(kC15);
        // The balance quantity is read with Val from the first 12 characters of Ext1.
        Counted(kIndent + L(28, "Delivery Order") + " " + L(15, h.DCNo) + " " +
                L(26, "DATE : " + DateText(h.DCDate, "dd/MM/yy")) + " " + R(13, "BAL. QTY") + " " +
                L(20, FormatDec(kv::Val(kv::LeftChars(h.Ext1, 12)), 3) + " Kg"));
        for (int i = 20; i <= 22; ++i) Counted(kC15);
        Counted(kC15 + std::string(47, ' ') + R(25, "Brought Forward Amount :") + " " + Num(34, Running()));
        Counted(kC15);
        Counted(kIndent +
                L(105,
                  "I/We hereby certify that my/our registration certificate under the Maharashtra Value "
                  "Added Tax Act."));
        Counted(kIndent +
                L(105,
                  "2002 is in force on the date on which the sale of the goods specified in this tax "
                  "invoice is made"));
        Counted(kIndent + L(105,
                            "by me/us and that the transaction of sale covered by this tax invoice has been "
                            "effected by me/us"));
        Counted(kIndent +
                L(105,
                  "if any, payable on the sale has been paid or shall be paid while filling of return "
                  "and the due tax."));
    }

    // Writes to the job directly, so no sheet change can break the block. It takes 18 lines in
    // either branch of the words, plus the bottom margin; the loop bounds 5 to 7 and 10 to 12 are
    // places within those 18.
    void Closing() {
        const rows::SP& h = bill_.head;
        const double total = Running();
        const std::string w = AmtInWords(total, 0);
        // The six characters kept as written count towards the 100, so 94 are taken after them.
        // Words of 130 characters give 100 here and 30 on the second line, before ONLY.
        const std::string t = w.substr(0, 6) + Upper(w.size() > 6 ? w.substr(6, kWordsCut - 6) : "");
        job_.Line(kIndent + L(35, "Issue of Invoice Date " + DateText(h.IssDate, "dd/MM/yyyy")) +
                  L(20, "Time " + h.IssTime));
        job_.Line(kIndent + L(35, "Removal of Goods Date " + DateText(h.RemvDate, "dd/MM/yyyy")) +
                  L(27, "Time " + h.RemvTime) + L(15, "TOTAL VALUE:") + Num(30, total));
        if (w.size() <= kWordsCut) {
            job_.Line(kIndent + L(108, t + " ONLY"));
            job_.Line(kC15);
        } else {
            job_.Line(kIndent + L(100, t));
            job_.Line(kIndent + L(100, Upper(w.substr(kWordsCut)) + " ONLY"));
        }
        for (int i = 5; i <= 7; ++i) job_.Line(kC15);
        job_.Line(kC15 + std::string(88, ' ') + L(10, "Tare Wt. :") + Num(12, kv::Val(h.IdMark1), 3));
        job_.Line(kC15 + std::string(88, ' ') + L(10, "Gross Wt. :") + Num(12, kv::Val(h.IdMark2), 3));
        for (int i = 10; i <= 12; ++i) job_.Line(kC15);
        job_.Line(kIndent + L(40, "VIDE: INVOICE NO. " + std::to_string(h.DocNo) + " " + h.DocPref) +
                  L(40, "DATE: " + DateText(h.DocDate, "dd/MM/yyyy") + "  FROPERATION"));
        job_.Line(kIndent + L(50, "DELIVERED TO: " + ReadBuyer().code + " " + h.VehNo) + " " +
                  L(50, "CONT: " + h.LRNo + " LOAD NO: " + h.Destination));
        job_.Line(kC15);
        job_.Line(kIndent + L(15, "OTHER REMARKS "));
        job_.Line(kIndent + L(25, "Cheque/DD NO. ") + L(15, "DATED ") + L(20, "AMOUNT ") +
                  R(30, company_.name));
        job_.Line(kIndent + L(15, "Driver's Signature: "));
        job_.Blank(job_.GetMargins().bottom);
    }

    document::TextPrintJob& job_;
    const Bill& bill_;
    const BillCompany& company_;
    int count_ = 0;
    double edRate_ = 0, discRate_ = 0, cessRate_ = 0, heCessRate_ = 0, vatRate_ = 0;
    double basic_ = 0, assessable_ = 0, ed_ = 0, cess_ = 0, heCess_ = 0, vat_ = 0, discount_ = 0;
};

}  // namespace

void PrintSalBill(const document::JobPlace& place, const BillCompany& company) {
    Bill bill;
    document::TextPrintJob job(document::FrameOf(document::Module::SalBill), place);
    // The first lambda loads and the second prints, sharing bill. Returning false covers a missing
    // head and a bill without lines, which SalBillPrint could not take. The document comes from
    // cnTrn, the product and unit names from cnMst.
    job.Run(
        [&](document::TextPrintJob& j) {
            auto head = rows::Load<rows::SP>(*j.Place().cnTrn, j.Place().docKey);
            if (!head) return false;
            bill.lines = rows::LoadOf<rows::SPDet>(*j.Place().cnTrn, j.Place().docKey);
            if (bill.lines.empty()) return false;
            bill.head = std::move(*head);
            bill.products = ReadBillProducts(*j.Place().cnMst, bill.lines);
            bill.units = ReadUnits(*j.Place().cnMst, bill.lines);
            return true;
        },
        [&](document::TextPrintJob& j) { SalBillPrint(j, bill, company).Run(); });
}

}  // namespace printing
