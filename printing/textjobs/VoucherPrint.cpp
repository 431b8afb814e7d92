/*
 * Prints one account voucher as text pages of a fixed number of lines, on either of two form
 * sizes. PrintVoucher finds the kind in a table by its document id, Print reads the voucher in the
 * job's first callback, and the writer lays it out in the second. The writer shares two counters
 * among its methods: the lines taken by margins, headings and footer, and the lines taken by table
 * rows. Page breaks and the blank lines before the footer are worked out from them, so a method
 * that prints another line outside the footer must count it too.
 */
#include "printing/textjobs/VoucherPrint.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "platform/base/Text.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Constants.h"
#include "printing/textjobs/StockDocLayouts.h"
#include "rules/rows/VoucherRows.h"
#include "shell/LibFun01.h"
#include "shell/PrintLookups.h"
#include "shell/WorkingContext.h"
#include "shell/mdlTextPrint.h"

namespace printing {
namespace {

// The whole page, margins included, since the writer starts its count with the top and bottom
// margins.
constexpr int kPageLines = 36;
const std::string kC14(1, kWide), kC15(1, kCondensed), kC18(1, kNormal);

enum class Body { Deposit, Withdrawal, Receipt, Payment, Journal, DebitNote, CreditNote };

struct VoucherKind {
    int docId;
    Body body;
    const char* title;
    const char* file;     // without ".txt"; the 5 x 6 form puts "5" before it
    int reserve;          // the footer's lines, kept free on every page
    const char* heading;  // the line table's name and amount headings
    const char* amountHeading;
};

// The reserve must equal the lines the body prints after Fill. The receipt's 12 are seven from
// AmountFooter, the cheque line, two blanks, the signatory line and the closing rule. A footer
// line added without raising the reserve makes the page longer than kPageLines. The deposit and
// the withdrawal have no headings because they do not use the line table.
const VoucherKind kKinds[] = {
    {62, Body::Deposit, "CASH DEPOSIT", "RptCD", 10, "", ""},
    {63, Body::Withdrawal, "CASH WITHDRAWAL", "RptCW", 0, "", ""},
    {67, Body::Receipt, "RECEIPT VOUCHER", "RptRVWP", 12, "Received From Account", "Credit Amount"},
    {68, Body::Payment, "PAYMENT VOUCHER", "RptPVWP", 12, "Paid To", "Debit Amount"},
    {69, Body::Journal, "JOURNAL VOUCHER", "RptJVWP", 10, "Account Name", "Debit Amount"},
    {70, Body::DebitNote, "DEBIT NOTE", "RptDrNtWP", 13, "Account Name", "Credit Amount"},
    {71, Body::CreditNote, "CREDIT NOTE", "RptCrNtWP", 13, "Account Name", "Debit Amount"},
};

const VoucherKind* KindOf(int docId) {
    for (const VoucherKind& k : kKinds)
        if (k.docId == docId) return &k;
    return nullptr;
}

struct FormLayout {
    int width;             // columns at normal pitch
    bool condensed;        // every line with text starts condensed
    int datePiece;         // the head's date piece
    int depositSignature;  // blanks before the deposit's "Signature"
};

const FormLayout& LayoutOf(VoucherForm form) {
    static const FormLayout k8X6{80, false, 50, 50}, k5X6{50, true, 20, 55};
    return form == VoucherForm::Form8X6 ? k8X6 : k5X6;
}

// Everything the writer needs from the database. The table rows hold views into names, so this
// must stay unchanged and alive until the print is done.
struct VoucherDoc {
    rows::File1 head;
    std::vector<rows::File2> lines;
    std::vector<rows::File4> notes;  // highest denomination first, coins last
    std::map<long, std::string> names;
    std::string groupType;
};

// Gives nothing when the head is gone, or when a deposit has no notes. The other kinds print even
// if no line is found. The group type is read on request, since just the cash test of the 8 x 6
// receipt and payment uses it.
std::optional<VoucherDoc> ReadVoucher(const document::JobPlace& place, Body body, bool readsGroup) {
    auto head = rows::Load<rows::File1>(*place.cnTrn, place.docKey);
    if (!head) return std::nullopt;
    VoucherDoc doc{std::move(*head), {}, {}, {}, {}};
    if (body == Body::Deposit) {
        doc.notes = rows::LoadOf<rows::File4>(*place.cnTrn, place.docKey);
        if (doc.notes.empty()) return std::nullopt;
        // Compared as numbers, because as text "50" would sort above "100". Coins carry the note
        // "-1" and so fall to the end: "100", "-1", "500" becomes "500", "100", "-1".
        std::stable_sort(doc.notes.begin(), doc.notes.end(), [](const rows::File4& a, const rows::File4& b) {
            return kv::Val(a.Note) > kv::Val(b.Note);
        });
    } else if (body != Body::Withdrawal) {
        doc.lines = rows::LoadOf<rows::File2>(*place.cnTrn, place.docKey);
    }
    // A voucher without a drawn bank needs no special case: a key that finds no account has no
    // entry in the map and prints as an empty name.
    std::set<long> keys{doc.head.ActId, doc.head.DrawnBank};
    for (const rows::File2& l : doc.lines) keys.insert(l.ActId);
    doc.names = ReadAccountNames(*place.cnMst, keys);
    if (readsGroup) {
        db::Recordset rs;
        rs.Open(*place.cnMst, "SELECT ActGrpType FROM ActGrpMst WHERE ActGrpId = ?", {doc.head.GrpId});
        if (!rs.Eof()) doc.groupType = rs[0].ToString();
    }
    return doc;
}

std::string L(int width, std::string_view text) { return AlignText(width, text, kAlignLeft); }
std::string R(int width, std::string_view text) { return AlignText(width, text, kAlignRight); }

// An amount with two decimals, right in its column, onto the end of a line
// being built; a wide one loses decimals, never integer digits.
void AppendAmount(std::string& line, double value, int width) {
    const std::string text = FitDecimals(value, width);
    // Digits are one column each: the blanks go before them as they are.
    if (static_cast<int>(text.size()) <= width) {
        // A text of 7 characters in a column of 15 gets 8 blanks before it.
        line.append(static_cast<std::size_t>(width) - text.size(), ' ').append(text);
        return;
    }
    AppendAligned(line, width, text, kAlignRight);
}
std::string Amount(double value, int width) {
    std::string text;
    AppendAmount(text, value, width);
    return text;
}

// A name in pieces of the column's width, into the list given; an empty name
// is one empty piece.
void Pieces(std::string_view name, int width, std::vector<std::string_view>& pieces) {
    pieces.clear();
    // The loop tests at its end so that there is at least one piece, which Table relies on when it
    // takes pieces[0]. A name of 100 characters in a column of 47 gives pieces of 47, 47 and 6.
    do {
        const std::string_view piece = kv::LeftChars(name, static_cast<std::size_t>(width));
        pieces.emplace_back(piece);
        name.remove_prefix(piece.size());
    } while (!name.empty());
}

struct TableRow {
    std::string_view name;  // the voucher's own, which outlives the print
    double amount = 0;
    bool credit = false;  // the journal's second column
};

// Lays out one voucher in one call of Write. It keeps references to the job, form, kind, company
// and document, so all of them must outlive it. Each body prints its own heading lines, adds them
// to used_, prints its rows, and then calls Fill and its footer; the withdrawal alone has neither
// rows nor Fill.
class VoucherWriter {
public:
    VoucherWriter(TextPrintJob& job, const FormLayout& form, const VoucherKind& kind,
                  const VoucherCompany& co, const VoucherDoc& doc)
        : job_(job),
          form_(form),
          kind_(kind),
          co_(co),
          doc_(doc),
          top_(job.GetMargins().top),
          bottom_(job.GetMargins().bottom),
          journal_(kind.body == Body::Journal),
          trapsBody_(!form.condensed && kind.body == Body::Payment) {}

