/*
 * Runs the sales invoice window by moving one TrdSalDoc between the controls and the database.
 * ShowSaved loads a document and ShowDoc spreads it over the controls; Doc gathers it again for
 * saving and deleting. The footer lives in footer_, and the boxes are only its display: a typed
 * box goes through FooterChanged into footer_, the figures are worked out again, and ShowFooter
 * writes them back. The keys_ member carries the loaded document's keys to the next save, and
 * readOnly blocks editing, deleting and printing. Both are reset by ClearDoc, so nothing carries
 * over to the next invoice.
 */
#include "trading/FrmSales.h"

#include <cstdio>
#include <exception>

#include "document/core/DocContext.h"
#include "document/core/DocNumbers.h"
#include "document/core/RefusalBox.h"
#include "document/core/SaveRunner.h"
#include "document/print/BillPrint.h"
#include "masters/Lookups.h"
#include "platform/base/Clock.h"
#include "platform/base/Text.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Input.h"
#include "platform/ui/Layout.h"
#include "rules/LockClash.h"
#include "rules/Rounding.h"
#include "rules/SaveFailure.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "shell/PrintLookups.h"
#include "shell/QAUtil01.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"
#include "shell/YearNotices.h"
#include "shell/frmEdtDelPass.h"
#include "trading/SalPrint.h"

using namespace ui;
using namespace trading;
using document::DocState;

FrmSales::FrmSales()
    : TrdFrame("FrmSales", {.docId = kTrdSales, .newQuestion = "Do you want to add new sales invoice?"}) {
    SetCaption("Sales Invoice");
    SetWidth(11385);
    SetHeight(7230);
    lblSupplier.SetCaption("Party");
    for (DatePicker* time : {&DTPIsuTime, &DTPRemTime}) time->SetCustomFormat("HH:mm");
    SetGridColumns();
    SetEvents();

    using namespace layout;
    SetLayout(Column({
        Row({Field(lblDocPrefix, TxtDocPrefix), Field(lblDocNo, TxtDocNo), Item(cmdDown), Item(cmdUp),
             Field(lblDate, DTPDate), Field(lblDueDays, TxtDueDays), Field(lblDueDate, DTPDueDate)}),
        Row({Field(lblSupplier, TxtParty), Fill(CmbParty), Field(lblSTaxType, CmbSalesTaxType)}),
        Row({Field(lblOrdNo, TxtOrdNo), Field(lblOrdDate, DTPOrdDate), Item(lblCustPONo),
             Field(lblDCNo, txtDCNo), Field(lblDCDate, DTPDCDate)}),
        Row({Field(lblDispThru, TxtDispThru), Field(lblDestination, TxtDestination),
             Field(lblVehNo, txtVehNo), Field(lblTnpt, TxtTnpt)}),
        Row({Field(lblLRNo, txtLRNo), Field(lblLRDate, DTPLRDate), Field(lblIsuDate, DTPIsuDate),
             Item(DTPIsuTime), Field(lblRemDate, DTPRemDate), Item(DTPRemTime)}),
        Fill(Fg),
        Row({Field(lblSuppCap, lblSupp), Field(lblInvDateCap, lblInvDate)}),
        Row({Column({Field(lblRmk, txtRmk), Field(lblExAmtCap, lblExAmt),
                     Field(lblTotEDuCessCap, lblTotEDuCess)}),
             Column({Row({Item(lblGrossCap), Item(LblGross)}),
                     Row({Item(lblDisc), Item(TxtDiscRate), Item(TxtDiscVal), Item(lblSTax),
                          Item(TxtSTaxRate), Item(TxtSTaxVal)}),
                     Row({Item(lblAO), Item(TxtAORate), Item(TxtAOVal), Item(lblSur), Item(TxtSurRate),
                          Item(TxtSurVal)}),
                     Row({Item(lblRound), Item(txtRound), Item(lblNetCap), Item(LblNet)})})}),
        Buttons({Item(CmdNew), Item(CmdEdit), Item(CmdSave), Item(CmdCancel), Item(CmdDelete),
                 Item(CmdSearch), Item(cmdPrint), Item(cmdClose)}),
    }));
}

