/*
 * Carries a delivery schedule from its order to storage and back. TakeOrder fills it from an
 * order, CheckSchedule passes or refuses it, and SaveSchedule writes it together with the offer
 * later documents draw on; SaveSchedule does not run the checks itself, so the caller must do so
 * first. In memory a period belongs to a line through the line's number, in storage through the
 * line's key, and saving and loading translate between the two. A digest taken at load and again
 * at save tells whether another desk changed the rows meanwhile.
 */
#include "orders/Schedule.h"

#include "links/LinkRows.h"
#include "masters/Lookups.h"
#include "orders/SalesOrder.h"
#include "platform/base/Text.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "rules/StoredStamp.h"
#include "rules/rows/OrderRows.h"
#include "rules/rows/ScheduleRows.h"

namespace orders {

namespace {

// The class of schedules in the link tables.
constexpr const char* kScheduleClass = "3";

// The line counts from 1, as rows are shown; 0 means that the refusal concerns no particular line.
document::Refusal ScheduleRefusal(std::string field, std::string text,
                                  const char* title = document::kValidationCap, int line = 0) {
    document::Refusal r = document::Refuse(std::move(field), std::move(text), ui::vbInformation, title);
    r.line = line;
    return r;
}

}  // namespace

// The highest number is sought among the kind's schedules with a blank prefix in all years,
// whereas ScheduleNoTaken looks at the open year. With 7 as the highest, the next is 8.
long NextScheduleNo(const db::Connection& cnTrn, int docId) {
    return db::QueryKey(cnTrn,
                        "SELECT max(SchNo) FROM SPOrdSch WHERE DocId = ? AND upper(trim(SchPref)) = ''",
                        {docId}) +
           1;
}

// The year is taken from the schedule's order through the join, so a schedule whose order is gone
// does not count. ownKey keeps an edited schedule from clashing with itself.
bool ScheduleNoTaken(const db::Connection& cnTrn, const document::DocScope& scope, int docId, long schNo,
                     long ownKey) {
    return db::QueryKey(
               cnTrn,
               "SELECT s.SpOrdSchId FROM SPOrdSch s JOIN SPOrd o ON o.SPOrdId = s.SPOrdId "
               "WHERE o.NewID = ? AND o.OldId = ? AND s.DocId = ? AND s.SchNo = ? AND s.SpOrdSchId <> ?",
               {scope.newId, scope.oldId, docId, schNo, ownKey}) > 0;
}

// The first failed check ends the run, so later ones can rely on earlier ones: the date checks
// mean something only once an order has been taken. Equal dates pass, so a schedule may be dated,
// start and end on the order date.
document::Check CheckSchedule(const OrderSchedule& s) {
    if (s.schNo == 0) return ScheduleRefusal("txtShedule", "Enter Order No.");
    if (s.partyId <= 0 || s.orderKey <= 0)
        return ScheduleRefusal("txtCustomer",
                               s.docId == kPurchaseOrder ? "Select Vendor name." : "Select Customer name.");
    if (s.schDate < s.orderDate)
        return ScheduleRefusal("DTPShedule", "Schedule date should not be smaller than order date.");
    if (s.fromDate < s.orderDate)
        return ScheduleRefusal("DTPFrDt", "From date should not be smaller than order date.");
    if (s.toDate < s.fromDate)
        return ScheduleRefusal("DTPToDt", "From Date can not be greater than to date.");
    if (s.lines.empty()) return ScheduleRefusal("Fg", "Enter atleast one product.");
    // Written as not greater than zero, so a negative total is refused as well as an empty one.
    // The refusal names the line by its position, not by its srNo.
    for (std::size_t i = 0; i < s.lines.size(); ++i)
        if (!s.lines[i].unplanned && !(LineQuantity(s.periods, s.lines[i].srNo) > 0))
            return ScheduleRefusal("Fg", "Quantity should not be zero.", document::kValidation,
                                   static_cast<int>(i) + 1);
    // Both ends of the range are allowed, and a period date left empty is not tested. In a range
    // of 1 to 30 April, a period from 1 April passes and one ending 1 May is refused. No field is
    // named, as the date belongs to a period rather than to a control of the header.
    for (const SchedulePeriod& p : s.periods.list)
        if ((p.from && (*p.from < s.fromDate || *p.from > s.toDate)) ||
            (p.to && (*p.to < s.fromDate || *p.to > s.toDate)))
            return ScheduleRefusal("", "Schedule date can not go beyond given date range.");
    return std::nullopt;
}

// s.docId must be set beforehand, since it decides about the range. When the order is gone, s is
// left untouched. The schedule's own key, number, date and remarks are kept in either case.
bool TakeOrder(const document::DocFiles& f, long orderKey, OrderSchedule& s) {
    const auto order = rows::Load<rows::SPOrd>(f.cnTrn, orderKey);
    if (!order) return false;
    s.orderKey = order->SPOrdId;
    s.orderNo = order->DocPref + std::to_string(order->DocNo);
    s.orderDate = order->DocDate.value_or(kv::Date());
    s.partyId = order->ActId;
    // A purchase schedule keeps the range it had, which may start before the new order's date;
    // CheckSchedule catches that.
    if (s.docId == kSalesOrder) s.fromDate = s.toDate = s.orderDate;
    const auto details = rows::LoadOf<rows::SPOrdDet>(f.cnTrn, orderKey);
    std::vector<std::pair<long, long>> keys;
    // The unit is passed as 0 because a schedule line holds no unit.
    for (const auto& d : details) keys.emplace_back(d.PrdId, 0);
    const auto names = masters::NamesOfLines(f.cnMst, keys);
    s.lines.clear();
    // Lines are numbered afresh from 1, whatever numbers the order stored, because periods find
    // their line by this number.
    for (std::size_t i = 0; i < details.size(); ++i)
        s.lines.push_back({.srNo = static_cast<int>(i) + 1,
                           .prdId = details[i].PrdId,
                           .prdCode = names[i].prdCode,
                           .prdName = names[i].prdName,
                           .rate = details[i].Rate,
                           .unplanned = true});
    // Periods typed for the lines of another order would land on these.
    s.periods = {};
    return true;
}

// Works on a copy: key, number and stamp can differ from what was typed, so the caller has to go
// on with the returned schedule. Saving the old one again would add a second schedule or be
// refused as changed.
OrderSchedule SaveSchedule(const document::DocFiles& f, const document::DocScope& scope,
                           const OrderSchedule& typed) {
    OrderSchedule s = typed;
    db::Transaction t(f.cnTrn);
    // The order is read again inside the transaction because the offer takes its group and account
    // from it, not from the typed party.
    const auto order = rows::Load<rows::SPOrd>(f.cnTrn, s.orderKey);
    if (!order) throw document::DocumentGone();

    rows::SPOrdSch h;
    const bool isNew = s.key <= 0;
    if (isNew) {
        s.key = rows::NewKey<rows::SPOrdSch>(f.cnTrn);
        // The number was suggested when the window opened, so another desk may have used it since.
        // If both typed 8 and 8 is the highest, the second to save gets 9. This has to be settled
        // before the header and the offer are filled, as both carry the number.
        if (ScheduleNoTaken(f.cnTrn, scope, s.docId, s.schNo, s.key))
            s.schNo = NextScheduleNo(f.cnTrn, s.docId);
        h.SpOrdSchId = s.key;
    } else {
        const auto stored = rows::Load<rows::SPOrdSch>(f.cnTrn, s.key);
        if (!stored) throw document::DocumentGone();
        // Compared before the first write, since the deletes and inserts below would themselves
        // change the digest.
        if (s.stamp != 0 && ScheduleStamp(f.cnTrn, s.key) != s.stamp) throw DocumentChanged();
        // Starting from the stored row keeps the columns that are not assigned below.
        h = *stored;
    }
    // An edited number moves the schedule and its offers alike.
    h.SchNo = s.schNo;
    h.SPOrdId = s.orderKey;
    h.DocId = s.docId;
    h.SchDate = s.schDate;
    h.SchFrDt = s.fromDate;
    h.SchToDt = s.toDate;
    h.SchRmk = s.remarks;
    h.SchExt = "";
    rows::Put(f.cnTrn, h, !isNew);

    links::LinkDoc offer{.docType = kScheduleClass,
                         .trnId = s.key,
                         .docId = s.docId,
                         .docNo = s.schNo,
                         .docDate = s.schDate,
                         .grpId = order->GrpId,
                         .actId = order->ActId,
                         .docAmt = 0,
                         .userId = scope.userId,
                         .fromDate = s.fromDate,
                         .toDate = s.toDate};
    // An edit replaces all lines and periods instead of matching them up, so their keys can change
    // with each save; nothing lasting should refer to them.
    if (!isNew) {
        rows::DeleteOf<rows::SPOrdSchD>(f.cnTrn, s.key);
        rows::DeleteOf<rows::PrdSch>(f.cnTrn, s.key);
    }
    int srNo = 0;
    for (const ScheduleLine& l : s.lines) {
        ++srNo;
        // A line's total is its periods'; one never planned offers nothing.
        const double total = LineQuantity(s.periods, l.srNo);
        const long lineKey = rows::NewKey<rows::SPOrdSchD>(f.cnTrn);
        rows::Insert(f.cnTrn, rows::SPOrdSchD{.SpOrdSchDId = lineKey,
                                              .SPOrdSchId = s.key,
                                              .SrNo = srNo,
                                              .DetPrdId = l.prdId,
                                              .SchType = ScheduleTypeCode(l.type),
                                              .PrdQty = total,
                                              .PrdRate = l.rate});
        // Each period row holds both its line's key, which LoadSchedule matches on, and the
        // schedule's key, by which deletes and the digest find it.
        for (const SchedulePeriod& p : PeriodsOfLine(s.periods, l.srNo))
            rows::Insert(f.cnTrn, rows::PrdSch{.PrdSchId = rows::NewKey<rows::PrdSch>(f.cnTrn),
                                               .SpOrdSchDId = lineKey,
                                               .SpOrdSchId = s.key,
                                               .SchPrdId = l.prdId,
                                               .SchMonth = static_cast<double>(p.monthNo),
                                               .SchFrDt = p.from,
                                               .SchToDt = p.to,
                                               .SchQty = p.qty,
                                               .PrdSchRmk = "1"});
        // Periods of 40 and 60 offer 100 at the order's rate. The offer line carries the stored
        // number, so it agrees with the SPOrdSchD row.
        if (total > 0) offer.lines.push_back({.srNo = srNo, .prdId = l.prdId, .qty = total, .rate = l.rate});
    }
    links::WriteOffer(f.cnTrn, f.cnMst, scope.newId, scope.oldId, offer, scope.today);
    // Taken after the last write, so the returned schedule can be edited and saved again without
    // being refused over its own changes.
    s.stamp = ScheduleStamp(f.cnTrn, s.key);
    t.Commit();
    return s;
}

std::uint64_t ScheduleStamp(const db::Connection& cnTrn, long key) {
    return StoredStamp(
        cnTrn, {{"SPOrdSch", "SpOrdSchId"}, {"SPOrdSchD", "SPOrdSchId"}, {"PrdSch", "SpOrdSchId"}}, key);
}

std::optional<OrderSchedule> LoadSchedule(const document::DocFiles& f, long key) {
    // Taken before the rows are read, so that a change made in between leads to a refused save
    // rather than a lost one.
    const std::uint64_t stamp = ScheduleStamp(f.cnTrn, key);
    const auto h = rows::Load<rows::SPOrdSch>(f.cnTrn, key);
    if (!h) return std::nullopt;
    const auto details = rows::LoadOf<rows::SPOrdSchD>(f.cnTrn, key);
    if (details.empty()) return std::nullopt;
    OrderSchedule s{.key = h->SpOrdSchId,
                    .docId = h->DocId,
                    .schNo = h->SchNo,
                    .schDate = h->SchDate.value_or(kv::Date()),
                    .orderKey = h->SPOrdId,
                    .fromDate = h->SchFrDt.value_or(kv::Date()),
                    .toDate = h->SchToDt.value_or(kv::Date()),
                    .remarks = h->SchRmk,
                    .stamp = stamp};
    // Without its order the schedule still loads, but its party stays 0 and CheckSchedule then
    // refuses to let it be saved.
    if (const auto order = rows::Load<rows::SPOrd>(f.cnTrn, h->SPOrdId)) {
        s.orderNo = order->DocPref + std::to_string(order->DocNo);
        s.orderDate = order->DocDate.value_or(kv::Date());
        s.partyId = order->ActId;
    }
    std::vector<std::pair<long, long>> keys;
    for (const auto& d : details) keys.emplace_back(d.DetPrdId, 0);
    const auto names = masters::NamesOfLines(f.cnMst, keys);
    const auto periods = rows::LoadOf<rows::PrdSch>(f.cnTrn, key);
    for (std::size_t i = 0; i < details.size(); ++i) {
        const rows::SPOrdSchD& d = details[i];
        // The position serves as line number here, not the stored SrNo; the periods stored below
        // get the same number, which is what ties them to the line.
        const int lineNo = static_cast<int>(i) + 1;
        s.lines.push_back({.srNo = lineNo,
                           .prdId = d.DetPrdId,
                           .prdCode = names[i].prdCode,
                           .prdName = names[i].prdName,
                           .type = ScheduleTypeName(d.SchType),
                           .rate = d.PrdRate,
                           .unplanned = true});
        for (const rows::PrdSch& p : periods)
            if (p.SpOrdSchDId == d.SpOrdSchDId) {
                // One period is enough to make the line planned. A line saved without periods thus
                // comes back unplanned and passes CheckSchedule again. The total stored with the
                // line is not read, as it follows from the periods.
                s.lines.back().unplanned = false;
                const int month = static_cast<int>(p.SchMonth);
                StorePeriod(s.periods, {.month = MonthName(month),
                                        .monthNo = month,
                                        .from = p.SchFrDt,
                                        .to = p.SchToDt,
                                        .qty = p.SchQty,
                                        .lineNo = lineNo});
            }
    }
    return s;
}

// Asking is up to the caller: neither SaveSchedule nor DeleteSchedule looks at this before it
// writes.
bool ScheduleDrawn(const db::Connection& cnTrn, long key) {
    return links::IsBaseDrawn(cnTrn, kScheduleClass, key);
}

// The offers go in the same transaction as the schedule, so no later document can draw on one that
// no longer exists. No stamp is compared: changes made by another desk since loading do not stop
// the delete.
void DeleteSchedule(const document::DocFiles& f, const document::DocScope& scope, long key) {
    db::Transaction t(f.cnTrn);
    rows::Delete<rows::SPOrdSch>(f.cnTrn, key);
    rows::DeleteOf<rows::SPOrdSchD>(f.cnTrn, key);
    rows::DeleteOf<rows::PrdSch>(f.cnTrn, key);
    links::DeleteOffer(f.cnTrn, scope.newId, scope.oldId, kScheduleClass, key);
    t.Commit();
}

}  // namespace orders
