/*
 * Recomputes stored trading sales and purchase vouchers. Each factory returns a function that
 * takes a voucher key, loads the document, recalculates its lines and then its totals, and writes
 * the amounts back to the line rows and the SP header. What it returns carries the line count and
 * net, plus a posting plan and a settlement entry when the voucher has an account header. No
 * transaction is begun in the functions themselves, so their header update joins whatever the
 * caller has open on cnTrn.
 */
#include "trading/TrdRecalc.h"

#include "masters/Lookups.h"
#include "platform/base/Text.h"
#include "platform/db/Connection.h"
#include "rules/Rounding.h"
#include "rules/rows/DocumentRows.h"
#include "trading/SalSave.h"
#include "trading/TrdPurSave.h"

namespace trading {

namespace {

// The document on its party, for the run's settlement.
billwise::BwDoc PartyDoc(const document::DocScope& scope, const document::DocHead& head, long file1Id,
                         const kv::Date& dueDate, double net) {
    // The company, year, location and document ids are narrowed to 16 bits, so each has to stay
    // within 32767. The net goes in unsigned by side, the same way for a sale and a purchase.
    billwise::BwDoc b;
    b.newId = static_cast<std::int16_t>(scope.newId);
    b.oldId = static_cast<std::int16_t>(scope.oldId);
    b.locId = static_cast<std::int16_t>(scope.locId);
    b.actId = head.partyId;
    b.docId = static_cast<std::int16_t>(head.docId);
    b.docPref = head.docPref;
    b.docNo = head.docNo;
    b.docDate = head.docDate;
    b.dueDate = dueDate;
    b.file1Id = file1Id;
    b.amount = net;
    return b;
}

}  // namespace

document::BillRecalc TrdSalesRecalcOf(const document::RecalcPlace& place) {
    // The place is captured by value, so the returned function keeps its own copy after the
    // factory has returned. The two unnamed arguments play no part in the result.
    return [place](long spId, int, bool) -> std::optional<document::RecalcedBill> {
        const document::DocFiles& files = place.files;
        const db::Connection& cnSys = place.cnSys;
        const int company = place.scope.newId;
        const NetRounding round = [&cnSys, company, &tell = place.tell](double net) {
            return RoundNet(cnSys, company, net, kCompanyRounding, tell);
        };
        auto shown = LoadTrdSales(files.cnTrn, files.cnMst, spId, round);
        if (!shown || shown->readOnly) return std::nullopt;
        TrdSalDoc& d = shown->doc;
        // Lines come before the footer because CalculatingNet reads their fresh amounts; the other
        // order would total the old ones.
        for (TrdSalLine& l : d.lines) CalcLine(l, scol::kQty);
        d.footer.editFld = sbox::kLines;
        CalculatingNet(d.footer, d.lines, round);

        document::RecalcedBill out;
        out.lines = static_cast<int>(document::WriteRecalcLines(
            place, spId, d.lines.size(), [&](std::size_t i, const rows::SPDet& held) {
                using namespace scol;
                const TrdSalLine& l = d.lines[i];
                // Index i ties the recalculated line to its stored row, so d.lines must keep its
                // loaded order. Add1Val is carried over from the stored row instead of being
                // recalculated.
                return document::RecalcLineValues{l.disc1Val, l.disc2Val,  held.Add1Val, l.exDuty,
                                                  l.eCessVal, l.heCessVal, l.taxVal};
            }));
        const TrdSalFooter& ft = d.footer;
        files.cnTrn.Execute(
            "UPDATE SP SET DiscVal = ?, STaxVal = ?, SurVal = ?, AddOthVal = ?, RoundUp = ? WHERE SPId = ?",
            {ft.Num(sbox::kDiscVal), ft.Num(sbox::kSTaxVal), ft.Num(sbox::kSurVal), ft.Num(sbox::kAOVal),
             kv::Val(ft.round), spId});
        out.net = kv::Val(ft.net);
        out.roundOff = kv::Val(ft.round);
        out.file1Id = d.keys.file1Id;
        // Without an account header there is nothing to plan or settle. The line amounts and
        // totals are already written by now, so the caller still gets the count, net and
        // round-off.
        if (out.file1Id <= 0) return out;
        out.plan = PlanTrdSales(files.cnSet, files.cnMst, place.scope, d);
        out.bill = PartyDoc(place.scope, d.head, d.keys.file1Id, d.dueDate, out.net);
        return out;
    };
}

document::BillRecalc TrdPurchaseRecalcOf(const document::RecalcPlace& place) {
    return [place](long spId, int, bool) -> std::optional<document::RecalcedBill> {
        const document::DocFiles& files = place.files;
        const int rateDec = TrdRateDecimals(files.cnSet, place.scope.newId, place.scope.oldId);
        auto loaded = LoadTrdPurchase(files.cnTrn, files.cnMst, spId, rateDec);
        if (!loaded) return std::nullopt;
        TrdPurDoc& d = *loaded;
        const DutyMode mode = DutyModeOf(masters::PartyMType(files.cnMst, d.head.partyId));
        // The quantity goes back in as text, as if entered in its cell, so the dependent amounts
        // follow from it under the supplier's duty mode.
        for (TrdPurLine& l : d.lines) ValidateCell(l, pcol::kQty, kv::NumberToText(l.qty), mode, rateDec);
        d.footer.editFld = pbox::kLines;
        CalculatingNet(d.footer, d.lines);

        document::RecalcedBill out;
        out.lines = static_cast<int>(document::WriteRecalcLines(
            place, spId, d.lines.size(), [&](std::size_t i, const rows::SPDet& held) {
                using namespace pcol;
                const TrdPurLine& l = d.lines[i];
                return document::RecalcLineValues{l.disc1Val, l.disc2Val,  held.Add1Val, l.exDuty,
                                                  l.eCessVal, l.heCessVal, l.taxVal};
            }));
        const TrdPurFooter& ft = d.footer;
        // The voucher is not rounded: no round-off.
        files.cnTrn.Execute(
            "UPDATE SP SET DiscVal = ?, LessOthVal = ?, STaxVal = ?, SurVal = ?, TOTVal = ?, RoundUp = 0 "
            "WHERE SPId = ?",
            {ft.Num(pbox::kDiscVal), ft.Num(pbox::kLOVal), ft.Num(pbox::kSTaxVal), ft.Num(pbox::kSurVal),
             ft.Num(pbox::kTOTVal), spId});
        out.net = kv::Val(ft.net);
        out.file1Id = d.keys.file1Id;
        // The plan is made from d after recalculation, so its account lines rest on the new net
        // and not on the stored one.
        if (out.file1Id <= 0) return out;
        out.plan = PlanTrdPurchase(files.cnSet, files.cnMst, place.scope, d);
        // The supplier is the party (Act2Id); the purchase account (Act1Id) is not settled.
        out.bill = PartyDoc(place.scope, d.head, d.keys.file1Id, d.dueDate, out.net);
        return out;
    };
}

}  // namespace trading