// Connects the controls to this window's own handlers. Footer boxes are addressed by code, from 0
// up to sbox::kCount, which FooterBox turns into controls.
void FrmSales::SetEvents() {
    TxtOrdNo.GotFocus = [this] { SelectAllText(TxtOrdNo); };
    NoQuote(TxtOrdNo);
    for (ComboBox* list : {&cmbUnits, &CboPack}) {
        list->GotFocus = [] { SendKey(vbKeyF4); };
        NoQuote(*list);
    }
    TxtOrdNo.Validate = [this](bool& Cancel) { TxtOrdNo_Validate(Cancel); };
    SetFooterEvents(sbox::kCount);
    CmdEdit.Click = [this] { CmdEdit_Click(); };
    CmdSave.Click = [this] { CmdSave_Click(); };
    CmdDelete.Click = [this] { CmdDelete_Click(); };
    cmdPrint.Click = [this] { cmdPrint_Click(); };
}

// Tags and length limits are set before LoadFrame, so they are in place when the shared loading
// runs.
void FrmSales::Form_Load() {
    for (Control* c : {static_cast<Control*>(&cmbPrd), static_cast<Control*>(&cmbPrdTax),
                       static_cast<Control*>(&cmbUnits), static_cast<Control*>(&CboPack)})
        c->SetTag("NOENTER");
    for (Control* c : {static_cast<Control*>(&lblExAmt), static_cast<Control*>(&lblSupp),
                       static_cast<Control*>(&lblInvDate)})
        c->SetTag("val");
    TxtOrdNo.SetMaxLength(20);
    txtDCNo.SetMaxLength(20);
    LoadFrame();
}

// Each list is emptied before it is filled, so a second call does not double its entries. One try
// block covers them all: if a read fails, the lists after it are not refilled.
void FrmSales::FillLists() {
    auto& ctx = Ctx();
    try {
        CmbParty.Clear();
        for (const auto& [name, key] :
             masters::AccountNames(ctx.cnMst, ctx.intNewId, masters::Only(masters::kConsigneeKinds)))
            AddComboItem(CmbParty, name, key);
        cmbPrd.Clear();
        for (const masters::ProductRef& p : masters::Products(ctx.cnMst, ctx.intNewId))
            AddComboItem(cmbPrd, p.name, p.id);
        cmbUnits.Clear();
        for (const auto& [name, key] : masters::UnitList(ctx.cnMst)) AddComboItem(cmbUnits, name, key);
        CboPack.Clear();
        for (const auto& [name, key] : masters::PackList(ctx.cnMst)) CboPack.AddItem(name);
        // Starts the pack box on its first entry; the count is tested because an empty master
        // leaves no item 0 to read.
        if (CboPack.ListCount() > 0) CboPack.SetText(CboPack.List(0));
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(PopCombo) ", e, "Informative message");
    }
}

// Adds this window's controls to the groups that are switched together when the document's state
// changes. A new header field has to be added here, or it will not follow the state with the
// others.
void FrmSales::StateControls(document::DocControls& c) {
    c.print = {&cmdPrint};
    for (Control* h : {static_cast<Control*>(&TxtOrdNo), static_cast<Control*>(&DTPOrdDate),
                       static_cast<Control*>(&txtDCNo), static_cast<Control*>(&DTPDCDate),
                       static_cast<Control*>(&TxtDispThru), static_cast<Control*>(&TxtDestination),
                       static_cast<Control*>(&txtVehNo), static_cast<Control*>(&txtLRNo),
                       static_cast<Control*>(&DTPLRDate), static_cast<Control*>(&TxtTnpt),
                       static_cast<Control*>(&DTPIsuDate), static_cast<Control*>(&DTPIsuTime),
                       static_cast<Control*>(&DTPRemDate), static_cast<Control*>(&DTPRemTime),
                       static_cast<Control*>(&txtRound)})
        c.header.push_back(h);
    // Footer boxes are added by code through FooterBox, so a new code needs its case there first;
    // otherwise TxtSurVal would be added a second time.
    for (int code = 0; code < sbox::kCount; ++code) c.header.push_back(&FooterBox(code));
}

void FrmSales::ClearDoc() {
    SetShown({&txtGrid, &cmbPrd, &cmbPrdTax, &CboPack, &cmbUnits}, false);
    for (Label* l : {&lblExAmt, &LblGross, &lblInvDate, &LblNet, &lblSupp, &lblCustPONo}) l->SetCaption("");
    if (CmbSalesTaxType.ListCount() > 0) CmbSalesTaxType.SetListIndex(0);
    // One reading of the clock serves both times, so issue and removal start out equal.
    const kv::Date now = kv::ClockNow();
    DTPIsuTime.SetValue(now);
    DTPRemTime.SetValue(now);
    // Dropping the old keys matters: Doc copies keys_ into what is saved, so leftovers would tie a
    // new invoice to the previous one's records.
    keys_ = {};
    footer_.Reset();
    readOnly = false;
    pickRow_ = 0;
}

