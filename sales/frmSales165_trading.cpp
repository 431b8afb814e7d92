// The trading bill: the purchase invoice line whose duty the bill passes on,
// and the balance quantity kept with it.
#include "platform/base/Text.h"
#include "platform/ui/Dialogs.h"
#include "sales/TradingBill.h"
#include "sales/frmSales165.h"
#include "sales/frmSelPurBill.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"

using namespace ui;
using namespace sales::col;

void frmSales165::SetTradingEvents() {
    chkTradingBill.Click = [this] {
        SetEnabled({&cmdSelPurBill, &cmdPrnTrBill}, chkTradingBill.Value() == vbChecked);
    };
    cmdSelPurBill.Click = [this] { cmdSelPurBill_Click(); };
    txtBalQty.GotFocus = [this] { SelectAllText(txtBalQty); };
    // Codes 46 to 57 run from the point to the digit 9, 8 is Backspace and 13 is Enter. Setting
    // the code to 0 swallows the key.
    txtBalQty.KeyPress = [](int& KeyAscii) {
        if (!((KeyAscii >= 46 && KeyAscii <= 57) || KeyAscii == 8 || KeyAscii == 13)) KeyAscii = 0;
    };
    txtBalQty.Validate = [this](bool&) { txtBalQty.SetText(FormatDec(kv::Val(txtBalQty.Text()), 2)); };
}

void frmSales165::cmdSelPurBill_Click() {
    auto picker = std::make_shared<frmSelPurBill>();
    Adopt(picker);
    // The picker writes its choice straight into this window's members, so the parent must be set
    // before Show. Show is modal, so the choice is complete when ApplyPurchaseBill runs.
    picker->frmParent = this;
    picker->Show(vbModal);
    ApplyPurchaseBill();
}

void frmSales165::ApplyPurchaseBill() {
    // A key of 0 is what the picker leaves after Cancel.
    if (lngPurBillId <= 0) {
        lblSelPurBill.SetCaption("");
    } else {
        // The purchase duty rates go to the first line only, cut to two decimals.
        Fg.SetTextMatrix(1, kExRate, FormatDec(dblExPurRate, 2));
        Fg.SetTextMatrix(1, kExPerUnit, FormatDec(dblExPurUnit, 2));
        Fg.SetTextMatrix(1, kECessRate, FormatDec(dblECessPurRate, 2));
        Fg.SetTextMatrix(1, kHECessRate, FormatDec(dblHECessPurRate, 2));
        try {
            lblSelPurBill.SetCaption(sales::PurchaseBillLabel(Ctx().cnTrn, lngPurBillId));
        } catch (const std::exception& e) {
            ShowLibraryInfoBox("(Purchase bill) ", e);
        }
    }
    // Runs in either case, also when the label could not be read.
    CalcLine(1, kExRate);
}
