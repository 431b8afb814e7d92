#pragma once
// Conventions of order lines that the order windows, the links and the order
// reports share.
#include <string_view>

// An order line whose quantity cell reads "OPEN" has no fixed quantity and is
// stored with this quantity.
inline constexpr double kOpenOrderQty = -1;

// Quantity to store for a line's quantity cell: "OPEN" in any case and with
// blanks around it gives kOpenOrderQty, anything else its numeric value.
double OrderLineQty(std::string_view qtyCell);
bool IsOpenOrderQty(double qty);
