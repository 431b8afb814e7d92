/*
 * Works a saved invoice out again and writes the new amounts back in place. Each call loads one
 * invoice through LoadPurInv, recalculates its lines, then its footer from those lines, updates
 * SPDet and SP, and returns the voucher plan and bill record without posting them itself. The
 * steps depend on each other in that order. The settings are read at the first invoice that loads
 * and shared by the later calls.
 */
#include "purchase/PurRecalc.h"

#include "masters/Lookups.h"
#include "platform/base/Text.h"
#include "platform/db/Connection.h"
#include "purchase/PurHeader.h"
#include "purchase/PurLoad.h"
#include "purchase/PurSave.h"
#include "rules/rows/DocumentRows.h"

namespace purchase {

namespace {

struct Recalc {
    document::RecalcPlace place;
    std::optional<PurSettings> settings;  // read once a run

    // Gives nothing when the invoice is missing or has no lines, and in that case writes nothing.
    std::optional<document::RecalcedBill> operator()(long spId, int docId, bool /*partyDebited*/) {
        const document::DocFiles& files = place.files;
        const document::DocScope& scope = place.scope;
        auto loaded = LoadPurInv(files.cnTrn, files.cnMst, spId);
        if (!loaded) return std::nullopt;
        if (!settings)
            settings =
                ReadPurSettings(place.cnSys, files.cnMst, files.cnSet, scope.newId, scope.oldId, scope.locId);
        PurDoc& d = loaded->doc;
        d.head.docId = docId;
        const LineRules lineRules{.supplier = masters::PartyMType(files.cnMst, d.head.partyId) == 3,
                                  .linked = false};
        // Committing the duty rate cell with the text it already shows makes the line work its
        // dependent amounts again without changing the rate.
        for (PurLine& l : d.lines)
            CommitCell(l, col::kExRate, PurLineColumns().Text(l, col::kExRate), lineRules);

        PurFooter foot;
        foot.box = loaded->box;
        foot.last = d.footer;
        foot.lastEdit = box::kAsStored;
        foot.cst = loaded->cst;
        foot.taxInProducts = settings->taxPos == 2;
        foot.transIns = loaded->transIns;
        CalcFooter(foot, d.lines);
        // CalcFooter works on box texts, so its results are read back into numbers here. The
        // separate members below repeat some of them and must be refreshed too, because
        // PlanPurVoucher reads those members and not the footer array; otherwise the voucher would
        // be planned from the old amounts.
        for (int code = 0; code < box::kCount; ++code)
            d.footer[static_cast<std::size_t>(code)] = kv::Val(foot.box[static_cast<std::size_t>(code)]);
        d.discVal = d.footer[box::kDiscVal];
        d.sTaxVal = d.footer[box::kVatVal];
        d.etVal = d.footer[box::kETVal];
        d.addOthRate = d.footer[box::kAddOthRate];
        d.addOthVal = d.footer[box::kAddOthVal];
        d.lessOthRate = d.footer[box::kLessOthRate];
        d.lessOthVal = d.footer[box::kLessOthVal];
        d.roundOff = kv::Val(foot.round);
        d.net = kv::Val(foot.net);
        d.gross = kv::Val(foot.gross);

        document::RecalcedBill out;
        // Disc2Val is passed through from the stored row, as a PurLine does not carry it.
        out.lines = static_cast<int>(document::WriteRecalcLines(
            place, spId, d.lines.size(), [&](std::size_t i, const rows::SPDet& held) {
                const PurLine& l = d.lines[i];
                return document::RecalcLineValues{l.discVal,  held.Disc2Val, l.add,   l.duty,
                                                  l.eCessVal, l.heCessVal,   l.taxVal};
            }));
        // Where the invoice's save keeps each footer box.
        const auto at = [&](int code) { return d.footer[static_cast<std::size_t>(code)]; };
        files.cnTrn.Execute(
            "UPDATE SP SET DiscVal = ?, STaxVal = ?, TOTVal = ?, AddOthVal = ?, ETVal = ?, TaxSurVal = ?, "
            "SurVal = ?, LessOthVal = ?, RoundUp = ? WHERE SPId = ?",
            {at(box::kDiscVal), at(box::kVatVal), at(box::kTotVal), at(box::kCstVal), at(box::kETVal),
             at(box::kSurVal), d.addOthVal, d.lessOthVal, d.roundOff, spId});
        out.net = d.net;
        out.roundOff = d.roundOff;
        out.file1Id = d.keys.file1Id;
        // Without a voucher there is nothing to plan or settle, so only the line count, net and
        // round-off go back.
        if (out.file1Id <= 0) return out;
        out.plan = PlanPurVoucher(files.cnSet, files.cnMst, scope, d, docId);
        out.bill = PurBillDoc(scope, d, d.head.partyId);
        // PurBillDoc sets the purchase invoice's id, so it is replaced by the id this run was
        // called with.
        out.bill.docId = static_cast<std::int16_t>(docId);
        return out;
    }
};

}  // namespace

document::BillRecalc PurRecalcOf(const document::RecalcPlace& place) { return Recalc{place, {}}; }

}  // namespace purchase
