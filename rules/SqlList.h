#pragma once
// A condition on a list of values, each bound.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/Connection.h"

// Appends " AND <column> IN (?, ...)" to the query and the values to its
// parameters.
inline void AddInList(std::string& sql, db::Params& params, std::string_view column,
                      std::span<const db::Value> values) {
    sql += " AND ";
    sql += column;
    sql += " IN (";
    for (std::size_t i = 0; i < values.size(); ++i) {
        sql += i ? ", ?" : "?";
        params.push_back(values[i]);
    }
    sql += ")";
}

template <class Integer>
void AddInList(std::string& sql, db::Params& params, std::string_view column,
               std::span<const Integer> values) {
    std::vector<db::Value> bound;
    bound.reserve(values.size());
    for (const Integer v : values) bound.emplace_back(static_cast<long long>(v));
    AddInList(sql, params, column, std::span<const db::Value>(bound));
}
