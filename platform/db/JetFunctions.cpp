/*
 * Gives an SQLite connection the text, number and date functions that its statements call by name,
 * such as Mid and Format. RegisterJetFunctions binds a fixed set to one connection, then the
 * functions the program added through AddTextFunction. The added ones sit in one process-wide list
 * behind a mutex, and SQLite gets each entry's address, which FnProgram reads back at every call.
 * A function must therefore be added before a connection is registered, or that connection does
 * not know it.
 */
#include "platform/db/JetFunctions.h"

#include <sqlite3.h>

#include <cstdint>
#include <deque>
#include <exception>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Date.h"
#include "platform/base/Text.h"
#include "platform/db/Internal.h"

namespace db {
namespace {

// The text is asked for before the byte count: the first call may convert the value to UTF-8, and
// the count then measures that form. NULL comes back as an empty string, so callers that must tell
// the two apart test the type first.
std::string ArgText(sqlite3_value* v) {
    const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return p ? std::string(p, static_cast<std::size_t>(sqlite3_value_bytes(v))) : std::string();
}

void ResultText(sqlite3_context* ctx, const std::string& s) {
    sqlite3_result_text(ctx, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
}

bool AnyNull(int argc, sqlite3_value** argv) {
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) return true;
    return false;
}

// A date argument: ISO text, or a serial number of days.
bool ArgDate(sqlite3_value* v, kv::Date& out) {
    const int t = sqlite3_value_type(v);
    if (t == SQLITE_INTEGER || t == SQLITE_FLOAT) {
        // The whole part counts days and the fraction becomes seconds, with 0.5 added to round to
        // the nearest: 2.75 gives day 2 and 0.75 * 86400 = 64800 seconds.
        const double serial = sqlite3_value_double(v);
        const auto days = static_cast<std::int32_t>(serial);
        out = kv::Date::FromSerial(days, static_cast<std::int32_t>((serial - days) * 86400 + 0.5));
        return true;
    }
    if (auto d = kv::Date::ParseIso(ArgText(v))) {
        out = *d;
        return true;
    }
    return false;
}

void FnUcase(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (AnyNull(argc, argv)) return sqlite3_result_null(ctx);
    ResultText(ctx, kv::ToUpper(ArgText(argv[0])));
}

void FnLcase(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (AnyNull(argc, argv)) return sqlite3_result_null(ctx);
    ResultText(ctx, kv::ToLower(ArgText(argv[0])));
}

// Numbers pass through with their type kept. NULL is not handed on as NULL here: it is read as
// empty text.
void FnVal(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const int t = sqlite3_value_type(argv[0]);
    if (t == SQLITE_INTEGER) return sqlite3_result_int64(ctx, sqlite3_value_int64(argv[0]));
    if (t == SQLITE_FLOAT) return sqlite3_result_double(ctx, sqlite3_value_double(argv[0]));
    sqlite3_result_double(ctx, kv::Val(ArgText(argv[0])));
}

// A number is taken as a date serial, while text that does not parse as a date comes back
// unchanged.
void FnFormat(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    kv::Date d;
    if (argc < 2 || !ArgDate(argv[0], d)) return ResultText(ctx, ArgText(argv[0]));
    ResultText(ctx, d.Format(ArgText(argv[1])));
}

// One instance for each part of a date; text that is no date gives NULL rather than an error.
template <int (kv::Date::*Part)() const>
void FnDatePart(sqlite3_context* ctx, int, sqlite3_value** argv) {
    kv::Date d;
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || !ArgDate(argv[0], d)) return sqlite3_result_null(ctx);
    sqlite3_result_int(ctx, (d.*Part)());
}

// Positions and lengths count characters: a cut inside a UTF-8 sequence would
// leave a broken text.
void FnMid(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (AnyNull(argc, argv)) return sqlite3_result_null(ctx);
    const std::string s = ArgText(argv[0]);
    const auto start = sqlite3_value_int64(argv[1]);
    if (start < 1) return sqlite3_result_error(ctx, "Invalid procedure call or argument", -1);
    const auto skip = static_cast<std::uint64_t>(start - 1);
    if (skip >= kv::CharCount(s)) return ResultText(ctx, std::string());
    std::string_view rest(s);
    // LeftChars takes characters and size() gives their bytes, so the cut falls between
    // characters. Mid('abcdef', 3, 2) skips 2, leaving 'cdef', and then keeps 'cd'.
    rest.remove_prefix(kv::LeftChars(rest, static_cast<std::size_t>(skip)).size());
    if (argc > 2) {
        const auto l = sqlite3_value_int64(argv[2]);
        rest = kv::LeftChars(rest, l < 0 ? 0 : static_cast<std::size_t>(l));
    }
    ResultText(ctx, std::string(rest));
}

void FnLen(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (AnyNull(argc, argv)) return sqlite3_result_null(ctx);
    sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(kv::CharCount(ArgText(argv[0]))));
}