    void Write() {
        // The margins belong to the page's lines and are counted before anything is printed. Head
        // prints the top one; the bottom one of the last page follows the body, and those of
        // earlier pages are printed by Break.
        used_ = top_ + bottom_;
        Head();
        switch (kind_.body) {
            case Body::Deposit:
                Deposit();
                break;
            case Body::Withdrawal:
                Withdrawal();
                break;
            case Body::Receipt:
                Receipt();
                break;
            case Body::Payment:
                Payment();
                break;
            case Body::Journal:
                Journal();
                break;
            case Body::DebitNote:
            case Body::CreditNote:
                Note();
                break;
        }
        job_.Blank(bottom_);
    }

private:
    const rows::File1& H() const { return doc_.head; }
    std::string Name(long id) const { return NamesOf(doc_.names, id); }
    // Gives a view into the document's map rather than a copy, so that table rows can keep it.
    // Name returns a copy, which is meant for building a line.
    std::string_view NameView(long id) const {
        const auto found = doc_.names.find(id);
        return found == doc_.names.end() ? std::string_view() : std::string_view(found->second);
    }
    // Put on one line and cut to 68 characters, so that it takes the single line the footer
    // reserve counts for it.
    std::string Narration() const { return std::string(kv::LeftChars(OneLine(H().DocRmk), 68)); }
    std::string Words() const { return AmtInWords(H().DocAmt, 0) + " Only"; }
    // The words are printed in pieces of 60 characters, from 0 and from 60. Words of 50 characters
    // give an empty second piece, whose line is still printed, so the footer keeps its height. The
    // test also keeps substr from throwing when the start lies past the end.
    std::string WordsPiece(std::size_t from) const {
        const std::string words = Words();
        return from < words.size() ? words.substr(from, 60) : std::string();
    }
    // Empty on a first page, so a voucher of one page shows no number. When it runs over, Break
    // prints the number of the page it closes.
    std::string PageNo() const { return page_ > 1 ? "Page No " + std::to_string(page_) : std::string(); }
    std::string ChequeDate() const {
        if (H().ChqNo.empty()) return "Dated:  ";
        return "Dated: " + (H().ChqDate ? H().ChqDate->Format("dd/mm/yyyy") : std::string());
    }

