// The excise sales invoice on pre-printed 72-line stationery (format 56), and
// the labour-charges bill on the same frame (57): a head, an item area of the
// lines the margins leave, and a footer on every page; the last page carries
// the duties and the amounts in words.
#include "platform/base/Text.h"
#include "platform/db/Recordset.h"
#include "printing/textjobs/BillTextLayouts.h"
#include "rules/TaxType.h"
#include "shell/LibFun01.h"
#include "shell/mdlTextPrint.h"

namespace printing {
namespace {

// A page is the margins, 17 head lines, the item area and 14 footer lines. The excise form fills
// both numbers exactly: 14 lines from ExciseHead and 3 of captions; then 3 for the total, 7 for
// the duties and 4 for the times. Adding a line to that head or footer means changing its
// constant, or the page outgrows 72.
constexpr int kPageLines = 72;
constexpr int kHeadLines = 17;
constexpr int kFootLines = 14;
// A piece of words, a blank, a 15-column label and a 15-column value make up the 80 columns of a
// footer line.
constexpr int kWordsPiece = 49;

const std::string kC14(1, kWide), kC15(1, kCondensed), kC18(1, kNormal);

std::string L(int width, std::string_view text) { return AlignText(width, text, kAlignLeft); }
std::string R(int width, std::string_view text) { return AlignText(width, text, kAlignRight); }
// An amount in its column: one too wide loses decimals, never whole digits.
std::string Num(int width, double value, int decimals = 0, std::string_view before = "",
                std::string_view after = "") {
    const int room = width - static_cast<int>(before.size() + after.size());
    std::string text = FormatDec(value, decimals);
    if (static_cast<int>(text.size()) > room) text = FitNumber(value, room);
    text = std::string(before) + text + std::string(after);
    return static_cast<int>(text.size()) >= width ? text : R(width, text);
}
std::string DateText(const std::optional<kv::Date>& d, const char* pattern) {
    return d ? d->Format(pattern) : std::string();
}
// Piece n of a words text in its column; blanks when the text does not reach it.
std::string Piece(const std::string& words, int n) {
    // Pieces are cut by count and not at a word: piece 2 starts at character 98. A missing piece
    // is still 49 blanks wide, which keeps the label and value beside it in their columns.
    const std::size_t from = static_cast<std::size_t>(n * kWordsPiece);
    return L(kWordsPiece, from < words.size() ? words.substr(from, kWordsPiece) : std::string());
}

struct Party {
    std::string name, add1, add2, city, cst, bst, ecc, country;
    bool hasRow = false;  // the account has its address row
};

struct Bill {
    rows::SP head;
    std::vector<rows::SPDet> lines;
    Party party;
    std::string goods, chapter;
    std::map<long, BillProduct> products;
    std::map<long, std::string> units, packs;
};

Party ReadBillParty(const db::Connection& cnMst, long actId) {
    Party p;
    db::Recordset rs;
    rs.Open(cnMst,
            "SELECT a.ActName, d.MAdd1, d.MAdd2, d.MCity, d.CSTNo, d.BSTNo, d.ECCNo, d.MCountry, d.ActId "
            "FROM ActMst a LEFT JOIN ActDet d ON d.ActId = a.ActId WHERE a.ActId = ?",
            {actId});
    if (rs.Eof()) return p;
    // The ninth column is the address row's own ActId. The left join leaves it missing when the
    // account has no such row, and hasRow is then false.
    p = {rs[0].ToString(), rs[1].ToString(), rs[2].ToString(), rs[3].ToString(),          rs[4].ToString(),
         rs[5].ToString(), rs[6].ToString(), rs[7].ToString(), !rs[8].value().IsMissing()};
    return p;
}

// The select ends at IN and leaves the keys to ReadByKeys. Its first column must be the key and
// its second the name.
std::map<long, std::string> ReadNames(const db::Connection& cnMst, const std::string& select,
                                      const std::set<long>& keys) {
    std::map<long, std::string> names;
    ReadByKeys(cnMst, select, keys,
               [&](db::Recordset& rs) { names[static_cast<long>(rs[0].ToLong())] = rs[1].ToString(); });
    return names;
}

// Returns false only when the head is missing. A bill without lines still prints, so code that
// needs the first line tests for one. The sets hold each unit and pack once, however many lines
// share it.
bool ReadBill(const document::JobPlace& place, Bill& bill) {
    auto head = rows::Load<rows::SP>(*place.cnTrn, place.docKey);
    if (!head) return false;
    bill.head = std::move(*head);
    bill.lines = rows::LoadOf<rows::SPDet>(*place.cnTrn, place.docKey);
    const db::Connection& cnMst = *place.cnMst;
    bill.party = ReadBillParty(cnMst, bill.head.Act1Id);
    bill.products = ReadBillProducts(cnMst, bill.lines);
    std::set<long> units, packs;
    for (const auto& l : bill.lines) {
        units.insert(l.UnitId);
        packs.insert(l.PackId);
    }
    bill.units = ReadNames(cnMst, "SELECT UnitId, UnitsName FROM UnitMst WHERE UnitId IN", units);
    bill.packs = ReadNames(cnMst, "SELECT TypeId, PackType FROM PackMst WHERE TypeId IN", packs);
    bill.goods = NamesOf(
        ReadNames(cnMst, "SELECT ExGoodId, ExGoodName FROM ExGood WHERE ExGoodId IN", {bill.head.NatRmvId}),
        bill.head.NatRmvId);
    if (!bill.lines.empty()) bill.chapter = NamesOf(bill.products, bill.lines.front().PrdId).chapter;
    return true;
}

// Run prints Head, Items and Foot(2). Items sends its lines through Write, and LineDone breaks the
// page from there with Foot(1), the bottom margin and Head. count_ is the place within the item
// area and starts again on each page, while the sums run on through the whole bill.
class SalesPrint {
public:
    SalesPrint(document::TextPrintJob& job, int code, const Bill& bill, const BillCompany& company)
        : job_(job), code_(code), bill_(bill), company_(company) {
        const document::Margins& m = job.GetMargins();
        // With margins of 3 and 2 lines the area is 72 - 5 - 17 - 14 = 36 lines.
        area_ = kPageLines - m.top - m.bottom - kHeadLines - kFootLines;
        // Summed before printing starts, because the captions of the first head already depend on
        // whether the bill has a discount.
        for (const auto& l : bill.lines) discountSum_ += l.Disc1Val;
        if (!bill.lines.empty()) first_ = bill.lines.front();
    }

