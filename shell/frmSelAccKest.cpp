#include "shell/frmSelAccKest.h"

#include "platform/base/Text.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Layout.h"
#include "shell/Company.h"
#include "shell/LibProc01.h"
#include "shell/MDIKest.h"
#include "shell/WorkingContext.h"
#include "shell/ZQChkRgt.h"

using namespace ui;

frmSelAccKest::frmSelAccKest() : Form("frmSelAccKest") {
    SetCaption("Select Company");
    SetMDIChild(true);
    Move(2500, 1300, 7590, 4920);
    SetKeyPreview(true);
    TvwNewOld.SetHideSelection(false);
    SetLayout(layout::Column(
        {layout::Fill(TvwNewOld), layout::Buttons({layout::Item(cmdOK), layout::Item(cmdCancel)})}));
    TvwNewOld.NodeClick = [this](Node& n) { strKey_ = n.Key(); };
    TvwNewOld.Collapse = [this](Node& n) { strKey_ = n.Key(); };
    // The first company shows selected when the list takes the keys, and is:
    // Right opens its years at once.
    TvwNewOld.GotFocus = [this] {
        if (TvwNewOld.SelectedItem()) return;
        if (const auto shown = TvwNewOld.VisibleNodes(); !shown.empty())
            TvwNewOld.SetSelectedItem(shown.front());
    };
    cmdOK.Click = [this] { cmdOK_Click(); };
    cmdCancel.Click = [this] { Unload(); };
}

void frmSelAccKest::Form_Load() {
    strKey_.clear();
    cn_.Open(Ctx().strSysPath);
    FillCompanyYearTree(TvwNewOld, cn_);
}

void frmSelAccKest::Form_KeyPress(int& KeyAscii) { EnterAsTab(ActiveControl(), KeyAscii); }

void FillCompanyYearTree(ui::TreeView& tree, const db::Connection& sys) {
    db::Recordset companies;
    companies.Open(sys, "Select * from NewMst order by NewName", {}, db::Cursor::Static);
    for (; !companies.Eof(); companies.MoveNext()) {
        const std::string newId = companies["NewId"].ToString();
        Node& company = tree.Nodes.Add("N" + newId, companies["NewName"].ToString());
        db::Recordset years;
        years.Open(sys, "Select * from OldMst where NewId = ? order by OldFrDt",
                   {companies["NewId"].value()});
        for (; !years.Eof(); years.MoveNext()) {
            tree.Nodes.Add(company, tvwChild, "O" + years["OldId"].ToString(),
                           "From   " + years["OldFrDt"].ToDate().Format("dd/mmm/yyyy") + "  To  " +
                               years["OldToDt"].ToDate().Format("dd/mmm/yyyy"));
        }
    }
}

void frmSelAccKest::cmdOK_Click() {
    auto& c = Ctx();
    if (strKey_.empty() || strKey_[0] == 'N') {
        MsgBox("Please select year.", vbInformation, "Validation Message");
        return;
    }
    Node* year = TvwNewOld.SelectedItem();
    if (!year || !year->Parent()) {
        MsgBox("Please select year.", vbInformation, "Validation Message");
        return;
    }
    const int newId = static_cast<int>(kv::Val(year->Parent()->Key().substr(1)));
    const int oldId = static_cast<int>(kv::Val(year->Key().substr(1)));
    // A window opened on the company in use meanwhile would save into the new one.
    if (CheckCompanyWindows(this)) return;

    // The year is opened whole or not at all: on a failure the working
    // context, the menus and the status bar stay as they were.
    std::string failure;
    try {
        if (!OpenCompanyYear(newId, oldId, cn_))
            failure = "Some critical error occured while opening the company.";
    } catch (const db::Error& e) {
        failure = "Some critical error occured while opening the company.\n" + e.description();
    }
    if (!failure.empty()) {
        MsgBox(failure, vbCritical, "Critical message");
        return;
    }

    // The previous user's rights never carry over to the newly chosen company.
    c.intUserId = 0;
    DisableRightsMenus(MainWindow());
    SetMainStatus(1, year->Parent()->Text());
    SetMainStatus(2, c.dtYrFr.Format("dd-mmm-yyyy") + " - " + c.dtYrTo.Format("dd-mmm-yyyy"));
    Unload();
    if (IsFormRegistered("frmLoginKest")) GetForm("frmLoginKest").Show();
}
