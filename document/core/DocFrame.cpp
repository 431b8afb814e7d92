/*
 * Runs the behaviour document windows inherit, with virtual hooks supplying the queries and the
 * fields. SetNumberRow has to come first, because it fills the boxes the other number methods
 * write to. Leaving the prefix proposes a number; leaving the number box runs LookUpNumber, which
 * shows the document found, starts a new one or refuses. SetState stores the state and brings the
 * controls in line with it. The party methods share partyAdding_ across calls: AskAddParty sets
 * it, and a later PartyByName that finds the name uses it to extend the list.
 */
#include "document/core/DocFrame.h"

#include <cmath>

#include "masters/Lookups.h"
#include "platform/base/Text.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "rules/MasterAdds.h"
#include "rules/MasterHelpers.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "shell/QAUtil01.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"
#include "shell/frmEdtDelPass.h"

using namespace ui;

DocFrame::DocFrame(std::string formName, series::SeriesSetup walk)
    : Form(std::move(formName)), walk_(std::move(walk)) {}

void DocFrame::Form_KeyPress(int& KeyAscii) { EnterAsTab(ActiveControl(), KeyAscii); }
void DocFrame::Form_KeyDown(int& KeyCode, int) { EnterAsTabDate(ActiveControl(), KeyCode); }
void DocFrame::Form_Unload(int&) { walk_.Close(); }

void DocFrame::SetState(State s) {
    docState = s;
    document::DocControls c = FrameControls();
    StateControls(c);
    // Enabling comes before ShowState, so what ShowState sets for this state has the last word
    // over the blanket enabling.
    if (openOnEntry_ && document::Entering(s)) EnableControls(*this);
    document::ShowState(s, c);
    StateShown(s);
}

void DocFrame::CloseAsked(const std::string& question, int buttons, const std::optional<std::string>& title) {
    const int answer = title ? MsgBox(question, buttons, *title) : MsgBox(question, buttons);
    if (answer == vbYes) Unload();
}

void DocFrame::SetHeaderFields(std::initializer_list<Control*> fields) {
    header_.insert(header_.end(), fields.begin(), fields.end());
}

// ---- the number row ------------------------------------------------------------------

void DocFrame::SetNumberRow(TextBox& prefix, TextBox& number, NumberRowSetup setup) {
    prefix_ = &prefix;
    number_ = &number;
    // The handlers below read numbers_ when they fire, so the setup has to be kept in the member
    // and not in the parameter.
    numbers_ = std::move(setup);
    prefix.Validate = [this](bool&) { ProposeNumber(); };
    // LookUpNumber answers whether the focus may leave, so its result is inverted for Cancel.
    number.Validate = [this](bool& Cancel) { Cancel = !LookUpNumber(); };
    number.KeyPress = [](int& KeyAscii) {
        const bool taken =
            (KeyAscii >= '0' && KeyAscii <= '9') || KeyAscii == vbKeyBack || KeyAscii == vbKeyReturn;
        if (!taken) KeyAscii = 0;
    };
    const auto guarded = [](const std::optional<std::string>& code, const std::function<void()>& step) {
        // Without a box code the step runs outside the try, so its error reaches whoever raised
        // the event.
        if (!code) return step();
        try {
            step();
        } catch (const std::exception& e) {
            ShowLibraryInfoBox(*code, e);
        }
    };
    if (numbers_.up)
        numbers_.up->Click = [this, guarded] { guarded(numbers_.upFailure, [this] { walk_.Next(); }); };
    if (numbers_.down)
        numbers_.down->Click = [this, guarded] {
            guarded(numbers_.downFailure, [this] { walk_.Previous(); });
        };
    if (numbers_.up && numbers_.preset.pageKeys)
        prefix.KeyDown = [this, guarded](int& KeyCode, int) {
            // PageUp and PageDown share upFailure; downFailure serves the down button alone.
            guarded(numbers_.upFailure, [this, &KeyCode] {
                if (walk_.KeyDown(KeyCode) && numbers_.preset.refocus) prefix_->SetFocus();
            });
        };
}

