#include "stores/DispatchWindow.h"

#include <algorithm>

#include "docs/DocNumbers.h"
#include "links/LinkRows.h"
#include "links/frmPrdOrdSel.h"
#include "masters/Lookups.h"
#include "platform/base/Text.h"
#include "shell/LibFun01.h"
#include "shell/QAUtil01.h"
#include "shell/frmEdtDelPass.h"
#include "stores/Dispatch.h"

using namespace ui;

void DispatchWindow::ForgetLink() {
    strDocStts = "1";
    lngAgQDefId = 0;
    blnLinesFromLink = false;
}

std::string DispatchWindow::ProposedPrefix() const {
    return stores::ProposedPrefix(Files(), Scope(), intDocId);
}

long DispatchWindow::NextNumber(std::string_view prefix) const {
    return stores::NextDispatchNo(Files(), Scope(), intDocId, prefix);
}

long DispatchWindow::FindNumber(std::string_view prefix, long docNo) const {
    return stores::FindDispatch(Files(), Scope(), intDocId, prefix, docNo);
}

bool DispatchWindow::RefuseNewNumber(std::string_view prefix, long docNo) {
    if (!stores::NumberInOtherKind(Files(), Scope(), intDocId, prefix, docNo)) return false;
    MsgBox("This number is found in other document with common series.", vbInformation,
           "Informative message");
    return true;
}

std::vector<series::SeriesRow> DispatchWindow::SeriesRows(std::string_view prefix) const {
    return stores::DispatchSeries(Files(), Scope(), intDocId, prefix);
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

stores::Dispatch DispatchWindow::HeadFromWindow(const TextBox& who) const {
    stores::Dispatch d;
    d.head = TypedHead(who, strDocStts);
    d.partyCode = who.Text();
    const auto text = [](const TextBox* box) { return box ? box->Text() : std::string(); };
    const auto day = [](const DatePicker* picker) { return picker ? picker->Value() : kv::Date{}; };
    const PaperBoxes& b = papers_;
    d.orderNo = text(b.orderNo);
    d.orderDate = day(b.orderDate);
    d.invNo = text(b.invNo);
    d.invDate = day(b.invDate);
    d.dcNo = text(b.dcNo);
    d.dcDate = day(b.dcDate);
    d.lrNo = text(b.lrNo);
    d.lrDate = day(b.lrDate);
    d.vehNo = text(b.vehNo);
    d.transport = text(b.transport);
    d.remark = text(b.remark);
    d.sf1Id = shown_.sf1Id;
    d.mdlDefMId = shown_.mdlDefMId;
    d.lnkTrn1Id = shown_.lnkTrn1Id;
    d.agQDefId = d.head.isNew ? lngAgQDefId : shown_.agQDefId;
    return d;
}

void DispatchWindow::ShowHead(const stores::Dispatch& d, TextBox& who, ComboBox& whoName) {
    Showing(d.head.key, d.head.docPref, d.head.docNo);
    TxtDocPrefix.SetText(d.head.docPref);
    txtDocNo.SetText(std::to_string(d.head.docNo));
    // A date the note does not hold leaves its box as it is.
    const auto date = [](DatePicker* picker, const kv::Date& day) {
        if (picker && day != kv::Date{}) picker->SetValue(day);
    };
    const auto text = [](TextBox* box, const std::string& s) {
        if (box) box->SetText(s);
    };
    date(&dtpDate, d.head.docDate);
    who.SetText(d.partyCode);
    who.SetTag(std::to_string(d.head.partyId));
    SetComboValue(whoName, d.head.partyId, "");
    const PaperBoxes& b = papers_;
    text(b.orderNo, d.orderNo);
    date(b.orderDate, d.orderDate);
    text(b.invNo, d.invNo);
    date(b.invDate, d.invDate);
    text(b.dcNo, d.dcNo);
    date(b.dcDate, d.dcDate);
    text(b.lrNo, d.lrNo);
    date(b.lrDate, d.lrDate);
    text(b.vehNo, d.vehNo);
    text(b.transport, d.transport);
    text(b.remark, d.remark);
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
