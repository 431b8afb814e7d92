/*
 * Moves the bills behind an account's opening balance between stored open items and an editable
 * draft. LoadBreakup builds the draft, CheckBreakup compares its net with the opening balance, and
 * BillBelowAdjustments looks for stored bills cut below what is already settled. SaveBreakup
 * repeats the settlement check but leaves the balance check to its callers.
 */
#include "billwise/Breakup.h"

#include <cmath>

#include "billwise/BillWise.h"
#include "billwise/BillWiseRows.h"
#include "masters/Lookups.h"
#include "platform/base/Text.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "rules/Decimals.h"
#include "shell/mdlTextPrint.h"

namespace billwise {

namespace {
double RoundAmt(double v) { return RoundTo(v, kAmountDecimals); }
}  // namespace

BreakupDraft LoadBreakup(const db::Connection& cnTrn, std::int16_t newId, std::int16_t oldId,
                         std::int16_t locId, std::int64_t actId) {
    BreakupDraft d;
    for (const OpenItem& i : BreakupItems(cnTrn, newId, oldId, locId, actId)) {
        BreakupBill b;
        b.aga1Id = i.aga1Id;
        b.docId = i.key.docId;
        b.docPref = i.key.docPref;
        b.docNo = i.key.docNo;
        b.docDate = i.docDate;
        b.dueDate = i.dueDate;
        b.amount = i.docAmt;
        // Any side other than "1" or "2" becomes 0; BreakupNet counts such a bill as debit, and
        // SaveBreakup stores it as "0".
        b.effect = i.side == "1" ? 1 : i.side == "2" ? 2 : 0;
        b.ext = i.ext;
        d.bills.push_back(std::move(b));
    }
    return d;
}

double BreakupNet(const BreakupDraft& d) {
    double net = 0;
    for (const BreakupBill& b : d.bills) net += b.effect == 2 ? -b.amount : b.amount;
    return RoundAmt(net);
}

std::string CheckBreakup(double openingAmount, const std::string& openingDrCr, const BreakupDraft& d) {
    const double net = BreakupNet(d);
    // A net of zero passes against any opening balance, so an empty draft is accepted.
    if (net == 0) return {};
    const std::string side = net < 0 ? "CR" : "DR";
    if (side != kv::ToUpper(kv::Trim(openingDrCr)))
        return "The amount you entered is not matching the opening balance amount of this account.";
    // The sides already agree here, so sizes are compared without sign: bills of 500 debit and 200
    // credit match an opening balance of 300 Dr.
    if (RoundAmt(openingAmount) == std::fabs(net)) return {};
    return "The amount you entered is more than the opening balance amount of this account.";
}

int BillBelowAdjustments(const db::Connection& cnTrn, const BreakupDraft& d) {
    // New bills have id 0 and cannot have been settled yet, so they are skipped.
    for (std::size_t i = 0; i < d.bills.size(); ++i)
        if (d.bills[i].aga1Id && RoundAmt(d.bills[i].amount) < AdjustedAgainst(cnTrn, d.bills[i].aga1Id))
            return static_cast<int>(i);
    return -1;
}

void SaveBreakup(const db::Connection& cnMst, db::Connection& cnTrn, std::int16_t newId, std::int16_t oldId,
                 std::int16_t locId, std::int64_t actId, const BreakupDraft& d) {
    detail::RequireTransaction(cnTrn);
    db::Transaction t(cnTrn);
    const std::int64_t grpId = masters::AccountGroup(cnMst, static_cast<long>(actId));
    // The marker fills eight characters, so the text kept from a bill's old ext starts at position
    // 8; an ext of eight characters or fewer has no tail to keep.
    const std::string ref = AlignText(8, std::to_string(actId), kAlignLeft);
    for (const BreakupBill& b : d.bills) {
        OpenItem item;
        item.aga1Id = b.aga1Id;
        if (b.aga1Id) {
            const std::optional<OpenItem> stored = LoadItem(cnTrn, b.aga1Id);
            // Gone or settled below its new amount by another desk meanwhile.
            if (!stored || RoundAmt(b.amount) < AdjustedAgainst(cnTrn, b.aga1Id)) throw SaveClash();
            // A stored bill stays under its own location; locId is used only for new bills.
            item.key.locId = stored->key.locId;
        } else {
            item.key.locId = locId;
        }
        item.key.newId = newId;
        item.key.oldId = oldId;
        item.key.docId = b.docId;
        item.key.docPref = b.docPref;
        item.key.docNo = b.docNo;
        item.key.actId = actId;
        item.side = std::to_string(b.effect);
        item.docDate = b.docDate;
        item.dueDate = b.dueDate;
        item.file1Id = 0;
        item.grpId = grpId;
        item.docAmt = b.amount;
        item.ext = ref + (b.ext.size() > 8 ? b.ext.substr(8) : std::string());
        WriteItem(cnTrn, item);
    }
    for (const std::int64_t removed : d.removed) RemoveItem(cnTrn, removed);
    t.Commit();
}

}  // namespace billwise
