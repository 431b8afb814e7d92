/*
 * Runs the sales bill window: it wires the controls, loads settings and lists, clears to an idle
 * bill, keeps the dates in step, resolves consignee and customer, and opens side dialogs. The
 * opener gives the bill kind and an optional bill id through SetMember before Form_Load, which
 * turns the kind into docId_ and reads settings_ by it. Headings, column widths and visible fields
 * then follow from settings_. ClearBill resets the state that belongs to one bill, both at load
 * and on each return to idle. Lines in work are kept under scratchKey_, which the side dialogs
 * also receive.
 */
#include "sales/frmSales165.h"

#include <exception>
#include <initializer_list>

#include "document/core/DocNumbers.h"
#include "document/core/DocStateView.h"
#include "masters/ExGoodBox.h"
#include "masters/Lookups.h"
#include "platform/base/Clock.h"
#include "platform/base/Text.h"
#include "platform/db/Error.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Input.h"
#include "platform/ui/Layout.h"
#include "rules/FormCustomisation.h"
#include "rules/MasterHelpers.h"
#include "rules/TaxType.h"
#include "rules/rows/DocumentRows.h"
#include "sales/BillHeader.h"
#include "sales/BillScratch.h"
#include "sales/BillSideDialog.h"
#include "shell/FormValues.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "shell/QAUtil01.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"

using namespace ui;

namespace {

kv::Date Now() { return kv::ClockNow(); }

}  // namespace

