#include "trading/FrmPurchase.h"

#include <exception>

#include "docs/DocContext.h"
#include "docs/DocNumbers.h"
#include "docs/DocStateView.h"
#include "docs/RefusalBox.h"
#include "masters/Lookups.h"
#include "platform/base/Text.h"
#include "platform/db/Error.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Input.h"
#include "platform/ui/Layout.h"
#include "purchase/PurHeader.h"
#include "rules/LockClash.h"
#include "rules/MasterHelpers.h"
#include "rules/Rates.h"
#include "rules/SaveFailure.h"
#include "rules/TaxType.h"
#include "sales/BillFromLinks.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "shell/QAUtil01.h"
#include "shell/WorkingContext.h"
#include "shell/frmEdtDelPass.h"
#include "shell/mdlTextPrint.h"
#include "trading/Register.h"

using namespace ui;
using namespace trading;
using docs::DocState;

namespace {

// The group the account master proposes for a supplier added from the voucher.
constexpr long kTrdPartyGroup = 4;
// The order box draws purchase orders.
constexpr int kTrdPurchaseOrder = 2;

const char* const kTrdSTaxTypes[] = {"Taxable",
                                     "Stock Transfer",
                                     "Against Form1",
                                     "Against BC Form",
                                     "Form 31",
                                     "15 EC Form",
                                     "MS",
                                     "OMS",
                                     "RD",
                                     "URD"};

// Suppliers and manufacturers: these group kinds, employees ('EMPY') among them.
const std::vector<std::string>& TrdPartyKinds() { return masters::kConsigneeKinds; }

long TrdTagKey(const Control& c) { return static_cast<long>(kv::Val(c.Tag())); }

void TrdDigitsOnly(TextBox& box) {
    box.KeyPress = [](int& KeyAscii) {
        const bool taken =
            (KeyAscii >= '0' && KeyAscii <= '9') || KeyAscii == vbKeyBack || KeyAscii == vbKeyReturn;
        if (!taken) KeyAscii = 0;
    };
}

void TrdNoQuote(Control& c) {
    c.KeyPress = [](int& KeyAscii) {
        if (KeyAscii == '\'') KeyAscii = 0;
    };
}

}  // namespace

