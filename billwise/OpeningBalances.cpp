/*
 * Loads, totals and replaces the opening balances of a company-year, held in OpBal as signed
 * amounts with debits positive. The rows of accounts 13 and 14 are kept out of the sheet's list
 * and worked out anew on each save. SaveOpeningBalances runs in one transaction: break-ups first,
 * then the reversal of the old bill-wise items, the deletion of the old rows, and the new rows
 * with their adjustments. ListOpBalAdjustment goes through the matching steps for a single
 * account, so that its listing reflects what the save will do.
 */
#include "billwise/OpeningBalances.h"
#include "rules/rows/Rekeying.h"

#include <cmath>

#include "billwise/BillWiseRows.h"
#include "masters/AccountMaster.h"
#include "masters/Lookups.h"
#include "platform/db/Keys.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "rules/AmountLimits.h"
#include "rules/Decimals.h"
#include "rules/StoredStamp.h"
#include "rules/rows/StockSetRows.h"
#include "shell/WorkingContext.h"

namespace {

double RoundOpAmt(double v) { return RoundTo(v, kAmountDecimals); }

struct StoredBalance {
    std::int64_t actId;
    double opAmt;
};

std::vector<StoredBalance> StoredBalances(const OpBalContext& c) {
    // The balances are copied into memory, so callers can reverse items and delete rows while
    // going through them.
    std::vector<StoredBalance> out;
    db::Recordset rs;
    rs.Open(c.cnTrn, "SELECT ActId, OpAmt FROM OpBal WHERE NewId = ? AND OldId = ? ORDER BY OpBalId",
            {c.newId, c.oldId});
    for (; !rs.Eof(); rs.MoveNext()) out.push_back({rs[0].ToLong(), rs[1].ToDouble()});
    return out;
}

bool Unadjusted(const OpBalContext& c, std::int64_t actId) {
    return masters::IsAccountOfKind(c.cnMst, actId, masters::kUnadjustedKinds);
}

// Undoes the bill-wise item that the last save made of the account's balance.
void ReverseStoredItem(OpBalContext c, std::int64_t actId, double opAmt) {
    // Accounts of these kinds get no adjustment on saving either, so there is nothing to reverse.
    if (Unadjusted(c, actId)) return;
    billwise::ReverseAdjustment(
        c.cnTrn, billwise::OpeningBalanceDoc(c.newId, c.oldId, c.locId, c.yearStart, actId, opAmt));
}

std::int64_t GroupOf(const OpBalContext& c, std::int64_t actId) {
    return masters::AccountGroup(c.cnMst, static_cast<long>(actId));
}

void AddBalance(OpBalContext& c, std::int64_t actId, double opAmt, const std::string& remark) {
    const long id = db::NextKey(c.cnTrn, "OpBal", "OpBalId");
    c.cnTrn.Execute(
        "INSERT INTO OpBal (OpBalId, NewId, OldId, SttsId, DocPref, DocNo, DocDate, ActId, OpAmt, OpRmk, "
        "ActGrpId) "
        "VALUES (?, ?, ?, ?, '', 0, ?, ?, ?, ?, ?)",
        {id, c.newId, c.oldId, c.sttsId, c.yearStart, static_cast<long long>(actId), RoundOpAmt(opAmt),
         remark, static_cast<long long>(GroupOf(c, actId))});
}

}  // namespace

OpBalContext CurrentOpBalContext() {
    const auto& w = Ctx();
    // The values are matched by position, so their order must follow the fields of OpBalContext.
    return {w.cnMst351, w.cnTrn, w.cnSet, w.intNewId, w.intOldId, w.intLocId, w.dtYrFr, w.strSttsId};
}

void EnsureOpBalAccounts(const OpBalContext& c) {
    db::Connection cn = c.cnMst;
    masters::AddReservedAccount(cn, kClosingStockAccount, "Closing Stock Value", "ASST", 19, "CLSTK", c.newId,
                                c.oldId);
    masters::AddReservedAccount(cn, kOpBalDiffAccount, "Opening Balance Difference", "ASST", 19, "OPBDIF",
                                c.newId, c.oldId);
}

namespace {

std::uint64_t OpBalStamp(const OpBalContext& c) {
    // The fixed order matters: the same rows read in another order could give another stamp and
    // refuse a save for no reason.
    return StoredStamp(c.cnTrn, "SELECT * FROM OpBal WHERE NewId = ? AND OldId = ? ORDER BY OpBalId",
                       {c.newId, c.oldId});
}

}  // namespace