// Wires events and lays out controls without looking at the bill kind, because intDecide can still
// be set through SetMember until Form_Load reads it.
frmSales165::frmSales165()
    : SPFrame("frmSales165", {.newQuestion = "Do you want to add new Sales bill?",
                              .nextFailure = "(Next number) ",
                              .findFailure = "(Bill by number) ",
                              .prdCodeCol = sales::col::kPrdCode,
                              .prdNameCol = sales::col::kPrdName,
                              .prdIdCol = sales::col::kPrdId,
                              .remarkCol = sales::col::kRemark}) {
    SetCaption("Sales Bill\\Invoice");
    DTPIssTime.SetFormat(dtpTime);
    DTPRemTime.SetFormat(dtpTime);

    dtpDate.Change = [this] { dtpDate_Change(); };
    TxtDueDays.Change = [this] { TxtDueDays_Change(); };
    DTPDueDate.Change = [this] { DTPDueDate_Change(); };
    // Consignee and customer share one pair of handlers, one for the name and one for the code;
    // only the boxes and the word used in messages differ.
    CboCnge.Validate = [this](bool& Cancel) { OtherAccount_Validate(CboCnge, TxtCnge, "consignee", Cancel); };
    TxtCnge.Validate = [this](bool& Cancel) { OtherCode_Validate(CboCnge, TxtCnge, "consignee", Cancel); };
    CboCustName.Validate = [this](bool& Cancel) {
        OtherAccount_Validate(CboCustName, TxtCustCode, "customer", Cancel);
    };
    TxtCustCode.Validate = [this](bool& Cancel) {
        OtherCode_Validate(CboCustName, TxtCustCode, "customer", Cancel);
    };
    CboExGood.Validate = [this](bool& Cancel) { CboExGood_Validate(Cancel); };
    SetGridColumns();
    SetFooterEvents();
    SetLinkEvents();
    SetTradingEvents();
    SetSavedBillEvents();

    SelectOnFocus({&TxtCustCode, &TxtCnge});
    DropOnFocus({&CboCustName, &CboCnge, &cboTrpt});
    NoQuote({&TxtCustCode, &CboCustName, &TxtCnge, &CboCnge});

    CmdSave.Click = [this] { CmdSave_Click(); };
    CmdsavePrint.Click = [this] { CmdsavePrint_Click(); };
    CmdCancel.Click = [this] { CmdCancel_Click(); };
    cmdFields.Click = [this] { cmdFields_Click(); };
    cmdExtra.Click = [this] { cmdExtra_Click(); };
    cmdBnkInfo.Click = [this] { cmdBnkInfo_Click(); };
    CmdPrint.Click = [this] { CmdPrint_Click(); };
    cmdLabPrnt.Click = [this] { cmdLabPrnt_Click(); };
    cmdActEnv.Click = [this] { PrintEnvelopeOf(CboParty, TxtParty, "Consigee Printing "); };
    cmdCustomer.Click = [this] { PrintEnvelopeOf(CboCustName, TxtCustCode, "Customer Printing "); };
    cmdConsignee.Click = [this] { PrintEnvelopeOf(CboCnge, TxtCnge, "Consigee Printing "); };

    using namespace layout;
    // Controls are placed here whatever the settings say; ApplyBillKind and SetGridLook later hide
    // the ones that are not wanted.
    SetLayout(Column({
        Row({Field(lblDocPrefix, TxtDocPrefix), Field(lblDocNo, txtDocNo), Item(cmdDown), Item(cmdUp),
             Field(lblDate, dtpDate), Field(lblDueDays, TxtDueDays), Field(lblDueDate, DTPDueDate),
             Field(lblSTaxType, CmbSTaxType)}),
        Row({Field(lblParty, TxtParty), Fill(CboParty), Item(lblAddress)}),
        Row({Field(lblCnge, TxtCnge), Item(CboCnge), Item(cmdConsignee), Field(lblCust, TxtCustCode),
             Item(CboCustName), Item(cmdCustomer)}),
        Row({Field(lblExGd, CboExGood), Field(lblChptNo, cmbChptNo)}),
        Row({Field(lblDtInv, DTPIssDate), Field(lblTimeInv, DTPIssTime), Field(lblDtRem, DTPRemDate),
             Field(lblTimeRem, DTPRemTime)}),
        Row({Field(Label3, cboTrpt), Field(Label19, TxtDestination), Field(lblLRNo, txtLRNo),
             Field(lblLRDate, DTPLRDate), Field(lblVehNo, txtVehNo)}),
        Row({Field(lblOrdNo, TxtOrderNo), Field(lblOrdDate, DTPOrderDate), Field(lblDcNo, TxtDcNo),
             Field(lblDCDate, DTPDCDate), Field(lblJW, TxtJW), Field(lblClr, TxtColor), Item(ChkUpStk)}),
        Row({Field(lblBooking, txtBooking), Field(lblNewDocNo, txtNewDocNo), Field(lblHundi, txtHundi),
             Item(chkTradingBill), Field(lblBalQty, txtBalQty), Item(cmdSelPurBill), Item(cmdPrnTrBill),
             Item(lblSelPurBill)}),
        Fill(Fg),
        Row({Column({Field(lblRmk, txtRmk), Field(lblAddRmk, txtAddRmk), Item(lblNote)}),
             Column({Row({Item(lblGrossCap), Item(LblGross), Item(lblAdCol), Item(lblAdColVal)}),
                     Row({Item(lblDisc), Item(TxtDiscRate), Item(TxtDiscVal), Item(lblPackChrg),
                          Item(txtPackRate), Item(txtPackVal)}),
                     Row({Item(lblSubTot1Cap), Item(lblSubTot1), Item(lblExc), Item(lblExcVal), Item(lblET),
                          Item(TxtETRate), Item(TxtETVal)}),
                     Row({Item(lblSubTot2Cap), Item(lblSubTot2), Item(Label4), Item(txtTaxOn),
                          Field(lblDutyRate, txtDutyRate)}),
                     Row({Item(optSTax), Item(TxtSTaxRate), Item(TxtSTaxVal), Item(optCST), Item(TxtAORate),
                          Item(TxtAOVal)}),
                     Row({Item(lblTOT), Item(txtTOTRate), Item(txtTOTVal), Item(lblSur), Item(txtSurRate),
                          Item(txtSurVal)}),
                     Row({Item(lblLessOth), Item(txtLessOthRate), Item(txtLessOthVal), Item(lblInsurence),
                          Item(txtInsurence)}),
                     Row({Item(lblTransIns), Item(txtTransIns), Item(lblRound), Item(TxtRound),
                          Item(lblNetCap), Item(LblNet)})})}),
        // Fifteen buttons take two rows at the main window's first width.
        Buttons({Item(CmdNew), Item(CmdEdit), Item(CmdSave), Item(CmdsavePrint), Item(CmdDelete),
                 Item(CmdSearch), Item(CmdLink), Item(CmdPrint)}),
        Buttons({Item(cmdLabPrnt), Item(cmdActEnv), Item(cmdFields), Item(cmdExtra), Item(cmdBnkInfo),
                 Item(CmdCancel), Item(cmdClose)}),
    }));
}