// ---- display -------------------------------------------------------------------------------

bool FrmSales::ShowSaved(long spId) {
    auto& ctx = Ctx();
    std::optional<ShownTrdSales> shown;
    try {
        shown = LoadTrdSales(ctx.cnTrn, ctx.cnMst, spId, Rounding());
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(DispInfo) ", e);
    }
    if (!shown) return false;
    ShowDoc(shown->doc);
    readOnly = shown->readOnly;
    // The state is set before the buttons are disabled for a read-only bill, so that setting it
    // cannot enable them again.
    SetState(DocState::Viewing);
    // A bill of the shared series is only looked at here.
    if (readOnly)
        for (Control* c : {static_cast<Control*>(&CmdEdit), static_cast<Control*>(&CmdDelete),
                           static_cast<Control*>(&cmdPrint)})
            c->SetEnabled(false);
    Fg.SetEnabled(true);
    // Comes after the lines are on the grid, since it reads the batch's purchase from the current
    // row.
    DispSupplier();
    return true;
}

// The reverse of Doc: what one writes to a control the other reads back, so a field added to one
// needs adding to both. Dates missing from the document leave their pickers as they were.
void FrmSales::ShowDoc(const TrdSalDoc& d) {
    ShowHead(d.head, d.dueDays, d.dueDate);
    keys_ = d.keys;
    // The order's id travels in the box's tag beside the visible number, and Doc reads it back
    // from there.
    TxtOrdNo.SetTag(std::to_string(d.orderId));
    TxtOrdNo.SetText(d.orderNo);
    if (d.orderDate) DTPOrdDate.SetValue(*d.orderDate);
    txtDCNo.SetText(d.dcNo);
    if (d.dcDate) DTPDCDate.SetValue(*d.dcDate);
    TxtDispThru.SetText(d.dispThrough);
    TxtDestination.SetText(d.destination);
    txtVehNo.SetText(d.vehNo);
    txtLRNo.SetText(d.lrNo);
    if (d.lrDate) DTPLRDate.SetValue(*d.lrDate);
    TxtTnpt.SetText(d.transport);
    if (d.issDate) DTPIsuDate.SetValue(*d.issDate);
    if (d.remDate) DTPRemDate.SetValue(*d.remDate);
    // The stored times of issue and removal, not the clock's, so an edit keeps them.
    const auto showTime = [](DatePicker& box, const std::string& hhmm) {
        int hour = 0, minute = 0;
        // Both numbers must be read and lie within a day: "14:05" sets 14 hours 5 minutes, while
        // "24:00" or an empty text leaves the picker unchanged.
        if (std::sscanf(hhmm.c_str(), "%d:%d", &hour, &minute) != 2 || hour < 0 || hour > 23 || minute < 0 ||
            minute > 59)
            return;
        const kv::Date now = box.Value();
        // Only hour and minute are replaced; the picker keeps its own date, and Doc later takes
        // just the time from it.
        box.SetValue(kv::Date::FromYmd(now.Year(), now.Month(), now.Day(), hour, minute));
    };
    showTime(DTPIsuTime, d.issTime);
    showTime(DTPRemTime, d.remTime);
    ShowTaxType(d.sTaxType);
    txtRmk.SetText(d.remark);
    // Grid rows count from 1 and the vector from 0, so row 3 shows d.lines[2].
    ShowLines(d.lines.size(), [&](int row) { PutLine(row, d.lines[static_cast<std::size_t>(row - 1)]); });
    // The loaded footer is shown as it is, without CalculatingNet, so viewing an invoice does not
    // work its figures out again.
    footer_ = d.footer;
    ShowFooter();
}

// Shows the supplier and bill behind the current row's batch. If the lookup fails, p is still as
// first made, so the captions do not keep another batch's details.
void FrmSales::DispSupplier() {
    const long purchase = static_cast<long>(kv::Val(Fg.TextMatrix(Fg.Row(), scol::kPurSPId)));
    BatchPurchase p;
    try {
        p = PurchaseOfBatch(Ctx().cnTrn, Ctx().cnMst, purchase);
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(DispSupplier) ", e);
    }
    lblSupp.SetCaption(p.supplier);
    lblInvDate.SetCaption(p.bill);
}

