// Backups of the files the database server keeps: one archive of the server's
// own dump tool for all of a folder's schemas, read back in one transaction.
#include <fcntl.h>
#include <libpq-fe.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>

#include "platform/db/Backup.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Internal.h"

extern char** environ;

namespace fs = std::filesystem;

namespace db {

namespace {

[[noreturn]] void Unable(const std::string& what) { throw Error(ErrorKind::Other, what); }

// ---- the server's tools ------------------------------------------------------------

struct ToolResult {
    int status = 0;
    std::string errors;  // what the tool wrote to its standard error
};

// Runs a program from an argument vector, never through a shell. Its standard
// output goes to onOutput piece by piece (or nowhere), its standard error is
// kept. When onOutput throws, the program is stopped and the error goes on.
ToolResult RunTool(const std::vector<std::string>& args, const std::vector<std::string>& env,
                   const std::function<void(std::string_view)>& onOutput) {
    std::vector<char*> argv, envp;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);

    std::unique_ptr<FILE, int (*)(FILE*)> errors(std::tmpfile(), std::fclose);
    if (!errors) Unable(args[0] + " could not be started: no temporary file.");
    int out[2] = {-1, -1};
    if (onOutput && ::pipe2(out, O_CLOEXEC) != 0) Unable(args[0] + " could not be started: no pipe.");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (onOutput)
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    else
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, fileno(errors.get()), STDERR_FILENO);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (onOutput) ::close(out[1]);
    if (rc != 0) {
        if (onOutput) ::close(out[0]);
        Unable(args[0] + " could not be started: " + std::strerror(rc));
    }
    const auto wait = [pid] {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        return status;
    };
    if (onOutput) {
        try {
            char buf[1 << 16];
            for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) != 0;) {
                if (n < 0 && errno == EINTR) continue;
                if (n < 0) Unable(args[0] + ": its output could not be read.");
                onOutput(std::string_view(buf, static_cast<std::size_t>(n)));
            }
        } catch (...) {
            ::kill(pid, SIGTERM);
            ::close(out[0]);
            wait();
            throw;
        }
        ::close(out[0]);
    }
    ToolResult result;
    result.status = wait();
    std::rewind(errors.get());
    char buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, errors.get())) > 0;) result.errors.append(buf, n);
    while (!result.errors.empty() && std::isspace(static_cast<unsigned char>(result.errors.back())))
        result.errors.pop_back();
    return result;
}

bool Executable(const fs::path& file) { return ::access(file.c_str(), X_OK) == 0; }

// The folder of the server's client programs: pg_config's answer, else the
// newest of Debian's versions, else the search path's.
fs::path ToolFolder() {
    static const fs::path folder = [] {
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) env.emplace_back(*e);
        for (const char* config : {"/usr/bin/pg_config", "/usr/local/bin/pg_config"}) {
            if (!Executable(config)) continue;
            std::string out;
            try {
                const ToolResult r =
                    RunTool({config, "--bindir"}, env, [&out](std::string_view s) { out.append(s); });
                while (!out.empty() && std::isspace(static_cast<unsigned char>(out.back()))) out.pop_back();
                if (r.status == 0 && Executable(fs::path(out) / "pg_dump")) return fs::path(out);
            } catch (const Error&) {
            }
        }
        std::vector<fs::path> versions;
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator("/usr/lib/postgresql", ec))
            if (Executable(entry.path() / "bin" / "pg_dump")) versions.push_back(entry.path() / "bin");
        std::sort(versions.begin(), versions.end(), [](const fs::path& a, const fs::path& b) {
            return std::atoi(a.parent_path().filename().c_str()) <
                   std::atoi(b.parent_path().filename().c_str());
        });
        if (!versions.empty()) return versions.back();
        if (const char* path = std::getenv("PATH"))
            for (std::string_view rest = path; !rest.empty();) {
                const auto colon = rest.find(':');
                const fs::path dir(std::string(rest.substr(0, colon)));
                if (!dir.empty() && Executable(dir / "pg_dump")) return dir;
                rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
            }
        return fs::path();
    }();
    if (folder.empty()) Unable("The database server's dump tool (pg_dump) is not installed.");
    return folder;
}

// How the tools reach the server: the connection string without its password,
// which goes to them in their environment, never on their command line.
struct ToolAccess {
    std::string address;
    std::vector<std::string> env;
};

