/*
 * Implements a date with a time of day, held as days_ counted from 1899-12-30 and secs_ within the
 * day. FromYmd turns calendar fields into that serial through DaysFromCivil, and ParseIso and
 * Today build on it. The getters, AddMonths, ToIso and Format go the other way through
 * CivilFromDays. Both helpers count from 1970-01-01, so kEpochOffset has to be applied at each
 * crossing between the two counts.
 */
#include "platform/base/Date.h"

#include <cctype>
#include <ctime>

namespace kv {
namespace {

// Days from 1970-01-01 for a proleptic Gregorian date (H. Hinnant's algorithm).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // The year is taken to start in March, which puts the leap day at its very end. 1970-01-01
    // becomes year 1969, day 306, and the result is 0.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// The inverse of DaysFromCivil: it finds the 400-year era, the year in it, then the March-based
// month, and moves January and February back into the next calendar year.
void CivilFromDays(std::int64_t z, int& y, int& m, int& d) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2));
}

// 1899-12-30 is day 0 of the serial.
constexpr std::int64_t kEpochOffset = -25569;

// The month must be 1 to 12, as it indexes the table. 2000 is a leap year and 1900 is not.
int DaysInMonth(int y, int m) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (m == 2 && ((y % 4 == 0 && y % 100 != 0) || y % 400 == 0)) return 29;
    return days[m - 1];
}

const char* const kMonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};
const char* const kDayNames[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                 "Thursday", "Friday", "Saturday"};

// A number wider than the width is kept whole.
std::string Pad(int value, int width) {
    std::string s = std::to_string(value);
    if (static_cast<int>(s.size()) < width) s.insert(0, width - s.size(), '0');
    return s;
}

}  // namespace

Date Date::FromYmd(int year, int month, int day, int hour, int minute, int second) {
    // Out-of-range months and days roll over as DateSerial does.
    int y = year + (month - 1) / 12;
    int m = (month - 1) % 12;
    // C++ division rounds towards zero, so a month below 1 leaves a negative remainder: month 0 of
    // 2024 gives -1, which becomes 11, December 2023.
    if (m < 0) {
        m += 12;
        --y;
    }
    // The day is added as a plain offset from the 1st, so day 0 is the last day of the month
    // before and day 32 of January is 1 February.
    const std::int64_t days = DaysFromCivil(y, static_cast<unsigned>(m + 1), 1) + (day - 1) - kEpochOffset;
    std::int64_t secs = static_cast<std::int64_t>(hour) * 3600 + minute * 60 + second;
    std::int64_t extra = secs / 86400;
    secs %= 86400;
    // Keeps the seconds within 0 to 86399 by borrowing a day: hour -1 becomes 23:00 on the day
    // before.
    if (secs < 0) {
        secs += 86400;
        --extra;
    }
    return Date(static_cast<std::int32_t>(days + extra), static_cast<std::int32_t>(secs));
}

Date Date::FromSerial(std::int32_t days, std::int32_t seconds) { return Date(days, seconds); }

// Accepts a date alone, or one followed by a blank or T and hh:mm, with optional seconds. Anything
// else gives nullopt, and so does a day its month lacks, since FromYmd would silently roll it
// over.
std::optional<Date> Date::ParseIso(std::string_view t) {
    auto digits = [&](std::size_t pos, std::size_t n, int& out) {
        if (pos + n > t.size()) return false;
        out = 0;
        for (std::size_t i = pos; i < pos + n; ++i) {
            if (!std::isdigit(static_cast<unsigned char>(t[i]))) return false;
            out = out * 10 + (t[i] - '0');
        }
        return true;
    };
    int y, m, d, hh = 0, mi = 0, ss = 0;
    // The order of the tests matters: the length is known to be at least 10 before t[4] and t[7]
    // are read.
    if (!digits(0, 4, y) || t.size() < 10 || t[4] != '-' || !digits(5, 2, m) || t[7] != '-' ||
        !digits(8, 2, d))
        return std::nullopt;
    if (m < 1 || m > 12 || d < 1 || d > DaysInMonth(y, m)) return std::nullopt;
    if (t.size() > 10) {
        if ((t[10] != ' ' && t[10] != 'T') || !digits(11, 2, hh) || t.size() < 16 || t[13] != ':' ||
            !digits(14, 2, mi))
            return std::nullopt;
        std::size_t end = 16;
        if (t.size() > 16) {
            if (t[16] != ':' || !digits(17, 2, ss)) return std::nullopt;
            end = 19;
            // Fractions of a second are dropped.
            if (t.size() > 19 && t[19] == '.') end = t.size();
        }
        if (end != t.size() || hh > 23 || mi > 59 || ss > 59) return std::nullopt;
    }
    return FromYmd(y, m, d, hh, mi, ss);
}

