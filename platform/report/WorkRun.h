#pragma once
// The rows a report's run writes to work tables, under a run key of its own:
// each run takes a new key from the key helper and deletes the previous run's
// rows; the holder deletes the last run when it closes. Two windows (or two
// desks' copies of the work file) never read or delete each other's rows.
#include <functional>
#include <string>
#include <vector>

#include "platform/db/Connection.h"

namespace report {

class WorkRun {
public:
    // The run's rows are in table (whose key mark gives the run keys) and in
    // each of more, all under column. id: a run already written, or 0 for none.
    WorkRun(std::string table, std::string column, std::vector<std::string> more = {}, long id = 0);

    long Id() const { return id_; }

    // In one transaction on cn (a savepoint of the caller's): the previous
    // run's rows deleted, a new key taken and fill given it to write the new
    // run's rows. When anything throws, all of it is rolled back and the
    // previous run stays this run. Gives the new key. Throws db::Error.
    long Renew(db::Connection& cn, const std::function<void(long run)>& fill = {});

    // Deletes the run's rows in a transaction of their own; the run is none
    // afterwards, even when the delete fails. Throws db::Error.
    void Delete(db::Connection& cn);

private:
    void DeleteRows(db::Connection& cn, long run) const;

    std::string table_, column_;
    std::vector<std::string> more_;
    long id_ = 0;
};

}  // namespace report
