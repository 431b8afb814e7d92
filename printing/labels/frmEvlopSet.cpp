/*
 * Edits the envelope print settings of one company in a working copy held by the window. Form_Load
 * blanks the controls and then fills them from the stored settings, and the font and colour
 * dialogs change only the labels, colour_ and hasColour_. The margin boxes are checked as they are
 * left. Nothing is written until cmdOk_Click gathers the controls into one EnvelopeSettings and
 * stores it, so Cancel has nothing to undo.
 */
#include "printing/labels/frmEvlopSet.h"

#include "platform/base/Text.h"
#include "printing/labels/Envelopes.h"
#include "rules/LockClash.h"
#include "shell/LibProc01.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"
#include "shell/mdlTextPrint.h"

using namespace ui;

namespace {

// Bold and italic live in their labels as these exact words. cmdShowF_Click compares with "True"
// and Ok stores the caption, so a changed spelling would make saved settings read as not bold.
const char* TrueFalse(bool on) { return on ? "True" : "False"; }

// Runs one step and turns a std::exception into a box headed by code. It then returns normally, so
// the caller carries on: in Form_Load a failure while clearing does not keep the settings from
// being read.
template <class Step>
void Try(const char* code, Step step) {
    try {
        step();
    } catch (const std::exception& e) {
        ShowPrintInfoBox(code, e);
    }
}

}  // namespace

frmEvlopSet::frmEvlopSet() : Form("frmEvlopSet") {
    SetCaption("Evlop Print Setting");
    SetKeyPreview(true);
    cmdShowF.Click = [this] { cmdShowF_Click(); };
    cmdFColor.Click = [this] { cmdFColor_Click(); };
    cmdOk.Click = [this] { cmdOk_Click(); };
    // Without this, a margin that CheckMargin refuses would hold the focus and keep the user from
    // cancelling.
    cmdCancel.SetCausesValidation(false);
    cmdCancel.Click = [this] { Unload(); };
    txtTopMrgn.Validate = [this](bool& Cancel) { CheckMargin(txtTopMrgn, "Top", Cancel); };
    txtLeftMrgn.Validate = [this](bool& Cancel) { CheckMargin(txtLeftMrgn, "Left", Cancel); };
    CmbOrientation.SetStyle(vbComboDropdownList);
    CmbOrientation.GotFocus = [this] { CmbOrientation.SetDroppedDown(true); };
    using namespace layout;
    SetLayout(
        Column({Row({Column({Field(lblFont, labFont), Field(lblFSize, LabFSize), Field(lblFBold, LabFBold),
                             Field(lblFItalic, labFItalic), Field(lblFColor, labFColor)}),
                     Column({Item(cmdShowF), Item(cmdFColor)})}),
                Field(lblTopMrgn, txtTopMrgn), Field(lblLeftMrgn, txtLeftMrgn),
                Field(lblOrientation, CmbOrientation), Buttons({Item(cmdOk), Item(cmdCancel)})}));
}

void frmEvlopSet::Form_Load() {
    Try("Loading ", [this] {
        Move(200, 2500, 7590, 4365);
        for (Label* l : {&labFont, &LabFSize, &LabFBold, &labFItalic}) l->SetCaption("");
        labFColor.SetBackColor(vbDefaultColor);
        txtTopMrgn.SetText("");
        txtLeftMrgn.SetText("");
        CmbOrientation.Clear();
        CmbOrientation.AddItem("Land Scape");
        CmbOrientation.SetItemData(0, 0);
        CmbOrientation.AddItem("Portrait");
        CmbOrientation.SetItemData(1, 1);
        // No orientation is chosen at first; if that stays so, Ok stores an empty name.
        CmbOrientation.SetListIndex(-1);
    });
    Try("Populating ", [this] {
        const auto s = labels::LoadEnvelopeSettings(Ctx().cnSet, Ctx().intNewId);
        // Leaves only this step. With no stored settings the blank controls of the first step stay
        // as they are.
        if (!s) return;
        labFont.SetCaption(s->fontName);
        LabFSize.SetCaption(s->fontSize);
        LabFBold.SetCaption(s->fontBold);
        labFItalic.SetCaption(s->fontItalic);
        // An empty colour text means that none was chosen, which colour_ alone cannot tell. The
        // text "0" is a real colour: hasColour_ becomes true and colour_ becomes 0.
        hasColour_ = !kv::Trim(s->fontColour).empty();
        colour_ = hasColour_ ? static_cast<long>(kv::Val(s->fontColour)) : vbDefaultColor;
        labFColor.SetBackColor(colour_);
        txtTopMrgn.SetText(kv::NumberToText(s->topMargin));
        txtLeftMrgn.SetText(kv::NumberToText(s->leftMargin));
        // The orientation is matched by its name without regard to case. An empty or unknown name
        // matches no entry and leaves the index at -1.
        for (int i = 0; i < CmbOrientation.ListCount(); ++i)
            if (!s->pageOrion.empty() && kv::IEquals(CmbOrientation.List(i), s->pageOrion))
                CmbOrientation.SetListIndex(i);
    });
}

