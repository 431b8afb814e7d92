/*
 * Option windows that build a stock ledger for a chosen period and send it to the screen, a
 * printer or a file. Where a product or party is picked by code, name or search, the handlers keep
 * its key in the code box's tag, and Ok passes that key, not the typed text, to the build. Ok
 * checks the choice and the dates, lets a build call fill the work rows and then hands them to the
 * report control. The day-by-day window shares no base with the others: it takes its products from
 * a ticked list and fills rows of its own. Closing a window deletes the rows it built.
 */
#include "stock/StockLedgerWindows.h"

#include <exception>

#include "masters/CriteriaWindow.h"
#include "masters/Lookups.h"
#include "platform/base/Text.h"
#include "shell/FormValues.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "shell/QAUtil01.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"
#include "shell/YearNotices.h"
#include "shell/mdlDate.h"

using namespace ui;

namespace {

constexpr const char* kValidation = "Validation Message";
constexpr const char* kBilling = "Billing..";

// Setting KeyAscii to 0 swallows the keystroke, so the apostrophe never reaches the box. It is
// dropped only while one of the listed boxes has the focus; every other key and control is left
// alone.
void DropApostrophe(int& KeyAscii, const Control* active, std::initializer_list<const Control*> boxes) {
    if (KeyAscii != '\'') return;
    for (const Control* b : boxes)
        if (b == active) KeyAscii = 0;
}

// Fixed-width year, month, day text sorts in date order, so plain string comparison works across a
// year end (20241231 < 20250101), and any time of day on the picker drops out of the comparison.
std::string Day(const kv::Date& d) { return d.Format("yyyyMMdd"); }

// The destination on the control: the file is the ledger's own name in the program folder.
void Destination(report::ReportControl& cr, const ReportOutput& output, const char* file, int fileType) {
    // The file type and name are set for the file choice alone. Of the other two only the printer
    // is tested, so the window is what remains when neither file nor printer is on.
    if (output.optFile.Value()) {
        cr.Destination = report::Destination::File;
        cr.PrintFileType = fileType;
        cr.PrintFileName = file;
    } else {
        cr.Destination =
            output.optPrinter.Value() ? report::Destination::Printer : report::Destination::Window;
    }
}

}  // namespace

// ---- what the ledger windows share ----

StockLedgerWindow::StockLedgerWindow(std::string name) : Form(std::move(name)) {
    // The form sees keys before its controls do, which Form_KeyPress and Form_KeyDown need to turn
    // Enter into a move to the next box.
    SetKeyPreview(true);
    SetMDIChild(true);
    output.optScreen.SetCaption("Screen");
    output.optPrinter.SetCaption("Printer");
    output.optFile.SetCaption("File");
    txtPrdId.GotFocus = [this] { SelectAllText(txtPrdId); };
    txtPrdId.Validate = [this](bool& Cancel) { txtPrdId_Validate(Cancel); };
    cboProduct.GotFocus = [this] { cboProduct.SetDroppedDown(true); };
    cboProduct.Validate = [this](bool& Cancel) { cboProduct_Validate(Cancel); };
    cmdAdvSrchPrd.Click = [this] { cmdAdvSrchPrd_Click(); };
    KeepInYear(dtpStartDate);
    KeepInYear(dtpEndDate);
    // Without this, leaving a box with a wrong code for the Cancel button would run its Validate
    // first, and the refusal would keep the user in the window.
    cmdCancel.SetCausesValidation(false);
    cmdCancel.Click = [this] { Unload(); };
}

void StockLedgerWindow::Form_Load() {
    const auto& c = Ctx();
    PrgBar1.SetVisible(false);
    cboProduct.Clear();
    for (const auto& p : masters::Products(c.cnMst, c.intNewId)) cboProduct.AddItem(p.name);
    // An empty tag reads as key 0, so the window starts with no product chosen.
    txtPrdId.SetTag("");
    dtpStartDate.SetValue(c.dtYrFr);
    dtpEndDate.SetValue(DefEndDate(kv::Date::Today()));
    output.Reset();
}

