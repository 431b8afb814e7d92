#include "masters/MasterKeys.h"

#include "platform/db/Keys.h"
#include "platform/db/Transaction.h"

long TakeMasterKey(db::Connection& cn, std::string_view table, std::string_view keyColumn, long floor) {
    long key = db::NextKey(cn, table, keyColumn);
    // Each call raises the mark by one; below the floor that happens at most
    // floor times, once in the life of a file.
    while (key < floor) key = db::NextKey(cn, table, keyColumn);
    return key;
}

long ProposeMasterKey(db::Connection& cn, std::string_view table, std::string_view keyColumn, long floor) {
    db::Transaction t(cn);
    return TakeMasterKey(cn, table, keyColumn, floor);
}
