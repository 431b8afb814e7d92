#include "books/LedgerWindows.h"

#include <exception>
#include <string>

#include "books/LedgerList.h"
#include "masters/Lookups.h"
#include "platform/base/Text.h"
#include "platform/db/Error.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "shell/LibProc02.h"
#include "shell/WorkingContext.h"

using namespace ui;

namespace {

constexpr long kRed = 0x0000FF;
constexpr int kLedgerSource = 1;  // intCurDocId of the ledger; the bank book sets 2

// The description, number and source of a failure, blank-separated.
std::string Described(const std::exception& e) {
    if (const auto* d = dynamic_cast<const db::Error*>(&e))
        return d->description() + " " + std::to_string(d->number()) + " Kestravon.Data";
    return e.what();
}

void Warn(const std::string& tag, const std::exception& e) {
    MsgBox(tag + Described(e), vbExclamation, "Informative message");
}

bool After(const kv::Date& a, const kv::Date& b) { return a.Format("yyyyMMdd") > b.Format("yyyyMMdd"); }

}  // namespace

// ---- what the option windows share ----

BookOptionWindow::BookOptionWindow(std::string name) : Form(std::move(name)) {
    SetKeyPreview(true);
    for (Control* c : std::initializer_list<Control*>{&optScreen, &optPrinter, &optFile, &optPreview})
        c->SetContainer(&frDest);
    for (Control* c :
         std::initializer_list<Control*>{&optTextMode, &optWinMode, &OptA4, &Opt12, &chSelPg, &txtPgNo})
        c->SetContainer(&frPrMode);
    for (DatePicker* d : {&DTPFrDt, &DTPToDt}) {
        d->SetFormat(dtpCustom);
        d->SetCustomFormat("dd-MMM-yyyy");
    }
    for (OptionButton* o : {&optScreen, &optPrinter, &optFile, &optPreview})
        o->Click = [this] { SetDestination(); };
    chSelPg.Click = [this] { txtPgNo.SetEnabled(chSelPg.Value() == vbChecked); };
    txtActCode.GotFocus = [this] { SelectAllText(txtActCode); };
    txtActCode.Validate = [this](bool& Cancel) { txtActCode_Validate(Cancel); };
    cmbActName.GotFocus = [this] { cmbActName.SetDroppedDown(true); };
    cmbActName.Validate = [this](bool& Cancel) { cmbActName_Validate(Cancel); };
    cmdOk.Click = [this] { Ok(); };
    cmdClose.SetCausesValidation(false);
    cmdClose.Click = [this] { Unload(); };
}

void BookOptionWindow::Form_Load() {
    const auto& c = Ctx();
    optScreen.SetValue(true);
    optTextMode.SetValue(true);
    OptA4.SetValue(true);
    chSelPg.SetValue(vbUnchecked);
    txtPgNo.SetEnabled(false);
    SetDestination();
    DTPFrDt.SetValue(c.dtYrFr);
    DTPToDt.SetValue(kv::Date::Today());
    pg.SetVisible(false);
    cmbActName.Clear();
    for (const masters::AccountRef& a : masters::Accounts(c.cnMst, c.intNewId, masters::kAnyKind))
        cmbActName.AddItem(a.name);
}

void BookOptionWindow::Form_KeyPress(int& KeyAscii) {
    const Control* active = ActiveControl();
    if (KeyAscii == '\'' && (active == &txtActCode || active == &cmbActName)) KeyAscii = 0;
    EnterAsTab(active, KeyAscii);
}

void BookOptionWindow::Form_KeyDown(int& KeyCode, int) { EnterAsTabDate(ActiveControl(), KeyCode); }

void BookOptionWindow::SetDestination() {
    txtFileName.SetEnabled(optFile.Value());
    frPrMode.SetEnabled(optPrinter.Value());
}

long BookOptionWindow::AccountId() const { return static_cast<long>(kv::Val(txtActCode.Tag())); }

void BookOptionWindow::txtActCode_Validate(bool& Cancel) {
    if (kv::Trim(txtActCode.Text()).empty()) return;
    const auto& c = Ctx();
    const auto a = masters::FindAccountByCode(c.cnMst, c.intNewId, txtActCode.Text(), masters::kAnyKind);
    if (!a || a->actId <= 0) {
        MsgBox("There is no Account with this code!", vbExclamation, "Validation message");
        SelectAllText(txtActCode);
        Cancel = true;
        return;
    }
    txtActCode.SetTag(std::to_string(a->actId));
    cmbActName.SetText(a->name);
    cmbActName.SetTag(std::to_string(a->grpId));
}

