/*
 * Turns an order line's quantity cell into its stored number and recognises the open marker.
 */
#include "rules/Orders.h"

#include "platform/base/Text.h"

double OrderLineQty(std::string_view qtyCell) {
    if (kv::IEquals(kv::Trim(qtyCell), "OPEN")) return kOpenOrderQty;
    return kv::Val(qtyCell);
}

bool IsOpenOrderQty(double qty) { return qty == kOpenOrderQty; }
