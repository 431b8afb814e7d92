/*
 * Declares two windows that work as a pair. The posting window creates the search dialog, sets its
 * owner pointer and shows it modally; the dialog answers by writing into the labels lblId and
 * lblDocId of that owner, which is why those controls are public. Once the dialog has closed, the
 * posting window loads the definition whose key it finds in lblId.
 */
#pragma once
// The posting definition window: per document kind and effective date, the
// ledger each component of an invoice goes to; and its search dialog.
#include <array>

#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/ListView.h"

class frmActSetKest : public ui::Form {
public:
    frmActSetKest();

    KV_CONTROL(ui::Label, lblDoc, "Documents");
    KV_CONTROL(ui::ComboBox, cboDocId);
    KV_CONTROL(ui::Label, lblDate, "Effective Date");
    KV_CONTROL(ui::DatePicker, DTPDate);
    KV_CONTROL(ui::Label, lblVAT, "VAT");
    KV_CONTROL(ui::ComboBox, cboVAT);
    KV_CONTROL(ui::Label, lblCST, "CST");
    KV_CONTROL(ui::ComboBox, cboCST);
    KV_CONTROL(ui::Label, lblLST, "LST");
    KV_CONTROL(ui::ComboBox, cboLST);
    KV_CONTROL(ui::Label, lblRST, "RST");
    KV_CONTROL(ui::ComboBox, cboRST);
    KV_CONTROL(ui::Label, lblDisc, "Discount");
    KV_CONTROL(ui::ComboBox, cboDisc);
    KV_CONTROL(ui::Label, lblTOT, "TOT");
    KV_CONTROL(ui::ComboBox, cboTOT);
    KV_CONTROL(ui::Label, lblSur, "Surcharge");
    KV_CONTROL(ui::ComboBox, cboSur);
    KV_CONTROL(ui::Label, lblAddOth, "Add Other");
    KV_CONTROL(ui::ComboBox, cboAddOth);
    KV_CONTROL(ui::Label, lblLessOth, "Less Other");
    KV_CONTROL(ui::ComboBox, cboLessOth);
    KV_CONTROL(ui::Label, lblST, "Service Tax");
    KV_CONTROL(ui::ComboBox, cboST);
    KV_CONTROL(ui::Label, lblEx, "Excise Duty");
    KV_CONTROL(ui::ComboBox, cboEx);
    KV_CONTROL(ui::Label, lblEC, "Education Cess");
    KV_CONTROL(ui::ComboBox, cboEC);
    KV_CONTROL(ui::Label, lblHECess, "H.E Cess");
    KV_CONTROL(ui::ComboBox, cboHECess);
    KV_CONTROL(ui::Label, lblIns, "Insurance ");
    KV_CONTROL(ui::ComboBox, cmbIns);
    KV_CONTROL(ui::CommandButton, cmdShow, "S&how");
    KV_CONTROL(ui::CommandButton, cmdSearch, "Sea&rch");
    KV_CONTROL(ui::CommandButton, cmdSave, "&Save");
    KV_CONTROL(ui::CommandButton, cmdRepost, "&Repost Accounts");
    KV_CONTROL(ui::CommandButton, cmdClose, "C&lose");
    // Hidden. The key of the definition chosen in the search, as text; while it is above 0, Show
    // loads that definition and not the one of the kind and date on screen.
    KV_CONTROL(ui::Label, lblId);
    // Hidden. The kind of the chosen definition, or empty when it could no longer be read.
    KV_CONTROL(ui::Label, lblDocId);

    // The account lists in the order of the definition's components.
    std::array<ui::ComboBox*, 14> Lists();

    void cmdShow_Click();
    void cmdSearch_Click();
    void cmdSave_Click();

protected:
    void Form_Load() override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_KeyDown(int& KeyCode, int Shift) override;

private:
    // Needs either a key in lblId or a selected document kind; both callers see to that first.
    void ShowDefinition();
    // May add an entry to the list; key 0 selects "None".
    void ShowAccount(ui::ComboBox& list, long actId);
    void ClearLists();
};

class frmSrchActSet : public ui::Form {
public:
    frmSrchActSet();

    KV_CONTROL(ui::ListView, lvS);
    KV_CONTROL(ui::CommandButton, cmdSelect, "&Select");
    KV_CONTROL(ui::CommandButton, cmdClose, "&Close");

    // Not owned. Set before the dialog is shown, because its handlers write the answer through it;
    // when null, they only close the dialog.
    frmActSetKest* owner = nullptr;

    void cmdSelect_Click();
    void cmdClose_Click();

protected:
    void Form_Load() override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
};

void RegisterPostingForms();