// A failed delete is reported but not passed on, and Cancel is left untouched, so the window still
// closes.
void StockLedgerWindow::Form_Unload(int&) {
    try {
        run_.Delete(Ctx().cnWork);
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(Stock ledger) ", e);
    }
}

void StockLedgerWindow::Form_KeyPress(int& KeyAscii) { EnterAsTab(ActiveControl(), KeyAscii); }

void StockLedgerWindow::Form_KeyDown(int& KeyCode, int) { EnterAsTabDate(ActiveControl(), KeyCode); }

// The tag is written by the two Validate handlers and the search. Val gives 0 for an empty tag, so
// "" and "0" both mean no product.
std::int64_t StockLedgerWindow::ProductId() const {
    return static_cast<std::int64_t>(kv::Val(txtPrdId.Tag()));
}

// This looks at the name box, while ProductId reads the tag of the code box; the Validate handlers
// and the search are what keep the two in step.
bool StockLedgerWindow::ProductChosen() const { return !kv::Trim(cboProduct.Text()).empty(); }

void StockLedgerWindow::txtPrdId_Validate(bool& Cancel) {
    // An empty code is let through and changes nothing, so the user can pass over this box and
    // pick by name instead. Clearing a choice goes through the name box.
    if (kv::Trim(txtPrdId.Text()).empty()) return;
    const auto& c = Ctx();
    const auto p = masters::FindProductByCode(c.cnMst, c.intNewId, txtPrdId.Text());
    if (!p) {
        MsgBox("Product Not found", vbInformation, kValidation);
        // The name and key of an earlier product go, so they cannot stand beside a code they don't
        // belong to. The typed code stays for correction, and Cancel holds the focus on it.
        cboProduct.SetText("");
        txtPrdId.SetTag("");
        Cancel = true;
        return;
    }
    cboProduct.SetText(p->name);
    txtPrdId.SetTag(std::to_string(p->id));
}

void StockLedgerWindow::cboProduct_Validate(bool& Cancel) {
    // Emptying the name is how a choice is withdrawn: code and key go with it, and leaving the box
    // is allowed.
    if (kv::Trim(cboProduct.Text()).empty()) {
        txtPrdId.SetText("");
        txtPrdId.SetTag("");
        return;
    }
    const auto& c = Ctx();
    const auto p = masters::FindProductByName(c.cnMst, c.intNewId, cboProduct.Text());
    if (!p) {
        MsgBox("Product not found.", vbInformation, kValidation);
        // Mirror of the code box: here the typed name stays for correction while the code and the
        // key are cleared.
        txtPrdId.SetText("");
        txtPrdId.SetTag("");
        Cancel = true;
        return;
    }
    txtPrdId.SetText(p->code);
    txtPrdId.SetTag(std::to_string(p->id));
}

void StockLedgerWindow::cmdAdvSrchPrd_Click() {
    auto& c = Ctx();
    // The modal search hands its pick back through this shared context field. Zeroing it first
    // means that closing the search without a pick is not mistaken for one made earlier, perhaps
    // from another window.
    c.lngSelPrdId = 0;
    Get<Form>("frmSrchPrd").Show(vbModal);
    const auto p = c.lngSelPrdId > 0 ? masters::ProductById(c.cnMst, c.lngSelPrdId) : std::nullopt;
    // All three are set together, so a search left without a pick, or a key that no longer finds a
    // product, clears the earlier choice as well.
    txtPrdId.SetText(p ? p->code : std::string());
    txtPrdId.SetTag(p ? std::to_string(p->id) : std::string("0"));
    cboProduct.SetText(p ? p->name : std::string());
}