// Sets a member by its name and returns false for a name it does not know. intDecide and
// Frm_lngTrnId must be given before the window loads, since Form_Load reads them. lngBociId is the
// opposite: ClearBill zeroes it during the load, so a value given earlier does not last.
bool frmSales165::SetMember(std::string_view name, long value) {
    if (name == "intDecide") {
        intDecide = static_cast<int>(value);
        return true;
    }
    if (name == "Frm_lngTrnId") {
        Frm_lngTrnId = value;
        return true;
    }
    if (name == "lngBociId") {
        lngBociId = value;
        return true;
    }
    if (name == "lngBankActId") {
        lngBankActId = value;
        return true;
    }
    return false;
}

// ---- load --------------------------------------------------------------------

void frmSales165::Form_Load() {
    auto& ctx = Ctx();
    // Needed before ClearBill, which empties the scratch rows kept under this key.
    scratchKey_ = sales::NewScratchKey();
    // The kind is known from the start, so that the first clear proposes the kind's newest
    // prefix and the first reading of the settings takes the kind's own row as the second does.
    docId_ = sales::KindOfDecide(intDecide);

    SetKeyPreview(true);
    Move(50, 0, 11745, 7650);
    try {
        // Comes before the grid is set up, because the headings use the added column's name and
        // the widths depend on which columns are switched on. A failure is shown and the load goes
        // on with settings_ as it stands.
        ReadSettings(docId_);
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(Sales bill settings) ", e);
    }

    Fg.Clear();
    // Row 0 holds the headings and row 1 is the first line, numbered below.
    Fg.SetRows(2);
    SetGridHeadings();
    Fg.SetTextMatrix(1, sales::col::kSrNo, "1");

    // Without this, leaving a box for Cancel or Close would run that box's Validate, and a name it
    // refuses would hold the user in the window.
    CmdCancel.SetCausesValidation(false);
    cmdClose.SetCausesValidation(false);

    SetGridLook();
    try {
        // The lists must be filled before ClearBill, which selects the default sales tax type and
        // proposes the excisable goods from them.
        FillBillLists();
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(Sales bill lists) ", e);
    }
    ClearDisableControls(*this);
    ClearBill();

    TxtDocPrefix.SetMaxLength(20);
    txtDocNo.SetMaxLength(8);
    TxtDueDays.SetMaxLength(sales::kDueDaysDigits);
    txtLRNo.SetMaxLength(20);
    txtVehNo.SetMaxLength(20);
    TxtOrderNo.SetMaxLength(30);
    TxtDcNo.SetMaxLength(20);

    SetFormDates(*this);
    DTPIssTime.SetValue(Now());
    DTPRemTime.SetValue(Now());
    ApplyBillKind();
    ApplyFormDef(*this, sales::kSalesInvoice);
    try {
        ReadSettings(docId_);
        sales::ReadBillValidity(settings_, ctx.intNewId, ctx.cnMst);
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(Sales bill settings) ", e);
    }
    lblNote.SetCaption(settings_.note);
    // Shown last, since ClearBill above sets lngTrnId to 0 and would undo it. The request is then
    // zeroed, so that it is served once.
    if (Frm_lngTrnId > 0) ShowBill(Frm_lngTrnId);
    Frm_lngTrnId = 0;
}

void frmSales165::ReadSettings(int docId) {
    auto& ctx = Ctx();
    sales::ReadBillSettings(settings_, ctx.intNewId, docId, ctx.cnSet, ctx.cnSys);
    // The label follows the settings at each reading, but the grid's own headings change only when
    // SetGridHeadings runs again.
    lblAdCol.SetCaption(settings_.addedHeading);
}

// In the format string a | starts the next column, a > aligns it right, and the width of the text,
// blanks included, sets the column's width. The parts must stay in the order of sales::col,
// because the rest of the code reaches cells by those numbers.
void frmSales165::SetGridHeadings() {
    const std::string heading = kv::Trim(settings_.addedHeading);
    Fg.SetFormatString(
        "Sr.|Prod.Code                |Product Name  |> " +
        std::string(" Nos.       |Pack Method                   "
                    "|>Qty         |Unit         |>   Rate        "
                    "|> MRP         |") +
        "> Disc % |> Disc Val | > " + heading + "% |> " + heading + " Val |>Total Ass.Tff value  |" +
        ">Ex Rate|>Ex Per Unit |>Total Duty |> E.Cess % |> E.Cess Val |> H.E.Cess % |> H.E.Cess Val "
        "|Pack/Forward             |> TaxType   |>   Tax%  |" +
        ">Tax Val         |>Amount                |Remark  | " + "PackId|PrdId|TaxId||||||");
    // Fixes the count after the format string, so that the grid has exactly the columns sales::col
    // names.
    Fg.SetCols(sales::col::kCount);
}

