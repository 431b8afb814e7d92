#include "shell/frmDelCmpKest.h"

#include <filesystem>
#include <vector>

#include "platform/base/Text.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Layout.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "shell/MDIKest.h"
#include "shell/WorkingContext.h"
#include "shell/ZQChkRgt.h"
#include "shell/frmSelAccKest.h"

namespace fs = std::filesystem;
using namespace ui;

namespace {

// The working context's connections to a file about to be deleted are closed.
void CloseConnectionsTo(const std::vector<fs::path>& files) {
    auto& c = Ctx();
    for (db::Connection* cn : {&c.cnMst, &c.cnMst351, &c.cnTrn, &c.cnTrn2, &c.cnFrmt, &c.cnSet, &c.cnSec}) {
        if (!cn->IsOpen()) continue;
        for (const auto& file : files) {
            std::error_code ec;
            if (fs::equivalent(cn->Path(), file, ec)) {
                cn->Close();
                break;
            }
        }
    }
}

}  // namespace

frmDelCmpKest::frmDelCmpKest() : Form("frmDelCmpKest") {
    SetCaption("Delete Company / Year");
    SetKeyPreview(true);
    TvwNewOld.SetHideSelection(false);
    SetLayout(layout::Column(
        {layout::Fill(TvwNewOld), layout::Buttons({layout::Item(cmdDelete), layout::Item(cmdClose)})}));
    TvwNewOld.NodeClick = [this](Node& n) { strKey_ = n.Key(); };
    TvwNewOld.Collapse = [this](Node& n) { strKey_ = n.Key(); };
    cmdDelete.Click = [this] { cmdDelete_Click(); };
    cmdClose.Click = [this] { Unload(); };
}

void frmDelCmpKest::Form_Load() {
    strKey_.clear();
    try {
        cn_.Open(Ctx().strSysPath);
    } catch (const db::Error& e) {
        ShowLibraryErrorBox("Dorvane library detected following error.", e, false, "Critical message");
        Unload();
    }
}

void frmDelCmpKest::Form_Activate() {
    TvwNewOld.Nodes.Clear();
    try {
        FillCompanyYearTree(TvwNewOld, cn_);
    } catch (const db::Error& e) {
        ShowLibraryErrorBox("Dorvane library detected following error.", e, false, "Critical message");
    }
}

void frmDelCmpKest::Form_KeyPress(int& KeyAscii) { EnterAsTab(ActiveControl(), KeyAscii); }

void frmDelCmpKest::cmdDelete_Click() {
    Node* node = TvwNewOld.SelectedItem();
    if (strKey_.empty() || !node) {
        MsgBox("Please select Company / year to delete.", vbInformation, "Validation Message");
        return;
    }
    const std::string key = node->Key();
    const bool company = key[0] == 'N';
    const long newId = kv::Val(company ? key.substr(1) : node->Parent()->Key().substr(1));
    const long oldId = company ? 0 : kv::Val(key.substr(1));
    if (MsgBox("Are you sure to delete the Company / Year.", vbYesNo + vbQuestion) != vbYes) return;

    // The rows go first, in one transaction; the files only once they are gone.
    std::vector<fs::path> files;
    try {
        db::Recordset rs;
        if (company)
            rs.Open(cn_, "Select DbName from OldMst where NewId = ?", {newId});
        else
            rs.Open(cn_, "Select DbName from OldMst where NewId = ? and OldId = ?", {newId, oldId});
        for (; !rs.Eof(); rs.MoveNext())
            if (const auto file = ResolveProgramFile(kv::Trim(rs["DbName"].ToString())))
                files.push_back(*file);
        rs.Close();
        db::Transaction t(cn_);
        if (company) {
            cn_.Execute("Delete from OldMst where NewId = ?", {newId});
            cn_.Execute("Delete from NewMst where NewId = ?", {newId});
        } else {
            cn_.Execute("Delete from OldMst where NewId = ? and OldId = ?", {newId, oldId});
        }
        t.Commit();
    } catch (const db::Error& e) {
        ShowLibraryErrorBox("Dorvane library detected following error.", e, false, "Critical message");
        return;
    }
    CloseConnectionsTo(files);
    for (const auto& file : files) {
        std::error_code ec;
        fs::remove(file, ec);
    }

    MsgBox("Company / Year Deleted.", vbInformation, "Information");
    Unload();
    MDIKest& main = MainWindow();
    LogOffUser(main);
    ForgetOpenCompany(main);
}
