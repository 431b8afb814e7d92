// The database server's sessions and the plain statements of one session
// (PgSession.cpp), for the engine and the server's file work.
#pragma once

#include <libpq-fe.h>

#include <atomic>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace db::pg {

// Round trips made to the server, for the tests that bound a save's.
extern std::atomic<long> roundTrips;

// One statement text, as is: the caller clears the result.
PGresult* Ask(PGconn* c, const char* sql);
// A failed result (or libpq's own failure) as the program's Error: a session
// that ended is told as a lost connection.
[[noreturn]] void ThrowResult(PGconn* c, PGresult* r, std::string_view context = {});
bool Succeeded(const PGresult* r);
PGresult* Check(PGconn* c, PGresult* r, std::string_view context = {});
void Exec(PGconn* c, const std::string& sql);
// Runs sql with text values; the caller clears the result.
PGresult* ExecWith(PGconn* c, const std::string& sql, std::initializer_list<std::string> values);
// Ends a transaction a failure left open, quietly.
void Abandon(PGconn* c);

// Text between two quote marks, each mark inside it doubled.
std::string Quoted(std::string_view text, char mark);
std::string Ident(std::string_view name);
std::string Literal(std::string_view text);

// A session of the chosen server, an idle one of this process when there is
// one, with the function schema made.
PGconn* Connect();
// A session goes back clean to the idle ones, or ends.
void HandBack(PGconn* c);
// The same for a session whose settings, prepared statements and session
// locks its user never touched: only a transaction left open is ended.
void HandBackUntouched(PGconn* c);
// An idle session of this process on the chosen server, or null: never a new one.
PGconn* TakeIdle();
// A session of its own for a question about files.
struct Session {
    PGconn* c = Connect();
    ~Session() { HandBackUntouched(c); }
};

bool SchemaExists(PGconn* c, const std::string& schema);
// The statement that sets the session's wait for another desk's lock.
std::string LockTimeout(int milliseconds);
std::string SearchPath(const std::string& schema);
// The statement that takes the file's writer lock for the transaction.
std::string WriterLock(const std::string& schema);
// The schemas whose writer lock another session holds now, asked in one
// statement that waits for none of them.
std::vector<std::string> WriterLocksHeld(PGconn* c, const std::vector<std::string>& schemas);

}  // namespace db::pg
