#include "shell/SubMainKest.h"

#include <cstdlib>
#include <filesystem>

#include "data/DeliveredFiles.h"
#include "platform/db/Recordset.h"
#include "platform/report/ReportControl.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"
#include "platform/ui/Input.h"
#include "shell/ShellForms.h"
#include "shell/WorkingContext.h"
#include "shell/frmSuperUserPwd.h"

namespace fs = std::filesystem;

namespace {

fs::path& PrivateFolder() {
    static fs::path folder;
    return folder;
}

// The password comes from the setup database, not from the code.
void ReadProgramSettings() {
    try {
        db::Connection cn;
        cn.Open(ProgramFile("Settings.mdb"));
        db::Recordset rs;
        rs.Open(cn, "Select Value from ProgramSettings where Name = ?", {"DbPassword"});
        if (!rs.Eof()) SetDatabasePassword(rs[0].ToString());
    } catch (const db::Error&) {
        // The main window's load reports an unreadable setup database.
    }
}

// Reports rebuild their rows in the work-table database: each running program
// gets a copy of its own, so two desks never clear each other's rows.
void PreparePrivateWorkFile() {
    std::string pattern = (fs::temp_directory_path() / "kestravon-work-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) return;
    PrivateFolder() = pattern;
    std::error_code ec;
    fs::copy_file(ProgramFile("DataWork.mdb"), PrivateFolder() / "DataWork.mdb", ec);
    if (ec) return;
    SetPrivateWorkFile((PrivateFolder() / "DataWork.mdb").string());
}

}  // namespace

void StartProgram(const fs::path& folder, const std::function<void()>& registerMore) {
    data::EnsureDeliveredFiles(folder);
    ui::SetAppTitle("Kestravon");
    ResetContext(folder);
    report::SetProgramFolder(Ctx().strAppPath);
    RegisterShellForms();
    if (registerMore) registerMore();
    ui::input::Run([] { Main(); });
}

void Main() {
    ReadProgramSettings();
    PreparePrivateWorkFile();
    InitGlobals();
    // An installation starts without the super user's password: it is asked
    // for before anything else.
    if (!AskFirstSuperUserPassword()) {
        ui::End();
        return;
    }
    ui::GetForm("MDIKest").Show();
}

void RemovePrivateWorkFile() {
    if (PrivateFolder().empty()) return;
    std::error_code ec;
    fs::remove_all(PrivateFolder(), ec);
    PrivateFolder().clear();
}
