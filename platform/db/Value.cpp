#include "platform/db/Value.h"

#include <cmath>

#include "platform/base/Text.h"

namespace db {

std::string Value::ToString() const {
    switch (type()) {
        case Type::Empty:
        case Type::Null:
            return {};
        case Type::Integer:
            return std::to_string(std::get<std::int64_t>(v_));
        case Type::Double:
            return kv::NumberToText(std::get<double>(v_));
        case Type::Text:
            return std::get<std::string>(v_);
        case Type::Date:
            return std::get<kv::Date>(v_).ToIso();
    }
    return {};
}

double Value::ToDouble() const {
    switch (type()) {
        case Type::Empty:
        case Type::Null:
            return 0;
        case Type::Integer:
            return static_cast<double>(std::get<std::int64_t>(v_));
        case Type::Double:
            return std::get<double>(v_);
        case Type::Text:
            return kv::Val(std::get<std::string>(v_));
        case Type::Date: {
            const auto& d = std::get<kv::Date>(v_);
            // The time becomes a fraction of the day: 43200 seconds add 0.5.
            return d.Serial() + d.SecondsOfDay() / 86400.0;
        }
    }
    return 0;
}

std::int64_t Value::ToLong() const {
    // Returned directly, as a double cannot hold every integer beyond 2^53.
    if (type() == Type::Integer) return std::get<std::int64_t>(v_);
    // In the default rounding mode 2.5 gives 2 and 3.5 gives 4.
    return static_cast<std::int64_t>(std::nearbyint(ToDouble()));
}

kv::Date Value::ToDate() const {
    if (type() == Type::Date) return std::get<kv::Date>(v_);
    if (type() == Type::Text) {
        if (auto d = kv::Date::ParseIso(std::get<std::string>(v_))) return *d;
    }
    // Numbers end here too: they are not read as date serials.
    return {};
}

std::string TypeName(Value::Type t) {
    switch (t) {
        case Value::Type::Empty:
            return "Empty";
        case Value::Type::Null:
            return "Null";
        case Value::Type::Integer:
            return "Integer";
        case Value::Type::Double:
            return "Double";
        case Value::Type::Text:
            return "Text";
        case Value::Type::Date:
            return "Date";
    }
    return "?";
}

}  // namespace db
