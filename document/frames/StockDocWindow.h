#pragma once
// The frame of the stock documents' entry windows (receipt and dispatch
// notes, production issues and receipts): the number row with its series,
// the date and party, the line grid with its editors and the extra-field
// grid, the buttons and the window states. What the kinds differ in is data
// (StockDocSetup); what they do differently is behaviour (the hooks).
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "document/core/DocFrame.h"
#include "document/core/DocScope.h"
#include "document/core/DocState.h"
#include "document/core/ExtraField.h"
#include "links/LinkCaller.h"
#include "platform/ui/Ui.h"
#include "rules/SeriesWalk.h"
#include "shell/EntryWindow.h"

namespace masters {
struct ProductRef;
}

struct StockDocSetup {
    std::string caption;
    // The kinds the window serves; the first is its kind until AssignId.
    std::vector<int> kinds;
    // In the series notices and the new-document question: "GRN" or "DC".
    std::string word = "GRN";
    std::string searchTitle = "Search GRN";
    std::string newQuestion = "Do you want to add new GRN?";
    // Added to the close question's buttons (vbDefaultButton2: No preselected).
    int closeDefault = 0;
    // The account group a party added from the window goes into, and how a
    // name not found is taken (NoOffer: the party stays as it was).
    long partyGroup = 5;
    PartyPreset party = PartyPreset::Offering();
    // The working date, when it lies in the year, for a new document; else today.
    bool workDateWhenIdle = true;
    // The keys the number box takes besides the digits, Backspace and Enter.
    std::string numberKeys = "./";
    // The line grid: its format string, a kind per column (0 text, 1 number,
    // 2 list, 3 locked), the last column Enter walks to, and the column whose
    // commit goes back to column 1 of the same row (-1: none).
    std::string gridFormat;
    // The font of the line grid (empty: the form's own).
    std::string gridFont = "Verdana";
    std::vector<int> colKinds;
    int lastCol = 0;
    int backToFirstAfter = -1;
    // Columns from this one on hold keys and working values: hidden.
    int firstHiddenCol = 1000;
    // The product code and name columns, the columns of the product, unit and
    // pack lists (-1: none) and the rate column of a rate-only edit.
    int codeCol = 1, nameCol = 2;
    int prdListCol = 2, unitListCol = -1, packListCol = -1;
    // A second column that opens the product list (-1: none).
    int otherPrdListCol = -1;
    int rateCol = -1;
    // The hidden column holding the product key: a line with one there has a product.
    int prdKeyCol = 0;
    int left = 10, top = 0, width = 11910, height = 7035;
    // New marks the document new whatever its number check decided.
    bool newAlwaysMarksNew = false;
    // An up step on an empty series only clears the window; the down step also resets it.
    bool emptyUpOnlyClears = false;
    // How the number row acts (RoundedNumber: a kind numbered in whole numbers).
    NumberRowPreset numberRow = NumberRowPreset::Plain();
    // The print dialog Print and Save & Print open by name; without it both stay disabled.
    std::string printWindow = "RptWIPBill";
};

class StockDocWindow : public DocFrame, public EntryWindow {
public:
    KV_CONTROL(ui::Label, lblPrefix, "Prefix");
    KV_CONTROL(ui::TextBox, TxtDocPrefix);
    KV_CONTROL(ui::Label, lblNo, "No");
    KV_CONTROL(ui::TextBox, txtDocNo);
    KV_CONTROL(ui::CommandButton, cmdDown, series::kDownCaption);
    KV_CONTROL(ui::CommandButton, cmdUp, series::kUpCaption);
    KV_CONTROL(ui::Label, lblDate, "Date");
    KV_CONTROL(ui::DatePicker, dtpDate);
    KV_CONTROL(ui::Label, lblParty, "Party");
    KV_CONTROL(ui::TextBox, TxtParty);
    KV_CONTROL(ui::ComboBox, CboParty);
    KV_CONTROL(ui::FlexGrid, Fg);
    KV_CONTROL(ui::TextBox, txtGrid);
    KV_CONTROL(ui::ComboBox, CboPrd);
    KV_CONTROL(ui::ComboBox, CboUnit);
    KV_CONTROL(ui::ComboBox, CboPack);
    KV_CONTROL(ui::FlexGrid, fgExtra);
    KV_CONTROL(ui::TextBox, TxtExtra);
    KV_CONTROL(ui::CommandButton, CmdNew, "&New");
    KV_CONTROL(ui::CommandButton, CmdEdit, "&Edit");
    KV_CONTROL(ui::CommandButton, CmdDelete, "&Delete");
    KV_CONTROL(ui::CommandButton, CmdSearch, "Sea&rch");
    KV_CONTROL(ui::CommandButton, CmdSave, "&Save");
    KV_CONTROL(ui::CommandButton, CmdsavePrint, "S&ave && Print");
    KV_CONTROL(ui::CommandButton, CmdPrint, "&Print");
    KV_CONTROL(ui::CommandButton, CmdCancel, "&Cancel");
    KV_CONTROL(ui::CommandButton, CmdClose, "C&lose");
    KV_CONTROL(ui::CommandButton, CmdLink, "Load From Lin&k");

