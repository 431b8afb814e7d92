#pragma once
// How a connection keeps a year: its page cache, the planner's statistics,
// and a look at the statements it runs for the benchmarks.
#include <string_view>

#include "platform/db/Value.h"

namespace db {

class Connection;

// Page cache of every connection: a year file of 100,000 documents runs to
// hundreds of MiB, and SQLite's own 2 MiB rereads its indexes on every save.
inline constexpr int kPageCacheKiB = 32 * 1024;

// Gives the file planner statistics: ANALYZE where it has none yet, else
// PRAGMA optimize, which looks again only at tables that grew. Each index is
// sampled, so the cost stays bounded on a large year. On the server, ANALYZE
// of the file's tables written since they were last analysed, and outside a
// transaction VACUUM of those that took many rows since their last one, so
// their covering indexes serve reads alone from the start. Runs outside a
// transaction or inside one; throws db::Error.
void Optimize(Connection& cn);

// Refreshes the statistics when the last copy of the connection closes (a
// company's year and master files): the planner picks the index of a key over
// a year-wide one only with them. Nothing waits for another desk then, and a
// failure leaves them for the next close.
void OptimizeOnClose(Connection& cn);

// Told of every statement a connection prepares or executes: the benchmarks
// list the plans of what a save runs and replay its writes as their floor.
class StatementObserver {
public:
    virtual ~StatementObserver() = default;
    // Every statement a query or an Execute runs, each time it runs.
    virtual void Ran(std::string_view sql) = 0;
    // What Execute ran with its values, after it ran.
    virtual void Executed(std::string_view sql, const Params& params) = 0;
};

// One observer at a time for the connection and its copies; nullptr ends it.
void Observe(Connection& cn, StatementObserver* observer);

// Round trips this process has made to the database server, every session's:
// a save's cost on the server is counted in them, not in its statements.
long ServerRoundTrips();

}  // namespace db
