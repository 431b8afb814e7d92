#pragma once
// What the order pickers list: the orders of a kind in the open year with
// their parties, or the amendments of a kind.
#include <optional>
#include <string>
#include <vector>

#include "document/core/DocScope.h"
#include "platform/base/Date.h"

namespace orders {

struct OrderPick {
    long key = 0;
    std::string docPref;
    long docNo = 0;
    std::optional<kv::Date> date;
    std::string party;  // empty when the account is gone
};

// The kind's orders of the open year by prefix and number, only the
// open-quantity ones when asked; the party names come in the same read.
std::vector<OrderPick> OrdersToPick(const document::DocFiles& files, const document::DocScope& scope,
                                    int docId, bool openOnly);
// The kind's delivery schedules whose order is of the open year, by prefix and number (no party).
std::vector<OrderPick> SchedulesToPick(const db::Connection& cnTrn, const document::DocScope& scope,
                                       int docId);
// The kind's amendments of the year file by prefix and number (no party).
std::vector<OrderPick> AmendmentsToPick(const db::Connection& cnTrn, int docId);

}  // namespace orders
