/*
 * Builds the purchase invoice window and brings it to a blank, idle state. The constructor
 * captions the controls, hooks up their events and places them; Form_Load then reads the settings,
 * shapes the grid, fills the lists and may open a saved invoice. PrepNewPurInv is the common
 * reset: loading, cancelling and clearing all pass through it, and it relies on settings_ and the
 * filled lists. The invoice's identity lives in lngTrnId, keys_, stamp_ and savedParty_, which are
 * reset together. Two small sets of handlers keep the due days and due date in step and rework the
 * TDS when the bill type changes.
 */
#include "purchase/frmPur170EX.h"

#include <exception>
#include <initializer_list>

#include "document/core/DocNumbers.h"
#include "document/core/DocStateView.h"
#include "masters/ExGoodBox.h"
#include "masters/Lookups.h"
#include "platform/base/Text.h"
#include "platform/db/Error.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Input.h"
#include "platform/ui/Layout.h"
#include "rules/MasterHelpers.h"
#include "rules/TaxType.h"
#include "shell/FormValues.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "shell/QAUtil01.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"

using namespace ui;
using namespace purchase;

namespace {

// The number is stored as the combo's item data and handed to CalcTds on validation, so choosing
// "Service" passes 2. Reordering the rows is harmless, but changing a number changes what CalcTds
// receives.
const std::pair<const char*, long> kBillTypes[] = {
    {"Input", 1}, {"Service", 2}, {"Labour charges", 3}, {"Capital goods", 4}};

}  // namespace

// The base frame gets the column positions of product code, name, id and remark, so these must
// follow the col constants whenever the grid's columns move. The handlers capture this and act on
// the form's own controls.
frmPur170EX::frmPur170EX()
    : SPFrame("frmPur170EX", {.newQuestion = "Do you want to add new Purchase bill?",
                              .nextFailure = "(Doc number) ",
                              .findFailure = "(Doc number) ",
                              .prdCodeCol = col::kPrdCode,
                              .prdNameCol = col::kPrdName,
                              .prdIdCol = col::kPrdId,
                              .remarkCol = col::kRemark}) {
    SetCaption("Purchase Invoice");
    lblDate.SetCaption("Date of Receipt");
    lblParty.SetCaption("Party ");
    lblOrdNo.SetCaption("Order No Dt");
    lblLRNo.SetCaption("DC No.");
    lblLRDate.SetCaption("DC Date");
    ChkUpStk.SetCaption("Don't &Update Stock");
    lblGrossCap.SetCaption("Total");
    optSTax.SetCaption("VAT");
    lblSur.SetCaption("SurCharge");
    lblTransIns.SetCaption("Transit Insurance");
    CmdsavePrint.SetCaption("S&ave && Print");
    CmdLink.SetCaption("Load from Lin&k");

    TxtDueDays.Change = [this] { TxtDueDays_Change(); };
    DTPDueDate.Change = [this] { DTPDueDate_Change(); };
    cmbBillType.Validate = [this](bool& Cancel) { cmbBillType_Validate(Cancel); };
    CboExGood.Validate = [this](bool& Cancel) { CboExGood_Validate(Cancel); };
    SetGridColumns();
    SetFooterEvents();

    SelectOnFocus({&TxtOrderNo, &TxtGRNNo, &TxtTnpt});
    DropOnFocus({&cmbBillType, &cmbPurAct});
    NoQuote({&TxtGRNNo, &TxtOrderNo});
    SetLoadEvents();

    CmdCancel.Click = [this] { CmdCancel_Click(); };
    CmdSave.Click = [this] { SavePurInv(); };

    using namespace layout;
    // One column of rows: header fields, the grid, then remarks and TDS on the left beside the
    // running totals on the right, with the buttons last.
    SetLayout(Column({
        Row({Field(lblDocPrefix, TxtDocPrefix), Field(lblDocNo, txtDocNo), Item(cmdDown), Item(cmdUp),
             Field(lblDate, dtpDate), Field(lblDueDays, TxtDueDays), Field(lblDueDate, DTPDueDate)}),
        Row({Field(lblSTaxType, CmbSTaxType), Field(lblParty, TxtParty), Fill(CboParty)}),
        Row({Field(lblBillType, cmbBillType), Field(lblPurAct, cmbPurAct), Field(lblExGd, CboExGood),
             Field(lblChptNo, cmbChptNo)}),
        Row({Field(lblBillNo, TxtBillNo), Field(lblBillDate, DTPBillDate), Field(lblOrdNo, TxtOrderNo),
             Field(lblOrdDate, DTPOrderDate)}),
        Row({Field(lblGRNNo, TxtGRNNo), Field(lblGRNDate, DTPGRNDate), Field(lblLRNo, txtLRNo),
             Field(lblLRDate, DTPLRDate), Field(lblVehNo, txtVehNo), Field(lblTnpt, TxtTnpt)}),
        Row({Field(lblDestination, TxtDestination), Field(lblJW, TxtJW), Field(lblClr, TxtColor),
             Item(ChkUpStk)}),
        Fill(Fg),
        Row({Column({Field(lblRmk, txtRmk), Item(lblNote),
                     Row({Item(lblAmtCap), Item(lblAmt), Item(lblPrdDiscCap), Item(lblPrdDisc),
                          Item(lblPackChCap), Item(lblPackCh)}),
                     Row({Item(lblECessCap), Item(lblECess), Item(lblHEcessCap), Item(lblHEcess),
                          Item(lblTaxCap), Item(lblTax)}),
                     Row({Item(lblTDS), Item(txtTDSRate), Item(txtTDSVal), Item(lblTDSSur),
                          Item(txtTDSSurRate), Item(txtTDSSurVal)}),
                     Row({Item(lblTDSECess), Item(txtECessRate), Item(txtEcessVal), Item(lblTDSHECess),
                          Item(txtHECessRate), Item(txtHECessVal)})}),
             Column({Row({Item(lblGrossCap), Item(LblGross), Item(lblDisc), Item(TxtDiscRate),
                          Item(TxtDiscVal)}),
                     Row({Item(lblPackChrg), Item(txtPackRate), Item(txtPackVal), Item(lblSubTot1Cap),
                          Item(lblSubTot1)}),
                     Row({Item(lblExc), Item(lblExcVal), Item(lblET), Item(TxtETRate), Item(TxtETVal)}),
                     Row({Field(lblDutyRate, txtDutyRate)}),
                     Row({Item(lblSubTot2Cap), Item(lblSubTot2), Item(optSTax), Item(TxtSTaxRate),
                          Item(TxtSTaxVal)}),
                     Row({Item(optCST), Item(lblCst), Item(TxtAORate), Item(TxtAOVal), Item(lblSur),
                          Item(txtSurRate), Item(txtSurVal)}),
                     Row({Item(lblTOT), Item(txtTOTRate), Item(txtTOTVal), Item(lblAddOth),
                          Item(txtAddOthRate), Item(txtAddOthVal)}),
                     Row({Item(lblLessOth), Item(txtLessOthRate), Item(txtLessOthVal), Item(lblTransIns),
                          Item(txtTransIns)}),
                     Row({Item(lblRound), Item(TxtRound), Item(lblNetCap), Item(LblNet)})})}),
        Buttons({Item(CmdNew), Item(CmdEdit), Item(CmdSave), Item(CmdsavePrint), Item(CmdCancel),
                 Item(CmdDelete), Item(CmdPrint), Item(CmdSearch), Item(CmdLink), Item(cmdClose)}),
    }));
}

