/*
 * Drives the order entry form shared by the order kinds, whose differences come in through
 * OrderSetup and the kind hooks. The constructor wires the controls and builds the grids;
 * Form_Load then fills lists, defaults and settings. A saved order travels from LoadOrder through
 * DispInfo and DispBody to the screen, and Doc gathers the screen back into a SalesOrder.
 * linkStatus_, newDoc_ and lngTrnId tell which order is on screen and how it came about. Product
 * cells are checked by a Validate step that leaves the id in foundId_ for the Write step after it.
 */
#include "orders/OrderFrame.h"

#include "document/core/DocContext.h"
#include "document/core/DocStateView.h"
#include "masters/Lookups.h"
#include "orders/OrderLines.h"
#include "platform/base/Text.h"
#include "platform/ui/LineColumns.h"
#include "rules/LinkSteps.h"
#include "rules/MasterAdds.h"
#include "rules/Orders.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "shell/QAUtil01.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"
#include "shell/YearNotices.h"

using namespace ui;
using orders::OrderLine;
using orders::SalesOrder;

namespace {

using enum OrderFrame::Col;

// The quantity column is not bound: it reads "Open" on an open line.
const LineColumns<OrderLine> kLines{
    {cSr, &OrderLine::srNo},
    {cCode, &OrderLine::prdCode},
    {cName, &OrderLine::prdName},
    {cUnit, &OrderLine::unitName},
    {cRate, &OrderLine::rate, 2},
    {cAddRate, &OrderLine::add1Rate, 2},
    {cAddVal, &OrderLine::add1Val, 2},
    {cAmount, &OrderLine::amount, 2},
    {cDiscRate, &OrderLine::disc1Rate, 2},
    {cDiscVal, &OrderLine::disc1Val, 2},
    {cEDRate, &OrderLine::edRate, 2},
    {cEDVal, &OrderLine::edVal, 2},
    {cSubTotal, &OrderLine::subTotal, 2},
    {cTaxType, &OrderLine::taxType},
    {cTaxRate, &OrderLine::sTaxRate, 2},
    {cTaxVal, &OrderLine::sTaxVal, 2},
    {cTotal, &OrderLine::total, 2},
    {cUnitId, &OrderLine::unitId},
    {cPrdId, &OrderLine::prdId},
    {cLnkNew2, &OrderLine::lnkNew2Id},
    {cLnkNew1, &OrderLine::lnkNew1Id},
    {cPending, &OrderLine::pending},
};

// The way out for a quantity; LineAt and Doc turn the cell back into a number with OrderLineQty,
// which has to understand the word "Open".
std::string QtyCell(double qty) { return IsOpenOrderQty(qty) ? "Open" : NumberCell(qty, -1); }

void DropApostrophe(int& KeyAscii) {
    if (KeyAscii == '\'') KeyAscii = 0;
}

std::string Amount(double v) { return FormatDec(v, 2); }

}  // namespace

// The base class is built before setup_, so the handlers given to it read setup_ only when they
// run. The search title is needed at once and is therefore taken from the parameter, which is
// still whole because it is moved into setup_ afterwards.
OrderFrame::OrderFrame(std::string formName, OrderSetup setup)
    : OrderKindFrame(
          std::move(formName),
          {.read =
               [this] { return orders::OrderSeries(Files(), Scope(), setup_.docId, TxtDocPrefix.Text()); },
           .numberShown = [this] { return TxtDocNo.Text(); },
           .show = [this](long key) { ShowSaved(key); },
           .none =
               [this](series::Step) {
                   // Clearing comes first, since SetDefaults then fills in what an empty form must
                   // still show, such as the prefix.
                   ClearForm(*this);
                   SetDefaults();
               },
           .texts = {.last = "Last Order of the series",
                     .first = "First order of the series",
                     .none = "No records",
                     .noneTitle = setup.searchTitle}}),
      setup_(std::move(setup)) {
    SetCaption(setup_.caption);
    SetOrderControls({.prefix = &TxtDocPrefix,
                      .number = &TxtDocNo,
                      .up = &cmdUp,
                      .down = &cmdDown,
                      .date = &DTPOrder,
                      .lines = &fg,
                      .terms = &fgTerm,
                      .newDoc = &cmdNew,
                      .edit = &cmdEdit,
                      .remove = &cmdDelete,
                      .search = &cmdSearch,
                      .print = &CmdPrint,
                      .savePrint = &cmdSavePrint,
                      .save = &cmdSave,
                      .cancel = &cmdCancel,
                      .close = &cmdClose},
                     setup_.newQuestion, "(TxtDocPrefix Vaidate) ");
    TxtDocNo.SetMaxLength(8);
    TxtDocPrefix.KeyPress = DropApostrophe;
    // The last argument ties these boxes to the link status: the party of an order built from
    // links is fixed.
    AddPartyBoxes(TxtParty, CboParty, setup_.partyNoun, true);
    cmdEdit.Click = [this] { EditOrder(); };
    // An order is dated inside the open year: a date outside it moves to the
    // nearer bound, with its notice.
    DTPOrder.Validate = [this](bool&) {
        try {
            const WorkingContext& c = Ctx();
            DTPOrder.SetValue(FitDateToYear(c.dtYrFr, c.dtYrTo, DTPOrder.Value()));
        } catch (const std::exception& e) {
            ShowLibraryInfoBox("(DTPOrder Validate) ", e);
        }
    };
    // Both save buttons run the same SaveOrder; the flag is the only difference between them.
    cmdSave.Click = [this] { SaveOrder(false); };
    cmdSavePrint.Click = [this] { SaveOrder(true); };
    cmdDelete.Click = [this] { DeleteOrder(); };
    cmdSearch.Click = [this] { SearchOrder(); };
    CmdPrint.Click = [this] { PrintOrder(); };
    CmdLink.Click = [this] { LoadFromLink(); };
    cmdCancel.Click = [this] { ResetToIdle(); };
    cmdClose.Click = [this] { Close_Click(); };

    BuildGrids();
    header_ = {&DTPOrder,   &TxtParty,  &CboParty, &ChOpen, &CmdLink,
               &txtRemarks, &TxtETRate, &TxtETVal, &fgExtra};
}

