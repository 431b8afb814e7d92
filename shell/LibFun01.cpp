#include "shell/LibFun01.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <regex>

#include "platform/base/Decimal.h"
#include "platform/base/Text.h"
#include "platform/db/Keys.h"
#include "platform/db/Schema.h"
#include "platform/ui/Constants.h"
#include "platform/ui/Error.h"
#include "shell/WorkingContext.h"
#include "shell/mdlDate.h"

namespace {

const char kCr = '\r';

// The table of a plain "Select Max(Key) from Table" query, whose answer is a
// new key; "" for a query with conditions, whose answer is a number of a series.
// The table of "Select Max(key) from table" when the column is the table's key
// (its first column); a document number's maximum has no key mark.
std::string KeyTable(const db::Connection& cn, std::string_view sql) {
    static const std::regex plain(R"(^\s*select\s+max\s*\(\s*(\w+)\s*\)\s+from\s+(\w+)\s*;?\s*$)",
                                  std::regex::icase);
    std::match_results<std::string_view::const_iterator> m;
    if (!std::regex_match(sql.begin(), sql.end(), m, plain)) return {};
    const auto columns = db::TableColumns(cn, m[2].str());
    return !columns.empty() && kv::IEquals(columns.front().name, m[1].str()) ? m[2].str() : std::string();
}

}  // namespace

Notice LibraryErrorNotice(std::string_view firstLine, const db::Error& e, bool withSource,
                          std::string_view title) {
    std::string text(firstLine);
    text += kCr;
    text += kCr;
    text += std::to_string(e.number()) + " " + e.description();
    if (withSource) text += " " + e.source();
    text += kCr;
    text += kCr;
    text += "Please write down the above error number and message, and contact ";
    text += "Dorvane support department. It is recommended that you capture ";
    text += "the screen by 'Print Screen' key and save it.";
    return {text, ui::vbCritical, std::string(title)};
}

Notice LibraryInfoNotice(std::string_view code, long number, std::string_view description,
                         std::string_view source, std::string_view title) {
    return {std::string(code) + std::string(description) + " " + std::to_string(number) + " " +
                std::string(source),
            ui::vbInformation, std::string(title)};
}

Notice LibraryInfoNotice(std::string_view code, const db::Error& e, std::string_view title) {
    return LibraryInfoNotice(code, e.number(), e.description(), e.source(), title);
}

Notice LibraryInfoNotice(std::string_view code, const std::exception& e, std::string_view title) {
    if (const auto* d = dynamic_cast<const db::Error*>(&e)) return LibraryInfoNotice(code, *d, title);
    if (const auto* u = dynamic_cast<const ui::Error*>(&e))
        return LibraryInfoNotice(code, u->Number(), u->Description(), "Kestravon", title);
    return LibraryInfoNotice(code, 5, e.what(), "Kestravon", title);
}

db::Value GetFieldValue(const db::Connection& cn, std::string_view sql, const db::Params& params,
                        const Tell& tell) {
    try {
        db::Recordset rs;
        rs.Open(cn, sql, params);
        if (rs.Eof()) return std::string();
        db::Value v = rs[0].value();
        return v.IsNull() ? db::Value(std::string()) : v;
    } catch (const db::Error& e) {
        TellTo(tell, LibraryErrorNotice("Dorvane library detected following error.", e, true,
                                        "Dorvane internal error (LibFun01/01)"));
        return std::string();
    }
}

std::int64_t GetNextId(const db::Connection& cn, std::string_view sql, std::string_view context,
                       const db::Params& params, const Tell& tell) {
    try {
        db::Recordset rs;
        rs.Open(cn, sql, params);
        const db::Value v = rs.Eof() ? db::Value() : rs[0].value();
        std::int64_t highest = v.IsNull() || v.IsEmpty() ? 0 : v.ToLong();
        // A key is also above every key the key helper has given, deleted rows' included.
        if (const std::string table = KeyTable(cn, sql); !table.empty())
            highest = std::max<std::int64_t>(highest, db::KeyMark(cn, table));
        return highest + 1;
    } catch (const db::Error& e) {
        TellTo(tell,
               LibraryErrorNotice("Dorvane library detected following error (01/03).", e, false,
                                  "Dorvane internal error(LibFun01/03) [" + std::string(context) + "]"));
        return 0;
    }
}