// Lets a caller that knows just the field's name hand over an invoice id. It has to happen before
// Form_Load, which reads the value and then clears it. An unknown name changes nothing and gives
// false.
bool frmPur170EX::SetMember(std::string_view name, long value) {
    if (name == "Frm_lngTrnId") {
        Frm_lngTrnId = value;
        return true;
    }
    return false;
}

// ---- load --------------------------------------------------------------------

void frmPur170EX::Form_Load() {
    SetKeyPreview(true);
    Move(0, 0, 11745, 7297);
    Fg.Clear();
    // Row 0 holds the headings and row 1 the first invoice line, which is why serial number 1 goes
    // into row 1.
    Fg.SetRows(2);
    Fg.SetCols(col::kCount);
    Fg.SetTextMatrix(1, col::kSr, "1");
    // Leaving a box for Cancel or Close must not run its Validate handler; otherwise a box that
    // refuses its contents, as CboExGood can, would keep the user from getting out.
    CmdCancel.SetCausesValidation(false);
    cmdClose.SetCausesValidation(false);
    // Settings come first because PrepNewPurInv takes the tax position from them and
    // ApplyPurDocSet the groups to hide.
    ReadPurSettings();
    SetupPurGrid();
    // A list that fails to load is reported and the window still opens; lists filled before the
    // failure keep their items, and those after it are not reached.
    try {
        FillPurCombos();
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(Purchase lists) ", e);
    }
    // Runs after SetupPurGrid, which tags the summary labels for clearing, and before
    // PrepNewPurInv, which puts the defaults into the emptied controls.
    ClearDisableControls(*this);
    PrepNewPurInv();
    SetPurMaxLengths();
    ApplyPurDocSet();
    // An absent setting leaves blnDocValid as it was; it is not taken as false.
    if (settings_.docValid) blnDocValid = *settings_.docValid;
    lblNote.SetCaption(settings_.note);
    // Opened on a saved invoice (a register's drill-down).
    if (Frm_lngTrnId > 0) LoadPurInv(Frm_lngTrnId);
    // The id serves one opening. Zeroing it makes a later load start blank unless SetMember is
    // called again.
    Frm_lngTrnId = 0;
}