    void Run() {
        Head();
        try {
            // A failure among the items is reported and the last footer still follows, with the
            // sums reached so far.
            Items();
        } catch (const std::exception& e) {
            TellTo(job_.Place().tell, document::StepNotice(document::kStepPrinting, e));
        }
        Foot(2);
    }

private:
    bool Labour() const { return code_ == kLabourCharges; }
    bool Discounted() const { return discountSum_ > 0; }

    void Head() {
        try {
            job_.Blank(job_.GetMargins().top);
            if (Labour())
                LabourHead();
            else
                ExciseHead();
            // Without a discount its six columns become blanks, so the line is 80 wide either way.
            const std::string captions =
                L(4, "S.No") + L(30, "Particulars") + R(11, " Quantity ") + L(4, "Unit ") + R(11, "Rate ") +
                (Discounted() ? R(6, "D.Rate ") : std::string(6, ' ')) + " " + R(13, "Amount");
            job_.Line(Dashes());
            job_.Line(captions);
            job_.Line(Dashes());
        } catch (const std::exception& e) {
            TellTo(job_.Place().tell, document::StepNotice(document::kStepHead, e));
        }
        // Outside the try, so a failed head still starts a new count. With the count left at
        // area_, each further line would end a page of its own.
        count_ = 0;
    }

    std::string BillNo() const { return kv::Trim(bill_.head.DocPref + std::to_string(bill_.head.DocNo)); }
    // DueDays is added to DocDate: the 5th with 10 days falls due on the 15th. Without a DocDate
    // the text is empty.
    std::string DueDate() const {
        const auto& h = bill_.head;
        return h.DocDate ? h.DocDate->AddDays(static_cast<int>(kv::Val(h.DueDays))).Format("dd-MM-yyyy")
                         : std::string();
    }

