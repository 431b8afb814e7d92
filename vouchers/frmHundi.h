#pragma once
// The hundi window: a hundi's prefix, number, date, party and financer, the
// sales bills it holds (chosen in the invoice picker), its save, delete and
// search, and its three prints.
#include <string>

#include "document/core/DocFrame.h"
#include "platform/ui/Ui.h"
#include "vouchers/Hundi.h"

class frmHundi : public DocFrame {
public:
    frmHundi();

    // The grid's columns; the last three are hidden.
    enum { colSrNo, colInvNo, colDate, colAmount, colPONo, colSPId, colPref, colNo, colCount };

    KV_CONTROL(ui::Label, lblHundiNo, "Hundi No.");
    KV_CONTROL(ui::Label, lblPrefix, "Prefix");
    KV_CONTROL(ui::TextBox, TxtDocPrefix);
    KV_CONTROL(ui::Label, lblNo, "No");
    KV_CONTROL(ui::TextBox, TxtDocNo);
    KV_CONTROL(ui::Label, lblDate, "Hundi Date");
    KV_CONTROL(ui::DatePicker, DTPDate);
    KV_CONTROL(ui::Label, lblParty, "Party Name");
    KV_CONTROL(ui::ComboBox, CboParty);
    KV_CONTROL(ui::TextBox, TxtParty);
    KV_CONTROL(ui::Label, lblFinancer, "Financer Name");
    KV_CONTROL(ui::ComboBox, cboFinancer);
    KV_CONTROL(ui::TextBox, txtFinancer);
    KV_CONTROL(ui::FlexGrid, fg);
    KV_CONTROL(ui::TextBox, txtGrid);
    KV_CONTROL(ui::Label, lblTotal, "Total Amount");
    KV_CONTROL(ui::Label, lblTotAmount);
    KV_CONTROL(ui::CommandButton, cmbSelInv, "Select Invoice");
    KV_CONTROL(ui::CommandButton, cmdInvDetail, "Invoice Detail");
    KV_CONTROL(ui::CommandButton, cmdLeterPrty, "Letter to Party");
    KV_CONTROL(ui::CommandButton, cmdLeterFin, "Letter to Financer");
    KV_CONTROL(ui::CommandButton, cmdSave, "&Save");
    KV_CONTROL(ui::CommandButton, cmdCancel, "&Cancel");
    KV_CONTROL(ui::CommandButton, cmdClose, "C&lose");
    KV_CONTROL(ui::CommandButton, cmdNew, "&New");
    KV_CONTROL(ui::CommandButton, cmdDelete, "&Delete");
    KV_CONTROL(ui::CommandButton, cmdSearch, "Sea&rch");

    // The key of the hundi on display; 0 when none is.
    long CurrentHundi() const { return hundiId_; }
    // The party chosen, 0 for none: the invoice picker lists its bills.
    long PartyId() const;
    long FinancerId() const;

protected:
    void Form_Load() override;

private:
    void PopupCombo();
    void ResetHundi();
    void Browse();
    // ---- the number row ----
    document::DocControls FrameControls() override;
    void StateShown(State s) override;
    long NextNumber(std::string_view prefix) const override;
    long FindNumber(std::string_view prefix, long docNo) const override;
    bool ShowFound(long key) override;
    void NumberEmptied() override;
    void ClearForNew() override;
    void NewStarted() override;
    // No to a new hundi: the number stays as typed and the focus goes on.
    bool NewRefused() override { return false; }
    void ShowDoc(const vouchers::Hundi& h);
    void ShowHundiLines(const std::vector<vouchers::HundiLine>& lines);
    void AddSelInv(const ui::ListItem& item, int srNo, double& total);
    bool ValidHundi();
    vouchers::Hundi Doc() const;
    void ShowUserCode(const ui::ComboBox& combo, ui::TextBox& box);
    void PaintCell(bool current);

    void cmbSelInv_Click();
    void cmdSave_Click();
    void cmdDelete_Click();
    void cmdSearch_Click();
    void cmdCancel_Click();
    void Report(int decideReport);

    long hundiId_ = 0;
};
