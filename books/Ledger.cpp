/*
 * Builds an account's ledger from its postings, stores it in the work file and reads it back.
 * OpenPostings fetches the rows with each voucher's rows next to one another, WriteVoucher takes
 * them a voucher at a time, and LedgerWriter turns them into numbered rows with a running balance
 * and interest. BuildLedgerRows does this for postings already in memory; RunLedger streams them
 * from the database and writes the result under a renewed run. Grouping compares neighbouring
 * rows, so the voucher order of the query matters throughout. ForEachLedgerRow and ReadLedgerRun
 * return a stored run in serial order.
 */
#include "books/Ledger.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "platform/base/Text.h"
#include "platform/db/Recordset.h"
#include "platform/db/RowFeed.h"
#include "platform/db/RowReader.h"
#include "rules/Balances.h"
#include "rules/DocType.h"

namespace books {
namespace {

// Stamped on voucher and detail rows; the opening row keeps the default.
constexpr int kLedgerModule = 14;
// Effects are compared with these codes after trimming. Any other text posts to neither side.
constexpr const char* kDebit = "1";
constexpr const char* kCredit = "2";

std::string Cut(std::string_view text, std::size_t n) { return std::string(kv::LeftChars(text, n)); }
std::string Day(const kv::Date& d) { return d.DateOnly().ToIso(); }

// An id without a master row gives an empty name, not an error.
std::string NameOf(const AccountNameMap& names, std::int64_t id) {
    const auto it = names.find(id);
    return it == names.end() ? std::string() : Cut(it->second, 100);
}

// Carries the serial number, running balance and group counter from call to call, so rows must be
// written in ledger order with Opening first. The criteria, names and counter are held by
// reference and must outlive the writer.
class LedgerWriter {
public:
    LedgerWriter(const LedgerCriteria& c, const AccountNameMap& names, long& docGroup)
        : c_(c), names_(names), docGroup_(docGroup) {}

    // A balance of -250 goes to the credit side as 250, and zero counts as debit. The running
    // balance is set outright here, not added to, which is why a later call would lose what came
    // before.
    void Opening(double balance) {
        LedgerRow r = Start(c_.from);
        r.docInd = "0";
        r.particulars = "Opening Balance";
        (balance >= 0 ? r.drAmt : r.crAmt) = std::abs(balance);
        r.interest = Interest(r, c_.from);
        Add(std::move(r));
        balance_ = balance;
    }

    // A voucher that reaches the account in one row.
    void WriteLedgerRow(const Posting& p) {
        LedgerRow r = VoucherRow(p);
        // The other side's account.
        r.particulars = NameOf(names_, c_.actId == p.act1Id ? p.act2Id : p.act1Id);
        Amounts(r, &p, &p + 1);
        Close(r, p);
    }

    // A voucher whose lines follow one another: its row, then one per line.
    void WriteVoucherGroup(const Posting* first, const Posting* end) {
        // Without grouping the rows carry 0 and the counter stands still.
        long group = 0;
        if (c_.style.groups) group = ++docGroup_;
        LedgerRow r = VoucherRow(*first);
        r.docGroup = group;
        r.particulars = "(As per following detail)";
        Amounts(r, first, end);
        Close(r, *first);
        // Detail rows put their amounts in the inner column and leave debit, credit and balance
        // alone, so the voucher isn't counted twice. For a header credit of 1000 against line
        // debits of 600 and 400, the voucher row shows 1000 credit and the details -600 and -400:
        // debits are negative here, anything else positive.
        for (const Posting* p = first; p != end; ++p) {
            LedgerRow d;
            d.srNo = ++serial_;
            d.docGroup = group;
            d.docInd = p == first ? " " : "1";
            d.particulars = NameOf(names_, p->act2Id);
            d.innerCol = p->effect2 == kDebit ? -p->amt : p->amt;
            // The line's own narration and cheque details are shown for the first line only.
            if (p == first) {
                d.narration = Cut(kv::Trim(p->rmk2), c_.style.narrationWidth);
                d.chNo = Cut(p->chqNo2, 20);
                d.chBank = Cut(NameOf(names_, p->bank2), 50);
            }
            d.trnId = p->f1Id;
            d.docId = p->docId;
            d.mdlId = kLedgerModule;
            Add(std::move(d));
        }
    }

