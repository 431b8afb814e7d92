/*
 * Holds what order windows share: wiring the number row and party boxes, clearing the window, and
 * moving it between idle, new and viewing. A window hands over its controls once through
 * SetOrderControls, which must come before the other methods because they work through c_. Number
 * lookups use the kind given by Docs(), and newDoc_ together with the Edit button tells whether a
 * saved order is being viewed.
 */
#include "document/frames/OrderKindFrame.h"

#include "document/core/DocContext.h"
#include "document/core/DocStateView.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "shell/QAUtil01.h"
#include "shell/UnitBoxes.h"

using namespace ui;

namespace {

// A key code of zero cancels the keystroke, so the apostrophe does not reach the box.
void DropApostrophe(int& KeyAscii) {
    if (KeyAscii == '\'') KeyAscii = 0;
}

}  // namespace

bool OrderKindFrame::SetMember(std::string_view name, long value) {
    if (name != "lngTrnId") return false;
    lngTrnId = value;
    return true;
}

void OrderKindFrame::SetOrderControls(const OrderKindControls& c, std::string newQuestion,
                                      std::string nextFailure) {
    c_ = c;
    openOnEntry_ = true;
    SetMDIChild(true);
    SetKeyPreview(true);
    // Lets the user cancel or close while a box's Validate is refusing to give up the focus.
    c_.cancel->SetCausesValidation(false);
    c_.close->SetCausesValidation(false);
    c_.prefix->SetMaxLength(20);
    for (TextBox* t : {c_.prefix, c_.number}) t->GotFocus = [t] { SelectAllText(*t); };
    SetNumberRow(*c_.prefix, *c_.number,
                 {.preset = NumberRowPreset::Order(),
                  .newQuestion = std::move(newQuestion),
                  .nextFailure = {.code = std::move(nextFailure)},
                  .findFailure = {.code = "(TxtDocNo Validate) "},
                  .up = c_.up,
                  .down = c_.down,
                  .upFailure = "(cmdUp Click) ",
                  .downFailure = "(cmdDown Click) "});
    c_.newDoc->Click = [this] { NewDoc(); };
}

PartyBoxes& OrderKindFrame::AddParty(PartyBoxes boxes, std::function<bool()> fixed) {
    // The handlers below keep a reference to this element, so parties_ must not move its elements
    // when another party is added.
    FramedParty& p = parties_.emplace_back(FramedParty{std::move(boxes), std::move(fixed)});
    // Asked again at each key and validation, so a party can become fixed or free while the window
    // is open.
    const auto isFixed = [&p] { return p.fixed && p.fixed(); };
    const auto keys = [isFixed](int& KeyAscii) {
        DropApostrophe(KeyAscii);
        if (isFixed()) KeyAscii = 0;
    };
    TextBox& code = *p.boxes.code;
    ComboBox& name = *p.boxes.name;
    code.KeyPress = keys;
    name.KeyPress = keys;
    code.GotFocus = [&code] { SelectAllText(code); };
    name.GotFocus = [&name] { name.SetDroppedDown(true); };
    // A failed lookup's box names the box it was typed in.
    const auto lookUp = [this, &p, isFixed](const Control& box, bool (OrderKindFrame::*by)(PartyBoxes&)) {
        return [this, &p, isFixed, by, event = "(" + box.Name() + " Validate) "](bool& Cancel) {
            if (isFixed()) return;
            try {
                // A lookup that gives false keeps the focus in the box. One that throws shows its
                // message and leaves Cancel as it was.
                Cancel = !(this->*by)(p.boxes);
            } catch (const std::exception& e) {
                ShowLibraryInfoBox(event, e);
            }
        };
    };
    code.Validate = lookUp(code, &OrderKindFrame::PartyByCode);
    name.Validate = lookUp(name, &OrderKindFrame::PartyByName);
    return p.boxes;
}

void OrderKindFrame::ClearDisable() { ClearDisableControls(*this); }

bool OrderKindFrame::Viewing() const { return !newDoc_ && c_.edit->Enabled(); }

void OrderKindFrame::ClearToIdle() {
    lngTrnId = 0;
    ClearControls();
    // ClearControls comes first; the first row's serial number is then written back into both
    // grids.
    c_.lines->SetTextMatrix(1, 0, "1");
    c_.terms->SetTextMatrix(1, TermsGrid::tSr, "1");
    ClearDisable();
    SetDefaults();
}

void OrderKindFrame::ResetToIdle() {
    ClearToIdle();
    // Idle also ends the walk and the new-order mark, neither of which ClearToIdle touches.
    walk_.Close();
    newDoc_ = false;
    c_.prefix->SetFocus();
}

document::DocControls OrderKindFrame::FrameControls() {
    return {.number = {c_.prefix, c_.number},
            .series = {c_.up, c_.down},
            .newDoc = {c_.newDoc},
            .edit = {c_.edit},
            .remove = {c_.remove},
            .search = {c_.search},
            .print = {c_.print},
            .savePrint = {c_.savePrint},
            .save = {c_.save},
            .cancel = {c_.cancel},
            .close = {c_.close},
            .header = header_};
}

void OrderKindFrame::StateShown(State s) {
    // Lines and terms open and close together, before the kind's own controls are set in
    // KindStateShown.
    const bool lines = document::Enables(s, document::DocPart::Lines);
    c_.lines->SetEnabled(lines);
    c_.terms->SetEnabled(lines);
    KindStateShown(s);
    if (document::Entering(s)) HideEditors();
}

long OrderKindFrame::NextNumber(std::string_view prefix) const {
    return document::NextDocNo(document::CurrentDocFiles().cnTrn, Docs(), prefix);
}

long OrderKindFrame::FindNumber(std::string_view prefix, long docNo) const {
    return document::FindDoc(document::CurrentDocFiles().cnTrn, Docs(), prefix, docNo);
}

bool OrderKindFrame::ShowSaved(long key) {
    // The state changes only if the order could be shown, but the caller gets true either way.
    if (ShowDocOf(key)) SetState(State::Viewing);
    return true;
}

void OrderKindFrame::NumberEmptied() {
    ClearControls();
    SetDefaults();
}

// The number is not put back: the typed one stays for another try.
bool OrderKindFrame::NewRefused() {
    newDoc_ = false;
    c_.number->SetFocus();
    return true;
}

void OrderKindFrame::NewStarted() {
    // Set before the focus moves, so handlers that run on the move already see a new order.
    newDoc_ = true;
    c_.date->SetFocus();
}
