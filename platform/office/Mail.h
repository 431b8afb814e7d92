#pragma once
// Hands a message to the desktop's own mail client, which sends it from the
// user's default mail account: the system keeps no mail server, account or
// password. The client's compose window opens and the user sends from it.
// The default asks the desktop through xdg-mime and xdg-email; tests put a
// recording launcher in place.
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace office {

struct MailMessage {
    std::string to, cc, subject, body;
    std::filesystem::path attachment;  // empty for none
};

class MailError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct MailLauncher {
    // The desktop entry that opens mailto: links, as "thunderbird.desktop";
    // "" when there is none. Throws MailError when the desktop cannot be asked.
    std::function<std::string()> mailtoHandler;
    // Opens the client's compose window with the message. Throws MailError.
    std::function<void(const MailMessage&)> compose;
};

MailLauncher& CurrentMailLauncher();
// xdg-mime for the handler, xdg-email for the message.
MailLauncher DesktopMailLauncher();

// Puts a launcher in place for a scope and restores the previous one.
class ScopedMailLauncher {
public:
    explicit ScopedMailLauncher(MailLauncher launcher) : saved_(CurrentMailLauncher()) {
        CurrentMailLauncher() = std::move(launcher);
    }
    ~ScopedMailLauncher() { CurrentMailLauncher() = std::move(saved_); }
    ScopedMailLauncher(const ScopedMailLauncher&) = delete;
    ScopedMailLauncher& operator=(const ScopedMailLauncher&) = delete;

private:
    MailLauncher saved_;
};

// The address as a mailto: link, every character but letters, digits and
// "@.-_~" percent-encoded, so that no typed text reads as an option.
std::string MailtoAddress(std::string_view address);
// xdg-email's argument vector for the message, the program name first.
std::vector<std::string> XdgEmailArguments(const MailMessage& m);
// Whether a mailto: handler is a web browser (its entry says so, or its name
// is a known browser's): the generic handler drops the attachment.
bool IsBrowserEntry(std::string_view desktopEntry);

}  // namespace office
