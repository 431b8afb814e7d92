#include "platform/db/Transaction.h"

#include "platform/db/Internal.h"

namespace db {

Transaction::Transaction(Connection& cn) : cn_(cn) {
    cn_.BeginTrans();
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

}  // namespace db
