#pragma once
// A field or parameter value: empty, null, whole number, double, text or date.
// The conversions the code relies on live here and nowhere else.
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/base/Date.h"

namespace db {

struct Null {
    friend constexpr bool operator==(Null, Null) { return true; }
};
inline constexpr Null null{};

class Value {
public:
    enum class Type { Empty, Null, Integer, Double, Text, Date };

    Value() = default;
    Value(Null) : v_(Null{}) {}
    Value(int v) : v_(static_cast<std::int64_t>(v)) {}
    Value(long v) : v_(static_cast<std::int64_t>(v)) {}
    Value(long long v) : v_(static_cast<std::int64_t>(v)) {}
    Value(unsigned v) : v_(static_cast<std::int64_t>(v)) {}
    Value(bool v) : v_(static_cast<std::int64_t>(v ? -1 : 0)) {}  // True is -1, as stored
    Value(double v) : v_(v) {}
    Value(const char* v) : v_(std::string(v)) {}
    Value(std::string v) : v_(std::move(v)) {}
    Value(std::string_view v) : v_(std::string(v)) {}
    Value(kv::Date v) : v_(v) {}

    Type type() const { return static_cast<Type>(v_.index()); }
    bool IsEmpty() const { return type() == Type::Empty; }
    bool IsNull() const { return type() == Type::Null; }
    // Empty or null.
    bool IsMissing() const { return IsEmpty() || IsNull(); }
    bool IsNumber() const { return type() == Type::Integer || type() == Type::Double; }

    // Text of the value: "" for empty and null, numbers without trailing zeros,
    // dates as ISO text.
    std::string ToString() const;
    // Numeric value: 0 for empty and null, Val of a text, the serial of a date.
    double ToDouble() const;
    // Whole value rounded half to even, as CLng rounds.
    std::int64_t ToLong() const;
    int ToInt() const { return static_cast<int>(ToLong()); }
    // A date or a text holding an ISO date; otherwise the zero date.
    kv::Date ToDate() const;
    // Nonzero numbers and texts that read as nonzero are true.
    bool ToBool() const { return ToDouble() != 0; }

    const std::string* text() const { return std::get_if<std::string>(&v_); }

    // Same type and same content; texts compared exactly.
    friend bool operator==(const Value& a, const Value& b) { return a.v_ == b.v_; }

private:
    std::variant<std::monostate, Null, std::int64_t, double, std::string, kv::Date> v_;
};

std::string TypeName(Value::Type t);

using Params = std::vector<Value>;

}  // namespace db