void BookOptionWindow::cmbActName_Validate(bool& Cancel) {
    if (kv::Trim(cmbActName.Text()).empty()) {
        txtActCode.SetTag("");
        cmbActName.SetTag("");
        txtActCode.SetText("");
        return;
    }
    const auto& c = Ctx();
    const auto a = masters::FindAccountByName(c.cnMst, c.intNewId, cmbActName.Text(), masters::kAnyKind);
    if (!a || a->actId <= 0) {
        MsgBox("There is no Account with this name!", vbExclamation, "Validation message");
        Cancel = true;
        return;
    }
    txtActCode.SetTag(std::to_string(a->actId));
    cmbActName.SetTag(std::to_string(a->grpId));
    txtActCode.SetText(a->code);
}

bool BookOptionWindow::DestinationChecks() {
    if (optPrinter.Value()) {
        if (chSelPg.Value() == vbChecked && kv::Trim(txtPgNo.Text()).empty()) {
            MsgBox("Enter Page No.", vbInformation, "");
            txtPgNo.SetFocus();
            return false;
        }
        firstPage_ = chSelPg.Value() == vbChecked ? static_cast<int>(kv::Val(txtPgNo.Text())) : 1;
    }
    if (optFile.Value() && !ResolveOutputFile(txtFileName.Text())) {
        MsgBox("Please enter correct file name.", vbInformation, "Validation message");
        txtFileName.SetFocus();
        return false;
    }
    return true;
}

void BookOptionWindow::Progress(long value, long max) {
    pg.SetVisible(true);
    pg.SetMax(max > 0 ? static_cast<double>(max) : 1.0);
    pg.SetValue(static_cast<double>(value));
}

// ---- the ledger ----

rptLedger::rptLedger() : BookOptionWindow("rptLedger") {
    SetCaption("Ledger");
    SetMDIChild(true);
    SetLayout(layout::Column(
        {layout::Row({layout::Field(lblFrDt, DTPFrDt), layout::Field(lblToDt, DTPToDt)}),
         layout::Row({layout::Field(lblAct, txtActCode), layout::Item(cmbActName)}),
         layout::Row({layout::Item(chkInt), layout::Item(txtIntRate), layout::Item(lblRate)}),
         layout::Row({layout::Item(chkActFilt), layout::Item(cmbActFilt)}),
         layout::Framed(frDest, {layout::Row({layout::Item(optScreen), layout::Item(optPrinter),
                                              layout::Item(optFile), layout::Item(optPreview)})}),
         layout::Field(lblFileName, txtFileName),
         layout::Framed(frPrMode, {layout::Row({layout::Item(optTextMode), layout::Item(optWinMode)}),
                                   layout::Row({layout::Item(OptA4), layout::Item(Opt12)}),
                                   layout::Row({layout::Item(chSelPg), layout::Field(lblPgNo, txtPgNo)})}),
         layout::Fill(pg), layout::Buttons({layout::Item(cmdOk), layout::Item(cmdClose)})}));
    txtIntRate.GotFocus = [this] { SelectAllText(txtIntRate); };
    cmbActFilt.GotFocus = [this] { cmbActFilt.SetDroppedDown(true); };
    chkActFilt.Click = [this] {
        const bool on = chkActFilt.Value() == vbChecked;
        if (!on) {
            cmbActFilt.SetListIndex(-1);
            cmbActFilt.SetText("");
        }
        cmbActFilt.SetEnabled(on);
    };
}

void rptLedger::Form_Load() {
    Move(2500, 1000, 6015, 6495);
    BookOptionWindow::Form_Load();
    chkInt.SetValue(vbUnchecked);
    chkActFilt.SetValue(vbUnchecked);
    cmbActFilt.Clear();
    const auto& c = Ctx();
    for (const masters::AccountRef& a : masters::Accounts(c.cnMst, c.intNewId, masters::kAnyKind)) {
        cmbActFilt.AddItem(a.name);
        cmbActFilt.SetItemData(cmbActFilt.NewIndex(), a.actId);
    }
    cmbActFilt.SetEnabled(true);
}

void rptLedger::Form_Unload(int&) {
    try {
        run_.Delete(Ctx().cnWork);
    } catch (const std::exception& e) {
        Warn("", e);
    }
}

