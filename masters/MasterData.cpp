/*
 * Runs a query and tells whether it gave a row, reading no column.
 */
#include "masters/MasterData.h"

#include "platform/db/Recordset.h"

namespace masters {

bool RowExists(const db::Connection& cn, std::string_view sql, const db::Params& params) {
    db::Recordset rs;
    rs.Open(cn, sql, params);
    return !rs.Eof();
}

}  // namespace masters
