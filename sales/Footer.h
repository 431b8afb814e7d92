#pragma once
// The footer of a sales bill: gross, discount, packing, the sub-totals, the
// footer taxes, add and less other, insurance, round-off and net. Which
// amounts follow which depends on the footer box touched last (the edit code).
#include <array>
#include <functional>

#include "sales/SalesBill.h"

namespace sales {

// Edit codes: the footer box touched last; kFullRecompute for none.
namespace foot {
inline constexpr int kFullRecompute = -1;
inline constexpr int kDiscRate = 0, kDiscVal = 1, kSTaxRate = 2, kSTaxVal = 3, kPackRate = 6, kPackVal = 7;
inline constexpr int kTotRate = 8, kTotVal = 9, kAORate = 10, kAOVal = 11, kETRate = 12, kETVal = 13;
inline constexpr int kSurRate = 14, kSurVal = 15, kLessOthRate = 16, kLessOthVal = 17;
inline constexpr int kCodes = 18;
}  // namespace foot

// The value each footer box was last computed from, by its edit code; -1 for
// none yet, so that any first value counts as a change.
using FooterMemory = std::array<double, foot::kCodes>;
FooterMemory FreshFooterMemory();

struct FooterRules {
    bool taxOnGiven = false;              // VAT / A.O. on the tax-on percentage of sub-total II
    std::function<double(double)> round;  // the company's rounding of the net; none leaves it
};

// The amount as the footer shows it: two decimals.
double F(double value);

// Works the footer out from the lines and the footer values by the edit code.
// Every amount is taken to two decimals as it is written, and later steps use
// what earlier ones wrote. Writes the remembered value of each box it sets
// under the full recompute and the TOT and E.T. codes.
void CalcFooter(SalesBill& bill, int editCode, const FooterRules& rules, FooterMemory* memory = nullptr);

// The footer of a saved bill as it was saved: every stored box keeps its
// value, and only what follows from the lines and those boxes is worked out
// (gross, added total, the sub-totals, net and round-off). The boxes shown
// are remembered, so a first edit of one counts from the saved value.
void CalcLoadedFooter(SalesBill& bill, const FooterRules& rules, FooterMemory* memory = nullptr);

// The value of the footer box of an edit code, and a write to it.
double FooterValue(const SalesBill& bill, int editCode);

}  // namespace sales
