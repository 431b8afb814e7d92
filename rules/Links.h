#pragma once
// What a base document still offers under a link definition.
#include <cstdint>
#include <string_view>

namespace db {
class Connection;
}

// Pending quantity of a product on a base document (its class "1", "2" or "3"
// and its key) under one link definition: what the offer holds less what the
// documents built from it drew under that definition, rounded to the
// product's quantity decimals (at most kMaxQtyDecimals; a product no longer in
// the master file counts with that many).
double LinkPendingQty(const db::Connection& cnTrn, const db::Connection& cnMst, std::int64_t agQDefId,
                      std::string_view docClass, std::int64_t trnId, std::int64_t prdId);