void FrmSales::CmdEdit_Click() {
    // The flag is tested here too, so the rule does not depend on the button being disabled.
    if (readOnly || !StartEdit()) return;
    cmdPrint.SetEnabled(false);
    PutBackNumber();
}

// ---- header --------------------------------------------------------------------------------

void FrmSales::TxtOrdNo_Validate(bool&) {
    lblCustPONo.SetCaption("");
    const auto order = TakeTypedOrder(TxtOrdNo, 1, "(TxtOrdNo Validate) ");
    if (!order) return;
    DTPOrdDate.SetValue(order->date);
    // An order without a customer date leaves the text after the colon empty.
    lblCustPONo.SetCaption(order->customerNo + "  : " +
                           (order->customerDate ? order->customerDate->Format("dd-MM-yyyy") : std::string()));
    // The order's terms go into footer_ and not into the text boxes, because CalculatingNet works
    // from footer_ and then rewrites the boxes.
    footer_.box[sbox::kDiscRate] = FormatDec(order->discRate, 2);
    footer_.box[sbox::kDiscVal] = FormatDec(order->discVal, 2);
    footer_.box[sbox::kSTaxRate] = FormatDec(order->sTaxRate, 2);
    footer_.box[sbox::kSTaxVal] = FormatDec(order->sTaxVal, 2);
    txtDCNo.SetTag("");
    CalculatingNet();
    footer_.editFld = sbox::kLines;
}

// ---- save and delete ----------------------------------------------------------------------

TrdSalDoc FrmSales::Doc() const {
    TrdSalDoc d;
    ReadHead(d.head, d.dueDays, d.dueDate);
    d.keys = keys_;
    d.dcNo = txtDCNo.Text();
    d.dcDate = DTPDCDate.Value().DateOnly();
    d.orderId = TagKey(TxtOrdNo);
    d.orderNo = TxtOrdNo.Text();
    d.orderDate = DTPOrdDate.Value().DateOnly();
    d.dispThrough = TxtDispThru.Text();
    d.destination = TxtDestination.Text();
    d.vehNo = txtVehNo.Text();
    d.lrNo = txtLRNo.Text();
    d.transport = TxtTnpt.Text();
    d.remark = txtRmk.Text();
    d.lrDate = DTPLRDate.Value().DateOnly();
    d.issDate = DTPIsuDate.Value().DateOnly();
    d.remDate = DTPRemDate.Value().DateOnly();
    // Written in the same hours:minutes form that ShowDoc reads, so a time survives loading and
    // saving.
    d.issTime = DTPIsuTime.Value().Format("HH:mm");
    d.remTime = DTPRemTime.Value().Format("HH:mm");
    d.sTaxType = TaxType(1);
    d.lines = Lines();
    d.footer = footer_;
    return d;
}

void FrmSales::CmdSave_Click() {
    auto& ctx = Ctx();
    // Has to run before Doc, so that an entry still open in a cell is finished before the lines
    // are read.
    EndEntryForSave();
    const TrdSalDoc d = Doc();
    // Refused or failed, the save returns early and leaves the typed invoice on the window for
    // correction; only a completed save goes on to CmdCancel_Click.
    if (!Passes(*this, CheckInvoice(ctx.cnTrn, d))) return;
    if (!RunSave(*this, "(Saving): ", std::nullopt, [&] {
            SaveTrdSales({ctx.cnTrn, ctx.cnMst, ctx.cnSet, ctx.cnWork, 0}, document::CurrentDocScope(), d);
        }))
        return;
    CmdCancel_Click();
}

void FrmSales::CmdDelete_Click() {
    auto& ctx = Ctx();
    if (readOnly || !AskEditDelPassword(ctx.intUserId)) return;
    PutBackNumber();
    // The default button is No, so pressing Enter by accident deletes nothing.
    if (MsgBox("Are you sure you want to delete this sales invoice?", vbYesNo | vbQuestion | vbDefaultButton2,
               "Confirmation question") != vbYes)
        return;
    TrdSalDoc d = Doc();
    // The delete must treat the document as one already stored, whatever ReadHead put into the
    // flag.
    d.head.isNew = false;
    try {
        DeleteTrdSales(ctx.cnTrn, document::CurrentDocScope(), d);
    } catch (const std::exception& e) {
        // A lock clash has its own message; the general error box appears only when ShowLockClash
        // does not take the exception. The invoice stays on the window either way.
        if (!ShowLockClash(e)) ShowLibraryInfoBox("(CmdDelete Clike) ", e);
        return;
    }
    MsgBox("Data has been deleted successfully", vbInformation, "Informative message");
    // Noted before CmdCancel_Click, which may change the walk's state. An open walk is read again
    // so that it no longer offers the deleted invoice.
    const bool wasOpen = walk_.IsOpen();
    CmdCancel_Click();
    if (wasOpen) walk_.Reread();
}

