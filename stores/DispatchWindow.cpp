#include "stores/DispatchWindow.h"

#include <algorithm>

#include "docs/DocNumbers.h"
#include "links/LinkRows.h"
#include "links/frmPrdOrdSel.h"
#include "masters/Lookups.h"
#include "platform/base/Text.h"
#include "shell/LibFun01.h"
#include "shell/frmEdtDelPass.h"

using namespace ui;

void DispatchWindow::ForgetLink() {
    strDocStts = "1";
    lngAgQDefId = 0;
    blnLinesFromLink = false;
}

bool DispatchWindow::EditDispatch(int guardKind) {
    if (Linked()) {
        MsgBox(
            "This document has  adjusted against some other document. Hence can't Edit.\nInstead Delete & "
            "Add New document.",
            vbInformation, "Validation Message");
        return false;
    }
    bool drawn = false;
    docs::SavedNumber number;
    try {
        const docs::DocFiles files = Files();
        if (!links::CheckBaseChange(files.cnTrn, files.cnMst, Scope().newId, "1", guardKind, lngTrnId,
                                    links::BaseChange::Edit))
            return false;
        if (!AskEditDelPassword(Scope().userId)) return false;
        drawn = links::IsBaseDrawn(files.cnTrn, "1", lngTrnId);
        number = docs::SavedDocNumber(files.cnTrn, docs::kSP, lngTrnId);
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(Editing) ", e, "Informative message");
        return false;
    }
    StartEdit();
    CmdLink.SetEnabled(false);
    if (drawn)
        for (Control* c : {static_cast<Control*>(&dtpDate), static_cast<Control*>(&TxtParty),
                           static_cast<Control*>(&CboParty)})
            c->SetEnabled(false);
    TxtDocPrefix.SetText(number.prefix);
    txtDocNo.SetText(std::to_string(number.docNo));
    return true;
}

void DispatchWindow::LoadLinkedLines(int docId, const std::string& linkedCaption, Control& focusAfter) {
    blnLinesFromLink = false;
    const long link =
        ::LoadFromLink(*this, 1, docId, static_cast<long>(kv::Val(TxtParty.Tag())), dtpDate.Value());
    if (link > 0) {
        lngAgQDefId = link;
        if (blnLinesFromLink) {
            SetCaption(linkedCaption);
            strDocStts = "2";
            blnLinked = true;
            for (Control* c : {static_cast<Control*>(&dtpDate), static_cast<Control*>(&TxtParty),
                               static_cast<Control*>(&CboParty)})
                c->SetEnabled(false);
            Fg.SetFocus();
        }
    }
    focusAfter.SetFocus();
}

void DispatchWindow::PutUnit(int row, int col, int keyCol, const std::string& text) {
    Fg.SetTextMatrix(row, col, text);
    Fg.SetTextMatrix(row, keyCol, text.empty() ? "" : std::to_string(masters::FindUnit(Files().cnMst, text)));
}

void DispatchWindow::PutPack(int row, int col, int keyCol, const std::string& text) {
    Fg.SetTextMatrix(row, col, text);
    Fg.SetTextMatrix(row, keyCol, text.empty() ? "" : std::to_string(masters::FindPack(Files().cnMst, text)));
}

bool DispatchWindow::CommitCell(int row, int col, std::string& text) {
    if (text.empty()) {
        // An emptied editor empties the code's line and the kind's own
        // columns; any other cell stays as it was.
        if (col == cols_.code) return PutProductCode(row, text);
        const auto& emptied = cols_.emptiedByBlank;
        if (std::find(emptied.begin(), emptied.end(), col) == emptied.end()) text = Fg.TextMatrix(row, col);
        return true;
    }
    if (col == cols_.code) return PutProductCode(row, text);
    if (col == cols_.packs) {
        text = kv::NumberToText(kv::Val(text));
        return true;
    }
    if (col == cols_.qty) return PutQuantity(row, text);
    if (col == cols_.qty2) return PutConvQuantity(row, text);
    if (col == cols_.rate || col == cols_.amount) return PutRateOrAmount(row, col, text);
    return true;
}

bool DispatchWindow::CheckListText(int row, int col, const std::string& text) {
    return text.empty() || StockDocWindow::CheckListText(row, col, text);
}

void DispatchWindow::WriteListText(int row, int col, const std::string& text) {
    if (col == cols_.name) {
        if (text.empty())
            EmptyProduct(row);
        else
            PutProductByName(row, text);
    } else if (col == cols_.unit) {
        PutUnit(row, cols_.unit, cols_.unitId, text);
    } else if (col == cols_.method) {
        PutPack(row, cols_.method, cols_.packId, text);
    }
}