bool RecordExists(const db::Connection& cn, std::string_view sql, const db::Params& params,
                  const Tell& tell) {
    try {
        db::Recordset rs;
        rs.Open(cn, sql, params);
        return !rs.Eof();
    } catch (const db::Error& e) {
        TellTo(tell, LibraryErrorNotice("Dorvane library detected following error (01/04).", e, false,
                                        "Dorvane internal error(LibFun01/04)"));
        return false;
    }
}

std::string GetNewRes1Flag(int companyId, int position, const db::Connection& cn, const Tell& tell) {
    try {
        db::Recordset rs;
        rs.Open(cn, "Select * from NewMst where NewId = ?", {companyId});
        if (rs.Eof()) {
            TellTo(tell, {"The requested company information can not be retrieved. (LibFun01/20)",
                          ui::vbCritical, "Internal working error"});
            return "E";
        }
        if (position != 8 && position != 9) return {};
        const std::string res = rs["NewRes1"].ToString();
        return res.size() >= static_cast<std::size_t>(position) ? res.substr(position - 1, 1) : std::string();
    } catch (const db::Error& e) {
        TellTo(tell, LibraryInfoNotice("(01/20) ", e));
        return {};
    }
}

db::Value GetData(db::Recordset& rs, std::string_view criterion, std::string_view fieldName,
                  const Tell& tell) {
    try {
        if (!(rs.Bof() && rs.Eof())) rs.MoveFirst();
        if (!rs.Find(criterion)) return std::string();
        return rs[fieldName].ToString();
    } catch (const db::Error& e) {
        TellTo(tell, LibraryErrorNotice("Dorvane library detected following error.", e, false,
                                        "Dorvane internal error(GetData)"));
        return std::string();
    }
}

kv::Date DefWorkDate() {
    const auto& c = Ctx();
    if (IsInYear(c.dtWorkDate)) return c.dtWorkDate;
    const kv::Date today = kv::Date::Today();
    if (IsInYear(today)) return today;
    return today.DateOnly() < c.dtYrFr.DateOnly() ? c.dtYrFr : c.dtYrTo;
}

int NumKeyFilter(std::string_view text, int keyCode) {
    if ((keyCode >= '0' && keyCode <= '9') || (keyCode >= 0 && keyCode <= 26)) return keyCode;
    if (keyCode == '.') return kv::Trim(text).find('.') == std::string::npos ? keyCode : 0;
    return 0;
}

std::string FormatDec(double value, int decimals) {
    if (decimals <= 0) decimals = 2;
    // Most cells of the tax views are nothing: no digits to work out.
    if (value == 0 && decimals <= 18) return kv::UnitsToText(0, decimals);
    static constexpr double kScales[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8, 1e9,
                                         1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18};
    const double scale = decimals <= 18 ? kScales[decimals] : std::pow(10.0, decimals);
    // Round the decimal value as it reads (12.345 is 12.35), not its binary neighbour.
    char buf[64];
    // to_chars and from_chars give printf's and strtod's exact digits without
    // their formatting machinery, which cost a year's ledger list most of its time.
    if (const double scaled = value * scale; std::fabs(scaled) < 1e15 && decimals <= 18) {
        // A whole number of units below 1e15 reads back as itself: nothing to round.
        if (scaled == std::trunc(scaled)) return kv::UnitsToText(static_cast<std::int64_t>(scaled), decimals);
        // Fifteen digits move a value by less than 1e-14 of itself: away from a
        // half they round as the value does, so only a near half needs its digits.
        if (const double fromHalf = std::fabs(scaled - std::floor(scaled) - 0.5);
            fromHalf > 1e-12 * std::max(1.0, std::fabs(scaled)))
            return kv::UnitsToText(static_cast<std::int64_t>(std::round(scaled)), decimals);
        const auto r = std::to_chars(buf, buf + sizeof buf, scaled, std::chars_format::general, 15);
        double units = 0;
        std::from_chars(buf, r.ptr, units);
        units = std::round(units);
        if (std::fabs(units) < 1e15) return kv::UnitsToText(static_cast<std::int64_t>(units), decimals);
    }
    std::snprintf(buf, sizeof buf, "%.15g", value * scale);
    double units = std::round(std::strtod(buf, nullptr));
    if (units == 0) units = 0;  // no "-0.00"
    std::snprintf(buf, sizeof buf, "%.*f", decimals, units / scale);
    return buf;
}