    // The rows in blocks: a year's run grows without moving what it holds.
    static constexpr std::size_t kBlock = 4096;
    using Blocks = std::vector<std::vector<LedgerRow>>;
    // The count is not reset by the move, so Count still gives the number of rows afterwards.
    Blocks TakeBlocks() { return std::move(rows_); }

    // Joins the blocks into one list in serial order, moving the rows rather than copying their
    // texts.
    std::vector<LedgerRow> Take() {
        std::vector<LedgerRow> all;
        all.reserve(count_);
        for (auto& block : rows_) std::move(block.begin(), block.end(), std::back_inserter(all));
        rows_.clear();
        return all;
    }

    std::size_t Count() const { return count_; }

private:
    LedgerRow Start(const kv::Date& date) {
        LedgerRow r;
        r.srNo = ++serial_;
        r.docDate = date;
        return r;
    }

    LedgerRow VoucherRow(const Posting& p) {
        LedgerRow r = Start(p.docDate);
        r.docNo = Cut((c_.style.trimPrefix ? kv::Trim(p.docPref) : p.docPref) + kv::Trim(p.docNo), 20);
        r.docType = Cut(GetDocType(static_cast<std::int16_t>(p.docId)).code(), 10);
        r.docInd = " ";
        r.narration = Cut(kv::Trim(p.rmk1), c_.style.narrationWidth);
        r.chNo = Cut(p.chqNo1, 20);
        r.chBank = Cut(NameOf(names_, p.bank1), 50);
        r.trnId = p.f1Id;
        r.docId = p.docId;
        r.mdlId = kLedgerModule;
        return r;
    }

    // What the voucher posts to the account: the header amount when the account
    // is the header's, and each of its rows' line amounts where the account is
    // the line's, each side by its own effect, so the balance follows the books
    // also when the account stands on both sides or on several lines.
    void Amounts(LedgerRow& r, const Posting* first, const Posting* end) const {
        // The header amount is repeated on every joined row, so it is posted once, from the first.
        // If the account is credited 1000 in the header and debited 400 on a line, the row gets
        // 400 debit and 1000 credit, and the balance falls by 600.
        const auto post = [&](const std::string& effect, double amount) {
            if (effect == kDebit) r.drAmt += amount;
            if (effect == kCredit) r.crAmt += amount;
        };
        if (first->act1Id == c_.actId) post(first->effect1, first->docAmt);
        for (const Posting* p = first; p != end; ++p)
            if (p->act2Id == c_.actId) post(p->effect2, p->amt);
    }

    // Needs the row's amounts filled in first. Detail rows bypass it, so the balance moves once a
    // voucher.
    void Close(LedgerRow& r, const Posting& p) {
        balance_ += r.drAmt - r.crAmt;
        r.balAmt = balance_;
        r.interest = Interest(r, p.docDate);
        Add(std::move(r));
    }

    double Interest(const LedgerRow& r, const kv::Date& date) const {
        // Without a rate the interest is 0. Otherwise it runs from the row's date to the end of
        // the period.
        return c_.rate ? LedgerInterest(r.drAmt, r.crAmt, *c_.rate, date, c_.to) : 0;
    }

    const LedgerCriteria& c_;
    const AccountNameMap& names_;
    long& docGroup_;
    void Add(LedgerRow&& r) {
        // A new block starts only when the last one is full, so all but the last hold exactly
        // kBlock rows. RunLedger's row lookup depends on that.
        if (rows_.empty() || rows_.back().size() == kBlock) rows_.emplace_back().reserve(kBlock);
        rows_.back().push_back(std::move(r));
        ++count_;
    }