std::string ConnValue(const std::string& v) {
    std::string out = "'";
    for (char ch : v) {
        if (ch == '\'' || ch == '\\') out += '\\';
        out += ch;
    }
    return out + "'";
}

ToolAccess Access() {
    const char* address = pg::ServerAddress();
    if (!address) Unable("No database server is set.");
    char* problem = nullptr;
    PQconninfoOption* options = PQconninfoParse(address, &problem);
    if (!options) {
        // libpq's reason may quote the address, password and all.
        PQfreemem(problem);
        Unable("The database server's address is wrong: it cannot be read.");
    }
    ToolAccess access;
    std::string password;
    for (PQconninfoOption* o = options; o->keyword; ++o) {
        if (!o->val || !*o->val) continue;
        if (std::strcmp(o->keyword, "password") == 0)
            password = o->val;
        else
            access.address +=
                std::string(access.address.empty() ? "" : " ") + o->keyword + "=" + ConnValue(o->val);
    }
    PQconninfoFree(options);
    for (char** e = environ; *e; ++e)
        if (password.empty() || std::strncmp(*e, "PGPASSWORD=", 11) != 0) access.env.emplace_back(*e);
    if (!password.empty()) access.env.push_back("PGPASSWORD=" + password);
    return access;
}

std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

// The tool ended with an error: what it said.
struct ToolFailed {
    std::string why;
};

void RunOrFail(const char* tool, std::vector<std::string> args, const ToolAccess& access,
               const std::function<void(std::string_view)>& onOutput = {}) {
    args.insert(args.begin(), (ToolFolder() / tool).string());
    const ToolResult r = RunTool(args, access.env, onOutput);
    if (WIFEXITED(r.status) && WEXITSTATUS(r.status) == 0) return;
    std::string why = r.errors.empty() ? std::string(tool) + " ended with an error." : r.errors;
    // The tools start their lines with their own name.
    const std::string prefix = std::string(tool) + ": ";
    for (std::size_t at; (at = why.find(prefix)) != std::string::npos;) why.erase(at, prefix.size());
    throw ToolFailed{why};
}

// ---- reading an archive back -------------------------------------------------------

// A kept file's schema: eight hex digits of its folder, "_", its kept name.
bool OurSchema(const std::string& name) {
    if (name.size() < 10 || name[8] != '_') return false;
    return std::all_of(name.begin(), name.begin() + 8,
                       [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); }) &&
           std::all_of(name.begin() + 9, name.end(), [](char c) {
               return std::islower(static_cast<unsigned char>(c)) ||
                      std::isdigit(static_cast<unsigned char>(c)) || c == '_';
           });
}

// The name in `CREATE SCHEMA "x";` or `COMMENT ON SCHEMA "x" IS '...';`.
std::string NameAfter(std::string_view line, std::string_view lead) {
    line.remove_prefix(lead.size());
    if (!line.empty() && line.front() == '"') {
        const auto end = line.find('"', 1);
        return end == std::string_view::npos ? std::string() : std::string(line.substr(1, end - 1));
    }
    return std::string(line.substr(0, line.find_first_of(" ;")));
}

// The restore tool's script, line by line: statements go to onStatements in
// runs, each table's rows to the copy calls. Only what the dump tool writes is
// taken: its client commands other than \restrict and \unrestrict are refused.
class ScriptReader {
public:
    std::function<void(const std::string&)> onStatements;  // may be empty: the script is only read
    std::function<void(const std::string& copy)> onCopyStart;
    std::function<void(std::string_view rows)> onCopyRows;
    std::function<void()> onCopyEnd;
    std::vector<DumpedDatabase> files;

