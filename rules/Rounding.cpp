#include "rules/Rounding.h"

#include <cmath>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/OptionString.h"
#include "platform/base/Text.h"
#include "platform/db/Recordset.h"
#include "shell/LibFun01.h"

namespace {

struct RoundingSetting {
    std::string stepCode;  // "" when the option string is too short
    int style = 0;
};

// Characters 4 (step code) and 5 (style) of the company's option string
// NewRes1; nothing when the company has no row.
std::optional<RoundingSetting> CompanyRoundingSetting(const db::Connection& cnSys, std::int16_t newId) {
    db::Recordset rs;
    rs.Open(cnSys, "SELECT NewRes1 FROM NewMst WHERE NewId = ?", {newId});
    if (rs.Eof()) return std::nullopt;
    const std::string options = rs[0].ToString();
    RoundingSetting s;
    s.stepCode = opt::Char(options, opt::res1::RoundStep);
    s.style = opt::Digit(options, opt::res1::RoundStyle);
    return s;
}

// Steps of the codes "1" to "6".
constexpr double kSteps[] = {0.05, 0.10, 0.20, 0.25, 0.50, 1.00};

// A number through its text with that many decimals, as the amounts are shown.
double Rounded(double value, int decimals) { return kv::Val(FormatDec(value, decimals)); }

}  // namespace

namespace {

double RoundWith(const RoundingSetting& setting, double net, const Tell& tell) {
    const double whole = std::floor(net);
    const double fraction = Rounded(net - whole, 5);
    if (setting.stepCode == "0") return net;
    const std::string_view c = setting.stepCode;
    if (c.size() != 1 || c[0] < '1' || c[0] > '6') {
        TellTo(tell, {"Rounding value is not given properly"});
        return net;
    }
    if (setting.style < 0 || setting.style > kHalfRounding) return net;  // a style no setting gives
    return whole + RoundToStep(kSteps[c[0] - '1'], fraction, setting.style);
}

}  // namespace

double RoundNet(const db::Connection& cnSys, std::int16_t newId, double net, int code, const Tell& tell) {
    if (code == kCompanyRounding) return CompanyRounding(cnSys, newId)(net, tell);
    return RoundWith({std::to_string(code), 0}, net, tell);
}

CompanyRounding::CompanyRounding(const db::Connection& cnSys, std::int16_t newId) {
    if (const auto read = CompanyRoundingSetting(cnSys, newId)) {
        stepCode_ = read->stepCode;
        style_ = read->style;
    }
}

double CompanyRounding::operator()(double net, const Tell& tell) const {
    if (stepCode_.empty()) return net;
    return RoundWith({stepCode_, style_}, net, tell);
}

double RoundToStep(double step, double fraction, int style) {
    if (style == 0) style = kFullRounding;
    const double n = std::floor(fraction / step);
    // A style the settings do not know leaves the amount as it is, rather than
    // dropping its fraction.
    if (style != kFullRounding && style != kHalfRounding) return fraction;
    if (n == 0) {
        if (style == kFullRounding) return fraction == 0 ? 0 : step;
        return fraction < step / 2 ? 0 : step;
    }
    const double remainder = Rounded(fraction - step * n, 2);
    if (style == kFullRounding) return remainder == 0 ? step * n : step * (n + 1);
    return remainder < step / 2 ? step * n : step * (n + 1);
}