void FrmSales::cmdPrint_Click() {
    if (readOnly) return;
    // The key is kept in a local first, so the dialog gets the invoice that was shown even if a
    // later step changes lngTrnId.
    const long spId = lngTrnId;
    PutBackNumber();
    Ctx().intCurDocId = kTrdSales;
    Form& dialog = GetForm(document::kBillPrintDialog);
    // The key is handed over only if the form registered under that name takes bill keys;
    // otherwise the dialog opens without it. The window is modal, so CmdCancel_Click runs after it
    // closes.
    if (auto* print = dynamic_cast<document::BillPrintDialog*>(&dialog)) print->TakeKeys({.salId = spId});
    dialog.Show(vbModal);
    CmdCancel_Click();
}

// ---- footer --------------------------------------------------------------------------------

TextBox& FrmSales::FooterBox(int code) {
    switch (code) {
        case sbox::kDiscRate:
            return TxtDiscRate;
        case sbox::kDiscVal:
            return TxtDiscVal;
        case sbox::kSTaxRate:
            return TxtSTaxRate;
        case sbox::kSTaxVal:
            return TxtSTaxVal;
        case sbox::kAORate:
            return TxtAORate;
        case sbox::kAOVal:
            return TxtAOVal;
        case sbox::kSurRate:
            return TxtSurRate;
        // An unknown code also ends up at TxtSurVal, so a caller must stay within the sbox codes
        // to reach the right box.
        default:
            return TxtSurVal;
    }
}

// Needs a saved invoice that is not read-only. Errors end in a message box and are not passed on
// to the caller.
void FrmSales::PrintBillTxt() {
    auto& ctx = Ctx();
    if (lngTrnId <= 0 || readOnly) {
        MsgBox("Invoice has not been selected.");
        return;
    }
    try {
        trading::PrintBillTxt({.cnTrn = ctx.cnTrn,
                               .cnMst = ctx.cnMst,
                               .cnFrmt = ctx.cnFrmt,
                               .company = {.eccNo = ctx.strCompECCNo, .exRegNo = ctx.strExRegNo},
                               .round = Rounding(),
                               .tell = ShowNotice},
                              lngTrnId, ctx.strAppPath, GetPrinterName(ctx.intNewId));
    } catch (const std::exception& e) {
        MsgBox(std::string("(PrintBillTxt) ") + e.what(), vbCritical, "Error");
    }
}

// Returns a function that the calculations call with a net amount. It looks up the context when
// called, so it rounds by the rule of the company open at that moment.
NetRounding FrmSales::Rounding() const {
    return [](double net) {
        auto& ctx = Ctx();
        return RoundNet(ctx.cnSys, ctx.intNewId, net, kCompanyRounding, ShowNotice);
    };
}

void FrmSales::ShowFooter(int keepBox) {
    PutFooterBoxes(footer_.box.data(), sbox::kCount, keepBox);
    // Setting the text can fire the box's change event. While the flag is up FooterChanged returns
    // at once, so displaying a figure is not mistaken for typing one.
    showingFooter_ = true;
    // Unchanged text is not written again.
    if (txtRound.Text() != footer_.round) txtRound.SetText(footer_.round);
    showingFooter_ = false;
    LblGross.SetCaption(footer_.gross);
    lblExAmt.SetCaption(footer_.exAmt);
    lblTotEDuCess.SetCaption(footer_.eduCess);
    LblNet.SetCaption(footer_.net);
}

// Works the footer out from the grid's lines and then rewrites the boxes. Use it after a change to
// a line or an order, when no footer box is being typed in.
void FrmSales::CalculatingNet() {
    trading::CalculatingNet(footer_, Lines(), Rounding());
    ShowFooter();
}

void FrmSales::FooterChanged(int code, bool leaving) {
    if (showingFooter_) return;
    // The typed text must be in footer_ before FooterBoxChanged, which works from the stored texts
    // and not from the controls.
    footer_.box[static_cast<std::size_t>(code)] = FooterBox(code).Text();
    FooterBoxChanged(footer_, code, Lines(), Rounding(), leaving);
    // The box being typed in keeps its text until it is left.
    ShowFooter(leaving ? -1 : code);
}
