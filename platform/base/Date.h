#pragma once
// A calendar date with an optional time of day, kept as whole days and seconds
// from 30 December 1899 so that serials match the ones the stored data used.
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kv {

class Date {
public:
    constexpr Date() = default;

    static Date FromYmd(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
    static Date FromSerial(std::int32_t days, std::int32_t seconds = 0);
    // Accepts "YYYY-MM-DD", optionally followed by " HH:MM[:SS]" or "THH:MM[:SS]".
    static std::optional<Date> ParseIso(std::string_view text);
    static Date Today();

    std::int32_t Serial() const { return days_; }
    std::int32_t SecondsOfDay() const { return secs_; }
    bool HasTime() const { return secs_ != 0; }
    Date DateOnly() const { return FromSerial(days_); }

    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const { return secs_ / 3600; }
    int Minute() const { return secs_ / 60 % 60; }
    int Second() const { return secs_ % 60; }
    // 1 = Sunday ... 7 = Saturday.
    int Weekday() const;

    Date AddDays(int days) const { return FromSerial(days_ + days, secs_); }
    Date AddMonths(int months) const;

    // "YYYY-MM-DD", with " HH:MM:SS" when a time is kept: text order is date order.
    std::string ToIso() const;
    // Date patterns of the Format function: yyyy yy mmmm mmm mm m dd d hh h nn ss,
    // "mm" after an hour meaning minutes; letters are taken without regard to case.
    std::string Format(std::string_view pattern) const;

    friend constexpr auto operator<=>(const Date&, const Date&) = default;
    friend constexpr bool operator==(const Date&, const Date&) = default;

private:
    constexpr Date(std::int32_t days, std::int32_t secs) : days_(days), secs_(secs) {}
    std::int32_t days_ = 0;
    std::int32_t secs_ = 0;
};

}  // namespace kv
