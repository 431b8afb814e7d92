#include "admin/merge/ImportWindows.h"

#include <exception>

#include "admin/merge/ImportDb.h"
#include "admin/merge/TransMerge.h"
#include "shell/LibProc01.h"
#include "shell/WorkingContext.h"

using namespace ui;

// ---- frmImport ----

frmImport::frmImport() : Form("frmImport") {
    SetCaption("Import Product");
    SetLayout(layout::Column(
        {layout::Item(ChCurrent), layout::Row({layout::Fill(Dir1), layout::Item(Drive1)}),
         layout::Row({layout::Item(CmdSelComp), layout::Item(lblComp)}), layout::Fill(lblCompName),
         layout::Row({layout::Item(ChMaster), layout::Item(chTrans)}), layout::Fill(PrgBar1),
         layout::Fill(PrgBar2), layout::Buttons({layout::Item(CmdOk), layout::Item(CmdCancel)})}));
    Dir1.SetLocked(true);
    // Widths keep the company's two lines inside the window, wrapped where long.
    lblCompName.SetWidth(5550);
    ChCurrent.Click = [this] {
        const bool here = ChCurrent.Value() == vbChecked;
        Dir1.SetEnabled(!here);
        Drive1.SetEnabled(!here);
    };
    Drive1.Click = [this] {
        const std::string folder = BrowseForFolder(lblComp.Caption(), Dir1.Text());
        if (!folder.empty()) Dir1.SetText(folder);
    };
    CmdSelComp.Click = [this] { CmdSelComp_Click(); };
    chTrans.Click = [this] {
        if (chTrans.Value() == vbChecked) ChMaster.SetValue(vbChecked);
    };
    CmdOk.Click = [this] { CmdOk_Click(); };
    CmdCancel.SetCausesValidation(false);
    CmdCancel.SetCancel(true);
    CmdCancel.Click = [this] { Unload(); };
}

void frmImport::Form_Load() {
    Move(3000, 700, 5790, 5960);
    SetKeyPreview(true);
    PrgBar1.SetVisible(false);
    PrgBar2.SetVisible(false);
    lblCompName.SetCaption("");
    Dir1.SetText(Ctx().strAppPath.string());
    merge::CloseSource(run_);
    merge::UseOpenCompany(run_);
    run_.progress = &bars_;
}

void frmImport::Form_Unload(int&) { merge::CloseSource(run_); }

void frmImport::Form_KeyPress(int& KeyAscii) { EnterAsTab(ActiveControl(), KeyAscii); }

void frmImport::Form_KeyDown(int& KeyCode, int) { EnterAsTabDate(ActiveControl(), KeyCode); }

std::string frmImport::Folder() const {
    return ChCurrent.Value() == vbChecked ? Ctx().strAppPath.string() : Dir1.Text();
}

void frmImport::CmdSelComp_Click() {
    if (!ChooseSourceInFolder(run_, Folder(), lblCompName)) return;
    // The folder is fixed once a company of it is chosen.
    Dir1.SetEnabled(false);
    Drive1.SetEnabled(false);
    ChCurrent.SetEnabled(false);
}

void frmImport::CmdOk_Click() {
    if (run_.intSrcNewId <= 0) {
        MsgBox("No Company to import data.", vbInformation, "validation Message");
        return;
    }
    PrgBar1.SetVisible(true);
    if (chTrans.Value() == vbChecked) ChMaster.SetValue(vbChecked);
    merge::UseOpenCompany(run_);
    const auto out = merge::RunImport(run_, ChMaster.Value() == vbChecked, chTrans.Value() == vbChecked,
                                      ProgramFile("KImport.log"), lblCompName.Caption(), Ctx().strCompName);
    PrgBar1.SetVisible(false);
    PrgBar2.SetVisible(false);
    if (out.kind != merge::MergeOutcome::Merged) MsgBox(out.Message(), vbCritical, "Import");
    Unload();
}

// ---- FrmImpPrd ----

FrmImpPrd::FrmImpPrd() : Form("FrmImpPrd") {
    SetCaption("Import Products");
    SetLayout(layout::Column(
        {layout::Framed(Frame1, {layout::Item(optPrd), layout::Item(optCust), layout::Item(optSupp)}),
         layout::Row({layout::Fill(Dir1), layout::Item(Drive1)}), layout::Fill(Label1), layout::Fill(PgBar1),
         layout::Buttons({layout::Item(CmdOk), layout::Item(CmdCancel)})}));
    Dir1.SetLocked(true);
    // A width breaks the long preparation text into lines inside the window.
    Label1.SetWidth(5340);
    Drive1.Click = [this] {
        const std::string folder = BrowseForFolder(Frame1.Caption(), Dir1.Text());
        if (!folder.empty()) Dir1.SetText(folder);
    };
    CmdOk.Click = [this] { CmdOk_Click(); };
    CmdCancel.SetCausesValidation(false);
    CmdCancel.SetCancel(true);
    CmdCancel.Click = [this] { Unload(); };
}

void FrmImpPrd::Form_Load() {
    Move(2500, 500, 5580, 6750);
    SetKeyPreview(true);
    optPrd.SetValue(true);
    PgBar1.SetVisible(false);
    PgBar1.SetValue(0);
    Dir1.SetText(Ctx().strAppPath.string());
}

void FrmImpPrd::Form_KeyPress(int& KeyAscii) { EnterAsTab(ActiveControl(), KeyAscii); }

void FrmImpPrd::Form_KeyDown(int& KeyCode, int) { EnterAsTabDate(ActiveControl(), KeyCode); }

void FrmImpPrd::CmdOk_Click() {
    const auto file = merge::FindImportDb(Dir1.Text());
    if (!file) {
        MsgBox(merge::kImportNotFound, vbCritical, "Validation Message");
        return;
    }
    auto& c = Ctx();
    merge::ImportTarget to{c.cnMst351, c.intNewId, c.intOldId, [this](long done, long count) {
                               if (count > 0) {
                                   PgBar1.SetVisible(true);
                                   PgBar1.SetMax(static_cast<double>(count));
                               }
                               PgBar1.SetValue(static_cast<double>(done));
                           }};
    PgBar1.SetValue(0);
    try {
        db::Connection importDb;
        merge::OpenImportDb(importDb, *file);
        if (optPrd.Value()) {
            merge::ImpPrdList(to, importDb);
            PgBar1.SetVisible(false);
        } else {
            merge::ImpParties(to, importDb, optCust.Value() ? 1 : 2);
        }
    } catch (const std::exception& e) {
        // The import's transaction is rolled back before the box.
        PgBar1.SetVisible(false);
        MsgBox(e.what(), vbCritical, "Import Products");
        return;
    }
    MsgBox("Data Imported succesfully.", vbInformation, "Message");
}

// Both families of windows register here, below the picker and the merge window.
void RegisterMergeForms() {
    ui::Register<frmSelCompWIP>();
    ui::Register<frmMergeWIP>();
    ui::Register<frmImport>();
    ui::Register<FrmImpPrd>();
}