// The test reads linkStatus_ each time it is asked, so the boxes follow SetLinked and DispInfo
// without being set up again. With fixedByLink false the function stays empty.
void OrderFrame::AddPartyBoxes(TextBox& code, ComboBox& name, std::string noun, bool fixedByLink) {
    // Dead while the order is built from links.
    std::function<bool()> fixed;
    if (fixedByLink) fixed = [this] { return linkStatus_ == "2"; };
    AddParty(PartyFor(code, name, std::move(noun)), std::move(fixed));
}

// Holds pointers to the two boxes, so they must outlive the result; the form's own controls do.
PartyBoxes OrderFrame::PartyFor(TextBox& code, ComboBox& name, std::string noun) const {
    return {.code = &code,
            .name = &name,
            .noun = std::move(noun),
            .group = setup_.partyGroup,
            .preset = PartyPreset::Order(),
            .noticeTitle = ""};
}

// Adds to the list, so several calls build it up together; KindStateShown disables what is in it.
void OrderFrame::SetNotInEdit(std::initializer_list<Control*> controls) {
    notInEdit_.insert(notInEdit_.end(), controls.begin(), controls.end());
}

layout::Node OrderFrame::NumberRow() {
    return layout::Row({layout::Field(lblPrefix, TxtDocPrefix), layout::Field(lblNo, TxtDocNo),
                        layout::Item(cmdDown), layout::Item(cmdUp), layout::Field(lblDate, DTPOrder),
                        layout::Stretch()});
}

layout::Node OrderFrame::FooterRow() {
    return layout::Row({layout::Item(lblTotal), layout::Field(lblQtyCap, lblTotQty),
                        layout::Field(lblAmtCap, lblTotAmt), layout::Field(lblDiscCap, lblTotDisc),
                        layout::Field(lblEDCap, lblTotED), layout::Field(lblStaxCap, lblTotStax),
                        layout::Field(lblNetCap, LblNetAmt), layout::Field(lblNet1Cap, LblNetAmt1)});
}

layout::Node OrderFrame::ButtonRow() {
    return layout::Buttons({layout::Item(cmdNew), layout::Item(cmdEdit), layout::Item(cmdSave),
                            layout::Item(cmdSavePrint), layout::Item(cmdDelete), layout::Item(cmdSearch),
                            layout::Item(CmdPrint), layout::Item(cmdCancel), layout::Item(cmdClose)});
}

document::DocFiles OrderFrame::Files() const { return document::CurrentDocFiles(); }
document::DocScope OrderFrame::Scope() const { return document::CurrentDocScope(); }

// ---- load -----------------------------------------------------------------------------

void OrderFrame::Form_Load() {
    try {
        Move(0, 0, setup_.width, setup_.height);
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(Form Load) ", e);
    }
    // The order matters: the editors and lists are set up first, then everything is cleared and
    // disabled, and SetDefaults afterwards enables again the buttons an idle form needs and fills
    // in the prefix.
    SetProp();
    FillLists();
    ClearDisableControls(*this);
    SetDefaults();
    docState = State::Idle;
    GetSettings();
    try {
        // When this check fails the message is shown and required_ keeps its earlier value.
        required_ = IsDocValid(static_cast<std::int16_t>(Scope().newId), orders::kOrderClass,
                               static_cast<std::int16_t>(setup_.docId));
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(Form Load) ", e);
    }
}

