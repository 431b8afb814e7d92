/*
 * Declares the preferences window: its controls, grouped by tab page, its handlers, and the option
 * groups that turn a chosen button into a one-character code and back. The controls hold the state
 * and the class keeps no copy of the settings, so between load and save they exist as what the
 * window shows. Values pass between controls and storage as a CompanyPreferences, shown by
 * LoadSettings and ShowPreferences and gathered by Preferences.
 */
#pragma once
// The company preferences: product codes, stock control, sales rates, taxes,
// rounding, the text-print printer and folder, production and the fixed
// heading lines of a document kind.
#include <string>

#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "shell/CompanyPreferences.h"
#include "shell/OptionGroup.h"

class frmPrdSet : public ui::Form {
public:
    frmPrdSet();

    KV_CONTROL(ui::TabStrip, SSTab1);

    // General.
    KV_CONTROL(ui::CheckBox, chkPrdCodeEdt, "Product Code Editable");
    KV_CONTROL(ui::CheckBox, chkNoCtrl, "By Default Enable Product Number Control");
    KV_CONTROL(ui::CheckBox, chkPurRate,
               "Automatic update Purchase Rate && Product Source from Purchase Voucher.");
    KV_CONTROL(ui::CheckBox, chkDupOpStk, "Allow Duplicate Products in Opening Stock");
    // While this is ticked, a save needs a choice in both cboRound and cboRoundStyle; unticking it
    // clears and disables them.
    KV_CONTROL(ui::CheckBox, chkRound, "Round Sales Invoice Net Amount by");
    KV_CONTROL(ui::ComboBox, cboRound);
    KV_CONTROL(ui::Label, lblRoundStyle, "Rounding Style");
    KV_CONTROL(ui::ComboBox, cboRoundStyle);
    KV_CONTROL(ui::Frame, fraStock, "Stock control options");
    KV_CONTROL(ui::OptionButton, optStkAllow, "Allow negative stock.");
    KV_CONTROL(ui::OptionButton, optStkRefuse, "Do not allow negative stock");
    KV_CONTROL(ui::OptionButton, optStkAsk, "Ask me whenever stock is going negative.");
    KV_CONTROL(ui::Frame, fraIsuQty, "Qty control in Issue to production");
    KV_CONTROL(ui::OptionButton, optIsuAsk, "Ask me for more than min qty in issue to production");
    KV_CONTROL(ui::OptionButton, optIsuAllow, "Allow more than min qty in issue to production");
    KV_CONTROL(ui::OptionButton, optIsuRefuse, "Do not allow more than min qty in issue to production.");

    // Printer.
    KV_CONTROL(ui::Label, lblPrinter, "For Text Mode Printing Use Printer - ");
    // The chosen name must contain no space, or Checked refuses the save.
    KV_CONTROL(ui::ComboBox, cboPrinter);
    KV_CONTROL(ui::CheckBox, chkDefPrinter, "Default Printer");
    KV_CONTROL(ui::Label, lblFolder, "Local working folder :");
    // May be left empty. A folder that does not exist is created on saving, provided its parent
    // exists.
    KV_CONTROL(ui::TextBox, txtFolder);
    KV_CONTROL(ui::CommandButton, cmdFolder, "&Browse...");
    KV_CONTROL(ui::CommandButton, cmdEnvelope, "&Envelop Printing Setting");

    // Fixed heading.
    KV_CONTROL(ui::Label, lblDoc, "Document :");
    KV_CONTROL(ui::ComboBox, cboDoc);
    // Both arrays are indexed 0 to 4 and match the five headingLines of CompanyPreferences; loops
    // in the constructor, Preferences and cboDoc_LostFocus rely on that count.
    ui::ControlArray<ui::Label> lblLine{this, "lblLine", 5};
    ui::ControlArray<ui::TextBox> txtLine{this, "txtLine", 5};

