/*
 * Saves, loads and deletes vouchers that stand on one party, and keeps the party's bill-wise items
 * in step with them. SaveVoucher writes a File1 head, one File2 party line and one File3 row under
 * it; saving and deleting each run in one transaction. Both first call ReverseSavedLines, on a
 * save only for an edit, while the old lines are still stored, because the reversal is built from
 * them. AdviceDoc turns a voucher into the document the adjustment functions work on.
 * FillAdviceRows copies the bills a voucher settled to the work file for printing.
 */
#include "billwise/PayAdvice.h"

#include "masters/Lookups.h"
#include "platform/base/Text.h"
#include "platform/db/Keys.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "rules/DocType.h"
#include "rules/rows/CrossRefRows.h"
#include "rules/rows/VoucherRows.h"
#include "shell/WorkingContext.h"

namespace billwise {

namespace {

// Has to match the Ucase(trim(DocPref)) in the queries below: a prefix typed as " ab " then finds
// vouchers stored under "AB". A prefix passed without it could miss them.
std::string Upper(const std::string& s) { return kv::ToUpper(kv::Trim(s)); }

long GroupOf(const db::Connection& cnMst, std::int64_t actId) {
    return masters::AccountGroup(cnMst, static_cast<long>(actId));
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
        // The saved line's amount replaces the voucher's: during an edit v already holds the new
        // figure, while the bills were settled with the old one.
        doc.amount = line.Amt;
        ReverseAdjustment(cnTrn, doc);
    }
}

}  // namespace

VoucherGone::VoucherGone() : db::Error(db::ErrorKind::RowGone, kVoucherGoneText, "Kestravon.PayAdvice") {}

// The company-year and location come from the open context and not from the voucher, so the
// context must be the voucher's own. The items to settle stand on the side opposite to the
// party's: own side "1" gives item side "2", any other gives "1".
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

// The newest date wins, and on the same day the highest File1Id. Empty when the company-year has
// no voucher of this type.
std::string LatestPrefix(const db::Connection& cnTrn, int docId) {
    const auto& c = Ctx();
    db::Recordset rs;
    rs.Open(cnTrn,
            "SELECT DocPref FROM File1 WHERE DocId = ? AND NewId = ? AND OldId = ? "
            "ORDER BY DocDate DESC, File1Id DESC",
            {std::to_string(docId), c.intNewId, c.intOldId});
    return rs.Eof() ? std::string() : rs[0].ToString();
}

// One above the highest number under the prefix, so gaps are not refilled: with 1, 2 and 5 saved,
// the next is 6. It reserves nothing; SaveVoucher checks the number again.
long NextVoucherNo(const db::Connection& cnTrn, const std::string& prefix, int docId) {
    const auto& c = Ctx();
    db::Recordset rs;
    rs.Open(cnTrn,
            "SELECT MAX(DocNo) FROM File1 WHERE NewId = ? AND OldId = ? AND Ucase(trim(DocPref)) = ? "
            "AND DocId = ?",
            {c.intNewId, c.intOldId, Upper(prefix), std::to_string(docId)});
    return static_cast<long>((rs.Eof() ? 0 : rs[0].ToLong()) + 1);
}

// Returns the lowest File1Id when several vouchers share the number, and 0 for none, the same
// value that marks an unsaved voucher in PayVoucher::file1Id.
long FindVoucher(const db::Connection& cnTrn, const std::string& prefix, long docNo, int docId) {
    const auto& c = Ctx();
    db::Recordset rs;
    rs.Open(cnTrn,
            "SELECT File1Id FROM File1 WHERE NewId = ? AND OldId = ? AND Ucase(trim(DocPref)) = ? "
            "AND DocNo = ? AND DocId = ? ORDER BY File1Id",
            {c.intNewId, c.intOldId, Upper(prefix), docNo, std::to_string(docId)});
    return rs.Eof() ? 0 : static_cast<long>(rs[0].ToLong());
}

// Empty when the head row does not exist. Party and amount come from the first line alone, as
// SaveVoucher writes just one; a head without lines keeps the defaults for both.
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
    // The link row, if there is one, ties the voucher to the entry it was made from. It is read
    // before FromCommission is asked, so that commEntId and mdlId are already filled; of several
    // links the lowest key counts.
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
        db::Recordset c;
        c.Open(cnTrn, "SELECT CommDate FROM CommEnt WHERE CommEntId = ?", {v.commEntId});
        // Kept as text for display. A missing entry or an empty date leaves commDate untouched.
        if (!c.Eof() && !c[0].value().IsMissing()) v.commDate = c[0].ToDate().Format("dd/MM/yyyy");
    }
    return v;
}

void SetCommission(db::Connection& cnTrn, long commEntId, double amount) {
    cnTrn.Execute("UPDATE CommEnt SET Commission = ? WHERE CommEntId = ?", {amount, commEntId});
}

void DeleteCommission(db::Connection& cnTrn, long commEntId) {
    cnTrn.Execute("DELETE FROM CommEnt WHERE CommEntId = ?", {commEntId});
}

