/*
 * Deletes a company or one of its years picked in a tree. The tree is filled anew each time the
 * window is activated, over a connection opened on load. A confirmed deletion that succeeds closes
 * the window, logs the user off and clears the open company, whichever company was deleted.
 */
#include "shell/frmDelCmpKest.h"

#include "platform/base/Text.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Layout.h"
#include "shell/Company.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "shell/MDIKest.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"
#include "shell/ZQChkRgt.h"
#include "shell/frmSelAccKest.h"

using namespace ui;

frmDelCmpKest::frmDelCmpKest() : Form("frmDelCmpKest") {
    SetCaption("Delete Company / Year");
    SetKeyPreview(true);
    TvwNewOld.SetHideSelection(false);
    SetLayout(layout::Column(
        {layout::Fill(TvwNewOld), layout::Buttons({layout::Item(cmdDelete), layout::Item(cmdClose)})}));
    // Only notes that a node was touched; the key that is deleted comes from the selected node.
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
    // Both are tested because refilling the tree can leave no node selected while strKey_ still
    // holds an earlier key.
    if (strKey_.empty() || !node) {
        MsgBox("Please select Company / year to delete.", vbInformation, "Validation Message");
        return;
    }
    const std::string key = node->Key();
    const bool company = key[0] == 'N';
    // A company node "N3" gives newId 3 and oldId 0. A year node takes its own number as oldId and
    // the company from its parent, so year 7 under "N3" gives 3 and 7.
    const long newId = kv::Val(company ? key.substr(1) : node->Parent()->Key().substr(1));
    const long oldId = company ? 0 : kv::Val(key.substr(1));
    // The open company's windows would keep its files open under names a later company takes.
    if (newId == Ctx().intNewId && CheckCompanyWindows(this)) return;
    if (MsgBox("Are you sure to delete the Company / Year.", vbYesNo + vbQuestion) != vbYes) return;
    try {
        DeleteCompanyOrYear(cn_, static_cast<int>(newId), static_cast<int>(oldId));
    } catch (const db::Error& e) {
        ShowLibraryErrorBox("Dorvane library detected following error.", e, false, "Critical message");
        // After a failure the window stays open and the user stays logged in.
        return;
    }

    MsgBox("Company / Year Deleted.", vbInformation, "Information");
    Unload();
    MDIKest& main = MainWindow();
    LogOffUser(main);
    ForgetOpenCompany(main);
}
