#pragma once
// The sample document of the grid tests: its header and lines as a plain
// struct, and the working out of its amounts, apart from any window.
#include <string>
#include <vector>

#include "platform/base/Date.h"

struct SampleLine {
    std::string product;
    double qty = 0;
    double rate = 0;
    double amount = 0;
    kv::Date delivery;  // none: the default date
    bool operator==(const SampleLine&) const = default;
};

struct SampleDoc {
    std::string docNo;
    kv::Date date;
    std::string party;
    std::vector<SampleLine> lines;
    double total = 0;
    bool operator==(const SampleDoc&) const = default;
};

// Each line's amount is its quantity times its rate, to the paisa; the total
// is the sum of the amounts.
void CalcSampleDoc(SampleDoc& doc);
