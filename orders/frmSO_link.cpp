// The sales order's part of a line loaded from pending lines of earlier documents.
#include "document/core/DocContext.h"
#include "orders/OrderFromLinks.h"
#include "orders/frmSO.h"
#include "platform/base/Text.h"
#include "shell/LibFun01.h"
#include "shell/QAUtil01.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"

orders::OrderLine frmSO::PickedLine(const orders::LinkPick& pick) const {
    return orders::LineFromPick(Ctx().cnMst, pick, TaxesOf(pick.prdId));
}

void frmSO::PickedCells(int row, const std::string& qtyText) {
    // The quantity goes in as the text handed over, with no formatting here.
    fg.SetTextMatrix(row, cPending, qtyText);
    fg.SetTextMatrix(row, cAddRate, "");
    fg.SetTextMatrix(row, cAddVal, "");
}

void frmSO::LinesPicked() {
    try {
        const long customer =
            orders::CustomerOfSource(Ctx().cnTrn, static_cast<long>(kv::Val(fg.TextMatrix(1, cLnkNew1))));
        // With no customer found the party boxes stay as they are. Only row 1 is asked, so lines
        // picked from several sources take the customer of the first.
        if (customer > 0) ShowParty(Boxes(1), customer);
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(ShowGrid) ", e);
    }
}