void frmSales165::SetGridLook() {
    using namespace sales::col;
    for (Control* c :
         std::initializer_list<Control*>{&LblGross, &LblNet, &lblExcVal, &lblSubTot1, &lblSubTot2})
        c->SetTag("val");
    for (Control* c : std::initializer_list<Control*>{&txtGrid, &CboPrd, &CboPack, &CboUnit, &cmbPrdTax, &Fg})
        c->SetTag("NOENTER");
    SetShown({&txtGrid, &CboPrd, &CboPack, &CboUnit, &cmbPrdTax}, false);
    // Widths are set after SetGridHeadings, whose format string gives the columns widths of its
    // own.
    Fg.SetColWidth(kPrdName, 5000);
    // A list editor must fit a row.
    Fg.SetRowHeightMin(CboPrd.Height());
    // The columns from kPrdId to the end carry ids and are hidden by a width of 0, yet their cells
    // stay readable. A new column meant to be seen must therefore stand before kPrdId.
    for (int c = kPrdId; c < kCount; ++c) Fg.SetColWidth(c, 0);
    if (!settings_.exciseShown)
        for (int c : {kExRate, kExVal, kECessRate, kECessVal, kHECessRate, kHECessVal}) Fg.SetColWidth(c, 0);
    // The added rate and value columns and their total in the footer appear or vanish together.
    const bool added = settings_.addedColumn == 1;
    Fg.SetColWidth(kAddRate, added ? 1000 : 0);
    Fg.SetColWidth(kAddVal, added ? 1000 : 0);
    if (!added) SetShown({&lblAdCol, &lblAdColVal}, false);
    walk_.Close();
}

void frmSales165::FillBillLists() {
    auto& ctx = Ctx();
    CmbSTaxType.Clear();
    for (const auto& [text, code] : kSalesTaxTypes) AddComboItem(CmbSTaxType, text, code);
    cmbPrdTax.Clear();
    for (const auto& [text, code] : kLineTaxKinds) AddComboItem(cmbPrdTax, text, code);
    cmbPrdTax.SetListIndex(0);

    // Read once and used for three lists, so party, consignee and customer offer the same
    // accounts.
    const auto parties = masters::AccountNames(ctx.cnMst, ctx.intNewId, masters::Only(masters::kPartyKinds));
    for (ComboBox* list : {&CboParty, &CboCnge, &CboCustName}) {
        list->Clear();
        AddComboItems(*list, parties);
    }

    CboPrd.Clear();
    // With intPrdByCode at 1 the entry shows both parts: code P7 and name Bolt give "P7 - Bolt".
    // The id travels as item data, so it is the same in either form.
    for (const masters::ProductRef& p : masters::Products(ctx.cnMst, ctx.intNewId))
        AddComboItem(CboPrd, ctx.intPrdByCode == 1 ? p.code + " - " + p.name : p.name, p.id);

    CboPack.Clear();
    for (const auto& [name, id] : masters::PackList(ctx.cnMst)) CboPack.AddItem(name);
    if (CboPack.ListCount() > 0) CboPack.SetText(CboPack.List(0));

    // Added without a Clear; ClearBill, which follows in Form_Load, empties this list and fills it
    // again.
    for (const std::string& t : document::DocTexts(ctx.cnTrn, ctx.intNewId, ctx.intOldId, "TermsDelevary"))
        cmbChptNo.AddItem(t);

    CboExGood.Clear();
    AddComboItems(CboExGood, masters::ExGoodList(ctx.cnMst));

    CboUnit.Clear();
    // A blank entry with id 0 comes first, so that a line can be left without a unit.
    CboUnit.AddItem("");
    CboUnit.SetItemData(CboUnit.NewIndex(), 0);
    AddComboItems(CboUnit, masters::UnitList(ctx.cnMst));

    // Added without a Clear, so a second run of this method would list the transporters twice
    // unless the list is emptied first.
    for (const std::string& t : document::DocTexts(ctx.cnTrn, ctx.intNewId, ctx.intOldId, "TPTName"))
        cboTrpt.AddItem(t);
}

