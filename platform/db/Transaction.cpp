#include "platform/db/Transaction.h"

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

}  // namespace db
