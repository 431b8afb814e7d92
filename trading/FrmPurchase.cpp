/*
 * Runs the purchase voucher form on top of TrdFrame: it shows a saved voucher, takes a new or
 * edited one, and saves or deletes it. A voucher travels as a TrdPurDoc, which ShowDoc spreads
 * over the controls and Doc gathers again; loading, checking and storing are done by free
 * functions. Keys that the user does not see sit in the Tags of the boxes beside them, and in
 * keys_. The footer's figures live in footer_, which FooterChanged updates from the boxes and
 * ShowFooter writes back, so code that changes footer_ has to call ShowFooter afterwards.
 */
#include "trading/FrmPurchase.h"

#include <exception>

#include "document/core/DocContext.h"
#include "document/core/DocNumbers.h"
#include "document/core/DocStateView.h"
#include "document/core/RefusalBox.h"
#include "document/core/SaveRunner.h"
#include "masters/Lookups.h"
#include "platform/base/Text.h"
#include "platform/db/Error.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Input.h"
#include "platform/ui/Layout.h"
#include "rules/MasterHelpers.h"
#include "rules/Rates.h"
#include "rules/SaveFailure.h"
#include "rules/TaxType.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "shell/QAUtil01.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"
#include "shell/YearNotices.h"
#include "shell/frmEdtDelPass.h"
#include "shell/mdlTextPrint.h"
#include "trading/Register.h"

using namespace ui;
using namespace trading;
using document::DocState;

namespace {

// The order box draws purchase orders.
constexpr int kTrdPurchaseOrder = 2;

}  // namespace

FrmPurchase::FrmPurchase()
    : TrdFrame("FrmPurchase",
               {.docId = kTrdPurchase, .newQuestion = "Do you want to add new purchase voucher?"}) {
    SetCaption("Purchase voucher");
    SetWidth(11385);
    SetHeight(7140);
    lblSupplier.SetCaption("Supplier");
    SetGridColumns();
    SetEvents();

    using namespace layout;
    SetLayout(Column({
        Row({Field(lblDocPrefix, TxtDocPrefix), Field(lblDocNo, TxtDocNo), Item(cmdDown), Item(cmdUp),
             Field(lblDate, DTPDate), Field(lblDueDays, TxtDueDays), Field(lblDueDate, DTPDueDate)}),
        Row({Field(lblSupplier, TxtParty), Fill(CmbParty), Field(lblMfr, txtMfrCode), Fill(cmbMfr)}),
        Row({Field(lblOrderNo, TxtOrderNo), Field(lblOrderDate, DTPOrderDate), Field(lblBillNo, TxtBillNo),
             Field(lblBillDate, DTPBillDate), Field(lblSTaxType, CmbSalesTaxType)}),
        Fill(Fg),
        Row({Column({Field(lblRmk, txtRmk), Field(lblExAmtCap, lblExAmt)}),
             Column({Row({Item(lblGrossCap), Item(LblGross)}),
                     Row({Item(lblDisc), Item(TxtDiscRate), Item(TxtDiscVal), Item(lblLO), Item(TxtLORate),
                          Item(TxtLOVal)}),
                     Row({Item(lblSubTotCap), Item(lblSubTot), Item(lblSTax), Item(TxtSTaxRate),
                          Item(TxtSTaxVal)}),
                     Row({Item(lblSur), Item(TxtSurRate), Item(TxtSurVal), Item(lblTOT), Item(TxtTOTRate),
                          Item(TxtTOTVal)}),
                     Row({Item(lblNetCap), Item(LblNet)})})}),
        Buttons({Item(CmdNew), Item(CmdEdit), Item(CmdSave), Item(CmdCancel), Item(CmdDelete),
                 Item(CmdSearch), Item(cmdClose)}),
    }));
}

// Lets these members be set by name and passes other names to the frame. LocalDocId matters beyond
// this form's display: ShowSaved turns away vouchers of another kind, and Doc stamps it on what is
// saved.
bool FrmPurchase::SetMember(std::string_view name, long value) {
    if (name == "LocalDocId") {
        LocalDocId = static_cast<int>(value);
        return true;
    }
    if (name == "lngTrnId") {
        lngTrnId = value;
        return true;
    }
    return TrdFrame::SetMember(name, value);
}