// Both bounds of the year are allowed. For a year 20240401 to 20250331, a start of 20240315 is
// refused with the focus on the start date, and an end of 20250401 after a good start with the
// focus on the end date. A start of 20240610 with an end of 20240601 passes the year checks and
// fails on the order; equal dates pass.
bool LedgerDatesOk(DatePicker& start, DatePicker& end) {
    const auto& c = Ctx();
    const std::string from = Day(start.Value()), to = Day(end.Value());
    const std::string yearFrom = Day(c.dtYrFr), yearTo = Day(c.dtYrTo);
    // An end before the year is caught here too, ahead of the order check: 20240405 to 20240320 is
    // reported as out of the year, not as reversed.
    if (from < yearFrom || from > yearTo || to < yearFrom) {
        MsgBox("Out of financial year.", vbInformation, kValidation);
        start.SetFocus();
        return false;
    }
    if (to > yearTo) {
        MsgBox("Out of financial year.", vbInformation, kValidation);
        end.SetFocus();
        return false;
    }
    if (from > to) {
        MsgBox("Start Date should not be greater than end date", vbInformation, kBilling);
        return false;
    }
    return true;
}

// The leading :: is needed: inside the class the member's name hides the free function, and the
// call with two pickers would not compile.
bool StockLedgerWindow::LedgerDatesOk() { return ::LedgerDatesOk(dtpStartDate, dtpEndDate); }

// The range is set before the value, so the value is measured against this run's maximum and not
// one left by the run before.
void StockLedgerWindow::ShowProgress(long value, long max) {
    PrgBar1.SetMin(0);
    PrgBar1.SetMax(static_cast<double>(max));
    PrgBar1.SetValue(static_cast<double>(value));
}

// Build and report have separate try blocks because their failures mean different things. A failed
// build returns false before anything is reported. A failed report shows its box but still returns
// true, as the run itself was built; callers use the result to decide whether Ok may be pressed
// again.
bool StockLedgerWindow::RunLedger(const std::string& layout,
                                  const std::function<void(const stock::RunProgress&)>& build) {
    PrgBar1.SetVisible(true);
    const auto progress = [this](long value, long max) { ShowProgress(value, max); };
    try {
        build(progress);
    } catch (const std::exception& e) {
        // The run kept is the previous one: its figures are not this one's.
        ShowLibraryInfoBox("(Generating report) ", e);
        PrgBar1.SetVisible(false);
        return false;
    }
    try {
        // Set on every run, because cr lives as long as the window and would otherwise keep the
        // destination of the previous run.
        Destination(cr, output, stock::kStkLdgrFile, report::kFileTypeWord);
        // run_.Id() is read only now, after the build, so that the report is tied to the run just
        // made. The period is passed without its time of day, as it was to the build.
        RunReport(
            cr, Caption(), layout,
            stock::StkLdgrSettings(dtpStartDate.Value().DateOnly(), dtpEndDate.Value().DateOnly(), run_.Id()),
            ReportSetUp{.previewButtons = false});
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(Printing) ", e);
    }
    PrgBar1.SetVisible(false);
    return true;
}

// ---- one product ----

RptStockLedger::RptStockLedger() : StockLedgerWindow("RptStockLedger") {
    SetCaption("Stock Ledger Report");
    Move(3000, 1500, 7530, 3480);
    SetLayout(layout::Column(
        {layout::Row({layout::Field(lblCode, txtPrdId), layout::Field(lblProduct, cboProduct),
                      layout::Item(cmdAdvSrchPrd)}),
         layout::Row({layout::Field(lblStart, dtpStartDate), layout::Field(lblEnd, dtpEndDate)}),
         output.Layout(), layout::Fill(PrgBar1),
         layout::Buttons({layout::Item(cmdOk), layout::Item(cmdCancel)})}));
    cmdOk.Click = [this] { cmdOk_Click(); };
}

void RptStockLedger::cmdOk_Click() {
    if (!ProductChosen()) {
        MsgBox("Please select a product for Ledger", vbInformation, "Billing..");
        return;
    }
    if (!LedgerDatesOk()) return;
    const stock::LedgerCriteria c{
        .from = dtpStartDate.Value().DateOnly(), .to = dtpEndDate.Value().DateOnly(), .prdId = ProductId()};
    // Capturing the local criteria by reference is sound because RunLedger calls build before it
    // returns and does not keep it.
    RunLedger(stock::kStkLdgrLayout,
              [&](const stock::RunProgress& progress) { stock::BuildStkLdgr(c, run_, progress); });
}

