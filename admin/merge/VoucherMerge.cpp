// The account voucher classes of a merge: receipts, payments, journal
// vouchers, debit and credit notes with their sub-ledger rows and the parties'
// open items; cash deposits with their note counts; cash withdrawals.
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "admin/merge/TransMerge.h"
#include "billwise/BillWise.h"
#include "billwise/BillWiseRows.h"
#include "billwise/Plan.h"
#include "platform/base/Text.h"
#include "platform/db/Keys.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "rules/Decimals.h"
#include "rules/rows/VoucherRows.h"

namespace merge {

namespace {

enum class VoucherKind { Ledger, CashDeposit, CashWithdrawal };

// The party open items of one voucher, one per account and side: two lines of
// one party on one side make one item of their sum.
using Items = std::map<std::pair<long, std::string>, double>;

// The open items of the open year under the class's kinds that a merged
// voucher's item would be written over, as its save looks for its own item:
// by kind, prefix (trimmed, in capitals), number, account and side, the first
// of each. A merged voucher's number is new to the year, so only an item whose
// voucher is gone meets one; read once a class.
using ItemIdentity = std::tuple<int, std::string, long long, long long, std::string>;
std::map<ItemIdentity, std::int64_t> HeldItems(MergeRun& run) {
    db::Params p{run.intNewId, run.intOldId, run.intLocId};
    for (const auto& k : run.strDocIds) p.push_back(std::stol(k));
    std::map<ItemIdentity, std::int64_t> held;
    db::Recordset rs;
    for (rs.Open(
             run.cnTrn,
             "SELECT AgA1Id, DocId, DocPref, DocNo, ActId, ActEffect FROM AgA1 WHERE NewId = ? AND OldId = ? "
             "AND LocId = ? AND DocId IN (" +
                 Marks(run.strDocIds.size()) +
                 ") AND Val(substr(COALESCE(AgA1Ext, ''), 1, 8)) <> ActId ORDER BY AgA1Id",
             p);
         !rs.Eof(); rs.MoveNext())
        held.emplace(ItemIdentity{static_cast<int>(rs[1].ToLong()), kv::ToUpper(kv::Trim(rs[2].ToString())),
                                  rs[3].ToLong(), rs[4].ToLong(), kv::Trim(rs[5].ToString())},
                     rs[0].ToLong());
    return held;
}

// Each item on account as the voucher's own, nothing adjusted against others:
// what the bill-wise save writes for a new document's item on account, its
// own item found among those read for the class.
void SaveItems(MergeRun& run, const Items& items, const rows::File1& head,
               const std::map<ItemIdentity, std::int64_t>& held) {
    for (const auto& [key, amount] : items) {
        const double unadjusted = RoundTo(amount, kAmountDecimals);
        if (unadjusted <= 0) continue;
        billwise::OpenItem item;
        item.key = {static_cast<std::int16_t>(run.intNewId),
                    static_cast<std::int16_t>(run.intOldId),
                    static_cast<std::int16_t>(run.intLocId),
                    static_cast<std::int16_t>(std::atoi(head.DocId.c_str())),
                    head.DocPref,
                    head.DocNo,
                    key.first};
        item.side = key.second;
        item.docDate = head.DocDate.value_or(run.dtYrFr);
        item.dueDate = kv::Date::Today();
        item.file1Id = head.File1Id;
        item.grpId = run.GroupOf(key.first);
        const auto own = held.find({item.key.docId, kv::ToUpper(kv::Trim(item.key.docPref)), item.key.docNo,
                                    item.key.actId, kv::Trim(item.side)});
        item.aga1Id = own == held.end() ? 0 : own->second;
        item.docAmt = unadjusted;
        item.ext = billwise::Ref8(item.aga1Id ? billwise::ItemExt(run.cnTrn, item.aga1Id) : std::string());
        billwise::WriteItem(run.cnTrn, item);
    }
}

// A voucher line of the source, read with every line of the class at once.
struct SourceLine {
    long file2Id = 0, actId = 0, aCostId = 0, drawnBank = 0;
    std::string actEffect, docRmk, chqNo;
    double amt = 0;
    std::optional<kv::Date> chqDate;
};

// Rows of the class read at once, by the source keys they hang on (the
// selection's first columns).
template <class Key, class Row>
std::map<Key, std::vector<Row>> GroupedRows(MergeRun& run, const std::string& sql, const db::Params& p,
                                            Key (*keyOf)(db::Recordset&), Row (*read)(SourceFields&)) {
    std::map<Key, std::vector<Row>> by;
    db::Recordset rs;
    rs.Open(run.cnSrcTrn, sql, p);
    SourceFields f;
    f.Over(rs);
    for (; !rs.Eof(); rs.MoveNext()) by[keyOf(rs)].push_back(read(f));
    return by;
}

long FirstKey(db::Recordset& rs) { return static_cast<long>(rs[0].ToLong()); }
std::pair<long, long> FirstKeys(db::Recordset& rs) {
    return {static_cast<long>(rs[0].ToLong()), static_cast<long>(rs[1].ToLong())};
}

SourceLine ReadLine(SourceFields& f) {
    return {f.Key("File2Id"), f.Key("ActId"),  f.Key("ACostId"), f.Key("DrawnBank"), f.Text("ActEffect"),
            f.Text("DocRmk"), f.Text("ChqNo"), f.Number("Amt"),  f.Date("ChqDate")};
}

rows::File3 ReadPerson(SourceFields& f) {
    rows::File3 r;
    r.PersId = f.Key("PersId");
    r.ActEffect = f.Text("ActEffect");
    r.ChqNo = f.Text("ChqNo");
    r.Amt = f.Number("Amt");
    r.ChqDate = f.Date("ChqDate");
    r.DrawnBank = f.Key("DrawnBank");
    return r;
}

rows::File4 ReadNote(SourceFields& f) {
    rows::File4 r;
    r.Note = f.Text("Note");
    r.Nos = f.Number("Nos");
    return r;
}

void MergeVouchers(MergeRun& run, VoucherKind kind) {
    db::Transaction tx(run.cnTrn);
    const std::string where = " FROM File1 WHERE NewId = ? AND OldId = ? AND DocId IN (" +
                              Marks(run.strDocIds.size()) + ") AND date(DocDate) >= ? AND date(DocDate) <= ?";
    db::Params p{run.intSrcNewId, run.intSrcOldId};
    for (const auto& k : run.strDocIds) p.push_back(k);
    p.push_back(run.dtYrFr.DateOnly().ToIso());
    p.push_back(run.dtYrTo.DateOnly().ToIso());
    run.Show().Start(static_cast<long>(db::QueryKey(run.cnSrcTrn, "SELECT count(*)" + where, p)));

    // The vouchers a document generated (their postings come with its own
    // merge), the lines, persons and note counts of the class: each one read.
    std::unordered_set<long> generated;
    {
        db::Recordset rs;
        rs.Open(
            run.cnSrcTrn,
            "SELECT DISTINCT EngnFrTrnId FROM MdlsDefM WHERE MdlId IN (2, 6) AND EngnId = 1 AND EngnFrTrnId "
            "IN (SELECT File1Id" +
                where + ")",
            p);
        for (; !rs.Eof(); rs.MoveNext()) generated.insert(static_cast<long>(rs[0].ToLong()));
    }
    // Read once a voucher is merged: a merge run again reads none of them.
    std::map<long, std::vector<SourceLine>> lines;
    std::map<std::pair<long, long>, std::vector<rows::File3>> persons;
    std::map<long, std::vector<rows::File4>> notes;
    bool linesRead = false;
    const auto readLines = [&] {
        linesRead = true;
        const std::string ofClass = " WHERE File1Id IN (SELECT File1Id" + where + ")";
        lines = GroupedRows(run, "SELECT File1Id, * FROM File2" + ofClass + " ORDER BY File1Id, File2Id", p,
                            FirstKey, ReadLine);
        if (kind == VoucherKind::Ledger)
            persons = GroupedRows(
                run,
                "SELECT File1Id, File2Id, * FROM File3" + ofClass + " ORDER BY File1Id, File2Id, File3Id", p,
                FirstKeys, ReadPerson);
        if (kind == VoucherKind::CashDeposit)
            notes = GroupedRows(run, "SELECT File1Id, * FROM File4" + ofClass + " ORDER BY File1Id, File4Id",
                                p, FirstKey, ReadNote);
    };
    const std::vector<SourceLine> none;

    // Whether an account takes bill-wise items, asked once an account.
    std::unordered_map<long, bool> billWise;
    const auto addItem = [&](Items& items, long actId, const std::string& effect, double amount) {
        auto it = billWise.find(actId);
        if (it == billWise.end())
            it = billWise.emplace(actId, billwise::TakesBillWise(run.cnMst, actId)).first;
        if (it->second) items[{actId, effect == "1" ? "1" : "2"}] += amount;
    };

    db::Recordset src;
    // By the key, the first column of every table the program makes.
    src.Open(run.cnSrcTrn, "SELECT *" + where + " ORDER BY 1", p);
    SourceFields head;
    head.Over(src);
    HeldNumbers held(run, "File1", "DocPref", run.strDocIds);
    // Every voucher of the class made first, then keyed in blocks and written
    // many rows to a statement, and its open items saved after, voucher by voucher.
    struct Merged {
        rows::File1 voucher;
        std::vector<rows::File2> lines;
        std::vector<std::pair<std::size_t, rows::File3>> persons;  // the line's place in lines
        std::vector<rows::File4> notes;
        Items items;
    };
    std::vector<Merged> merged;
    for (; !src.Eof(); src.MoveNext(), run.Show().Step()) {
        const long srcId = head.Key("File1Id");
        if (generated.count(srcId)) continue;
        if (const auto why = held.Take(head.Text("DocId"), head.Text("DocPref"), head.Key("DocNo"))) {
            run.LeaveOut(head.Text("DocPref"), head.Key("DocNo"), head.Date("DocDate"), head.Key("ActId"),
                         head.Number("DocAmt"), *why);
            continue;
        }
        if (!linesRead) readLines();
        Merged& m = merged.emplace_back();
        rows::File1& voucher = m.voucher;
        voucher.DocId = head.Text("DocId");
        voucher.DocNo = head.Key("DocNo");
        voucher.DocDate = head.Date("DocDate");
        voucher.SManId = static_cast<int>(run.Map(kAccount, head.Key("SManId")));
        voucher.DocAmt = head.Number("DocAmt");
        voucher.ChqDate = head.Date("ChqDate");
        voucher.LnId = head.Key("LnId");
        voucher.LinkId = static_cast<int>(head.Key("LinkId"));
        voucher.DocPref = run.Cut(run.cnTrn, "File1", "DocPref", head.Text("DocPref"));
        voucher.DocTime = run.Cut(run.cnTrn, "File1", "DocTime", head.Text("DocTime"));
        voucher.ActEffect = run.Cut(run.cnTrn, "File1", "ActEffect", head.Text("ActEffect"));
        voucher.DocRmk = run.Cut(run.cnTrn, "File1", "DocRmk", head.Text("DocRmk"));
        voucher.ChqNo = run.Cut(run.cnTrn, "File1", "ChqNo", head.Text("ChqNo"));
        voucher.NewId = run.intNewId;
        voucher.OldId = run.intOldId;
        voucher.SttsId = run.strSttsId;
        voucher.LocId = run.intLocId;
        voucher.ActId = run.Map(kAccount, head.Key("ActId"));
        voucher.GrpId = run.GroupOf(voucher.ActId);
        voucher.DrawnBank = kind == VoucherKind::Ledger ? run.Map(kAccount, head.Key("DrawnBank")) : 0;
        voucher.UserId = run.intUserId;
        voucher.CostId = static_cast<int>(run.Map(kCost, head.Key("CostId")));
        ++run.lngCount;

        if (kind == VoucherKind::Ledger)
            addItem(m.items, voucher.ActId, kv::Trim(voucher.ActEffect), voucher.DocAmt);
        const auto found = lines.find(srcId);
        const std::vector<SourceLine>& ofVoucher = found == lines.end() ? none : found->second;
        for (const SourceLine& l : ofVoucher) {
            rows::File2& line = m.lines.emplace_back();
            if (kind == VoucherKind::Ledger) {
                line.ActId = run.Map(kAccount, l.actId);
                line.GrpId = run.GroupOf(line.ActId);
                line.ACostId = static_cast<int>(run.Map(kCostAll, l.aCostId));
            } else {
                line.ActId = 1;  // the cash account
                line.GrpId = 2;
            }
            line.ActEffect = run.Cut(run.cnTrn, "File2", "ActEffect", l.actEffect);
            line.DocRmk = run.Cut(run.cnTrn, "File2", "DocRmk", l.docRmk);
            line.ChqNo = run.Cut(run.cnTrn, "File2", "ChqNo", l.chqNo);
            line.Amt = l.amt;
            line.ChqDate = l.chqDate;
            line.DrawnBank = run.Map(kAccount, l.drawnBank);
            if (kind != VoucherKind::Ledger) continue;
            addItem(m.items, line.ActId, kv::Trim(line.ActEffect), line.Amt);
            const auto of = persons.find({srcId, l.file2Id});
            if (of == persons.end()) continue;
            for (const rows::File3& from : of->second) {
                rows::File3 person;
                person.PersId = run.Map(kAccount, from.PersId);
                person.ActEffect = run.Cut(run.cnTrn, "File3", "ActEffect", from.ActEffect);
                person.ChqNo = run.Cut(run.cnTrn, "File3", "ChqNo", from.ChqNo);
                person.Amt = from.Amt;
                person.ChqDate = from.ChqDate;
                person.DrawnBank = run.Map(kAccount, from.DrawnBank);
                m.persons.emplace_back(m.lines.size() - 1, std::move(person));
            }
        }
        if (kind == VoucherKind::CashDeposit) {
            if (const auto of = notes.find(srcId); of != notes.end()) {
                for (const rows::File4& from : of->second) {
                    rows::File4& note = m.notes.emplace_back();
                    note.Note = from.Note;
                    note.Nos = from.Nos;
                }
            }
        }
    }
    if (!merged.empty()) {
        std::size_t lineCount = 0, personCount = 0, noteCount = 0;
        for (const Merged& m : merged) {
            lineCount += m.lines.size();
            personCount += m.persons.size();
            noteCount += m.notes.size();
        }
        const auto block = [&](auto keyOf, std::size_t n) { return n ? keyOf(static_cast<long>(n)) : 0L; };
        long voucherKey = rows::NewKeys<rows::File1>(run.cnTrn, static_cast<long>(merged.size()));
        long lineKey = block([&](long n) { return rows::NewKeys<rows::File2>(run.cnTrn, n); }, lineCount);
        long personKey = block([&](long n) { return rows::NewKeys<rows::File3>(run.cnTrn, n); }, personCount);
        long noteKey = block([&](long n) { return rows::NewKeys<rows::File4>(run.cnTrn, n); }, noteCount);
        std::vector<rows::File1> vouchers;
        std::vector<rows::File2> allLines;
        std::vector<rows::File3> allPersons;
        std::vector<rows::File4> allNotes;
        vouchers.reserve(merged.size());
        allLines.reserve(lineCount);
        for (Merged& m : merged) {
            m.voucher.File1Id = voucherKey++;
            vouchers.push_back(m.voucher);
            const std::size_t firstLine = allLines.size();
            for (rows::File2& line : m.lines) {
                line.File2Id = lineKey++;
                line.File1Id = m.voucher.File1Id;
                allLines.push_back(line);
            }
            for (auto& [at, person] : m.persons) {
                person.File3Id = personKey++;
                person.File1Id = m.voucher.File1Id;
                person.File2Id = allLines[firstLine + at].File2Id;
                allPersons.push_back(person);
            }
            for (rows::File4& note : m.notes) {
                note.File4Id = noteKey++;
                note.File1Id = m.voucher.File1Id;
                allNotes.push_back(note);
            }
        }
        rows::InsertAll<rows::File1>(run.cnTrn, vouchers);
        rows::InsertAll<rows::File2>(run.cnTrn, allLines);
        rows::InsertAll<rows::File3>(run.cnTrn, allPersons);
        rows::InsertAll<rows::File4>(run.cnTrn, allNotes);
        if (kind == VoucherKind::Ledger) {
            const auto heldItems = HeldItems(run);
            for (const Merged& m : merged) SaveItems(run, m.items, m.voucher, heldItems);
        }
    }
    // A voucher a document generated comes and goes with its document.
    ListPassedOver(
        run, "File1", "DocPref", "ActId", true, false, [](SourceFields& f) { return f.Number("DocAmt"); },
        " AND File1Id NOT IN (SELECT EngnFrTrnId FROM MdlsDefM WHERE MdlId IN (2, 6) AND EngnId = 1)");
    tx.Commit();
}

}  // namespace

void ImpVouchers(MergeRun& run) {
    run.step = "ImpVouchers";
    MergeVouchers(run, VoucherKind::Ledger);
}

void ImpCashDep(MergeRun& run) {
    run.step = "ImpCashDep";
    MergeVouchers(run, VoucherKind::CashDeposit);
}

void ImpCashWi(MergeRun& run) {
    run.step = "MrgCashWi";
    MergeVouchers(run, VoucherKind::CashWithdrawal);
}

}  // namespace merge