    void ExciseHead() {
        const rows::SP& h = bill_.head;
        const Party& p = bill_.party;
        job_.Line(
            "Orignal (White) / Duplicate for Transporter (Pink) / Triolicate (Yellow) / Extra (Green) ");
        job_.Line(
            "White for Buyer / Used for taking Cenvat Creadit   / For Assessee        / Not For CENVAT");
        job_.Line(Dashes());
        job_.Line(L(40, "Ex. Regn. No : " + company_.exRegNo) + L(13, " Invoice No: ") + kC14 + kC15 +
                  L(10, BillNo()) + kC15 + L(16, " Date " + DateText(h.DocDate, "dd-MM-yyyy")));
        // kC18 returns to normal print after the condensed invoice number and date on the line
        // above.
        job_.Line(kC18 + L(40, "Name of Ex. Goods: " + bill_.goods) + L(13, " Order No: ") + L(16, h.PONo) +
                  L(16, " Date " + DateText(h.PODate, "dd-MM-yyyy")));
        job_.Line(L(40, "Chapter/Heading :" + bill_.chapter) + L(13, " Due Date : ") + L(32, DueDate()));
        // The vendor code is printed from the party's country field, and left out when the account
        // has no address row.
        job_.Line(L(40, "P.A.N. No. " + company_.pan) + L(13, " Vendor Code: ") +
                  (p.hasRow ? L(32, p.country) : std::string()));
        job_.Line(std::string(40, ' ') + L(13, " Vehical No: ") + L(32, h.VehNo));
        job_.Line(Dashes());
        job_.Line("Customer Name.");
        job_.Line(L(41, p.name) + L(40, "CST No. " + p.cst));
        job_.Line(L(41, p.add1) + L(39, "BST No. " + p.bst));
        job_.Line(L(41, p.add2) + L(39, "ECC No. " + p.ecc));
        job_.Line(p.hasRow ? L(40, p.city) : std::string());
    }

    void LabourHead() {
        const rows::SP& h = bill_.head;
        const Party& p = bill_.party;
        job_.Blank(7);
        job_.Line(Dashes());
        job_.Line(L(35, "Customer Name.") + kC14 + kC15 + L(13, " Invoice No: ") + L(10, BillNo()) +
                  L(16, " Date " + DateText(h.DocDate, "dd-MM-yyyy")));
        job_.Line(kC18 + L(35, p.name) + L(13, " Order No: ") + L(16, h.PONo) +
                  L(16, " Date " + DateText(h.PODate, "dd-MM-yyyy")));
        job_.Line(L(35, p.add1) + L(13, " Due Date : ") + L(32, DueDate()));
        job_.Line(L(35, p.add2) + L(13, " Vendor Code: ") + (p.hasRow ? L(32, p.country) : std::string()));
        job_.Line(L(35, p.city) + L(13, " Vehical No: ") + L(32, h.VehNo));
    }