// ---- with a party ----

RptStkLdgParty::RptStkLdgParty() : StockLedgerWindow("RptStkLdgParty") {
    SetCaption("Party Wise Stock Ledger Report");
    Move(3000, 1500, 7530, 4560);
    cmdAdvSrchPrd.SetCaption("&Advance Search ...");
    OptPrd(0).SetCaption("All");
    OptPrd(1).SetCaption("Selected");
    // The base class created the product boxes on the form itself; they move into the frame here
    // with the two option buttons. The list type is spelled out because pointers to different
    // control classes would not deduce to one element type.
    for (Control* c : std::initializer_list<Control*>{&OptPrd(0), &OptPrd(1), &lblCode, &txtPrdId,
                                                      &lblProduct, &cboProduct, &cmdAdvSrchPrd})
        c->SetContainer(&fraProduct);
    SetLayout(layout::Column(
        {layout::Row({layout::Item(lblParty), layout::Item(TxtParty), layout::Item(CmbParty)}),
         layout::Framed(fraProduct,
                        {layout::Row({layout::Item(OptPrd(0)), layout::Item(OptPrd(1))}),
                         layout::Row({layout::Field(lblCode, txtPrdId), layout::Field(lblProduct, cboProduct),
                                      layout::Item(cmdAdvSrchPrd)})}),
         layout::Row({layout::Field(lblStart, dtpStartDate), layout::Field(lblEnd, dtpEndDate)}),
         output.Layout(), layout::Fill(PrgBar1),
         layout::Buttons({layout::Item(cmdOk), layout::Item(cmdCancel)})}));
    TxtParty.GotFocus = [this] { SelectAllText(TxtParty); };
    TxtParty.Validate = [this](bool& Cancel) { TxtParty_Validate(Cancel); };
    CmbParty.GotFocus = [this] { CmbParty.SetDroppedDown(true); };
    CmbParty.Validate = [this](bool& Cancel) { CmbParty_Validate(Cancel); };
    cmdOk.Click = [this] { cmdOk_Click(); };
}

void RptStkLdgParty::Form_Load() {
    // The base goes first: it fills the product list and sets the period, the destination and the
    // empty product key; only the party part is added here.
    StockLedgerWindow::Form_Load();
    const auto& c = Ctx();
    CmbParty.Clear();
    for (const auto& [name, id] :
         masters::AccountNames(c.cnMst, c.intNewId, masters::Only(masters::kPartyKinds)))
        CmbParty.AddItem(name);
    TxtParty.SetTag("");
    // "All" is the default, so Ok asks for no product until the user switches to "Selected".
    OptPrd(0).SetValue(true);
}

void RptStkLdgParty::Form_KeyPress(int& KeyAscii) {
    // The apostrophe is dropped before the base handler sees the key, which then gets 0 for it.
    DropApostrophe(KeyAscii, ActiveControl(), {&TxtParty, &CmbParty});
    StockLedgerWindow::Form_KeyPress(KeyAscii);
}

void RptStkLdgParty::TxtParty_Validate(bool& Cancel) {
    if (kv::Trim(TxtParty.Text()).empty()) return;
    const auto& c = Ctx();
    // The code is looked up among accounts of any kind and the kind is tested afterwards, so an
    // account that exists but is no party is refused with the same words as an unknown code.
    const auto a = masters::FindAccountByCode(c.cnMst, c.intNewId, TxtParty.Text(), masters::kAnyKind);
    if (!a) {
        MsgBox("There is no party with this code.");
        Cancel = true;
        return;
    }
    if (!masters::IsAccountOfKind(c.cnMst, a->actId, masters::kPartyKinds)) {
        MsgBox("There is no party with this code.");
        TxtParty.SetTag("");
        CmbParty.SetText("");
        Cancel = true;
        return;
    }
    TxtParty.SetTag(std::to_string(a->actId));
    CmbParty.SetText(a->name);
}