void rptLedger::Ok() {
    auto& ctx = Ctx();
    DTPFrDt.SetValue(FitDateToYear(ctx.dtYrFr, ctx.dtYrTo, DTPFrDt.Value()));
    DTPToDt.SetValue(FitDateToYear(ctx.dtYrFr, ctx.dtYrTo, DTPToDt.Value()));
    if (After(DTPFrDt.Value(), DTPToDt.Value())) {
        MsgBox("ToDate Should be Greater than From Date");
        return;
    }
    const bool interest = chkInt.Value() == vbChecked;
    if (interest && kv::Val(txtIntRate.Text()) <= 0) {
        MsgBox("Please enter rate of interest.", vbInformation, "Help message");
        txtIntRate.SetFocus();
        return;
    }
    long filter = 0;
    if (chkActFilt.Value() == vbChecked) {
        if (cmbActFilt.ListIndex() < 0) {
            MsgBox("You had selected account filter. Please select account to filter.", vbExclamation,
                   "Validation message");
            cmbActFilt.SetFocus();
            return;
        }
        if (cmbActFilt.Text().empty()) {
            cmbActFilt.SetFocus();
            return;
        }
        filter = cmbActFilt.ItemData(cmbActFilt.ListIndex());
    }

    books::LedgerCriteria c{.from = DTPFrDt.Value(), .to = DTPToDt.Value(), .actId = AccountId()};
    if (interest) c.rate = kv::Val(txtIntRate.Text());
    c.filterActId = filter;
    try {
        books::RunLedger(c, run_, docGroup_, ctx.cnTrn, ctx.cnMst, ctx.cnWork, ctx.intNewId, ctx.intOldId,
                         [this](long value, long max) { Progress(value, max); });
    } catch (const std::exception& e) {
        Warn("(Processing ledger) ", e);
    }
    pg.SetVisible(false);

    if (optScreen.Value()) {
        ctx.intCurDocId = kLedgerSource;
        GetForm("frmLedger").Show();
        return;
    }
    // The text and window prints, the file and the preview come with the ledger's prints.
    DestinationChecks();
}

// ---- the list ----

frmLedger::frmLedger() : Form("frmLedger") {
    SetCaption("Ledger");
    SetMDIChild(true);
    SetLayout(layout::Column(
        {layout::Fill(lblHdng), layout::Fill(lvwLedger), layout::Buttons({layout::Item(cmdClose)})}));
    cmdClose.Click = [this] { Unload(); };
    lvwLedger.ItemClick = [this](ListItem&) { OpenLine(); };
    lvwLedger.KeyDown = [this](int& KeyCode, int) {
        if (KeyCode == vbKeyReturn) OpenLine();
    };
}

void frmLedger::Form_Load() {
    Move(10, 10, 11880, 7200);
    SetKeyPreview(true);
    lvwLedger.SetView(lvwReport);
    lvwLedger.SetMultiSelect(false);
    lvwLedger.SetHideSelection(false);
    lvwLedger.SetLabelEdit(false);
    lvwLedger.ColumnHeaders.Clear();
    lvwLedger.ListItems.Clear();
    struct Col {
        const char* title;
        int width, alignment;
    };
    const Col cols[] = {{"Date", 1100, lvwColumnLeft},        {"Doc No", 900, lvwColumnLeft},
                        {"Type", 750, lvwColumnLeft},         {"Particulars", 2500, lvwColumnLeft},
                        {"Inner Col", 1300, lvwColumnRight},  {"Debit Amt", 1400, lvwColumnRight},
                        {"Credit Amt", 1400, lvwColumnRight}, {"Balance Amt", 1600, lvwColumnRight},
                        {"TrnId", 0, lvwColumnLeft},          {"DocId", 0, lvwColumnLeft},
                        {"MdlId", 0, lvwColumnLeft},          {"Interest", 1400, lvwColumnRight},
                        {"Days", 900, lvwColumnRight}};
    for (const Col& c : cols) lvwLedger.ColumnHeaders.Add(c.title, c.width, c.alignment);

    const char* sourceName = Ctx().intCurDocId == kLedgerSource ? "rptLedger" : "rptLedgerBank";
    const LedgerSource* source = nullptr;
    for (Form* f : LoadedForms())
        if (f->Name() == sourceName) source = dynamic_cast<const LedgerSource*>(f);
    if (!source) return;
    try {
        const auto& ctx = Ctx();
        const std::string name = GetFieldValue(ctx.cnMst, "SELECT ActName FROM ActMst WHERE ActId = ?",
                                               {static_cast<long long>(source->LedgerAccount())})
                                     .ToString();
        lblHdng.SetCaption(books::LedgerHeading(name, source->LedgerFrom(), source->LedgerTo()));
        const auto rows = books::ReadLedgerRun(ctx.cnWork, source->LedgerRunId());
        for (const books::LedgerListLine& line :
             books::LedgerListLines(rows, source->LedgerTo(), source->LedgerInterest())) {
            ListItem& item = lvwLedger.ListItems.Add(line.cells[0]);
            for (int k = 1; k < books::kLedgerColumns; ++k)
                item.SetSubItems(k, line.cells[static_cast<std::size_t>(k)]);
            if (line.creditBalance) item.SetSubItemForeColor(books::kColBalance, kRed);
            for (int k : line.boldCells) item.SetSubItemBold(k, true);
        }
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(Working) ", e);
    }
}

void frmLedger::OpenLine() {
    const ListItem* item = lvwLedger.SelectedItem();
    if (!item) return;
    const auto key = static_cast<std::int32_t>(kv::Val(item->SubItems(books::kColTrnId)));
    const auto kind = static_cast<std::int16_t>(kv::Val(item->SubItems(books::kColDocId)));
    try {
        OpenVoucherDoc(key, kind, Ctx().cnTrn2);
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(Working) ", e);
    }
}