    // Systems-1.
    KV_CONTROL(ui::Frame, fraAutoRM, "Auto consume RM system");
    KV_CONTROL(ui::OptionButton, optRM1, "&1. Manual system");
    KV_CONTROL(ui::OptionButton, optRM2, "&2. Auto consume RM by document");
    KV_CONTROL(ui::OptionButton, optRM3, "&3. Auto consume RM && auto receive FG by document");
    // This list serves option 2 and the next one option 3; optRM_Click shows a list only for its
    // own option.
    KV_CONTROL(ui::ComboBox, cboRMDoc2);
    KV_CONTROL(ui::ComboBox, cboRMDoc3);
    KV_CONTROL(ui::Frame, fraTaxCalc, "Tax calculation system");
    KV_CONTROL(ui::OptionButton, optTaxTotal, "Calculate on total amount as usual.");
    KV_CONTROL(ui::OptionButton, optTaxPer, "Calculate tax on gien percentage.");
    KV_CONTROL(ui::Frame, fraRates, "Sales rates pick up system");
    KV_CONTROL(ui::OptionButton, optRateMaster, "Pick up rates from product master definition");
    KV_CONTROL(ui::OptionButton, optRateSO, "Pick up rates from sales order");
    KV_CONTROL(ui::OptionButton, optRateLinks, "Pick up rates from links.");
    KV_CONTROL(ui::OptionButton, optRateParty, "Pick up from latest rate of party");
    KV_CONTROL(ui::Frame, fraRateProt, "Sales rate protection");
    KV_CONTROL(ui::OptionButton, optRateOpen, "Do no protect sales rate by password");
    KV_CONTROL(ui::OptionButton, optRateProt, "Protect sales rate by password");
    KV_CONTROL(ui::Frame, fraSO, "Products other than SO in Sales");
    KV_CONTROL(ui::OptionButton, optSOAllow, "Allow products other than SO in sales");
    KV_CONTROL(ui::OptionButton, optSORefuse, "Do not allow products other than SO in sales");
    KV_CONTROL(ui::Frame, fraQC, "QC System");
    KV_CONTROL(ui::CheckBox, chkQCRec, "QC System required in material recieved");
    KV_CONTROL(ui::CheckBox, chkQCPdn, "QC System required in Production");
    KV_CONTROL(ui::Frame, fraTaxPick, "Tax pick up system");
    KV_CONTROL(ui::CheckBox, chkTaxMaster, "Pick up taxes from master definition.");
    KV_CONTROL(ui::CheckBox, chkByProduct, "Automatic produce \"Bi-Product\" on \"Receive from production\"");

    // Systems-2.
    KV_CONTROL(ui::Frame, fraPrdSel, "Product selection");
    KV_CONTROL(ui::OptionButton, optByCode, "Product selection by code");
    KV_CONTROL(ui::OptionButton, optByName, "Product selection by name");

    KV_CONTROL(ui::CommandButton, cmdSave, "&Save");
    KV_CONTROL(ui::CommandButton, cmdCancel, "&Cancel");

    // The values are tab positions, from 0 for General to 4 for Systems2, and must keep the order
    // in which the constructor adds the tabs.
    enum Page { General, Printer, FixedHeading, Systems1, Systems2 };

protected:
    void Form_Load() override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_KeyDown(int& KeyCode, int Shift) override;

private:
    void FillLists();
    void LoadSettings();
    void ShowPreferences(const CompanyPreferences& p);
    CompanyPreferences Preferences();
    void ShowPrinter(const std::string& printer);
    // More than a test: it moves the page and focus to the control to correct, and can create the
    // working folder.
    bool Checked();
    bool MakeFolder(const std::string& folder);

    void SSTab1_GotFocus();
    void chkRound_Click();
    void chkDefPrinter_Click();
    void cboPrinter_LostFocus();
    void cmdFolder_Click();
    void cmdEnvelope_Click();
    void cboDoc_LostFocus();
    void optRM_Click(int option);
    void cmdSave_Click();

    // Pairs each button with the code that stands for it in CompanyPreferences. The code counts,
    // not the place on screen: choosing optStkAsk gives '2', and loading '2' chooses it again. A
    // group is built anew on each call and points at this form's controls, so it must not outlive
    // the form.
    OptionGroup stockGroup() { return {{&optStkAllow, '0'}, {&optStkRefuse, '1'}, {&optStkAsk, '2'}}; }
    // The same code means different things in different groups: '1' is asking here but refusing in
    // stockGroup.
    OptionGroup issueGroup() { return {{&optIsuAsk, '1'}, {&optIsuAllow, '2'}, {&optIsuRefuse, '3'}}; }
    // The codes are characters, not consecutive numbers; 'B' would be lost if they were handled as
    // digits.
    OptionGroup rateGroup() {
        return {{&optRateMaster, '5'}, {&optRateSO, '7'}, {&optRateLinks, '8'}, {&optRateParty, 'B'}};
    }
    OptionGroup taxCalcGroup() { return {{&optTaxTotal, '0'}, {&optTaxPer, '1'}}; }
    OptionGroup protectGroup() { return {{&optRateOpen, '0'}, {&optRateProt, '1'}}; }
    OptionGroup salesOrderGroup() { return {{&optSOAllow, '0'}, {&optSORefuse, '1'}}; }
    // By name is '0' and by code is '1', although the window lists by code first, so productByCode
    // reads as a yes or no.
    OptionGroup selectionGroup() { return {{&optByName, '0'}, {&optByCode, '1'}}; }
};