    void Items() {
        for (const rows::SPDet& l : bill_.lines) {
            const BillProduct product = NamesOf(bill_.products, l.PrdId);
            const std::string name = "Name : " + product.class1;
            // A Qty of 10 at 50 with a Disc1Val of 25 makes 475. The sums are added before the
            // line's first Write, since a Write may end the page and print them in its footer.
            const double amount = l.Qty * l.Rate - l.Disc1Val;
            qty_ += l.Qty;
            amount_ += amount;
            ed_ += l.EDVal;
            cess_ += l.ECessVal;
            heCess_ += l.HECessVal;
            vat_ += l.STax1Val;

            const std::string serial = " " + std::to_string(l.SrNo);
            const std::string unit = NamesOf(bill_.units, l.UnitId);
            // Both layouts come to 80 columns: the discounted one gives 6 to the percentage and 12
            // to the amount, the other leaves 7 blank and gives the amount 13.
            if (Discounted())
                Write(L(4, serial + " ") + L(30, name) + Num(11, l.Qty, 0, " ", " ") + L(4, unit) + " " +
                      Num(11, l.Rate, 0, " ") + R(6, PlainNumber(l.Disc1Rate) + "% ") + " " +
                      Num(12, amount));
            else
                Write(L(4, serial) + L(30, name) + Num(11, l.Qty, 0, " ", " ") + L(4, unit) +
                      Num(11, l.Rate, 0, " ") + std::string(7, ' ') + Num(13, amount));
            // "Name : " counts towards the 30 columns, so a class1 of 40 characters makes 47 in
            // all: 30 on the item line and 17 on one more. These lines go through Write too, so an
            // item may continue on the next page.
            for (std::size_t from = 30; from < name.size(); from += 30)
                Write(std::string(4, ' ') + L(30, name.substr(from, 30)));
            Write(std::string(4, ' ') + L(30, "Item Code: " + product.class2));
            Write(std::string(4, ' ') + L(30, product.class3));
            Write(std::string(4, ' ') + L(30, "No. of Pkgs: " + FormatDec(static_cast<double>(l.ArtNo), 0)));
            Write(std::string(4, ' ') + L(30, "Method : " + NamesOf(bill_.packs, l.PackId)));
        }
    }

    void Write(std::string_view line) {
        job_.Line(line);
        LineDone();
    }

    // After every line of the item area: a full area ends the page.
    void LineDone() {
        ++count_;
        // The break comes with the line that fills the area and not with the one after it. With an
        // area of 36 and a bill of exactly 36 lines, Foot(1) closes that page and Foot(2) prints
        // below an empty area on the next.
        if (count_ < area_) return;
        Foot(1);
        job_.Blank(job_.GetMargins().bottom);
        Head();
    }

    // Mode 1 closes a page that another follows, mode 2 the last one. The total line shows the
    // sums up to this point and not the page's own: amounts of 475 on the first page and 525 on
    // the second print as 475 and 1000.
    void Foot(int mode) {
        try {
            for (; count_ < area_; ++count_) job_.Line("");
            if (Labour()) job_.Line(kC14 + "LABOUR CHARGES ONLY.");
            job_.Line(Dashes());
            job_.Line(L(34, "Total") + Num(11, qty_, 0, " ", " ") + Num(35, amount_));
            job_.Line(Dashes());
            // Seven blank lines stand in for the seven duty and amount lines of ExciseFinal, so
            // the times below keep their place on the page.
            if (mode == 1)
                job_.Blank(7);
            else if (Labour())
                LabourFinal();
            else
                ExciseFinal();
            if (!Labour()) {
                const rows::SP& h = bill_.head;
                job_.Line(Dashes());
                job_.Line(L(80, "Date & Time of Preparation of Invoice: " +
                                    DateText(h.IssDate, "dd-MMM-yyyy") + "  " + h.IssTime));
                job_.Line(L(80, "Date & Time of Removable of Goods:     " +
                                    DateText(h.RemvDate, "dd-MMM-yyyy") + "  " + h.RemvTime));
                job_.Line(Dashes());
            }
            if (mode == 2) job_.Blank(job_.GetMargins().bottom);
        } catch (const std::exception& e) {
            TellTo(job_.Place().tell, document::StepNoticeDescriptionFirst(document::kStepFooterLower, e));
        }
    }

    std::string InvoiceWords(double net) const {
        return "Invoice Value Rs: " + AmtInWords(net, 0) + " Only.";
    }

