/*
 * Gives a production stock document window its kind, its party list, its header display, its rate
 * and amount arithmetic, and its edit and delete paths on top of StockDocWindow. Loading settles
 * the document kind before the base load runs. Editing and deleting share one gate: an automatic
 * document is refused first, then the password is asked, then the number is read again from
 * storage by lngTrnId. A delete goes on through the link refusal and a confirmation before RunSave
 * does the work.
 */
#include "production/PdnDocWindow.h"

#include <algorithm>
#include <utility>

#include "document/core/DocNumbers.h"
#include "document/core/SaveRunner.h"
#include "document/core/StockDocs.h"
#include "masters/Lookups.h"
#include "platform/base/Text.h"
#include "production/PdnDoc.h"
#include "rules/SaveFailure.h"
#include "shell/FormValues.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "shell/QAUtil01.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"
#include "shell/frmEdtDelPass.h"

using namespace ui;

PdnDocWindow::PdnDocWindow(std::string formName, StockDocSetup setup, std::vector<std::string> partyKinds)
    : StockDocWindow(std::move(formName), std::move(setup)), partyKinds_(std::move(partyKinds)) {
    // Esc presses Close, which asks before the window goes.
    CmdClose.SetCancel(true);
}

void PdnDocWindow::Form_Load() {
    // Each copy keeps the kind the menu gave when it loaded.
    const int kind = Ctx().intPdnDocId;
    // A kind outside the setup's list leaves intDocId as it was.
    if (std::ranges::find(Setup().kinds, kind) != Setup().kinds.end()) intDocId = kind;
    StockDocWindow::Form_Load();
}

void PdnDocWindow::FillLists() {
    StockDocWindow::FillLists();
    CboParty.Clear();
    AddComboItems(CboParty, masters::AccountNames(Files().cnMst, Scope().newId, masters::Only(partyKinds_)));
}

void PdnDocWindow::ShowPdnHead(const document::DocHead& head) {
    Showing(head.key, head.docPref, head.docNo);
    TxtDocPrefix.SetText(head.docPref);
    txtDocNo.SetText(std::to_string(head.docNo));
    // A default date means none is stored, so the picker keeps its present value.
    if (head.docDate != kv::Date{}) dtpDate.SetValue(head.docDate);
    // Without a party the code box is emptied and the tag becomes "0".
    const auto party = head.partyId > 0 ? masters::AccountById(Files().cnMst, head.partyId) : std::nullopt;
    TxtParty.SetText(party ? party->code : "");
    TxtParty.SetTag(std::to_string(head.partyId));
    SetComboValue(CboParty, head.partyId, "");
}

// Works out the other of rate and amount from the typed one. With quantity 3, a typed amount of
// 100 gives rate 33.33 and keeps amount 100.00, so rate times quantity need not equal the amount.
// A value or quantity not above 0 returns false with grid and text untouched.
bool PdnDocWindow::PutRateOrAmount(int row, int col, int qtyCol, int rateCol, int amountCol,
                                   std::string& text) {
    const double value = kv::Val(text), qty = kv::Val(Fg.TextMatrix(row, qtyCol));
    if (!(value > 0) || !(qty > 0)) return false;
    const double rate = col == rateCol ? value : value / qty;
    Fg.SetTextMatrix(row, rateCol, FormatDec(rate, 2));
    Fg.SetTextMatrix(row, amountCol, FormatDec(col == rateCol ? value * qty : value, 2));
    // Hands the rounded cell text back, so the caller's text matches the grid.
    text = Fg.TextMatrix(row, col);
    ShowNet();
    return true;
}

// A shown document is left by Cancel, not by New.
void PdnDocWindow::ApplyState(State s) {
    if (s == State::Viewing) CmdNew.SetEnabled(false);
}

bool PdnDocWindow::RefuseAutoDoc() {
    if (!ShownIsAuto()) return false;
    MsgBox(production::kAutoDocText, vbInformation, "Help message");
    return true;
}

void PdnDocWindow::ShowStoredNumber() {
    const document::SavedNumber number = document::SavedDocNumber(Files().cnTrn, document::kSP, lngTrnId);
    TxtDocPrefix.SetText(number.prefix);
    txtDocNo.SetText(std::to_string(number.docNo));
}

void PdnDocWindow::EditDoc() {
    if (RefuseAutoDoc() || !AskEditDelPassword(Scope().userId)) return;
    // Editing starts before the number is read, so a failed read shows a message but does not undo
    // the start.
    StartEdit();
    try {
        ShowStoredNumber();
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(Editing) ", e, "Informative message");
    }
}

void PdnDocWindow::RemoveDoc() {
    if (RefuseAutoDoc() || !AskEditDelPassword(Scope().userId)) return;
    try {
        ShowStoredNumber();
        if (const auto refusal = production::PdnDeleteRefusal(Files(), Scope(), intDocId, lngTrnId)) {
            MsgBox(*refusal, vbCritical, "Validation Message");
            return;
        }
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(Deleting) ", e, "Informative message");
        return;
    }
    if (MsgBox("Are you sure to delete this Document?", vbYesNo + vbQuestion) != vbYes) return;
    // Rolled back on a failure: the document stays shown.
    if (!RunSave(*this, "(Deleting): ", lngTrnId, [&] { DeleteShown(); })) return;
    Deleted();
}