FrmPurchase::FrmPurchase()
    : Form("FrmPurchase"),
      walk_({.read = [this] { return SeriesRows(); },
             .numberShown = [this] { return TxtDocNo.Text(); },
             .show = [this](long key) { ShowVoucher(key); },
             .none =
                 [this](series::Step step) {
                     ClearForm(*this);
                     if (step == series::Step::Previous) SetFormDefault();
                 },
             .texts = {.last = "Last Bill of the series",
                       .first = "First Bill of the series",
                       .none = "No records",
                       .noneTitle = "Search Bill"}}) {
    SetMDIChild(true);
    SetCaption("Purchase voucher");
    SetWidth(11385);
    SetHeight(7140);
    SetKeyPreview(true);
    CmdCancel.SetCausesValidation(false);
    cmdClose.SetCausesValidation(false);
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

bool FrmPurchase::SetMember(std::string_view name, long value) {
    if (name == "LocalDocId") {
        LocalDocId = static_cast<int>(value);
        return true;
    }
    if (name == "lngTrnId") {
        lngTrnId = value;
        return true;
    }
    return false;
}

void FrmPurchase::SetEvents() {
    for (TextBox* box : {&TxtDocPrefix, &TxtDocNo, &TxtDueDays, &TxtParty, &TxtOrderNo, &TxtBillNo, &txtRmk})
        box->GotFocus = [box] { SelectAllText(*box); };
    for (ComboBox* list : {&CmbParty, &cmbMfr, &CmbSalesTaxType}) list->GotFocus = [] { SendKey(vbKeyF4); };
    for (Control* c : {static_cast<Control*>(&TxtDocPrefix), static_cast<Control*>(&CmbParty),
                       static_cast<Control*>(&TxtParty), static_cast<Control*>(&TxtOrderNo)})
        TrdNoQuote(*c);
    TrdDigitsOnly(TxtDocNo);
    TrdDigitsOnly(TxtDueDays);

    TxtDocPrefix.Validate = [this](bool&) { ProposeNumber(); };
    TxtDocPrefix.KeyDown = [this](int& KeyCode, int) { walk_.KeyDown(KeyCode); };
    TxtDocNo.Validate = [this](bool& Cancel) { TxtDocNo_Validate(Cancel); };
    DTPDate.Validate = [this](bool&) {
        auto& ctx = Ctx();
        const kv::Date fitted = FitDateToYear(ctx.dtYrFr, ctx.dtYrTo, DTPDate.Value());
        if (fitted != DTPDate.Value()) DTPDate.SetValue(fitted);
    };
    TxtDueDays.Change = [this] {
        DTPDueDate.SetValue(DTPDate.Value().DateOnly().AddDays(static_cast<int>(kv::Val(TxtDueDays.Text()))));
    };
    DTPDueDate.Change = [this] {
        const int days = DTPDueDate.Value().DateOnly().Serial() - DTPDate.Value().DateOnly().Serial();
        if (static_cast<int>(kv::Val(TxtDueDays.Text())) != days || TxtDueDays.Text().empty())
            TxtDueDays.SetText(std::to_string(days));
    };
    CmbParty.Validate = [this](bool& Cancel) { CmbParty_Validate(Cancel); };
    cmbMfr.Validate = [this](bool& Cancel) { cmbMfr_Validate(Cancel); };
    TxtParty.Validate = [this](bool& Cancel) { TxtParty_Validate(Cancel); };
    TxtOrderNo.Validate = [this](bool& Cancel) { TxtOrderNo_Validate(Cancel); };

    for (int code = 0; code < pbox::kCount; ++code) {
        TextBox& box = FooterBox(code);
        box.KeyPress = [](int& KeyAscii) {
            const bool taken =
                (KeyAscii >= 46 && KeyAscii <= 57) || KeyAscii == vbKeyBack || KeyAscii == vbKeyReturn;
            if (!taken) KeyAscii = 0;
        };
        box.GotFocus = [this, code] {
            footer_.editFld = code;
            SelectAllText(FooterBox(code));
        };
        box.Change = [this, code] { FooterChanged(code, false); };
        box.Validate = [this, code](bool&) { FooterChanged(code, true); };
    }

    CmdNew.Click = [this] {
        ProposeNumber();
        bool Cancel = false;
        TxtDocNo_Validate(Cancel);
        blnNewDoc = true;
    };
    CmdEdit.Click = [this] { CmdEdit_Click(); };
    CmdCancel.Click = [this] { CmdCancel_Click(); };
    CmdSave.Click = [this] { CmdSave_Click(); };
    CmdDelete.Click = [this] { CmdDelete_Click(); };
    CmdSearch.Click = [this] { CmdSearch_Click(); };
    cmdUp.Click = [this] { walk_.Next(); };
    cmdDown.Click = [this] { walk_.Previous(); };
    cmdClose.Click = [this] { Unload(); };
}

// ---- load, states and keys ----------------------------------------------------------

void FrmPurchase::Form_Load() {
    auto& ctx = Ctx();
    try {
        intRateDec = TrdRateDecimals(ctx.cnSet, ctx.intNewId, ctx.intOldId);
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(Getsettings) ", e);
    }
    Fg.SetRows(2);
    Fg.SetTextMatrix(1, 0, "1");
    for (Control* c :
         {static_cast<Control*>(&Fg), static_cast<Control*>(&txtGrid), static_cast<Control*>(&cmbPrd),
          static_cast<Control*>(&cmbPrdTax), static_cast<Control*>(&CmbUnits)})
        c->SetTag("NOENTER");
    LblGross.SetTag("val");
    LblNet.SetTag("val");
    TxtDocPrefix.SetMaxLength(20);
    TxtBillNo.SetMaxLength(20);
    Fg.SetRowHeightMin(315);
    PopCombo();
    ClearDisableControls(*this);
    SetFormDefault();
}

void FrmPurchase::PopCombo() {
    auto& ctx = Ctx();
    cmbPrdTax.Clear();
    for (const auto& [name, code] : kLineTaxKinds) AddComboItem(cmbPrdTax, name, code);
    cmbPrdTax.SetListIndex(0);
    CmbSalesTaxType.Clear();
    for (int i = 0; i < 10; ++i) AddComboItem(CmbSalesTaxType, kTrdSTaxTypes[i], i + 1);
    try {
        CmbParty.Clear();
        cmbMfr.Clear();
        for (const auto& [name, key] :
             masters::AccountNames(ctx.cnMst, ctx.intNewId, masters::Only(TrdPartyKinds()))) {
            AddComboItem(CmbParty, name, key);
            AddComboItem(cmbMfr, name, key);
        }
        cmbPrd.Clear();
        for (const masters::ProductRef& p : masters::Products(ctx.cnMst, ctx.intNewId))
            AddComboItem(cmbPrd, p.name, p.id);
        CmbUnits.Clear();
        for (const auto& [name, key] : masters::UnitList(ctx.cnMst)) CmbUnits.AddItem(name);
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(PopCombo) ", e);
    }
}

void FrmPurchase::SetState(DocState s) {
    docs::DocControls c{
        .number = {&TxtDocPrefix, &TxtDocNo},
        .series = {&cmdUp, &cmdDown},
        .newDoc = {&CmdNew},
        .edit = {&CmdEdit},
        .remove = {&CmdDelete},
        .search = {&CmdSearch},
        .save = {&CmdSave},
        .cancel = {&CmdCancel},
        .close = {&cmdClose},
        .header = {&DTPDate, &TxtDueDays, &DTPDueDate, &TxtParty, &CmbParty, &txtMfrCode, &cmbMfr,
                   &TxtOrderNo, &DTPOrderDate, &TxtBillNo, &DTPBillDate, &CmbSalesTaxType, &txtRmk}};
    for (int code = 0; code < pbox::kCount; ++code) c.header.push_back(&FooterBox(code));
    docState = s;
    docs::ShowState(s, c);
    Fg.SetEnabled(docs::Enables(s, docs::DocPart::Lines));
}

void FrmPurchase::SetFormDefault() {
    auto& ctx = Ctx();
    SetState(DocState::Idle);
    Fg.CancelEdit();
    SetShown({&txtGrid, &cmbPrd, &cmbPrdTax, &CmbUnits}, false);
    TxtParty.SetTag("");
    CmbParty.SetText("");
    SetFormDates(*this);
    lngTrnId = 0;
    keys_ = {};
    footer_.Reset();
    lngLastRow = 0;
    blnNewDoc = false;
    intPartyMType = 0;
    SetShown({&lblMfr, &txtMfrCode, &cmbMfr}, true);
    lblSupplier.SetCaption("Supplier");
    try {
        const auto newest =
            docs::FindNewestDoc(ctx.cnTrn, {docs::kSP, ctx.intNewId, ctx.intOldId, LocalDocId});
        TxtDocPrefix.SetText(newest ? newest->prefix : "");
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(SetFormDefault) ", e);
    }
}

void FrmPurchase::Form_KeyPress(int& KeyAscii) { EnterAsTab(ActiveControl(), KeyAscii); }

void FrmPurchase::Form_KeyDown(int& KeyCode, int) {
    if (ActiveControl() && ActiveControl()->Kind() == ControlKind::DatePicker)
        EnterAsTabDate(ActiveControl(), KeyCode);
}

void FrmPurchase::Form_Unload(int&) { walk_.Close(); }

// ---- numbering and display -----------------------------------------------------------

void FrmPurchase::ProposeNumber() {
    auto& ctx = Ctx();
    try {
        TxtDocNo.SetText(std::to_string(docs::NextDocNo(
            ctx.cnTrn, docs::SPDocs(ctx.intNewId, ctx.intOldId, LocalDocId), TxtDocPrefix.Text())));
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(TxtDocPrefix Validate) ", e);
    }
    walk_.Close();
}

void FrmPurchase::PutBackNumber() {
    const docs::SavedNumber n =
        lngTrnId > 0 ? docs::SavedDocNumber(Ctx().cnTrn, docs::kSP, lngTrnId) : docs::SavedNumber{};
    TxtDocNo.SetText(n.docNo > 0 ? std::to_string(n.docNo) : "");
    TxtDocPrefix.SetText(n.prefix);
}

void FrmPurchase::TxtDocNo_Validate(bool& Cancel) {
    auto& ctx = Ctx();
    if (kv::Trim(TxtDocNo.Text()).empty()) {
        TxtDocPrefix.SetText("");
        ClearForm(*this);
        return;
    }
    long found = 0;
    try {
        found = docs::FindDoc(ctx.cnTrn, docs::SPDocs(ctx.intNewId, ctx.intOldId, LocalDocId),
                              TxtDocPrefix.Text(), static_cast<long>(kv::Val(TxtDocNo.Text())));
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(TxtDocNo Validate) ", e);
        Cancel = true;
        return;
    }
    if (found > 0 && ShowVoucher(found)) {
        // Shown by its number, the lines only scroll.
        Fg.SetEnabled(false);
        return;
    }
    if (MsgBox("Do you want to add new purchase voucher?", vbQuestion | vbYesNo, "Question") == vbYes) {
        StartNew();
        return;
    }
    PutBackNumber();
    blnNewDoc = false;
    Cancel = true;
}

void FrmPurchase::StartNew() {
    walk_.Close();
    const std::string prefix = TxtDocPrefix.Text();
    const std::string number = std::to_string(static_cast<long>(kv::Val(TxtDocNo.Text())));
    EnableControls(*this);
    ClearForm(*this);
    SetFormDefault();
    Fg.SetRows(2);
    Fg.SetTextMatrix(1, 0, "1");
    TxtDocPrefix.SetText(prefix);
    TxtDocNo.SetText(number);
    SetState(DocState::Adding);
    SetShown({&txtGrid, &cmbPrd, &cmbPrdTax, &CmbUnits}, false);
    blnNewDoc = true;
    DTPDate.SetFocus();
}

std::vector<series::SeriesRow> FrmPurchase::SeriesRows() const {
    auto& ctx = Ctx();
    std::string sql = "SELECT SPId, DocNo FROM SP WHERE NewId = ? AND OldId = ? AND DocId = ?";
    db::Params params{ctx.intNewId, ctx.intOldId, LocalDocId};
    if (!kv::Trim(TxtDocPrefix.Text()).empty()) {
        sql += " AND upper(trim(DocPref)) = upper(trim(?))";
        params.push_back(TxtDocPrefix.Text());
    }
    return series::ReadSeriesRows(ctx.cnTrn, sql + " ORDER BY SPId", params);
}

bool FrmPurchase::ShowVoucher(long spId) {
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
    Fg.SetEnabled(true);
    return true;
}

void FrmPurchase::ShowDoc(const TrdPurDoc& d) {
    auto& ctx = Ctx();
    lngTrnId = d.head.key;
    keys_ = d.keys;
    TxtDocPrefix.SetText(d.head.docPref);
    TxtDocNo.SetText(std::to_string(d.head.docNo));
    DTPDate.SetValue(d.head.docDate);
    TxtDueDays.SetText(d.dueDays);
    DTPDueDate.SetValue(d.dueDate);
    const auto party = masters::AccountById(ctx.cnMst, d.head.partyId);
    TxtParty.SetText(party ? party->code : "");
    TxtParty.SetTag(std::to_string(d.head.partyId));
    CmbParty.SetText(party ? party->name : "");
    txtMfrCode.SetTag(std::to_string(d.manufacturerId));
    for (int i = 0; i < cmbMfr.ListCount(); ++i)
        if (cmbMfr.ItemData(i) == d.manufacturerId && d.manufacturerId > 0) cmbMfr.SetListIndex(i);
    TxtOrderNo.SetTag(std::to_string(d.orderId));
    TxtOrderNo.SetText(d.orderNo);
    if (d.orderDate) DTPOrderDate.SetValue(*d.orderDate);
    TxtBillNo.SetText(d.billNo);
    if (d.billDate) DTPBillDate.SetValue(*d.billDate);
    for (int i = 0; i < CmbSalesTaxType.ListCount(); ++i)
        if (CmbSalesTaxType.ItemData(i) == d.sTaxType) CmbSalesTaxType.SetListIndex(i);
    txtRmk.SetText(d.remark);

    Fg.SetRows(1);
    Fg.SetRows(static_cast<int>(d.lines.size()) + 2);
    for (std::size_t i = 0; i < d.lines.size(); ++i) PutLine(static_cast<int>(i) + 1, d.lines[i]);
    Fg.SetTextMatrix(LastRow(), 0, std::to_string(LastRow()));
    footer_ = d.footer;
    ShowFooter();
}

void FrmPurchase::CmdSearch_Click() {
    auto& ctx = Ctx();
    if (lngTrnId > 0) PutBackNumber();
    ctx.intCurDocId = static_cast<std::int16_t>(LocalDocId);
    ctx.lngSelId = 0;
    GetForm("frmSearchDoc").Show(vbModal);
    if (ctx.lngSelId > 0) lngTrnId = ctx.lngSelId;
    if (lngTrnId > 0 && ShowVoucher(lngTrnId)) {
        walk_.Close();
        return;
    }
    TxtDocNo.SetText("");
    TxtDocPrefix.SetFocus();
}

void FrmPurchase::CmdEdit_Click() {
    if (!AskEditDelPassword(Ctx().intUserId)) return;
    EnableControls(*this);
    SetState(DocState::Editing);
    // An edit changes the header and the footer only.
    Fg.SetEnabled(false);
    SetShown({&txtGrid, &cmbPrd}, false);
    DTPDate.SetFocus();
    blnNewDoc = false;
}

void FrmPurchase::CmdCancel_Click() {
    Fg.CancelEdit();
    ClearForm(*this);
    Fg.SetRows(2);
    Fg.SetTextMatrix(1, 0, "1");
    ClearDisableControls(*this);
    SetFormDefault();
    walk_.Close();
    TxtDocPrefix.SetFocus();
    blnNewDoc = false;
}

// ---- save and delete -------------------------------------------------------------------

TrdPurDoc FrmPurchase::Doc() const {
    TrdPurDoc d;
    d.head.docId = LocalDocId;
    d.head.key = lngTrnId;
    d.head.isNew = blnNewDoc;
    d.head.docPref = TxtDocPrefix.Text();
    d.head.docNo = static_cast<long>(kv::Val(TxtDocNo.Text()));
    d.head.docDate = DTPDate.Value().DateOnly();
    d.head.partyId = TrdTagKey(TxtParty);
    d.keys = keys_;
    d.manufacturerId = TrdTagKey(txtMfrCode);
    d.dueDays = TxtDueDays.Text();
    d.dueDate = DTPDueDate.Value().DateOnly();
    d.orderId = TrdTagKey(TxtOrderNo);
    d.orderNo = TxtOrderNo.Text();
    d.orderDate = DTPOrderDate.Value().DateOnly();
    d.billNo = TxtBillNo.Text();
    d.billDate = DTPBillDate.Value().DateOnly();
    d.sTaxType = CmbSalesTaxType.ListIndex() >= 0 ? CmbSalesTaxType.ItemData(CmbSalesTaxType.ListIndex()) : 0;
    d.remark = txtRmk.Text();
    d.lines = Lines();
    d.footer = footer_;
    return d;
}

void FrmPurchase::CmdSave_Click() {
    auto& ctx = Ctx();
    Fg.CancelEdit();
    txtGrid.SetVisible(false);
    const kv::Date fitted = FitDateToYear(ctx.dtYrFr, ctx.dtYrTo, DTPDate.Value());
    if (fitted != DTPDate.Value()) DTPDate.SetValue(fitted);
    const TrdPurDoc d = Doc();
    if (!Passes(*this, CheckVoucher(ctx.cnTrn, d))) return;
    try {
        const TrdPurDoc saved =
            SaveTrdPurchase({ctx.cnTrn, ctx.cnMst, ctx.cnSet, ctx.cnWork, 0}, docs::CurrentDocScope(), d);
        (void)saved;
    } catch (const docs::DocumentGone&) {
        MsgBox("Can't save. Somebody else has deleted this record.", vbExclamation);
        return;
    } catch (const docs::Refused& e) {
        ShowRefusal(*this, e.refusal());
        if (e.refusal().text == kVoucherGoneText) CmdCancel_Click();
        return;
    } catch (const std::exception& e) {
        ShowSaveFailure("(Saving): ", e);
        return;
    }
    CmdCancel_Click();
}

void FrmPurchase::CmdDelete_Click() {
    auto& ctx = Ctx();
    if (!AskEditDelPassword(ctx.intUserId)) return;
    PutBackNumber();
    TrdPurDoc d = Doc();
    d.head.isNew = false;
    try {
        if (PurchaseDrawnOn(ctx.cnTrn, lngTrnId)) {
            MsgBox(kDrawnOnText, vbCritical, "Message");
            return;
        }
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(DelValid) ", e);
        return;
    }
    if (MsgBox("Are you sure to delete the Purchase Voucher?", vbYesNo | vbQuestion | vbDefaultButton2,
               "Confirmation Message") != vbYes)
        return;
    try {
        DeleteTrdPurchase(ctx.cnTrn, docs::CurrentDocScope(), d);
    } catch (const docs::Refused& e) {
        ShowRefusal(*this, e.refusal());
    } catch (const std::exception& e) {
        if (!ShowLockClash(e)) ShowLibraryInfoBox("(DelData) ", e);
    }
    const bool wasOpen = walk_.IsOpen();
    CmdCancel_Click();
    if (wasOpen) walk_.Reread();
}

// ---- header ------------------------------------------------------------------------------

bool FrmPurchase::AskAddAccount(const std::string& who, ComboBox& box) {
    if (MsgBox("There is no " + who + " with this name.\n Do you want to add new one?",
               vbQuestion | vbYesNo) != vbYes)
        return false;
    blnAddParty = true;
    try {
        AddNewParty(box.Text(), kTrdPartyGroup);
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(AddAct) ", e);
    }
    return true;
}

void FrmPurchase::CmbParty_Validate(bool& Cancel) {
    auto& ctx = Ctx();
    const std::string typed = CmbParty.Text();
    if (kv::Trim(typed).empty()) {
        TxtParty.SetText("");
        TxtParty.SetTag("");
        return;
    }
    std::optional<masters::AccountRef> found;
    try {
        found = masters::FindAccountByName(ctx.cnMst, ctx.intNewId, typed, masters::Prefer(TrdPartyKinds()));
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(CmbParty Validate) ", e);
    }
    if (!found || !found->ofKinds) {
        Cancel = true;
        if (!AskAddAccount("party", CmbParty) && found) {
            TxtParty.SetText("");
            TxtParty.SetTag("");
        }
        return;
    }
    if (blnAddParty) AddComboItem(CmbParty, kv::ToUpper(typed), 0);
    blnAddParty = false;
    TxtParty.SetText(found->code);
    TxtParty.SetTag(std::to_string(found->actId));
    PartyTaken(found->actId);
}

void FrmPurchase::PartyTaken(long actId) {
    // The duty follows the kind of whichever supplier was taken, by name, code or order.
    try {
        intPartyMType = purchase::PartyMType(Ctx().cnMst, actId);
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(CmbParty Validate) ", e);
    }
    const bool manufacturer = intPartyMType == 1;
    SetShown({&lblMfr, &txtMfrCode, &cmbMfr}, !manufacturer);
    lblSupplier.SetCaption(manufacturer ? "Manufr" : "Supplier");
    if (manufacturer && ActiveControl() == &CmbParty && TxtOrderNo.Enabled()) TxtOrderNo.SetFocus();
}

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
        found = masters::FindAccountByName(ctx.cnMst, ctx.intNewId, typed, masters::Prefer(TrdPartyKinds()));
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(cmbMfr Validate) ", e);
    }
    if (!found || !found->ofKinds) {
        Cancel = true;
        if (!AskAddAccount("manufacturer", cmbMfr) && found) {
            txtMfrCode.SetText("");
            txtMfrCode.SetTag("");
        }
        return;
    }
    if (blnAddParty) AddComboItem(cmbMfr, kv::ToUpper(typed), 0);
    blnAddParty = false;
    txtMfrCode.SetText(found->code);
    txtMfrCode.SetTag(std::to_string(found->actId));
}