void DocFrame::ProposeNumber() {
    if (!LooksUpNumbers()) return;
    // Closed before the query, so the walk stays closed even when NextNumber fails and the number
    // box keeps its old text.
    walk_.Close();
    try {
        number_->SetText(std::to_string(NextNumber(prefix_->Text())));
    } catch (const std::exception& e) {
        if (numbers_.preset.raiseFailures) throw;
        ShowLibraryInfoBox(numbers_.nextFailure.code, e, numbers_.nextFailure.title);
    }
}

bool DocFrame::LookUpNumber() {
    if (!LooksUpNumbers()) return true;
    if (kv::Trim(number_->Text()).empty()) {
        prefix_->SetText("");
        NumberEmptied();
        return true;
    }
    long found = 0;
    const long docNo = static_cast<long>(kv::Val(number_->Text()));
    try {
        found = FindNumber(prefix_->Text(), docNo);
        // A refused number also returns true: no document starts, yet the focus moves on.
        if (!found && RefuseNewNumber(prefix_->Text(), docNo)) return true;
    } catch (const std::exception& e) {
        if (numbers_.preset.raiseFailures) throw;
        // Not known to be free: no new document under it.
        ShowLibraryInfoBox(numbers_.findFailure.code, e, numbers_.findFailure.title);
        return !numbers_.preset.holdOnFailure;
    }
    // When ShowFound answers false the number counts as free and falls through to the question or
    // StartNew.
    if (found > 0 && ShowFound(found)) return true;
    if (numbers_.preset.askNew &&
        MsgBox(numbers_.newQuestion, vbYesNo + vbQuestion, numbers_.newTitle) != vbYes) {
        PutBackNumber();
        return !NewRefused();
    }
    StartNew();
    return true;
}

// Takes the same route as a typed number, so the proposed one still meets RefuseNewNumber and the
// question before StartNew. Does nothing while LooksUpNumbers is false.
void DocFrame::NewDoc() {
    ProposeNumber();
    LookUpNumber();
}

void DocFrame::StartNew() {
    walk_.Close();
    // Both texts are read before ClearControls, which clears the form they sit on, and are written
    // back after ClearForNew.
    const std::string prefix = prefix_->Text();
    std::string number = number_->Text();
    // Typed 13.5 becomes 13 as Whole and 14 as Rounded; 12.5 gives 12 either way, and AsTyped
    // leaves the text alone.
    if (numbers_.preset.newNumber == NumberRowPreset::Kept::Whole)
        number = std::to_string(static_cast<long>(kv::Val(number)));
    else if (numbers_.preset.newNumber == NumberRowPreset::Kept::Rounded)
        number = std::to_string(static_cast<long long>(std::nearbyint(kv::Val(number))));
    EnableControls(*this);
    ClearControls();
    ClearForNew();
    prefix_->SetText(prefix);
    number_->SetText(number);
    SetState(State::Adding);
    NewStarted();
}

void DocFrame::ClearControls() { ClearForm(*this); }

void DocFrame::RememberNumber(std::string prefix, long docNo) {
    shownPref_ = std::move(prefix);
    shownNo_ = docNo;
}

// Relies on an earlier RememberNumber: before one, a true shown writes an empty prefix and 0.
void DocFrame::PutBackShown(bool shown) {
    prefix_->SetText(shown ? shownPref_ : "");
    number_->SetText(shown ? std::to_string(shownNo_) : "");
}

// A refused password returns before the walk is closed, so browsing the series can go on.
bool DocFrame::AskStartEdit() {
    if (!AskEditDelPassword(Ctx().intUserId)) return false;
    walk_.Close();
    return true;
}

// ---- the party ---------------------------------------------------------------------------

