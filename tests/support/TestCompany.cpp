/*
 * Brings a program folder to the stage a test asks for and drives the program from there through
 * its own windows. The constructor fills the folder from the template or by hand, then runs start,
 * choose and logIn in that order, since each works in the window the step before it left open.
 * Message boxes go through checkNothingLocked, which fails the test while a database of the folder
 * is write-locked; AnotherDesk holds such a lock on purpose and so sets an empty handler. The SQL
 * helpers open a fresh connection for each call, apart from the program's.
 */
#include "tests/support/TestCompany.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <stdexcept>

#include "platform/base/Text.h"
#include "platform/db/Files.h"
#include "platform/db/Keys.h"
#include "platform/db/Recordset.h"
#include "platform/db/Server.h"
#include "platform/db/Transaction.h"
#include "shell/Company.h"
#include "shell/Passwords.h"
#include "shell/ProgramFolderLock.h"
#include "shell/SubMainKest.h"
#include "shell/WorkingContext.h"
#include "shell/frmLoginKest.h"
#include "shell/frmSelAccKest.h"
#include "shell/frmSuperUserPwd.h"
#include "tests/support/DeliveredCache.h"
#include "tests/support/ServerDatabase.h"

namespace fs = std::filesystem;

namespace testing_support {

namespace {

// Another desk's view: can it take the write lock at once?
bool WriteLocked(const fs::path& file) {
    // Opening an empty file would make a database of it.
    std::error_code ec;
    if (fs::file_size(file, ec) == 0) return false;
    db::Connection cn;
    // No waiting: the holder may be this very thread, which cannot let go before the box is
    // answered.
    cn.SetBusyTimeout(0);
    try {
        cn.Open(file);
        cn.BeginTrans();
        cn.RollbackTrans();
        return false;
    } catch (const db::Error& e) {
        // Only a clash tells of a holder; an error of another kind does not count as a lock.
        return e.kind() == db::ErrorKind::LockClash;
    }
}

void SetSuperPassword(const fs::path& folder) {
    db::Connection cn;
    cn.Open(folder / TestCompany::kSys);
    cn.Execute("Update ZQCompSettings set UsPass = ?", {HashPassword(TestCompany::kSuperPassword)});
}

// The company as its first start finds it, the super user's password set.
void MakeCompany(const fs::path& folder) {
    SetSuperPassword(folder);
    // InitGlobals and CreateCompany are given no folder, so the context has to point at this one
    // first.
    ResetContext(folder);
    InitGlobals();
    CompanyHeading heading;
    heading.NewName = TestCompany::kCompanyName;
    if (!CreateCompany(heading, kv::Date::FromYmd(2024, 4, 1), kv::Date::FromYmd(2025, 3, 31)))
        throw std::runtime_error("the test company cannot be made");
}

}  // namespace

TestCompany::TestCompany(Stage stage, std::function<void()> registerMore)
    : registerMore_(std::move(registerMore)) {
    // Comes before the first HashPassword, which SetSuperPassword calls below.
    UseFastPasswordHashing(true);
    dialogs.onEveryBox([this](const ui::MsgBoxRequest& box) { checkNothingLocked(box); });
    // The stages compare by their order in the enum. Below Chosen the template is not even asked,
    // so the process's one taking of the set is kept for a test that needs a company. When
    // TakeFromTemplate gives the folder, this whole block is passed over; when it returns false,
    // the same state is made here.
    if (stage < Chosen || !TakeFromTemplate(folder.path(), TemplateSet::Company,
                                            {DeliveredFilesKey(), InstallDeliveredFiles}, MakeCompany)) {
        InstallDeliveredFiles(folder.path());
        if (stage == Installed) return;
        if (stage >= Chosen)
            MakeCompany(folder.path());
        else
            SetSuperPassword(folder.path());
    }
    start();
    if (stage >= Chosen) choose();
    if (stage >= LoggedIn) {
        // Scripted before logIn, whose click on OK brings up the box.
        expectMsg("Welcome wq");
        logIn();
    }
}

// This body runs before the members go, and folder, declared first of them, goes last: the forms
// and the context are reset by the time its files are removed.
TestCompany::~TestCompany() {
    // In a server database of its own the work file goes with the database.
    if (InOwnDatabase())
        ReleasePrivateWorkFile();
    else
        RemovePrivateWorkFile();
    ReleaseProgramFolder();
    ui::ResetForms();
    // The folder goes with its files: nothing may still hold them.
    ResetContext();
}

void TestCompany::start(bool answerFirstPassword) {
    if (answerFirstPassword) {
        // Set before StartProgram, since the modal window would wait for its answer inside that
        // call.
        dialogs.onModal("frmSuperUserPwd", [this](ui::Form& f) {
            auto& w = dynamic_cast<frmSuperUserPwd&>(f);
            user.type(w.txtPassword, kSuperPassword);
            user.type(w.txtConfirm, kSuperPassword);
            user.click(w.cmdOK);
        });
    }
    StartProgram(folder.path(), registerMore_);
}

// A failed ASSERT_TRUE leaves this method only; the constructor still goes on to its next step.
void TestCompany::choose(const std::string& yearKey) {
    auto& chooser = ui::Get<frmSelAccKest>("frmSelAccKest");
    ASSERT_TRUE(chooser.Visible()) << "the chooser is not open";
    user.pick(chooser.TvwNewOld.Nodes(yearKey));
    user.click(chooser.cmdOK);
}

void TestCompany::logIn(const std::string& name, const std::string& password) {
    auto& f = ui::Get<frmLoginKest>("frmLoginKest");
    ASSERT_TRUE(f.Visible()) << "the login window is not open";
    user.type(f.txtUserName, name);
    user.type(f.txtPassword, password);
    user.click(f.cmdOK);
}

void TestCompany::exec(const std::string& file, const std::string& sql, const db::Params& params) {
    db::Connection cn;
    cn.Open(path(file));
    cn.Execute(sql, params);
}

db::Value TestCompany::value(const std::string& file, const std::string& sql, const db::Params& params) {
    db::Connection cn;
    cn.Open(path(file));
    db::Recordset rs;
    rs.Open(cn, sql, params);
    return rs.Eof() ? db::Value() : rs[0].value();
}

// Reads the number in the first field, not the number of rows, so the statement itself has to do
// the counting.
long long TestCompany::count(const std::string& file, const std::string& sql, const db::Params& params) {
    return value(file, sql, params).ToLong();
}

// Takes the next key and writes the row in one transaction, so that no other writer can get the
// same key in between. The names go into the SQL as text, while the values are bound in the order
// of columns.
long TestCompany::insertMaster(const std::string& table, const std::string& key, const std::string& columns,
                               db::Params values, long lowest) {
    db::Connection cn;
    cn.Open(path(kMst));
    db::Transaction t(cn);
    const long id = db::NextKey(cn, table, key, lowest);
    // One mark for the key and one for each value: addUnit's two values give "?, ?, ?", the key
    // being put in front of them.
    std::string marks = "?";
    for (std::size_t i = 0; i < values.size(); ++i) marks += ", ?";
    values.insert(values.begin(), id);
    cn.Execute("Insert into " + table + " (" + key + ", " + columns + ") values (" + marks + ")", values);
    t.Commit();
    return id;
}

long TestCompany::addAccount(const std::string& name, long groupId) {
    // Ids up to 30 belong to the delivered accounts.
    return insertMaster(
        "ActMst", "ActId",
        "ActName, ActGrpId, NewID, OldId, ActType, ActUsrCode1, ActUsrCode2, Mstts, ActReserve",
        {name, groupId, 1, 0, "", "", 0, 0, 0}, 31);
}

long TestCompany::addUnit(const std::string& name) {
    return insertMaster("UnitMst", "UnitId", "UnitName, UnitsName", {name, name});
}

// NewID 1 is the id of the test company, the only one made.
long TestCompany::addProduct(const std::string& name, long unitId) {
    return insertMaster("PrdMst", "PrdId", "NewID, PrdName, PrdCode, PrdGrpId, PrdUnit1Id, PrdExt1",
                        {1, name, "", 0, unitId, ""});
}

// The server folds unquoted names to lower case and SQLite keeps them as written: PrdMst is
// missing as "prdmst" on the one and as PrdMst on the other.
std::string MissingTableWords(const std::string& table) {
    return db::UsesServer() ? "relation \"" + kv::ToLower(table) + "\" does not exist"
                            : "no such table: " + table;
}

void TestCompany::checkNothingLocked(const ui::MsgBoxRequest& box) {
    const auto files = db::FolderDatabases(folder.path());
    // The server answers for every file at once; a file of its own for each
    // would cost the box a few round trips a file.
    std::vector<fs::path> locked;
    if (db::UsesServer())
        locked = db::WriteLockedOnServer(files);
    else
        std::copy_if(files.begin(), files.end(), std::back_inserter(locked), WriteLocked);
    // ADD_FAILURE does not stop the test: each locked file is named and the box is still answered.
    for (const auto& file : locked)
        ADD_FAILURE() << "The box \"" << box.Prompt << "\" is shown while " << file.filename().string()
                      << " is write-locked";
}

// Takes the lock first, then scripts the first clash. Neither the shorter wait of ours nor the
// empty box handler is undone by release(), so both last beyond it.
AnotherDesk::AnotherDesk(TestCompany& co, const std::string& file, db::Connection* ours, std::string tail,
                         std::string head)
    : co_(co), tail_(std::move(tail)), head_(std::move(head)) {
    cn_.Open(co.path(file));
    cn_.BeginTrans();
    if (ours) ours->SetBusyTimeout(50);
    co.dialogs.onEveryBox([](const ui::MsgBoxRequest&) {});  // the lock is meant to be there
    expectClash();
}

AnotherDesk::~AnotherDesk() { release(); }

// Scripts one box; a save that meets the lock once more needs another call.
void AnotherDesk::expectClash() {
    co_.expectMsg(
        head_ +
        "Someone else on network is working on same bill OR same data. Please save this bill after some "
        "time. " +
        tail_);
}

void AnotherDesk::release() {
    // After an early release() the level is 0, so the destructor's call does nothing.
    if (cn_.TransLevel() > 0) cn_.RollbackTrans();
}

}  // namespace testing_support
