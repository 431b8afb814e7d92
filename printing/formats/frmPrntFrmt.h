#pragma once
// "Document Print Format Definition": for each listed document, the report
// layout and the text layout the company prints it with, and the heading of
// its report layout.
#include "platform/db/Connection.h"
#include "platform/ui/Ui.h"
#include "printing/formats/FormatDefinition.h"

class frmPrntFrmt : public ui::Form {
public:
    frmPrntFrmt();

    KV_CONTROL(ui::Label, lblPrnt, "Document Name");
    KV_CONTROL(ui::ListBox, lstPrnt);
    KV_CONTROL(ui::Label, lblGraphic, "Graphics Print Format");
    KV_CONTROL(ui::ComboBox, cboPrnt);
    KV_CONTROL(ui::Label, lblDesc, "Print Format Description");
    KV_CONTROL(ui::TextBox, txtPrnt);
    KV_CONTROL(ui::Label, lblFile, "File:");
    KV_CONTROL(ui::Label, Label4);
    KV_CONTROL(ui::Label, lblNewName, "New Name");
    KV_CONTROL(ui::TextBox, txtNewName);
    KV_CONTROL(ui::Label, lblText, "Text Print Format");
    KV_CONTROL(ui::ComboBox, cboText);
    KV_CONTROL(ui::CommandButton, cmdsave, "&Save");
    KV_CONTROL(ui::CommandButton, cmdclose, "&Close");

protected:
    void Form_Load() override;
    void Form_KeyPress(int& KeyAscii) override;

private:
    void lstPrnt_Click();
    void cboPrnt_Click();
    void cmdsave_Click();
    // The chosen text layout: the item chosen, or the one the typed text names; 0 for none.
    long ChosenTextLayout() const;

    db::Connection cnSet_;     // the window's own connection to the settings file
    db::Connection cnDatSet_;  // and to the definitions database
    int companyId_ = 0;
    printing::PrintedDocument doc_;  // the chosen document
};