    // The kind served and the desk (0: the store).
    int intDocId = 0;
    int intQCDept = 0;
    // The document shown; 0 when none.
    long lngTrnId = 0;
    // A saved document an opener asks the load to show; the load sets it back to 0.
    long Frm_lngTrnId = 0;
    // True once a free number was taken for a new document (and, where the
    // kind has it so, after every New); false after a reset, No, Search or Edit.
    bool blnNewDoc = false;
    // "1" entered directly, "2" built from links.
    std::string strDocStts = "1";
    // The link definition the lines were loaded under; whether its picker gave lines.
    long lngAgQDefId = 0;
    bool blnLinesFromLink = false;

    bool SetMember(std::string_view name, long value) override;
    void AssignId(int docKind) override;
    // The date and party of a document built from links stay as they came.
    void LockDateAndParty();

    // Extra-field grid columns.
    enum { xSr, xName, xValue, xId, xValid, xCount };

protected:
    StockDocWindow(std::string formName, StockDocSetup setup);

    const StockDocSetup& Setup() const { return setup_; }
    // Load From Link over the kind's links of the party: the link picked, and,
    // when its picker gave lines, the note built from links (its linked caption
    // shown, date and party locked, the grid focused); then the focus goes to focusAfter.
    void DrawFromLink(LinkCaller& caller, int docId, const std::function<void()>& showLinked,
                      ui::Control& focusAfter);
    // A note entered directly again.
    void ForgetLink();
    // Buttons enabled with Print while a document is shown.
    void SetPrintLike(std::initializer_list<ui::Control*> buttons);
    ui::layout::Node NumberRow();
    ui::layout::Node ButtonRow(std::initializer_list<ui::Control*> more);

    void Form_Load() override;

    document::DocFiles Files() const;
    document::DocScope Scope() const;
    document::DocControls FrameControls() override;
    void StateShown(State s) override;
    // The idle state: editors hidden, dates set, keys forgotten, extra fields rebuilt, prefix proposed.
    void ResetWindow();
    // The number and prefix of the shown document go back into their boxes.
    void PutBackNumber() override;
    // After a document was shown: its number is the one to put back.
    void Showing(long key, const std::string& prefix, long docNo);
    // False when the document cannot be shown (no lines, or gone).
    bool ShowDocument(long key);
    // The empty window after a save, a delete or a rate-only save: idle, focus on the prefix.
    void ClearWindow();
    // After a delete: the window emptied and an open series read again.
    void Deleted();
    // The shown document opened for a full edit: series closed, editors hidden, focus on the date.
    void StartEdit();

    // ---- the grid's pieces every window uses ----
    bool HasProduct(int row) const;
    int LastRow() const { return Fg.Rows() - 1; }
    // A line grid column at its caption's width, or hidden.
    void ShowColumn(int col, bool shown);
    // A trailing empty row numbered with its row number, when the last row holds a product.
    void AddTrailingRow();
    // Every row below moves up over the columns after the serial; the last row goes.
    void RemoveRow(int row);
    // An emptied product removes its line (and the net follows); the entry row only loses the product.
    void EmptyProduct(int row);
    // The code typed in the code column: an emptied code empties the line, an
    // unknown one is refused with its box (false), a known one goes to ProductCodeTaken.
    bool PutProductCode(int row, const std::string& text);
    // The head the boxes hold: kind, key, number, date, and the party (or
    // department) whose key is in who's tag.
    document::DocHead TypedHead(const ui::TextBox& who, std::string status) const;
    // A unit or pack method from its list: the name and its key, both empty for none.
    void PutUnit(int row, int col, int keyCol, const std::string& text);
    void PutPack(int row, int col, int keyCol, const std::string& text);
    // The rows of the extra-field grid, one per field of the kind, values empty.
    void RebuildExtras();
    // The extra-field grid from a document's fields, and its rows as fields.
    void ShowExtras(const std::vector<document::ExtraField>& fields);
    std::vector<document::ExtraField> Extras() const;

