/*
 * Loads, checks, saves and deletes payment and receipt vouchers together with what they settle of
 * a party's bills, and fills the work table for their print. LoadPayAdvice gathers a PayVoucher
 * with a stamp, which SavePayAdvice compares to notice changes by another desk. Save and delete
 * each run in one transaction and give back earlier settlements before the voucher's lines go,
 * because ReverseSavedLines reads those lines. A voucher that came from a commission entry takes
 * that entry along: saving updates its amount and deleting removes it.
 */
#include "vouchers/PayAdvice.h"

#include "document/core/DocNumbers.h"
#include "document/core/VoucherPosting.h"
#include "document/voucher/Voucher.h"
#include "masters/Lookups.h"
#include "platform/base/Text.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Constants.h"
#include "rules/DocType.h"
#include "rules/StoredStamp.h"
#include "rules/rows/CrossRefRows.h"
#include "rules/rows/Rows.h"
#include "rules/rows/VoucherRows.h"

namespace vouchers {

namespace {

// Matches the Ucase(trim(...)) that FillAdviceRows applies to the stored prefix; both sides must
// be treated alike or no row is found.
std::string Upper(const std::string& s) { return kv::ToUpper(kv::Trim(s)); }

long GroupOf(const db::Connection& cnMst, std::int64_t actId) {
    return masters::AccountGroup(cnMst, static_cast<long>(actId));
}

// The open year's vouchers of the kind, for their numbers.
document::DocKind AdviceVouchers(const document::DocScope& scope, int docId) {
    return {document::kFile1, scope.newId, scope.oldId, docId};
}

// Cash, bank and the nominal accounts never carry open items.
bool TakesNoBills(const db::Connection& cnMst, std::int64_t actId) {
    return masters::IsAccountOfKind(cnMst, static_cast<long>(actId), masters::kUnadjustedKinds);
}

// Gives back what the saved lines of the voucher settled, except on keepParty.
void ReverseSavedLines(const document::DocFiles& files, const document::DocScope& scope, const PayVoucher& v,
                       std::int64_t keepParty) {
    // Works from the stored File2 rows, so it must run before they are deleted. A keepParty of 0
    // spares no party.
    for (const rows::File2& line : rows::LoadOf<rows::File2>(files.cnTrn, v.head.key)) {
        if (line.ActId == keepParty || TakesNoBills(files.cnMst, line.ActId)) continue;
        billwise::BwDoc doc = AdviceDoc(scope, v, line.ActId, scope.today);
        // AdviceDoc fills in the voucher's present amount, which may have been edited; what has to
        // be undone is the amount saved on the line.
        doc.amount = line.Amt;
        billwise::ReverseAdjustment(files.cnTrn, doc);
    }
}

}  // namespace

// Identifies the voucher to the billwise functions by company, kind, prefix and number, so these
// must be the stored ones when an earlier settlement is reversed.
billwise::BwDoc AdviceDoc(const document::DocScope& scope, const PayVoucher& v, std::int64_t partyId,
                          const kv::Date& dueDate) {
    billwise::BwDoc d;
    d.newId = scope.newId;
    d.oldId = scope.oldId;
    d.locId = scope.locId;
    d.actId = partyId;
    d.ownSide = v.PartySide();
    // A voucher settles items of the opposite side: a party side of "1" looks for items on "2",
    // and any other side for items on "1".
    d.itemSide = d.ownSide == "1" ? "2" : "1";
    d.docId = static_cast<std::int16_t>(v.head.docId);
    d.docPref = v.head.docPref;
    d.docNo = v.head.docNo;
    d.docDate = v.head.docDate;
    d.dueDate = dueDate;
    d.file1Id = v.head.key;
    d.amount = v.amount;
    return d;
}

std::string LatestAdvicePrefix(const document::DocFiles& files, const document::DocScope& scope, int docId) {
    const auto newest = document::FindNewestDoc(files.cnTrn, AdviceVouchers(scope, docId));
    // Without any voucher of the kind yet, the prefix is empty.
    return newest ? newest->prefix : std::string();
}

long NextAdviceNo(const document::DocFiles& files, const document::DocScope& scope, const std::string& prefix,
                  int docId) {
    return document::NextDocNo(files.cnTrn, AdviceVouchers(scope, docId), prefix);
}

long FindAdvice(const document::DocFiles& files, const document::DocScope& scope, const std::string& prefix,
                long docNo, int docId) {
    return document::FindDoc(files.cnTrn, AdviceVouchers(scope, docId), prefix, docNo);
}

std::optional<PayVoucher> LoadPayAdvice(const document::DocFiles& files, long file1Id) {
    const db::Connection& cnTrn = files.cnTrn;
    // The stamp is read ahead of the rows. If another desk saves in between, the stamp is the
    // older one and the next save is refused; read afterwards, it would vouch for data that was
    // never loaded.
    const std::uint64_t stamp = VoucherStamp(cnTrn, file1Id);
    const auto head = rows::Load<rows::File1>(cnTrn, file1Id);
    if (!head) return std::nullopt;
    PayVoucher v;
    v.stamp = stamp;
    v.head.docId = static_cast<int>(kv::Val(head->DocId));
    v.head.key = head->File1Id;
    v.head.isNew = false;
    v.head.docPref = head->DocPref;
    v.head.docNo = head->DocNo;
    v.head.docDate = head->DocDate.value_or(kv::Date());
    v.payById = head->ActId;
    v.narration = head->DocRmk;
    v.chqNo = head->ChqNo;
    v.chqDate = head->ChqDate;
    v.drawnBank = head->DrawnBank;
    // SavePayAdvice writes a single party line, so the first one gives both party and amount. A
    // voucher without lines keeps the defaults of PayVoucher.
    const auto lines = rows::LoadOf<rows::File2>(cnTrn, file1Id);
    if (!lines.empty()) {
        v.head.partyId = v.savedPartyId = lines.front().ActId;
        v.amount = lines.front().Amt;
    }
    // MdlsDefM links the voucher to the entry it came from. The row with the lowest key counts,
    // and a voucher without such a row has no commission entry to load.
    db::Recordset rs;
    rs.Open(cnTrn, "SELECT MdlDefMId FROM MdlsDefM WHERE EngnId = 1 AND EngnFrTrnId = ? ORDER BY MdlDefMId",
            {file1Id});
    if (!rs.Eof()) v.mdlDefMId = static_cast<long>(rs[0].ToLong());
    if (v.mdlDefMId) {
        if (const auto ref = rows::Load<rows::MdlsDefM>(cnTrn, v.mdlDefMId)) {
            v.commEntId = ref->MdlFrTrnId;
            v.mdlId = ref->MdlId;
        }
    }
    if (v.FromCommission()) {
        const auto entry = rows::Load<rows::CommEnt>(cnTrn, v.commEntId);
        // The date is only filled when both the entry and its date are there.
        if (entry && entry->CommDate) v.commDate = entry->CommDate->Format("dd/MM/yyyy");
    }
    return v;
}

// The first failing test wins, in the order party, amount, paying account, bills. A negative
// amount is refused with the same message as zero.
document::Check CheckPayAdvice(const PayVoucher& v, const billwise::AdjResult& adj) {
    using R = document::Refusal;
    if (v.head.partyId <= 0)
        return R{"cmbAct", "Please select the Account properly", "Validation Message", ui::vbInformation};
    if (v.amount <= 0)
        return R{"txtAmount", "Amount should not be zero.", "Validation Message", ui::vbInformation};
    if (v.payById <= 0)
        return R{"cmbActName", "Please select the Account Name", "Validation Message", ui::vbInformation};
    if (const auto refusal = billwise::CheckAdjustment(adj))
        return R{"", refusal->text, "Validation Message", ui::vbInformation};
    return std::nullopt;
}

// Loads the full row and changes only Commission, so the entry's other columns are written back as
// they were read.
void SetCommission(db::Connection& cnTrn, long commEntId, double amount) {
    // An entry another desk deleted since the payment was loaded: the edit is stale.
    auto entry = rows::Load<rows::CommEnt>(cnTrn, commEntId);
    if (!entry) throw DocumentChanged();
    entry->Commission = amount;
    rows::Update(cnTrn, *entry);
}

void DeleteCommission(db::Connection& cnTrn, long commEntId) {
    rows::Delete<rows::CommEnt>(cnTrn, commEntId);
}

// Works on the copy w and hands it back to v only after the commit, so an exception on the way
// leaves the caller's voucher as it was.
void SavePayAdvice(const document::DocFiles& files, const document::DocScope& scope, PayVoucher& v,
                   const billwise::AdjResult& adj) {
    const db::Connection& cnMst = files.cnMst;
    db::Connection& cnTrn = files.cnTrn;
    const kv::Date& today = scope.today;
    db::Transaction t(cnTrn);
    PayVoucher w = v;
    if (!w.head.isNew) {
        // A voucher marked as stored but without a key is treated like a deleted one.
        const auto saved = w.head.key > 0 ? rows::Load<rows::File1>(cnTrn, w.head.key) : std::nullopt;
        if (!saved) throw document::DocumentGone();
        // A stamp of 0 means none was taken, and the comparison is left out.
        if (w.stamp != 0 && VoucherStamp(cnTrn, w.head.key) != w.stamp) throw DocumentChanged();
        // An edit keeps the stored prefix and number whatever v holds, because the reversal below
        // finds the old settlements by them.
        w.head.docPref = saved->DocPref;
        w.head.docNo = saved->DocNo;
        // Kept on the same party, the edit listing saves what changed; any
        // other party the voucher stood on gets its bills back first.
        const bool edit = adj.mode == billwise::Mode::Edit;
        // Saving in edit mode on party 7 spares the lines of party 7 and reverses those of any
        // other; in other modes the 0 has all lines reversed. This has to come before the lines
        // are deleted.
        ReverseSavedLines(files, scope, w, edit ? w.head.partyId : 0);
        document::DeleteVoucherLines(cnTrn, w.head.key);
    }
    const std::string partySide = w.PartySide();
    document::VoucherHead head;
    head.docId = w.head.docId;
    head.docPref = w.head.docPref;
    head.docNo = w.head.docNo;
    head.docDate = w.head.docDate;
    head.grpId = GroupOf(cnMst, w.payById);
    head.actId = static_cast<long>(w.payById);
    // The header carries the other side of the entry: with the party on "1" the paying account
    // stands on "2", for the same amount.
    head.effect = partySide == "1" ? "2" : "1";
    head.amount = w.amount;
    head.remark = w.narration;
    head.chqNo = w.chqNo;
    head.chqDate = w.chqDate;
    // Only a receipt voucher keeps its drawn bank; other kinds store 0.
    head.drawnBank = w.head.docId == kReceiptVoucher ? w.drawnBank : 0;
    head.locId = scope.locId;
    head.linkId = 0;
    head.userId = scope.userId;
    // Another desk may have taken the number since it was proposed.
    w.head.key = document::WriteVoucherHead(cnTrn, scope, head, w.head.isNew ? 0 : w.head.key,
                                            {.refuseGone = true, .freeNumber = true});
    // The number may have changed while the head was written. It is taken over before AdviceDoc
    // reads it below, so the settlements are filed under the number the voucher really has.
    w.head.docNo = head.docNo;
    document::AddVoucherLine(cnTrn, w.head.key,
                             {.grpId = GroupOf(cnMst, w.head.partyId),
                              .actId = static_cast<long>(w.head.partyId),
                              .effect = partySide,
                              .amount = w.amount,
                              .chqDate = today,
                              .personId = static_cast<long>(w.head.partyId)});

    // Throws when the entry is gone, which abandons the whole save before anything is committed.
    if (w.FromCommission()) SetCommission(cnTrn, w.commEntId, w.amount);

    billwise::SaveAdjustment(cnMst, cnTrn, AdviceDoc(scope, w, w.head.partyId, today), adj);
    // Taken after the last write, so that it covers this save and the same window can save again
    // without being taken for stale.
    w.stamp = VoucherStamp(cnTrn, w.head.key);
    t.Commit();
    w.savedPartyId = w.head.partyId;
    w.head.isNew = false;
    v = w;
}

// Only the key of the shown voucher is used; the rest comes from the stored one.
void DeletePayAdvice(const document::DocFiles& files, const document::DocScope& scope,
                     const PayVoucher& shown) {
    db::Connection& cnTrn = files.cnTrn;
    db::Transaction t(cnTrn);
    // What goes is read here, not taken from the window's copy another desk may have outdated.
    const std::optional<PayVoucher> stored =
        shown.head.key > 0 ? LoadPayAdvice(files, shown.head.key) : std::nullopt;
    if (!stored) throw document::DocumentGone();
    const PayVoucher& v = *stored;
    // Comes first, as the reversal needs the File2 rows that are deleted two steps further on.
    ReverseSavedLines(files, scope, v, 0);
    rows::DeleteOf<rows::File3>(cnTrn, v.head.key);
    rows::DeleteOf<rows::File2>(cnTrn, v.head.key);
    rows::Delete<rows::File1>(cnTrn, v.head.key);
    if (v.mdlDefMId) rows::Delete<rows::MdlsDefM>(cnTrn, v.mdlDefMId);
    if (v.FromCommission()) DeleteCommission(cnTrn, v.commEntId);
    t.Commit();
}

// Names the table and key column that FillAdviceRows inserts into, so the run passed there should
// be made here.
report::WorkRun AdviceWorkRun() { return report::WorkRun("BWAdjR", "BWAdjRId"); }

// Writes one row per settled bill and repeats the voucher's values on each: a voucher of 500 that
// settles 300 and 200 gives two rows with VchAmt 500 and AdjAmt 300 and 200.
long FillAdviceRows(const document::DocFiles& files, const document::DocScope& scope, const PayVoucher& v,
                    report::WorkRun& run) {
    const db::Connection& cnTrn = files.cnTrn;
    db::Connection& cnWork = files.cnWork;
    db::Recordset adj;
    adj.Open(cnTrn,
             "SELECT AgA1Id, AdjAmt FROM AgA2 WHERE NewId = ? AND OldId = ? AND Ucase(trim(DocPref)) = ? "
             "AND DocNo = ? AND DocId = ? ORDER BY AgA2Id",
             {scope.newId, scope.oldId, Upper(v.head.docPref), v.head.docNo, v.head.docId});
    // Read first: the work file's write lock is not held while the year file is read.
    struct Bill {
        std::string type, pref;
        long long no = 0;
        db::Value date;
        double amount = 0, adjusted = 0;
    };
    std::vector<Bill> bills;
    for (; !adj.Eof(); adj.MoveNext()) {
        db::Recordset item;
        item.Open(cnTrn, "SELECT DocId, DocPref, DocNo, DocDate, DocAmt FROM AgA1 WHERE AgA1Id = ?",
                  {adj["AgA1Id"].ToLong()});
        // A settlement whose AgA1 item no longer exists is passed over, so the printed settlements
        // can add up to less than the voucher.
        if (item.Eof()) continue;
        Bill b;
        b.type = GetDocType(static_cast<std::int16_t>(item["DocId"].ToInt())).code();
        b.pref = item["DocPref"].ToString();
        b.no = item["DocNo"].ToLong();
        // A bill without a date is stored with a null date instead of being converted.
        b.date =
            item["DocDate"].value().IsMissing() ? db::Value(db::Null{}) : db::Value(item["DocDate"].ToDate());
        b.amount = item["DocAmt"].ToDouble();
        b.adjusted = adj["AdjAmt"].ToDouble();
        bills.push_back(std::move(b));
    }
    // All rows of the print share the id that Renew hands in. With no bills settled, nothing is
    // inserted.
    return run.Renew(cnWork, [&](long id) {
        for (const Bill& b : bills)
            cnWork.Execute(
                "INSERT INTO BWAdjR (BWAdjRId, AdvType, VchPref, VchNo, VchDate, VchAmt, BillType, BillPref, "
                "BillNo, "
                "BillDate, BillAmt, AdjAmt) VALUES (?, 'Reciept', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                {id, kv::Trim(v.head.docPref), v.head.docNo, v.head.docDate, v.amount, b.type, b.pref, b.no,
                 b.date, b.amount, b.adjusted});
    });
}

}  // namespace vouchers
