#pragma once
// The frame under every document window: the window state and the controls
// that follow it, Enter as Tab, the number row (the next number of a prefix,
// a typed number shown or started as a new document, the series walk closed
// with the window), the party by code and by name, New, the start of an edit,
// Close after its question, and the save runner. A frame names its own
// controls (the windows keep their controls' names) and hands them over: its
// number boxes through SetNumberRow, its buttons and header through
// FrameControls; a window adds its own through StateControls.
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "document/core/DocState.h"
#include "document/core/DocStateView.h"
#include "document/core/SaveRunner.h"
#include "masters/Lookups.h"
#include "platform/ui/Form.h"
#include "rules/SeriesWalk.h"

namespace ui {
class TextBox;
class ComboBox;
class CommandButton;
class FlexGrid;
}  // namespace ui

// The notices of a series walk over bills.
inline const series::SeriesTexts kBillSeriesTexts{.last = "Last Bill of the series",
                                                  .first = "First Bill of the series",
                                                  .none = "No records",
                                                  .noneTitle = "Search Bill"};

// The library box of a failed lookup: its code and title.
struct LookupFailure {
    std::string code = "(Doc number) ";
    std::string title = "Information message";
};

// How a number row acts. A window takes one of the named presets; the texts
// and box codes of its row stay its own (NumberRowSetup).
struct NumberRowPreset {
    // Asked when a typed number is not found; without the question a new document starts at once.
    bool askNew = true;
    // A failed lookup keeps the focus in the number box.
    bool holdOnFailure = false;
    // A failed lookup shows no box: the error reaches the caller.
    bool raiseFailures = false;
    // What a new document keeps of the number typed: the text, its whole part, or it rounded.
    enum class Kept { AsTyped, Whole, Rounded };
    Kept newNumber = Kept::AsTyped;
    // PageUp and PageDown in the prefix walk the series (when the series buttons
    // are given), and the prefix then takes the focus back where refocus is set.
    bool pageKeys = true, refocus = true;

    // A number not found is asked about; a failed lookup shows its box and the
    // focus goes on; a new document keeps the number as typed; after PageUp or
    // PageDown the focus is back in the prefix.
    static constexpr NumberRowPreset Plain() { return {}; }
    // As Plain, but a number not found starts a new document without the question.
    static constexpr NumberRowPreset Unasked() { return {.askNew = false}; }
    // As Plain, a new document keeping the typed number rounded (halves to even).
    static constexpr NumberRowPreset RoundedNumber() { return {.newNumber = Kept::Rounded}; }
    // An order or a quotation: as Plain, a new document keeping the whole part of the number.
    static constexpr NumberRowPreset Order() { return {.newNumber = Kept::Whole}; }
    // A bill: a failed lookup keeps the focus in the number box, and after
    // PageUp or PageDown the focus stays where the document shown put it.
    static constexpr NumberRowPreset Bill() { return {.holdOnFailure = true, .refocus = false}; }
    // A trading bill: as Bill, a new document keeping the whole part of the number.
    static constexpr NumberRowPreset TradingBill() {
        return {.holdOnFailure = true, .newNumber = Kept::Whole, .refocus = false};
    }
    // A failed lookup shows no box of the row's own: it reaches the caller; the focus as Bill.
    static constexpr NumberRowPreset Raising() { return {.raiseFailures = true, .refocus = false}; }
};

struct NumberRowSetup {
    NumberRowPreset preset = NumberRowPreset::Plain();
    // Asked when a typed number is not found and the preset asks.
    std::string newQuestion = "Do you want to add new record?";
    std::string newTitle = "Question";
    LookupFailure nextFailure, findFailure;
    // The series buttons (up: the next document).
    ui::CommandButton* up = nullptr;
    ui::CommandButton* down = nullptr;
    // A failed step of the walk shows its box under these codes; none: it throws.
    std::optional<std::string> upFailure, downFailure;
};

// How a party's name boxes take a name no party has. A window takes one of
// the named presets.
struct PartyPreset {
    // A name not known may be added as a new party.
    bool offerNew = true;
    // A party added, once found, goes into the list with its key (else with none) and trimmed.
    bool listKey = true, listTrimmed = false;
    // An emptied name forgets a party being added.
    bool emptyForgetsAdd = true;
    // A party added is remembered, to go into the list once found.
    bool remembersAdd = true;
    // No to adding empties the code box even when no account has the name.
    bool noEmptiesCode = false;

    // A name not known is offered as a new party; once found, the party added
    // goes into the name list as typed, with its key.
    static constexpr PartyPreset Offering() { return {}; }
    // A name not known leaves the party as it was, unasked.
    static constexpr PartyPreset NoOffer() { return {.offerNew = false}; }
    // As Offering, the party added listed trimmed.
    static constexpr PartyPreset ListedTrimmed() { return {.listTrimmed = true}; }
    // An order: the party added listed trimmed, without its key.
    static constexpr PartyPreset Order() { return {.listKey = false, .listTrimmed = true}; }
    // A trading bill: the party added listed without its key, and still
    // listed when its name was emptied before it was found.
    static constexpr PartyPreset TradingBill() { return {.listKey = false, .emptyForgetsAdd = false}; }
    // A quotation: the party added is not listed, and No to adding empties the code box.
    static constexpr PartyPreset Quotation() { return {.remembersAdd = false, .noEmptiesCode = true}; }
};

