#pragma once
// The frame every SP document window (the sales bill, the purchase invoice)
// is built on: the number row and its series, the header boxes both kinds
// have, the line grid with its list editors, the footer of charges and taxes,
// the buttons and their states, Enter as Tab, the row check as the grid moves
// to another row, and the steps of a typed number, New and Close around the
// window's own hooks. The window adds its own controls and the hooks of its
// document; the captions are the sales bill's, which a window may reword.
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "document/core/DocFrame.h"
#include "document/core/DocState.h"
#include "document/core/DocStateView.h"
#include "links/LinkCaller.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Form.h"
#include "rules/SeriesWalk.h"
#include "shell/EntryWindow.h"

struct SPFrameSetup {
    // Asked when a typed number is not found.
    std::string newQuestion;
    // The prefixes of the boxes of a failed next number and of a failed lookup by number.
    std::string nextFailure, findFailure;
    // The grid columns of the product's name and key and of the remark.
    int prdCodeCol = 0, prdNameCol = 0, prdIdCol = 0, remarkCol = 0;
};

class SPFrame : public DocFrame, public EntryWindow, public LinkCaller {
public:
    // Header.
    KV_CONTROL(ui::Label, lblDocPrefix, "Prefix");
    KV_CONTROL(ui::TextBox, TxtDocPrefix);
    KV_CONTROL(ui::Label, lblDocNo, "No");
    KV_CONTROL(ui::TextBox, txtDocNo);
    KV_CONTROL(ui::CommandButton, cmdUp, series::kUpCaption);
    KV_CONTROL(ui::CommandButton, cmdDown, series::kDownCaption);
    KV_CONTROL(ui::Label, lblDate, "Date");
    KV_CONTROL(ui::DatePicker, dtpDate);
    KV_CONTROL(ui::Label, lblDueDays, "DueDays");
    KV_CONTROL(ui::TextBox, TxtDueDays);
    KV_CONTROL(ui::Label, lblDueDate, "DueDate");
    KV_CONTROL(ui::DatePicker, DTPDueDate);
    KV_CONTROL(ui::Label, lblParty, "Account");
    KV_CONTROL(ui::TextBox, TxtParty);
    KV_CONTROL(ui::ComboBox, CboParty);
    KV_CONTROL(ui::Label, lblExGd, "Name of Excisable Goods");
    KV_CONTROL(ui::ComboBox, CboExGood);
    KV_CONTROL(ui::Label, lblChptNo, "Chapt Head");
    KV_CONTROL(ui::ComboBox, cmbChptNo);
    KV_CONTROL(ui::TextBox, TxtDestination);
    KV_CONTROL(ui::Label, lblLRNo, "LR No");
    KV_CONTROL(ui::TextBox, txtLRNo);
    KV_CONTROL(ui::Label, lblLRDate, "LR Date");
    KV_CONTROL(ui::DatePicker, DTPLRDate);
    KV_CONTROL(ui::Label, lblVehNo, "Vehicle No");
    KV_CONTROL(ui::TextBox, txtVehNo);
    KV_CONTROL(ui::Label, lblOrdNo, "Order No");
    KV_CONTROL(ui::TextBox, TxtOrderNo);
    KV_CONTROL(ui::Label, lblOrdDate, "Order Date");
    KV_CONTROL(ui::DatePicker, DTPOrderDate);
    KV_CONTROL(ui::Label, lblJW, "JobName");
    KV_CONTROL(ui::TextBox, TxtJW);
    KV_CONTROL(ui::Label, lblClr, "Color");
    KV_CONTROL(ui::TextBox, TxtColor);
    KV_CONTROL(ui::Label, lblRmk, "Narration");
    KV_CONTROL(ui::TextBox, txtRmk);
    KV_CONTROL(ui::CheckBox, ChkUpStk, "Don't Update Stock");
    KV_CONTROL(ui::Label, lblSTaxType, "SalesTax Type");
    KV_CONTROL(ui::ComboBox, CmbSTaxType);
    KV_CONTROL(ui::Label, lblNote);

