#pragma once
// The frame both trading windows stand on: the number row and its series,
// the date and due date, the party by code and by name, the grid and its
// list editors, the buttons and the states they follow, Enter as Tab, New,
// Edit, Cancel and Close. Each window adds its own controls and the hooks of
// its document.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "document/core/DocFrame.h"
#include "document/core/DocState.h"
#include "document/core/DocStateView.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Form.h"
#include "rules/SeriesWalk.h"
#include "shell/EntryWindow.h"
#include "trading/TrdPurSave.h"

struct TrdFrameSetup {
    int docId = 0;
    // Asked when a typed number is not found.
    std::string newQuestion;
};

class TrdFrame : public DocFrame, public EntryWindow {
public:
    KV_CONTROL(ui::Label, lblDocPrefix, "Prefix");
    KV_CONTROL(ui::TextBox, TxtDocPrefix);
    KV_CONTROL(ui::Label, lblDocNo, "No");
    KV_CONTROL(ui::TextBox, TxtDocNo);
    KV_CONTROL(ui::CommandButton, cmdUp, series::kUpCaption);
    KV_CONTROL(ui::CommandButton, cmdDown, series::kDownCaption);
    KV_CONTROL(ui::Label, lblDate, "Date");
    KV_CONTROL(ui::DatePicker, DTPDate);
    KV_CONTROL(ui::Label, lblDueDays, "Due Days");
    KV_CONTROL(ui::TextBox, TxtDueDays);
    KV_CONTROL(ui::Label, lblDueDate, "Due Date");
    KV_CONTROL(ui::DatePicker, DTPDueDate);
    KV_CONTROL(ui::Label, lblSupplier, "Party");
    KV_CONTROL(ui::TextBox, TxtParty);
    KV_CONTROL(ui::ComboBox, CmbParty);
    KV_CONTROL(ui::Label, lblSTaxType, "Sales Tax Type");
    KV_CONTROL(ui::ComboBox, CmbSalesTaxType);
    KV_CONTROL(ui::Label, lblRmk, "Narration");
    KV_CONTROL(ui::TextBox, txtRmk);

    KV_CONTROL(ui::FlexGrid, Fg);
    KV_CONTROL(ui::TextBox, txtGrid);
    KV_CONTROL(ui::ComboBox, cmbPrd);
    KV_CONTROL(ui::ComboBox, cmbPrdTax);

    KV_CONTROL(ui::Label, lblGrossCap, "Gross");
    KV_CONTROL(ui::Label, LblGross);
    KV_CONTROL(ui::Label, lblNetCap, "Net");
    KV_CONTROL(ui::Label, LblNet);

    KV_CONTROL(ui::CommandButton, CmdNew, "&New");
    KV_CONTROL(ui::CommandButton, CmdEdit, "&Edit");
    KV_CONTROL(ui::CommandButton, CmdSave, "&Save");
    KV_CONTROL(ui::CommandButton, CmdDelete, "&Delete");
    KV_CONTROL(ui::CommandButton, CmdSearch, "Sea&rch");
    KV_CONTROL(ui::CommandButton, CmdCancel, "&Cancel");
    KV_CONTROL(ui::CommandButton, cmdClose, "C&lose");

    // The key of the document shown; 0 for none.
    long lngTrnId = 0;
    // A saved document an opener wants shown when the window loads; used once.
    long Frm_lngTrnId = 0;
    bool SetMember(std::string_view name, long value) override;

protected:
    TrdFrame(std::string formName, TrdFrameSetup setup);

    int DocKind() const { return setup_.docId; }
    // The load's common steps, after the window set its grid: tags, lists, the idle state.
    void LoadFrame();
    document::DocControls FrameControls() override;
    void StateShown(State s) override;
    // The idle state: the window's own fields, then the frame's.
    void SetFormDefault();
    long NextNumber(std::string_view prefix) const override;
    // A number of the series shows whichever kind holds it.
    long FindNumber(std::string_view prefix, long docNo) const override;
    bool ShowFound(long key) override;
    void NumberEmptied() override;
    void ClearForNew() override;
    void NewStarted() override;
    bool NewRefused() override;
    void PutBackNumber() override;
    std::vector<series::SeriesRow> SeriesRows() const;
    void CmdSearch_Click();
    // Edit after the password: the header and footer open; false when refused.
    bool StartEdit();
    void CmdCancel_Click();

    // A name not known may be added.
    bool AskAddAccount(const std::string& who, ui::ComboBox& box);
    bool blnNewDoc = false;
    int lngLastRow = 0;

    // The date moved into the open year.
    void FitDate();
    // Before a save reads the window: the grid's edit ended, the date in the year.
    void EndEntryForSave();
    // The header both documents share: the key, number, date, due days and
    // date, and the party by code, key and name; shown, and read back.
    void ShowHead(const document::DocHead& head, const std::string& dueDays, kv::Date dueDate);
    void ReadHead(document::DocHead& head, std::string& dueDays, kv::Date& dueDate) const;
    // The sales tax type chosen, or none when no item is.
    void ShowTaxType(long type);
    long TaxType(long none) const;
    // A key typed into the lines: false when it goes no further (none while
    // the lines are shown, no apostrophe; Return and a locked column as they
    // are), true when the window checks it against the line.
    bool LineKeyOpen(int& KeyAscii, bool locked);
    // The grid holds the count of lines, each put by put(row), and the entry row.
    void ShowLines(std::size_t count, const std::function<void(int row)>& put);

    static long TagKey(const ui::Control& c);
    static void DigitsOnly(ui::TextBox& box);
    static void NoQuote(ui::Control& c);
    int LastRow() const { return Fg.Rows() - 1; }
    // The grid's row check as the cursor enters another row.
    void Fg_EnterCell();
    // The grid's keys, focus colours and the row check when it or a cell is left.
    void SetGridEvents();
    // The order typed into the box, of the kind: found, the party asked about
    // and taken over. None when the box is empty, no such order is found, or
    // the user keeps the party; the box's tag holds the order's key or "".
    std::optional<trading::TrdOrder> TakeTypedOrder(ui::TextBox& box, int orderKind, const char* code);
    void RemoveRow(int row);
    void AddEntryRowIfFull(int keyCol);

    // ---- the document's hooks ----
    virtual void ClearDoc() = 0;
    virtual void FillLists() = 0;
    void StateControls(document::DocControls& c) override = 0;
    virtual bool RowValid(int row) = 0;
    virtual void CalcFooter() = 0;
    virtual void Fg_KeyPress(int& KeyAscii) = 0;

    // ---- the footer's boxes, by their codes from 0 ----
    // Digits and the point only; the box entered drives the others; a change
    // or a leave recomputes.
    void SetFooterEvents(int count);
    // Writes the texts into the boxes, all but the one kept (being typed in).
    void PutFooterBoxes(const std::string* texts, int count, int keepBox);
    bool showingFooter_ = false;
    virtual ui::TextBox& FooterBox(int code) = 0;
    virtual void FooterEntered(int code) = 0;
    virtual void FooterChanged(int code, bool leaving) = 0;

private:
    const TrdFrameSetup setup_;
    PartyBoxes party_;
    bool checkingRow_ = false;
};