// Each grid first takes its captions, widths and alignment from a format string; these are then
// read back into GridColumn entries that add the editors. The number of line columns is the number
// of entries in colKinds.
void OrderFrame::BuildGrids() {
    fg.SetFormatString(setup_.gridFormat);
    fg.SetCols(static_cast<int>(setup_.colKinds.size()));
    std::vector<GridColumn> columns;
    for (int c = 0; c < fg.Cols(); ++c) {
        // A column in the hidden range gets width 0, which wins over the special width of the name
        // column; the others keep the width of the format string. With a range of 17 to 21,
        // columns 17 and 21 are both hidden.
        GridColumn col{.caption = fg.TextMatrix(0, c),
                       .width = c >= setup_.firstHiddenCol && c <= setup_.lastHiddenCol ? 0
                                : c == cName && setup_.nameColWidth > 0                 ? setup_.nameColWidth
                                                                                        : fg.ColWidth(c),
                       .alignment = fg.ColAlignment(c)};
        // Column 0 is treated as kind 3 whatever colKinds says, so the serial number has no
        // editor. Kind 0 is free text, 1 takes numbers, 2 opens a list and the rest are read-only.
        switch (c == 0 ? 3 : setup_.colKinds[static_cast<std::size_t>(c)]) {
            case 0:
                col.editor = CellEditor::Text;
                break;
            case 1:
                col.editor = CellEditor::Text;
                col.keys = CellKeys::Number;
                break;
            case 2:
                col.editor = CellEditor::Combo;
                // A list column other than code, name and unit gets the tax list, so a new list
                // column needs its own case here.
                col.combo = c == cCode ? &cmbPrdCode : c == cName ? &CboPrd : c == cUnit ? &CboUnit : &CboTax;
                break;
            default:
                break;
        }
        columns.push_back(std::move(col));
    }
    fg.SetColumns(std::move(columns), &txtGrid);
    // The heading and one empty line to type in; the last row of the grid is the entry line from
    // here on.
    fg.SetRows(2);
    fg.SetTextMatrix(1, cSr, "1");

    fgTerm.SetFormatString(
        "Sr.No|Terms                                  |Value                                    |   ");
    fgTerm.SetCols(tCount);
    fgTerm.SetColumns({{.caption = fgTerm.TextMatrix(0, tSr), .width = fgTerm.ColWidth(tSr)},
                       {.caption = fgTerm.TextMatrix(0, tName),
                        .width = fgTerm.ColWidth(tName),
                        .editor = CellEditor::Combo,
                        .combo = &CboTerm},
                       {.caption = fgTerm.TextMatrix(0, tValue),
                        .width = fgTerm.ColWidth(tValue),
                        .editor = CellEditor::Text},
                       {.caption = "", .width = 0}},
                      &txtValue);
    // As in the line grid, a heading and one empty row.
    fgTerm.SetRows(2);
    fgTerm.SetTextMatrix(1, tSr, "1");

    fgExtra.SetFormatString(
        "Sr.|Field Name                             |Field Value                                    |Field "
        "Id|Valid|");
    fgExtra.SetCols(xCount);
    fgExtra.SetColumns({{.caption = fgExtra.TextMatrix(0, xSr), .width = fgExtra.ColWidth(xSr)},
                        {.caption = fgExtra.TextMatrix(0, xName), .width = fgExtra.ColWidth(xName)},
                        {.caption = fgExtra.TextMatrix(0, xValue),
                         .width = fgExtra.ColWidth(xValue),
                         .editor = CellEditor::Text},
                        {.caption = fgExtra.TextMatrix(0, xId), .width = 0},
                        {.caption = fgExtra.TextMatrix(0, xValid), .width = 0}},
                       &TxtExtra);
    // Only the heading; ResetExtras and DispBody add the field rows.
    fgExtra.SetRows(1);
    WireSideGrids();
}

void OrderFrame::SetProp() {
    try {
        for (Label* l :
             {&lblTotQty, &lblTotAmt, &lblTotDisc, &lblTotED, &lblTotStax, &LblNetAmt, &LblNetAmt1})
            l->SetTag("val");
        for (Control* c : {static_cast<Control*>(&TxtExtra), static_cast<Control*>(&CboPrd),
                           static_cast<Control*>(&CboUnit), static_cast<Control*>(&CboTerm),
                           static_cast<Control*>(&txtGrid), static_cast<Control*>(&txtValue),
                           static_cast<Control*>(&CboTax), static_cast<Control*>(&fg)})
            c->SetTag("NOENTER");
        // Rows are at least as high as the control laid over them, so an open editor does not
        // spill over the next row.
        fg.SetRowHeightMin(CboPrd.Height());
        fgTerm.SetRowHeightMin(CboTerm.Height());
        fgExtra.SetRowHeightMin(TxtExtra.Height());
        // Products are typed by code, or chosen from the code list.
        GridColumn& code = fg.Column(cCode);
        // The code list needs both the kind's sales settings and the option set to 1; otherwise
        // the code is typed, and the list that BuildGrids may have attached is taken off.
        if (setup_.salesSettings && Ctx().intPrdByCode == 1) {
            code.editor = CellEditor::Combo;
            code.combo = &cmbPrdCode;
        } else {
            code.editor = CellEditor::Text;
            code.combo = nullptr;
        }
        // Set again, so that the code list is laid over its cells as an editor.
        const int rows = fg.Rows();
        // A copy is handed back, because SetColumns replaces the very list it was read from. The
        // row count is noted before and set again after, so that it survives the change.
        std::vector<GridColumn> columns = fg.Columns();
        fg.SetColumns(std::move(columns), &txtGrid);
        fg.SetRows(rows);
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(SetProp) ", e);
    }
}