    // A line with text: condensed on the 5 x 6 form.
    void Text(std::string_view text) {
        if (!form_.condensed) return job_.Line(text);
        // The buffer is overwritten before the text is appended, so the text must not be a view
        // into line_. Table builds its rows in row_ for that reason.
        line_.assign(kC15).append(text);
        job_.Line(line_);
    }
    // A line that starts normal on the 8 x 6 form and condensed on the 5 x 6.
    void Switched(std::string_view text) { job_.Line((form_.condensed ? kC15 : kC18) + std::string(text)); }
    // The 5 x 6 form goes back to normal pitch first, as its width of 50 is counted in normal
    // columns.
    void Closing() { job_.Line(form_.condensed ? kC18 + Dashes(50) : Dashes(80)); }
    void Rule72() { Text("     " + Dashes(72)); }

    // A name or title in double width, centred by its printed length.
    std::string Big(std::string_view text) const {
        // The text is reckoned at 6/5 of a normal column per character. "PAYMENT VOUCHER" has 15
        // characters and counts as 18, so it gets 31 blanks on the 80 column form and 16 on the 50
        // column one. The blanks are sent at normal pitch, before the width changes, and a text
        // wider than the form gets none.
        const long wide = std::lround(static_cast<double>(kv::CharCount(text)) * 6.0 / 5.0);
        const long k = std::max(0L, (form_.width - wide) / 2);
        return kC18 + BlankStr(static_cast<int>(k)) + kC14 + kC15 + std::string(text) + kC18;
    }
    void NumberLine() {
        const std::string date = H().DocDate ? H().DocDate->Format("dd/mm/yyyy") : std::string();
        // The pieces are 13, 15 and the form's date piece: 78 columns out of 80 on the 8 x 6 form,
        // 48 out of 50 on the 5 x 6.
        job_.Line("     No.:    " + L(15, H().DocPref + std::to_string(H().DocNo)) +
                  R(form_.datePiece, " Date: " + date));
    }

    void Head() {
        job_.Blank(top_);
        job_.Line(Big(co_.name));
        job_.Line(kC18 + AlignText(form_.width, co_.add1 + " " + co_.add2, kAlignCenter));
        job_.Line(AlignText(
            form_.width, co_.city + "-" + co_.zip + ", " + co_.state + ", " + ". Phone: " + co_.phone + ", ",
            kAlignCenter));
        job_.Line("");
        job_.Line(Big(kind_.title));
        job_.Line(kC18 + Dashes(form_.width));
        NumberLine();
        page_ = 1;
        // Seven lines are printed here after the top margin. The footer's reserve is added now,
        // long before the footer is printed, so that every later room test already leaves space
        // for it.
        used_ += kind_.reserve + 7;
    }