namespace {

masters::GroupKinds KindsOf(const PartyBoxes& p) {
    return p.kinds ? masters::Prefer(*p.kinds) : masters::kAnyKind;
}

// The lookup may return an account outside the wanted kinds, marked by a false ofKinds; that one
// counts as a party only when no kinds are set.
bool IsParty(const PartyBoxes& p, const std::optional<masters::AccountRef>& found) {
    return found && (found->ofKinds || !p.kinds);
}

// The account of a typed code or name; a failed lookup shows its box under
// the code given and finds none, and without a code it throws.
std::optional<masters::AccountRef> FindParty(const PartyBoxes& p, const std::string& typed, bool byCode) {
    const std::optional<std::string>& failure = byCode ? p.codeFailure : p.nameFailure;
    try {
        const auto& c = Ctx();
        return byCode ? masters::FindAccountByCode(c.cnMst, c.intNewId, typed, KindsOf(p))
                      : masters::FindAccountByName(c.cnMst, c.intNewId, typed, KindsOf(p));
    } catch (const std::exception& e) {
        if (!failure) throw;
        ShowLibraryInfoBox(*failure, e);
    }
    return std::nullopt;
}

}  // namespace

bool DocFrame::PartyByCode(PartyBoxes& p) {
    const std::string typed = p.code->Text();
    if (kv::Trim(typed).empty()) return true;
    const std::optional<masters::AccountRef> found = FindParty(p, typed, true);
    if (IsParty(p, found)) {
        p.code->SetTag(std::to_string(found->actId));
        p.name->SetText(found->name);
        PartyTaken(found->actId);
        return true;
    }
    const std::string notice = "There is no " + p.noun + " with this code.";
    if (p.noticeTitle)
        MsgBox(notice, vbOKOnly, *p.noticeTitle);
    else
        MsgBox(notice);
    // An account of the wrong kind empties the name and the tag; with nothing found, or after a
    // failed lookup, both stay.
    if (found) {
        p.code->SetTag("");
        p.name->SetText("");
    }
    return false;
}

bool DocFrame::PartyByName(PartyBoxes& p) {
    const std::string typed = p.name->Text();
    if (kv::Trim(typed).empty()) {
        p.code->SetText("");
        p.code->SetTag("");
        if (p.preset.emptyForgetsAdd) partyAdding_ = false;
        return true;
    }
    const std::optional<masters::AccountRef> found = FindParty(p, typed, false);
    if (IsParty(p, found)) {
        // Set by an earlier Yes in AskAddParty. The name now has an account, so it joins the list
        // in capitals, and the flag is dropped to keep it from being listed again.
        if (partyAdding_)
            AddComboItem(*p.name, kv::ToUpper(p.preset.listTrimmed ? kv::Trim(typed) : typed),
                         p.preset.listKey ? found->actId : 0);
        partyAdding_ = false;
        p.code->SetText(found->code);
        p.code->SetTag(std::to_string(found->actId));
        PartyTaken(found->actId);
        return true;
    }
    if (!p.preset.offerNew) return true;
    // Yes returns false even after a good add, so the focus stays and the next leave finds the new
    // account and fills code and tag.
    if (AskAddParty(p, typed)) {
        PartyNotPlaced();
        return false;
    }
    if (!p.addFailure) partyAdding_ = false;
    // Here the answer was No. An account of another kind empties the code box even without
    // noEmptiesCode.
    if (found || p.preset.noEmptiesCode) {
        p.code->SetText("");
        p.code->SetTag("");
    } else {
        PartyNotPlaced();
    }
    return false;
}

bool DocFrame::AskAddParty(const PartyBoxes& p, const std::string& typed) {
    const std::string question = "There is no " + p.noun + " with this name.\n Do you want to add new one?";
    const int answer = p.noticeTitle ? MsgBox(question, vbYesNo + vbQuestion, *p.noticeTitle)
                                     : MsgBox(question, vbYesNo + vbQuestion);
    if (answer != vbYes) return false;
    if (!p.addFailure) {
        const bool added = AddNewParty(typed, p.group);
        if (p.preset.remembersAdd) partyAdding_ = added;
        return true;
    }
    // Set before the try, so the name stays pending for the list even when the add throws.
    partyAdding_ = true;
    try {
        AddNewParty(typed, p.group);
    } catch (const std::exception& e) {
        ShowLibraryInfoBox(*p.addFailure, e);
    }
    return true;
}

void DocFrame::FollowLineRow(ui::FlexGrid& grid, int& lastRow, const std::function<bool(int row)>& mayLeave) {
    if (!ui::FollowRow(grid, lastRow, document::Entering(docState), mayLeave)) grid.SetFocus();
}
