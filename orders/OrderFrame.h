#pragma once
// The frame the order windows are built on: prefix, number and series, the
// order date, the account by code and name, the open-quantity box, the link
// button, remarks and the education cess, the line, terms and extra-field
// grids with their cell editors, the footer, the nine buttons, the four modes
// and the showing of a saved order. A window on the frame adds its kind's
// header fields and answers the hooks.
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "document/core/DocState.h"
#include "document/frames/OrderKindFrame.h"
#include "document/frames/TermsGrid.h"
#include "links/LinkCaller.h"
#include "orders/OrderLines.h"
#include "orders/SalesOrder.h"
#include "platform/ui/Ui.h"
#include "rules/SeriesWalk.h"

namespace ui {
template <class Line>
class LineColumns;
}
namespace orders {
struct LinkPick;
}

struct OrderSetup {
    int docId = 0;
    std::string caption;
    std::string linkedCaption;  // the caption of an order built from earlier documents
    std::string newQuestion;
    std::string searchTitle;  // the title of "No records"
    std::string partyNoun = "account";
    long partyGroup = 4;  // where a party added from the window goes
    // The line grid's heading (its blanks set the widths), the editor kind of
    // each column (0 text, 1 number, 2 list, 3 none) and the first hidden column.
    std::string gridFormat;
    std::vector<int> colKinds;
    int firstHiddenCol = 0;
    int lastHiddenCol = 1000;
    int nameColWidth = 6000;  // 0 as the heading sets it
    // The window's size in twips, at the main window's top left.
    int width = 11850, height = 7290;
    // The line grid's column table and its key cells left empty at 0; none
    // for the sales order's.
    const ui::LineColumns<orders::OrderLine>* lines = nullptr;
    std::vector<int> keyCols;
    // The kind reads the sales invoice's settings and takes products from a code list.
    bool salesSettings = true;
    // No to the new-order question with no order in hand empties the number boxes.
    bool emptyOnNo = false;
    // Search, Delete, Print and Load from Link by kind.
    std::string deleteQuestion;
    std::string noPartyText;  // Load from Link without a party
    // A found order that cannot be read empties the number, the prefix focused.
    bool clearUnreadOnSearch = true;
    bool prefixAfterDelete = true;
    bool gridFocusAfterLink = true;
    std::string printCode = "(CmdPrint Click) ";
    std::string keyDownCode = "(FG KeyDown) ";
};

class OrderFrame : public OrderKindFrame, public LinkCaller {
public:
    // fg columns of the order lines.
    enum Col {
        cSr,
        cCode,
        cName,
        cUnit,
        cQty,
        cRate,
        cAddRate,
        cAddVal,
        cAmount,
        cDiscRate,
        cDiscVal,
        cEDRate,
        cEDVal,
        cSubTotal,
        cTaxType,
        cTaxRate,
        cTaxVal,
        cTotal,
        cUnitId,
        cPrdId,
        cLnkNew2,
        cLnkNew1,
        cPending = 24
    };
    // fgTerm and fgExtra columns.
    enum {
        tSr = TermsGrid::tSr,
        tName = TermsGrid::tName,
        tValue = TermsGrid::tValue,
        tId = TermsGrid::tId,
        tCount = TermsGrid::tCount
    };
    enum { xSr, xName, xValue, xId, xValid, xCount };

