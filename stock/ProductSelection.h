#pragma once
// The products of a stock report's selection, read once for the movement,
// position and selection reports.
#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Value.h"

namespace stock {

struct SelectedProduct {
    std::int64_t id = 0;
    // The name and groups trimmed and in capitals, the code trimmed, the unit as stored.
    std::string name, code, subGroup, mainGroup, unit;
};

struct ProductSelection {
    // The ticked sub groups; every product when byGroups is false.
    std::span<const std::int64_t> groupIds;
    bool byGroups = true;
    // A supplier of PrdSource; 0: every product.
    std::int64_t sourceId = 0;
    // Columns over PrdMst read after the six, and their parameters.
    std::string more;
    db::Params moreParams;
};

// The company's products of the selection, by key: each with its row, whose
// further columns start at index 6.
void ForSelectedProducts(const db::Connection& cnMst, int newId, const ProductSelection& s,
                         const std::function<void(SelectedProduct&&, db::Recordset&)>& each);

}  // namespace stock