    void ExciseFinal() {
        const rows::SP& h = bill_.head;
        // An amount of 1000, excise of 120 and cesses of 2.40 and 1.20 give a sub total of
        // 1123.60. Tax of 50, no AddOthVal and a RoundUp of 0.40 bring the net to 1174.
        const double subTotal = amount_ + ed_ + cess_ + heCess_;
        const double net = subTotal + vat_ + h.AddOthVal + h.RoundUp;
        const std::string duty = "Ex_Duty Payable Rs: " + AmtInWords(ed_, 0) + " Only.";
        const std::string invoice = InvoiceWords(net);
        const auto line = [this](const std::string& piece, const std::string& label, double value) {
            job_.Line(piece + " " + L(15, label) + Num(15, value));
        };
        line(Piece(duty, 0), "Ex Duty " + PlainNumber(first_.EDRate) + "%", ed_);
        line(Piece(duty, 1), "ECess " + PlainNumber(first_.ECessRate) + "%", cess_);
        line(Piece(duty, 2), "H.E. Cess " + PlainNumber(first_.HECessRate) + "%", heCess_);
        // The sub total's words column is free: duty words too long for three pieces go on there.
        line(Piece(duty, 3), "Sub Tot", subTotal);
        line(Piece(invoice, 0), TaxLabel() + " " + PlainNumber(first_.STax1Rate) + "%", vat_);
        // The collected-at-source rate is the form's own caption.
        line(Piece(invoice, 1), "TCS 01.03%", h.AddOthVal);
        line(Piece(invoice, 2), "Net Amt", net);
        // The invoice words had three pieces above and the duty words four, so they go on from 3
        // and 4. Invoice words of 160 characters leave 13 for one more line, which makes the
        // footer a line longer.
        MoreWords(invoice, 3);
        MoreWords(duty, 4);
    }

    // The tax the lines carry, named as the line lists name it: a C.S.T. line
    // is no VAT. A line without a kind keeps the form's own "VAT".
    std::string TaxLabel() const {
        const std::string name =
            LineTaxKindName(LineTaxType(first_.PrdExt5, TaxCodeKindOf(bill_.head.DocId)));
        return name.empty() ? "VAT" : name;
    }

    // Words beyond the pieces the footer has room for get lines of their own, never dropped.
    void MoreWords(const std::string& words, int from) {
        for (int n = from; static_cast<std::size_t>(n * kWordsPiece) < words.size(); ++n)
            job_.Line(Piece(words, n));
    }

    void LabourFinal() {
        const rows::SP& h = bill_.head;
        // Items sums duties and tax for this form too, but they are not part of its net.
        const double net = amount_ + h.RoundUp;
        const std::string invoice = InvoiceWords(net);
        job_.Line(Piece(invoice, 0) + " " + std::string(30, ' '));
        // An empty line is written when the words end within the first piece, so the net amount
        // stays on the third line.
        if (invoice.size() > kWordsPiece)
            job_.Line(Piece(invoice, 1) + " " + std::string(30, ' '));
        else
            job_.Line("");
        job_.Line(Piece(invoice, 2) + " " + L(15, "Net Amt") + Num(15, net));
        // The empty line under the net takes the words too long for three pieces.
        job_.Line(invoice.size() > 3 * kWordsPiece ? Piece(invoice, 3) : std::string());
        MoreWords(invoice, 4);
        job_.Line(L(49, h.DocRmk + " "));
        job_.Line("");
        // The dashes and three blanks take the place of the four lines with the times that Foot
        // adds on the excise form.
        job_.Line(Dashes());
        job_.Blank(3);
    }

    document::TextPrintJob& job_;
    const int code_;
    const Bill& bill_;
    const BillCompany& company_;
    int area_ = 0, count_ = 0;
    double discountSum_ = 0;
    // A copy of the first line, left at its defaults for a bill without lines, so the footer can
    // read the rates in either case.
    rows::SPDet first_;
    double qty_ = 0, amount_ = 0, ed_ = 0, cess_ = 0, heCess_ = 0, vat_ = 0;
};

}  // namespace

void PrintWIPSales(const document::JobPlace& place, int formatCode, const BillCompany& company) {
    Bill bill;
    document::TextPrintJob job(document::FrameOf(document::Module::Sales), place);
    // ReadBill fills bill before SalesPrint takes it by reference; formatCode then decides between
    // the labour and the excise form.
    job.Run([&](document::TextPrintJob& j) { return ReadBill(j.Place(), bill); },
            [&](document::TextPrintJob& j) { SalesPrint(j, formatCode, bill, company).Run(); });
}

}  // namespace printing