    // Shorter than Head, as the address is left out: five lines. The top margin is printed and
    // counted by Break, not here.
    void ContinuationHead() {
        job_.Line(Big(co_.name));
        job_.Line("");
        job_.Line(Big(kind_.title));
        job_.Line(kC18 + Dashes(form_.width));
        NumberLine();
        used_ += 5;
    }

    void TableHead() {
        Rule72();
        if (journal_)
            Text(BlankStr(7) + "Sr " + L(35, "Account Name") + R(15, "Debit Amount") +
                 R(15, "Credit Amount"));
        else
            Text(BlankStr(10) + "Sr " + L(47, kind_.heading) + R(15, kind_.amountHeading));
        Rule72();
        used_ += 3;
        rowCount_ = 0;
        // The running totals are still zero on the first page, so no B/F row appears there. On a
        // later page the row takes a line of the table and has to be counted as one.
        if (journal_ && credit_ > 0) {
            Text(BlankStr(10) + R(35, "B/F  ") + Amount(debit_, 15) + Amount(credit_, 15));
            rowCount_ = 1;
        } else if (!journal_ && total_ > 0) {
            Text(BlankStr(13) + R(47, "B/F  ") + Amount(total_, 15));
            rowCount_ = 1;
        }
    }

    // Ends the current page and opens the next. In place of the footer it prints a blank line, the
    // C/F row, a rule, reserve - 4 blanks and the page number, which together take exactly the
    // reserve. For the receipt that is 3 + 8 + 1 = 12 lines. The reserve must therefore be at
    // least 4 for a kind that uses the table.
    void Break() {
        used_ = 0;
        rowCount_ = 0;
        job_.Line("");
        if (journal_)
            Text(BlankStr(10) + R(35, "C/F  ") + Amount(debit_, 15) + Amount(credit_, 15));
        else
            Text(BlankStr(13) + R(47, "C/F  ") + Amount(total_, 15));
        job_.Line(Dashes(80));
        job_.Blank(kind_.reserve - 4);
        Text(BlankStr(65) + "Page No " + std::to_string(page_));
        // The count starts afresh for the new page: its footer reserve and both margins here, then
        // five lines from ContinuationHead and three from TableHead.
        used_ += kind_.reserve + bottom_ + top_;
        job_.Blank(bottom_);
        ++page_;
        job_.Blank(top_);
        ContinuationHead();
        TableHead();
    }

    // The line table. A row that would run past the page's last row line
    // starts the next page, the rest of this one left empty, so every page
    // keeps its 36 lines; a row that does not fit on any page is not moved.
    void Table(const std::vector<TableRow>& rows) {
        TableHead();
        // Both layouts end at column 75: 7 + 3 + 35 + 15 + 15 for the journal and 10 + 3 + 47 + 15
        // for the others. TableHead and the B/F and C/F rows use the same sums, so a width has to
        // be changed in all of them.
        const int indent = journal_ ? 7 : 10;
        const int width = journal_ ? 35 : 47;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const TableRow& row = rows[i];
            Pieces(row.name, width, pieces_);
            const std::vector<std::string_view>& pieces = pieces_;
            const int lines = static_cast<int>(pieces.size());
            // For a receipt with no margins on its first page, used_ is 7 + 12 for head and
            // reserve, 2 for the account and cheque lines and 3 for the table head, which is 24
            // and leaves 12 lines for rows.
            const int room = kPageLines - used_;
            // The journal tests no break after its own account's row.
            const bool tested = i > 0 && !(journal_ && i == 1);
            // With room for 12 lines and 11 taken, a row of two pieces makes 13, so one blank line
            // is printed and the row opens the next page. Nothing is moved while the table on this
            // page is still empty.
            if (tested && room > 0 && rowCount_ + lines > room && rowCount_ > 0) {
                job_.Blank(std::max(0, room - rowCount_));
                Break();
            }
            row_.assign(static_cast<std::size_t>(indent), ' ');
            AppendAligned(row_, 3, std::to_string(i + 1), kAlignLeft);
            AppendAligned(row_, width, pieces[0], kAlignLeft);
            // A credit skips the debit column of 15 and lands in the one after it.
            if (journal_ && row.credit) row_.append(15, ' ');
            AppendAmount(row_, row.amount, 15);
            Text(row_);
            for (std::size_t p = 1; p < pieces.size(); ++p) {
                row_.assign(13, ' ');
                AppendAligned(row_, width, pieces[p], kAlignLeft);
                Text(row_);
            }
            rowCount_ += lines;
            // Added after the break test, so the C/F and B/F amounts cover the rows already
            // printed and leave out the one that caused the break.
            if (!journal_)
                total_ += row.amount;
            else if (row.credit)
                credit_ += row.amount;
            else
                debit_ += row.amount;
        }
    }