void FrmPurchase::SetEvents() {
    // The pointer is captured by value, since the loop variable is gone when the event fires; the
    // boxes themselves are members and live as long as the form.
    for (TextBox* box : {&TxtOrderNo, &TxtBillNo}) box->GotFocus = [box] { SelectAllText(*box); };
    // F4 drops the list open as soon as the box is entered.
    cmbMfr.GotFocus = [] { SendKey(vbKeyF4); };
    CmbUnits.GotFocus = [] { SendKey(vbKeyF4); };
    NoQuote(TxtOrderNo);
    NoQuote(CmbUnits);
    cmbMfr.Validate = [this](bool& Cancel) { cmbMfr_Validate(Cancel); };
    TxtOrderNo.Validate = [this](bool& Cancel) { TxtOrderNo_Validate(Cancel); };

    SetFooterEvents(pbox::kCount);
    CmdEdit.Click = [this] { CmdEdit_Click(); };
    CmdSave.Click = [this] { CmdSave_Click(); };
    CmdDelete.Click = [this] { CmdDelete_Click(); };
}

// ---- load, states and keys ----------------------------------------------------------

void FrmPurchase::Form_Load() {
    auto& ctx = Ctx();
    try {
        // Read before the frame loads, because saved vouchers and order lines are shown with this
        // many decimals in the rate. If it cannot be read, a message appears and loading goes on
        // with the value the member already had.
        intRateDec = TrdRateDecimals(ctx.cnSet, ctx.intNewId, ctx.intOldId);
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(Getsettings) ", e);
    }
    for (Control* c : {static_cast<Control*>(&cmbPrd), static_cast<Control*>(&cmbPrdTax),
                       static_cast<Control*>(&CmbUnits)})
        c->SetTag("NOENTER");
    TxtBillNo.SetMaxLength(20);
    LoadFrame();
}

void FrmPurchase::FillLists() {
    auto& ctx = Ctx();
    try {
        CmbParty.Clear();
        cmbMfr.Clear();
        // Suppliers and manufacturers are offered from the same accounts. The account key is
        // stored with each name, and ShowDoc finds the manufacturer by that key, not by the name.
        for (const auto& [name, key] :
             masters::AccountNames(ctx.cnMst, ctx.intNewId, masters::Only(masters::kConsigneeKinds))) {
            AddComboItem(CmbParty, name, key);
            AddComboItem(cmbMfr, name, key);
        }
        cmbPrd.Clear();
        for (const masters::ProductRef& p : masters::Products(ctx.cnMst, ctx.intNewId))
            AddComboItem(cmbPrd, p.name, p.id);
        CmbUnits.Clear();
        // Units are listed by name only; the key is not kept with the item.
        for (const auto& [name, key] : masters::UnitList(ctx.cnMst)) CmbUnits.AddItem(name);
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(PopCombo) ", e);
    }
}

void FrmPurchase::StateControls(document::DocControls& c) {
    for (Control* h : {static_cast<Control*>(&txtMfrCode), static_cast<Control*>(&cmbMfr),
                       static_cast<Control*>(&TxtOrderNo), static_cast<Control*>(&DTPOrderDate),
                       static_cast<Control*>(&TxtBillNo), static_cast<Control*>(&DTPBillDate)})
        c.header.push_back(h);
    // The footer boxes join the header's group, so a change of state treats them in the same way
    // as the header fields.
    for (int code = 0; code < pbox::kCount; ++code) c.header.push_back(&FooterBox(code));
}

// Returns the fields to the state for a supplier who is not a manufacturer, the same one
// PartyTaken sets for a kind other than 1: manufacturer boxes visible and the caption "Supplier".
// Without this the next voucher would start with the previous supplier's arrangement.
void FrmPurchase::ClearDoc() {
    SetShown({&txtGrid, &cmbPrd, &cmbPrdTax, &CmbUnits}, false);
    keys_ = {};
    footer_.Reset();
    intPartyMType = 0;
    SetShown({&lblMfr, &txtMfrCode, &cmbMfr}, true);
    lblSupplier.SetCaption("Supplier");
}

// Returns false when the load fails, the voucher does not exist or it is of another document kind.
// These are settled before ShowDoc, so the voucher on screen is then left alone; after a failed
// load the user has already seen a message.
bool FrmPurchase::ShowSaved(long spId) {
    auto& ctx = Ctx();
    std::optional<TrdPurDoc> d;
    try {
        d = LoadTrdPurchase(ctx.cnTrn, ctx.cnMst, spId, intRateDec);
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(DispInfo) ", e);
    }
    if (!d || d->head.docId != LocalDocId) return false;
    ShowDoc(*d);
    SetState(DocState::Viewing);
    // CmdEdit_Click switches the grid off, so it is switched on again when a voucher is shown.
    Fg.SetEnabled(true);
    return true;
}

