#pragma once
// The tax type a document line stores in PrdExt5. A sales bill keeps the
// whole code ("10", "11"); a purchase invoice keeps the type followed by one
// digit that marks excise (0) or sales tax (1), so "110" is type 11.
#include <string_view>

enum class TaxCodeKind { WholeCode, TypeAndMark };

// The tax type in the stored text; 0 when it holds none.
int LineTaxType(std::string_view stored, TaxCodeKind kind);
// The purchase invoice's excise/sales-tax digit; 0 when it holds none.
int LineExciseMark(std::string_view stored);