    // Lines and their editors.
    KV_CONTROL(ui::FlexGrid, Fg);
    KV_CONTROL(ui::TextBox, txtGrid);
    KV_CONTROL(ui::ComboBox, CboPrd);
    KV_CONTROL(ui::ComboBox, CboPack);
    KV_CONTROL(ui::ComboBox, CboUnit);
    KV_CONTROL(ui::ComboBox, cmbPrdTax);

    // Footer.
    KV_CONTROL(ui::Label, lblGrossCap, "Gross");
    KV_CONTROL(ui::Label, LblGross);
    KV_CONTROL(ui::Label, lblDisc, "Discount");
    KV_CONTROL(ui::TextBox, TxtDiscRate);
    KV_CONTROL(ui::TextBox, TxtDiscVal);
    KV_CONTROL(ui::Label, lblPackChrg, "Packing Charges");
    KV_CONTROL(ui::TextBox, txtPackRate);
    KV_CONTROL(ui::TextBox, txtPackVal);
    KV_CONTROL(ui::Label, lblSubTot1Cap, "SubTotal I");
    KV_CONTROL(ui::Label, lblSubTot1);
    KV_CONTROL(ui::Label, lblExc, "Excise Duty");
    KV_CONTROL(ui::Label, lblExcVal);
    KV_CONTROL(ui::Label, lblET, "Edu.Cess.");
    KV_CONTROL(ui::TextBox, TxtETRate);
    KV_CONTROL(ui::TextBox, TxtETVal);
    KV_CONTROL(ui::Label, lblSubTot2Cap, "SubTotal II");
    KV_CONTROL(ui::Label, lblSubTot2);
    KV_CONTROL(ui::OptionButton, optSTax, "&VAT");
    KV_CONTROL(ui::TextBox, TxtSTaxRate);
    KV_CONTROL(ui::TextBox, TxtSTaxVal);
    KV_CONTROL(ui::OptionButton, optCST, "C.S.&T.");
    KV_CONTROL(ui::TextBox, TxtAORate);
    KV_CONTROL(ui::TextBox, TxtAOVal);
    KV_CONTROL(ui::Label, lblTOT, "TOT");
    KV_CONTROL(ui::TextBox, txtTOTRate);
    KV_CONTROL(ui::TextBox, txtTOTVal);
    KV_CONTROL(ui::Label, lblSur, "Add other :");
    KV_CONTROL(ui::TextBox, txtSurRate);
    KV_CONTROL(ui::TextBox, txtSurVal);
    KV_CONTROL(ui::Label, lblLessOth, "Less Other");
    KV_CONTROL(ui::TextBox, txtLessOthRate);
    KV_CONTROL(ui::TextBox, txtLessOthVal);
    KV_CONTROL(ui::Label, lblTransIns, "Transit Insurance :");
    KV_CONTROL(ui::TextBox, txtTransIns);
    KV_CONTROL(ui::Label, lblDutyRate, "Duty Rate");
    KV_CONTROL(ui::TextBox, txtDutyRate);
    KV_CONTROL(ui::Label, lblRound, "Round");
    KV_CONTROL(ui::TextBox, TxtRound);
    KV_CONTROL(ui::Label, lblNetCap, "Net");
    KV_CONTROL(ui::Label, LblNet);

    // Buttons.
    KV_CONTROL(ui::CommandButton, CmdNew, "&New");
    KV_CONTROL(ui::CommandButton, CmdEdit, "&Edit");
    KV_CONTROL(ui::CommandButton, CmdSave, "&Save");
    KV_CONTROL(ui::CommandButton, CmdsavePrint, "Save && &Print");
    KV_CONTROL(ui::CommandButton, CmdDelete, "&Delete");
    KV_CONTROL(ui::CommandButton, CmdSearch, "Sea&rch");
    KV_CONTROL(ui::CommandButton, CmdLink, "Load from Lin&k");
    KV_CONTROL(ui::CommandButton, CmdPrint, "&Print");
    KV_CONTROL(ui::CommandButton, CmdCancel, "&Cancel");
    KV_CONTROL(ui::CommandButton, cmdClose, "C&lose");