// ---- kinds, clearing and states -----------------------------------------------

void frmSales165::ApplyBillKind() {
    docId_ = sales::KindOfDecide(intDecide);
    txtDutyRate.SetVisible(false);
    // With excise switched off the fields are hidden and their figures also set to 0, so that
    // nothing unseen is left in them.
    if (!settings_.exciseShown) {
        SetShown({&cmbChptNo, &lblChptNo, &lblDutyRate, &txtDutyRate, &lblExGd, &CboExGood, &lblDtInv,
                  &DTPIssDate, &lblTimeInv, &DTPIssTime, &lblDtRem, &DTPRemDate, &lblTimeRem, &DTPRemTime,
                  &lblExc, &lblExcVal, &lblET, &TxtETRate, &TxtETVal},
                 false);
        lblExcVal.SetCaption("0");
        TxtETRate.SetText("0");
        TxtETVal.SetText("0");
        for (int c : {sales::col::kAssVal, sales::col::kExRate, sales::col::kExVal}) Fg.SetColWidth(c, 0);
    }
    txtTaxOn.SetVisible(false);
    // The address label and the consignee and customer boxes exclude each other: showing one group
    // hides the other.
    if (settings_.consigneeShown == 1) {
        lblAddress.SetVisible(false);
    } else {
        SetShown(
            {&lblCnge, &TxtCnge, &CboCnge, &cmdConsignee, &lblCust, &TxtCustCode, &CboCustName, &cmdCustomer},
            false);
        lblAddress.SetVisible(true);
    }
    SetShown({&lblLRNo, &txtLRNo, &lblLRDate, &DTPLRDate}, settings_.lrShown == 1);
    SetShown({&lblOrdNo, &TxtOrderNo, &lblOrdDate, &DTPOrderDate}, settings_.orderShown == 1);
    SetShown({&lblJW, &TxtJW, &lblClr, &TxtColor}, settings_.jobShown == 1);
    SetShown({&Label19, &TxtDestination}, settings_.destinationShown == 1);
    SetShown({&lblVehNo, &txtVehNo}, settings_.vehicleShown == 1);
    SetShown({&Label3, &cboTrpt}, settings_.transportShown == 1);
    // Hidden whatever the settings say. This stands after the switches above so that none of them
    // brings these controls back.
    SetShown({&lblPackChrg, &txtPackVal, &optSTax, &TxtSTaxRate, &TxtSTaxVal, &TxtETVal, &TxtETRate, &lblET,
              &optCST, &TxtAORate, &TxtAOVal, &lblExc, &lblExcVal, &Label4},
             false);
}