    KV_CONTROL(ui::Label, lblPrefix, "Prefix");
    KV_CONTROL(ui::TextBox, TxtDocPrefix);
    KV_CONTROL(ui::Label, lblNo, "Order No");
    KV_CONTROL(ui::TextBox, TxtDocNo);
    KV_CONTROL(ui::CommandButton, cmdDown, series::kDownCaption);
    KV_CONTROL(ui::CommandButton, cmdUp, series::kUpCaption);
    KV_CONTROL(ui::Label, lblDate, "Date");
    KV_CONTROL(ui::DatePicker, DTPOrder);
    KV_CONTROL(ui::Label, lblParty, "Account");
    KV_CONTROL(ui::TextBox, TxtParty);
    KV_CONTROL(ui::ComboBox, CboParty);
    KV_CONTROL(ui::CheckBox, ChOpen, "Open Quantity");
    KV_CONTROL(ui::CommandButton, CmdLink, "Load from Lin&k");
    KV_CONTROL(ui::Label, lblRemarks, "Remarks");
    KV_CONTROL(ui::TextBox, txtRemarks);
    KV_CONTROL(ui::Label, lblET, "Education Cess");
    KV_CONTROL(ui::TextBox, TxtETRate);
    KV_CONTROL(ui::TextBox, TxtETVal);
    KV_CONTROL(ui::FlexGrid, fg);
    KV_CONTROL(ui::Label, lblTerm, "Terms && Conditions");
    KV_CONTROL(ui::FlexGrid, fgTerm);
    KV_CONTROL(ui::FlexGrid, fgExtra);
    KV_CONTROL(ui::TextBox, txtGrid);
    KV_CONTROL(ui::TextBox, txtValue);
    KV_CONTROL(ui::ComboBox, CboPrd);
    KV_CONTROL(ui::ComboBox, cmbPrdCode);
    KV_CONTROL(ui::ComboBox, CboUnit);
    KV_CONTROL(ui::ComboBox, CboTax);
    KV_CONTROL(ui::ComboBox, CboTerm);
    KV_CONTROL(ui::TextBox, TxtExtra);
    KV_CONTROL(ui::Label, lblTotal, "Total :");
    KV_CONTROL(ui::Label, lblQtyCap, "Quantity");
    KV_CONTROL(ui::Label, lblTotQty);
    KV_CONTROL(ui::Label, lblAmtCap, "Amount");
    KV_CONTROL(ui::Label, lblTotAmt);
    KV_CONTROL(ui::Label, lblDiscCap, "Discount");
    KV_CONTROL(ui::Label, lblTotDisc);
    KV_CONTROL(ui::Label, lblEDCap, "ED Val");
    KV_CONTROL(ui::Label, lblTotED);
    KV_CONTROL(ui::Label, lblStaxCap, "STaxVal");
    KV_CONTROL(ui::Label, lblTotStax);
    KV_CONTROL(ui::Label, lblNetCap, "Total Amount");
    KV_CONTROL(ui::Label, LblNetAmt);
    KV_CONTROL(ui::Label, lblNet1Cap, "Net Amount");
    KV_CONTROL(ui::Label, LblNetAmt1);
    KV_CONTROL(ui::CommandButton, cmdNew, "&New");
    KV_CONTROL(ui::CommandButton, cmdEdit, "&Edit");
    KV_CONTROL(ui::CommandButton, cmdSave, "&Save");
    KV_CONTROL(ui::CommandButton, cmdSavePrint, "S&ave && Print");
    KV_CONTROL(ui::CommandButton, cmdDelete, "&Delete");
    KV_CONTROL(ui::CommandButton, cmdSearch, "Sea&rch");
    KV_CONTROL(ui::CommandButton, CmdPrint, "&Print");
    KV_CONTROL(ui::CommandButton, cmdCancel, "&Cancel");
    KV_CONTROL(ui::CommandButton, cmdClose, "C&lose");

    bool IsNewOrder() const { return newDoc_; }
    // "1" an ordinary order, "2" one built from earlier documents.
    const std::string& LinkStatus() const { return linkStatus_; }
    long DrawnHeaderKey() const { return lnkTrn1Id_; }
    const orders::OrderSettings& Settings() const { return settings_; }
    const OrderSetup& Setup() const { return setup_; }
    bool FieldsRequired() const { return required_; }

    // The order as the controls hold it.
    orders::SalesOrder Doc() const;

    // The pending-line picker's Done: the order's lines become the ticked ones.
    void ShowGrid(ui::ProgressBar& Pg) override;

protected:
    OrderFrame(std::string formName, OrderSetup setup);

    // A second pair of party boxes of the kind (the customer).
    void AddPartyBoxes(ui::TextBox& code, ui::ComboBox& name, std::string noun, bool fixedByLink);
    // Controls disabled while an order is edited.
    void SetNotInEdit(std::initializer_list<ui::Control*> controls);

    ui::layout::Node NumberRow();
    ui::layout::Node FooterRow();
    ui::layout::Node ButtonRow();

    void Form_Load() override;