using Fn = void (*)(sqlite3_context*, int, sqlite3_value**);

// SQLITE_DETERMINISTIC promises the same result for the same arguments, which SQLite may use to
// save calls; a function that reads a clock or changing state must not be registered this way.
void Register(sqlite3* db, const char* name, int argc, Fn fn) {
    const int rc = sqlite3_create_function_v2(db, name, argc, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, fn,
                                              nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) ThrowSqlite(db, rc, name);
}

struct ProgramFunction {
    const char* name;
    int argc;
    TextFunction fn;
    const char* serverBody;
};

std::mutex& ProgramFunctionsLock() {
    static std::mutex m;
    return m;
}

// A deque: the connections hold the entries' addresses.
std::deque<ProgramFunction>& ProgramFunctions() {
    static std::deque<ProgramFunction> list;
    return list;
}

// Exceptions are turned into SQL errors here because they must not unwind through SQLite's C code.
// NULL arguments reach the function as empty strings.
void FnProgram(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    const auto fn = static_cast<const ProgramFunction*>(sqlite3_user_data(ctx))->fn;
    std::vector<std::string> args;
    args.reserve(static_cast<std::size_t>(argc));
    for (int i = 0; i < argc; ++i) args.push_back(ArgText(argv[i]));
    try {
        ResultText(ctx, fn(args));
    } catch (const std::exception& e) {
        sqlite3_result_error(ctx, e.what(), -1);
    }
}

}  // namespace

// The first entry for a name and argument count stays; a later one is ignored. Only the pointers
// to the name and server body are stored, so both texts must outlive the list.
void AddTextFunction(const char* name, int argc, TextFunction fn, const char* serverBody) {
    std::lock_guard lock(ProgramFunctionsLock());
    for (const auto& f : ProgramFunctions())
        if (std::string_view(f.name) == name && f.argc == argc) return;
    ProgramFunctions().push_back({name, argc, fn, serverBody});
}

std::vector<AddedTextFunction> AddedTextFunctions() {
    std::lock_guard lock(ProgramFunctionsLock());
    std::vector<AddedTextFunction> list;
    for (const auto& f : ProgramFunctions()) list.push_back({f.name, f.argc, f.serverBody});
    return list;
}

void RegisterJetFunctions(sqlite3* db) {
    Register(db, "Ucase", 1, FnUcase);
    Register(db, "Lcase", 1, FnLcase);
    Register(db, "Val", 1, FnVal);
    Register(db, "Format", 2, FnFormat);
    Register(db, "Year", 1, FnDatePart<&kv::Date::Year>);
    Register(db, "Month", 1, FnDatePart<&kv::Date::Month>);
    Register(db, "Day", 1, FnDatePart<&kv::Date::Day>);
    Register(db, "Mid", 2, FnMid);
    Register(db, "Mid", 3, FnMid);
    Register(db, "Len", 1, FnLen);
    // These come after the fixed set, so an added function with the same name and argument count
    // replaces the fixed one on this connection.
    std::lock_guard lock(ProgramFunctionsLock());
    for (const auto& f : ProgramFunctions()) {
        const int rc = sqlite3_create_function_v2(db, f.name, f.argc, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                                                  const_cast<ProgramFunction*>(&f), FnProgram, nullptr,
                                                  nullptr, nullptr);
        if (rc != SQLITE_OK) ThrowSqlite(db, rc, f.name);
    }
}

}  // namespace db
