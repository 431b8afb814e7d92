#pragma once
// The import windows: masters and delivery challans from another company's
// folder, and customers, suppliers or products from an import database.
#include <string>

#include "admin/merge/MergeRun.h"
#include "admin/merge/MergeWindows.h"
#include "platform/ui/Ui.h"

// "Import Product": the masters, and the challans of kind 164, of another
// company; the merge's source choice, steps and log under the import rules.
class frmImport : public ui::Form {
public:
    frmImport();

    KV_CONTROL(ui::CheckBox, ChCurrent, "Select from Current Location");
    KV_CONTROL(ui::TextBox, Dir1);
    KV_CONTROL(ui::CommandButton, Drive1, "&Browse...");
    KV_CONTROL(ui::CommandButton, CmdSelComp, "Selec&t Company ...");
    KV_CONTROL(ui::Label, lblComp, "Import From Company :");
    KV_CONTROL(ui::Label, lblCompName);
    KV_CONTROL(ui::CheckBox, ChMaster, "Masters");
    KV_CONTROL(ui::CheckBox, chTrans, "Transactions");
    KV_CONTROL(ui::ProgressBar, PrgBar1);
    KV_CONTROL(ui::ProgressBar, PrgBar2);
    KV_CONTROL(ui::CommandButton, CmdOk, "&Ok");
    KV_CONTROL(ui::CommandButton, CmdCancel, "&Cancel");

protected:
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_KeyDown(int& KeyCode, int Shift) override;

private:
    std::string Folder() const;
    void CmdSelComp_Click();
    void CmdOk_Click();
    merge::MergeRun run_;
    RunBars bars_{PrgBar1, PrgBar2};
};

// "Import Products": customers, suppliers or products from Import.mdb.
class FrmImpPrd : public ui::Form {
public:
    FrmImpPrd();

    KV_CONTROL(
        ui::Label, Label1,
        "Before importing data you have to insert data into MS Access database name \"Import.mdb\". Please "
        "insert data into this database and then start importing. \"Talvessa\" will search for "
        "\"Import.mdb\" in the location you selected above.");
    KV_CONTROL(ui::Frame, Frame1, "Import options");
    KV_CONTROL(ui::OptionButton, optPrd, "Import products with groups");
    KV_CONTROL(ui::OptionButton, optCust, "Import customers");
    KV_CONTROL(ui::OptionButton, optSupp, "Import suppliers");
    KV_CONTROL(ui::TextBox, Dir1);
    KV_CONTROL(ui::CommandButton, Drive1, "&Browse...");
    KV_CONTROL(ui::ProgressBar, PgBar1);
    KV_CONTROL(ui::CommandButton, CmdOk, "&Ok");
    KV_CONTROL(ui::CommandButton, CmdCancel, "&Cancel");

protected:
    void Form_Load() override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_KeyDown(int& KeyCode, int Shift) override;

private:
    void CmdOk_Click();
};
