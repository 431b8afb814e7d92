/*
 * Works stored bills out again one call at a time, for a run over many of them. A call loads the
 * bill under the settings of its kind, writes the reworked line and footer amounts back, and
 * returns the net, the round-off and, for a bill with a File1 key, the voucher plan. Settings,
 * rounding and a batch of stored rows stay in the object between calls, so bills taken in the
 * order of place.bills share their reads.
 */
#include "sales/BillRecalc.h"

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "rules/Rounding.h"
#include "rules/rows/DocumentRows.h"
#include "sales/BillLoad.h"
#include "sales/BillSave.h"
#include "sales/BillSettings.h"
#include "sales/BillVoucher.h"
#include "sales/Footer.h"

namespace sales {

namespace {

// Bills read together, as a batch of the run's next bills.
constexpr std::size_t kBatchBills = 100;

// BillBatch cannot be copied, so it sits behind a shared_ptr: the functor stays copyable, and a
// copy shares what was already read.
struct Recalc {
    document::RecalcPlace place;
    std::map<int, BillSettings> settings;       // read once a run, by kind
    std::shared_ptr<BillBatch> batch;           // the bill in hand and those after it
    std::shared_ptr<CompanyRounding> rounding;  // the company's, read once a run

    // A miss reads from spId onward in place.bills: 250 bills taken in order, each held by its
    // batch, need reads of 100, 100 and 50. A bill not in the list is read alone. The reference
    // lasts until the next miss.
    const BillBatch& BatchOf(long spId) {
        if (batch && batch->Holds(spId)) return *batch;
        std::vector<long> next{spId};
        if (place.bills) {
            const std::vector<long>& all = *place.bills;
            const auto at = std::find(all.begin(), all.end(), spId);
            if (at != all.end())
                next.assign(at, at + static_cast<std::ptrdiff_t>(std::min<std::size_t>(
                                         kBatchBills, static_cast<std::size_t>(all.end() - at))));
        }
        // Released first, so this object never holds two batches, and a failed read leaves none
        // behind.
        batch.reset();
        batch = std::make_shared<BillBatch>(place.files, next);
        return *batch;
    }

    const BillSettings& SettingsOf(int docId) {
        auto it = settings.find(docId);
        if (it == settings.end()) {
            BillSettings s;
            ReadBillSettings(s, place.scope.newId, docId, place.files.cnSet, place.cnSys);
            it = settings.emplace(docId, s).first;
        }
        // Map entries do not move when another kind is added, so the reference stays good.
        return it->second;
    }

    std::optional<document::RecalcedBill> operator()(long spId, int docId, bool partyDebited) {
        const document::DocFiles& files = place.files;
        const document::DocScope& scope = place.scope;
        const BillSettings& s = SettingsOf(docId);
        FooterRules rules;
        rules.taxOnGiven = s.taxOnPercent == 1;
        if (!rounding) rounding = std::make_shared<CompanyRounding>(place.cnSys, scope.newId);
        // tell refers into place, so the rules must not outlive this object.
        rules.round = [rounding = rounding, &tell = place.tell](double net) {
            return (*rounding)(net, tell);
        };
        const BillBatch& read = BatchOf(spId);
        const auto loaded = LoadBill(files, spId, s, rules, read);
        if (!loaded) return std::nullopt;
        const SalesBill& b = loaded->bill;

        document::RecalcedBill out;
        out.lines = static_cast<int>(document::WriteRecalcLines(
            place, read.Lines(spId), b.lines.size(), [&](std::size_t i, const rows::SPDet& held) {
                using namespace col;
                // Index i must mean the same line in the batch and in the loaded bill. Disc2Val
                // goes back as stored; the other amounts are the reworked ones.
                const SalesLine& l = b.lines[i];
                return document::RecalcLineValues{l.discVal,  held.Disc2Val, l.addVal, l.exVal,
                                                  l.eCessVal, l.heCessVal,   l.taxVal};
            }));
        files.cnTrn.ExecuteUnread(
            "UPDATE SP SET DiscVal = ?, STaxVal = ?, AddOthVal = ?, TOTVal = ?, LessOthVal = ?, SurVal = ?, "
            "ETVal = ?, RoundUp = ? WHERE SPId = ?",
            {b.discVal, b.sTaxVal, b.aoVal, b.totVal, b.lessOthVal, b.surVal, b.etVal, b.roundOff, spId});
        out.net = b.net;
        out.roundOff = b.roundOff;
        out.file1Id = b.keys.file1Id;
        // Without a File1 key the plan and the bill-wise document stay at their defaults.
        if (out.file1Id <= 0) return out;
        out.plan = PlanBillVoucher(files.cnSet, scope, b);
        // Set after planning, because PlanBillVoucher is not told which side the party is on.
        if (!partyDebited) out.plan.side = document::VoucherSide::Purchase;
        out.bill = BillDoc(scope, b, b.head.partyId);
        return out;
    }
};

}  // namespace

document::BillRecalc BillRecalcOf(const document::RecalcPlace& place) { return Recalc{place, {}, {}, {}}; }

}  // namespace sales