// A party's code box and name list: the key goes into the code box's tag.
struct PartyBoxes {
    ui::TextBox* code = nullptr;
    ui::ComboBox* name = nullptr;
    std::string noun = "party";
    // The group kinds a party belongs to (none: an account of any kind, or of no group,
    // is a party), and the group a party added from the window goes to.
    const std::vector<std::string>* kinds = &masters::kPartyKinds;
    long group = 4;
    PartyPreset preset = PartyPreset::Offering();
    // The title of the code's and the name's notices; none: the program's.
    std::optional<std::string> noticeTitle;
    // A failed lookup shows its box and goes on as a party not found; none: it throws.
    std::optional<std::string> codeFailure, nameFailure;
    // A failed add shows this box, and the name is then taken as added.
    std::optional<std::string> addFailure;
};

class DocFrame : public ui::Form {
public:
    using State = document::DocState;

    // The window's state; a new document is one being added.
    State docState = State::Idle;
    State CurrentState() const { return docState; }
    bool SeriesOpen() const { return walk_.IsOpen(); }

protected:
    // A window without a series of numbers gives no walk.
    explicit DocFrame(std::string formName, series::SeriesSetup walk = {});

    // Enter moves on as Tab does (on a date picker as the key goes down).
    void Form_KeyPress(int& KeyAscii) override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_Unload(int& Cancel) override;

    // The controls of FrameControls and StateControls follow the state, then StateShown.
    void SetState(State s);
    // Unloads the window when the question is answered Yes; no title: the program's.
    void CloseAsked(const std::string& question, int buttons, const std::optional<std::string>& title);

    // ---- the number row ----
    // The prefix proposes its next number as it is left; the number, digits
    // only, is looked up as it is left.
    void SetNumberRow(ui::TextBox& prefix, ui::TextBox& number, NumberRowSetup setup);
    void ProposeNumber();
    // A typed number: emptied, shown, started as a new document, or refused
    // (false: the number box keeps the focus).
    bool LookUpNumber();
    // New: the next number of the prefix, looked up.
    void NewDoc();
    // An empty document under the typed prefix and number, being added.
    void StartNew();
    // The number of the document shown, and back into the boxes (empty when none is shown).
    void RememberNumber(std::string prefix, long docNo);
    void PutBackShown(bool shown);
    // Edit after the user's edit and delete password: the series closes; false when refused.
    bool AskStartEdit();

    // ---- the party ----
    // False keeps the focus in the box (its notice shown).
    bool PartyByCode(PartyBoxes& p);
    bool PartyByName(PartyBoxes& p);
    // Asks whether a name not known is added as a new party, and adds it; false for No.
    bool AskAddParty(const PartyBoxes& p, const std::string& typed);
    bool partyAdding_ = false;

    // ---- the line grid ----
    // The current row of a line grid moved: while a document is entered, a row
    // its check refuses to let go is made current again and the grid keeps the focus.
    void FollowLineRow(ui::FlexGrid& grid, int& lastRow, const std::function<bool(int row)>& mayLeave);

    // ---- the hooks ----
    // The frame's number row, buttons and header; none for a window that sets its buttons itself.
    virtual document::DocControls FrameControls() { return {}; }
    // Controls of the window that follow the state as the frame's do.
    virtual void StateControls(document::DocControls&) {}
    // After the state was shown: what else follows it.
    virtual void StateShown(State) {}
    // The next number of a prefix, and the document of a prefix and number (0: none).
    virtual long NextNumber(std::string_view prefix) const { return (void)prefix, 0; }
    virtual long FindNumber(std::string_view prefix, long docNo) const {
        return (void)prefix, (void)docNo, 0;
    }
    // A number no document carries that still may not start a new one: true refuses, after its notice.
    virtual bool RefuseNewNumber(std::string_view prefix, long docNo) {
        return (void)prefix, (void)docNo, false;
    }
    // Shows the saved document of that key; false: the number is taken as free.
    virtual bool ShowSaved(long key) { return (void)key, true; }
    // The document a typed number found; as ShowSaved unless the frame does more.
    virtual bool ShowFound(long key) { return ShowSaved(key); }
    // The number was emptied (the prefix with it): back to no document.
    virtual void NumberEmptied() {}
    // While false the number row looks nothing up as its boxes are left (a
    // window whose number stays open while a document is entered).
    virtual bool LooksUpNumbers() const { return true; }
    // A new document: the window's controls emptied, then the frame's and the
    // window's fields cleared, before the number goes back.
    virtual void ClearControls();
    virtual void ClearForNew() {}
    // After a new document started: flags and focus.
    virtual void NewStarted() {}
    // The number of the document shown goes back into the boxes.
    virtual void PutBackNumber() {}
    // After No to a new document under a free number; true keeps the focus in the number box.
    virtual bool NewRefused() { return true; }
    // After a party was taken (its key); after a name not known, asked about (PartyNotPlaced).
    virtual void PartyTaken(long actId) { (void)actId; }
    virtual void PartyNotPlaced() {}

    // Header fields that follow the state (FrameControls gives them as its header).
    void SetHeaderFields(std::initializer_list<ui::Control*> fields);
    std::vector<ui::Control*> header_;

    // Every control of the window is enabled before an entering state is shown.
    bool openOnEntry_ = false;
    series::SeriesWalk walk_;

private:
    ui::TextBox* prefix_ = nullptr;
    ui::TextBox* number_ = nullptr;
    NumberRowSetup numbers_;
    std::string shownPref_;
    long shownNo_ = 0;
};