// The counterpart of Doc: a field added to one has to be added to the other, or it is lost when a
// shown voucher is edited and saved.
void FrmPurchase::ShowDoc(const TrdPurDoc& d) {
    ShowHead(d.head, d.dueDays, d.dueDate);
    keys_ = d.keys;
    txtMfrCode.SetTag(std::to_string(d.manufacturerId));
    // The test for a key above 0 is needed because cmbMfr_Validate can add names with the key 0; a
    // voucher without a manufacturer would otherwise select one of them.
    for (int i = 0; i < cmbMfr.ListCount(); ++i)
        if (cmbMfr.ItemData(i) == d.manufacturerId && d.manufacturerId > 0) cmbMfr.SetListIndex(i);
    TxtOrderNo.SetTag(std::to_string(d.orderId));
    TxtOrderNo.SetText(d.orderNo);
    if (d.orderDate) DTPOrderDate.SetValue(*d.orderDate);
    TxtBillNo.SetText(d.billNo);
    if (d.billDate) DTPBillDate.SetValue(*d.billDate);
    ShowTaxType(d.sTaxType);
    txtRmk.SetText(d.remark);
    // Grid rows count from 1 below the heading row, so row 1 takes lines[0].
    ShowLines(d.lines.size(), [&](int row) { PutLine(row, d.lines[static_cast<std::size_t>(row - 1)]); });
    footer_ = d.footer;
    ShowFooter();
}

void FrmPurchase::CmdEdit_Click() {
    if (!StartEdit()) return;
    // An edit changes the header and the footer only.
    Fg.SetEnabled(false);
    SetShown({&txtGrid, &cmbPrd}, false);
}

// ---- save and delete -------------------------------------------------------------------

TrdPurDoc FrmPurchase::Doc() const {
    // Gathers the voucher from the controls without changing the form. Footer figures come from
    // footer_ and not from the boxes, which works because FooterChanged copies typed text there as
    // it changes.
    TrdPurDoc d;
    d.head.docId = LocalDocId;
    ReadHead(d.head, d.dueDays, d.dueDate);
    d.keys = keys_;
    d.manufacturerId = TagKey(txtMfrCode);
    d.orderId = TagKey(TxtOrderNo);
    d.orderNo = TxtOrderNo.Text();
    d.orderDate = DTPOrderDate.Value().DateOnly();
    d.billNo = TxtBillNo.Text();
    d.billDate = DTPBillDate.Value().DateOnly();
    d.sTaxType = TaxType(0);
    d.remark = txtRmk.Text();
    d.lines = Lines();
    d.footer = footer_;
    return d;
}

void FrmPurchase::CmdSave_Click() {
    auto& ctx = Ctx();
    // Comes before Doc so that whatever it finishes on the form is part of the voucher. The same
    // document is then checked and saved, and a failed check leaves the entry on screen for
    // correction.
    EndEntryForSave();
    const TrdPurDoc d = Doc();
    if (!Passes(*this, CheckVoucher(ctx.cnTrn, d))) return;
    if (!RunSave(*this, "(Saving): ", std::nullopt,
                 [&] {
                     SaveTrdPurchase({ctx.cnTrn, ctx.cnMst, ctx.cnSet, ctx.cnWork, 0},
                                     document::CurrentDocScope(), d);
                 },
                 {.onRefused = [this](const document::Refusal& r) {
                     // A voucher that no longer exists cannot be saved again, so the form is
                     // cancelled. After any other refusal the entry stays as typed.
                     if (r.text == kVoucherGoneText) CmdCancel_Click();
                 }}))
        return;
    CmdCancel_Click();
}

void FrmPurchase::CmdDelete_Click() {
    auto& ctx = Ctx();
    if (!AskEditDelPassword(ctx.intUserId)) return;
    // The number is put back before Doc reads the header, so the document to be deleted is built
    // from the header as it stands afterwards.
    PutBackNumber();
    TrdPurDoc d = Doc();
    d.head.isNew = false;
    try {
        // Nothing is deleted when the purchase is drawn on, nor when that question could not be
        // answered: the error path returns as well.
        if (PurchaseDrawnOn(ctx.cnTrn, lngTrnId)) {
            MsgBox(kDrawnOnText, vbCritical, "Message");
            return;
        }
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(DelValid) ", e);
        return;
    }
    // The second button, No, is the default, so pressing Enter by habit does not delete.
    if (MsgBox("Are you sure to delete the Purchase Voucher?", vbYesNo | vbQuestion | vbDefaultButton2,
               "Confirmation Message") != vbYes)
        return;
    RunSave(*this, "(DelData) ", std::nullopt,
            [&] { DeleteTrdPurchase(ctx.cnTrn, document::CurrentDocScope(), d); },
            {.box = LibraryBox("Information message")});
    // Noted before the cancel, so that nothing the cancel does to walk_ can change whether it is
    // read again.
    const bool wasOpen = walk_.IsOpen();
    CmdCancel_Click();
    if (wasOpen) walk_.Reread();
}

