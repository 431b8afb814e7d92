/*
 * Runs the caller's query and copies its first two columns, by position, into rows; a selection
 * without rows gives an empty vector.
 */
#include "rules/SeriesRows.h"

#include "platform/db/Recordset.h"

namespace series {

std::vector<SeriesRow> ReadSeriesRows(const db::Connection& cn, std::string_view sql,
                                      const db::Params& params) {
    std::vector<SeriesRow> rows;
    db::Recordset rs;
    rs.Open(cn, sql, params);
    for (; !rs.Eof(); rs.MoveNext())
        rows.push_back({static_cast<long>(rs.Get(0).ToLong()), static_cast<long>(rs.Get(1).ToLong())});
    return rows;
}

}  // namespace series
