/*
 * Runs the window that allocates a document's amount to open items and hands the allocation back
 * through result_. AdjustBillWise creates and loads the form, fills the grid, shows it modally and
 * then reads Result. Each fill clears result_, and only a passed grid check sets it, so leaving
 * any other way yields nothing.
 */
#include "billwise/FrmBilAdjDoc.h"

#include <memory>

using namespace ui;

FrmBilAdjDoc::FrmBilAdjDoc() : Form("FrmBilAdjDoc") {
    SetCaption("Bill Wise Adjustment");
    SetKeyPreview(true);
    CmdSaveClose.Click = [this] { CmdSaveClose_Click(); };
    SetLayout(layout::Column({grid.Layout(), layout::Buttons({layout::Item(CmdSaveClose)})}));
}

void FrmBilAdjDoc::Form_Load() { Move(1500, 1200, 9165, 6495); }

void FrmBilAdjDoc::Form_KeyDown(int& KeyCode, int Shift) {
    // Escape leaves as the close box does, unless a cell's editor takes it.
    if (KeyCode == vbKeyEscape && Shift == 0 && !(ActiveControl() && ActiveControl()->Tag() == "NOENTER")) {
        KeyCode = 0;
        Unload(vbFormControlMenu);
        return;
    }
    if (KeyCode != vbKeyF12) return;
    KeyCode = 0;
    CmdSaveClose_Click();
}

void FrmBilAdjDoc::PopGrid(const db::Connection& cnMst, db::Connection& cnTrn, const billwise::BwDoc& doc,
                           int stts) {
    result_.reset();
    if (stts == 3) {
        billwise::ReverseAdjustment(cnTrn, doc);
        return;
    }
    if (stts == 1 || stts == 2) ShowListing(billwise::ListAdjustment(cnMst, cnTrn, doc, stts));
}

void FrmBilAdjDoc::ShowListing(const billwise::Listing& l) {
    result_.reset();
    grid.Show(l);
}

void FrmBilAdjDoc::CmdSaveClose_Click() {
    // A failed check keeps the window open with result_ still empty.
    if (!grid.Check()) return;
    result_ = grid.Current();
    Unload();
}

std::optional<billwise::AdjResult> AdjustBillWise(const billwise::Listing& l) {
    // made keeps the form alive until its result has been copied into the return value.
    const std::shared_ptr<Form> made = NewForm("FrmBilAdjDoc");
    auto& f = dynamic_cast<FrmBilAdjDoc&>(*made);
    f.Load();
    f.ShowListing(l);
    f.Show(vbModal);
    return f.Result();
}
