#include "shell/frmSelAccKest.h"

#include "data/Upgrade.h"
#include "platform/base/Text.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Layout.h"
#include "shell/LibFun01.h"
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
    c.intNewId = static_cast<std::int16_t>(kv::Val(year->Parent()->Key().substr(1)));
    c.intOldId = static_cast<std::int16_t>(kv::Val(year->Key().substr(1)));
    // The previous user's rights never carry over to the newly chosen company.
    c.intUserId = 0;
    DisableRightsMenus(MainWindow());

    try {
        db::Recordset rs;
        rs.Open(cn_, "Select NewRes1 from NewMst where NewId = ?", {c.intNewId}, db::Cursor::Keyset,
                db::Lock::Optimistic);
        if (rs.Eof()) {
            MsgBox("Some critical error occured while opening the company.", vbCritical, "Critical message");
            c.intNewId = 0;
            c.intOldId = 0;
            return;
        }
        // The first two company options always exist.
        cn_.BeginTrans();
        std::string res = rs["NewRes1"].ToString();
        if (res.empty()) res = "0";
        if (res.size() < 2) res += "0";
        if (res != rs["NewRes1"].ToString() || rs["NewRes1"].IsNull()) {
            rs["NewRes1"] = res;
            rs.Update();
        }
        cn_.CommitTrans();
    } catch (const db::Error& e) {
        if (cn_.TransLevel() > 0) cn_.RollbackTrans();
        MsgBox("Some critical error occured while opening the company.\n" + e.description(), vbCritical,
               "Critical message");
        c.intNewId = 0;
        c.intOldId = 0;
        return;
    }

    c.dtYrFr = GetFieldValue(cn_, "Select OldFrDt from OldMst where OldId = ?", {c.intOldId}).ToDate();
    c.dtYrTo = GetFieldValue(cn_, "Select OldToDt from OldMst where OldId = ?", {c.intOldId}).ToDate();

    SetMainStatus(1, year->Parent()->Text());
    SetMainStatus(2, c.dtYrFr.Format("dd-mmm-yyyy") + " - " + c.dtYrTo.Format("dd-mmm-yyyy"));

    const std::string id = std::to_string(c.intNewId);
    const std::string dbName =
        kv::Trim(GetFieldValue(cn_, "Select dbName from OldMst where OldId = ?", {c.intOldId}).ToString());
    c.strMstPath = ProgramFile("M" + id + ".sdb");
    const auto trn = ResolveProgramFile(dbName);
    c.strTrnPath = trn ? trn->string() : std::string();
    c.strFrmtPath = ProgramFile("F" + id + ".sdb");
    c.strSetPath = ProgramFile("X" + id + ".sdb");
    c.strSecPath = ProgramFile("S" + id + ".sdb");

    try {
        if (!trn)
            throw db::Error(db::ErrorKind::CannotOpen,
                            "The year's file name is not a bare file name: " + dbName);
        // Files made by an earlier program are brought up before any window sees them.
        data::UpgradeCompanyFiles({c.strMstPath, c.strTrnPath, c.strFrmtPath, c.strSetPath, c.strSecPath});
        OpenCompanyConnections();
    } catch (const db::Error& e) {
        MsgBox("Some critical error occured while opening the company.\n" + e.description(), vbCritical,
               "Critical message");
        c.intNewId = 0;
        c.intOldId = 0;
        return;
    }

    LoadCompanyInfo(c.intNewId, cn_);
    BuildNewOldCond();
    Unload();
    if (IsFormRegistered("frmLoginKest")) GetForm("frmLoginKest").Show();

    const std::string res2 =
        GetFieldValue(c.cnSys2, "select NewRes2 from NewMst where NewId = ?", {c.intNewId}).ToString();
    const char ch = res2.size() >= 32 ? res2[31] : ' ';
    c.intPrdByCode = static_cast<std::int16_t>(ch >= '0' && ch <= '9' ? ch - '0' : 0);
}

void frmSelAccKest::OpenCompanyConnections() {
    auto& c = Ctx();
    // Each replaces the connection its field held: new objects, so that windows
    // still holding the previous company's connections keep them.
    c.cnMst = db::Connection();
    c.cnMst.Open(c.strMstPath);
    c.cnMst351 = c.cnMst;
    c.cnTrn = db::Connection();
    c.cnTrn.Open(c.strTrnPath);
    c.cnTrn2 = c.cnTrn;
    c.cnFrmt = db::Connection();
    c.cnFrmt.Open(c.strFrmtPath);
    c.cnSet = db::Connection();
    c.cnSet.Open(c.strSetPath);
    c.cnSec = db::Connection();
    c.cnSec.Open(c.strSecPath);
    c.cnWork = db::Connection();
    c.cnWork.Open(c.strWorkPath);
    c.cnWork2 = c.cnWork;
}
