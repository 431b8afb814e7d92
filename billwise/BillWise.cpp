/*
 * Lists the open items a document can settle and saves the allocation made on that listing. An
 * AgA1 item holds an open amount and an adjustment ties a document to an item it settles; a
 * document's own item holds the part of its amount not set against other items. ListAdjustment
 * builds the listing, AutoAdjust, SetOnAccount or a window changes it, and CheckAdjustment judges
 * it. Others may save in between, so the listing carries the amounts it was built from and
 * SaveAdjustment compares them with the database before it writes. The three functions that write
 * throw unless the caller has a transaction open.
 */
#include "billwise/BillWise.h"

#include <cmath>

#include "billwise/BillWiseRows.h"
#include "masters/Lookups.h"
#include "platform/base/Text.h"
#include "platform/db/Keys.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Constants.h"
#include "rules/Accounts.h"
#include "rules/Decimals.h"
#include "rules/DocType.h"
#include "rules/LockClash.h"

namespace billwise {

namespace {

double R(double v) { return RoundTo(v, kAmountDecimals); }
// Amounts are kept to the paise: anything closer than half a paisa is equal.
constexpr double kHalfPaisa = 0.005;

std::string ItemDocNo(db::Recordset& rs) {
    // -1 is the DocId that OpeningBalanceDoc gives, and such an item shows no number. Otherwise
    // prefix B and number 12 give B12.
    if (rs["DocId"].ToInt() == -1) return {};
    return rs["DocPref"].ToString() + std::to_string(rs["DocNo"].ToLong());
}

std::string DateText(const db::Value& v) {
    return v.IsMissing() ? std::string() : v.ToDate().Format("dd-MM-yyyy");
}

// Fills what the item itself tells; the amounts, aga2Id and loaded are left to the caller, as they
// depend on the listing's mode.
AdjRow RowOfItem(db::Recordset& rs) {
    AdjRow r;
    r.date = DateText(rs["DocDate"].value());
    r.docNo = ItemDocNo(rs);
    r.type = GetDocType(static_cast<std::int16_t>(rs["DocId"].ToInt())).code();
    r.drCr = kv::Trim(rs["ActEffect"].ToString()) == "1" ? "Dr" : "Cr";
    r.aga1Id = rs["AgA1Id"].ToLong();
    return r;
}

// The pending items of the other side, oldest first, less those already listed.
void AppendPending(const db::Connection& cnTrn, const BwDoc& doc, Listing& l) {
    db::Recordset rs;
    rs.Open(cnTrn,
            "SELECT * FROM AgA1 WHERE ActId = ? AND ActEffect = ? AND NewId = ? AND OldId = ? "
            "ORDER BY DocDate, AgA1Id",
            {static_cast<long long>(doc.actId), doc.itemSide, doc.newId, doc.oldId});
    for (; !rs.Eof(); rs.MoveNext()) {
        const std::int64_t item = rs["AgA1Id"].ToLong();
        bool listed = false;
        // In Edit mode the items this document already settles are listed first, with their
        // pending part included. Without this test they would appear twice and could be allocated
        // twice.
        for (const AdjRow& r : l.rows) listed = listed || r.aga1Id == item;
        if (listed) continue;
        const double pending = BillPending(cnTrn, item);
        if (pending <= 0) continue;
        AdjRow r = RowOfItem(rs);
        r.amount = pending;
        l.rows.push_back(std::move(r));
    }
}

std::string AccountName(const db::Connection& cnMst, std::int64_t actId) {
    db::Recordset rs;
    rs.Open(cnMst, "SELECT ActName FROM ActMst WHERE ActId = ?", {static_cast<long long>(actId)});
    return rs.Eof() ? std::string() : rs[0].ToString();
}

std::int64_t ActGroup(const db::Connection& cnMst, std::int64_t actId) {
    return masters::AccountGroup(cnMst, static_cast<long>(actId));
}

// The document's own amounts as they stand: its own item's amount plus its own
// adjustments, and what others adjusted against its own item.
struct OwnAmounts {
    double preAmt = 0, adjBy = 0;
};

// Works out preAmt and adjBy the same way as ListEdit, so that SaveAdjustment can compare the two.
// A change to one must be made in the other, or each edit would end in a SaveClash.
OwnAmounts CurrentOwnAmounts(const db::Connection& cnTrn, const BwDoc& doc) {
    OwnAmounts a;
    const DocKey key = KeyOf(doc);
    if (const std::int64_t own = FindOwnItem(cnTrn, key, doc.ownSide)) {
        a.preAmt = ItemAmount(cnTrn, own);
        a.adjBy = AdjustedAgainst(cnTrn, own);
    }
    for (const Adjustment& adj : DocAdjustments(cnTrn, key, doc.ownSide)) a.preAmt += adj.adjAmt;
    a.preAmt = R(a.preAmt);
    return a;
}

Listing ListNew(const db::Connection& cnMst, const db::Connection& cnTrn, const BwDoc& doc) {
    Listing l;
    l.mode = Mode::New;
    l.accountName = AccountName(cnMst, doc.actId);
    l.preAmt = doc.amount;
    AppendPending(cnTrn, doc, l);
    l.total = R(doc.amount);
    // Proposes an allocation from the oldest item on: 2500 against three items of 1000 gives 1000,
    // 1000 and 500.
    double remaining = doc.amount;
    for (AdjRow& r : l.rows) {
        if (remaining <= 0) break;
        r.adjusted = std::min(remaining, r.amount);
        remaining = R(remaining - r.adjusted);
    }
    return l;
}

Listing ListEdit(const db::Connection& cnMst, const db::Connection& cnTrn, const BwDoc& doc) {
    Listing l;
    l.mode = Mode::Edit;
    l.accountName = AccountName(cnMst, doc.actId);
    const DocKey key = KeyOf(doc);
    const std::int64_t own = FindOwnItem(cnTrn, key, doc.ownSide);
    l.preAmt = own ? ItemAmount(cnTrn, own) : 0;
    for (const Adjustment& adj : DocAdjustments(cnTrn, key, doc.ownSide)) {
        l.preAmt += adj.adjAmt;
        db::Recordset rs;
        rs.Open(cnTrn, "SELECT * FROM AgA1 WHERE AgA1Id = ?", {static_cast<long long>(adj.aga1Id)});
        AdjRow r;
        // If the item is not found the row has no date, number or type, but it still gets both ids
        // and its amounts below.
        if (!rs.Eof()) r = RowOfItem(rs);
        r.aga1Id = adj.aga1Id;
        // The row's ceiling is what this document already took plus what is still pending: 400
        // taken and 500 pending allow up to 900.
        r.amount = R(adj.adjAmt + BillPending(cnTrn, adj.aga1Id));
        r.adjusted = R(adj.adjAmt);
        r.aga2Id = adj.aga2Id;
        r.loaded = adj.adjAmt;
        l.rows.push_back(std::move(r));
    }
    l.preAmt = R(l.preAmt);
    // Must follow the loop above, since AppendPending leaves out the items it finds in the rows.
    AppendPending(cnTrn, doc, l);
    l.adjBy = own ? AdjustedAgainst(cnTrn, own) : 0;
    // The total is the amount now being saved, while preAmt is the amount as stored. Their
    // difference is how SaveAdjustment learns that the document's amount was edited.
    l.total = R(doc.amount);
    return l;
}

}  // namespace

BwDoc OpeningBalanceDoc(std::int16_t newId, std::int16_t oldId, std::int16_t locId, const kv::Date& yearStart,
                        std::int64_t actId, double signedAmount) {
    BwDoc d;
    d.newId = newId;
    d.oldId = oldId;
    d.locId = locId;
    d.actId = actId;
    // A balance of -1500 becomes an amount of 1500 on side 2 that settles items of side 1. Zero
    // counts as side 1.
    d.ownSide = signedAmount < 0 ? "2" : "1";
    d.itemSide = signedAmount < 0 ? "1" : "2";
    d.docId = -1;
    d.docNo = 0;
    d.docDate = d.dueDate = yearStart;
    d.file1Id = 0;
    d.amount = R(std::fabs(signedAmount));
    return d;
}

Listing ListAdjustment(const db::Connection& cnMst, const db::Connection& cnTrn, const BwDoc& doc,
                       int status) {
    // Status 1 means a new document; any other value lists it as an edit.
    return status == 1 ? ListNew(cnMst, cnTrn, doc) : ListEdit(cnMst, cnTrn, doc);
}

double AdjustedTotal(const Listing& l) {
    double sum = 0;
    for (const AdjRow& r : l.rows) sum += r.adjusted;
    return R(sum);
}

// What is still free to allocate: a total of 1000 with 200 adjusted by others and 500 allocated
// leaves 300. Below zero means too much is allocated.
double Unadjusted(const Listing& l) { return R(l.total - l.adjBy - AdjustedTotal(l)); }

void AutoAdjust(Listing& l) {
    // What others adjusted against this document is already used up. A total of 1000 with 200 so
    // used leaves 800, which two rows of 500 take as 500 and 300.
    double amount = R(l.total - l.adjBy);
    for (AdjRow& r : l.rows) r.adjusted = 0;
    for (AdjRow& r : l.rows) {
        if (amount <= 0) break;
        r.adjusted = std::min(amount, r.amount);
        amount = R(amount - r.adjusted);
    }
}

// Switching it off leaves the amounts as they are, so an earlier allocation does not come back.
void SetOnAccount(Listing& l, bool on) {
    l.chZero = on;
    if (on)
        for (AdjRow& r : l.rows) r.adjusted = 0;
}

// For example a total of 800 when others have adjusted 1000 against the document. Unadjusted is
// then -200 even with nothing allocated, and CheckAdjustment refuses.
bool NeedsGiveBack(const Listing& l) { return l.total < l.adjBy; }

std::optional<Refusal> CheckAdjustment(const Listing& l) {
    if (Unadjusted(l) < 0) return Refusal{"Amount is not adjusted properly"};
    for (std::size_t i = 0; i < l.rows.size(); ++i)
        if (l.rows[i].adjusted > l.rows[i].amount + kHalfPaisa)
            return Refusal{"Amount is greater than Doc Amount.", static_cast<int>(i) + 1};
    if (std::fabs(Unadjusted(l) + AdjustedTotal(l) + l.adjBy - l.total) >= kHalfPaisa)
        return Refusal{"Amount is not adjusted properly"};
    return std::nullopt;
}

std::string SaveClashText() { return "(Saving bill wise) " + LockClashText(); }

SaveClash::SaveClash() : db::Error(db::ErrorKind::LockClash, SaveClashText(), "Kestravon.BillWise") {}

namespace detail {
void RequireTransaction(const db::Connection& cn) {
    if (cn.TransLevel() == 0)
        throw db::Error(db::ErrorKind::Other, "no transaction is active", "Kestravon.BillWise");
}
}  // namespace detail

void SaveAdjustment(const db::Connection& cnMst, db::Connection& cnTrn, const BwDoc& doc,
                    const AdjResult& result) {
    // Inside the caller's transaction, with no level of its own: each refusal
    // comes before the first write, and any later failure fails the caller's save.
    detail::RequireTransaction(cnTrn);
    AdjResult res = result;
    // Zeroing the rows here, on the copy, makes the loop below delete the adjustments the document
    // had.
    if (res.chZero) SetOnAccount(res, true);

    // What the user allocated must still be there to take.
    for (const AdjRow& r : res.rows) {
        if (r.adjusted <= 0) continue;
        // BillPending does not count what this document already took, so its stored adjustment is
        // added back before the comparison. Otherwise saving an unchanged edit could clash with
        // itself.
        const double own = r.aga2Id ? AdjustmentAmount(cnTrn, r.aga2Id) : 0;
        if (R(BillPending(cnTrn, r.aga1Id) + own) + kHalfPaisa < r.adjusted) throw SaveClash();
    }
    if (res.mode == Mode::Edit) {
        // An edit is worked out as a change from the listed amounts, so it is refused if the
        // document's own item or adjustments, or those against it, have changed since.
        const OwnAmounts now = CurrentOwnAmounts(cnTrn, doc);
        if (std::fabs(now.preAmt - res.preAmt) >= kHalfPaisa ||
            std::fabs(now.adjBy - res.adjBy) >= kHalfPaisa)
            throw SaveClash();
    }

    const std::int64_t grpId = doc.grpId > 0 ? doc.grpId : ActGroup(cnMst, doc.actId);
    const DocKey key = KeyOf(doc);
    for (const AdjRow& r : res.rows) {
        // A row set to 0 loses its stored adjustment; a row that never had one needs no write.
        if (r.adjusted == 0 && r.aga2Id) DeleteAdjustment(cnTrn, r.aga2Id);
        if (r.adjusted <= 0) continue;
        Adjustment a;
        a.aga2Id = r.aga2Id;
        a.aga1Id = r.aga1Id;
        a.key = key;
        a.side = doc.ownSide;
        a.docDate = doc.docDate;
        a.dueDate = doc.dueDate;
        a.file1Id = doc.file1Id;
        a.grpId = grpId;
        a.docAmt = R(res.total);
        a.adjAmt = R(r.adjusted);
        WriteAdjustment(cnTrn, a);
    }

    // How much the own item must fall. Say the document goes from 1000 to 1200 and its adjustment
    // from 400 to 500: the change is -200 + 100 = -100, so an own item of 600 rises to 700, which
    // is 1200 less 500.
    double change = R(res.preAmt - res.total);
    for (const AdjRow& r : res.rows) change = R(change + r.adjusted - r.loaded.value_or(0));
    const double unadjusted = Unadjusted(res);

    OpenItem item;
    item.key = key;
    item.side = doc.ownSide;
    item.docDate = doc.docDate;
    item.dueDate = doc.dueDate;
    item.file1Id = doc.file1Id;
    item.grpId = grpId;
    const std::int64_t own = FindOwnItem(cnTrn, key, doc.ownSide);
    if (res.mode == Mode::New) {
        // A new document that is allocated in full gets no item of its own.
        if (unadjusted <= 0) return;
        item.aga1Id = own;
        item.docAmt = unadjusted;
        // An own item that already exists is written again with its ext carried over.
        item.ext = Ref8(own ? ItemExt(cnTrn, own) : std::string());
        WriteItem(cnTrn, item);
        return;
    }
    // The document was allocated in full until now. It gets an item once part of it comes free, as
    // when 1000 fully adjusted is cut to 700.
    if (!own) {
        if (unadjusted > 0) {
            item.docAmt = unadjusted;
            item.ext = Ref8("");
            WriteItem(cnTrn, item);
        }
        return;
    }
    item.aga1Id = own;
    // Moved by the change rather than set to unadjusted, because the item's amount includes what
    // others adjusted against it and unadjusted has that taken off.
    item.docAmt = R(ItemAmount(cnTrn, own) - change);
    item.ext = Ref8(ItemExt(cnTrn, own));
    if (std::fabs(item.docAmt) < kHalfPaisa)
        DeleteItem(cnTrn, own);
    else
        WriteItem(cnTrn, item);
}

// Takes away the document's adjustments and then its own items. OwnItems goes by the key alone, so
// it is not bound to one side as FindOwnItem is. Unlike SaveAdjustment it opens a transaction
// level of its own inside the caller's.
void ReverseAdjustment(db::Connection& cnTrn, const BwDoc& doc) {
    detail::RequireTransaction(cnTrn);
    db::Transaction t(cnTrn);
    const DocKey key = KeyOf(doc);
    DeleteDocAdjustments(cnTrn, key, {});
    for (const std::int64_t own : OwnItems(cnTrn, key)) RemoveItem(cnTrn, own);
    t.Commit();
}

// Fits the adjustments others made against this document into its smaller amount. With 800 and
// adjustments of 500, 400 and 300, the first stays, the second is cut to 300 and gives back 100,
// and the third is cut to 0 and gives back 300.
void SaveNegative(db::Connection& cnTrn, const BwDoc& doc) {
    detail::RequireTransaction(cnTrn);
    db::Transaction t(cnTrn);
    const DocKey key = KeyOf(doc);
    const std::int64_t own = FindOwnItem(cnTrn, key, doc.ownSide);
    if (own) {
        double remaining = R(doc.amount);
        for (const Adjustment& a : AdjustmentsAgainst(cnTrn, own)) {
            // Kept whole while it fits, so no settling document gets an item of 0.
            if (a.adjAmt <= remaining + kHalfPaisa) {
                remaining = R(remaining - a.adjAmt);
                continue;
            }
            // Only the part that no longer fits is given back. After the first cut nothing
            // remains, so later adjustments are given back whole.
            GiveBack(cnTrn, a, R(a.adjAmt - remaining), Ref8(a.ext), true);
            SetAdjustmentAmount(cnTrn, a.aga2Id, remaining);
            remaining = 0;
        }
        DeleteSpentAdjustments(cnTrn, own);
        // The item takes the full amount, because the document's own adjustments are deleted next
        // and no longer use any of it.
        SetItemAmount(cnTrn, own, doc.amount);
    }
    DeleteDocAdjustments(cnTrn, key, doc.ownSide);
    t.Commit();
}

}  // namespace billwise
