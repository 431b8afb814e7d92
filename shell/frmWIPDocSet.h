/*
 * Lets one set of controls serve several document kinds. ShowControlsOf decides which of them are
 * visible for the chosen kind, and DocSettings carries the values between the controls and the
 * stored options: Settings reads the controls, ShowSettings fills them. The two option groups tie
 * radio buttons to the characters kept in DocSettings.
 */
#pragma once
// The options of eleven document kinds: header fields, rate columns, bills of
// material, excise, the column added before the taxes of the sales bill, tax
// decimals, and the link steps of the sales and purchase invoices.
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "shell/DocumentSettings.h"
#include "shell/OptionGroup.h"

class frmWIPDocSet : public ui::Form {
public:
    frmWIPDocSet();

    KV_CONTROL(ui::Label, lblDocument, "Document");
    KV_CONTROL(ui::ComboBox, cboDocument);
    KV_CONTROL(ui::TabStrip, SSTab1);

    // Columns setting.
    KV_CONTROL(ui::CheckBox, chkRateAmt, "Rate and Amount column required");
    KV_CONTROL(ui::Label, lblLinkSteps, "Pick up information from link steps");
    // Shown for the sales invoice, sales bill and purchase voucher; hidden for the other kinds.
    KV_CONTROL(ui::TextBox, txtLinkSteps);
    // The choice is kept as a character through pendingGroup.
    KV_CONTROL(ui::Frame, fraPendQty, "Quantity consideration in pending reports");
    KV_CONTROL(ui::OptionButton, optQtyFirst, "Consider first quantity for pending reports");
    KV_CONTROL(ui::OptionButton, optQtySecond, "Consider second quantity for pending reports");
    KV_CONTROL(ui::CheckBox, chkTaxConf, "Confirmation message of tax required in sales.");
    KV_CONTROL(ui::CheckBox, chkNoConsignee, "Consignee and customer not required in sales invoice");
    // The heading and the formula describe the same column; the formula buttons map to 1, 2 and 3
    // in the order declared here.
    KV_CONTROL(ui::Frame, fraAddCol, "Add column before taxes");
    KV_CONTROL(ui::CheckBox, chkAddCol, "Add column before taxes in sales.");
    KV_CONTROL(ui::Label, lblColHead, "Col Heading");
    KV_CONTROL(ui::TextBox, txtColHead);
    KV_CONTROL(ui::OptionButton, optFormulaQty, "Calculate as percentage of quantity");
    KV_CONTROL(ui::OptionButton, optFormulaQtyRate, "Calculate as percentage of quantity X Rate");
    KV_CONTROL(ui::OptionButton, optFormulaAmount, "Calculate as quantity X Rate");
    KV_CONTROL(ui::CheckBox, chkAddExcise, "Consider in Excise calculations");
    KV_CONTROL(ui::CheckBox, chkAddTax, "Consider in tax calculations");
    KV_CONTROL(ui::Frame, fraBOM, "BOM options");
    KV_CONTROL(ui::OptionButton, optBOMRequired, "BOM selection required");
    KV_CONTROL(ui::OptionButton, optBOMNone, "BOM Selection not required");
    KV_CONTROL(ui::OptionButton, optBOMReturn,
               "Auto pick up product to return back in GRN For process from BOM");

    // Header / footer fields.
    KV_CONTROL(ui::CheckBox, chkNoDocNo, "Document number not required");
    KV_CONTROL(ui::CheckBox, chkTransport, "Transport");
    KV_CONTROL(ui::CheckBox, chkVehicle, "Vehicle number");
    KV_CONTROL(ui::CheckBox, chkLR, "LR Number && date");
    KV_CONTROL(ui::CheckBox, chkOrder, "Order Number && date");
    KV_CONTROL(ui::CheckBox, chkJob, "Job name && colour");
    // The two texts that go with the job option; each takes at most 10 characters.
    KV_CONTROL(ui::TextBox, txtJob1);
    KV_CONTROL(ui::TextBox, txtJob2);
    KV_CONTROL(ui::CheckBox, chkDestination, "Destination");
    KV_CONTROL(ui::CheckBox, chkGRN, "GRN Number && date");

    // Tax.
    KV_CONTROL(ui::Label, lblDecimals, "Decimal places in tax");
    KV_CONTROL(ui::TextBox, txtDecimals);
    KV_CONTROL(ui::Frame, fraTaxPos, "Tax position in purchase");
    KV_CONTROL(ui::OptionButton, optTaxFooter, "Tax in footer");
    KV_CONTROL(ui::OptionButton, optTaxProducts, "Tax in products");
    KV_CONTROL(ui::Frame, fraExcise, "Excise settings");
    KV_CONTROL(ui::CheckBox, chkExManual, "&Excise calculation is manual");
    KV_CONTROL(ui::CheckBox, chkExCompulsory, "&Excise duty is compulsory");
    KV_CONTROL(ui::CheckBox, chkExRequired, "&Excise duty is  required");
    KV_CONTROL(ui::CheckBox, chkExRound, "&Rround The Excise Duty calculation");
    KV_CONTROL(ui::Label, lblExempt, "Excise duty exempted upto ");
    KV_CONTROL(ui::TextBox, txtExempt);
    // Unticking empties txtMRPPer, so a percentage does not outlive the option.
    KV_CONTROL(ui::CheckBox, chkExMRP, "Excise on MRP at %");
    KV_CONTROL(ui::TextBox, txtMRPPer);
    // Visible when the window it opens is registered.
    KV_CONTROL(ui::CommandButton, cmdPrtyWEx, "Party wise MRP % for excise");

    KV_CONTROL(ui::CommandButton, cmdShow, "S&how");
    KV_CONTROL(ui::CommandButton, cmdSave, "&Save");
    KV_CONTROL(ui::CommandButton, cmdClose, "C&lose");

protected:
    void Form_Load() override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_KeyDown(int& KeyCode, int Shift) override;

private:
    // The document id of the chosen entry, or 0 when none is chosen.
    int ChosenDocument() const;
    // Changes visibility and nothing else; the values of hidden controls stay and are still read
    // by Settings.
    void ShowControlsOf(int docId);
    // Not const because the option groups hold pointers to changeable controls.
    DocSettings Settings();
    void ShowSettings(const DocSettings& s);
    void EnableAddedColumn(bool on);

    void chkAddCol_Click();
    void chkExMRP_Click();
    void cmdPrtyWEx_Click();
    void cmdShow_Click();
    void cmdSave_Click();

    // Pairs each button with its stored character: '0' is no BOM selection, '1' selection
    // required, '2' automatic pick-up of the product to return. Changing a character would change
    // the meaning of settings already saved.
    OptionGroup bomGroup() { return {{&optBOMRequired, '1'}, {&optBOMNone, '0'}, {&optBOMReturn, '2'}}; }
    // '0' is the first quantity and '1' the second, used for both reading and showing.
    OptionGroup pendingGroup() { return {{&optQtyFirst, '0'}, {&optQtySecond, '1'}}; }
};