// One try block holds all the lists: when a read fails, its message is shown and the lists after
// it are not filled.
void OrderFrame::FillLists() {
    try {
        const document::DocFiles files = Files();
        const int newId = Scope().newId;
        CboTax.Clear();
        // The numbers 1 and 2 are stored with the entries; VAT is preselected through index 0.
        AddComboItem(CboTax, "VAT", 1);
        AddComboItem(CboTax, "CST", 2);
        CboTax.SetListIndex(0);
        CboParty.Clear();
        AddComboItems(CboParty,
                      masters::AccountNames(files.cnMst, newId, masters::Only(masters::kPartyKinds)));
        CboPrd.Clear();
        cmbPrdCode.Clear();
        // Both product lists are filled in one pass with the same ids, so an entry has the same
        // position in the name list as in the code list.
        for (const masters::ProductRef& p : masters::Products(files.cnMst, newId)) {
            AddComboItem(CboPrd, p.name, p.id);
            AddComboItem(cmbPrdCode, p.code, p.id);
        }
        CboTerm.Clear();
        AddComboItems(CboTerm, orders::TermList(files.cnMst));
        CboUnit.Clear();
        AddComboItems(CboUnit, masters::UnitList(files.cnMst));
        FillKindLists();
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(Populating combo) ", e);
    }
}

void OrderFrame::GetSettings() {
    // Kinds without sales settings keep settings_ as it was initialised.
    if (!setup_.salesSettings) return;
    try {
        settings_ = orders::ReadOrderSettings(Files().cnSet, Scope().newId);
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(GetSettings) ", e);
    }
    // Stands outside the try block, so after a failed read it goes by whatever settings_ holds.
    // Where orders carry no number, the number box shrinks and the prefix takes up the room.
    if (settings_.noDocumentNumber) {
        TxtDocNo.SetWidth(300);
        TxtDocNo.SetLeft(3300);
        TxtDocPrefix.SetWidth(2000);
    }
}

// The edits are called off before their controls are hidden. CboPrd_Left tests whether the name
// list is visible, so a list hidden here no longer places a product on its way out.
void OrderFrame::HideEditors() {
    fg.CancelEdit();
    fgTerm.CancelEdit();
    fgExtra.CancelEdit();
    for (Control* c :
         {static_cast<Control*>(&txtGrid), static_cast<Control*>(&txtValue), static_cast<Control*>(&CboPrd),
          static_cast<Control*>(&cmbPrdCode), static_cast<Control*>(&CboUnit), static_cast<Control*>(&CboTax),
          static_cast<Control*>(&CboTerm), static_cast<Control*>(&TxtExtra)})
        c->SetVisible(false);
}

// Brings fields and buttons back to an idle form with no order. It resets the state but does not
// empty the line and term grids, which is why ClearForm or a like step goes before it.
void OrderFrame::SetDefaults() {
    try {
        SetCaption(setup_.caption);
        for (Control* c : {static_cast<Control*>(&cmdNew), static_cast<Control*>(&cmdUp),
                           static_cast<Control*>(&cmdDown), static_cast<Control*>(&cmdSearch),
                           static_cast<Control*>(&cmdCancel), static_cast<Control*>(&cmdClose),
                           static_cast<Control*>(&TxtDocNo), static_cast<Control*>(&TxtDocPrefix)})
            c->SetEnabled(true);
        HideEditors();
        for (const FramedParty& p : parties_) {
            p.boxes.name->SetText("");
            // The Tag holds the account id that Doc reads as the party, so a leftover would be
            // saved with the next order.
            p.boxes.code->SetTag("");
        }
        TxtETRate.SetText("0.00");
        intCessMode = -1;
        // The cess boxes take no minus sign, so -1 cannot equal a typed figure, and the first one
        // typed counts as a change in SetCessBoxes.
        dblETRate = dblETVal = -1;
        blnEnterDone = false;
        blnLinked = false;
        lngRowLeft = 0;
        ClearKind();
        lngTrnId = 0;
        newDoc_ = false;
        partyAdding_ = false;
        // "1" stands for an order entered by hand here; "2" is set when it is built from links.
        linkStatus_ = "1";
        agQDefId_ = lnkTrn1Id_ = 0;
        RememberNumber("", 0);
        stamp_ = 0;
        docState = State::Idle;
        ResetExtras();
        // Proposes the prefix of the latest order. It comes last, so a failure in this query
        // leaves the rest of the defaults in place.
        TxtDocPrefix.SetText(orders::LatestOrderPrefix(Files(), Scope(), setup_.docId));
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(SetFormDefault) ", e);
    }
}

