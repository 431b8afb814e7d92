#pragma once
// Tables of cases write a sales line by its grid columns: the field each
// column shows.
#include <gtest/gtest.h>

#include <string>

#include "platform/base/Text.h"
#include "sales/SalesBill.h"

namespace testing_support {

// The number field a column shows; nullptr for a text or key column.
inline double sales::SalesLine::*SalesNumberField(int col) {
    using namespace sales::col;
    using L = sales::SalesLine;
    switch (col) {
        case kNos:
            return &L::nos;
        case kQty:
            return &L::qty;
        case kRate:
            return &L::rate;
        case kMrp:
            return &L::mrp;
        case kDiscRate:
            return &L::discRate;
        case kDiscVal:
            return &L::discVal;
        case kAddRate:
            return &L::addRate;
        case kAddVal:
            return &L::addVal;
        case kAssVal:
            return &L::assVal;
        case kExRate:
            return &L::exRate;
        case kExPerUnit:
            return &L::exPerUnit;
        case kExVal:
            return &L::exVal;
        case kECessRate:
            return &L::eCessRate;
        case kECessVal:
            return &L::eCessVal;
        case kHECessRate:
            return &L::heCessRate;
        case kHECessVal:
            return &L::heCessVal;
        case kPackFwd:
            return &L::packFwd;
        case kTaxRate:
            return &L::taxRate;
        case kTaxVal:
            return &L::taxVal;
        case kAmount:
            return &L::amount;
        case kUnitFactor:
            return &L::unitFactor;
        default:
            return nullptr;
    }
}

// A typed cell onto the line: the tax code as text, every number column as its number.
inline void PutSalesCell(sales::SalesLine& l, int col, const std::string& text) {
    if (col == sales::col::kTaxCode) {
        l.taxCode = text;
    } else if (const auto field = SalesNumberField(col)) {
        l.*field = kv::Val(text);
    } else {
        ADD_FAILURE() << "no field for column " << col;
    }
}

}  // namespace testing_support