Date Date::Today() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return FromYmd(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

int Date::Year() const {
    int y, m, d;
    CivilFromDays(days_ + kEpochOffset, y, m, d);
    return y;
}

int Date::Month() const {
    int y, m, d;
    CivilFromDays(days_ + kEpochOffset, y, m, d);
    return m;
}

int Date::Day() const {
    int y, m, d;
    CivilFromDays(days_ + kEpochOffset, y, m, d);
    return d;
}

int Date::Weekday() const {
    // Day 0 (1899-12-30) was a Saturday.
    int w = (days_ + 6) % 7;
    if (w < 0) w += 7;
    return w + 1;
}

Date Date::AddMonths(int months) const {
    int y, m, d;
    CivilFromDays(days_ + kEpochOffset, y, m, d);
    int total = y * 12 + (m - 1) + months;
    int ny = total / 12, nm = total % 12 + 1;
    // A day the new month lacks is cut to its last one: 31 January 2024 plus one month is 29
    // February. The time of day is kept.
    if (d > DaysInMonth(ny, nm)) d = DaysInMonth(ny, nm);
    return FromSerial(FromYmd(ny, nm, d).days_, secs_);
}

std::string Date::ToIso() const {
    int y, m, d;
    CivilFromDays(days_ + kEpochOffset, y, m, d);
    std::string s = Pad(y, 4) + '-' + Pad(m, 2) + '-' + Pad(d, 2);
    // Midnight is written as a date alone, which ParseIso reads back as the same value.
    if (secs_ != 0) s += ' ' + Pad(Hour(), 2) + ':' + Pad(Minute(), 2) + ':' + Pad(Second(), 2);
    return s;
}

std::string Date::Format(std::string_view p) const {
    int y, m, d;
    CivilFromDays(days_ + kEpochOffset, y, m, d);
    std::string out;
    bool afterHour = false;
    std::size_t i = 0;
    // Takes the pattern one run of equal letters at a time, in either case, and the run's length
    // picks the form: for March, m gives 3, mm 03, mmm Mar and mmmm March.
    while (i < p.size()) {
        const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(p[i])));
        std::size_t n = 1;
        while (i + n < p.size() && std::tolower(static_cast<unsigned char>(p[i + n])) == c) ++n;
        switch (c) {
            case 'y':
                out += n >= 3 ? Pad(y, 4) : Pad(y % 100, 2);
                break;
            case 'm':
                // One or two m's right after an hour mean minutes, so "dd/mm/yyyy hh:mm" has a
                // month first and minutes later. Only colons and blanks may stand between; any
                // other run ends the effect.
                if (afterHour && n <= 2) {
                    out += n == 2 ? Pad(Minute(), 2) : std::to_string(Minute());
                } else if (n >= 4) {
                    out += kMonthNames[m - 1];
                } else if (n == 3) {
                    out += std::string(kMonthNames[m - 1], 3);
                } else {
                    out += n == 2 ? Pad(m, 2) : std::to_string(m);
                }
                break;
            case 'd':
                if (n >= 4)
                    out += kDayNames[Weekday() - 1];
                else if (n == 3)
                    out += std::string(kDayNames[Weekday() - 1], 3);
                else
                    out += n == 2 ? Pad(d, 2) : std::to_string(d);
                break;
            case 'h':
                out += n >= 2 ? Pad(Hour(), 2) : std::to_string(Hour());
                break;
            case 'n':
                out += n >= 2 ? Pad(Minute(), 2) : std::to_string(Minute());
                break;
            case 's':
                out += n >= 2 ? Pad(Second(), 2) : std::to_string(Second());
                break;
            default:
                out.append(p.substr(i, n));
                break;
        }
        if (c == 'h')
            afterHour = true;
        else if (c != ':' && c != ' ')
            afterHour = false;
        i += n;
    }
    return out;
}

}  // namespace kv
