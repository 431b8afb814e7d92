/*
 * Turns exceptions into the number, description and source that the rate code puts in its boxes,
 * and wraps the single-value query.
 */
#include "rules/RateSql.h"

#include "platform/db/Recordset.h"
#include "platform/ui/Constants.h"
#include "platform/ui/Error.h"

namespace rate_sql {

db::Value First(const db::Connection& cn, const std::string& sql, const db::Params& params) {
    return db::QueryValue(cn, sql, params);
}

Notice WarningNotice(std::string_view code, long number, std::string_view description,
                     std::string_view source) {
    return {std::string(code) + std::string(description) + " " + std::to_string(number) + " " +
                std::string(source),
            ui::vbExclamation, "Informative message"};
}

// The storage and control errors are tried first because they carry their own number; anything
// else gets 5 and its what() text.
ErrorParts PartsOf(const std::exception& e) {
    if (const auto* d = dynamic_cast<const db::Error*>(&e))
        return {d->number(), d->description(), d->source()};
    if (const auto* u = dynamic_cast<const ui::Error*>(&e))
        return {u->Number(), u->Description(), "Kestravon"};
    return {5, e.what(), "Kestravon"};
}

// Splits the exception and leaves the layout to the other overload, so both give one format.
Notice WarningNotice(std::string_view code, const std::exception& e) {
    const ErrorParts p = PartsOf(e);
    return WarningNotice(code, p.number, p.description, p.source);
}

}  // namespace rate_sql