void frmEvlopSet::Form_KeyPress(int& KeyAscii) { EnterAsTab(ActiveControl(), KeyAscii); }

void frmEvlopSet::Form_KeyDown(int& KeyCode, int) { EnterAsTabDate(ActiveControl(), KeyCode); }

// Serves the Validate event of both margin boxes. An accepted margin returns early with Cancel
// untouched; the other results show a box and set Cancel, which keeps the focus in the box.
void frmEvlopSet::CheckMargin(TextBox& box, const char* name, bool& Cancel) {
    switch (labels::CheckMargin(box.Text())) {
        case labels::MarginCheck::Ok:
            return;
        case labels::MarginCheck::BelowQuarterInch:
            MsgBox(std::string("Please enter proper value for ") + name + " Margin greater then 0.5 inch.",
                   vbInformation, "Information Message");
            break;
        case labels::MarginCheck::NotANumber:
            // Either box names the top margin in this box.
            MsgBox(
                "Please enter proper value for Top Margin greater than 0.5 inch.\n"
                "e.g. If you want to enter 1/2 inch then enter 0.5 inch \n"
                "If you want to enter 3/4 inch then enter 0.75 inch ",
                vbInformation, "Information Message");
            break;
    }
    Cancel = true;
}

// Starts the dialog from the captions and writes them back only when the dialog is accepted. An
// empty size caption goes in as 0, and a bold or italic caption other than "True" counts as off.
void frmEvlopSet::cmdShowF_Click() {
    Try("Populating ", [this] {
        cdlFont.FontName = labFont.Caption();
        cdlFont.FontSize = kv::Val(LabFSize.Caption());
        cdlFont.FontBold = LabFBold.Caption() == "True";
        cdlFont.FontItalic = labFItalic.Caption() == "True";
        cdlFont.Flags = 3;  // screen and printer fonts
        if (!cdlFont.ShowFont()) return;
        labFont.SetCaption(cdlFont.FontName);
        LabFBold.SetCaption(TrueFalse(cdlFont.FontBold));
        LabFSize.SetCaption(kv::NumberToText(cdlFont.FontSize));
        labFItalic.SetCaption(TrueFalse(cdlFont.FontItalic));
    });
}

void frmEvlopSet::cmdFColor_Click() {
    Try("Populating ", [this] {
        // The default colour is only a display value, so it is not offered to the dialog as if it
        // had been chosen.
        if (hasColour_) cdlFont.Color = colour_;
        if (!cdlFont.ShowColor()) return;
        colour_ = cdlFont.Color;
        // From here on Ok stores the colour, even if the one picked equals the default.
        hasColour_ = true;
        labFColor.SetBackColor(colour_);
    });
}

void frmEvlopSet::cmdOk_Click() {
    labels::EnvelopeSettings s;
    s.fontName = labFont.Caption();
    s.fontSize = LabFSize.Caption();
    s.fontBold = LabFBold.Caption();
    s.fontItalic = labFItalic.Caption();
    // Written as a decimal number that Form_Load reads back with Val: 255 becomes "255" and then
    // 255 again. An empty text brings hasColour_ back as false.
    s.fontColour = hasColour_ ? std::to_string(colour_) : std::string();
    s.topMargin = labels::LeadingNumber(txtTopMrgn.Text());
    s.leftMargin = labels::LeadingNumber(txtLeftMrgn.Text());
    s.pageOrion = CmbOrientation.ListIndex() < 0 ? std::string() : CmbOrientation.Text();
    // ShowLockClash is asked first and the general box follows only if it returns false. Both ways
    // skip the Unload below, so the entries stay and Ok can be pressed again.
    try {
        labels::StoreEnvelopeSettings(Ctx().cnSet, Ctx().intNewId, s);
    } catch (const std::exception& e) {
        // Rolled back: the stored row stays and the window with it.
        if (!ShowLockClash(e)) ShowPrintInfoBox("Populating ", e);
        return;
    }
    Unload();
}
