#pragma once
// The frame of the order-kind windows (the sales and purchase orders and the
// quotation): a document of lines and terms under a prefix and number, with a
// party by code and name and the nine buttons. The window keeps its controls,
// their layout and tab order, and hands them over through SetOrderControls;
// the frame runs the number row, the states, the party boxes, showing a saved
// document and the way back to idle.
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "document/core/DocFrame.h"
#include "document/core/DocNumbers.h"
#include "document/frames/TermsGrid.h"
#include "platform/ui/Ui.h"
#include "shell/EntryWindow.h"

// The window's controls the frame works with.
struct OrderKindControls {
    ui::TextBox* prefix = nullptr;
    ui::TextBox* number = nullptr;
    ui::CommandButton* up = nullptr;
    ui::CommandButton* down = nullptr;
    ui::DatePicker* date = nullptr;
    ui::FlexGrid* lines = nullptr;
    ui::FlexGrid* terms = nullptr;
    ui::CommandButton *newDoc = nullptr, *edit = nullptr, *remove = nullptr, *search = nullptr,
                      *print = nullptr, *savePrint = nullptr, *save = nullptr, *cancel = nullptr,
                      *close = nullptr;
};

class OrderKindFrame : public DocFrame, public EntryWindow {
public:
    // The document in hand; 0 when none.
    long lngTrnId = 0;

    bool SetMember(std::string_view name, long value) override;

protected:
    using DocFrame::DocFrame;

    // The window's controls, and the question and error code of its number row.
    void SetOrderControls(const OrderKindControls& c, std::string newQuestion, std::string nextFailure);

    // A party's boxes: the apostrophe refused, the name list dropped down on
    // focus, each box looked up as it is left (its failure under the box's
    // name). While `fixed` answers true the boxes take no keys and no lookup.
    PartyBoxes& AddParty(PartyBoxes boxes, std::function<bool()> fixed = {});
    struct FramedParty {
        PartyBoxes boxes;
        std::function<bool()> fixed;
    };
    std::deque<FramedParty> parties_;

    // ---- the window's hooks ----
    // The documents of the window's kind, for the number row.
    virtual document::DocKind Docs() const = 0;
    // Shows the saved document of the key; false when it has none or failed.
    virtual bool ShowDocOf(long key) = 0;
    // The grids' cell editors closed and hidden.
    virtual void HideEditors() = 0;
    // The window's fields back to their start.
    virtual void SetDefaults() = 0;
    // The controls emptied and disabled, as the window clears them.
    virtual void ClearDisable();
    // After the frame showed a state: what else of the window follows it.
    virtual void KindStateShown(State) {}

    // A new document is being added.
    bool newDoc_ = false;
    // A saved document only shown: the grids take no keys.
    bool Viewing() const;

    // Back to no document: the controls cleared, the grids on their entry
    // row, the controls disabled and the fields at their start.
    void ClearToIdle();
    // ClearToIdle, the series closed and the focus on the prefix (Cancel, a save).
    void ResetToIdle();

    // The terms of a shown document into the terms grid, with an entry row below.
    template <class Term>
    void ShowTerms(const std::vector<Term>& terms);

    document::DocControls FrameControls() override;
    void StateShown(State s) override;
    long NextNumber(std::string_view prefix) const override;
    long FindNumber(std::string_view prefix, long docNo) const override;
    bool ShowSaved(long key) override;
    void NumberEmptied() override;
    bool NewRefused() override;
    void NewStarted() override;

    OrderKindControls c_;
};

template <class Term>
void OrderKindFrame::ShowTerms(const std::vector<Term>& terms) {
    ui::FlexGrid& g = *c_.terms;
    g.SetRows(1);
    g.SetRows(static_cast<int>(terms.size()) + 2);
    int row = 0;
    for (const Term& t : terms) {
        ++row;
        g.SetTextMatrix(row, TermsGrid::tSr, std::to_string(row));
        g.SetTextMatrix(row, TermsGrid::tName, t.name);
        g.SetTextMatrix(row, TermsGrid::tValue, t.value);
        g.SetTextMatrix(row, TermsGrid::tId, std::to_string(t.termId));
    }
    g.SetTextMatrix(row + 1, TermsGrid::tSr, std::to_string(row + 1));
}
