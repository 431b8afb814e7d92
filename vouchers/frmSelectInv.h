#pragma once
// The invoice picker of the hundi window: the sales bills of the hundi's
// party that no hundi holds, each with its amount, to be ticked. Ok hides the
// picker so the hundi window reads the ticks; Cancel or the close box unloads
// it, which leaves the hundi without bills.
#include "platform/ui/Ui.h"

class frmSelectInv : public ui::Form {
public:
    frmSelectInv();

    // Sub-items of a row; the item's text is the bill's prefix and number.
    enum { lvDate = 1, lvAmount, lvPONo, lvSPId, lvPref, lvNo };

    // The hundi's party, given by the hundi window before it shows the picker.
    long partyId = 0;

    KV_CONTROL(ui::ListView, LvwPrty);
    KV_CONTROL(ui::CommandButton, cmdOk, "&Ok");
    KV_CONTROL(ui::CommandButton, cmdCancel, "&Cancel");

protected:
    void Form_Load() override;
    void Form_Activate() override;

private:
    void ListPartyInv();
};
