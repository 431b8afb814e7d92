#pragma once
// What the purchase order reads of its own document settings.
#include "platform/db/Connection.h"

namespace orders {

// Whether the duty and cesses of a purchase order line are typed rather than
// worked out from their rates: anything but "0" at the excise position of the
// company's purchase order settings, a missing row included.
bool ReadPoExciseManual(const db::Connection& cnSet, int newId, int locId);

}  // namespace orders
