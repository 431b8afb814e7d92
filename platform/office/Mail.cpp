/*
 * Runs the desktop's xdg tools as child processes to find the mailto: handler and to open a
 * message in it. Callers reach both through the current launcher, whose two functions start by
 * reaping children left from earlier launches, then go through Spawn. Asking for the handler reads
 * the child's output to its end and waits for its exit; composing waits a few seconds at most and
 * leaves a child still running in the pending list. Separate helpers build the argument vector and
 * judge whether a handler is a browser.
 */
#include "platform/office/Mail.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <thread>

#include "platform/base/Text.h"

extern char** environ;

namespace office {

namespace {

// A child still running when the launch stopped waiting: reaped later.
std::vector<pid_t>& Pending() {
    static std::vector<pid_t> pending;
    return pending;
}

void ReapPending() {
    auto& pending = Pending();
    // With WNOHANG, waitpid gives 0 for a child still running, which stays listed; a reaped one or
    // an error such as "no such child" drops the entry.
    std::erase_if(pending, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

struct Child {
    pid_t pid = 0;
    int out = -1;  // the read end of its standard output, when captured
};

// Starts a program from an argument vector, never through a shell.
Child Spawn(const std::vector<std::string>& args, bool captureOut) {
    std::vector<char*> argv;
    // The pointers refer into args, which must stay unchanged until the spawn has returned.
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    int pipeFds[2] = {-1, -1};
    if (captureOut) {
        // O_CLOEXEC closes both pipe ends in the child; the copy that dup2 makes as its standard
        // output stays open.
        if (pipe2(pipeFds, O_CLOEXEC) != 0) throw MailError("No pipe could be made for " + args[0] + ".");
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    }
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    Child child;
    const int rc = posix_spawnp(&child.pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // While the parent held this write end, reading the output would never reach end of file.
    if (captureOut) close(pipeFds[1]);
    // posix_spawnp returns the error number itself, so errno is not consulted.
    if (rc != 0) {
        if (captureOut) close(pipeFds[0]);
        throw MailError(args[0] + " could not be started (" + std::string(std::strerror(rc)) + ").");
    }
    child.out = pipeFds[0];
    return child;
}

// Returns an empty text for exit code 0; a child ended by a signal has no exit code and counts as
// stopped.
std::string ExitProblem(const std::string& program, int status) {
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return {};
    if (WIFEXITED(status)) return program + " ended with code " + std::to_string(WEXITSTATUS(status)) + ".";
    return program + " was stopped.";
}

std::string QueryMailtoHandler() {
    ReapPending();
    Child child = Spawn({"xdg-mime", "query", "default", "x-scheme-handler/mailto"}, true);
    std::string out;
    std::array<char, 512> buf{};
    // The output is drained before the wait, since a child blocked on a full pipe would never
    // exit. An interrupted read is tried again.
    for (ssize_t n; (n = read(child.out, buf.data(), buf.size())) != 0;) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        out.append(buf.data(), static_cast<std::size_t>(n));
    }
    close(child.out);
    int status = 0;
    while (waitpid(child.pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (const std::string problem = ExitProblem("xdg-mime", status); !problem.empty())
        throw MailError(problem);
    const auto first = out.find_first_not_of(" \t\r\n");
    // The tool's line ending is trimmed off; output of nothing but white space gives "", which
    // means no handler.
    return first == std::string::npos ? std::string()
                                      : out.substr(first, out.find_last_not_of(" \t\r\n") - first + 1);
}

// A client opened in the foreground keeps xdg-email running until it closes;
// one still running after a short wait is taken as opened.
void Compose(const MailMessage& m) {
    ReapPending();
    Child child = Spawn(XdgEmailArguments(m), false);
    // A steady clock keeps the wait at five seconds even when the system time is changed.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    int status = 0;
    while (std::chrono::steady_clock::now() < until) {
        const pid_t done = waitpid(child.pid, &status, WNOHANG);
        if (done == child.pid) {
            if (const std::string problem = ExitProblem("xdg-email", status); !problem.empty())
                throw MailError(problem);
            return;
        }
        // The child can no longer be waited for, so its exit code is unknown and the launch counts
        // as done.
        if (done < 0 && errno != EINTR) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // Kept so that a later call reaps the child once it ends; otherwise it would stay a zombie
    // while this process runs.
    Pending().push_back(child.pid);
}

// Takes an unsigned char because isalnum is undefined for negative values other than EOF.
bool Unreserved(unsigned char c) {
    return std::isalnum(c) || c == '@' || c == '.' || c == '-' || c == '_' || c == '~';
}

// The desktop entry's file in the data folders the desktop looks in.
std::filesystem::path FindEntry(std::string_view entry) {
    // The user's own folder comes first, so an entry there wins over a system one of the same
    // name.
    std::vector<std::filesystem::path> roots;
    if (const char* home = std::getenv("XDG_DATA_HOME"); home && *home)
        roots.emplace_back(home);
    else if (const char* h = std::getenv("HOME"); h && *h)
        roots.push_back(std::filesystem::path(h) / ".local/share");
    const char* dirs = std::getenv("XDG_DATA_DIRS");
    std::string list = dirs && *dirs ? dirs : "/usr/local/share:/usr/share";
    // Splits at colons and skips empty parts: "/a::/b" gives "/a" and "/b". After the last part
    // start is one past the size, which ends the loop.
    for (std::size_t start = 0; start <= list.size();) {
        const std::size_t end = std::min(list.find(':', start), list.size());
        if (end > start) roots.emplace_back(list.substr(start, end - start));
        start = end + 1;
    }
    for (const auto& root : roots) {
        const auto file = root / "applications" / std::string(entry);
        // With an error code, a folder that cannot be examined counts as having no entry instead
        // of throwing.
        std::error_code ec;
        if (std::filesystem::is_regular_file(file, ec)) return file;
    }
    return {};
}

}  // namespace

MailLauncher DesktopMailLauncher() { return {QueryMailtoHandler, Compose}; }

MailLauncher& CurrentMailLauncher() {
    // Made at the first call and returned by reference, so assigning to it replaces the launcher
    // for later callers.
    static MailLauncher launcher = DesktopMailLauncher();
    return launcher;
}

std::string MailtoAddress(std::string_view address) {
    static const char* const kHex = "0123456789ABCDEF";
    std::string link = "mailto:";
    for (const char ch : address) {
        const auto c = static_cast<unsigned char>(ch);
        if (Unreserved(c)) {
            link += ch;
        } else {
            link += '%';
            // The high four bits give the first digit and the low four the second: '+' is 0x2B and
            // becomes "%2B".
            link += kHex[c >> 4];
            link += kHex[c & 15];
        }
    }
    return link;
}

std::vector<std::string> XdgEmailArguments(const MailMessage& m) {
    std::vector<std::string> args{"xdg-email", "--utf8"};
    // Each value follows its option as one argument, so it is never read as an option.
    const auto add = [&](const char* option, const std::string& value) {
        // An option without a value would take the next argument as its own, so both are left out.
        if (value.empty()) return;
        args.push_back(option);
        args.push_back(value);
    };
    add("--cc", m.cc);
    add("--subject", m.subject);
    add("--body", m.body);
    if (!m.attachment.empty()) add("--attach", m.attachment.string());
    args.push_back(MailtoAddress(m.to));
    return args;
}

bool IsBrowserEntry(std::string_view desktopEntry) {
    if (const auto file = FindEntry(desktopEntry); !file.empty()) {
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);)
            if (line.rfind("Categories=", 0) == 0) return line.find("WebBrowser") != std::string::npos;
    }
    const std::string name = kv::ToLower(desktopEntry);
    // These are fragments matched against the lowercased name, so "chrom" finds both chrome and
    // chromium; a new one must be in lower case.
    for (const char* browser : {"firefox", "chrom", "brave", "opera", "vivaldi", "epiphany", "edge",
                                "konqueror", "falkon", "midori", "browser"})
        if (name.find(browser) != std::string::npos) return true;
    return false;
}

}  // namespace office