void OrderFrame::ResetExtras() {
    fgExtra.SetRows(1);
    int row = 0;
    for (const orders::OrderExtra& f : orders::OrderExtraFields(Files().cnMst, Scope().newId, setup_.docId)) {
        // Raises row first and then adds one for the heading: the first field makes row 1 and a
        // grid of two rows.
        fgExtra.SetRows(++row + 1);
        fgExtra.SetTextMatrix(row, xSr, std::to_string(row));
        fgExtra.SetTextMatrix(row, xName, f.name);
        fgExtra.SetTextMatrix(row, xId, std::to_string(f.fieldId));
        fgExtra.SetTextMatrix(row, xValid, f.valid);
    }
}

void OrderFrame::KindStateShown(State s) {
    // Disables only; leaving the editing state does not enable these controls here.
    if (s == State::Editing)
        for (Control* c : notInEdit_) c->SetEnabled(false);
}

// ---- numbering and the series -----------------------------------------------------------

document::DocKind OrderFrame::Docs() const { return orders::OrderDocs(Scope(), setup_.docId); }

void OrderFrame::PutBackNumber() {
    // No saved order is on screen, so there is no number to return to. Only kinds with emptyOnNo
    // then have the boxes reset.
    if (lngTrnId <= 0) {
        if (setup_.emptyOnNo) PutBackShown(false);
        return;
    }
    PutBackShown(true);
}

void OrderFrame::ClearForNew() {
    SetDefaults();
    // The serials of the first entry lines are written again, since clearing the form may have
    // emptied them.
    fg.SetTextMatrix(1, cSr, "1");
    fgTerm.SetTextMatrix(1, tSr, "1");
}

void OrderFrame::ResetAfterDelete() {
    ClearToIdle();
    newDoc_ = false;
    // The series is read again, so that stepping up and down no longer counts on the deleted
    // order.
    walk_.Reread();
}

// Marks the order as built from links. The status "2" makes the party boxes dead, goes with Doc
// into the saved order, and later makes CheckEditOrder refuse an edit.
void OrderFrame::SetLinked(long agQDefId) {
    agQDefId_ = agQDefId;
    linkStatus_ = "2";
    blnLinked = true;
    SetCaption(setup_.linkedCaption);
}

void OrderFrame::Close_Click() { CloseAsked("Are you sure to Quit?", vbYesNo + vbQuestion, ""); }

// ---- parties --------------------------------------------------------------------------

void OrderFrame::ShowParty(const PartyBoxes& boxes, long actId) {
    // The Tag keeps the id that Doc reads back as the party. An id of 0 or less empties the Tag
    // and both boxes; an id whose account is not found keeps the Tag but shows blank boxes.
    boxes.code->SetTag(actId > 0 ? std::to_string(actId) : "");
    const auto a = actId > 0 ? masters::AccountById(Files().cnMst, actId) : std::nullopt;
    boxes.code->SetText(a ? a->code : "");
    boxes.name->SetText(a ? a->name : "");
}

// ---- showing an order -------------------------------------------------------------------

bool OrderFrame::ShowDocOf(long key) {
    // The order is loaded in full before any control is touched, so a failed read or a missing key
    // returns false with the screen as it was.
    std::optional<SalesOrder> o;
    try {
        o = orders::LoadOrder(Files(), Scope(), key);
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(DispInfo) ", e);
        return false;
    }
    if (!o) return false;
    DispInfo(*o);
    return true;
}

void OrderFrame::DispInfo(const SalesOrder& o) {
    try {
        // Set in the copying case too, where it holds the key of the order copied from; Doc
        // therefore goes by newDoc_ and not by this key.
        lngTrnId = o.head.key;
        // Copying an old order into a new one keeps the new order's number, date and status.
        if (!document::Entering(docState)) {
            TxtDocPrefix.SetText(o.head.docPref);
            TxtDocNo.SetText(std::to_string(o.head.docNo));
            DTPOrder.SetValue(o.head.docDate);
            linkStatus_ = o.head.status;
            blnLinked = linkStatus_ == "2";
            lnkTrn1Id_ = o.lnkTrn1Id;
            RememberNumber(o.head.docPref, o.head.docNo);
            stamp_ = o.stamp;
        }
        ShowParty(Account(), o.head.partyId);
        ShowKindHeader(o);
        TxtETRate.SetText(Amount(o.etRate));
        TxtETVal.SetText(Amount(o.etVal));
        txtRemarks.SetText(o.remarks);
        ChOpen.SetValue(o.open ? vbChecked : vbUnchecked);
        // Uses linkStatus_ and not the loaded order's status, because in a copy the new order
        // keeps its own.
        SetCaption(linkStatus_ == "2" ? setup_.linkedCaption : setup_.caption);
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(DispInfo) ", e);
    }
    // Outside the try block, so the lines are still shown when a header field has failed.
    DispBody(o);
}