    void Feed(std::string_view piece) {
        for (std::size_t nl; (nl = piece.find('\n')) != std::string_view::npos;) {
            line_.append(piece.substr(0, nl));
            Line();
            line_.clear();
            piece.remove_prefix(nl + 1);
        }
        line_.append(piece);
    }
    void Finish() {
        if (!line_.empty()) Line();
        if (copying_) Unable("the backup ends inside a table's rows.");
        FlushRows();
        FlushStatements();
        if (files.empty()) Unable("the backup holds no data of this program.");
    }

private:
    void Line() {
        if (copying_) {
            if (line_ == "\\.") {
                FlushRows();
                if (onCopyEnd) onCopyEnd();
                copying_ = false;
                return;
            }
            rows_ += line_;
            rows_ += '\n';
            if (rows_.size() >= (1u << 18)) FlushRows();
            return;
        }
        if (line_.rfind("-- Data for Name: ", 0) == 0) {
            dataNext_ = line_.find("; Type: TABLE DATA;") != std::string::npos;
            return;
        }
        if (line_.rfind("\\restrict ", 0) == 0 || line_.rfind("\\unrestrict ", 0) == 0) return;
        if (line_.rfind("\\", 0) == 0) Unable("the backup holds a command this program does not run.");
        if (line_.rfind("CREATE SCHEMA ", 0) == 0) {
            const std::string name = NameAfter(line_, "CREATE SCHEMA ");
            if (!OurSchema(name)) Unable("the backup holds data that is not this program's (" + name + ").");
            files.push_back({name.substr(9), name, -1});
        } else if (line_.rfind("COMMENT ON SCHEMA ", 0) == 0) {
            const std::string name = NameAfter(line_, "COMMENT ON SCHEMA ");
            const auto quote = line_.find(" IS '");
            for (DumpedDatabase& f : files)
                if (f.schema == name && quote != std::string::npos)
                    f.version = std::atoi(line_.c_str() + quote + 5);
        }
        if (dataNext_ && line_.rfind("COPY ", 0) == 0) {
            dataNext_ = false;
            FlushStatements();
            if (onCopyStart) onCopyStart(line_);
            copying_ = true;
            return;
        }
        statements_ += line_;
        statements_ += '\n';
    }
    void FlushStatements() {
        if (onStatements && statements_.find_first_not_of(" \n") != std::string::npos)
            onStatements(statements_);
        statements_.clear();
    }
    void FlushRows() {
        if (onCopyRows && !rows_.empty()) onCopyRows(rows_);
        rows_.clear();
    }

    std::string line_, statements_, rows_;
    bool dataNext_ = false, copying_ = false;
};

// A plain script of the archive: every table's rows are read to write it. The
// reader's own errors (the server's, while restoring) go on as they are.
void ReadArchive(const fs::path& archive, ScriptReader& reader) {
    const ToolAccess access = Access();
    try {
        RunOrFail("pg_restore", {"--no-owner", "--no-privileges", "--file=-", archive.string()}, access,
                  [&reader](std::string_view piece) { reader.Feed(piece); });
    } catch (const ToolFailed& e) {
        Unable("the backup cannot be read: " + e.why);
    }
    reader.Finish();
}

// ---- one session's transaction -----------------------------------------------------

struct ArchiveSession {
    PGconn* c = pg::OpenSession();
    ArchiveSession() = default;
    ArchiveSession(const ArchiveSession&) = delete;
    ArchiveSession& operator=(const ArchiveSession&) = delete;
    ~ArchiveSession() {
        if (PQtransactionStatus(c) != PQTRANS_IDLE) PQclear(PQexec(c, "ROLLBACK"));
        PQfinish(c);
    }
};

bool SchemaThere(PGconn* c, const std::string& schema) {
    PGresult* r = pg::SessionQuery(c, "SELECT 1 FROM pg_namespace WHERE nspname = $1", {schema});
    const bool present = PQntuples(r) > 0;
    PQclear(r);
    return present;
}

std::string ServerMessage(PGconn* c) {
    std::string msg = PQerrorMessage(c);
    while (!msg.empty() && std::isspace(static_cast<unsigned char>(msg.back()))) msg.pop_back();
    return msg;
}

}  // namespace

void DumpDatabases(const std::vector<fs::path>& files, const fs::path& to) {
    if (files.empty()) Unable("there is no data to back up.");
    const ToolAccess access = Access();
    std::vector<std::string> args{"--format=custom", "--file=" + to.string(),
                                  "--lock-wait-timeout=" + std::to_string(Connection::kDefaultBusyTimeoutMs),
                                  "--dbname=" + access.address};
    // One snapshot for all: the files as they stood at one moment.
    for (const fs::path& f : files) args.push_back("--schema=\"" + pg::SchemaOf(f) + "\"");
    try {
        RunOrFail("pg_dump", args, access);
    } catch (const ToolFailed& e) {
        std::error_code ec;
        fs::remove(to, ec);
        Unable(e.why);
    }
}