OpBalSheet LoadOpeningBalances(const OpBalContext& c) {
    OpBalSheet s;
    // Taken before the rows are read, so a change made in between leads to a refused save instead
    // of being overwritten unnoticed.
    s.stamp = OpBalStamp(c);
    db::Recordset rs;
    rs.Open(c.cnTrn, "SELECT COALESCE(SUM(OpAmt), 0) FROM OpBal WHERE ActId = 14 AND NewId = ? AND OldId = ?",
            {c.newId, c.oldId});
    s.stock = rs.Eof() ? 0 : RoundOpAmt(rs[0].ToDouble());
    rs.Close();
    // Accounts 13 and 14 are left out because saving derives them; as ordinary rows they would be
    // counted twice.
    rs.Open(
        c.cnTrn,
        "SELECT OpBalId, ActId, OpAmt, OpRmk FROM OpBal WHERE NewId = ? AND OldId = ? AND ActId <> 13 AND "
        "ActId <> 14 ORDER BY OpBalId",
        {c.newId, c.oldId});
    for (; !rs.Eof(); rs.MoveNext()) {
        OpBalRow r;
        r.opBalId = rs[0].ToLong();
        r.actId = rs[1].ToLong();
        const double amt = rs[2].ToDouble();
        // A stored -250 becomes 250 with "Cr", and zero becomes "Dr"; SignedAmount turns the pair
        // back into the stored sign.
        r.amount = RoundOpAmt(std::fabs(amt));
        r.drCr = amt < 0 ? "Cr" : "Dr";
        r.remark = rs[3].ToString();
        // The name comes from another connection, so it is looked up per row, not joined. If the
        // account is not found, the row stays, with code and name empty.
        db::Recordset a;
        a.Open(c.cnMst, "SELECT ActUsrCode1, ActName FROM ActMst WHERE ActId = ?",
               {static_cast<long long>(r.actId)});
        if (!a.Eof()) {
            r.code = a[0].ToString();
            r.name = a[1].ToString();
        }
        r.breakup = billwise::BreakupTotal(c.cnTrn, r.actId) > 0;
        s.rows.push_back(std::move(r));
    }
    return s;
}

double OpeningStockValue(const OpBalContext& c) {
    db::Recordset rs;
    rs.Open(c.cnTrn, "SELECT COALESCE(SUM(Qty * Rate), 0) FROM OpStk WHERE NewId = ? AND OldId = ?",
            {c.newId, c.oldId});
    return rs.Eof() ? 0 : RoundOpAmt(rs[0].ToDouble());
}

double SignedAmount(const OpBalRow& r) { return r.drCr == "Cr" ? -r.amount : r.amount; }

OpBalTotals CalcOpBalTotals(const std::vector<OpBalRow>& rows, double stock) {
    OpBalTotals t;
    for (const OpBalRow& r : rows) (r.drCr == "Cr" ? t.credit : t.debit) += r.amount;
    t.debit = RoundOpAmt(t.debit);
    t.credit = RoundOpAmt(t.credit);
    // With debits of 1000, credits of 1500 and stock of 200 the difference is 300. Stored on
    // account 13 as a debit, it brings the debit side to 1000 + 200 + 300 = 1500, equal to the
    // credits.
    t.diff = RoundOpAmt(t.credit - (t.debit + stock));
    return t;
}

bool GetsAdjustment(const OpBalContext& c, const OpBalRow& r) {
    // A row with a break-up is already represented by its bills, so it must not get an item of its
    // own as well.
    return r.actId > 0 && !r.breakup && !Unadjusted(c, r.actId);
}

billwise::BwDoc OpBalDoc(const OpBalContext& c, const OpBalRow& r) {
    return billwise::OpeningBalanceDoc(c.newId, c.oldId, c.locId, c.yearStart, r.actId, SignedAmount(r));
}

billwise::Listing ListOpBalAdjustment(const OpBalContext& c, const OpBalSheet& s, std::size_t i,
                                      const std::map<std::size_t, billwise::AdjResult>& kept) {
    // The copy provides connections that are not const, which the calls that write need.
    OpBalContext w = c;
    const OpBalRow& row = s.rows.at(i);
    return billwise::ListAfter(w.cnMst, w.cnTrn, OpBalDoc(c, row), 1, [&](db::Connection& cnTrn) {
        if (const auto d = s.drafts.find(row.actId); d != s.drafts.end())
            billwise::SaveBreakup(w.cnMst, cnTrn, c.newId, c.oldId, c.locId, row.actId, d->second);
        // The item of the last save is undone first; otherwise the account's own old adjustment
        // would still show in the listing.
        for (const StoredBalance& b : StoredBalances(c))
            if (b.actId == row.actId) ReverseStoredItem(w, b.actId, b.opAmt);
        // If rows 0 and 2 hold the same account, the result given for row 0 is applied before row
        // 2 is listed, so row 2 is offered only what row 0 left open.
        for (std::size_t j = 0; j < i; ++j)
            if (s.rows[j].actId == row.actId)
                if (const auto r = kept.find(j); r != kept.end())
                    billwise::SaveAdjustment(w.cnMst, cnTrn, OpBalDoc(c, s.rows[j]), r->second);
    });
}

