/*
 * Holds the controls and the little state of the envelope settings window. The font values are
 * kept in label captions rather than in fields, so Form_Load, the font dialog and Ok all work on
 * the same text; only the colour needs fields of its own.
 */
#pragma once
// The envelope print settings of the company: font, colour, margins and
// orientation.
#include "platform/ui/Ui.h"

class frmEvlopSet : public ui::Form {
public:
    frmEvlopSet();

    KV_CONTROL(ui::Label, lblFont, "Font");
    KV_CONTROL(ui::Label, labFont);
    KV_CONTROL(ui::Label, lblFSize, "Size");
    KV_CONTROL(ui::Label, LabFSize);
    KV_CONTROL(ui::Label, lblFBold, "Bold");
    KV_CONTROL(ui::Label, LabFBold);
    KV_CONTROL(ui::Label, lblFItalic, "Italic");
    KV_CONTROL(ui::Label, labFItalic);
    KV_CONTROL(ui::Label, lblFColor, "Colour");
    KV_CONTROL(ui::Label, labFColor);
    KV_CONTROL(ui::CommandButton, cmdShowF, "&Select Font");
    KV_CONTROL(ui::CommandButton, cmdFColor, "Font Colo&r");
    KV_CONTROL(ui::Label, lblTopMrgn, "Top Margin in inches");
    KV_CONTROL(ui::TextBox, txtTopMrgn);
    KV_CONTROL(ui::Label, lblLeftMrgn, "Left Margin in inches");
    KV_CONTROL(ui::TextBox, txtLeftMrgn);
    KV_CONTROL(ui::Label, lblOrientation, "Page Oriontation ");
    KV_CONTROL(ui::ComboBox, CmbOrientation);
    KV_CONTROL(ui::CommandButton, cmdOk, "&Ok");
    KV_CONTROL(ui::CommandButton, cmdCancel, "&Cancel");
    // Shared by the font and the colour button, each of which presets its own properties before
    // showing it.
    KV_CONTROL(ui::CommonDialog, cdlFont);

protected:
    void Form_Load() override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_KeyDown(int& KeyCode, int Shift) override;

private:
    void cmdShowF_Click();
    void cmdFColor_Click();
    void cmdOk_Click();
    void CheckMargin(ui::TextBox& box, const char* name, bool& Cancel);

    // While hasColour_ is false this is only the default shown in labFColor, and Ok stores an
    // empty colour text instead.
    long colour_ = ui::vbDefaultColor;  // the colour Ok stores
    bool hasColour_ = false;
};
