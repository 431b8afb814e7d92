#pragma once
// "Bill wise break up of opening balance": splits one account's opening
// balance into the bills carried from earlier years. OK keeps the bills as a
// draft for the opening-balance window's save; nothing is written here.
#include <optional>
#include <vector>

#include "billwise/Breakup.h"
#include "platform/ui/Ui.h"

class frmOpBalDEt : public ui::Form {
public:
    frmOpBalDEt();

    enum {
        colType,
        colPref,
        colNo,
        colDate,
        colDue,
        colAmount,
        colDrCr,
        colDocId,
        colHandle,
        colSign,
        colCount
    };

    KV_CONTROL(ui::Label, lblActId);
    KV_CONTROL(ui::Label, lblAccountCap, "Account");
    KV_CONTROL(ui::Label, lblValActName);
    KV_CONTROL(ui::Label, lblAmountCap, "Amount");
    KV_CONTROL(ui::Label, lblOpAmt);
    KV_CONTROL(ui::Label, lblDrCr1);
    KV_CONTROL(ui::FlexGrid, fg);
    KV_CONTROL(ui::ComboBox, cboDocType);
    KV_CONTROL(ui::TextBox, txtGrid);
    KV_CONTROL(ui::DatePicker, DTPDocDate);
    KV_CONTROL(ui::Label, lblTotCap, "Total of bills");
    KV_CONTROL(ui::Label, lblOpAmtTot);
    KV_CONTROL(ui::Label, lblDrCr2);
    KV_CONTROL(ui::Label, lblOnActCap, "On account");
    KV_CONTROL(ui::Label, lblValOnAct);
    KV_CONTROL(ui::Label, lblDrCr3);
    KV_CONTROL(ui::CommandButton, cmdOk, "&Ok");
    KV_CONTROL(ui::CommandButton, cmdCancel, "&Cancel");

    // Fills the grid with the draft; the four labels are set before.
    void DispInfo(const billwise::BreakupDraft& d);
    // The bills as the grid holds them, with the stored bills removed.
    billwise::BreakupDraft Draft() const;
    const std::optional<billwise::BreakupDraft>& Accepted() const { return accepted_; }

protected:
    void Form_Load() override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;

private:
    void fg_KeyPress(int& KeyAscii);
    void fg_EnterCell();
    void Type_Validate(int row, std::string& text, bool& Cancel);
    void Type_Write(int row, const std::string& text);
    void Amount_Write(int row, const std::string& text);
    void Date_Write(int row, int col);
    void cmdOk_Click();
    void cmdCancel_Click();

    // The check of OK, Cancel and the title bar: true when the bills may stand.
    bool CheckBills();
    void RemoveRow(int row);
    void AddEmptyRow();
    void ShowTotals();
    int LastRow() const { return fg.Rows() - 1; }

    std::vector<std::int64_t> removed_;
    billwise::BreakupDraft loaded_;
    std::optional<billwise::BreakupDraft> accepted_;
    bool leaving_ = false;
    int lastRow_ = 0;  // the row the cursor was last on, for the amount check
    bool returning_ = false;
};

// Shows the break-up of one account modally; the draft accepted with OK.
std::optional<billwise::BreakupDraft> EditBreakup(std::int64_t actId, const std::string& name,
                                                  const std::string& amount, const std::string& drCr,
                                                  const billwise::BreakupDraft& draft);
