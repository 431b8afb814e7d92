// The receipt's save, edit, delete, lines from links and its document adjustment report.
#include "docs/DocNumbers.h"
#include "docs/RefusalBox.h"
#include "links/LinkReportWindows.h"
#include "links/LinkRows.h"
#include "links/frmPrdOrdSel.h"
#include "platform/base/Text.h"
#include "rules/SaveFailure.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "shell/WorkingContext.h"
#include "shell/frmEdtDelPass.h"
#include "stores/ReceiptSave.h"
#include "stores/frmGRNNonRet.h"

using namespace ui;

namespace {

const char* const kLinkedCaption = "Non Returnable GRN  (Linked)";

}  // namespace

bool frmGRNNonRet::CheckDoc() {
    // The rate-only edit checks nothing more than its rates.
    if (CurrentState() == State::Locked) return true;
    docs::Check refusal;
    try {
        refusal = stores::CheckReceipt(Files(), Scope(), Doc(), Rules(), blnHeaderRequired);
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(Validating) ", e, "Informative message");
        return false;
    }
    if (!refusal) return true;
    ShowRefusal(*this, *refusal);
    if (refusal->field == "fgExtra") fgExtra.SetCol(xValue);
    return false;
}

long frmGRNNonRet::WriteDoc() {
    const stores::Receipt typed = Doc();
    try {
        if (CurrentState() == State::Locked) {
            stores::SaveReceiptRates(Files(), typed);
            ClearWindow();
            return 0;
        }
        const stores::Receipt saved = stores::SaveReceipt(Files(), Scope(), typed);
        txtDocNo.SetText(std::to_string(saved.head.docNo));
        Ctx().dtWorkDate = saved.head.docDate;
        return saved.head.key;
    } catch (const docs::DocumentGone& e) {
        MsgBox(e.what(), vbExclamation);
    } catch (const links::LinkSourceGone&) {
        links::ShowLinkSaveError();
    } catch (const std::exception& e) {
        ShowSaveFailure("(Saving): ", e, lngTrnId);
    }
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
    bool drawn = false;
    docs::SavedNumber number;
    try {
        const docs::DocFiles files = Files();
        if (!links::CheckBaseChange(files.cnTrn, files.cnMst, Scope().newId, "1", intDocId, lngTrnId,
                                    links::BaseChange::Edit))
            return;
        drawn = links::IsBaseDrawn(files.cnTrn, "1", lngTrnId);
        number = docs::SavedDocNumber(files.cnTrn, docs::kSP, lngTrnId);
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(Editing) ", e, "Informative message");
        return;
    }
    StartEdit();
    CmdLink.SetEnabled(false);
    // A receipt later documents drew on keeps its date and party.
    if (drawn)
        for (Control* c : {static_cast<Control*>(&dtpDate), static_cast<Control*>(&TxtParty),
                           static_cast<Control*>(&CboParty)})
            c->SetEnabled(false);
    TxtDocPrefix.SetText(number.prefix);
    txtDocNo.SetText(std::to_string(number.docNo));
}

void frmGRNNonRet::RemoveDoc() {
    if (!AskEditDelPassword(Scope().userId)) return;
    try {
        const docs::DocFiles files = Files();
        const docs::SavedNumber number = docs::SavedDocNumber(files.cnTrn, docs::kSP, lngTrnId);
        TxtDocPrefix.SetText(number.prefix);
        txtDocNo.SetText(std::to_string(number.docNo));
        if (!links::CheckBaseChange(files.cnTrn, files.cnMst, Scope().newId, "1", intDocId, lngTrnId,
                                    links::BaseChange::Delete))
            return;
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(Deleting) ", e, "Informative message");
        return;
    }
    if (MsgBox("Are you sure to delete the GRN?", vbYesNo + vbQuestion, "") != vbYes) return;
    try {
        stores::DeleteReceipt(Files(), Scope(), lngTrnId);
    } catch (const std::exception& e) {
        ShowSaveFailure("(Saving): ", e, lngTrnId);
        return;
    }
    Deleted();
}

void frmGRNNonRet::LoadFromLink() {
    const long link =
        ::LoadFromLink(*this, 1, intDocId, static_cast<long>(kv::Val(TxtParty.Tag())), dtpDate.Value());
    if (link > 0) {
        lngAgQDefId = link;
        if (blnLinesFromLink_) {
            SetCaption(kLinkedCaption);
            strDocStts = "2";
            blnLinked = true;
            for (Control* c : {static_cast<Control*>(&dtpDate), static_cast<Control*>(&TxtParty),
                               static_cast<Control*>(&CboParty)})
                c->SetEnabled(false);
            Fg.SetFocus();
        }
    }
    TxtOrderNo.SetFocus();
}

void frmGRNNonRet::ShowGrid(ProgressBar&) {
    const docs::DocFiles files = Files();
    auto& picker = Get<frmPrdOrdSel>("frmPrdOrdSel");
    FlexGrid& sel = picker.ArrSelPrd;
    stores::Receipt r = Doc();
    r.lines.clear();
    try {
        for (int row = 1; row < sel.Rows(); ++row) {
            if (kv::Val(sel.TextMatrix(row, frmPrdOrdSel::selTicked)) != 1) continue;
            stores::ReceiptLine l = stores::LinkedLine(
                files.cnMst, static_cast<long>(kv::Val(sel.TextMatrix(row, frmPrdOrdSel::selPrdId))),
                kv::Val(sel.TextMatrix(row, frmPrdOrdSel::selQty)),
                kv::Val(sel.TextMatrix(row, frmPrdOrdSel::selRate)),
                kv::Val(sel.TextMatrix(row, frmPrdOrdSel::selDocQty)),
                static_cast<long>(kv::Val(sel.TextMatrix(row, frmPrdOrdSel::selLnkNew1Id))));
            l.srNo = static_cast<long>(r.lines.size()) + 1;
            r.lines.push_back(std::move(l));
        }
        if (!r.lines.empty()) stores::TakeSourceHeader(files, Ctx().cnDatSet, r.lines.front().lnkNew1Id, r);
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(Displaying body) ", e, "Informative message");
    }
    if (!r.lines.empty()) blnLinesFromLink_ = blnLinked = true;
    ShowPapers(r);
    ShowLines(r.lines);
}

void frmGRNNonRet::DocAdjRpt_Click() {
    if (!rptDocAdj) rptDocAdj = std::make_shared<RptDocAdj23>();
    rptDocAdj->intDecide = 2;
    rptDocAdj->intLocDocId = intDocId;
    rptDocAdj->strDocNo = kv::Trim(TxtDocPrefix.Text() + txtDocNo.Text());
    rptDocAdj->Show();
}
