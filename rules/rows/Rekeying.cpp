/*
 * Runs the single UPDATE or DELETE behind the row units' move and empty functions, doing nothing
 * when the table does not exist.
 */
#include "rules/rows/Rekeying.h"

#include "platform/db/Recordset.h"
#include "platform/db/Schema.h"

namespace rows {

void MoveKey(db::Connection& cn, std::string_view table, std::string_view column, std::string_view condition,
             const db::Value& to, long long from, std::string_view restrict, Kinds kinds) {
    if (!db::TableExists(cn, table)) return;
    std::string sql = "UPDATE " + std::string(table) + " SET " + std::string(column) + " = ? WHERE " +
                      std::string(condition) + " = ?";
    // Bound in the order of the marks: new key, old key, then the kinds.
    db::Params params{to, from};
    if (!kinds.empty()) {
        std::string marks;
        for (const std::int16_t k : kinds) {
            marks += marks.empty() ? "?" : ", ?";
            params.emplace_back(k);
        }
        std::string condition(restrict);
        // Kinds 3 and 7 turn "{kinds}" into "?, ?"; a restrict without that mark makes replace
        // throw.
        condition.replace(condition.find("{kinds}"), 7, marks);
        sql += " AND " + condition;
    }
    cn.Execute(sql, params);
}

void EmptyTable(db::Connection& cn, std::string_view table) {
    if (db::TableExists(cn, table)) cn.Execute("DELETE FROM " + std::string(table));
}

}  // namespace rows
