#pragma once
// "Bill Wise Adjustment": shows a listing of the party's open items, lets the
// user allocate the document's amount, and on "Save & Close (F12)" leaves the
// checked allocation as its result. It never writes: the caller's save applies
// the result with SaveAdjustment inside its own transaction.
#include <optional>

#include "billwise/BilAdjGrid.h"
#include "billwise/BillWise.h"
#include "platform/ui/Ui.h"

class FrmBilAdjDoc : public ui::Form {
public:
    FrmBilAdjDoc();

    billwise::BilAdjGrid grid{this};
    KV_CONTROL(ui::CommandButton, CmdSaveClose, "&Save && Close (F12)");

    // Status 1 and 2 list (reading only) into the grid; the caller then shows
    // the window. Status 3 reverses the document at once, inside the caller's
    // save transaction, and lists nothing.
    void PopGrid(const db::Connection& cnMst, db::Connection& cnTrn, const billwise::BwDoc& doc, int stts);
    void ShowListing(const billwise::Listing& l);
    // The allocation left by "Save & Close"; nothing after any other close.
    const std::optional<billwise::AdjResult>& Result() const { return result_; }

protected:
    void Form_Load() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;

private:
    void CmdSaveClose_Click();
    std::optional<billwise::AdjResult> result_;
};

// Shows the listing modally; the result when the user saved and closed.
std::optional<billwise::AdjResult> AdjustBillWise(const billwise::Listing& l);