void FrmPurchase::TxtParty_Validate(bool& Cancel) {
    auto& ctx = Ctx();
    const std::string typed = TxtParty.Text();
    if (kv::Trim(typed).empty()) return;
    std::optional<masters::AccountRef> found;
    try {
        found = masters::FindAccountByCode(ctx.cnMst, ctx.intNewId, typed, masters::Prefer(TrdPartyKinds()));
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(TxtParty Validate) ", e);
    }
    if (!found || !found->ofKinds) {
        MsgBox("There is no party with this code.");
        Cancel = true;
        if (found) {
            TxtParty.SetTag("");
            CmbParty.SetText("");
        }
        return;
    }
    TxtParty.SetTag(std::to_string(found->actId));
    CmbParty.SetText(found->name);
    PartyTaken(found->actId);
}

void FrmPurchase::TxtOrderNo_Validate(bool&) {
    auto& ctx = Ctx();
    if (kv::Trim(TxtOrderNo.Text()).empty()) {
        TxtOrderNo.SetTag("");
        return;
    }
    std::optional<TrdOrder> order;
    try {
        const long key = sales::FindOrderByNumber(ctx.cnTrn, ctx.intNewId, ctx.intOldId, TxtOrderNo.Text(),
                                                  kTrdPurchaseOrder);
        TxtOrderNo.SetTag(std::to_string(key));
        if (key == 0) return;
        order = LoadTrdOrder(ctx.cnTrn, ctx.cnMst, key);
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(TxtOrderNo Validate) ", e);
        return;
    }
    if (!order) {
        TxtOrderNo.SetTag("");
        return;
    }
    const long party = TrdTagKey(TxtParty);
    if (party != 0 && order->partyId != party &&
        MsgBox("This order no. is not of selected party. Do you want to copy and change the party name.",
               vbQuestion | vbYesNo) != vbYes) {
        TxtOrderNo.SetTag("");
        return;
    }
    const auto account = masters::AccountById(ctx.cnMst, order->partyId);
    TxtParty.SetText(account ? account->code : "");
    CmbParty.SetText(account ? account->name : "");
    TxtParty.SetTag(std::to_string(order->partyId));
    PartyTaken(order->partyId);
    DTPOrderDate.SetValue(order->date);
    footer_.box[pbox::kDiscRate] = FormatDec(order->discRate, 2);
    footer_.box[pbox::kDiscVal] = FormatDec(order->discVal, 2);
    footer_.box[pbox::kSTaxRate] = FormatDec(order->sTaxRate, 2);
    footer_.box[pbox::kSTaxVal] = FormatDec(order->sTaxVal, 2);
    footer_.box[pbox::kLORate] = FormatDec(order->loRate, 2);
    footer_.box[pbox::kLOVal] = FormatDec(order->loVal, 2);

    const std::string entry = TxtDocPrefix.Text() + TxtDocNo.Text();
    Fg.SetRows(1);
    Fg.SetRows(static_cast<int>(order->lines.size()) + 2);
    double gross = 0;
    int row = 0;
    for (const TrdOrderLine& ol : order->lines) {
        ++row;
        TrdPurLine l;
        double rate = ol.rate;
        if (rate == 0) {
            std::int64_t supplier = order->partyId;
            rate = GetPrtyRateM(DTPDate.Value(), ol.prdId, supplier, 1);
        }
        if (rate == 0) rate = 1;
        l.Set(pcol::kSr, std::to_string(ol.srNo));
        l.Set(pcol::kPrdCode, ol.prdCode);
        l.Set(pcol::kPrdName, ol.prdName);
        l.Set(pcol::kUnitId, std::to_string(ol.unitId));
        l.Set(pcol::kUnit, ol.unitName);
        l.Set(pcol::kQty, PlainNumber(ol.qty));
        l.Set(pcol::kRate, FormatDec(rate, intRateDec));
        const double amount = kv::Val(l.Text(pcol::kRate)) * ol.qty;
        l.Set(pcol::kAmount, FormatDec(amount, 2));
        l.Set(pcol::kDisc1Rate, FormatDec(ol.disc1Rate, 2));
        l.Set(pcol::kDisc1Val, FormatDec(ol.disc1Val, 2));
        l.Set(pcol::kTotal, FormatDec(amount - ol.disc1Val, 2));
        l.Set(pcol::kPageNo, entry);
        l.Set(pcol::kEntryNo, entry);
        l.Set(pcol::kPrdId, std::to_string(ol.prdId));
        PutLine(row, l);
        Fg.SetTextMatrix(row, 0, l.Text(pcol::kSr));
        gross = kv::Val(FormatDec(gross + l.Num(pcol::kTotal), 2));
    }
    Fg.SetTextMatrix(LastRow(), 0, std::to_string(LastRow()));
    footer_.gross = FormatDec(gross, 2);
    footer_.dblGross = gross;
    const TrdPurFooter& f = footer_;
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
        default:
            return TxtTOTVal;
    }
}

