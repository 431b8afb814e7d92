#include "platform/report/WorkRun.h"

#include "platform/db/Keys.h"
#include "platform/db/Transaction.h"

namespace report {

WorkRun::WorkRun(std::string table, std::string column, std::vector<std::string> more, long id)
    : table_(std::move(table)), column_(std::move(column)), more_(std::move(more)), id_(id) {}

void WorkRun::DeleteRows(db::Connection& cn, long run) const {
    if (run == 0) return;
    // Table and column names are the code's own; the run goes in as a parameter.
    cn.Execute("DELETE FROM " + table_ + " WHERE " + column_ + " = ?", {static_cast<long long>(run)});
    for (const std::string& t : more_)
        cn.Execute("DELETE FROM " + t + " WHERE " + column_ + " = ?", {static_cast<long long>(run)});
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