// ---- header ------------------------------------------------------------------------------

void FrmPurchase::PartyTaken(long actId) {
    // The duty follows the kind of whichever supplier was taken, by name, code or order.
    try {
        intPartyMType = masters::PartyMType(Ctx().cnMst, actId);
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(CmbParty Validate) ", e);
    }
    // Kind 1 is a supplier who is the manufacturer himself, so the separate manufacturer boxes are
    // hidden and the supplier's own caption changes.
    const bool manufacturer = intPartyMType == 1;
    SetShown({&lblMfr, &txtMfrCode, &cmbMfr}, !manufacturer);
    lblSupplier.SetCaption(manufacturer ? "Manufr" : "Supplier");
    // Focus is moved on only when the name box is active; if the supplier came from the code box
    // or an order, the user stays where he is. The order box is tested first because focus cannot
    // go to a disabled control.
    if (manufacturer && ActiveControl() == &CmbParty && TxtOrderNo.Enabled()) TxtOrderNo.SetFocus();
}

// Ties the typed name to an account: the code is shown and the key goes into the Tag, from which
// Doc reads it. An emptied name clears both and lets the user leave.
void FrmPurchase::cmbMfr_Validate(bool& Cancel) {
    auto& ctx = Ctx();
    const std::string typed = cmbMfr.Text();
    if (kv::Trim(typed).empty()) {
        txtMfrCode.SetText("");
        txtMfrCode.SetTag("");
        return;
    }
    std::optional<masters::AccountRef> found;
    try {
        found = masters::FindAccountByName(ctx.cnMst, ctx.intNewId, typed,
                                           masters::Prefer(masters::kConsigneeKinds));
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(cmbMfr Validate) ", e);
    }
    // The search prefers the wanted kinds but can also return an account of another kind, so
    // finding the name is not enough. Setting Cancel keeps the focus in the box.
    if (!found || !found->ofKinds) {
        Cancel = true;
        if (!AskAddAccount("manufacturer", cmbMfr) && found) {
            txtMfrCode.SetText("");
            txtMfrCode.SetTag("");
        }
        return;
    }
    // A name added during entry is not yet in the list that FillLists built, so it is appended
    // with the key 0. The real key comes from the account found and goes into the Tag below.
    if (partyAdding_) AddComboItem(cmbMfr, kv::ToUpper(typed), 0);
    partyAdding_ = false;
    txtMfrCode.SetText(found->code);
    txtMfrCode.SetTag(std::to_string(found->actId));
}