    // Pads the table so that the footer ends at the same line on every form. The footer's own
    // lines are already in used_ through the reserve. With 12 lines of room and 5 rows, 7 blanks
    // go out.
    void Fill() { job_.Blank(std::max(0, kPageLines - used_ - rowCount_)); }

    std::vector<TableRow> LineRows() const {
        std::vector<TableRow> rows;
        rows.reserve(doc_.lines.size() + 1);
        // An ActEffect of "2" marks a credit. The flag decides the column in the journal; the
        // other kinds have one amount column and ignore it.
        for (const rows::File2& l : doc_.lines)
            rows.push_back({NameView(l.ActId), l.Amt, l.ActEffect == "2"});
        return rows;
    }

    // The totals, the amount in words and the narration of receipts and payments.
    void AmountFooter(bool secondWordsCondensed) {
        // Seven lines whatever the texts hold, as the reserves of receipt and payment count on it.
        // The flag makes a difference on the 5 x 6 form alone, since on the 8 x 6 Text adds no
        // control byte.
        Rule72();
        Text("Total: " + Amount(H().DocAmt, 75));
        Text(BlankStr(55) + Dashes(22));
        Switched("     In Words: " + WordsPiece(0));
        if (secondWordsCondensed)
            Text(BlankStr(15) + WordsPiece(60));
        else
            job_.Line(BlankStr(15) + WordsPiece(60));
        Text("     Narration: ");
        Text(BlankStr(10) + Narration());
    }

    void Receipt() {
        // The group type is read just for the 8 x 6 form, so the 5 x 6 receipt prints the cheque
        // line for cash too.
        const bool cash = !form_.condensed && doc_.groupType == "CASH";
        Text("  Received By Account: " + Name(H().ActId));
        if (cash) {
            job_.Line("");
            Text("  Narration: " + H().DocRmk);
            // Each line break in the narration takes a line of the form too.
            used_ += 3 + static_cast<int>(std::count(H().DocRmk.begin(), H().DocRmk.end(), '\n'));
        } else {
            Text("  Ch.No.: " + L(13, H().ChqNo) + R(18, ChequeDate()) +
                 " Drawn On Bank: " + Name(H().DrawnBank));
            used_ += 2;
        }
        Table(LineRows());
        Fill();
        AmountFooter(true);
        // Both branches print one line, which keeps the footer at its reserve of 12.
        if (H().ChqNo.empty())
            job_.Line("");
        else
            Text("     Subject to realisation of cheque");
        job_.Blank(2);
        Text("     Authorised Signatory" + BlankStr(40) + PageNo());
        Closing();
    }

    // The 8 x 6 payment goes on past a failing part, after its box.
    void Trapped(const std::function<void()>& part) {
        // Without the trap an error passes straight on to the caller. With it, the user is told,
        // the rest of the failing part is lost and the next part still prints; lines already
        // written stay.
        if (!trapsBody_) return part();
        try {
            part();
        } catch (const std::exception& e) {
            const document::ErrorParts p = document::PartsOf(e);
            TellTo(job_.Place().tell,
                   {"(Printing body) " + p.description + " " + std::to_string(p.number) + " " + p.source,
                    ui::vbInformation, "Information message"});
        }
    }

    void Payment() {
        // Three parts, trapped one by one: heading, table and footer. A failure in the table
        // therefore still lets the footer print.
        Trapped([&] {
            Text("     Paid By Account: " + Name(H().ActId));
            // The cash voucher prints an empty line in place of the cheque line, so the heading
            // takes two lines either way.
            if (form_.condensed || doc_.groupType != "CASH")
                Text("     Ch.No.: " + L(15, H().ChqNo) + R(50, ChequeDate()));
            else
                job_.Line("");
            used_ += 2;
        });
        Trapped([&] { Table(LineRows()); });
        Trapped([&] {
            Fill();
            AmountFooter(false);
            job_.Blank(3);
            Text("     Prepared By    Checked By    Authorised By    Received By" + BlankStr(5) + PageNo());
            Closing();
        });
    }

