/*
 * Sets up a program folder as a first start finds it and runs Main() in it. SetUp has to lay down
 * the delivered files before the context is reset to that folder.
 */
#include "tests/support/ProgramTest.h"

#include "app/Forms.h"
#include "data/DeliveredFiles.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Input.h"
#include "shell/Passwords.h"
#include "shell/SubMainKest.h"
#include "shell/WorkingContext.h"
#include "shell/frmSuperUserPwd.h"

namespace testing_support {

void ProgramTest::SetUp() {
    data::EnsureDeliveredFiles(folder.path());
    ResetContext(folder.path());
    app::RegisterForms();
    UseFastPasswordHashing(true);
}

void ProgramTest::TearDown() { RemovePrivateWorkFile(); }

void ProgramTest::Start() {
    // The answer is registered before Main() runs, because the password window is modal and is
    // shown while Main() is still running.
    dialogs.onModal("frmSuperUserPwd", [this](ui::Form& f) {
        auto& w = dynamic_cast<frmSuperUserPwd&>(f);
        user.type(w.txtPassword, kSuperPassword);
        user.type(w.txtConfirm, kSuperPassword);
        user.click(w.cmdOK);
    });
    ui::input::Run([] { Main(); });
}

long long ProgramTest::Count(const std::filesystem::path& file, const std::string& sql) {
    db::Connection cn;
    cn.Open(file);
    db::Recordset rs;
    rs.Open(cn, sql);
    return rs[0].ToLong();
}

}  // namespace testing_support