void RptStkLdgParty::CmbParty_Validate(bool& Cancel) {
    if (kv::Trim(CmbParty.Text()).empty()) {
        TxtParty.SetText("");
        TxtParty.SetTag("");
        return;
    }
    const auto& c = Ctx();
    const auto a = masters::FindAccountByName(c.cnMst, c.intNewId, CmbParty.Text(), masters::kAnyKind);
    // Unknown name, key not above 0 and wrong kind are one refusal. The order matters: a is only
    // dereferenced once it is known to hold an account.
    if (!a || a->actId <= 0 || !masters::IsAccountOfKind(c.cnMst, a->actId, masters::kPartyKinds)) {
        MsgBox("There is no party with this name.", vbInformation, kValidation);
        Cancel = true;
        return;
    }
    TxtParty.SetText(a->code);
    TxtParty.SetTag(std::to_string(a->actId));
}

void RptStkLdgParty::cmdOk_Click() {
    // As with the product, the key comes from the tag, so an empty party box gives 0 and is
    // stopped by the next test.
    const auto partyId = static_cast<std::int64_t>(kv::Val(TxtParty.Tag()));
    if (partyId == 0) {
        MsgBox("Select the party.", vbInformation, kValidation);
        CmbParty.SetFocus();
        return;
    }
    const bool selected = OptPrd(1).Value();
    if (selected && ProductId() == 0) {
        MsgBox("Please select a product for Ledger", vbInformation, "Billing..");
        cboProduct.SetFocus();
        return;
    }
    if (!ChkInYear(dtpStartDate.Value()) || !ChkInYear(dtpEndDate.Value())) {
        dtpStartDate.SetFocus();
        return;
    }
    if (Day(dtpStartDate.Value()) > Day(dtpEndDate.Value())) {
        MsgBox("Start Date should not be greater than end date", vbInformation, "Billing..");
        return;
    }
    const stock::PartyLedgerCriteria c{.from = dtpStartDate.Value().DateOnly(),
                                       .to = dtpEndDate.Value().DateOnly(),
                                       .partyId = partyId,
                                       .partyName = CmbParty.Text(),
                                       .prdId = selected ? ProductId() : 0};
    // Ok goes off before the build and comes back only when the build failed, so the user can try
    // again. A run that was built leaves it off, even if printing it then failed.
    cmdOk.SetEnabled(false);
    if (!RunLedger(stock::kPrtyStkLdgrLayout,
                   [&](const stock::RunProgress& progress) { stock::BuildPrtyStkLdgr(c, run_, progress); }))
        cmdOk.SetEnabled(true);
}

// ---- day by day ----

rptStkMntDtPrd::rptStkMntDtPrd() : Form("rptStkMntDtPrd") {
    SetCaption("Stock Ledger");
    SetKeyPreview(true);
    SetMDIChild(true);
    chkSelAll.SetContainer(&fraProducts);
    lvwProducts.SetContainer(&fraProducts);
    output.optScreen.SetCaption("Screen");
    output.optPrinter.SetCaption("Printer");
    output.optFile.SetCaption("File");
    SetLayout(layout::Column(
        {layout::Framed(fraProducts, {layout::Item(chkSelAll), layout::Fill(lvwProducts)}),
         layout::Row({layout::Field(lblStart, dtpStartDate), layout::Field(lblEnd, dtpEndDate)}),
         output.Layout(), layout::Fill(PrgBar1),
         layout::Buttons({layout::Item(cmdOk), layout::Item(cmdCancel)})}));
    chkSelAll.Click = [this] { chkSelAll_Click(); };
    OkAndClose(*this, cmdOk, cmdCancel, [this] { cmdOk_Click(); });
}

