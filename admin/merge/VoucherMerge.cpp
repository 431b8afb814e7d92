// The account voucher classes of a merge: receipts, payments, journal
// vouchers, debit and credit notes with their sub-ledger rows and the parties'
// open items; cash deposits with their note counts; cash withdrawals.
#include <map>
#include <utility>

#include "admin/merge/TransMerge.h"
#include "billwise/BillWise.h"
#include "billwise/Plan.h"
#include "platform/base/Text.h"
#include "platform/db/Keys.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "rules/rows/VoucherRows.h"

namespace merge {

namespace {

enum class VoucherKind { Ledger, CashDeposit, CashWithdrawal };

// The party open items of one voucher, one per account and side: two lines of
// one party on one side make one item of their sum.
using Items = std::map<std::pair<long, std::string>, double>;

void AddItem(MergeRun& run, Items& items, long actId, const std::string& effect, double amount) {
    if (!billwise::TakesBillWise(run.cnMst, actId)) return;
    items[{actId, effect == "1" ? "1" : "2"}] += amount;
}

// Each item on account as the voucher's own, nothing adjusted against others.
void SaveItems(MergeRun& run, const Items& items, const rows::File1& head) {
    if (items.empty()) return;
    db::Transaction nested(run.cnTrn);
    billwise::Plan plan;
    for (const auto& [key, amount] : items) {
        billwise::BwDoc doc;
        doc.newId = static_cast<std::int16_t>(run.intNewId);
        doc.oldId = static_cast<std::int16_t>(run.intOldId);
        doc.locId = static_cast<std::int16_t>(run.intLocId);
        doc.actId = key.first;
        doc.ownSide = key.second;
        doc.itemSide = key.second == "1" ? "2" : "1";
        doc.docId = static_cast<std::int16_t>(std::atoi(head.DocId.c_str()));
        doc.docPref = head.DocPref;
        doc.docNo = head.DocNo;
        doc.docDate = head.DocDate.value_or(run.dtYrFr);
        doc.dueDate = kv::Date::Today();
        doc.file1Id = head.File1Id;
        doc.amount = amount;
        billwise::AddAdjust(plan, doc, 1);
        billwise::Listing onAccount;
        onAccount.mode = billwise::Mode::New;
        onAccount.total = amount;
        onAccount.chZero = true;
        plan.back().result = onAccount;
    }
    billwise::Apply(run.cnMst, run.cnTrn, plan, head.DocNo, head.File1Id);
    nested.Commit();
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
    db::Recordset src;
    src.Open(run.cnSrcTrn, "SELECT *" + where + " ORDER BY rowid", p);
    HeldNumbers held(run, "File1", "DocPref");
    for (; !src.Eof(); src.MoveNext(), run.Show().Step()) {
        const long srcId = SrcKey(src, "File1Id");
        // The postings of a document come with its own merge.
        if (db::QueryKey(
                run.cnSrcTrn,
                "SELECT MdlDefMId FROM MdlsDefM WHERE MdlId IN (2, 6) AND EngnId = 1 AND EngnFrTrnId = ?",
                {srcId}) != 0)
            continue;
        if (!held.TakeNew(SrcText(src, "DocId"), SrcText(src, "DocPref"), SrcKey(src, "DocNo"))) continue;
        rows::File1 head;
        head.File1Id = rows::NewKey<rows::File1>(run.cnTrn);
        head.DocId = SrcText(src, "DocId");
        head.DocNo = SrcKey(src, "DocNo");
        head.DocDate = SrcDate(src, "DocDate");
        head.SManId = static_cast<int>(run.Map(kAccount, SrcKey(src, "SManId")));
        head.DocAmt = Src(src, "DocAmt").ToDouble();
        head.ChqDate = SrcDate(src, "ChqDate");
        head.LnId = SrcKey(src, "LnId");
        head.LinkId = static_cast<int>(SrcKey(src, "LinkId"));
        head.DocPref = run.Cut(run.cnTrn, "File1", "DocPref", SrcText(src, "DocPref"));
        head.DocTime = run.Cut(run.cnTrn, "File1", "DocTime", SrcText(src, "DocTime"));
        head.ActEffect = run.Cut(run.cnTrn, "File1", "ActEffect", SrcText(src, "ActEffect"));
        head.DocRmk = run.Cut(run.cnTrn, "File1", "DocRmk", SrcText(src, "DocRmk"));
        head.ChqNo = run.Cut(run.cnTrn, "File1", "ChqNo", SrcText(src, "ChqNo"));
        head.NewId = run.intNewId;
        head.OldId = run.intOldId;
        head.SttsId = run.strSttsId;
        head.LocId = run.intLocId;
        head.ActId = run.Map(kAccount, SrcKey(src, "ActId"));
        head.GrpId = run.GroupOf(head.ActId);
        head.DrawnBank = kind == VoucherKind::Ledger ? run.Map(kAccount, SrcKey(src, "DrawnBank")) : 0;
        head.UserId = run.intUserId;
        head.CostId = static_cast<int>(run.Map(kCost, SrcKey(src, "CostId")));
        rows::Insert(run.cnTrn, head);
        ++run.lngCount;

        Items items;
        if (kind == VoucherKind::Ledger)
            AddItem(run, items, head.ActId, kv::Trim(head.ActEffect), head.DocAmt);
        db::Recordset lines;
        lines.Open(run.cnSrcTrn, "SELECT * FROM File2 WHERE File1Id = ? ORDER BY File2Id", {srcId});
        for (; !lines.Eof(); lines.MoveNext()) {
            rows::File2 line;
            line.File2Id = rows::NewKey<rows::File2>(run.cnTrn);
            line.File1Id = head.File1Id;
            if (kind == VoucherKind::Ledger) {
                line.ActId = run.Map(kAccount, SrcKey(lines, "ActId"));
                line.GrpId = run.GroupOf(line.ActId);
                line.ACostId = static_cast<int>(run.Map(kCostAll, SrcKey(lines, "ACostId")));
            } else {
                line.ActId = 1;  // the cash account
                line.GrpId = 2;
            }
            line.ActEffect = run.Cut(run.cnTrn, "File2", "ActEffect", SrcText(lines, "ActEffect"));
            line.DocRmk = run.Cut(run.cnTrn, "File2", "DocRmk", SrcText(lines, "DocRmk"));
            line.ChqNo = run.Cut(run.cnTrn, "File2", "ChqNo", SrcText(lines, "ChqNo"));
            line.Amt = Src(lines, "Amt").ToDouble();
            line.ChqDate = SrcDate(lines, "ChqDate");
            line.DrawnBank = run.Map(kAccount, SrcKey(lines, "DrawnBank"));
            rows::Insert(run.cnTrn, line);
            if (kind != VoucherKind::Ledger) continue;
            AddItem(run, items, line.ActId, kv::Trim(line.ActEffect), line.Amt);
            db::Recordset persons;
            persons.Open(run.cnSrcTrn,
                         "SELECT * FROM File3 WHERE File1Id = ? AND File2Id = ? ORDER BY File3Id",
                         {srcId, SrcKey(lines, "File2Id")});
            for (; !persons.Eof(); persons.MoveNext()) {
                rows::File3 person;
                person.File3Id = rows::NewKey<rows::File3>(run.cnTrn);
                person.File1Id = head.File1Id;
                person.File2Id = line.File2Id;
                person.PersId = run.Map(kAccount, SrcKey(persons, "PersId"));
                person.ActEffect = run.Cut(run.cnTrn, "File3", "ActEffect", SrcText(persons, "ActEffect"));
                person.ChqNo = run.Cut(run.cnTrn, "File3", "ChqNo", SrcText(persons, "ChqNo"));
                person.Amt = Src(persons, "Amt").ToDouble();
                person.ChqDate = SrcDate(persons, "ChqDate");
                person.DrawnBank = run.Map(kAccount, SrcKey(persons, "DrawnBank"));
                rows::Insert(run.cnTrn, person);
            }
        }
        if (kind == VoucherKind::CashDeposit) {
            db::Recordset notes;
            notes.Open(run.cnSrcTrn, "SELECT * FROM File4 WHERE File1Id = ? ORDER BY File4Id", {srcId});
            for (; !notes.Eof(); notes.MoveNext()) {
                rows::File4 note;
                note.File4Id = rows::NewKey<rows::File4>(run.cnTrn);
                note.File1Id = head.File1Id;
                note.Note = SrcText(notes, "Note");
                note.Nos = Src(notes, "Nos").ToDouble();
                rows::Insert(run.cnTrn, note);
            }
        }
        SaveItems(run, items, head);
    }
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