void FrmPurchase::ShowFooter() {
    showingFooter_ = true;
    for (int code = 0; code < pbox::kCount; ++code) {
        TextBox& box = FooterBox(code);
        if (box.Text() != footer_.box[static_cast<std::size_t>(code)])
            box.SetText(footer_.box[static_cast<std::size_t>(code)]);
    }
    showingFooter_ = false;
    LblGross.SetCaption(footer_.gross);
    lblExAmt.SetCaption(footer_.exAmt);
    lblSubTot.SetCaption(footer_.subTot);
    LblNet.SetCaption(footer_.net);
}

void FrmPurchase::CalculatingNet() {
    trading::CalculatingNet(footer_, Lines());
    ShowFooter();
}

void FrmPurchase::FooterChanged(int code, bool leaving) {
    if (showingFooter_) return;
    footer_.box[static_cast<std::size_t>(code)] = FooterBox(code).Text();
    FooterBoxChanged(footer_, code, Lines(), leaving);
    // The box being typed in keeps its text until it is left.
    showingFooter_ = true;
    for (int c = 0; c < pbox::kCount; ++c)
        if (c != code || leaving) {
            TextBox& box = FooterBox(c);
            if (box.Text() != footer_.box[static_cast<std::size_t>(c)])
                box.SetText(footer_.box[static_cast<std::size_t>(c)]);
        }
    showingFooter_ = false;
    LblGross.SetCaption(footer_.gross);
    lblExAmt.SetCaption(footer_.exAmt);
    lblSubTot.SetCaption(footer_.subTot);
    LblNet.SetCaption(footer_.net);
}