void rptStkMntDtPrd::Form_Load() {
    const auto& c = Ctx();
    Move(2000, 500);
    dtpStartDate.SetValue(kv::Date::Today());
    dtpEndDate.SetValue(kv::Date::Today());
    lvwProducts.SetView(lvwReport);
    lvwProducts.SetCheckboxes(true);
    lvwProducts.ColumnHeaders.Clear();
    lvwProducts.ListItems.Clear();
    lvwProducts.ColumnHeaders.Add("Prod. Code", 1000);
    lvwProducts.ColumnHeaders.Add("Product Name", 2650);
    // Zero width hides the column, but it carries the key that cmdOk_Click reads from sub item 2.
    // Keeping it on the row means sorting cannot part a product from its key.
    lvwProducts.ColumnHeaders.Add("Product Id", 0);
    for (const auto& p : masters::Products(c.cnMst, c.intNewId)) {
        ListItem& item = lvwProducts.ListItems.Add(p.code);
        item.SetSubItems(1, p.name);
        item.SetSubItems(2, std::to_string(p.id));
    }
    // Sort key 1 is the first sub item, the product name; key 0 would be the code in the item
    // text.
    lvwProducts.SetSortKey(1);
    lvwProducts.SetSortOrder(lvwAscending);
    lvwProducts.SetSorted(true);
    PrgBar1.SetVisible(false);
    output.Reset();
    SetFormDates(*this);
}

// These rows are not held in a WorkRun as in the other ledger windows, so they have their own
// delete call. A failure is shown and the window closes all the same.
void rptStkMntDtPrd::Form_Unload(int&) {
    try {
        stock::DeleteStkMntDtPrd();
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(Stock ledger) ", e);
    }
}

void rptStkMntDtPrd::Form_KeyPress(int& KeyAscii) { EnterAsTab(ActiveControl(), KeyAscii); }

void rptStkMntDtPrd::Form_KeyDown(int& KeyCode, int) { EnterAsTabDate(ActiveControl(), KeyCode); }

void rptStkMntDtPrd::chkSelAll_Click() {
    const bool on = chkSelAll.Value() == vbChecked;
    // List items count from 1. Every row takes the box's state, so clearing "Select All" also
    // clears rows ticked by hand.
    for (int i = 1; i <= lvwProducts.ListItems.Count(); ++i) lvwProducts.ListItems(i).SetChecked(on);
}

void rptStkMntDtPrd::cmdOk_Click() {
    // DateOnly drops the time of day, so the same day in both pickers counts as equal and gives a
    // one-day ledger. Only the order of the dates is tested in this handler.
    const kv::Date from = dtpStartDate.Value().DateOnly(), to = dtpEndDate.Value().DateOnly();
    if (from > to) {
        MsgBox("Start Date should be less than end date", vbInformation, "Billing..");
        return;
    }
    PrgBar1.SetVisible(true);
    std::vector<stock::TickedProduct> ticked;
    for (int i = 1; i <= lvwProducts.ListItems.Count(); ++i) {
        const ListItem& item = lvwProducts.ListItems(i);
        if (item.Checked())
            ticked.push_back({static_cast<std::int64_t>(kv::Val(item.SubItems(2))), item.SubItems(1)});
    }
    try {
        stock::BuildStkMntDtPrd(from, to, ticked, [this](long value, long max) {
            PrgBar1.SetMin(0);
            PrgBar1.SetMax(static_cast<double>(max));
            PrgBar1.SetValue(static_cast<double>(value));
        });
    } catch (const std::exception& e) {
        // The rows kept are the previous run's: their figures are not this one's.
        ShowLibraryInfoBox("(Generating report) ", e);
        PrgBar1.SetVisible(false);
        // Leaving here keeps Ok enabled for another try and sends nothing to the report control.
        return;
    }
    try {
        Destination(cr, output, stock::kStkMntDtPrdFile, report::kFileTypeText);
        RunReport(cr, Caption(), stock::kStkMntDtPrdLayout, stock::StkMntDtPrdSettings(from, to));
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(Printing) ", e);
    }
    PrgBar1.SetVisible(false);
    // Reached after every run that was built, whether or not the report came out, the same rule as
    // in the party window.
    cmdOk.SetEnabled(false);
}
