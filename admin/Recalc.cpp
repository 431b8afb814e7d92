/*
 * Reworks the saved bills of a list of kinds in one pass over the year file. RunGroup is the
 * frame: it selects the bills, opens one transaction for the group and a nested one for each bill,
 * and turns a refused settlement into an entry of the result instead of a failure. ReCalcDocs
 * fills the frame with the computing step bound to the bill's kind, then rewrites the voucher and
 * last settles the party, so that the settlement follows the new amount.
 */
#include "admin/Recalc.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <stdexcept>

#include "billwise/BillWise.h"
#include "billwise/Plan.h"
#include "document/core/Recalculation.h"
#include "document/core/VoucherPosting.h"
#include "platform/base/OptionString.h"
#include "platform/base/Text.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "shell/MenuTable.h"

namespace admin {

namespace {

// The kinds worked by the purchase invoice's functions: the purchase group's.
bool PurchaseKind(int docId) {
    // Parsed at the first call and kept, since this is asked again for each bill. Kind 1 is not in
    // the list and gives false here.
    static const std::vector<int> kinds = KindsOf(kRecalcPurchaseKinds);
    return std::find(kinds.begin(), kinds.end(), docId) != kinds.end();
}

// Kind 5, prefix " A " and number 12 give "5 A 12"; a blank prefix gives "5 12", with one space.
std::string NameOf(int docId, const std::string& prefix, long docNo) {
    const std::string p = kv::Trim(prefix);
    return std::to_string(docId) + " " + (p.empty() ? "" : p + " ") + std::to_string(docNo);
}

struct Selected {
    long spId = 0;
    int docId = 0;
    std::string name;
};

// Reads the whole selection into memory before a bill is worked, so the updates of SP do not run
// under an open reading and the total for the progress is known. RunGroup returns earlier for an
// empty list of kinds, which would leave "IN ()" in the query.
std::vector<Selected> Select(const db::Connection& cnTrn, const document::DocScope& scope,
                             const std::vector<int>& kinds) {
    std::string marks;
    db::Params params{scope.newId, scope.oldId};
    for (const int k : kinds) {
        // One mark for each kind, its parameter pushed in the same step, after company and year:
        // 5, 7 and 14 give "?, ?, ?".
        marks += marks.empty() ? "?" : ", ?";
        params.push_back(k);
    }
    std::vector<Selected> out;
    db::Recordset rs;
    for (rs.Open(cnTrn,
                 "SELECT SPId, DocId, DocPref, DocNo FROM SP WHERE NewID = ? AND OldId = ? AND DocId IN (" +
                     marks + ") AND EXISTS (SELECT 1 FROM SPDet WHERE SPDet.SPId = SP.SPId) ORDER BY SPId",
                 params);
         !rs.Eof(); rs.MoveNext())
        out.push_back(
            {static_cast<long>(rs[0].ToLong()), static_cast<int>(rs[1].ToLong()),
             NameOf(static_cast<int>(rs[1].ToLong()), rs[2].ToString(), static_cast<long>(rs[3].ToLong()))});
    return out;
}

}  // namespace

std::vector<int> KindsOf(const std::string& list) {
    std::vector<int> out;
    std::size_t from = 0;
    while (from <= list.size()) {
        // Without a further comma the item runs to the end of the text, and the next start lies
        // past it, which ends the loop. In "6, 8" the items end at 1 and 4, and the start then
        // becomes 5.
        const std::size_t comma = std::min(list.find(',', from), list.size());
        const std::string item = kv::Trim(list.substr(from, comma - from));
        // Only plain digits pass: "5,x,-7,8" gives 5 and 8. Digits too large for an int pass too,
        // and std::stoi then throws.
        if (!item.empty() &&
            std::all_of(item.begin(), item.end(), [](unsigned char c) { return std::isdigit(c); }))
            out.push_back(std::stoi(item));
        from = comma + 1;
    }
    return out;
}

void MarkBillsTaxable(db::Connection& cnTrn, int docId) {
    db::Transaction t(cnTrn);
    // Committed apart from the group, so a group that is rolled back afterwards leaves the new tax
    // type in place.
    cnTrn.Execute("UPDATE SP SET STaxType = 1 WHERE DocId = ?", {docId});
    t.Commit();
}

// Kinds 1 and 142 are named because the purchase list holds neither; 142 even stands in the sales
// list. So 2 and 5 give true, 1, 6 and 142 false, and a kind in no list counts as debiting.
bool PartyDebited(int docId) {
    // The returns of sales credit the party as a purchase does.
    return docId != 142 && !PurchaseKind(docId) && docId != 1;
}

RecalcOptions GetRecalcOptions(const db::Connection& cnSet, int newId, int oldId) {
    RecalcOptions o;
    const std::string ext1 = db::QueryText(
        cnSet, "SELECT Ext1 FROM FormDef WHERE FormName = 'frmSalBilNew' AND NewId = ? AND OldId = ?",
        {newId, oldId});
    const auto at = [&](int position) { return opt::Digit(ext1, position); };
    // The options are chosen in the entry form setting.
    const std::string go = "Please go the menu '" + MenuPath("mnuEntFrmSet2") + "' and select ";
    // Positions 2 and 4 count a negative digit as unset as well, positions 5 and 10 only a zero.
    if (at(2) <= 0)
        o.messages.push_back("You have not defined that how the discount is to be calculated." + go +
                             "'Discount options'");
    if (at(4) <= 0) o.messages.push_back("You had not defined where you want tax, in footer or in products.");
    if (at(5) == 0)
        o.messages.push_back("You have not defined Free Qty should be given or not." + go +
                             "'Free Qty Option'");
    if (at(10) == 0)
        o.messages.push_back("You have not defined Exempted Rate should be or not." + go +
                             "'Exempted Rate Option'");
    const std::string set1 =
        db::QueryText(cnSet, "SELECT Set1 FROM DocSet WHERE NewId = ? AND DocId IN (161, 165)", {newId});
    o.addedMode = opt::Digit(set1, 22);
    o.roundExcise = opt::Digit(set1, 45);
    return o;
}

// Works on a copy of the bill, as the two sides are set here from partyDebited and whatever the
// caller put there is ignored. Must run inside the bill's own transaction: a refusal leaves by
// exception after rows may have been written, and the caller's rollback takes them back.
void SettleBill(const document::DocFiles& f, const billwise::BwDoc& bill, bool partyDebited) {
    billwise::BwDoc doc = bill;
    if (doc.file1Id <= 0 || doc.actId <= 0 || !billwise::TakesBillWise(f.cnMst, doc.actId)) return;
    doc.ownSide = partyDebited ? "1" : "2";
    doc.itemSide = partyDebited ? "2" : "1";
    billwise::Listing listing = billwise::ListAdjustment(f.cnMst, f.cnTrn, doc, 2);
    // Giving back replaces the spreading: nothing is adjusted automatically afterwards.
    if (billwise::NeedsGiveBack(listing)) {
        billwise::SaveNegative(f.cnTrn, doc);
        return;
    }
    billwise::AutoAdjust(listing);
    // Checked before saving, so a listing that breaks a rule is refused without a write.
    if (const auto refusal = billwise::CheckAdjustment(listing)) throw SettlementRefused(refusal->text);
    try {
        billwise::SaveAdjustment(f.cnMst, f.cnTrn, doc, listing);
    } catch (const billwise::SaveClash& e) {
        // RunGroup passes over SettlementRefused alone; a clash left in its own type would end the
        // whole group.
        throw SettlementRefused(e.what());
    }
}

void ClrRecalcTotals(RecalcTotals& t) { t = RecalcTotals{}; }

void ReBuildVchr(const document::DocFiles& files, const document::DocScope& scope, long file1Id, double net,
                 const document::VoucherPlan& plan) {
    // Opens no transaction itself, so the amount and the lines stand or fall with the bill's
    // savepoint.
    files.cnTrn.ExecuteUnread("UPDATE File1 SET DocAmt = ? WHERE File1Id = ?", {net, file1Id});
    document::WriteVoucherLines(files.cnTrn, files.cnMst, scope, file1Id, plan);
}

RecalcRun RunGroup(db::Connection& cnTrn, const document::DocScope& scope, const std::string& kinds,
                   const RecalcProgress& progress, const BillWork& work,
                   const std::function<void(const std::vector<long>& bills)>& selected) {
    RecalcRun run;
    const std::vector<int> list = KindsOf(kinds);
    if (list.empty()) return run;
    // Opened before the selection, so the bills are chosen and rewritten within the same
    // transaction.
    db::Transaction group(cnTrn);
    const std::vector<Selected> bills = Select(cnTrn, scope, list);
    run.found = !bills.empty();
    // Called also for an empty selection, and before the first bill, so the work can rely on
    // having the keys.
    if (selected) {
        std::vector<long> keys;
        keys.reserve(bills.size());
        for (const Selected& b : bills) keys.push_back(b.spId);
        selected(keys);
    }
    long done = 0;
    for (const Selected& b : bills) {
        db::Transaction one(cnTrn);
        try {
            work(b.spId, b.docId);
            one.Commit();
            ++run.worked;
        } catch (const SettlementRefused&) {
            // Undoes this bill alone; the bills already committed into the group stay. Any other
            // exception leaves the loop with the group uncommitted.
            one.Rollback();
            run.refused.push_back(b.name);
        }
        if (progress.documents) progress.documents(++done, static_cast<long>(bills.size()));
    }
    group.Commit();
    return run;
}

RecalcRun ReCalcDocs(const RecalcFiles& f, const document::DocScope& scope, const std::string& kinds,
                     const RecalcProgress& progress) {
    // Each kind is worked by its own document's step, made once a run.
    std::vector<long> bills;
    // The place holds a pointer to the list, still empty here. RunGroup fills it before the first
    // bill, and the steps are made only when a bill asks for one, so they find it complete.
    const document::RecalcPlace place{f.files, f.cnSys, scope, progress.lines, progress.tell, &bills};
    const document::BillRecalcs& bound = document::BoundBillRecalcs();
    std::map<int, document::BillRecalc> ownKinds;
    document::BillRecalc salesSide, purchaseSide;
    // A kind with a maker of its own comes first; the others share one step for each side. A step
    // is made at the first bill that needs it and used again for the later ones.
    const auto stepOf = [&](int docId) -> document::BillRecalc& {
        if (const auto own = bound.ownKinds.find(docId); own != bound.ownKinds.end()) {
            // The entry is added even when the maker is empty; the step then stays empty and the
            // check before the call throws.
            auto [it, made] = ownKinds.try_emplace(docId);
            if (made && own->second) it->second = own->second(place);
            return it->second;
        }
        const bool purchase = PurchaseKind(docId);
        document::BillRecalc& step = purchase ? purchaseSide : salesSide;
        const document::BillRecalcMaker& make = purchase ? bound.purchaseSide : bound.salesSide;
        if (!step && make) step = make(place);
        return step;
    };

    RecalcTotals totals;
    // The bills' scratch rows go in one transaction of the work file, which
    // is the program's own, rather than in one a bill.
    db::Transaction scratch(f.files.cnWork);
    RecalcRun run = RunGroup(
        f.files.cnTrn, scope, kinds, progress,
        [&](long spId, int docId) {
            ClrRecalcTotals(totals);
            totals.spId = spId;
            const document::BillRecalc& step = stepOf(docId);
            if (!step)
                throw std::logic_error("No recalculation for documents of kind " + std::to_string(docId));
            const bool debited = PartyDebited(docId);
            const std::optional<document::RecalcedBill> bill = step(spId, docId, debited);
            // A step that gives no bill leaves nothing to post or settle.
            if (!bill) return;
            totals.lines = bill->lines;
            totals.net = bill->net;
            totals.roundOff = bill->roundOff;
            // Without a voucher there are no lines to rebuild and no amount to settle; what the
            // step itself wrote stays.
            if (bill->file1Id <= 0) return;
            ReBuildVchr(f.files, scope, bill->file1Id, bill->net, bill->plan);
            SettleBill(f.files, bill->bill, debited);
        },
        [&](const std::vector<long>& selected) { bills = selected; });
    // Reached only once the group is committed; an exception from RunGroup passes it by.
    scratch.Commit();
    ClrRecalcTotals(totals);
    return run;
}

}  // namespace admin