// Resets what belongs to one bill: ids, tags, flags, proposals and scratch rows. It does not empty
// the lines grid, so ClearToIdle runs ClearForm first.
void frmSales165::ClearBill() {
    auto& ctx = Ctx();
    // Any other kind keeps the caption the window already has.
    if (intDecide == 1) SetCaption("Sales Invoice");
    if (intDecide == 2) SetCaption("Sales Invoice Labour charges");
    lngPurBillId = 0;
    lngPurPrdId = 0;
    lblSelPurBill.SetCaption("");
    SetState(State::Idle);
    SetEnabled({&cmdSelPurBill, &cmdPrnTrBill}, false);
    SetShown({&txtGrid, &CboPrd, &CboPack}, false);

    CboCnge.SetText("");
    CboCustName.SetText("");
    ProposeExGood();
    TxtParty.SetText("");
    CboParty.SetText("");
    cboTrpt.SetText("");
    cmbChptNo.SetText("");
    // The account's id sits in the Tag of its code box, as OtherAccount_Validate leaves it.
    // Clearing the text alone would let the last bill's id pass into the next one.
    for (Control* c : std::initializer_list<Control*>{&TxtParty, &TxtCnge, &TxtCustCode, &TxtDcNo})
        c->SetTag("");
    savedParty_ = 0;
    prevRow_ = 1;
    mrpPercent_ = settings_.mrpPercent;
    lblAddress.SetCaption("");

    lngTrnId = 0;
    lngBociId = 0;
    keys_ = {};
    stamp_ = 0;
    intFootEdit = -1;
    for (double& v : footMemory_) v = -1;
    discByValue_ = false;

    for (TextBox* rate : {&TxtSTaxRate, &TxtAORate, &txtDutyRate, &txtSurRate, &txtTOTRate, &TxtETRate})
        rate->SetText(FormatDec(0, 2));
    optSTax.SetValue(true);
    // The default is selected only if the list reaches that far: a list of three entries ends at
    // index 2. This keeps the call harmless when the list is short or empty.
    if (CmbSTaxType.ListCount() > kDefaultSalesTaxType) CmbSTaxType.SetListIndex(kDefaultSalesTaxType);

    isNew_ = false;
    linked_ = false;
    linesTaken_ = false;
    agQDefId_ = 0;
    status_ = "1";
    partyAdding_ = false;

    DTPIssTime.SetValue(Now());
    DTPRemTime.SetValue(Now());

    try {
        // The prefix of the newest bill of this kind is proposed for the next one; with no bill
        // yet the box stays empty.
        const auto newest = sales::FindNewestBill(ctx.cnTrn, ctx.intNewId, ctx.intOldId, docId_);
        TxtDocPrefix.SetText(newest ? newest->prefix : "");
        // Lines left from the bill just closed would otherwise turn up in the next. Only rows
        // under this window's key are cleared.
        sales::ClearScratch(ctx.cnWork, scratchKey_);
        // Read anew at each clear, so that texts stored since the last one are offered as well.
        cmbChptNo.Clear();
        for (const std::string& t :
             document::DocTexts(ctx.cnTrn, ctx.intNewId, ctx.intOldId, "TermsDelevary"))
            cmbChptNo.AddItem(t);
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(Clearing the bill) ", e);
    }
}

void frmSales165::StateControls(document::DocControls& c) {
    // The letters and labels print the bill too.
    c.print.insert(c.print.end(), {&cmdLabPrnt, &cmdActEnv, &cmdConsignee, &cmdCustomer});
}

void frmSales165::ProposeExGood() {
    auto& ctx = Ctx();
    CboExGood.SetListIndex(-1);
    CboExGood.SetText("");
    CboExGood.SetTag("");
    try {
        const auto newest = sales::FindNewestBill(ctx.cnTrn, ctx.intNewId, ctx.intOldId, docId_);
        // The box stays empty when there is no earlier bill, when that bill names no goods, or
        // when its goods are no longer in the master.
        if (!newest || newest->exGoodId <= 0 || !masters::ExGoodExists(ctx.cnMst, newest->exGoodId)) return;
        SetComboValue(CboExGood, newest->exGoodId, "");
        // An index below 0 after SetComboValue means the id was not found in the list.
        if (CboExGood.ListIndex() < 0) {
            // Goods another window added since this one filled its list.
            CboExGood.Clear();
            AddComboItems(CboExGood, masters::ExGoodList(ctx.cnMst));
            SetComboValue(CboExGood, newest->exGoodId, "");
        }
        CboExGood.SetTag(std::to_string(newest->exGoodId));
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(Excisable goods) ", e);
    }
}

void frmSales165::ShowIdle() {
    walk_.Close();
    ClearToIdle();
}

// The order matters: ClearForm empties the controls, the first line's number is put back, and
// ClearBill comes later because it fills in proposals that ClearForm would wipe.
void frmSales165::ClearToIdle() {
    lngTrnId = 0;
    ClearForm(*this);
    Fg.SetTextMatrix(1, sales::col::kSrNo, "1");
    ClearDisableControls(*this);
    ClearBill();
    GatePrintButtons();
    TxtDocPrefix.SetFocus();
}

void frmSales165::CmdCancel_Click() {
    ShowIdle();
    isNew_ = false;
}

void frmSales165::NewStarted() {
    GatePrintButtons();
    // Set when a new bill starts, because ClearBill turns it off on every clear.
    isNew_ = true;
    dtpDate.SetFocus();
}

