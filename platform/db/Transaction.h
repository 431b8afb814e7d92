#pragma once
// A save's transaction: begun when the guard is made (the outermost takes the
// write lock, an inner one is a savepoint), rolled back when the guard goes
// unless Commit() was called. A save that throws therefore never leaves its
// connection inside a transaction that later saves would only nest into.
#include <string>

#include "platform/db/Connection.h"

namespace db {

class Transaction {
public:
    explicit Transaction(Connection& cn);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // Commits this level; an inner level open past its guard is an error.
    void Commit();
    // Rolls this level back now, with anything begun inside it and left open.
    void Rollback() noexcept;
    bool Active() const { return !done_; }

private:
    Connection cn_;  // shares the caller's connection
    int level_;      // the level this guard opened
    bool done_ = false;
};

// Several reads of one run that must see the file as of one moment: the
// first read fixes what the others see, and no write lock is taken. Inside a
// transaction already open it does nothing, as that one holds the reads.
class ReadTransaction {
public:
    explicit ReadTransaction(Connection& cn);
    ~ReadTransaction();
    ReadTransaction(const ReadTransaction&) = delete;
    ReadTransaction& operator=(const ReadTransaction&) = delete;

private:
    Connection cn_;
    bool own_ = false;
};

// For a caller inside a save that lets a statement fail and goes on: what ran
// inside the guard is undone when an exception leaves it, and the save goes
// on. Without one, a failed statement fails the whole save on the server.
// Outside a transaction it does nothing.
class Savepoint {
public:
    explicit Savepoint(const Connection& cn);
    ~Savepoint();
    Savepoint(const Savepoint&) = delete;
    Savepoint& operator=(const Savepoint&) = delete;

private:
    Connection cn_;
    std::string name_;
    int exceptions_;
};

}  // namespace db