    void Journal() {
        debit_ = credit_ = 0;
        // The voucher's own account is not among its lines, so it is put first with the whole
        // amount. It goes to the debit column when the head's ActEffect is "1" and to the credit
        // column otherwise.
        std::vector<TableRow> rows{{NameView(H().ActId), H().DocAmt, H().ActEffect != "1"}};
        for (TableRow& r : LineRows()) rows.push_back(std::move(r));
        Table(rows);
        Fill();
        Rule72();
        // Both columns show the head's amount; they are not summed from the rows.
        Text("Total: " + Amount(H().DocAmt, 60) + Amount(H().DocAmt, 15));
        Text(BlankStr(38) + Dashes(39));
        Switched("     Narration: ");
        Text(BlankStr(10) + Narration());
        job_.Blank(3);
        Text("     Prepared By          Checked By          Authorised By " + BlankStr(5) + PageNo());
        Closing();
    }

    void Note() {
        const bool debit = kind_.body == Body::DebitNote;
        Text("     To : " + Name(H().ActId));
        job_.Line("");
        Text(debit ? "     Your Account has been debited as follows for the reason"
                   : "     Your Account has been credited as follows for the reason");
        Text("     mentioned in narration");
        used_ += 4;
        Table(LineRows());
        Fill();
        Rule72();
        Text("Total: " + Amount(H().DocAmt, 75));
        Text(BlankStr(55) + Dashes(22));
        Switched("     Narration: ");
        Text(BlankStr(10) + Narration());
        job_.Line("");
        Text("     Please note of this & make appropriate entry into your");
        Text("     books of account.");
        job_.Blank(3);
        if (debit)
            Text("     For, " + co_.name);
        else
            Text("     For, " + L(55, co_.name) + PageNo());
        Closing();
    }

    // The list of notes is not broken over pages. With no margins used_ is 7 + 10 + 5 = 22, so up
    // to 14 rows keep the page at its 36 lines.
    void Deposit() {
        Text("     Bank Name: " + Name(H().ActId));
        Text("     Account Name: " + L(45, co_.name) + " No.");
        Rule72();
        Text(BlankStr(20) + "           Note" + "    X" + "           Nos." + "    =" + "         Amount");
        Rule72();
        used_ += 5;
        rowCount_ = 0;
        for (const rows::File4& n : doc_.notes) {
            // For coins Nos holds their value, not a count, so it is printed as the amount and the
            // count stays blank. A note of "500" with Nos 4 gives 2000, while coins with Nos 37
            // give 37.
            const bool coins = n.Note == "-1";
            const std::string count = coins || n.Nos == 0 ? std::string() : PlainNumber(n.Nos);
            const double amount = coins ? n.Nos : kv::Val(n.Note) * n.Nos;
            Text(BlankStr(20) + R(15, coins ? "Coins" : n.Note) + "    X" + R(15, count) + "    =" +
                 Amount(amount, 15));
            ++rowCount_;
        }
        Fill();
        Rule72();
        Text("Total: " + Amount(H().DocAmt, 75));
        Text(BlankStr(55) + Dashes(22));
        Switched("     In Words: " + WordsPiece(0));
        Text(BlankStr(15) + WordsPiece(60));
        job_.Line("");
        Text("     Narration:");
        Text(BlankStr(10) + Narration());
        Text(BlankStr(form_.depositSignature) + "Signature");
        Closing();
    }

    // A fixed body of 13 lines without table or Fill, which is why its reserve is 0 and used_
    // plays no part after the head.
    void Withdrawal() {
        Text("     Withdrawal from Bank: " + Name(H().ActId));
        Text("     By Cheque No.: " + H().ChqNo);
        Text("     Sum of Rs.: ");
        Text(BlankStr(10) + AmtInWords(H().DocAmt, 0));
        Text(BlankStr(55) + Dashes(22));
        Text("Rs. " + Amount(H().DocAmt, 75));
        Text(BlankStr(55) + Dashes(22));
        Text("     Narration: ");
        Text(BlankStr(10) + Narration());
        job_.Blank(2);
        Text(BlankStr(50) + "Signature");
        Closing();
    }