void frmPur170EX::ReadPurSettings() {
    auto& ctx = Ctx();
    try {
        // The qualifier is needed because the member function of the same name hides the one in
        // the namespace. If the call throws, the assignment does not happen and settings_ keeps
        // its earlier contents.
        settings_ = purchase::ReadPurSettings(ctx.cnSys, ctx.cnMst, ctx.cnSet, ctx.intNewId, ctx.intOldId,
                                              ctx.intLocId);
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(Purchase settings) ", e);
    }
}

void frmPur170EX::SetupPurGrid() {
    // A bar separates columns, > aligns a column right, and the padding after a heading sets its
    // width. The order of the headings must match the col constants, since cells are addressed by
    // those.
    Fg.SetFormatString(
        std::string(
            "Sr.|Prod.Code                |Product Name                                                     "
            "|>Nos.       ") +
        "|Pack Method                   |>Qty         |Unit         |>Rate           |>Disc %|>Disc "
        "Val|>Pack Ch "
        "%|>Pack Ch Val " +
        "|>Total Ass.Tff value |>Excise/ST|>Ex Rate|>Ex Per Unit    |>Total Duty |>E.Cess %|>E.Cess "
        "Val|>H.E.Cess %|>H.E.Cess Val" +
        "|>Add           |>TaxType   |>Tax%     |>Tax Val                 |>Amount                |Remark   "
        "                    " +
        "|PackId|PrdId|   |   |   |   |   |   |     |   ");
    Fg.SetCols(col::kCount);
    // Columns from kPrdId onward get zero width: they carry data with the line without being
    // shown.
    for (int c = col::kPrdId; c < col::kCount; ++c) Fg.SetColWidth(c, 0);
    Fg.SetColWidth(col::kDiscVal, 1200);
    Fg.SetColWidth(col::kDuty, 1200);
    Fg.SetRowHeightMin(CboPrd.Height());
    // Starts with kind 1 everywhere, then overrides, so the order of these lines matters: Amount
    // goes from 1 to 3. Kind 2 marks the five columns that correspond to the five grid combos
    // (product, pack, unit, ST or excise, tax type). A new column gets kind 1 unless it is named
    // here or lies at or after kPrdId.
    arrColKind.assign(col::kCount, 1);
    arrColKind[col::kPrdCode] = arrColKind[col::kRemark] = 0;
    for (int c : {col::kPrdName, col::kPack, col::kUnit, col::kStExc, col::kTaxType}) arrColKind[c] = 2;
    arrColKind[col::kAmount] = 3;
    for (int c = col::kPrdId; c < col::kCount; ++c) arrColKind[c] = 3;
    // Every summary figure is cleared with the form, so a new invoice shows none of the last one's.
    for (Control* c :
         std::initializer_list<Control*>{&LblGross, &LblNet, &lblExcVal, &lblAmt, &lblPrdDisc, &lblPackCh,
                                         &lblECess, &lblHEcess, &lblTax, &lblSubTot1, &lblSubTot2})
        c->SetTag("val");
    for (Control* c :
         std::initializer_list<Control*>{&Fg, &txtGrid, &CboPrd, &CboPack, &CboUnit, &cmbPrdTax, &CmbStExc})
        c->SetTag("NOENTER");
}

