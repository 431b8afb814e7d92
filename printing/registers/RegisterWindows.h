#pragma once
// The register windows: a period, the member's filters and a destination,
// handed to the report control by the register unit. Each keeps the kind its
// menu gave it, whatever other windows put in intCurDocId meanwhile.
#include <string>

#include "platform/report/ReportControl.h"
#include "platform/ui/Ui.h"
#include "printing/registers/Registers.h"
#include "shell/EntryWindow.h"
#include "shell/ReportWindow.h"

class RegisterWindow : public ui::Form, public EntryWindow {
public:
    KV_CONTROL(ui::Label, lblFrDt, "From Date");
    KV_CONTROL(ui::DatePicker, DTPFrDt);
    KV_CONTROL(ui::Label, lblToDt, "To Date");
    KV_CONTROL(ui::DatePicker, DTPToDt);
    // The date-wise register's party list, for issues to and receipts from production.
    KV_CONTROL(ui::Label, lblParty, "Party");
    KV_CONTROL(ui::ComboBox, cboParty);
    // The summary's customer and order.
    KV_CONTROL(ui::Frame, fraCust, "Customers");
    KV_CONTROL(ui::CheckBox, chkAct, "Selected party");
    KV_CONTROL(ui::ComboBox, CmbAct);
    KV_CONTROL(ui::CheckBox, chkOrder, "Arranger by Doc numbers");
    // The product list, or the single party list of the party-wise registers.
    KV_CONTROL(ui::Frame, fraSel, "Products");
    KV_CONTROL(ui::OptionButton, OptAll, "All");
    KV_CONTROL(ui::OptionButton, OptSelected, "Selected");
    KV_CONTROL(ui::ComboBox, CmbSelected);
    // The party list of the two-filter registers.
    KV_CONTROL(ui::Frame, fraPrty, "Parties");
    KV_CONTROL(ui::OptionButton, OptAllPrty, "All");
    KV_CONTROL(ui::OptionButton, OptSelPrty, "Selected");
    KV_CONTROL(ui::ComboBox, CmbSelPrty);
    ReportOutput output;
    KV_CONTROL(ui::CommandButton, cmdOk, "&Ok");
    KV_CONTROL(ui::CommandButton, cmdClose, "&Close");

    report::ReportControl Cr;

    void AssignId(int docKind) override { kind_ = docKind; }
    int Kind() const { return kind_; }
    registers::Register Reg() const { return reg_; }

protected:
    RegisterWindow(std::string name, std::string caption, registers::Register reg);
    void Form_Load() override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_KeyDown(int& KeyCode, int Shift) override;

private:
    bool ProductList(const ui::ComboBox& list) const;
    void List_Validate(ui::ComboBox& list, bool& Cancel);
    bool ChoiceRefused(ui::OptionButton& selected, ui::ComboBox& list);
    void cmdOk_Click();
    void Run(const registers::Criteria& c);

    const registers::Register reg_;
    int kind_ = 0;  // 0 until a menu names one: then the kind in intCurDocId at load
};

#define KV_REGISTER_WINDOW(Name)         \
    class Name : public RegisterWindow { \
    public:                              \
        Name();                          \
    }

KV_REGISTER_WINDOW(RptWIPDatewise);
KV_REGISTER_WINDOW(RptWIPSummary);
KV_REGISTER_WINDOW(RptWIPPrdWse);
KV_REGISTER_WINDOW(RptWIPPrtyWse);
KV_REGISTER_WINDOW(RptWIPPrtyPrdWse);
KV_REGISTER_WINDOW(RptWIPPrdPrtyWse);
KV_REGISTER_WINDOW(RptWIPPrdGrpWse);
KV_REGISTER_WINDOW(RptRejDatewise);
KV_REGISTER_WINDOW(RptRejSummary);
KV_REGISTER_WINDOW(RptRejPrdWse);
KV_REGISTER_WINDOW(RptRejPrtyWse);
KV_REGISTER_WINDOW(RptRejPrdPrtyWse);
KV_REGISTER_WINDOW(RptRejPrtyPrdWse);

#undef KV_REGISTER_WINDOW