    // ---- hooks ----
    // Once when the window loads and again when AssignId changes the kind of a
    // loaded window: what depends on the kind (layout of the grid, rules, extra fields).
    virtual void ReadKindSettings() {}
    virtual void FillLists();
    // The numbers and series of the kind; a kind with a series of its own overrides them.
    virtual std::string ProposedPrefix() const;
    long NextNumber(std::string_view prefix) const override;
    long FindNumber(std::string_view prefix, long docNo) const override;
    virtual std::vector<series::SeriesRow> SeriesRows(std::string_view prefix) const;
    // Shows the document of the key; false when it is gone.
    virtual bool LoadDoc(long key) = 0;
    // The window's own state after the frame's (captions, link locks).
    virtual void ApplyState(State) {}
    // The window's keys forgotten by a reset.
    virtual void ForgetShown() {}
    // A key typed on the line grid: true refuses it (after its own message).
    // Keys typed on the line grid, in the grid's order: any key at all (before
    // the view mode drops them), a key on a column (before Enter moves on),
    // and a key that would open an editor. True refuses the key, after the
    // hook's own message.
    virtual bool RefuseAnyKey() { return false; }
    virtual bool RefuseKeyOn(int col, int keyAscii) {
        (void)col, (void)keyAscii;
        return false;
    }
    virtual bool RefuseEditOn(int row, int col) {
        (void)row, (void)col;
        return false;
    }
    // The document's lines are drawn from links: product columns take no keys.
    bool blnLinked = false;
    // Checks the editor's text for the column and writes the computed columns;
    // may rewrite the text to what the cell shows. An empty text is Enter on an
    // emptied editor: its answer is not used and the cell takes the text as
    // the hook leaves it (emptied unless the hook puts the old content back).
    virtual bool CommitCell(int row, int col, std::string& text) {
        (void)row, (void)col, (void)text;
        return true;
    }
    // A list column's Enter: check (false keeps the list open) and write.
    // By default the product, unit and pack lists take only names the masters know.
    virtual bool CheckListText(int row, int col, const std::string& text);
    virtual void WriteListText(int row, int col, const std::string& text) {
        Fg.SetTextMatrix(row, col, text);
    }
    // A product found by the code typed: the columns it fills.
    virtual void ProductCodeTaken(int row, const masters::ProductRef& p) { (void)row, (void)p; }
    // The net of the lines into its label, where the kind shows one.
    virtual void ShowNet() {}
    // Delete on a product line may remove it; after a removal by the key.
    virtual bool MayRemoveLines() const { return true; }
    virtual void LineRemoved(int row) { (void)row; }
    // The check of a line when it is left; shows its own message.
    virtual bool CheckGridRow(int row) {
        (void)row;
        return true;
    }
    virtual bool CheckExtraRow(int row) {
        (void)row;
        return true;
    }
    // The save of the document: false after a refusal; the key saved, 0 when nothing was written.
    virtual bool CheckDoc() { return false; }
    virtual long WriteDoc() { return 0; }
    virtual void EditDoc() {}
    virtual void RemoveDoc() {}
    // After the party check of Load From Link.
    virtual void LoadFromLink() {}
    // The box that takes the focus when Load From Link finds no party.
    virtual ui::Control& PartyBox() { return TxtParty; }

private:
    void BuildGrid();
    void BuildExtraGrid();
    bool ShowSaved(long key) override;
    void NumberEmptied() override;
    bool NewRefused() override;
    void ClearForNew() override;
    void NewStarted() override;
    void New_Click();
    void Search_Click();
    void Print_Click();
    void Cancel_Click();
    void Close_Click();
    void Link_Click();
    void Save_Click(bool print);
    void Grid_KeyPress(int& KeyAscii);
    void Grid_KeyDown(int& KeyCode, int Shift);
    void Grid_EnterCell();
    void RemoveGridRow();
    void Extra_KeyPress(int& KeyAscii);
    void Extra_EnterCell();
    void ShowPrintDialog();

    const StockDocSetup setup_;
    std::vector<ui::Control*> printLike_;
    PartyBoxes party_;
    int prevRow_ = 1;
    int prevExtraRow_ = 1;
    bool rowRemoved_ = false;
};