// The close box asks as Close does while a bill is being typed, so that its
// lines are not lost by a slip of the mouse; closing with the main window does not.
void frmSales165::Form_QueryUnload(int& Cancel, int UnloadMode) {
    if (UnloadMode != vbFormControlMenu || (docState != State::Adding && docState != State::Editing)) return;
    if (MsgBox("Are you sure to Quit?", vbQuestion | vbYesNo) != vbYes) Cancel = 1;
}

// ---- numbering -----------------------------------------------------------------

void frmSales165::PutBackNumber() {
    auto& ctx = Ctx();
    // While a saved bill is viewed, its own prefix and number are read back from its row and
    // replace whatever stands in the boxes. If the row cannot be found, the boxes are left alone.
    if (docState == State::Viewing && lngTrnId > 0) {
        if (const auto sp = rows::Load<rows::SP>(ctx.cnTrn, lngTrnId)) {
            TxtDocPrefix.SetText(sp->DocPref);
            txtDocNo.SetText(std::to_string(sp->DocNo));
        }
    }
    isNew_ = false;
}

// ---- dates -----------------------------------------------------------------------

void frmSales165::dtpDate_Change() {
    // The issue and removal dates follow the bill date at each change, replacing any date typed
    // there before.
    DTPIssDate.SetValue(dtpDate.Value());
    DTPRemDate.SetValue(dtpDate.Value());
    // The due date stays; its days count from the new bill date, so that the
    // two agree as the save keeps them (days) and the load shows them.
    DTPDueDate_Change();
}

void frmSales165::TxtDueDays_Change() {
    // Days and due date each set the other. The flag marks that one is already being followed, so
    // that the change it causes returns here at once and does not run back and forth.
    if (followingDue_) return;
    followingDue_ = true;
    DTPDueDate.SetValue(sales::DueDateAfter(dtpDate.Value().DateOnly(), TxtDueDays.Text()));
    followingDue_ = false;
}

void frmSales165::DTPDueDate_Change() {
    if (followingDue_) return;
    followingDue_ = true;
    // The days are the due date less the bill date. With a bill of 1 April due on 11 April this
    // gives 10; moving the bill to 5 April gives 6. A due date before the bill date gives a
    // negative count.
    TxtDueDays.SetText(std::to_string(DTPDueDate.Value().Serial() - dtpDate.Value().Serial()));
    followingDue_ = false;
}

// ---- party, consignee, customer --------------------------------------------------

void frmSales165::ClearPartyKey() {
    TxtParty.SetText("");
    TxtParty.SetTag("");
}

void frmSales165::PartyTaken(long actId) {
    // With no account id the address already shown is left as it is.
    if (actId > 0) ShowPartyAddress(actId);
}

void frmSales165::ShowPartyAddress(long actId) {
    try {
        // Only database errors are reported here; any other exception goes on to the caller.
        lblAddress.SetCaption(masters::PartyAddress(Ctx().cnMst, actId));
    } catch (const db::Error& e) {
        ShowLibraryInfoBox("(Party address) ", e);
    }
}

void frmSales165::OtherAccount_Validate(ComboBox& names, TextBox& code, const char* who, bool& Cancel) {
    auto& ctx = Ctx();
    const std::string typed = names.Text();
    // Emptying the name is how the account is taken off the bill, so the code and its id go with
    // it.
    if (kv::Trim(typed).empty()) {
        code.SetText("");
        code.SetTag("");
        partyAdding_ = false;
        return;
    }
    // Prefer can still return an account of another kind, so ofKinds is tested as well; such an
    // account counts as not found.
    const auto found =
        masters::FindAccountByName(ctx.cnMst, ctx.intNewId, typed, masters::Prefer(masters::kConsigneeKinds));
    if (found && found->ofKinds) {
        // With partyAdding_ set, the name belongs to an account just added, which the list filled
        // at load does not hold yet.
        if (partyAdding_) AddComboItem(names, kv::ToUpper(typed), found->actId);
        partyAdding_ = false;
        code.SetText(found->code);
        code.SetTag(std::to_string(found->actId));
        return;
    }
    // Cancel stays true even when the user agrees to add the account. The focus remains in the
    // box, and the name is checked again on leaving it, this time finding the new account. A
    // refusal clears the code and its id.
    Cancel = true;
    if (!AskAddAccount(who, typed)) {
        code.SetText("");
        code.SetTag("");
        partyAdding_ = false;
    }
}

