/*
 * Copies the program's data out to a chosen folder and brings it back. DataCopyWindow holds what
 * both windows share: choosing and checking the folder, the wait window and the failure box; each
 * derived window supplies RunCopy. A restore also has to hold the program folder alone, close the
 * open company and release the files through a callback before they are replaced. Afterwards it
 * rebuilds the context and shows the company choice again, unless the swap stopped midway.
 */
#include "admin/frmBackUp.h"

#include <filesystem>

#include "admin/BackupRestore.h"
#include "platform/base/Text.h"
#include "platform/db/Backup.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Layout.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "shell/MDIKest.h"
#include "shell/ProgramFolderLock.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"
#include "shell/ZQChkRgt.h"

using namespace ui;
namespace fs = std::filesystem;

namespace {

constexpr const char* kNoticeTitle = "Informative message";
constexpr const char* kCheckTitle = "Validation message";

// Searches just the forms already loaded, so callers can test for a window before they fetch it
// with GetForm or MainWindow.
bool IsLoaded(const char* name) {
    for (Form* f : LoadedForms())
        if (kv::IEquals(f->Name(), name)) return true;
    return false;
}

// Nothing of the program keeps a file of the folder open: the chooser's own
// connection goes with it, the working context's connections with the context.
void CloseProgramFiles() {
    if (IsLoaded("frmSelAccKest")) GetForm("frmSelAccKest").Unload();
    const fs::path folder = Ctx().strAppPath;  // the reset clears the field itself
    ResetContext(folder);
}

// No user and no company, and nothing of the folder open.
void LeaveWithoutCompany() {
    if (!IsLoaded("MDIKest")) return;
    MDIKest& main = MainWindow();
    DisableRightsMenus(main);
    main.ShowUserPanel("User: Not log in.");
    ForgetOpenCompany(main);
}

// The program as after its start: the installation's files open again, no
// user and no company, the company list read afresh.
void ReopenAfterRestore() {
    auto& c = Ctx();
    // CloseProgramFiles has reset the context by now, so this must run before the paths below are
    // read from it.
    InitGlobals();
    try {
        c.cnSys2.Open(c.strSysPath);
        c.cnSys = c.cnSys2;
        c.cnDatSet.Open(c.strDatSetPath);
    } catch (const db::Error& e) {
        ShowLibraryErrorBox("Dorvane library detected following error.", e, false, "Critical message");
        return;
    }
    // The connections are open again even without a main window; just the menus, the user panel
    // and the chooser need one.
    if (!IsLoaded("MDIKest")) return;
    LeaveWithoutCompany();
    ShowCompanyOrChooser();
}

}  // namespace

frmMsg::frmMsg() : Form("frmMsg") {
    SetCaption("Please wait...");
    SetLayout(layout::Column({layout::Item(Label1)}));
}

// heading does double duty: it labels the folder box and is the prompt of the browse dialog.
// cmdBackUp is the action button of both windows, so in the restore window it starts the restore.
// RunCopy is called at click time, when the derived window is complete, and so reaches that
// window's own version.
DataCopyWindow::DataCopyWindow(std::string name, std::string caption, std::string heading, std::string button)
    : Form(std::move(name)) {
    SetCaption(std::move(caption));
    SetMDIChild(true);
    SetKeyPreview(true);
    Move(2000, 1000, 5595, 5295);
    Label1.SetCaption(std::move(heading));
    cmdBackUp.SetCaption(std::move(button));
    SetLayout(layout::Column({layout::Item(Label1),
                              layout::Row({layout::Fill(Dir1), layout::Item(cmdBrowse)}), layout::Stretch(),
                              layout::Buttons({layout::Item(cmdBackUp), layout::Item(cmdCancel)})}));
    cmdBrowse.Click = [this] { cmdBrowse_Click(); };
    cmdBackUp.Click = [this] { RunCopy(); };
    cmdCancel.Click = [this] { Unload(); };
}

void DataCopyWindow::Form_KeyPress(int& KeyAscii) { EnterAsTab(ActiveControl(), KeyAscii); }

void DataCopyWindow::Form_KeyDown(int& KeyCode, int) { EnterAsTabDate(ActiveControl(), KeyCode); }

void DataCopyWindow::cmdBrowse_Click() {
    const std::string chosen = BrowseForFolder(Label1.Caption(), Dir1.Text());
    // An empty result leaves the folder already in the box unchanged.
    if (chosen.empty()) return;
    // The copies would replace the very files they are made from.
    if (admin::IsProgramFolder(chosen, Ctx().strAppPath)) {
        MsgBox("The program's own folder cannot be chosen here. Please choose another folder.", vbInformation,
               kCheckTitle);
        return;
    }
    Dir1.SetText(chosen);
}