void OrderFrame::DispBody(const SalesOrder& o) {
    try {
        HideEditors();
        LineTable().ShowLines(fg, o.lines);
        // The quantity is not in the column table, so it is written separately; line i stands in
        // row i + 1 below the heading.
        for (std::size_t i = 0; i < o.lines.size(); ++i)
            fg.SetTextMatrix(static_cast<int>(i) + 1, cQty, QtyCell(o.lines[i].qty));
        // Numbers the empty entry line at the bottom: in a grid of five rows it is row 4 and gets
        // "4".
        fg.SetTextMatrix(fg.Rows() - 1, cSr, std::to_string(fg.Rows() - 1));
        // The cess boxes keep the saved figures, so a saved order comes back as saved.
        const int mode = intCessMode;
        intCessMode = orders::kCessAsStored;
        CalNet();
        // The mode held before is put back, so showing an order does not change which cess box
        // leads.
        intCessMode = mode;

        ShowTerms(o.terms);

        // These rows come from the order itself and replace the blank ones that ResetExtras made.
        fgExtra.SetRows(static_cast<int>(o.extras.size()) + 1);
        int row = 0;
        for (const orders::OrderExtra& f : o.extras) {
            ++row;
            fgExtra.SetTextMatrix(row, xSr, std::to_string(row));
            fgExtra.SetTextMatrix(row, xName, f.name);
            fgExtra.SetTextMatrix(row, xValue, f.value);
            fgExtra.SetTextMatrix(row, xId, std::to_string(f.fieldId));
            fgExtra.SetTextMatrix(row, xValid, f.valid);
        }
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(DispBody) ", e);
    }
}

// ---- the line grid ------------------------------------------------------------------

OrderLine OrderFrame::LineAt(int row) const {
    // The table reads the bound columns; the quantity is added by hand because its cell may say
    // "Open".
    OrderLine l = LineTable().Read(fg, row);
    l.qty = OrderLineQty(fg.TextMatrix(row, cQty));
    return l;
}

void OrderFrame::ShowLine(int row, const OrderLine& line) {
    // The cell's serial is kept over the write, because the table would put in the line's own
    // srNo, which need not match the row.
    const std::string sr = fg.TextMatrix(row, cSr);
    LineTable().Show(fg, row, line);
    fg.SetTextMatrix(row, cSr, sr);
    fg.SetTextMatrix(row, cQty, QtyCell(line.qty));
    // Keys the line has not got stay empty.
    const std::vector<int> salesKeys{cUnitId, cPrdId, cLnkNew2, cLnkNew1, cPending};
    // A kind with its own line table names its own key columns; the others use the sales list. A
    // key shown as 0 is blanked.
    for (int c : setup_.lines ? setup_.keyCols : salesKeys)
        if (kv::Val(fg.TextMatrix(row, c)) == 0) fg.SetTextMatrix(row, c, "");
}

// Reading and showing both go through here, so a kind with its own table uses the same columns in
// both directions.
const LineColumns<OrderLine>& OrderFrame::LineTable() const { return setup_.lines ? *setup_.lines : kLines; }

std::vector<OrderLine> OrderFrame::GridLines() const {
    std::vector<OrderLine> lines;
    // Stops before the last row, which is the entry line: with five rows it reads rows 1 to 3.
    for (int r = 1; r < fg.Rows() - 1; ++r) lines.push_back(LineAt(r));
    return lines;
}

// Moves the rows below up by one and drops the last. With six rows, removing row 2 with lastRow 4
// copies rows 3, 4 and 5 onto 2, 3 and 4. Row r + 1 is read, so lastRow may be at most Rows() - 2.
// Column 0 is not moved, which keeps the serials unbroken, and the totals are worked out again at
// the end.
void OrderFrame::RemoveRow(FlexGrid& grid, int firstRow, int lastRow, int lastCol) {
    grid.CancelEdit();
    for (int r = firstRow; r <= lastRow; ++r)
        for (int c = 1; c <= lastCol; ++c) grid.SetTextMatrix(r, c, grid.TextMatrix(r + 1, c));
    grid.SetRows(grid.Rows() - 1);
    CalNet();
}

