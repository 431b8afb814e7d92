/*
 * Parses grid dates, cleans text and finds a company's previous year. StrToDate splits the text by
 * its separators and lets MonthOf read the middle part. HasLastYear and OpenLastYearConn run the
 * same query on OldMst, so they agree on which year is the previous one. Failures in the date and
 * year functions go to tell and come back as an empty result, not as an exception.
 */
#include "shell/QAUtil01.h"

#include <cctype>

#include "platform/base/Text.h"
#include "platform/db/Recordset.h"
#include "shell/Company.h"
#include "shell/LibFun01.h"

namespace {

int MonthOf(std::string_view token) {
    static const char* const kShort[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                         "jul", "aug", "sep", "oct", "nov", "dec"};
    // A number is returned unchecked, so 13 comes back as 13 and the caller must test the range.
    // Names count by their first three letters in either case: "April" gives 4, "Ap" gives 0.
    if (!token.empty() && std::isdigit(static_cast<unsigned char>(token[0])))
        return static_cast<int>(kv::Val(token));
    if (token.size() < 3) return 0;
    const std::string t = kv::ToLower(token.substr(0, 3));
    for (int m = 0; m < 12; ++m)
        if (t == kShort[m]) return m + 1;
    return 0;
}

}  // namespace

kv::Date StrToDate(std::string_view text, const Tell& tell) {
    if (text.empty()) return {};
    try {
        // Day, month and year separated by '/', '-', '.' or blanks, as the grids show them.
        std::string parts[3];
        int n = 0;
        for (char c : text) {
            if (c == '/' || c == '-' || c == '.' || c == ' ') {
                // Empty parts are skipped, so doubled separators do no harm. A separator after the
                // third part ends the scan, so "05/04/2026 10:30" stops after 2026 and the index
                // never reaches 3.
                if (!parts[n].empty() && ++n == 3) break;
            } else {
                parts[n] += c;
            }
        }
        const int month = MonthOf(parts[1]);
        int year = static_cast<int>(kv::Val(parts[2]));
        // Years of up to two digits turn at 30: 29 becomes 2029 and 30 becomes 1930. A missing
        // year would become 2000 here, so the test below looks at the text, not at the number.
        if (parts[2].size() <= 2) year += year < 30 ? 2000 : 1900;
        if (month < 1 || month > 12 || parts[2].empty()) {
            TellTo(tell, LibraryInfoNotice("(Util-01/02) ", 13, "Type mismatch", "Kestravon",
                                           "Informative message"));
            return {};
        }
        const int day = static_cast<int>(kv::Val(text.substr(0, 2)));
        return kv::Date::FromYmd(year, month, day);
    } catch (const std::exception& e) {
        TellTo(tell, LibraryInfoNotice("(Util-01/02) ", e, "Informative message"));
        return {};
    }
}

std::string StripQuotes(std::string_view text) {
    std::string s = kv::Trim(text);
    std::string out;
    for (char c : s)
        if (c != '\'') out += c;
    // Removing apostrophes can bare new outer blanks: "' abc '" becomes " abc " and only then
    // "abc".
    return kv::Trim(out);
}

std::string ReplaceStr(std::string_view text, std::string_view ch, std::string_view replacement) {
    // An empty search text would match everywhere without moving on, and the loop would never end.
    if (ch.empty()) return std::string(text);
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text.substr(i, ch.size()) == ch) {
            // The replacement is not searched again, and matches do not overlap: "aaa" with "aa"
            // replaced by "b" gives "ba".
            out += replacement;
            i += ch.size();
        } else {
            out += text[i++];
        }
    }
    return out;
}

namespace {

// The company's year that ends the day before yearStart.
void OpenLastYear(db::Recordset& rs, kv::Date yearStart, int companyId, const db::Connection& cnSys) {
    // The end date is compared as yyyyMMdd text. A year starting on 1 April 2026 looks for
    // "20260331".
    rs.Open(cnSys, "Select OldId, DbName from OldMst where NewId = ? and Format(OldToDt, 'yyyyMMdd') = ?",
            {companyId, yearStart.AddDays(-1).Format("yyyyMMdd")});
}

struct LastYear {
    int oldId = 0;  // 0 when the company has none
    std::string dbName;
};

LastYear FindLastYear(kv::Date yearStart, int companyId, const db::Connection& cnSys) {
    db::Recordset rs;
    OpenLastYear(rs, yearStart, companyId, cnSys);
    if (rs.Eof()) return {};
    return {static_cast<int>(rs["OldId"].ToLong()), kv::Trim(rs["DbName"].ToString())};
}

}  // namespace

bool HasLastYear(kv::Date yearStart, int companyId, int, const db::Connection& cnSys, const Tell& tell) {
    try {
        db::Recordset rs;
        OpenLastYear(rs, yearStart, companyId, cnSys);
        return !rs.Eof();
    } catch (const std::exception& e) {
        TellTo(tell, LibraryInfoNotice("(Util-01/20 Check Last Year) ", e));
        return false;
    }
}

db::Connection OpenLastYearConn(kv::Date yearStart, int companyId, int, const db::Connection& cnSys,
                                const Tell& tell) {
    // Declared outside the try, so that a failure still has a connection to return, one that was
    // not opened.
    db::Connection cn;
    try {
        const LastYear last = FindLastYear(yearStart, companyId, cnSys);
        // Having no previous year is an ordinary case and gives no notice.
        if (last.oldId == 0) return cn;
        const auto path = YearFilePath(companyId, last.oldId, last.dbName);
        if (!path)
            throw db::Error(db::ErrorKind::CannotOpen,
                            "The year's file name '" + last.dbName + "' is not a year file of the company.");
        cn.Open(*path);
    } catch (const std::exception& e) {
        TellTo(tell, LibraryInfoNotice("(Util-01/19 Last connection) ", e));
    }
    return cn;
}