    State BillState() const { return docState; }
    // Saved documents by the series arrows.
    void cmdUp_Click() { walk_.Next(); }
    void cmdDown_Click() { walk_.Previous(); }

protected:
    SPFrame(std::string formName, SPFrameSetup setup);

    document::DocControls FrameControls() override;

    long NextNumber(std::string_view prefix) const override;
    long FindNumber(std::string_view prefix, long docNo) const override;
    void NumberEmptied() override { ClearShown(); }
    void ClearForNew() override;
    void cmdClose_Click();
    // Edit after the password: the frame's controls open and the state is Editing; false when refused.
    bool StartEdit();

    // The party by name or by code; a name not known may be added as a new party.
    void CboParty_Validate(bool& Cancel);
    void TxtParty_Validate(bool& Cancel);
    bool AskAddAccount(const std::string& who, const std::string& typed);
    void PartyNotPlaced() override { PartyTaken(0); }

    static long TagKey(const ui::Control& c);
    // A box takes a value only when there is one.
    static void PutText(ui::TextBox& box, const std::optional<std::string>& text);
    static void PutDate(ui::DatePicker& box, const std::optional<kv::Date>& date);

    // The window's own boxes: all selected on focus, the list dropped on
    // focus, and no apostrophe taken.
    static void SelectOnFocus(std::initializer_list<ui::TextBox*> boxes);
    static void DropOnFocus(std::initializer_list<ui::ComboBox*> lists);
    static void NoQuote(std::initializer_list<ui::Control*> controls);
    // The grid's list editors; the product list opens on the row's product,
    // and the lists of fixed choices take an apostrophe as a letter.
    void SetListEditors(std::initializer_list<ui::ComboBox*> lists,
                        std::initializer_list<ui::ComboBox*> fixed);
    // The grid's events: the current cell's colour and the row check as
    // another row is entered are the frame's; its keys and its check as it is
    // left are the window's.
    void SetGridEvents();
    // A column table of that many columns whose typed cells go to the window's
    // checks and writes; the window then gives each its editor.
    std::vector<ui::GridColumn> CellColumns(int count);
    // Enter in the grid: on to the next cell, past an empty product's
    // name, and from the remark to the next row. False for any other key.
    bool EnterInGrid(int& KeyAscii);
    // Lines firstRow to lastRow take the next row's cells, the last row goes and the footer follows.
    void RemoveLines(int firstRow, int lastRow, int lastCol);

    // ---- the document's hooks ----
    virtual int DocKind() const = 0;
    virtual std::vector<series::SeriesRow> SeriesRows() const = 0;
    // Back to no document, the series having ended or the number emptied.
    virtual void ClearShown() = 0;
    // The window's own fields of a new document, after the form was cleared.
    virtual void ClearDoc() = 0;
    // The party cannot change (a document built from links).
    virtual bool PartyFixed() const = 0;
    virtual void Fg_KeyPress(int& KeyAscii) = 0;
    // Delete on a line's product removes the line after the question.
    virtual void Fg_KeyDown(int& KeyCode, int Shift);
    virtual void Fg_Validate(bool& Cancel) = 0;
    // A cell typed in: its check (Cancel keeps the editor open) and its write.
    virtual void ChkGridCell(int col, int row, std::string& text, bool& Cancel) = 0;
    virtual void WriteGridCell(int col, int row, const std::string& text) = 0;
    // The check of a row the grid leaves; false sends the user back.
    virtual bool CheckRow(int row) = 0;
    virtual void GatePrintButtons() = 0;
    virtual void CalcFooter() = 0;
    int prevRow_ = 0;

private:
    void Fg_EnterCell();
    void Fg_LeaveCell();

    const SPFrameSetup frame_;
    PartyBoxes party_;
    bool checkingRow_ = false;
};
