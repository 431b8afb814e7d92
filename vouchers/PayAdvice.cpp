#include "vouchers/PayAdvice.h"

#include "docs/DocNumbers.h"
#include "docs/VoucherPosting.h"
#include "masters/Lookups.h"
#include "platform/base/Text.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "rules/DocType.h"
#include "rules/rows/CrossRefRows.h"
#include "rules/rows/Rows.h"
#include "rules/rows/VoucherRows.h"
#include "shell/WorkingContext.h"

namespace billwise {

namespace {

std::string Upper(const std::string& s) { return kv::ToUpper(kv::Trim(s)); }

long GroupOf(const db::Connection& cnMst, std::int64_t actId) {
    return masters::AccountGroup(cnMst, static_cast<long>(actId));
}

// The open year's vouchers of the kind, for their numbers.
docs::DocKind Vouchers(int docId) {
    const auto& c = Ctx();
    return {docs::kFile1, c.intNewId, c.intOldId, docId};
}

// Cash, bank and the nominal accounts never carry open items.
bool TakesNoBills(const db::Connection& cnMst, std::int64_t actId) {
    return masters::IsAccountOfKind(cnMst, static_cast<long>(actId), masters::kUnadjustedKinds);
}

// Gives back what the saved lines of the voucher settled, except on keepParty.
void ReverseSavedLines(const db::Connection& cnMst, db::Connection& cnTrn, const PayVoucher& v,
                       std::int64_t keepParty, const kv::Date& today) {
    for (const rows::File2& line : rows::LoadOf<rows::File2>(cnTrn, v.file1Id)) {
        if (line.ActId == keepParty || TakesNoBills(cnMst, line.ActId)) continue;
        BwDoc doc = AdviceDoc(v, line.ActId, today);
        doc.amount = line.Amt;
        ReverseAdjustment(cnTrn, doc);
    }
}

}  // namespace

BwDoc AdviceDoc(const PayVoucher& v, std::int64_t partyId, const kv::Date& dueDate) {
    const auto& c = Ctx();
    BwDoc d;
    d.newId = c.intNewId;
    d.oldId = c.intOldId;
    d.locId = c.intLocId;
    d.actId = partyId;
    d.ownSide = v.PartySide();
    d.itemSide = d.ownSide == "1" ? "2" : "1";
    d.docId = static_cast<std::int16_t>(v.docId);
    d.docPref = v.docPref;
    d.docNo = v.docNo;
    d.docDate = v.docDate;
    d.dueDate = dueDate;
    d.file1Id = v.file1Id;
    d.amount = v.amount;
    return d;
}

std::string LatestPrefix(const db::Connection& cnTrn, int docId) {
    const auto newest = docs::FindNewestDoc(cnTrn, Vouchers(docId));
    return newest ? newest->prefix : std::string();
}

long NextVoucherNo(const db::Connection& cnTrn, const std::string& prefix, int docId) {
    return docs::NextDocNo(cnTrn, Vouchers(docId), prefix);
}

long FindVoucher(const db::Connection& cnTrn, const std::string& prefix, long docNo, int docId) {
    return docs::FindDoc(cnTrn, Vouchers(docId), prefix, docNo);
}

std::optional<PayVoucher> LoadVoucher(const db::Connection& cnTrn, long file1Id) {
    const auto head = rows::Load<rows::File1>(cnTrn, file1Id);
    if (!head) return std::nullopt;
    PayVoucher v;
    v.docId = static_cast<int>(kv::Val(head->DocId));
    v.file1Id = head->File1Id;
    v.docPref = head->DocPref;
    v.docNo = head->DocNo;
    v.docDate = head->DocDate.value_or(kv::Date());
    v.payById = head->ActId;
    v.narration = head->DocRmk;
    v.chqNo = head->ChqNo;
    v.chqDate = head->ChqDate;
    v.drawnBank = head->DrawnBank;
    const auto lines = rows::LoadOf<rows::File2>(cnTrn, file1Id);
    if (!lines.empty()) {
        v.partyId = v.savedPartyId = lines.front().ActId;
        v.amount = lines.front().Amt;
    }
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
        if (entry && entry->CommDate) v.commDate = entry->CommDate->Format("dd/MM/yyyy");
    }
    return v;
}

void SetCommission(db::Connection& cnTrn, long commEntId, double amount) {
    // An entry already gone has nothing to settle.
    auto entry = rows::Load<rows::CommEnt>(cnTrn, commEntId);
    if (!entry) return;
    entry->Commission = amount;
    rows::Update(cnTrn, *entry);
}

void DeleteCommission(db::Connection& cnTrn, long commEntId) {
    rows::Delete<rows::CommEnt>(cnTrn, commEntId);
}