std::vector<DumpedDatabase> ReadDump(const fs::path& archive) {
    std::error_code ec;
    if (!fs::is_regular_file(archive, ec)) Unable("the backup is not there.");
    ScriptReader reader;
    ReadArchive(archive, reader);
    return reader.files;
}

void RestoreDump(const fs::path& archive, const std::vector<DumpedDatabase>& files, const fs::path& folder) {
    ArchiveSession s;
    PGconn* c = s.c;
    pg::SessionExec(c, "BEGIN");
    ScriptReader reader;
    // The folder's files of the archive's names, and other schemas that carry
    // the archive's own names (the files of the folder it was taken from), go
    // aside first: the script makes its schemas under their names.
    std::vector<std::pair<std::string, std::string>> aside;  // name now, name while aside
    std::vector<std::string> old;
    const std::string mark = std::to_string(::getpid());
    for (std::size_t i = 0; i < files.size(); ++i) {
        const std::string target = pg::SchemaOf(folder / files[i].name);
        pg::SessionExec(c, pg::WriterLockStatement(target));
        if (SchemaThere(c, target)) {
            old.push_back("kv_old_" + mark + "_" + std::to_string(i));
            pg::SessionExec(
                c, "ALTER SCHEMA " + pg::QuotedName(target) + " RENAME TO " + pg::QuotedName(old.back()));
        }
        if (files[i].schema != target) {
            pg::SessionExec(c, pg::WriterLockStatement(files[i].schema));
            if (SchemaThere(c, files[i].schema)) {
                aside.emplace_back(files[i].schema, "kv_aside_" + mark + "_" + std::to_string(i));
                pg::SessionExec(c, "ALTER SCHEMA " + pg::QuotedName(aside.back().first) + " RENAME TO " +
                                       pg::QuotedName(aside.back().second));
            }
        }
    }
    reader.onStatements = [c](const std::string& sql) { pg::SessionExec(c, sql); };
    reader.onCopyStart = [c](const std::string& copy) {
        PGresult* r = PQexec(c, copy.c_str());
        const bool ready = PQresultStatus(r) == PGRES_COPY_IN;
        PQclear(r);
        if (!ready) Unable(ServerMessage(c));
    };
    reader.onCopyRows = [c](std::string_view rows) {
        if (PQputCopyData(c, rows.data(), static_cast<int>(rows.size())) != 1) Unable(ServerMessage(c));
    };
    reader.onCopyEnd = [c] {
        if (PQputCopyEnd(c, nullptr) != 1) Unable(ServerMessage(c));
        std::string problem;
        while (PGresult* r = PQgetResult(c)) {
            if (PQresultStatus(r) != PGRES_COMMAND_OK && problem.empty()) problem = PQresultErrorMessage(r);
            PQclear(r);
        }
        if (!problem.empty()) Unable(FirstLine(problem));
    };
    ReadArchive(archive, reader);
    // The script sets no limit to a wait for a lock; another desk's is waited for as long as a save waits.
    pg::SessionExec(c, "SET lock_timeout = " + std::to_string(Connection::kDefaultBusyTimeoutMs));
    // The archive read again must be the one checked.
    if (reader.files.size() != files.size() ||
        !std::equal(files.begin(), files.end(), reader.files.begin(),
                    [](const DumpedDatabase& a, const DumpedDatabase& b) { return a.schema == b.schema; }))
        Unable("the backup changed while it was restored.");
    for (const DumpedDatabase& f : files) {
        const std::string target = pg::SchemaOf(folder / f.name);
        if (f.schema != target) pg::RenameSchema(c, f.schema, target);
    }
    for (const auto& [name, away] : aside)
        pg::SessionExec(c, "ALTER SCHEMA " + pg::QuotedName(away) + " RENAME TO " + pg::QuotedName(name));
    for (const std::string& o : old) pg::SessionExec(c, "DROP SCHEMA " + pg::QuotedName(o) + " CASCADE");
    pg::SessionExec(c, "COMMIT");
    // Restored tables come without the planner's statistics.
    for (const DumpedDatabase& f : files) {
        ConnectionImpl m;
        m.dialect.schema = pg::SchemaOf(folder / f.name);
        m.pg = c;
        try {
            pg::Analyze(m);
        } catch (const Error&) {
            // The server's own look gathers them later.
        }
        m.pg = nullptr;  // the archive's session, not the file's
    }
}

}  // namespace db