    TextPrintJob& job_;
    const FormLayout& form_;
    const VoucherKind& kind_;
    const VoucherCompany& co_;
    const VoucherDoc& doc_;
    const int top_, bottom_;
    const bool journal_, trapsBody_;
    // used_ holds the page's lines for margins, headings and footer reserve; rowCount_ holds the
    // table's lines, with a B/F row and the further pieces of long names.
    int used_ = 0, rowCount_ = 0, page_ = 0;
    std::string line_;                      // the condensed line being written
    std::string row_;                       // the table row being built
    std::vector<std::string_view> pieces_;  // its name's pieces
    double total_ = 0, debit_ = 0, credit_ = 0;
};

void Print(VoucherForm form, const document::JobPlace& place, const VoucherCompany& company,
           const VoucherKind& kind) {
    const bool form8X6 = form == VoucherForm::Form8X6;
    TextPrintJob job(FrameOf(form8X6 ? Module::LotPrint8X6 : Module::LotPrint5X6), place,
                     std::string(kind.file) + (form8X6 ? "" : "5") + ".txt");
    // Both live outside the callbacks: the first callback fills them, the second dereferences doc
    // and so depends on the first having returned true, and the error is looked at after the job.
    std::optional<VoucherDoc> doc;
    std::exception_ptr failed;
    job.Run(
        [&](TextPrintJob&) {
            // A failing read ends the job and goes to the caller's box.
            try {
                doc = ReadVoucher(place, kind.body,
                                  form8X6 && (kind.body == Body::Receipt || kind.body == Body::Payment));
            } catch (...) {
                failed = std::current_exception();
            }
            return doc.has_value();
        },
        [&](TextPrintJob& j) { VoucherWriter(j, LayoutOf(form), kind, company, *doc).Write(); });
    // Thrown again only after Run has returned, so the error does not pass through the job itself.
    if (failed) std::rethrow_exception(failed);
}

}  // namespace

VoucherCompany CurrentVoucherCompany() {
    const auto& c = Ctx();
    // Filled by position, and every member is a string, so a swapped pair would compile and print
    // in the wrong place. The order must follow VoucherCompany.
    return {c.strCompName, c.strCompAdd1,  c.strCompAdd2, c.strCompCity,
            c.strCompZip,  c.strCompState, c.strCompPhone};
}

void PrintVoucher(VoucherForm form, const document::JobPlace& place, const VoucherCompany& company) {
    const VoucherKind* kind = KindOf(place.docKind);
    if (!kind) {
        const document::JobFrame& frame =
            FrameOf(form == VoucherForm::Form8X6 ? Module::LotPrint8X6 : Module::LotPrint5X6);
        // No job is built for a kind without a layout, so the margins are tested here to give the
        // same kind of message.
        if (!document::ReadMargins(*place.cnFrmt, place.docKind))
            TellTo(place.tell, {frame.marginText, ui::vbInformation, frame.marginTitle});
        return;
    }
    if (form == VoucherForm::Form5X6 || kind->body != Body::Payment)
        return Print(form, place, company, *kind);
    // The 8 x 6 payment reports its own failures and goes on.
    try {
        // Errors inside the body are already told part by part; this catches what comes from
        // outside those parts, such as a failed read thrown again by Print.
        Print(form, place, company, *kind);
    } catch (const std::exception& e) {
        const document::ErrorParts p = document::PartsOf(e);
        TellTo(place.tell, CopyErrorNotice(p.number, p.description));
    }
}

}  // namespace printing

namespace {

void PrintVoucherInHand(printing::VoucherForm form, int docKind, long file1Id, const Tell& tell) {
    document::JobPlace place = document::CurrentJobPlace(tell);
    // The kind and key given by the dialog replace those of the working context, while the
    // connections and the rest of the place are kept.
    place.docKind = docKind;
    place.docKey = file1Id;
    printing::PrintVoucher(form, place, printing::CurrentVoucherCompany());
}

}  // namespace

void PrintVch8X6(int docKind, long file1Id, const Tell& tell) {
    PrintVoucherInHand(printing::VoucherForm::Form8X6, docKind, file1Id, tell);
}
void PrintVch5X6(int docKind, long file1Id, const Tell& tell) {
    PrintVoucherInHand(printing::VoucherForm::Form5X6, docKind, file1Id, tell);
}
