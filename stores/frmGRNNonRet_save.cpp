// The receipt's rate-only edit, the offer's rate on lines from links and its document adjustment report.
#include "document/core/RefusalBox.h"
#include "links/LinkReportWindows.h"
#include "links/frmPrdOrdSel.h"
#include "platform/base/Text.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "shell/frmEdtDelPass.h"
#include "stores/ReceiptSave.h"
#include "stores/frmGRNNonRet.h"

using namespace ui;

bool frmGRNNonRet::CheckDoc() {
    // The rate-only edit checks nothing more than its rates.
    if (CurrentState() == State::Locked) return true;
    return ProcessWindow::CheckDoc();
}

long frmGRNNonRet::SaveDoc(const stores::Receipt& r) {
    if (CurrentState() != State::Locked) return ProcessWindow::SaveDoc(r);
    stores::SaveReceiptRates(Files(), r);
    ClearWindow();
    return 0;
}

void frmGRNNonRet::EditDoc() {
    if (!AskEditDelPassword(Scope().userId)) return;
    if (strDocStts == "2") {
        MsgBox(
            "This document has  adjusted against some other document. Hence can't Edit.\nInstead Delete & "
            "Add "
            "New document. Instead you can only change the rates",
            vbInformation, "Validation Message");
        // The grid's editors come back with the rest; the state then leaves only the rates open.
        EnableControls(*this);
        SetState(State::Locked);
        return;
    }
    EditSaved();
}

stores::ReceiptLine frmGRNNonRet::PickedLine(const FlexGrid& sel, int row) const {
    return stores::LinkedLine(Files().cnMst,
                              static_cast<long>(kv::Val(sel.TextMatrix(row, frmPrdOrdSel::selPrdId))),
                              kv::Val(sel.TextMatrix(row, frmPrdOrdSel::selQty)),
                              kv::Val(sel.TextMatrix(row, frmPrdOrdSel::selRate)),
                              kv::Val(sel.TextMatrix(row, frmPrdOrdSel::selDocQty)),
                              static_cast<long>(kv::Val(sel.TextMatrix(row, frmPrdOrdSel::selLnkNew1Id))));
}

void frmGRNNonRet::DocAdjRpt_Click() {
    if (!rptDocAdj) rptDocAdj = std::make_shared<RptDocAdj23>();
    rptDocAdj->intDecide = 2;
    rptDocAdj->intLocDocId = intDocId;
    rptDocAdj->strDocNo = kv::Trim(TxtDocPrefix.Text() + txtDocNo.Text());
    rptDocAdj->Show();
}
