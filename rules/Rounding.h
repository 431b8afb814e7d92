#pragma once
// Rounding of a sales bill's net by the company's setting: a step of 5 paise
// up to one rupee, either up to the next step (full) or to the nearest step
// with half a step going up (half).
#include <cstdint>
#include <string>

#include "shell/Notices.h"

namespace db {
class Connection;
}

// Take the step and style from the company's preferences.
inline constexpr int kCompanyRounding = -1;
// Styles of RoundToStep; 0 is taken as full.
inline constexpr int kFullRounding = 1;
inline constexpr int kHalfRounding = 2;

// The net rounded by a step code 0 (none) to 6 (one rupee) given as code, or,
// with kCompanyRounding, by the company's setting read on cnSys (the
// installation database). A given code always rounds full. A company without
// a setting gets the net back; a step code outside 0 to 6 tells "Rounding
// value is not given properly" and gets the net back.
double RoundNet(const db::Connection& cnSys, std::int16_t newId, double net, int code, const Tell& tell);

// RoundNet by the company's setting, read once: a run over many bills reads
// it once rather than once a bill.
class CompanyRounding {
public:
    CompanyRounding(const db::Connection& cnSys, std::int16_t newId);
    double operator()(double net, const Tell& tell) const;

private:
    std::string stepCode_;  // empty where the company has no row: the net stays
    int style_ = 0;
};

// A fraction (0 to 1) rounded to a multiple of the step by the style; a style
// other than 0, full or half gives the fraction back unrounded.
double RoundToStep(double step, double fraction, int style);