// Gives back the trimmed folder, or an empty string once the user has been told what is wrong, so
// callers return without a message of their own. The program folder is tested here again because
// the text in the box need not have come through cmdBrowse_Click.
std::string DataCopyWindow::ChosenFolder() {
    const std::string folder = kv::Trim(Dir1.Text());
    std::error_code ec;
    // With the error code, a path that cannot be examined counts as no folder instead of throwing.
    if (folder.empty() || !fs::is_directory(folder, ec)) {
        MsgBox("Please choose the folder.", vbInformation, kCheckTitle);
        return {};
    }
    if (admin::IsProgramFolder(folder, Ctx().strAppPath)) {
        MsgBox("The program's own folder cannot be chosen here. Please choose another folder.", vbInformation,
               kCheckTitle);
        return {};
    }
    return folder;
}

void DataCopyWindow::ShowWait(const std::string& line) {
    auto& wait = Get<frmMsg>("frmMsg");
    wait.Move(3225, 3465);
    wait.Label1.SetCaption(line);
    wait.Show();
}

// Does nothing when the wait window is not loaded, so it may be called on any way out.
void DataCopyWindow::HideWait() {
    if (IsLoaded("frmMsg")) GetForm("frmMsg").Unload();
}

void DataCopyWindow::ShowFailure(const std::string& what) { MsgBox(what, vbCritical, kNoticeTitle); }

frmBackUp::frmBackUp() : DataCopyWindow("frmBackUp", "BackUp Data", "BackUp Data To :", "&BackUp") {}

void frmBackUp::RunCopy() {
    const std::string folder = ChosenFolder();
    if (folder.empty()) return;
    ShowWait("Please wait, now taking back up of data...");
    try {
        // Only CopyError is handled here; anything else passes to the caller with the wait window
        // still to be hidden.
        admin::BackUpData(Ctx().strAppPath, folder);
    } catch (const admin::CopyError& e) {
        HideWait();
        ShowFailure("The back up of data stopped at " + e.file() + ".\n" + e.what());
        return;
    }
    HideWait();
    MsgBox("Completed back up of data", vbInformation, kNoticeTitle);
}

frmRestore::frmRestore() : DataCopyWindow("frmRestore", "Restore Data", "Restore Data In :", "&Restore") {}

// The order matters: the folder is checked first, then the program folder is taken alone, then the
// company is closed, and the files are replaced last. Up to the callback a refusal leaves the
// context's connections open.
void frmRestore::RunCopy() {
    const std::string folder = ChosenFolder();
    if (folder.empty()) return;
    // A copy, because CloseProgramFiles resets the context that strAppPath belongs to while the
    // restore is still running.
    const fs::path program = Ctx().strAppPath;
    bool holds = false;
    try {
        holds = admin::HoldsBackup(folder);
    } catch (const admin::CopyError& e) {
        ShowFailure(e.what());
        return;
    }
    if (!holds) {
        MsgBox(db::UsesServer() ? "The folder holds no backup of the server's data (" +
                                      std::string(admin::kServerBackup) + ") to restore."
                                : std::string("The folder holds no data file (.mdb or .sdb) to restore."),
               vbInformation, kCheckTitle);
        return;
    }
    // No other program may have the files open while they are replaced.
    if (!TryOwnProgramFolder(program)) {
        MsgBox(
            "Another program is running on this folder. Please close it on every computer, then restore the "
            "data.",
            vbExclamation, kNoticeTitle);
        return;
    }
    // Kept alone while a swap stays unfinished, so no other program starts on the mixed files.
    struct ShareAgain {
        fs::path folder;
        // Runs on each return below, a declined question included. After a restore it runs later
        // than ReopenAfterRestore, so the files are opened again while the folder is still held
        // alone.
        ~ShareAgain() {
            if (!db::SwapPending(folder)) TryShareProgramFolder(folder);
        }
    } shareAgain{program};

    // An intNewId of 0 means no company is open, so there is nothing to ask about.
    if (Ctx().intNewId != 0) {
        if (MsgBox("The company open now must be closed before the data is restored. Close it and restore?",
                   vbYesNo + vbQuestion, "Restore Data") != vbYes)
            return;
        if (CheckCompanyWindows(this)) return;
    }

    ShowWait("Please wait, now restoring data...");
    // Set once the callback has closed the files. A CopyError before that leaves it false, and the
    // context is then kept as it is instead of being rebuilt.
    bool closed = false;
    try {
        admin::RestoreData(folder, program, [&closed] {
            CloseProgramFiles();
            closed = true;
        });
    } catch (const admin::RestoreStoppedMidway& e) {
        // Nothing opens again on the mixed files, here or on another desk.
        HideWait();
        LeaveWithoutCompany();
        ShowFailure(std::string(kRestoreStoppedMidway) + "\n" + e.what() + "\n" + kRestoreFinishedAtStart);
        return;
    } catch (const admin::CopyError& e) {
        HideWait();
        if (closed) ReopenAfterRestore();
        ShowFailure("The restore of data stopped at " + e.file() + ".\n" + e.what());
        return;
    }
    HideWait();
    MsgBox("Completed restore of data", vbInformation, kNoticeTitle);
    // Done: the chooser that follows takes the keys with no window left over it.
    Unload();
    // The window is already unloaded, so from here on only free functions and locals are used.
    ReopenAfterRestore();
}
