#pragma once
// The terms of a quotation (SPTerm), read and written through
// rules/rows/Rows.h; this struct is the table's only reader and writer.
#include <string>

#include "rules/rows/Rows.h"

namespace rows {

// A term of a quotation; LoadOf gives those of a quotation in the order saved.
struct SPTerm {
    long SPTermId = 0, SPId = 0, TermId = 0;
    std::string TermVal;

    friend bool operator==(const SPTerm&, const SPTerm&) = default;
};

}  // namespace rows