// The lists are emptied before being filled, so a second run does not double their entries. Codes
// travel as item data next to the text.
void frmPur170EX::FillPurCombos() {
    auto& ctx = Ctx();
    CmbSTaxType.Clear();
    for (const auto& [text, code] : kSalesTaxTypes) AddComboItem(CmbSTaxType, text, code);
    CboParty.Clear();
    AddComboItems(CboParty,
                  masters::AccountNames(ctx.cnMst, ctx.intNewId, masters::Only(masters::kPartyKinds)));
    cmbPurAct.Clear();
    AddComboItems(cmbPurAct,
                  masters::AccountNames(ctx.cnMst, ctx.intNewId, masters::Only(masters::kPurchaseKinds)));
    FillPrdList();
    CboPack.Clear();
    AddComboItems(CboPack, masters::PackList(ctx.cnMst));
    // The first pack method is shown as the default; the count is checked because an empty list
    // has no item 0.
    if (CboPack.ListCount() > 0) CboPack.SetText(CboPack.List(0));
    CboExGood.Clear();
    AddComboItems(CboExGood, masters::ExGoodList(ctx.cnMst));
    CboUnit.Clear();
    // The blank entry with code 0 stands first, so a unit can be left unchosen.
    AddComboItem(CboUnit, "", 0);
    AddComboItems(CboUnit, masters::UnitList(ctx.cnMst));
    cmbPrdTax.Clear();
    for (const auto& [text, code] : kLineTaxKinds) AddComboItem(cmbPrdTax, text, code);
    cmbPrdTax.SetListIndex(0);
    cmbChptNo.Clear();
    // These choices are texts read from the documents through cnTrn under TermsDelevary, whereas
    // parties and units come through cnMst.
    for (const std::string& t : document::DocTexts(ctx.cnTrn, ctx.intNewId, ctx.intOldId, "TermsDelevary"))
        cmbChptNo.AddItem(t);
    cmbBillType.Clear();
    for (const auto& [text, code] : kBillTypes) AddComboItem(cmbBillType, text, code);
    CmbStExc.Clear();
    // The codes agree with the last digit PurTaxCode puts on a line's tax code: 0 for excise, 1
    // for sales tax.
    AddComboItem(CmbStExc, "Excise", 0);
    AddComboItem(CmbStExc, "ST", 1);
}

void frmPur170EX::SetPurMaxLengths() {
    TxtOrderNo.SetMaxLength(12);
    txtDocNo.SetMaxLength(8);
    TxtDocPrefix.SetMaxLength(20);
    TxtGRNNo.SetMaxLength(20);
    txtLRNo.SetMaxLength(20);
    txtVehNo.SetMaxLength(20);
}

void frmPur170EX::ApplyPurDocSet() {
    // Vectors, not initializer lists: a list inside a pair does not keep its items alive.
    const std::pair<int, std::vector<Control*>> groups[] = {
        {12, {&TxtGRNNo, &DTPGRNDate, &lblGRNNo, &lblGRNDate}},
        {13, {&txtLRNo, &DTPLRDate, &lblLRNo, &lblLRDate}},
        {14, {&TxtOrderNo, &DTPOrderDate, &lblOrdNo, &lblOrdDate}},
        {15, {&TxtJW, &TxtColor, &lblJW, &lblClr}},
        {16, {&TxtDestination, &lblDestination}},
        {17, {&txtVehNo, &lblVehNo}},
        {18, {&TxtTnpt, &lblTnpt}},
    };
    // Groups are hidden here but not shown again, so a changed setting needs a freshly built
    // window. If position 14 is switched off, for example, the order number, order date and both
    // their labels disappear.
    for (const auto& [position, controls] : groups)
        if (!GroupShown(settings_, position))
            for (Control* c : controls) c->SetVisible(false);
    // Position 2 means the tax is worked out in the product lines, the same test that sets
    // footer_.taxInProducts, so the footer's tax options, rates and amounts are hidden.
    if (settings_.taxPos == 2) {
        SetShown({&optSTax, &optCST, &TxtSTaxRate, &TxtSTaxVal, &lblCst, &TxtAORate, &TxtAOVal}, false);
        TxtSTaxVal.SetEnabled(false);
    }
}

// Resets the form to no invoice. It does not empty every control itself, so callers clear the form
// first.
void frmPur170EX::PrepNewPurInv() {
    auto& ctx = Ctx();
    SetCaption("Purchase Invoice");
    SetState(State::Idle);
    SetShown({&txtGrid, &CboPrd, &CboPack, &CmbStExc, &CboUnit, &cmbPrdTax}, false);
    footer_ = PurFooter{};
    // The fresh footer has lost this flag, so it must be set again from the settings after the
    // line above.
    footer_.taxInProducts = settings_.taxPos == 2;
    optSTax.SetValue(true);
    CboExGood.SetText("");
    CboParty.SetText("");
    TxtParty.SetTag("");
    TxtGRNNo.SetTag("");
    SetFormDates(*this);
    // Id, keys, stamp and saved party belong to one stored invoice and are dropped together. A
    // leftover stamp would have the next document compared with an invoice it has nothing to do
    // with.
    lngTrnId = 0;
    keys_ = {};
    stamp_ = 0;
    savedParty_ = 0;
    for (TextBox* b : {&TxtSTaxRate, &TxtAORate, &txtDutyRate, &txtSurRate, &txtTOTRate, &TxtETRate})
        b->SetText(FormatDec(0, 0));
    optSTax.SetValue(true);
    // Done after the rates and the tax option are set, so nothing their change handlers may note
    // here carries over into the new invoice.
    footer_.lastEdit = -1;
    footer_.ResetLast();
    blnLinkedLines = blnLinkAdded = false;
    strDocStts = "1";
    lngAgQDefId = LnkTrn1Id = 0;
    intLinkSrcDocId = 0;
    ChkUpStk.SetEnabled(true);
    // Needs the items FillPurCombos added.
    CmbSTaxType.SetListIndex(kDefaultSalesTaxType);
    try {
        // A new invoice continues the prefix of the newest purchase invoice, or starts with a
        // blank one when there is none. A database error is reported and the form remains usable.
        const auto newest =
            document::FindNewestDoc(ctx.cnTrn, document::SPDocs(ctx.intNewId, ctx.intOldId, kPurInvoice));
        TxtDocPrefix.SetText(newest ? newest->prefix : "");
    } catch (const db::Error& e) {
        ShowLibraryInfoBox("(Doc number) ", e);
    }
}

