#pragma once
// Which document kinds enter the weighted average rate (WTRateDocSet), as the
// eleven boxes of its settings window stand for them.
#include <array>
#include <vector>

#include "platform/db/Connection.h"

struct WTRateBox {
    const char* caption;
    std::vector<int> kinds;
    const char* docClass;  // ERPDocType: "1" bills and stock documents, "2" orders, "3" schedules
};
inline constexpr int kWTRateBoxes = 11;
const std::array<WTRateBox, kWTRateBoxes>& WTRateBoxes();

// Each box as stored: the last kind of a box decides it.
std::array<bool, kWTRateBoxes> ReadWTRateBoxes(const db::Connection& cnSet);

// Adds the missing rows of the ticked boxes and deletes those of the clear
// ones, in one transaction. Throws db::Error; nothing is then changed.
void SaveWTRateBoxes(db::Connection& cnSet, const std::array<bool, kWTRateBoxes>& ticked);