// Collects the screen into an order for saving, the reverse of DispInfo and DispBody. Ids come
// from Tags and hidden columns, not from the visible names.
SalesOrder OrderFrame::Doc() const {
    SalesOrder o;
    // A new order goes out with key 0 even when lngTrnId holds the order it was copied from;
    // otherwise the save would point at the old one.
    o.head = {.docId = setup_.docId,
              .key = newDoc_ ? 0 : lngTrnId,
              .isNew = newDoc_,
              .docPref = TxtDocPrefix.Text(),
              .docNo = static_cast<long>(kv::Val(TxtDocNo.Text())),
              .docDate = DTPOrder.Value(),
              .partyId = static_cast<long>(kv::Val(TxtParty.Tag())),
              .status = linkStatus_};
    o.remarks = txtRemarks.Text();
    o.open = ChOpen.Value() == vbChecked;
    o.etRate = kv::Val(TxtETRate.Text());
    o.etVal = kv::Val(TxtETVal.Text());
    o.lines = LineTable().ReadLines(fg);
    // ReadLines does not know the quantity column, so it is filled in here, line i from row i + 1.
    for (std::size_t i = 0; i < o.lines.size(); ++i)
        o.lines[i].qty = OrderLineQty(fg.TextMatrix(static_cast<int>(i) + 1, cQty));
    // A row without a term id is not a term, which also leaves out the empty row at the bottom.
    for (int r = 1; r < fgTerm.Rows(); ++r)
        if (!kv::Trim(fgTerm.TextMatrix(r, tId)).empty())
            o.terms.push_back({.termId = static_cast<long>(kv::Val(fgTerm.TextMatrix(r, tId))),
                               .name = fgTerm.TextMatrix(r, tName),
                               .value = fgTerm.TextMatrix(r, tValue)});
    // Unlike the terms, all extra fields are passed on, even those without a value.
    for (int r = 1; r < fgExtra.Rows(); ++r)
        o.extras.push_back({.fieldId = static_cast<long>(kv::Val(fgExtra.TextMatrix(r, xId))),
                            .name = fgExtra.TextMatrix(r, xName),
                            .valid = fgExtra.TextMatrix(r, xValid),
                            .value = fgExtra.TextMatrix(r, xValue)});
    o.agQDefId = agQDefId_;
    o.lnkTrn1Id = lnkTrn1Id_;
    // The stamp was taken when the saved order was shown; a new order has none of its own.
    if (!newDoc_) o.stamp = stamp_;
    ReadKindHeader(o);
    return o;
}

// The education cess boxes: the box typed in leads, the other follows it.
void OrderFrame::SetCessBoxes() {
    // Builds the key handler for one box. The mode is copied into it, so the rate box and the
    // value box each announce their own.
    const auto keys = [this](int mode) {
        return [this, mode](int& KeyAscii) {
            const bool digit = KeyAscii >= '0' && KeyAscii <= '9';
            if (!digit && KeyAscii != '.' && KeyAscii != '/' && KeyAscii != vbKeyBack &&
                KeyAscii != vbKeyReturn) {
                KeyAscii = 0;
                return;
            }
            // While the total in lblTotED is 0 the value box accepts no key at all, Enter
            // included; the rate box has no such limit.
            if (mode == orders::kCessFromValue && kv::Val(lblTotED.Caption()) == 0) {
                KeyAscii = 0;
                return;
            }
            // Enter only leaves the box, so it must not make that box the leading one.
            if (KeyAscii != vbKeyReturn) intCessMode = mode;
        };
    };
    TxtETRate.KeyPress = keys(orders::kCessFromRate);
    TxtETVal.KeyPress = keys(orders::kCessFromValue);
    // Delete does not arrive as a KeyPress, so without this a deletion would not make the box
    // lead.
    TxtETRate.KeyDown = [this](int& KeyCode, int) {
        if (KeyCode == vbKeyDelete) intCessMode = orders::kCessFromRate;
    };
    TxtETVal.KeyDown = [this](int& KeyCode, int) {
        if (KeyCode == vbKeyDelete) intCessMode = orders::kCessFromValue;
    };
    // A box typed in takes its value into the totals; the other box's rewrite does not.
    const auto follow = [this](TextBox& box, double& last, int mode) {
        const double v = kv::Val(box.Text());
        // Ends the chain of changes. Typing 2 in the rate box sets its mode and CalNet may then
        // rewrite the value box, whose Change stops here because the mode is the rate's. An
        // unchanged figure stops here as well.
        if (v == last || intCessMode != mode) return;
        // Stored before CalNet, so a Change of the same box raised from inside it finds the figure
        // already known.
        last = v;
        CalNet();
    };
    TxtETRate.Change = [this, follow] {
        if (kv::Val(lblTotED.Caption()) != 0) follow(TxtETRate, dblETRate, orders::kCessFromRate);
    };
    TxtETVal.Change = [this, follow] {
        if (kv::Val(lblTotED.Caption()) != 0) follow(TxtETVal, dblETVal, orders::kCessFromValue);
    };
    // Takes the figure into the totals first, then rewrites it with two decimals. The rewrite
    // raises Change again, but a figure such as 2 written as "2.00" has the same value and is
    // dropped by follow.
    TxtETRate.Validate = [this, follow](bool&) {
        follow(TxtETRate, dblETRate, orders::kCessFromRate);
        TxtETRate.SetText(Amount(kv::Val(TxtETRate.Text())));
    };
    TxtETVal.Validate = [this, follow](bool&) {
        follow(TxtETVal, dblETVal, orders::kCessFromValue);
        TxtETVal.SetText(Amount(kv::Val(TxtETVal.Text())));
    };
    TxtETRate.GotFocus = [this] { SelectAllText(TxtETRate); };
    TxtETVal.GotFocus = [this] { SelectAllText(TxtETVal); };
}