// All changes are made on the copy w, which goes back to v only after the commit. When anything
// throws, the caller's voucher still has its old key, number and party, and the save can be tried
// again.
void SaveVoucher(const db::Connection& cnMst, db::Connection& cnTrn, PayVoucher& v, const AdjResult& adj,
                 const kv::Date& today) {
    const auto& c = Ctx();
    db::Transaction t(cnTrn);
    PayVoucher w = v;
    rows::File1 head;
    if (w.file1Id == 0) {
        // Another desk may have taken the number since it was proposed.
        if (FindVoucher(cnTrn, w.docPref, w.docNo, w.docId))
            w.docNo = NextVoucherNo(cnTrn, w.docPref, w.docId);
        w.file1Id = db::NextKey(cnTrn, "File1", "File1Id");
        head.DocId = std::to_string(w.docId);
        head.DocPref = w.docPref;
        head.DocNo = w.docNo;
    } else {
        const auto saved = rows::Load<rows::File1>(cnTrn, w.file1Id);
        if (!saved) throw VoucherGone();
        // The stored head is the base, so columns not set below survive the edit. Prefix and
        // number are also taken from it: an edit cannot renumber a voucher, and the reversal that
        // follows needs the number its adjustments were saved under.
        head = *saved;
        w.docPref = saved->DocPref;
        w.docNo = saved->DocNo;
        // Kept on the same party, the edit listing saves what changed; any
        // other party the voucher stood on gets its bills back first.
        const bool edit = adj.mode == Mode::Edit;
        // Has to run before the deletes, since it reads the File2 lines they remove. A keepParty
        // of 0 spares no party. Example: a voucher saved on party 40 and now on 52 has 40 reversed
        // in either mode.
        ReverseSavedLines(cnMst, cnTrn, w, edit ? w.partyId : 0, today);
        rows::DeleteOf<rows::File3>(cnTrn, w.file1Id);
        rows::DeleteOf<rows::File2>(cnTrn, w.file1Id);
    }
    head.File1Id = w.file1Id;
    head.NewId = c.intNewId;
    head.OldId = c.intOldId;
    head.SttsId = c.strSttsId;
    head.SManId = 0;
    head.LocId = c.intLocId;
    head.DocDate = w.docDate;
    head.DocTime = "00:00";
    head.GrpId = GroupOf(cnMst, w.payById);
    head.ActId = static_cast<long>(w.payById);
    const std::string partySide = w.PartySide();
    // The head posts the other half of the entry: with the party on side "1" the paying or
    // receiving account gets "2", and the reverse.
    head.ActEffect = partySide == "1" ? "2" : "1";
    head.DocAmt = w.amount;
    head.DocRmk = w.narration;
    head.ChqNo = w.chqNo;
    head.ChqDate = w.chqDate;
    // Only a receipt keeps a drawn bank; any other voucher type stores 0, even if w still carries
    // one.
    head.DrawnBank = w.docId == kReceiptVoucher ? w.drawnBank : 0;
    head.LnId = 0;
    head.LinkId = 0;
    head.UserId = c.intUserId;
    // v tells new from edit here, because w.file1Id has been set by now in both cases.
    if (v.file1Id == 0)
        rows::Insert(cnTrn, head);
    else
        rows::Update(cnTrn, head);

    rows::File2 line;
    // An edit deletes the old line and inserts a new one, so File2Id and File3Id may differ after
    // each save and should not be kept elsewhere.
    line.File2Id = db::NextKey(cnTrn, "File2", "File2Id");
    line.File1Id = w.file1Id;
    line.GrpId = GroupOf(cnMst, w.partyId);
    line.ActId = static_cast<long>(w.partyId);
    line.ActEffect = partySide;
    line.Amt = w.amount;
    line.ChqDate = today;
    rows::Insert(cnTrn, line);
    rows::File3 person;
    person.File3Id = db::NextKey(cnTrn, "File3", "File3Id");
    person.File2Id = line.File2Id;
    person.File1Id = w.file1Id;
    person.PersId = line.ActId;
    person.ActEffect = partySide;
    person.Amt = w.amount;
    person.ChqDate = today;
    rows::Insert(cnTrn, person);

    // The commission entry takes the voucher's amount in the same transaction, so the two cannot
    // drift apart on a failed save.
    if (w.FromCommission()) SetCommission(cnTrn, w.commEntId, w.amount);

    // Built from w, as only w has the final number and key. It comes after the reversal above, so
    // the party's items are adjusted from their released state.
    SaveAdjustment(cnMst, cnTrn, AdviceDoc(w, w.partyId, today), adj);
    t.Commit();
    w.savedPartyId = w.partyId;
    v = w;
}

// The bills are given back first, for every party on the voucher, while its lines can still be
// read. Then rows go from the innermost outwards: File3 carries the File2 key, and File2 the File1
// key. The link row and the commission entry, when present, go in the same transaction.
void DeleteVoucher(db::Connection& cnTrn, const PayVoucher& v, const kv::Date& today) {
    db::Transaction t(cnTrn);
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
    // Here DocId is passed as a number, whereas File1 holds it as text.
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
        // An adjustment whose open item no longer exists is left off the advice.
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
    // Each row written carries the run's id and repeats the voucher's own fields beside one bill.
    // A bill adjusted by two AgA2 rows appears twice, and a voucher that settled nothing writes no
    // rows.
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