void frmPur170EX::ShowIdle() {
    lngTrnId = 0;
    ClearForm(*this);
    // Clearing empties the grid, so the first line's serial number is put back.
    Fg.SetTextMatrix(1, col::kSr, "1");
    ClearDisableControls(*this);
    PrepNewPurInv();
}

void frmPur170EX::CmdCancel_Click() {
    // The walk through saved invoices is closed before the form goes blank.
    walk_.Close();
    ShowIdle();
    TxtDocPrefix.SetFocus();
}

// The close box asks as Close does while an invoice is being typed.
void frmPur170EX::Form_QueryUnload(int& Cancel, int UnloadMode) {
    // An enabled Save button is the sign that an invoice is being typed. Unloads for other reasons
    // pass without a question; setting Cancel to 1 keeps the window open.
    if (UnloadMode != vbFormControlMenu || !CmdSave.Enabled()) return;
    if (MsgBox("Are you sure to Quit?", vbQuestion | vbYesNo) != vbYes) Cancel = 1;
}

int frmPur170EX::DocKind() const { return kPurInvoice; }

// Unlike ShowIdle, this does not call ClearDisableControls or rewrite the first serial number.
void frmPur170EX::ClearShown() {
    ClearForm(*this);
    PrepNewPurInv();
}

// ---- dates -----------------------------------------------------------------------

void frmPur170EX::TxtDueDays_Change() {
    // Writing the due date fires DTPDueDate_Change, which would write the days back into the box
    // being typed in. With the flag set that handler returns at once: typing 30 moves the date and
    // the 30 stays as typed.
    if (followingDue_) return;
    followingDue_ = true;
    DTPDueDate.SetValue(DueDate(dtpDate.Value(), TxtDueDays.Text()));
    followingDue_ = false;
}

void frmPur170EX::DTPDueDate_Change() {
    if (followingDue_) return;
    followingDue_ = true;
    // Days are counted from the date of receipt in dtpDate, not from the supplier's bill date.
    TxtDueDays.SetText(std::to_string(DueDays(dtpDate.Value(), DTPDueDate.Value())));
    followingDue_ = false;
}

// ---- party, purchase account, bill type -----------------------------------------

void frmPur170EX::SetPartyKind(long actId) {
    try {
        // If the lookup fails, the message is shown and intPartyMType keeps its previous value.
        intPartyMType = masters::PartyMType(Ctx().cnMst, actId);
    } catch (const db::Error& e) {
        ShowLibraryInfoBox("(Party selection) ", e);
    }
}

void frmPur170EX::cmbBillType_Validate(bool&) {
    // With no bill type chosen the TDS boxes stay as they are. Cancel is not used, so this handler
    // does not hold the focus.
    if (cmbBillType.ListIndex() < 0) return;
    // The boxes are read first so that CalcTds works on the TDS figures now on screen, together
    // with the bill type's code and the net amount from LblNet; the result then goes back into the
    // same boxes.
    Tds t = TdsFromBoxes();
    CalcTds(t, static_cast<int>(cmbBillType.ItemData(cmbBillType.ListIndex())), kv::Val(LblNet.Caption()));
    TdsToBoxes(t);
}

// ---- excisable goods ---------------------------------------------------------------

void frmPur170EX::CboExGood_Validate(bool& Cancel) {
    // Cancel is passed on by reference, so the shared check can refuse the entry and keep the
    // focus in the box.
    masters::ValidateExGoodBox(CboExGood, Ctx().cnMst, Cancel);
}
