/*
 * Shows the stored excise opening of the current company and year, lets the user correct the date
 * and three amounts, and writes them back. Form_Load fills the boxes, the constructor's handlers
 * tidy each entry on leaving it, and CmdSave_Click converts the amounts once more before
 * SaveExOpBal.
 */
#include "excise/FrmExOpBal.h"

#include "excise/ExciseOpenings.h"
#include "excise/ExciseWindows.h"
#include "platform/base/Text.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Layout.h"
#include "rules/SaveFailure.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"
#include "shell/YearNotices.h"

using namespace ui;

FrmExOpBal::FrmExOpBal() : Form("FrmExOpBal") {
    SetCaption("Excise Opening Balance");
    SetKeyPreview(true);
    SetLayout(layout::Column({layout::Field(lblDate, DTPOpDate), layout::Field(lblEx, TxtExAmt),
                              layout::Field(lblET, TxtETAmt), layout::Field(lblHEC, txtHECAmt),
                              layout::Buttons({layout::Item(CmdSave), layout::Item(CmdCancel)})}));
    // The pointer is captured by value because the loop variable is gone when the events fire; the
    // boxes are members and live as long as the form.
    for (TextBox* box : {&TxtExAmt, &TxtETAmt, &txtHECAmt}) {
        box->SetAlignment(vbRightJustify);
        box->GotFocus = [box] { SelectAllText(*box); };
        box->KeyPress = [](int& KeyAscii) {
            // Codes 43 to 57 are the digits with + , - . and /; backspace and Return pass too,
            // anything else is swallowed.
            if (!((KeyAscii >= 43 && KeyAscii <= 57) || KeyAscii == vbKeyBack || KeyAscii == vbKeyReturn))
                KeyAscii = 0;
        };
        box->LostFocus = [box] { box->SetText(FormatDec(kv::Val(box->Text()), 0)); };
    }
    DTPOpDate.LostFocus = [this] {
        DTPOpDate.SetValue(FitDateToYear(Ctx().dtYrFr, Ctx().dtYrTo, DTPOpDate.Value()));
    };
    CmdSave.Click = [this] { CmdSave_Click(); };
    CmdCancel.Click = [this] { Unload(); };
}

void FrmExOpBal::Form_Load() {
    Move(2500, 1000, 4800, 3600);
    std::optional<rows::ExOpBal> row;
    try {
        // A failed read leaves row empty, so the window still opens with the year's first day and
        // zeros, as it does when no row is found.
        row = excise::LoadExOpBal(Ctx().cnTrn, excise::CurrentExciseYear());
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(Loading) ", e, "Information");
    }
    DTPOpDate.SetValue(row && row->OpDate ? *row->OpDate : Ctx().dtYrFr);
    TxtExAmt.SetText(FormatDec(row ? row->ExAmt : 0, 0));
    TxtETAmt.SetText(FormatDec(row ? row->ETAmt : 0, 0));
    txtHECAmt.SetText(FormatDec(row ? row->HECessAmt : 0, 0));
}

void FrmExOpBal::Form_KeyPress(int& KeyAscii) { EnterAsTab(ActiveControl(), KeyAscii); }

void FrmExOpBal::Form_KeyDown(int& KeyCode, int) { EnterAsTabDate(ActiveControl(), KeyCode); }

void FrmExOpBal::CmdSave_Click() {
    // The boxes as they read once left: a lone sign counts 0.
    const excise::ExOpening o{.opDate = DTPOpDate.Value(),
                              .ex = kv::Val(FormatDec(kv::Val(TxtExAmt.Text()), 0)),
                              .et = kv::Val(FormatDec(kv::Val(TxtETAmt.Text()), 0)),
                              .he = kv::Val(FormatDec(kv::Val(txtHECAmt.Text()), 0))};
    try {
        excise::SaveExOpBal(Ctx().cnTrn, excise::CurrentExciseYear(), o);
    } catch (const std::exception& e) {
        // After a failure the window stays open with the entries, so the save can be tried again.
        ShowSaveFailure("(Saving): ", e);
        return;
    }
    MsgBox("Record Saved", vbInformation);
    Unload();
}