    document::DocFiles Files() const;
    document::DocScope Scope() const;
    void KindStateShown(State s) override;
    // Shows the order of the key; false when it has no lines or failed.
    bool ShowDocOf(long key) override;
    // The account or customer of the key into its boxes.
    void ShowParty(const PartyBoxes& boxes, long actId);
    const PartyBoxes& Account() const { return parties_.front().boxes; }
    const PartyBoxes& Boxes(std::size_t index) const { return parties_.at(index).boxes; }

    // ---- the kind's hooks ----
    // Once at load: the kind's own lists.
    virtual void FillKindLists() {}
    // The kind's fields back to their start (SetDefaults).
    virtual void ClearKind() {}
    // The kind's header fields of a shown order.
    virtual void ShowKindHeader(const orders::SalesOrder&) {}
    virtual void ReadKindHeader(orders::SalesOrder&) const {}
    // The footer totals from the lines.
    virtual void CalNet() {}
    // The education cess boxes' keys and changes, which run CalNet.
    void SetCessBoxes();

    // ---- the line grid ----
    // A line of the grid as its cells hold it, and back into its cells.
    orders::OrderLine LineAt(int row) const;
    void ShowLine(int row, const orders::OrderLine& line);
    std::vector<orders::OrderLine> GridLines() const;
    const ui::LineColumns<orders::OrderLine>& LineTable() const;
    // Removes the row, moving the rows below up with their cells but the
    // number, and works the totals out again (ZQGridRemRow).
    void RemoveRow(ui::FlexGrid& grid, int firstRow, int lastRow, int lastCol);
    // Enter committed the open editor: the editors' own leaving skips its commit.
    bool blnEnterDone = false;
    // ---- the grid's events (OrderFrame_grid.cpp), wired once the kind set its columns ----
    void WireLineGrid();
    virtual void Fg_KeyPress(int& KeyAscii) = 0;
    // Whether the row may be left: the kind's line check with its message.
    bool ZQGridRowValid(int row);
    virtual document::Check CheckGridLine(const orders::OrderLine& line) const = 0;
    // ---- the column table's hooks both kinds share ----
    // The number cells up to the last, the product name, the unit list and the
    // tax type; the kind then adds its own.
    void WireColumns(std::vector<ui::GridColumn>& cols, int lastNumberCol, int taxTypeCol);
    // A list laid over its cell of the line opens on the line's product or unit.
    void OpenListOnLine(ui::ComboBox& box, int col, int idCol);
    virtual bool IsNumberCell(int col) const = 0;
    // The kind's arithmetic of a number cell; `typed` false for an emptied editor.
    virtual orders::CellResult EnterNumber(orders::OrderLine& line, int col, double value,
                                           bool typed) const = 0;
    // The error code a number cell's check shows.
    virtual std::string NumberCheckCode(int col) const = 0;
    virtual void SetLineTax(orders::OrderLine& line, const std::string& type) const = 0;
    virtual void SetLinesOpen(std::vector<orders::OrderLine>& lines, bool open) const = 0;
    void NumberCell_Validate(int col, int row, std::string& text, bool& Cancel);
    void NumberCell_Write(int col, int row, const std::string& text);
    void Tax_Write(int row, const std::string& text);
    void ChOpen_Click();
    // What a passing check worked out, for the write that follows it.
    orders::OrderLine checked_;
    // The row's line with the product: its code when taken by name, its unit,
    // and the party's rate of the kind (rules/Rates.h) in `rate`.
    orders::OrderLine ProductLine(int row, long prdId, bool byName, int rateKind, double& rate) const;
    // A product on the entry row: a new entry row below it.
    void AddEntryRowAfterProduct();
    // The cess rate of the first line's product into its box, and the footer again.
    void CessOfFirstLine();
    // The cess the footer worked out into its boxes.
    void ShowWorkedCess(bool valSet, double val, bool rateSet, double rate);
    virtual int UnitIdCol() const { return cUnitId; }
    void Fg_KeyDown(int& KeyCode);
    void Fg_EnterCell();
    void Unit_Validate(int row, std::string& text, bool& Cancel);
    void Unit_Write(int row, const std::string& text);
    void CboUnit_Left(bool& Cancel);
    // The key rules both kinds ask first, in their order; false when the key was dealt with.
    bool GridKeyGoesOn(int& KeyAscii, int amountCol);
    bool RefuseGridKey(int& KeyAscii, const std::string& text, const char* title);
    // The product's taxes at the order date.
    orders::TaxRateOf TaxesOf(long prdId) const;
    // A checked cell taken, or its refusal's message shown.
    static bool CellTaken(orders::CellResult result);
    // ---- the product cells, by code and by name (the kind places the line) ----
    virtual void PlaceProductAt(int row, long prdId, bool byName) = 0;
    virtual int PrdIdCol() const { return cPrdId; }
    // A product name or code emptied: the row goes unless it is the entry row.
    void EmptiedProduct(int row, std::initializer_list<int> cols);
    void Code_Validate(int row, std::string& text, bool& Cancel);
    void Code_Write(int row, const std::string& text);
    void Name_Validate(int row, std::string& text, bool& Cancel);
    void Name_Write(int row, const std::string& text);
    void CboPrd_Left(bool& Cancel);
    // The product of a typed name; none after the notice that the master has not got it.
    std::optional<masters::ProductRef> KnownProduct(const std::string& name) const;
    // A cell's check: the key find gives (0: none, after its notice) is kept
    // for the write; a failure shows its box under the code. Both keep the editor open.
    void FindForWrite(const char* failureCode, bool& Cancel, const std::function<long()>& find);
    long foundId_ = 0;
    // A cell editor's commit is under way.
    bool committing_ = false;
    int lngRowLeft = 0;
    // How the cess follows (orders::kCessAny, kCessFromRate, kCessFromValue),
    // and the cess rate and value last taken into the totals.
    int intCessMode = -1;
    double dblETRate = -1, dblETVal = -1;
    bool blnLinked = false;
    // ---- for the kind's Search, Edit, Delete, Print and link load ----
    // The stored prefix and number of the order in hand back into their boxes.
    void PutBackNumber() override;
    void HideEditors() override;
    series::SeriesWalk& Walk() { return walk_; }
    void SetNewOrder(bool on) { newDoc_ = on; }
    // After a delete, whether or not it went through: idle, an open series read again.
    void ResetAfterDelete();
    // Lines were loaded from links under the definition: linked from now on.
    void SetLinked(long agQDefId);
    // The order as typed checked and saved, the window back to idle showing
    // its number, and with thenPrint the print dialog; false when refused or failed.
    bool SaveTyped(bool thenPrint);
    virtual void SaveOrder(bool thenPrint) { (void)thenPrint; }
    // Search, Edit, Delete and Print (OrderFrame_search.cpp); Load from Link (OrderFrame_link.cpp).
    void SearchOrder();
    void EditOrder();
    void DeleteOrder();
    void PrintOrder();
    void LoadFromLink();
    // ---- the kind's part of a line loaded from links ----
    virtual orders::OrderLine PickedLine(const orders::LinkPick& pick) const = 0;
    // The cells the kind writes otherwise than its line shows, the picker's quantity text as it came.
    virtual void PickedCells(int row, const std::string& qtyText) = 0;
    // Lines were loaded.
    virtual void LinesPicked() {}
    // Where the focus goes after Load from Link, loaded or not.
    virtual ui::Control& AfterLinkFocus() = 0;
    // ShowGrid appended a line since Load from Link was pressed.
    bool blnLinkLoaded = false;

private:
    void SetProp();
    void FillLists();
    void BuildGrids();
    void GetSettings();
    void SetDefaults() override;
    void ResetExtras();
    document::DocKind Docs() const override;
    void ClearForNew() override;
    void Close_Click();
    void DispInfo(const orders::SalesOrder& o);
    void DispBody(const orders::SalesOrder& o);
    PartyBoxes PartyFor(ui::TextBox& code, ui::ComboBox& name, std::string noun) const;
    // The terms and extra-field grids' keys, editors and row check (OrderSideGrids.cpp).
    void WireSideGrids();
    void FgExtra_KeyPress(int& KeyAscii);
    void TxtExtra_KeyDown(int& KeyCode);
    TermsGrid terms_{fgTerm, CboTerm};

    const OrderSetup setup_;
    std::vector<ui::Control*> notInEdit_;
    orders::OrderSettings settings_;
    bool required_ = false;
    std::string linkStatus_ = "1";
    long agQDefId_ = 0, lnkTrn1Id_ = 0;
    std::uint64_t stamp_ = 0;  // the shown order's digest as loaded
};