    Blocks rows_;
    std::size_t count_ = 0;
    long serial_ = 0;
    double balance_ = 0;
};

// The header side and the line side read apart, each on its own index: the
// line side from the account's lines, each reaching its header by key (left
// to itself, the planner walks every header of the period and looks for the
// account's line under each).
void OpenPostings(db::Recordset& rs, const db::Connection& cnTrn, std::int16_t newId, std::int16_t oldId,
                  std::int64_t actId, const kv::Date& from, const kv::Date& to) {
    // PostingOf reads these columns by position, and ORDER BY 4, 1, 2 means date, voucher, line. A
    // change of order here must be made in both places.
    static const std::string kColumns =
        "SELECT File1.File1Id, File2.File2Id, File1.DocId, File1.DocDate, File1.DocPref, File1.DocNo, "
        "File1.ActId, File2.ActId, File1.ActEffect, File2.ActEffect, File1.DocAmt, File2.Amt, File1.DocRmk, "
        "File2.DocRmk, File1.ChqNo, File2.ChqNo, File1.DrawnBank, File2.DrawnBank ";
    static const std::string kPeriod =
        "File1.NewId = ? AND File1.OldId = ? AND File1.DocDate >= ? AND File1.DocDate < ? AND ";
    const long long act = actId;
    // The upper bound is the day after the period, exclusive, so a voucher stored with a time of
    // day on the last date is still included.
    const std::string fromDay = Day(from), afterTo = Day(to.DateOnly().AddDays(1));
    // The first half brings every line of vouchers headed by the account, the second just the
    // account's own lines in other vouchers. The test for a different header account keeps a
    // voucher with the account on both sides from coming twice. Parameters follow the question
    // marks: five for the first half, six for the second.
    rs.Open(cnTrn,
            kColumns + "FROM File1 INNER JOIN File2 ON File2.File1Id = File1.File1Id WHERE " + kPeriod +
                "File1.ActId = ? UNION ALL " + kColumns +
                "FROM File2 CROSS JOIN File1 WHERE File1.File1Id = File2.File1Id AND " + kPeriod +
                "File2.ActId = ? AND File1.ActId <> ? ORDER BY 4, 1, 2",
            {newId, oldId, fromDay, afterTo, act, newId, oldId, fromDay, afterTo, act, act});
}

// Effects are trimmed so that padded column text still matches the debit and credit codes.
Posting PostingOf(const db::Recordset& rs) {
    return {.f1Id = rs.Get(0).ToLong(),
            .f2Id = rs.Get(1).ToLong(),
            .docId = rs.Get(2).ToInt(),
            .docDate = rs.Get(3).ToDate(),
            .docPref = rs.Get(4).ToString(),
            .docNo = rs.Get(5).ToString(),
            .act1Id = rs.Get(6).ToLong(),
            .act2Id = rs.Get(7).ToLong(),
            .effect1 = kv::Trim(rs.Get(8).ToString()),
            .effect2 = kv::Trim(rs.Get(9).ToString()),
            .docAmt = rs.Get(10).ToDouble(),
            .amt = rs.Get(11).ToDouble(),
            .rmk1 = rs.Get(12).ToString(),
            .rmk2 = rs.Get(13).ToString(),
            .chqNo1 = rs.Get(14).ToString(),
            .chqNo2 = rs.Get(15).ToString(),
            .bank1 = rs.Get(16).ToLong(),
            .bank2 = rs.Get(17).ToLong()};
}

// One voucher's postings: a row when it reaches the account once, else its group.
void WriteVoucher(LedgerWriter& w, const LedgerCriteria& c, const Posting* first, const Posting* end) {
    // A filtered ledger shows a voucher whole when the account stands on any of its rows.
    bool shown = c.filterActId == 0;
    for (const Posting* p = first; p != end && !shown; ++p)
        shown = p->act1Id == c.filterActId || p->act2Id == c.filterActId;
    // A voucher left out doesn't touch the running balance either, so a filtered ledger's balance
    // moves by the shown vouchers alone.
    if (!shown) return;
    if (end - first == 1)
        w.WriteLedgerRow(*first);
    else
        w.WriteVoucherGroup(first, end);
}

}  // namespace

// Holds the whole period in memory, in the date and voucher order that BuildLedgerRows needs.
std::vector<Posting> ReadPostings(const db::Connection& cnTrn, std::int16_t newId, std::int16_t oldId,
                                  std::int64_t actId, const kv::Date& from, const kv::Date& to) {
    db::Recordset rs;
    OpenPostings(rs, cnTrn, newId, oldId, actId, from, to);
    std::vector<Posting> postings;
    for (; !rs.Eof(); rs.MoveNext()) postings.push_back(PostingOf(rs));
    return postings;
}

AccountNameMap ReadAccountNames(const db::Connection& cnMst) {
    AccountNameMap names;
    db::Recordset rs;
    for (rs.Open(cnMst, "SELECT ActId, ActName FROM ActMst"); !rs.Eof(); rs.MoveNext())
        names.emplace(rs[0].ToLong(), rs[1].ToString());
    return names;
}

// Simple interest on a 365-day year, positive for debits and negative for credits. A debit of
// 10000 at 12 per cent, 73 days before the end, gives 10000 * 12 / 100 / 365 * 73 = 240. A row
// dated on the last day gives 0.
double LedgerInterest(double drAmt, double crAmt, double rate, const kv::Date& rowDate, const kv::Date& to) {
    const double days = static_cast<double>(to.Serial() - rowDate.Serial());
    return (drAmt - crAmt) * rate / 100 / 365 * days;
}

std::vector<LedgerRow> BuildLedgerRows(const LedgerCriteria& c, double opening,
                                       const std::vector<Posting>& postings, const AccountNameMap& names,
                                       long& docGroup) {
    // The caller's group counter is advanced directly as rows are built, unlike in RunLedger.
    LedgerWriter w(c, names, docGroup);
    w.Opening(opening);
    // Finds each run of equal voucher ids as a half-open range: ids 5, 5, 8 give 0 to 2, then 2 to
    // 3. Rows of one voucher that were not adjacent would be written as separate vouchers.
    for (std::size_t i = 0; i < postings.size();) {
        std::size_t end = i + 1;
        while (end < postings.size() && postings[end].f1Id == postings[i].f1Id) ++end;
        WriteVoucher(w, c, &postings[i], &postings[0] + end);
        i = end;
    }
    return w.Take();
}

report::WorkRun LedgerWorkRun(long id) { return report::WorkRun("ActLedg", "ActLedgId", {}, id); }

long RunLedger(const LedgerCriteria& c, report::WorkRun& run, long& docGroup, const db::Connection& cnTrn,
               const db::Connection& cnMst, db::Connection& cnWork, std::int16_t newId, std::int16_t oldId,
               const RunProgress& progress) {
    const double opening = GetActBal(c.actId, c.from, "OP", cnTrn, newId, oldId);
    const AccountNameMap names = ReadAccountNames(cnMst);
    // Counts on a copy, so the caller's counter is unchanged if reading or writing throws.
    long group = docGroup;
    LedgerWriter w(c, names, group);
    w.Opening(opening);
    // Account 0 has no postings read; its run consists of the opening row.
    if (c.actId != 0) {
        // Voucher by voucher as they are read: a year's postings are never held whole.
        db::Recordset rs;
        std::vector<Posting> voucher;
        for (OpenPostings(rs, cnTrn, newId, oldId, c.actId, c.from, c.to); !rs.Eof(); rs.MoveNext()) {
            Posting p = PostingOf(rs);
            // A change of voucher id means the collected voucher is complete. It is written out
            // before the new row goes into the emptied buffer.
            if (!voucher.empty() && voucher.front().f1Id != p.f1Id) {
                WriteVoucher(w, c, voucher.data(), voucher.data() + voucher.size());
                voucher.clear();
            }
            voucher.push_back(std::move(p));
        }
        // No id change follows the last voucher, so it has to be written here.
        if (!voucher.empty()) WriteVoucher(w, c, voucher.data(), voucher.data() + voucher.size());
    }
    const auto blocks = w.TakeBlocks();
    const std::size_t count = w.Count();
    const long max = std::max<long>(1, static_cast<long>(count));
    const long id = run.Renew(cnWork, [&](long runId) {
        // One statement a table on SQLite, the fewest the server takes.
        db::InsertFed(
            cnWork,
            "INSERT INTO ActLedg (ActLedgId, SrNo, PageNo, DocGroup, DocDate, DocNo, DocType, DocIND, "
            "Particulars, Narration, ChNo, ChBank, InnerCol, DrAmt, CrAmt, BalAmt, Interest, TrnId, "
            "DocId, MdlId)",
            20, count, [&](std::size_t i, int column, db::FeedCell& out) {
                // With blocks of 4096, row index 5000 is place 904 of block 1.
                const LedgerRow& r = blocks[i / LedgerWriter::kBlock][i % LedgerWriter::kBlock];
                switch (column) {
                    case 0:
                        // Reported with the first column, so progress moves by rows and not by
                        // cells; the count shown starts at 1.
                        if (progress) progress(static_cast<long>(i) + 1, max);
                        out.Integer(runId);
                        break;
                    case 1:
                        out.Integer(r.srNo);
                        break;
                    case 2:
                        out.Integer(r.pageNo);
                        break;
                    case 3:
                        out.Integer(r.docGroup);
                        break;
                    case 4:
                        // Detail rows are given no date and are stored with a null.
                        r.docDate ? out.Text(r.docDate->ToIso()) : out.Null();
                        break;
                    case 5:
                        out.Text(r.docNo);
                        break;
                    case 6:
                        out.Text(r.docType);
                        break;
                    case 7:
                        out.Text(r.docInd);
                        break;
                    case 8:
                        out.Text(r.particulars);
                        break;
                    case 9:
                        out.Text(r.narration);
                        break;
                    case 10:
                        out.Text(r.chNo);
                        break;
                    case 11:
                        out.Text(r.chBank);
                        break;
                    case 12:
                        out.Real(r.innerCol);
                        break;
                    case 13:
                        out.Real(r.drAmt);
                        break;
                    case 14:
                        out.Real(r.crAmt);
                        break;
                    case 15:
                        out.Real(r.balAmt);
                        break;
                    case 16:
                        out.Real(r.interest);
                        break;
                    case 17:
                        out.Integer(r.trnId);
                        break;
                    case 18:
                        out.Integer(r.docId);
                        break;
                    default:
                        // Covers column 19, the last. The cases follow the INSERT's column list,
                        // so a new column needs its place there, its case here and a higher column
                        // count.
                        out.Integer(r.mdlId);
                        break;
                }
            });
    });
    // Reached once the run is stored, so the next ledger carries on from the groups used here.
    docGroup = group;
    return id;
}

// The callback gets the same row object every time, overwritten by the next read. It must copy
// whatever it wants to keep.
void ForEachLedgerRow(const db::Connection& cnWork, long runId,
                      const std::function<void(const LedgerRow&)>& each) {
    // One row reused: its texts keep their room from row to row, as a
    // year's ledger is tens of thousands of rows.
    LedgerRow r;
    // The date comes last in this list, unlike in the INSERT, so the indexes below follow this
    // SELECT and not the writing order.
    db::RowReader rs(cnWork,
                     "SELECT SrNo, PageNo, DocGroup, DocNo, DocType, DocIND, Particulars, Narration, ChNo, "
                     "ChBank, InnerCol, DrAmt, CrAmt, BalAmt, Interest, TrnId, DocId, MdlId, DocDate FROM "
                     "ActLedg WHERE ActLedgId = ? ORDER BY SrNo",
                     {static_cast<long long>(runId)});
    while (rs.Next()) {
        r.srNo = static_cast<long>(rs.Integer(0));
        r.pageNo = static_cast<int>(rs.Integer(1));
        r.docGroup = static_cast<long>(rs.Integer(2));
        rs.Text(3, r.docNo);
        rs.Text(4, r.docType);
        rs.Text(5, r.docInd);
        rs.Text(6, r.particulars);
        rs.Text(7, r.narration);
        rs.Text(8, r.chNo);
        rs.Text(9, r.chBank);
        r.innerCol = rs.Number(10);
        r.drAmt = rs.Number(11);
        r.crAmt = rs.Number(12);
        r.balAmt = rs.Number(13);
        r.interest = rs.Number(14);
        r.trnId = rs.Integer(15);
        r.docId = static_cast<int>(rs.Integer(16));
        r.mdlId = static_cast<int>(rs.Integer(17));
        r.docDate = rs.DateOf(18);
        each(r);
    }
}

std::vector<LedgerRow> ReadLedgerRun(const db::Connection& cnWork, long runId) {
    std::vector<LedgerRow> rows;
    // Copies each row because the one passed in is reused; the whole run ends up in memory.
    ForEachLedgerRow(cnWork, runId, [&](const LedgerRow& r) { rows.push_back(r); });
    return rows;
}

}  // namespace books