// ---- the product cells of the line grid, by code and by name ----

void OrderFrame::EmptiedProduct(int row, std::initializer_list<int> cols) {
    // The cells are cleared and then the whole line is taken out, since a line without a product
    // has no place among the others. The last row stays, because it is the entry line.
    for (int c : cols) fg.SetTextMatrix(row, c, "");
    if (row != fg.Rows() - 1) RemoveRow(fg, row, fg.Rows() - 2, fg.Cols() - 1);
}

// An unknown name is reported here, so callers only need to test the result and do not show a
// message of their own.
std::optional<masters::ProductRef> OrderFrame::KnownProduct(const std::string& name) const {
    auto p = masters::FindProductByName(document::CurrentDocFiles().cnMst, Ctx().intNewId, name);
    if (!p)
        MsgBox("The following product not found in master.\n" + name, vbInformation, "Informative message");
    return p;
}

// Runs a lookup for the Validate step and leaves the id in foundId_ for the Write step. An id of 0
// or less, or an exception, sets Cancel and leaves foundId_ untouched, so a Write must not follow
// a refused Validate.
void OrderFrame::FindForWrite(const char* failureCode, bool& Cancel, const std::function<long()>& find) {
    try {
        const long id = find();
        if (id <= 0) {
            Cancel = true;
            return;
        }
        foundId_ = id;
    } catch (const std::exception& e) {
        ShowLibraryInfoBox(failureCode, e);
        Cancel = true;
    }
}

void OrderFrame::Name_Validate(int, std::string& text, bool& Cancel) {
    // Tells CboPrd_Left that Enter has dealt with the name, so it does not write the name cell
    // again.
    blnEnterDone = true;
    FindForWrite("(CboPrd KeyPress) ", Cancel, [&]() -> long {
        const auto p = KnownProduct(text);
        // The commit is given up on an unknown name; with committing_ still set, CboPrd_Left would
        // return at once and no longer check the list.
        if (!p) committing_ = false;
        return p ? p->id : 0;
    });
}

// Second half of a name entry: relies on foundId_ from Name_Validate. An empty text needs no id,
// as it removes the line instead.
void OrderFrame::Name_Write(int row, const std::string& text) {
    committing_ = false;
    try {
        if (text.empty()) {
            EmptiedProduct(row, {PrdIdCol(), cName, cCode});
            return;
        }
        fg.SetTextMatrix(row, cName, text);
        PlaceProductAt(row, foundId_, true);
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(CboPrd KeyPress) ", e);
    }
}

void OrderFrame::CboPrd_Left(bool& Cancel) {
    // Enter has done the work; a list closed some other way still takes its product.
    if (committing_ || !CboPrd.Visible()) return;
    try {
        const int row = fg.Row();
        const std::string text = CboPrd.Text();
        if (kv::Trim(text).empty()) {
            EmptiedProduct(row, {PrdIdCol(), cName});
            return;
        }
        const auto p = KnownProduct(text);
        if (!p) {
            // Keeps the user in the list until a known product or an empty text is there.
            Cancel = true;
            return;
        }
        if (!blnEnterDone) fg.SetTextMatrix(row, cName, text);
        PlaceProductAt(row, p->id, true);
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(CboPrd Validate) ", e);
    }
}

void OrderFrame::Code_Validate(int, std::string& text, bool& Cancel) {
    // Returning 0 after the message makes FindForWrite refuse the cell, so Code_Write can count on
    // an id above 0 for a code that is not empty.
    FindForWrite("(ValidCol_1) ", Cancel, [&]() -> long {
        const auto p = masters::FindProductByCode(document::CurrentDocFiles().cnMst, Ctx().intNewId, text);
        blnEnterDone = false;
        if (!p || p->id < 1) {
            MsgBox("There is no product with this code!", vbInformation, "Validation message");
            return 0;
        }
        return p->id;
    });
}

void OrderFrame::Code_Write(int row, const std::string& text) {
    try {
        blnEnterDone = false;
        if (kv::Trim(text).empty()) {
            EmptiedProduct(row, {cCode, cName});
            return;
        }
        // The name is read from the master by the id found, so the name cell fits the code; if
        // that read finds nothing, the name stays blank.
        const auto p = masters::ProductById(document::CurrentDocFiles().cnMst, foundId_);
        fg.SetTextMatrix(row, cName, p ? p->name : "");
        fg.SetTextMatrix(row, cCode, text);
        // The flag is false here, where the product came by its code; the two paths by name pass
        // true.
        PlaceProductAt(row, foundId_, false);
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(ValidCol_1) ", e);
    }
}
