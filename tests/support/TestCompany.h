#pragma once
// The fixture of a test that works in a company: a fresh program folder with
// the delivered files, the super user's password set, one company with one
// year, chosen, and the super user logged in, all through the program's own
// start, chooser and login. A test that needs less asks for an earlier stage.
//
//   TestCompany co;
//   auto& f = co.open<frmUserMaster>();
//   co.expectMsg("User Entry Saved.");
//
// Every message box is answered from the test's script, and none may appear
// while a file of the program folder is write-locked: a save shows its box only
// after its transaction has ended.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/db/Connection.h"
#include "platform/ui/Form.h"
#include "tests/support/FormDriver.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempFolder.h"

namespace testing_support {

class TestCompany {
public:
    enum Stage {
        Installed,  // the delivered files only; nothing has run (start() runs the program)
        Started,    // the program started with the super user's password set; no company yet
        Chosen,     // the company and its year chosen; the login window is open
        LoggedIn,   // the super user logged in
    };

    static constexpr const char* kSuperPassword = "Owner#1";
    static constexpr const char* kCompanyName = "Shree Metals";
    // The company's files.
    static constexpr const char* kSys = "ZQSYSDB.MDB";
    static constexpr const char* kMst = "M1.sdb";
    static constexpr const char* kTrn = "T11.sdb";
    static constexpr const char* kSet = "X1.sdb";
    static constexpr const char* kSec = "S1.sdb";

    // registerMore registers the windows of the area under test besides the shell's.
    explicit TestCompany(Stage stage = LoggedIn, std::function<void()> registerMore = {});
    ~TestCompany();
    TestCompany(const TestCompany&) = delete;
    TestCompany& operator=(const TestCompany&) = delete;

    // Runs the program's start; at a first start the super user's password is
    // given as kSuperPassword unless the test scripts that window itself.
    void start(bool answerFirstPassword = true);
    // Picks the year in the open chooser and presses OK.
    void choose(const std::string& yearKey = "O1");
    // Logs in through the open login window; the super user by default.
    void logIn(const std::string& name = "wq", const std::string& password = kSuperPassword);

    // Shows the window as a menu would and gives it back; a window its area
    // has not registered is registered under its own name.
    template <class T>
    T& open() {
        const std::string name = std::make_shared<T>()->Name();
        if (!ui::IsFormRegistered(name)) ui::Register<T>();
        T& form = ui::Get<T>(name);
        user.show(form);
        return form;
    }

    void expectMsg(std::string text, int answer = ui::vbOK) { dialogs.expectMsg(std::move(text), answer); }
    void expectMsgContaining(std::string text, int answer = ui::vbOK) {
        dialogs.expectMsgContaining(std::move(text), answer);
    }

    // SQL on a file of the program folder, through a connection of its own.
    void exec(const std::string& file, const std::string& sql, const db::Params& params = {});
    // The first field of the first row; empty when there is no row.
    db::Value value(const std::string& file, const std::string& sql, const db::Params& params = {});
    long long count(const std::string& file, const std::string& sql, const db::Params& params = {});

    // Masters for a test, written straight into the master file; each gives its new key.
    long addAccount(const std::string& name, long groupId = 4 /* Sundry Debtors */);
    long addUnit(const std::string& name);
    long addProduct(const std::string& name, long unitId = 0);

    std::filesystem::path path(const std::string& file) const { return folder / file; }

    TempFolder folder;
    ScriptedDialogs dialogs;
    FormDriver user;

private:
    void checkNothingLocked(const ui::MsgBoxRequest& box);
    long insertMaster(const std::string& table, const std::string& key, const std::string& columns,
                      db::Params values, long lowest = 1);

    std::function<void()> registerMore_;
};

// The engine's words for a table the file does not hold, as its error gives them.
std::string MissingTableWords(const std::string& table);

// Another desk holding the write lock on one of the company's files: `ours`,
// when given, gives up at once (else the save waits its connection's time), and the saves that meet the lock
// are each expected to show the one clash notice (with `tail` after it), however many `expectClash` asks. The
// lock goes with release() or at the end of the scope.
class AnotherDesk {
public:
    AnotherDesk(TestCompany& co, const std::string& file, db::Connection* ours, std::string tail = {},
                std::string head = {});
    ~AnotherDesk();
    AnotherDesk(const AnotherDesk&) = delete;
    AnotherDesk& operator=(const AnotherDesk&) = delete;

    void expectClash();
    void release();

private:
    TestCompany& co_;
    std::string tail_, head_;
    db::Connection cn_;
};

}  // namespace testing_support
