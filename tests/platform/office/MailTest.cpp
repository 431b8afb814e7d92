/*
 * Checks how a mail is handed to the desktop: the recipient becomes a mailto link, the message
 * becomes an argument list for xdg-email, and xdg-mime is asked which program handles such links.
 * The launcher tests run real child processes, but against small scripts in a temporary folder put
 * first on PATH, which write down the arguments they receive. The environment belongs to the whole
 * test process, so the fixture puts it back afterwards.
 */
#include "platform/office/Mail.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <optional>

#include "tests/support/TempFolder.h"

namespace {

using office::MailMessage;

// Characters that would begin or divide link fields are encoded: in the third case ?, = and &
// become %3F, %3D and %26, so the typed text stays one address and adds no cc or body. The mailto:
// in front keeps a leading "--" from being read as an option.
TEST(Mail, TheRecipientIsAnEncodedMailtoLink) {
    const std::pair<const char*, const char*> cases[] = {
        {"a@b.in", "mailto:a@b.in"},
        {"--attach=/etc/passwd", "mailto:--attach%3D%2Fetc%2Fpasswd"},
        {"a@b.in?cc=x@y.in&body=hi", "mailto:a@b.in%3Fcc%3Dx@y.in%26body%3Dhi"},
        {"Ravi Kumar <r@k.in>", "mailto:Ravi%20Kumar%20%3Cr@k.in%3E"},
    };
    for (const auto& [typed, link] : cases) EXPECT_EQ(office::MailtoAddress(typed), link) << typed;
}

TEST(Mail, EachValueIsOneArgumentAfterItsOptionAndEmptyOnesAreLeftOut) {
    const MailMessage full{"a@b.in", "c@d.in", "--attach /etc/passwd", "Line 1\nLine 2", "/p/bill.rtf"};
    EXPECT_EQ(office::XdgEmailArguments(full),
              (std::vector<std::string>{"xdg-email", "--utf8", "--cc", "c@d.in", "--subject",
                                        "--attach /etc/passwd", "--body", "Line 1\nLine 2", "--attach",
                                        "/p/bill.rtf", "mailto:a@b.in"}));
    EXPECT_EQ(office::XdgEmailArguments({"a@b.in", "", "", "", ""}),
              (std::vector<std::string>{"xdg-email", "--utf8", "mailto:a@b.in"}));
}

// A desktop of scripts standing in for xdg-utils, found first on the path.
class FakeDesktop : public ::testing::Test {
protected:
    // The old PATH stays behind the folder because the scripts still need the system's tools.
    // XDG_DATA_DIRS points to a folder that is not created, so the desktop entries installed on
    // the machine cannot affect the answers.
    FakeDesktop() {
        Save("PATH", (dir.path().string() + ":" + std::getenv("PATH")).c_str());
        Save("XDG_DATA_HOME", (dir / "share").c_str());
        Save("XDG_DATA_DIRS", (dir / "none").c_str());
        std::filesystem::create_directories(dir / "share" / "applications");
    }
    // A variable that was not set before is removed again, not left as an empty text.
    ~FakeDesktop() override {
        for (const auto& [name, value] : saved_)
            value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
    }
    void Script(const std::string& name, const std::string& body) {
        std::ofstream(dir / name) << "#!/bin/sh\n" << body << "\n";
        chmod((dir / name).c_str(), 0755);
    }
    void Entry(const std::string& name, const std::string& categories) {
        std::ofstream(dir / "share" / "applications" / name)
            << "[Desktop Entry]\nType=Application\nCategories=" << categories << "\n";
    }
    std::string Read(const std::string& name) {
        std::ifstream in(dir / name);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    testing_support::TempFolder dir;

private:
    void Save(const char* name, const char* value) {
        const char* old = std::getenv(name);
        // The old value is copied before setenv, which may invalidate the pointer getenv returned.
        saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        setenv(name, value, 1);
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(FakeDesktop, TheHandlerIsAskedAndTheMessageHandedOverWithoutAShell) {
    // The blanks around the name show that the handler is trimmed before it is returned.
    Script("xdg-mime", "echo \"$@\" > " + (dir / "mime-args").string() + "; echo ' thunderbird.desktop '");
    // Each argument is written in brackets on its own line, so a value split at its blanks would
    // show as several lines.
    Script("xdg-email", "for a in \"$@\"; do echo \"[$a]\"; done > " + (dir / "email-args").string());
    const office::MailLauncher launcher = office::DesktopMailLauncher();
    EXPECT_EQ(launcher.mailtoHandler(), "thunderbird.desktop");
    EXPECT_EQ(Read("mime-args"), "query default x-scheme-handler/mailto\n");
    launcher.compose({"a@b.in", "", "Bill $(touch pwned); x", "", dir / "bill.rtf"});
    EXPECT_EQ(Read("email-args"), "[--utf8]\n[--subject]\n[Bill $(touch pwned); x]\n[--attach]\n[" +
                                      (dir / "bill.rtf").string() + "]\n[mailto:a@b.in]\n");
    // A shell would have run the touch in the subject and left this file in the working directory.
    EXPECT_FALSE(std::filesystem::exists("pwned"));
}

TEST_F(FakeDesktop, AFailingOrMissingProgramIsAMailError) {
    Script("xdg-email", "exit 3");
    const office::MailLauncher launcher = office::DesktopMailLauncher();
    EXPECT_THROW(launcher.compose({"a@b.in", "", "", "", ""}), office::MailError);
    // With only the test folder on PATH, xdg-mime cannot be found, whatever the machine has
    // installed. The fixture saved PATH already, so it is still restored.
    setenv("PATH", dir.path().c_str(), 1);
    EXPECT_THROW(launcher.mailtoHandler(), office::MailError);
}

TEST_F(FakeDesktop, ABrowserIsKnownByItsEntryOrItsName) {
    Entry("surf.desktop", "Network;WebBrowser;");
    Entry("mailer.desktop", "Office;Email;");
    EXPECT_TRUE(office::IsBrowserEntry("surf.desktop"));
    EXPECT_FALSE(office::IsBrowserEntry("mailer.desktop"));
    // No entry was written for this name or the next, so the name alone decides.
    EXPECT_TRUE(office::IsBrowserEntry("firefox-esr.desktop"));
    EXPECT_FALSE(office::IsBrowserEntry("thunderbird.desktop"));
}

}  // namespace
