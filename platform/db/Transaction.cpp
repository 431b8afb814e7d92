/*
 * Ties the transaction levels of a connection to C++ scopes, so that leaving a scope ends what it
 * opened. Transaction and ReadTransaction go by the connection's level count, while Savepoint goes
 * by names numbered from a counter in the connection's Impl. The guards must end in the reverse
 * order of their making, since levels and savepoints nest.
 */
#include "platform/db/Transaction.h"

#include <exception>

#include "platform/db/Internal.h"

namespace db {

Transaction::Transaction(Connection& cn) : cn_(cn) {
    cn_.BeginTrans();
    // Read after BeginTrans, so it is the level this guard must find again at Commit.
    level_ = cn_.TransLevel();
}

Transaction::~Transaction() { Rollback(); }

void Transaction::Commit() {
    if (done_) throw Error(ErrorKind::Other, "The transaction has ended already.");
    if (cn_.TransLevel() != level_)
        throw Error(ErrorKind::Other, "A transaction begun inside this one is still open.");
    cn_.CommitTrans();
    done_ = true;
}

void Transaction::Rollback() noexcept {
    if (done_) return;
    done_ = true;
    // A connection closed meanwhile has no transaction left to end.
    while (cn_.IsOpen() && cn_.TransLevel() >= level_) {
        const int before = cn_.TransLevel();
        try {
            cn_.RollbackTrans();
        } catch (...) {
        }
        // A rollback that failed without lowering the level would otherwise repeat forever.
        if (cn_.TransLevel() == before) break;
    }
}

ReadTransaction::ReadTransaction(Connection& cn) : cn_(cn) {
    if (cn_.TransLevel() > 0) return;
    cn_.Execute("BEGIN DEFERRED");
    ++cn_.impl().transLevel;  // a save begun inside nests as a savepoint
    own_ = true;
}

ReadTransaction::~ReadTransaction() {
    if (!own_ || !cn_.IsOpen() || cn_.TransLevel() == 0) return;
    try {
        cn_.RollbackTrans();  // nothing was written: ending it is all
    } catch (...) {
    }
}

// The count taken here is compared in the destructor: a guard made during unwinding starts at 1,
// and only 2 then means a failure inside it.
Savepoint::Savepoint(const Connection& cn) : cn_(cn), exceptions_(std::uncaught_exceptions()) {
    if (cn_.TransLevel() == 0) return;
    Connection::Impl& m = cn_.impl();
    name_ = "kv_try" + std::to_string(++m.trying);
    if (m.pg)
        pg::SavepointBegin(m, name_);
    else
        cn_.Execute("SAVEPOINT " + name_);
}

Savepoint::~Savepoint() {
    // No name means no savepoint was begun and the counter was not raised.
    if (name_.empty()) return;
    Connection::Impl& m = cn_.impl();
    if (m.trying > 0) --m.trying;
    const bool failed = std::uncaught_exceptions() > exceptions_;
    try {
        if (!cn_.IsOpen() || cn_.TransLevel() == 0) return;
        if (m.pg) {
            if (failed)
                pg::SavepointRollback(m, name_);
            else
                pg::SavepointRelease(m, name_);
            return;
        }
        if (failed) cn_.Execute("ROLLBACK TO " + name_);
        // ROLLBACK TO undoes the work but leaves the savepoint on SQLite's stack, so RELEASE
        // follows on both paths.
        cn_.Execute("RELEASE " + name_);
    } catch (...) {
        // A failure here fails the transaction, which its own guard reports.
    }
}

}  // namespace db