std::optional<billwise::Refusal> CheckOpBalValues(const OpBalSheet& s) {
    for (std::size_t i = 0; i < s.rows.size(); ++i)
        if (!AmountFits(s.rows[i].amount))
            return billwise::Refusal{kAmountOutOfRangeText, static_cast<int>(i) + 1};
    if (!AmountFits(s.stock)) return billwise::Refusal{kAmountOutOfRangeText, 0};
    return std::nullopt;
}

void SaveOpeningBalances(const OpBalContext& c, const OpBalSheet& s,
                         const std::map<std::size_t, billwise::AdjResult>& results) {
    if (auto refused = CheckOpBalValues(s)) throw OpBalRefused(std::move(*refused));
    OpBalContext w = c;
    db::Transaction t(w.cnTrn);
    // Checked inside the transaction, before the first write. A stamp of 0 skips the comparison.
    if (s.stamp != 0 && OpBalStamp(c) != s.stamp) throw DocumentChanged();
    for (const auto& [actId, draft] : s.drafts)
        billwise::SaveBreakup(w.cnMst, w.cnTrn, c.newId, c.oldId, c.locId, actId, draft);
    // Must run before the DELETE, because the accounts and amounts to reverse are read from the
    // rows it removes.
    for (const StoredBalance& b : StoredBalances(c)) ReverseStoredItem(w, b.actId, b.opAmt);
    // Takes accounts 13 and 14 along; every row is inserted again under a new key, and the sheet's
    // opBalId is not reused.
    w.cnTrn.Execute("DELETE FROM OpBal WHERE NewId = ? AND OldId = ?", {c.newId, c.oldId});
    for (std::size_t i = 0; i < s.rows.size(); ++i) {
        const OpBalRow& r = s.rows[i];
        // A row without an account stores nothing.
        if (r.actId <= 0) continue;
        AddBalance(w, r.actId, SignedAmount(r), r.remark);
        // Tested again here, so a result is not applied to a row that has a break-up.
        if (const auto res = results.find(i); res != results.end() && GetsAdjustment(c, r))
            billwise::SaveAdjustment(w.cnMst, w.cnTrn, OpBalDoc(c, r), res->second);
    }
    const OpBalTotals totals = CalcOpBalTotals(s.rows, s.stock);
    // The difference goes in with its sign, positive as debit; balanced books get no row on
    // account 13.
    if (totals.diff != 0) AddBalance(w, kOpBalDiffAccount, totals.diff, "");
    if (s.stock > 0) AddBalance(w, kClosingStockAccount, s.stock, "");
    t.Commit();
}

void SaveStockSet(const OpBalContext& c) {
    OpBalContext w = c;
    // The value comes from the stock rows, not from the stock amount entered in the sheet.
    const double value = OpeningStockValue(c);
    db::Transaction t(w.cnSet);
    auto found = rows::FindStkSet(w.cnSet, c.newId, c.oldId);
    // An existing record keeps its other fields and only its stock value changes; a new one needs
    // a key before it is put.
    rows::StkSet set = found.value_or(rows::StkSet{.NewId = c.newId, .OldId = c.oldId});
    if (!found) set.StkSetId = rows::NewKey<rows::StkSet>(w.cnSet);
    set.OpStkValBS = value;
    rows::Put(w.cnSet, set, found.has_value());
    t.Commit();
}

void MoveOpeningBalanceAccount(db::Connection& cnTrn, long long from, long long to, const db::Value& group) {
    // The group goes first, while the rows can still be found under the old account; after the
    // second call none would match from.
    rows::MoveKey(cnTrn, "OpBal", "ActGrpId", "ActId", group, from);
    rows::MoveKey(cnTrn, "OpBal", "ActId", "ActId", to, from);
}

void EmptyOpeningBalances(db::Connection& cnTrn) { rows::EmptyTable(cnTrn, "OpBal"); }
