#include "platform/report/WorkRun.h"

#include "platform/db/Keys.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"

namespace report {

WorkRun::WorkRun(std::string table, std::string column, std::vector<std::string> more, long id)
    : table_(std::move(table)), column_(std::move(column)), more_(std::move(more)), id_(id) {}

namespace {

// Table and column names are the code's own; the run goes in as a parameter.
void DeleteRunRows(db::Connection& cn, const std::string& table, const std::string& column, long run) {
    const db::Params key = {static_cast<long long>(run)};
    // The server deletes a table's every row one by one as it does a run's:
    // there the check would only cost a round trip, and the delete goes with
    // the next statement.
    if (db::UsesServer()) {
        cn.ExecuteUnread("DELETE FROM " + table + " WHERE " + column + " = ?", key);
        return;
    }
    // A table holding this run alone is emptied whole: SQLite then drops its
    // pages instead of deleting a year's rows one by one.
    const std::string alone = "SELECT (SELECT MIN(" + column + ") FROM " + table + ") = ? AND (SELECT MAX(" +
                              column + ") FROM " + table + ") = ? AND NOT EXISTS (SELECT 1 FROM " + table +
                              " WHERE " + column + " IS NULL)";
    if (db::QueryValue(cn, alone, {key[0], key[0]}).ToLong() != 0)
        cn.Execute("DELETE FROM " + table);
    else
        cn.Execute("DELETE FROM " + table + " WHERE " + column + " = ?", key);
}

}  // namespace

void WorkRun::DeleteRows(db::Connection& cn, long run) const {
    if (run == 0) return;
    DeleteRunRows(cn, table_, column_, run);
    for (const std::string& t : more_) DeleteRunRows(cn, t, column_, run);
}

long WorkRun::Renew(db::Connection& cn, const std::function<void(long run)>& fill) {
    db::Transaction t(cn);
    DeleteRows(cn, id_);
    const long run = db::NextKey(cn, table_, column_);
    if (fill) fill(run);
    t.Commit();
    id_ = run;
    return run;
}

void WorkRun::Delete(db::Connection& cn) {
    const long run = id_;
    id_ = 0;
    db::Transaction t(cn);
    DeleteRows(cn, run);
    t.Commit();
}

}  // namespace report
