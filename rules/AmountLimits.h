#pragma once
// The largest amount a document may carry: the stored amounts keep the paise
// exactly to fifteen digits, and the amount in words reads thirteen digits of
// rupees. Quantities and rates are held to the same digits.
#include <cmath>

inline constexpr double kMaxAmount = 9999999999999.99;
// The whole digits an amount, quantity or rate box takes.
inline constexpr int kAmountDigits = 13;
// With the point and two decimals.
inline constexpr int kAmountBoxLength = kAmountDigits + 3;

inline constexpr const char* kAmountOutOfRangeText = "The amount is not a number or is too large.";

// A number (not NaN nor infinite) within kMaxAmount either side.
inline bool AmountFits(double v) { return std::isfinite(v) && std::fabs(v) <= kMaxAmount; }
