#pragma once
// A delivery schedule of an open sales or purchase order as a plain
// document: its header, the order's lines it plans and their periods; its
// numbering, checks and save, which offers each line's scheduled total to
// later documents over the schedule's date range.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "document/core/DocScope.h"
#include "document/core/Refusal.h"
#include "orders/SchedulePeriods.h"

namespace orders {

struct ScheduleLine {
    int srNo = 0;
    long prdId = 0;
    std::string prdCode, prdName;
    std::string type;  // "Annual", "Monthly", "Weekly", "Daily" or empty
    double rate = 0;   // the order line's
    // Taken from the order and its periods never entered: the window shows
    // the placeholder total 1 and the check lets it pass; stored with total 0,
    // it offers nothing.
    bool unplanned = false;

    friend bool operator==(const ScheduleLine&, const ScheduleLine&) = default;
};

struct OrderSchedule {
    long key = 0;   // 0 for a new schedule
    int docId = 1;  // the order's kind: 1 sales, 2 purchase
    long schNo = 0;
    kv::Date schDate;
    long orderKey = 0;
    std::string orderNo;  // the order's prefix and number as shown
    kv::Date orderDate;
    long partyId = 0;  // the order's party
    kv::Date fromDate, toDate;
    std::string remarks;
    std::vector<ScheduleLine> lines;
    SchedulePeriods periods;
    // The stored schedule's digest when it was loaded: an edit saved after
    // another desk changed the schedule is refused (0: not checked).
    std::uint64_t stamp = 0;

    friend bool operator==(const OrderSchedule&, const OrderSchedule&) = default;
};

// The kind's highest schedule number plus one.
long NextScheduleNo(const db::Connection& cnTrn, int docId);
// Whether another schedule of the kind in the open year has the number.
bool ScheduleNoTaken(const db::Connection& cnTrn, const document::DocScope& scope, int docId, long schNo,
                     long ownKey);

// The order of the key taken into the schedule: its number, date and party,
// one unplanned line per order line, no periods; a sales schedule's range
// starts and ends on the order date. False when the order is gone.
bool TakeOrder(const document::DocFiles& files, long orderKey, OrderSchedule& s);

// The checks before a save in their order.
document::Check CheckSchedule(const OrderSchedule& s);

// Writes the schedule in one transaction and gives it as saved: a new one
// with its key and, when its number was taken meanwhile, the next. A line
// without periods is stored with total 0 and offered nothing. Throws
// document::DocumentGone when the edited schedule or its order is gone,
// DocumentChanged when another desk saved it since s.stamp was taken.
OrderSchedule SaveSchedule(const document::DocFiles& files, const document::DocScope& scope,
                           const OrderSchedule& s);

// The digest of the stored schedule's header, lines and periods (OrderSchedule::stamp).
std::uint64_t ScheduleStamp(const db::Connection& cnTrn, long key);
// The schedule of the key with its order's date and party, its lines and
// their periods; nothing for a schedule without lines.
std::optional<OrderSchedule> LoadSchedule(const document::DocFiles& files, long key);
// Whether a later document drew on the schedule: its date and party stay then.
bool ScheduleDrawn(const db::Connection& cnTrn, long key);
// The schedule, its lines, periods and offers, in one transaction.
void DeleteSchedule(const document::DocFiles& files, const document::DocScope& scope, long key);

}  // namespace orders
