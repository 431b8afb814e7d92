#pragma once
// Rounding of stored amounts and quantities to the decimals they are kept with.

// The value rounded half away from zero to the given decimals, as its decimal
// text reads (0.125 gives 0.13, not its binary neighbour's 0.12). Never -0.
double RoundTo(double value, int decimals);

// Amounts are kept to the paise.
inline constexpr int kAmountDecimals = 2;
// A product's quantity decimals count up to this many.
inline constexpr int kMaxQtyDecimals = 4;