void frmSales165::OtherCode_Validate(ComboBox& names, TextBox& code, const char* who, bool& Cancel) {
    auto& ctx = Ctx();
    const std::string typed = code.Text();
    // An empty code passes and changes nothing; the account is cleared through the name box.
    if (kv::Trim(typed).empty()) return;
    const auto found =
        masters::FindAccountByCode(ctx.cnMst, ctx.intNewId, typed, masters::Prefer(masters::kConsigneeKinds));
    // Unlike the name, an unknown code brings no offer to add an account, only a message and the
    // focus kept in the box.
    if (found && found->ofKinds) {
        names.SetText(found->name);
        code.SetTag(std::to_string(found->actId));
        return;
    }
    MsgBox(std::string("There is no ") + who + " with this code.");
    Cancel = true;
}

// ---- excisable goods ---------------------------------------------------------------

void frmSales165::CboExGood_Validate(bool& Cancel) {
    masters::ValidateExGoodBox(CboExGood, Ctx().cnMst, Cancel);
}

// ---- side dialogs ----------------------------------------------------------------------

namespace {

// Opens a side dialog by name with its members; its failures come back to the caller.
void OpenSideDialog(frmSales165& bill, const char* name,
                    std::initializer_list<std::pair<const char*, long>> members) {
    auto dialog = NewForm(name);
    // A side dialog gets the bill as its parent, and the scratch key so that it works on the rows
    // of this window and not those of another.
    if (auto* side = dynamic_cast<BillSideDialog*>(dialog.get())) {
        side->frmParent = &bill;
        side->lngWinKey = bill.ScratchKey();
    }
    // The members must be set before Show, because a modal Show returns only when the dialog
    // closes. The result of SetMember is not looked at, so a misspelt name goes unnoticed.
    if (auto* entry = dynamic_cast<EntryWindow*>(dialog.get()))
        for (const auto& [member, value] : members) entry->SetMember(member, value);
    dialog->Show(vbModal);
}

// Gives the number and the text of a ui or db error, such as "13 Type mismatch"; any other
// exception has no number and is shown with 0.
std::string ErrorNumberAndText(const std::exception& e) {
    if (const auto* u = dynamic_cast<const ui::Error*>(&e))
        return std::to_string(u->Number()) + " " + u->Description();
    if (const auto* d = dynamic_cast<const db::Error*>(&e))
        return std::to_string(d->number()) + " " + d->description();
    return "0 " + std::string(e.what());
}

}  // namespace

void frmSales165::cmdFields_Click() {
    const int row = Fg.Row();
    // Row 0 is the heading and the entry row has no product id, which Val reads as 0, so neither
    // can open the dialog.
    const bool product = row >= 1 && row < Fg.Rows() && kv::Val(Fg.TextMatrix(row, sales::col::kPrdId)) > 0;
    if (!product) {
        MsgBox("Please select proper product from product list.", 0, "Information Message");
        Fg.SetFocus();
        return;
    }
    try {
        // The serial number picks the line within the bill, so it is passed along with the
        // product.
        OpenSideDialog(*this, "frmPrdDet",
                       {{"lngSpId", lngTrnId},
                        {"lngPrdId", static_cast<long>(kv::Val(Fg.TextMatrix(row, sales::col::kPrdId)))},
                        {"intSrNo", static_cast<long>(kv::Val(Fg.TextMatrix(row, sales::col::kSrNo)))}});
    } catch (const std::exception& e) {
        MsgBox("Fields click " + ErrorNumberAndText(e), 0, "Infomration MEssage");
    }
}

void frmSales165::cmdExtra_Click() {
    try {
        // These details belong to the whole bill, so the kind is passed in place of a line and no
        // product needs to be selected.
        OpenSideDialog(*this, "frmPrdDetExtra", {{"lngSpId", lngTrnId}, {"intDocIdT", docId_}});
    } catch (const std::exception& e) {
        MsgBox("Extra click " + ErrorNumberAndText(e), 0, "Infomration MEssage");
    }
}

void frmSales165::cmdBnkInfo_Click() {
    try {
        // Passes the id the window holds now, which is 0 after a clear.
        OpenSideDialog(*this, "frmBankInfo", {{"lngBociId", lngBociId}});
    } catch (const std::exception& e) {
        MsgBox("Bank Info " + ErrorNumberAndText(e), 0, "Information Message");
    }
}
