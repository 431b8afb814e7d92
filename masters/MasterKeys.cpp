/*
 * Gives keys for new master rows, either to be used or just shown.
 */
#include "masters/MasterKeys.h"

#include "platform/db/Keys.h"
#include "platform/db/Transaction.h"

namespace masters {

long TakeMasterKey(db::Connection& cn, std::string_view table, std::string_view keyColumn, long floor) {
    return db::NextKey(cn, table, keyColumn, floor);
}

long ProposeMasterKey(db::Connection& cn, std::string_view table, std::string_view keyColumn, long floor) {
    // Never committed, so leaving the scope undoes what TakeMasterKey changed.
    db::Transaction t(cn);
    return TakeMasterKey(cn, table, keyColumn, floor);
}

}  // namespace masters