void SaveVoucher(const db::Connection& cnMst, db::Connection& cnTrn, PayVoucher& v, const AdjResult& adj,
                 const kv::Date& today) {
    const auto& c = Ctx();
    db::Transaction t(cnTrn);
    PayVoucher w = v;
    if (w.file1Id != 0) {
        const auto saved = rows::Load<rows::File1>(cnTrn, w.file1Id);
        if (!saved) throw docs::DocumentGone();
        w.docPref = saved->DocPref;
        w.docNo = saved->DocNo;
        // Kept on the same party, the edit listing saves what changed; any
        // other party the voucher stood on gets its bills back first.
        const bool edit = adj.mode == Mode::Edit;
        ReverseSavedLines(cnMst, cnTrn, w, edit ? w.partyId : 0, today);
        docs::DeleteVoucherLines(cnTrn, w.file1Id);
    }
    const std::string partySide = w.PartySide();
    docs::VoucherHead head;
    head.docId = w.docId;
    head.docPref = w.docPref;
    head.docNo = w.docNo;
    head.docDate = w.docDate;
    head.grpId = GroupOf(cnMst, w.payById);
    head.actId = static_cast<long>(w.payById);
    head.effect = partySide == "1" ? "2" : "1";
    head.amount = w.amount;
    head.remark = w.narration;
    head.chqNo = w.chqNo;
    head.chqDate = w.chqDate;
    head.drawnBank = w.docId == kReceiptVoucher ? w.drawnBank : 0;
    head.locId = c.intLocId;
    head.linkId = 0;
    head.userId = c.intUserId;
    const docs::DocScope scope{
        .newId = c.intNewId, .oldId = c.intOldId, .locId = c.intLocId, .sttsId = c.strSttsId, .today = today};
    // Another desk may have taken the number since it was proposed.
    w.file1Id =
        docs::WriteVoucherHead(cnTrn, scope, head, w.file1Id, {.refuseGone = true, .freeNumber = true});
    w.docNo = head.docNo;
    docs::AddVoucherLine(cnTrn, w.file1Id,
                         {.grpId = GroupOf(cnMst, w.partyId),
                          .actId = static_cast<long>(w.partyId),
                          .effect = partySide,
                          .amount = w.amount,
                          .chqDate = today,
                          .personId = static_cast<long>(w.partyId)});

    if (w.FromCommission()) SetCommission(cnTrn, w.commEntId, w.amount);

    SaveAdjustment(cnMst, cnTrn, AdviceDoc(w, w.partyId, today), adj);
    t.Commit();
    w.savedPartyId = w.partyId;
    v = w;
}

void DeleteVoucher(db::Connection& cnTrn, const PayVoucher& shown, const kv::Date& today) {
    db::Transaction t(cnTrn);
    // What goes is read here, not taken from the window's copy another desk may have outdated.
    const std::optional<PayVoucher> stored =
        shown.file1Id > 0 ? LoadVoucher(cnTrn, shown.file1Id) : std::nullopt;
    if (!stored) throw docs::DocumentGone();
    const PayVoucher& v = *stored;
    ReverseSavedLines(Ctx().cnMst, cnTrn, v, 0, today);
    rows::DeleteOf<rows::File3>(cnTrn, v.file1Id);
    rows::DeleteOf<rows::File2>(cnTrn, v.file1Id);
    rows::Delete<rows::File1>(cnTrn, v.file1Id);
    if (v.mdlDefMId) rows::Delete<rows::MdlsDefM>(cnTrn, v.mdlDefMId);
    if (v.FromCommission()) DeleteCommission(cnTrn, v.commEntId);
    t.Commit();
}

report::WorkRun AdviceWorkRun() { return report::WorkRun("BWAdjR", "BWAdjRId"); }

long FillAdviceRows(const db::Connection& cnTrn, db::Connection& cnWork, const PayVoucher& v,
                    report::WorkRun& run) {
    const auto& c = Ctx();
    db::Recordset adj;
    adj.Open(cnTrn,
             "SELECT AgA1Id, AdjAmt FROM AgA2 WHERE NewId = ? AND OldId = ? AND Ucase(trim(DocPref)) = ? "
             "AND DocNo = ? AND DocId = ? ORDER BY AgA2Id",
             {c.intNewId, c.intOldId, Upper(v.docPref), v.docNo, v.docId});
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
        if (item.Eof()) continue;
        Bill b;
        b.type = GetDocType(static_cast<std::int16_t>(item["DocId"].ToInt())).code();
        b.pref = item["DocPref"].ToString();
        b.no = item["DocNo"].ToLong();
        b.date =
            item["DocDate"].value().IsMissing() ? db::Value(db::Null{}) : db::Value(item["DocDate"].ToDate());
        b.amount = item["DocAmt"].ToDouble();
        b.adjusted = adj["AdjAmt"].ToDouble();
        bills.push_back(std::move(b));
    }
    return run.Renew(cnWork, [&](long id) {
        for (const Bill& b : bills)
            cnWork.Execute(
                "INSERT INTO BWAdjR (BWAdjRId, AdvType, VchPref, VchNo, VchDate, VchAmt, BillType, BillPref, "
                "BillNo, "
                "BillDate, BillAmt, AdjAmt) VALUES (?, 'Reciept', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                {id, kv::Trim(v.docPref), v.docNo, v.docDate, v.amount, b.type, b.pref, b.no, b.date,
                 b.amount, b.adjusted});
    });
}

}  // namespace billwise