// Fills the voucher from the order whose number was typed, replacing the lines already in the
// grid. Without an order from TakeTypedOrder the form stays as it is, and Cancel is not used here.
void FrmPurchase::TxtOrderNo_Validate(bool&) {
    const auto order = TakeTypedOrder(TxtOrderNo, kTrdPurchaseOrder, "(TxtOrderNo Validate) ");
    if (!order) return;
    DTPOrderDate.SetValue(order->date);
    footer_.box[pbox::kDiscRate] = FormatDec(order->discRate, 2);
    footer_.box[pbox::kDiscVal] = FormatDec(order->discVal, 2);
    footer_.box[pbox::kSTaxRate] = FormatDec(order->sTaxRate, 2);
    footer_.box[pbox::kSTaxVal] = FormatDec(order->sTaxVal, 2);
    footer_.box[pbox::kLORate] = FormatDec(order->loRate, 2);
    footer_.box[pbox::kLOVal] = FormatDec(order->loVal, 2);

    // Prefix and number joined, such as "P" and "12" to "P12", serve as both page and entry number
    // of every line taken from the order.
    const std::string entry = TxtDocPrefix.Text() + TxtDocNo.Text();
    // Shrinking to the heading row first discards the old lines with their text. The new count is
    // heading, order lines and one blank row for further entry: three order lines give 5 rows, 0
    // to 4.
    Fg.SetRows(1);
    Fg.SetRows(static_cast<int>(order->lines.size()) + 2);
    double gross = 0;
    int row = 0;
    for (const TrdOrderLine& ol : order->lines) {
        ++row;
        TrdPurLine l;
        double rate = ol.rate;
        // An order line without a rate takes the supplier's rate for the voucher date, and if that
        // is 0 too, a rate of 1.
        if (rate == 0) {
            std::int64_t supplier = order->partyId;
            rate = GetPrtyRateM(DTPDate.Value(), ol.prdId, supplier, 1);
        }
        if (rate == 0) rate = 1;
        const auto two = [](double v) { return kv::Val(FormatDec(v, 2)); };
        l.srNo = ol.srNo;
        l.prdCode = ol.prdCode;
        l.prdName = ol.prdName;
        l.unitId = ol.unitId;
        l.unit = ol.unitName;
        l.qty = ol.qty;
        // The rate is brought to its shown decimals before it is multiplied, so the amount agrees
        // with the rate on screen. A rate of 12.5 for 10 units gives 125, and a line discount of 5
        // leaves a total of 120.
        l.rate = kv::Val(FormatDec(rate, intRateDec));
        const double amount = l.rate * ol.qty;
        l.amount = two(amount);
        l.disc1Rate = two(ol.disc1Rate);
        l.disc1Val = two(ol.disc1Val);
        l.total = two(amount - ol.disc1Val);
        l.pageNo = entry;
        l.entryNo = entry;
        l.prdId = ol.prdId;
        // What the order does not give stays empty.
        PutLine(row, l,
                {pcol::kSr, pcol::kPrdCode, pcol::kPrdName, pcol::kUnitId, pcol::kUnit, pcol::kQty,
                 pcol::kRate, pcol::kAmount, pcol::kDisc1Rate, pcol::kDisc1Val, pcol::kTotal, pcol::kPageNo,
                 pcol::kEntryNo, pcol::kPrdId});
        // Gross adds the totals after line discount, so the discount taken off in the net below is
        // the footer's own.
        gross = kv::Val(FormatDec(gross + l.total, 2));
    }
    // The blank last row gets its serial number here, since the loop numbers only the order's
    // lines.
    Fg.SetTextMatrix(LastRow(), 0, std::to_string(LastRow()));
    footer_.gross = FormatDec(gross, 2);
    footer_.dblGross = gross;
    const TrdPurFooter& f = footer_;
    // The net is worked out from the order's own footer values. Gross 1000 with discount 50,
    // kLOVal 10, sales tax 40 and the other two at 0 gives 980.
    footer_.net = FormatDec(gross - f.Num(pbox::kDiscVal) - f.Num(pbox::kLOVal) + f.Num(pbox::kSTaxVal) +
                                f.Num(pbox::kSurVal) + f.Num(pbox::kTOTVal),
                            2);
    footer_.dblNet = kv::Val(footer_.net);
    ShowFooter();
}

// ---- footer ------------------------------------------------------------------------------

TextBox& FrmPurchase::FooterBox(int code) {
    switch (code) {
        case pbox::kDiscRate:
            return TxtDiscRate;
        case pbox::kDiscVal:
            return TxtDiscVal;
        case pbox::kLORate:
            return TxtLORate;
        case pbox::kLOVal:
            return TxtLOVal;
        case pbox::kSTaxRate:
            return TxtSTaxRate;
        case pbox::kSTaxVal:
            return TxtSTaxVal;
        case pbox::kSurRate:
            return TxtSurRate;
        case pbox::kSurVal:
            return TxtSurVal;
        case pbox::kTOTRate:
            return TxtTOTRate;
        // This covers kTOTVal and also any code without a case of its own, so a new footer code
        // needs a case here or it will share this box. StateControls relies on the codes from 0 to
        // kCount - 1 each having a box.
        default:
            return TxtTOTVal;
    }
}

// keepBox names the one box whose text is not to be overwritten, and -1 means none. The captions
// are refreshed in either case.
void FrmPurchase::ShowFooter(int keepBox) {
    PutFooterBoxes(footer_.box.data(), pbox::kCount, keepBox);
    LblGross.SetCaption(footer_.gross);
    lblExAmt.SetCaption(footer_.exAmt);
    lblSubTot.SetCaption(footer_.subTot);
    LblNet.SetCaption(footer_.net);
}

void FrmPurchase::CalculatingNet() {
    // The namespace has to be written out: inside the class the plain name finds this method,
    // which takes no arguments and hides the free function.
    trading::CalculatingNet(footer_, Lines());
    ShowFooter();
}

void FrmPurchase::FooterChanged(int code, bool leaving) {
    // Writing the boxes from code raises their change events as well; without this return they
    // would be taken for typing and start another calculation.
    if (showingFooter_) return;
    // The typed text has to be in footer_ before the calculation, which works from footer_ and the
    // grid lines and not from the boxes.
    footer_.box[static_cast<std::size_t>(code)] = FooterBox(code).Text();
    FooterBoxChanged(footer_, code, Lines(), leaving);
    // The box being typed in keeps its text until it is left.
    ShowFooter(leaving ? -1 : code);
}
