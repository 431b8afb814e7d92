#pragma once
// The company-and-year picker of another data folder and the merge window.
#include <cstdint>
#include <string>

#include "admin/merge/MergeRun.h"
#include "platform/db/Connection.h"
#include "platform/ui/Ui.h"

// The company and year chosen in the picker; 0 when nothing was chosen. The
// callers set both to 0 before they show it.
inline std::int16_t intSelNewId = 0;
inline std::int16_t intSelOldId = 0;

// The progress of a run in a window's bars and, when it has one, its title box.
class RunBars : public merge::MergeProgress {
public:
    RunBars(ui::ProgressBar& bar1, ui::ProgressBar& bar2, ui::Label* title = nullptr)
        : bar1_(bar1), bar2_(bar2), title_(title) {}
    void Title(const std::string& text) override;
    void Start(long count) override;
    void Step() override;
    void Part(int value) override;

private:
    ui::ProgressBar& bar1_;
    ui::ProgressBar& bar2_;
    ui::Label* title_;
};

// The source choice of the merge and the import: the folder's installation
// database, the picker, the source files opened, lblCompName filled. A wrong
// folder or file gets its box; true when a company and year were chosen.
bool ChooseSourceInFolder(merge::MergeRun& run, const std::string& folder, ui::Label& lblCompName);

// "Select Company": the companies of a data folder with their years.
class frmSelCompWIP : public ui::Form {
public:
    frmSelCompWIP();

    KV_CONTROL(ui::TreeView, TvwNewOld);
    KV_CONTROL(ui::CommandButton, cmdOk, "OK");
    KV_CONTROL(ui::CommandButton, cmdCancel, "Cancel");

    // Opens the folder's installation database, read-only. Throws
    // merge::SourceError when the folder has none or it cannot be read.
    void OpenConnection(const std::string& folder);
    void PopTree();
    // The open company's TDS account (29), added once when missing.
    static void ChkTDSAct();

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int& Cancel) override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_KeyDown(int& KeyCode, int Shift) override;

private:
    void cmdOk_Click();

    db::Connection cn_;
    std::string recorded_;  // the node last clicked or collapsed
    bool filled_ = false;
};

// "Merge": masters and entries of another data folder's company and year.
class frmMergeWIP : public ui::Form {
public:
    frmMergeWIP();

    KV_CONTROL(ui::Label, Label1, "Seelct Path of Source Data :");
    KV_CONTROL(ui::TextBox, Dir1);
    KV_CONTROL(ui::CommandButton, Drive1, "&Browse...");
    KV_CONTROL(ui::CommandButton, CmdSelComp, "Selec&t Company ...");
    KV_CONTROL(ui::Label, lblComp, "Import From Company :");
    KV_CONTROL(ui::Label, lblCompName);
    KV_CONTROL(ui::ComboBox, CboCompName);
    KV_CONTROL(ui::Frame, Frame1);
    KV_CONTROL(ui::CheckBox, ChMaster, "Masters");
    KV_CONTROL(ui::CheckBox, ChTrans, "Transactions");
    KV_CONTROL(ui::CheckBox, ChDC, "Delivery Challan");
    KV_CONTROL(ui::CheckBox, ChGRN, "GRN");
    KV_CONTROL(ui::CheckBox, ChSale, "Sales");
    KV_CONTROL(ui::CheckBox, ChPur, "Purchase");
    KV_CONTROL(ui::CheckBox, ChSalRet, "Sales Return");
    KV_CONTROL(ui::CheckBox, ChPurRet, "Purchase Return");
    KV_CONTROL(ui::CheckBox, ChOpBal, "Opening Balance");
    KV_CONTROL(ui::CheckBox, ChOpStk, "Opening Stock");
    KV_CONTROL(ui::CheckBox, ChQuot, "Quotation");
    KV_CONTROL(ui::CheckBox, ChExStk, "Excess of Stock");
    KV_CONTROL(ui::CheckBox, ChShStk, "Shortage of Stock");
    KV_CONTROL(ui::CheckBox, ChSO, "Sales Order && Schedule");
    KV_CONTROL(ui::CheckBox, ChPO, "Purchase Order && Schedule");
    KV_CONTROL(ui::CheckBox, ChCashDep, "Cash Deposit");
    KV_CONTROL(ui::CheckBox, ChCashWi, "Cash Withdrawal");
    KV_CONTROL(ui::CheckBox, ChReceipt, "Receipt Voucher");
    KV_CONTROL(ui::CheckBox, ChPayment, "Payment Voucher");
    KV_CONTROL(ui::CheckBox, ChJV, "JV");
    KV_CONTROL(ui::CheckBox, ChDr, "Debit Note");
    KV_CONTROL(ui::CheckBox, ChCr, "Credit Note");
    KV_CONTROL(ui::ProgressBar, PrgBar1);
    KV_CONTROL(ui::ProgressBar, PrgBar2);
    KV_CONTROL(ui::Label, Picture1);
    KV_CONTROL(ui::CommandButton, CmdOk, "&Ok");
    KV_CONTROL(ui::CommandButton, CmdCancel, "&Cancel");

    const merge::MergeRun& Run() const { return run_; }
    // The source folder's other companies in CboCompName; nothing calls it.
    void PopCompCombo();

protected:
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_KeyDown(int& KeyCode, int Shift) override;

private:
    // The class boxes in the order of merging.
    ui::CheckBox* ClassBox(int number);
    void Drive1_Click();
    void CmdSelComp_Click();
    void ChTrans_Click();
    void CmdOk_Click();

    merge::MergeRun run_;
    RunBars bars_{PrgBar1, PrgBar2, &Picture1};
};

// The picker, the merge window and the two import windows.
void RegisterMergeForms();
