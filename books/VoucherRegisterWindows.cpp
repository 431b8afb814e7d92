/*
 * Runs the option windows that turn a period or a day and an output choice into a printed voucher
 * register or day book. PeriodRegisterWindow holds the shared dates, output choice and key
 * handling, and its OK button calls the Ok of the derived window; the traditional day book is a
 * form of its own. The journal, debit note, credit note and day book windows write a work run,
 * keep it in run_ for the report and delete it later. The receipt, payment and cash registers
 * write no run here and pass criteria to VoucherRegisterSettings instead. Constructors wire the
 * handlers once, while Form_Load puts the controls back to their starting values.
 */
#include "books/VoucherRegisterWindows.h"

#include <cstdlib>
#include <exception>
#include <initializer_list>
#include <optional>

#include "books/BookOptionWindow.h"
#include "masters/Lookups.h"
#include "platform/base/Text.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "shell/WorkingContext.h"
#include "shell/YearNotices.h"

using namespace ui;

namespace {

constexpr const char* kInformation = "Information";
constexpr const char* kValidation = "Validation message";

// "(Printing) " and the failure's description, number and source.
void PrintingBox(const std::exception& e) {
    // Shared by both day books, so their failures in building, printing and deleting a run look
    // alike.
    MsgBox("(Printing) " + ErrorText(e), vbInformation, "Information message");
}

// A whole code as the user typed it, blanks around it allowed.
std::optional<long> NumericCode(const std::string& typed) {
    const std::string t = kv::Trim(typed);
    if (t.empty()) return std::nullopt;
    char* end = nullptr;
    const double v = std::strtod(t.c_str(), &end);
    // strtod stops at the first character it cannot use, so stopping short of the end means extra
    // text: "12a" gives no code, while " 12 " is trimmed first and gives 12.
    if (end != t.c_str() + t.size()) return std::nullopt;
    return static_cast<long>(v);
}

}  // namespace

// ---- the period windows ----

PeriodRegisterWindow::PeriodRegisterWindow(std::string name, std::string caption) : Form(std::move(name)) {
    SetCaption(std::move(caption));
    SetMDIChild(true);
    // Form_KeyPress and Form_KeyDown rely on this, since they act on keys meant for the active
    // control.
    SetKeyPreview(true);
    output.optScreen.SetCaption("Screen");
    output.optPrinter.SetCaption("Printer");
    output.optFile.SetCaption("File");
    for (DatePicker* d : {&dtpfrom, &dtpto}) {
        d->SetFormat(dtpCustom);
        d->SetCustomFormat("dd/MM/yyyy");
    }
    // Screen and Printer need no file name, so choosing either clears the box and locks it; a name
    // typed earlier cannot linger.
    for (OptionButton* o : {&output.optScreen, &output.optPrinter})
        o->Click = [this] {
            output.txtFileName.SetText("");
            output.txtFileName.SetEnabled(false);
        };
    output.optFile.Click = [this] {
        // The box must be enabled before SetFocus, because a disabled control cannot take the
        // focus.
        output.txtFileName.SetEnabled(true);
        output.txtFileName.SetText("");
        output.txtFileName.SetFocus();
    };
    output.txtFileName.GotFocus = [this] { SelectAllText(output.txtFileName); };
    // Ok is looked up at the click, so the derived window's version runs although this is wired in
    // the base constructor.
    cmdOk.Click = [this] { Ok(); };
    // Lets the user leave while a field still holds an entry its Validate would refuse. What Close
    // does is wired by the derived windows.
    cmdClose.SetCausesValidation(false);
}

// The common part of Form_Load in the derived windows. It sets both dates, the output choice and
// the OK button, so a window that wants other starting values must set them after this call.
void PeriodRegisterWindow::Place(int left, int top, int width, int height) {
    Move(left, top, width, height);
    const auto& c = Ctx();
    dtpfrom.SetValue(c.dtYrFr);
    // Today may lie outside the working year, so it is fitted between the year's first and last
    // day.
    dtpto.SetValue(FitDateToYear(c.dtYrFr, c.dtYrTo, kv::Date::Today()));
    output.Reset();
    output.txtFileName.SetText("");
    output.txtFileName.SetEnabled(false);
    cmdOk.SetEnabled(true);
}

void PeriodRegisterWindow::Form_KeyPress(int& KeyAscii) { EnterAsTab(ActiveControl(), KeyAscii); }

// Enter's key-down moves on only out of a date picker, which gives no key
// press; out of a text box the key press already moved.
void PeriodRegisterWindow::Form_KeyDown(int& KeyCode, int Shift) {
    (void)Shift;
    EnterAsTabDate(ActiveControl(), KeyCode);
}

// Returns false when the caller must not go on to print. Only a name that is given but cannot be
// resolved is refused here; with an empty one the decision is left to output.Apply.
bool PeriodRegisterWindow::ApplyOutput() {
    const std::string name = kv::Trim(output.txtFileName.Text());
    if (output.optFile.Value() && !name.empty() && !ResolveOutputFile(name)) {
        MsgBox("Please enter correct file name.", vbInformation, kValidation);
        output.txtFileName.SetFocus();
        return false;
    }
    return output.Apply(Cr);
}

// Moves the output controls and the buttons behind the window's own fields in the tab order. Each
// is given an index past the last one in turn, so the order of this list is the order in which
// they are reached.
void PeriodRegisterWindow::OutputLast() {
    for (Control* c : std::initializer_list<Control*>{&output.fraOut, &output.optScreen, &output.optPrinter,
                                                      &output.optFile, &output.lblFile, &output.txtFileName,
                                                      &cmdOk, &cmdClose})
        c->SetTabIndex(static_cast<int>(Controls().size()));
}

namespace {

// Puts the window's own rows between the dates and the output choice. It refers to controls of f,
// so the derived windows call it from their constructor bodies, when their own controls already
// exist.
ui::layout::Node PeriodLayout(PeriodRegisterWindow& f, std::vector<ui::layout::Node> own) {
    namespace L = ui::layout;
    L::Node column = L::Column({L::Row({L::Field(f.lblFrom, f.dtpfrom), L::Field(f.lblTo, f.dtpto)})});
    for (auto& n : own) column.children.push_back(std::move(n));
    column.children.push_back(f.output.Layout());
    column.children.push_back(L::Buttons({L::Item(f.cmdOk), L::Item(f.cmdClose)}));
    return column;
}

}  // namespace

// ---- the journal, debit note and credit note registers ----

VoucherRunRegister::VoucherRunRegister(books::RegisterKind kind)
    : PeriodRegisterWindow(books::LookOf(kind).window, books::LookOf(kind).caption), kind_(kind) {
    SetLayout(PeriodLayout(*this, {}));
    cmdClose.Click = [this] {
        // The last run that found vouchers goes with the window, also after a
        // later run that found none; the title bar's close keeps it.
        if (run_.Id() != 0) {
            // A failed delete is only reported; the window is unloaded all the same.
            try {
                run_.Delete(Ctx().cnWork);
            } catch (const std::exception& e) {
                MsgBox(ErrorText(e), vbInformation, "Informative message");
            }
        }
        Unload();
    };
}

// run_ is left alone, so a run kept by the title bar's close is still known here after the next
// load.
void VoucherRunRegister::Form_Load() {
    Place(2700, books::LookOf(kind_).top, 6555, 4470);
    found_ = false;
}

void VoucherRunRegister::Ok() {
    const books::RegisterLook& look = books::LookOf(kind_);
    const kv::Date from = dtpfrom.Value(), to = dtpto.Value();
    // Each Ok is a run of its own: earlier runs stay until their window closes.
    report::WorkRun fresh = books::RegisterWorkRun();
    long vouchers = 0;
    try {
        // Vouchers without lines end this register with a message of their own and nothing is
        // printed, unlike the day book, which reports them and goes on.
        vouchers = books::BuildRegister(kind_, from, to, fresh, books::ContextScope());
    } catch (const books::MissingLines&) {
        MsgBox("Missing records in File2", vbInformation, kInformation);
        return;
    } catch (const std::exception& e) {
        MsgBox(ErrorText(e), vbInformation, "Informative message");
        return;
    }
    // fresh is dropped and run_ keeps the last run that found something, which is the one Close
    // deletes.
    if (vouchers == 0) {
        found_ = false;
        MsgBox("No record found", vbInformation, kInformation);
        if (!look.okStays) cmdOk.SetEnabled(true);
        return;
    }
    found_ = true;
    run_ = fresh;
    // run_ is already set at this point, so a refused file name leaves a run that Close can still
    // delete.
    if (!ApplyOutput()) return;
    // Unless the look says okStays, OK is locked before printing starts and stays locked if the
    // report fails.
    if (!look.okStays) cmdOk.SetEnabled(false);
    try {
        RunReport(Cr, Caption(), look.layout, books::RegisterSettings(kind_, from, to, run_.Id()));
    } catch (const std::exception& e) {
        MsgBox(ErrorText(e), vbInformation, "Informative message");
    }
}

// ---- the day book ----

frmDayBookRpt::frmDayBookRpt() : PeriodRegisterWindow("frmDayBookRpt", "Day Book") {
    SetLayout(PeriodLayout(*this, {ui::layout::Row({ui::layout::Item(ChkPref), ui::layout::Item(TxtPref)})}));
    // The prefix can be typed only while its filter is on; switching the filter off also empties
    // the box, so an old prefix does not come back with the next tick.
    ChkPref.Click = [this] {
        const bool on = ChkPref.Value() == vbChecked;
        TxtPref.SetEnabled(on);
        if (!on) TxtPref.SetText("");
    };
    // Needed because this window adds its own prefix controls, which should be reached before the
    // output choice and the buttons.
    OutputLast();
    cmdClose.Click = [this] {
        if (run_.Id() != 0) {
            try {
                run_.Delete(Ctx().cnWork);
            } catch (const std::exception& e) {
                PrintingBox(e);
            }
        }
        Unload();
    };
}

void frmDayBookRpt::Form_Load() {
    Place(2700, 1500, 6555, 4470);
    found_ = false;
    ChkPref.SetValue(vbUnchecked);
    TxtPref.SetText("");
    TxtPref.SetEnabled(false);
}

void frmDayBookRpt::Ok() {
    // For file output the name is checked before the book is built, so a bad name costs no run.
    // The other outputs are applied only once there is something to print.
    if (output.optFile.Value() && !ApplyOutput()) return;
    // The prefix is passed as typed, without trimming, so blanks in it count.
    const books::DayBookCriteria c{.from = dtpfrom.Value(),
                                   .to = dtpto.Value(),
                                   .prefixFilter = ChkPref.Value() == vbChecked,
                                   .prefix = TxtPref.Text()};
    report::WorkRun fresh = books::RegisterWorkRun();
    books::DayBookRun r;
    try {
        r = books::BuildDayBook(c, fresh, books::ContextScope());
    } catch (const std::exception& e) {
        PrintingBox(e);
        return;
    }
    // Neither run_ nor the OK button is touched, so the user can change the criteria and try
    // again.
    if (r.vouchers == 0) {
        found_ = false;
        MsgBox("No record found", vbInformation, kInformation);
        return;
    }
    // The book is written; each voucher without lines is told once.
    for (const std::int64_t key : r.missing)
        MsgBox("Missing records in File2 of " + std::to_string(key), vbInformation, kInformation);
    found_ = true;
    run_ = fresh;
    cmdOk.SetEnabled(false);
    try {
        // Stands inside the try, so a failure in applying the output is reported in the same way
        // as one in the report.
        if (!ApplyOutput()) return;
        RunReport(Cr, Caption(), "RptDayBook.rpt", books::DayBookSettings(c.from, c.to, run_.Id()));
    } catch (const std::exception& e) {
        PrintingBox(e);
    }
}

// ---- the traditional day book ----

rptDayBook::rptDayBook() : Form("rptDayBook") {
    SetCaption("Day Book");
    SetMDIChild(true);
    SetKeyPreview(true);
    dtpDate.SetFormat(dtpCustom);
    dtpDate.SetCustomFormat("dd/MM/yyyy");
    namespace L = ui::layout;
    SetLayout(L::Column({L::Field(lblDate, dtpDate), output.Layout(), L::Fill(PrgBar1), L::Item(PicPrg),
                         L::Buttons({L::Item(cmdOk), L::Item(cmdCancel)})}));
    // An entry outside the working year is pulled into it when the field is left, not refused, so
    // cmdOk_Click can take the date as it stands.
    dtpDate.Validate = [this](bool&) {
        const auto& c = Ctx();
        dtpDate.SetValue(FitDateToYear(c.dtYrFr, c.dtYrTo, dtpDate.Value()));
    };
    cmdOk.Click = [this] { cmdOk_Click(); };
    cmdCancel.SetCausesValidation(false);
    cmdCancel.Click = [this] { Unload(); };
}

void rptDayBook::Form_Load() {
    Move(2000, 1500, 5955, 3045);
    const auto& c = Ctx();
    dtpDate.SetValue(FitDateToYear(c.dtYrFr, c.dtYrTo, kv::Date::Today()));
    output.Reset();
    cmdOk.SetEnabled(true);
    PrgBar1.SetVisible(false);
    PicPrg.SetVisible(false);
}

// The run is deleted on unload and not in the button's Click, so closing by the title bar removes
// it too. Cancel is left as it is: a failed delete is reported but does not keep the window open.
void rptDayBook::Form_Unload(int& Cancel) {
    (void)Cancel;
    try {
        run_.Delete(Ctx().cnWork);
    } catch (const std::exception& e) {
        PrintingBox(e);
    }
}

void rptDayBook::Form_KeyPress(int& KeyAscii) { EnterAsTab(ActiveControl(), KeyAscii); }

void rptDayBook::Form_KeyDown(int& KeyCode, int Shift) {
    (void)Shift;
    EnterAsTabDate(ActiveControl(), KeyCode);
}

void rptDayBook::cmdOk_Click() {
    const std::string name = kv::Trim(output.txtFileName.Text());
    // Stricter than ApplyOutput: with file output an empty name is refused here as well. The test
    // comes first, so a bad name stops the work before the book is built.
    if (output.optFile.Value() && (name.empty() || !ResolveOutputFile(name))) {
        MsgBox("Please enter correct file name.", vbInformation, kValidation);
        output.txtFileName.SetFocus();
        return;
    }
    const kv::Date day = dtpDate.Value();
    // Shown for the build only. Both ways out of it, success and exception, have to hide the bar
    // and the stage text again.
    PrgBar1.SetVisible(true);
    PicPrg.SetVisible(true);
    PrgBar1.SetValue(0);
    try {
        // Builds straight into run_, not into a fresh run as the windows above do, so run_ is what
        // both the report and Form_Unload use.
        books::BuildTraditionalDayBook(
            day, run_, books::ContextScope(),
            [this](int stage) { PicPrg.SetCaption(" Stage " + std::to_string(stage) + " of 3 ..."); },
            [this](long value, long max) {
                // A stage with nothing to do reports a max of 0, and the bar then gets 1, so that
                // its range is not empty. Max is set before the value because it can differ from
                // stage to stage.
                PrgBar1.SetMax(static_cast<double>(max > 0 ? max : 1));
                PrgBar1.SetValue(static_cast<double>(value));
            });
    } catch (const std::exception& e) {
        PrgBar1.SetVisible(false);
        PicPrg.SetVisible(false);
        PrintingBox(e);
        return;
    }
    PrgBar1.SetVisible(false);
    PicPrg.SetVisible(false);
    cmdOk.SetEnabled(false);
    try {
        output.Apply(Cr);
        // The control is not reset and the preview keeps its options; it opens maximised.
        Cr.Window.state = 2;
        RunReport(Cr, Caption(), "RptDayBook2.rpt", books::TraditionalSettings(day, run_.Id()), std::nullopt);
    } catch (const std::exception& e) {
        PrintingBox(e);
    }
}

// ---- the receipt, payment and cash deposit registers ----

VoucherRegisterWindow::VoucherRegisterWindow(std::string name, std::string caption,
                                             books::VoucherRegisterKind kind)
    : PeriodRegisterWindow(std::move(name), std::move(caption)), kind_(kind) {
    // No run to delete here, so Close only unloads.
    cmdClose.Click = [this] { Unload(); };
    // CashBank() is called at each click and not stored, so the buttons follow kind_ if it has
    // changed since construction.
    OptAll.Click = [this] { All(CashBank()); };
    OptSelected.Click = [this] { Select(CashBank()); };
    // Mirror keeps the pair as it is now. That holds up when AssignId switches the kind later,
    // because deposit and withdrawal use the same account kinds.
    Mirror(CashBank());
}

// Cash deposits and withdrawals choose among bank accounts only; the other registers offer cash
// accounts too.
AccountPair VoucherRegisterWindow::CashBank() {
    const bool bank = kind_ == books::VoucherRegisterKind::CashDeposit ||
                      kind_ == books::VoucherRegisterKind::CashWithdrawal;
    return {&cboAccount, &txtaccount, bank ? masters::kBankOnly : masters::kCashAndBank};
}

// "All" is only shown to the user: the empty code turns into account id 0, and oneAccount in the
// criteria is what says whether an account was chosen.
void VoucherRegisterWindow::All(const AccountPair& pair) {
    pair.code->SetText("");
    pair.code->SetEnabled(false);
    pair.name->SetText("All");
    pair.name->SetEnabled(false);
}

void VoucherRegisterWindow::Select(const AccountPair& pair) {
    pair.code->SetText("");
    pair.code->SetEnabled(true);
    pair.name->SetText("");
    pair.name->SetEnabled(true);
    // The list is emptied and read again from the master file each time, so repeated clicks do not
    // double the names and new accounts appear.
    pair.name->Clear();
    // An empty kinds in the pair stands for no restriction, as the debit and credit pairs of the
    // windows below use it.
    const masters::GroupKinds kinds = pair.kinds.empty() ? masters::kAnyKind : masters::Only(pair.kinds);
    for (const auto& a : masters::Accounts(Ctx().cnMst, Ctx().intNewId, kinds)) pair.name->AddItem(a.name);
}

// Keeps code and name in step: leaving either field fills the other. The pair is taken by value
// because the handlers outlive this call; its pointers refer to controls of the window itself.
void VoucherRegisterWindow::Mirror(AccountPair pair) {
    pair.code->GotFocus = [code = pair.code] { SelectAllText(*code); };
    pair.name->Validate = [pair](bool& Cancel) {
        const std::string typed = pair.name->Text();
        // An empty field is accepted and empties its partner, so the user can leave it. Ok refuses
        // the empty choice later if an account is needed.
        if (kv::Trim(typed).empty()) {
            pair.code->SetText("");
            return;
        }
        // Any account of the company is taken by its name.
        const auto a = masters::FindAccountByName(Ctx().cnMst, Ctx().intNewId, typed, masters::kAnyKind);
        if (!a) {
            // Clears the code so that the one of an earlier account does not stay beside an
            // unknown name. Cancel then keeps the user in the field.
            pair.code->SetText("");
            MsgBox("Could not find name " + typed, vbInformation, kInformation);
            Cancel = true;
            return;
        }
        pair.code->SetText(std::to_string(a->actId));
    };
    pair.code->Validate = [pair](bool& Cancel) {
        const std::string typed = pair.code->Text();
        if (kv::Trim(typed).empty()) {
            pair.name->SetText("");
            return;
        }
        const auto id = NumericCode(typed);
        if (!id) {
            MsgBox("Please enter the numeric code.", vbInformation, kValidation);
            Cancel = true;
            return;
        }
        // A code is looked up only among the pair's own kinds, the same set that Select puts in
        // the list, whereas a typed name may be of any kind.
        const masters::GroupKinds kinds = pair.kinds.empty() ? masters::kAnyKind : masters::Only(pair.kinds);
        std::string name;
        for (const auto& a : masters::Accounts(Ctx().cnMst, Ctx().intNewId, kinds))
            if (a.actId == *id) name = a.name;
        pair.name->SetText(name);
        // An empty name doubles as the sign that no account matched, and by now it has also
        // replaced the old name on screen.
        if (name.empty()) {
            MsgBox("Could not find name corresponding to " + typed, vbInformation, kInformation);
            Cancel = true;
        }
    };
}

void VoucherRegisterWindow::Form_Load() {}

// Checks the account, then the dates, then the output, and stops at the first that fails. OK is
// locked only after all three have passed, so a refused entry can be corrected and tried again.
void VoucherRegisterWindow::Ok() {
    const bool deposit = kind_ == books::VoucherRegisterKind::CashDeposit ||
                         kind_ == books::VoucherRegisterKind::CashWithdrawal;
    const char* errorTitle = deposit ? "Informative message" : "Information message";
    if (kind_ == books::VoucherRegisterKind::Payment) {
        Cr.Reset();
        SetRptWindow(Cr);
    }
    // The cash registers have no choice of all accounts, so they need one whatever the option
    // buttons say. Code and name must both be filled.
    if ((deposit || OptSelected.Value()) &&
        (kv::Trim(txtaccount.Text()).empty() || kv::Trim(cboAccount.Text()).empty())) {
        MsgBox("Invalid selection", vbInformation, kInformation);
        return;
    }
    if (deposit) {
        Cr.Reset();
        SetRptWindow(Cr);
    }
    // Comparing the dates as yyyyMMdd text ignores the time of day: a from of 15:00 and a to of
    // 09:00 on the same day are equal and pass. The fixed width makes text order the same as date
    // order.
    if (dtpfrom.Value().Format("yyyyMMdd") > dtpto.Value().Format("yyyyMMdd")) {
        MsgBox("ToDate Should be Greater than From Date");
        return;
    }
    if (!ApplyOutput()) return;
    cmdOk.SetEnabled(false);
    books::VoucherRegisterCriteria c{.kind = kind_,
                                     .from = dtpfrom.Value(),
                                     .to = dtpto.Value(),
                                     .oneAccount = deposit || OptSelected.Value(),
                                     .accountId = NumericCode(txtaccount.Text()).value_or(0),
                                     .accountName = cboAccount.Text()};
    // Called after the common values are set, so that a derived window can add its own, such as
    // the second account of the receipt and payment registers.
    Criteria(c);
    try {
        const books::VoucherRegisterHandOff h = books::VoucherRegisterSettings(c);
        // The receipt register hands over a control it never reset.
        RunReport(Cr, Caption(), h.layout, h.settings,
                  ReportSetUp{.reset = kind_ != books::VoucherRegisterKind::Receipt, .previewButtons = true});
    } catch (const std::exception& e) {
        MsgBox(ErrorText(e), vbInformation, errorTitle);
    }
}

frmRcptRegRpt::frmRcptRegRpt()
    : VoucherRegisterWindow("frmRcptRegRpt", "Receipt Register", books::VoucherRegisterKind::Receipt) {
    namespace L = ui::layout;
    output.optFile.SetCaption("File Name");
    SetLayout(
        PeriodLayout(*this, {L::Framed(fraAccount, {L::Row({L::Item(OptAll), L::Item(OptSelected)}),
                                                    L::Row({L::Item(txtaccount), L::Item(cboAccount)})}),
                             L::Framed(fraDebit, {L::Row({L::Item(optdrall), L::Item(optdrselected)}),
                                                  L::Row({L::Item(txtdraccount), L::Item(cbodraccount)})}),
                             L::Framed(fraSort, {L::Row({L::Item(optSortDt), L::Item(optSortNo)})}),
                             L::Field(lblList, cmbList)}));
    // The empty kinds allow an account of any kind on the debit side.
    const AccountPair debit{&cbodraccount, &txtdraccount, {}};
    Mirror(debit);
    optdrselected.Click = [this, debit] { Select(debit); };
    // c is captured by value, as the loop variable is gone by the time a field gets the focus.
    for (ComboBox* c : {&cboAccount, &cbodraccount, &cmbList}) c->GotFocus = [c] { c->SetDroppedDown(true); };
}

void frmRcptRegRpt::Form_Load() {
    Place(2000, 500, 7590, 6285);
    OptAll.SetValue(true);
    // Called directly, so the account fields are right whether or not setting the option raises
    // its Click.
    All(CashBank());
    optdrall.SetValue(true);
    txtdraccount.SetText("");
    txtdraccount.SetEnabled(false);
    cbodraccount.SetText("");
    cbodraccount.SetEnabled(false);
    optSortDt.SetValue(true);
    PopChqList();
}

// The number is kept as item data, so Criteria need not read it out of the text. The list is
// cleared first, or each load would add the three entries again.
void frmRcptRegRpt::PopChqList() {
    cmbList.Clear();
    for (int k = 1; k <= 3; ++k) {
        cmbList.AddItem("List - " + std::to_string(k));
        cmbList.SetItemData(cmbList.ListCount() - 1, k);
    }
    // Starts with nothing picked, which Criteria passes on as 0.
    cmbList.SetListIndex(-1);
}

void frmRcptRegRpt::Criteria(books::VoucherRegisterCriteria& c) {
    c.oneLineAccount = optdrselected.Value();
    c.lineAccountId = NumericCode(txtdraccount.Text()).value_or(0);
    c.byNumber = optSortNo.Value();
    // Picking "List - 2" gives index 1, whose item data is 2; an index of -1 has no item data to
    // ask for, so it becomes 0.
    c.chequeList = cmbList.ListIndex() >= 0 ? static_cast<int>(cmbList.ItemData(cmbList.ListIndex())) : 0;
}

frmPayRegRpt::frmPayRegRpt()
    : VoucherRegisterWindow("frmPayRegRpt", "Payment Register", books::VoucherRegisterKind::Payment) {
    namespace L = ui::layout;
    SetLayout(PeriodLayout(*this,
                           {L::Framed(fraAccount, {L::Row({L::Item(OptAll), L::Item(OptSelected)}),
                                                   L::Row({L::Item(txtaccount), L::Item(cboAccount)})}),
                            L::Framed(fraCredit, {L::Row({L::Item(optcrall), L::Item(optcrselected)}),
                                                  L::Row({L::Item(txtcraccount), L::Item(cbocraccount)})})}));
    // Copied into both handlers, so the credit fields behave like the cash and bank fields but
    // accept an account of any kind.
    const AccountPair credit{&cbocraccount, &txtcraccount, {}};
    Mirror(credit);
    optcrall.Click = [this, credit] { All(credit); };
    optcrselected.Click = [this, credit] { Select(credit); };
    OutputLast();
}

void frmPayRegRpt::Form_Load() {
    Place(2000, 500, 7680, 6120);
    // The payment register starts on today for both dates.
    dtpfrom.SetValue(kv::Date::Today().DateOnly());
    dtpto.SetValue(kv::Date::Today().DateOnly());
    OptAll.SetValue(true);
    All(CashBank());
    optcrall.SetValue(true);
    All({&cbocraccount, &txtcraccount, {}});
}

// Sets only the second account; the sort order and the cheque list belong to the receipt register
// and keep their defaults.
void frmPayRegRpt::Criteria(books::VoucherRegisterCriteria& c) {
    c.oneLineAccount = optcrselected.Value();
    c.lineAccountId = NumericCode(txtcraccount.Text()).value_or(0);
}

frmCshDepRegRpt::frmCshDepRegRpt()
    : VoucherRegisterWindow("frmCshDepRegRpt", "Cash Deposit Register",
                            books::VoucherRegisterKind::CashDeposit) {
    namespace L = ui::layout;
    // One account is required here, so the choice between all and selected is hidden and left out
    // of the layout.
    fraAccount.SetVisible(false);
    OptAll.SetVisible(false);
    OptSelected.SetVisible(false);
    SetLayout(PeriodLayout(*this, {L::Row({L::Field(lblAccount, txtaccount), L::Item(cboAccount)})}));
    cboAccount.GotFocus = [this] { cboAccount.SetDroppedDown(true); };
    OutputLast();
}

// Turns the same window into the withdrawal register for 63 and into the deposit register for any
// other number.
void frmCshDepRegRpt::AssignId(int docKind) {
    const auto kind =
        docKind == 63 ? books::VoucherRegisterKind::CashWithdrawal : books::VoucherRegisterKind::CashDeposit;
    // Both values must be taken before kind_ and the caption change, because setting the caption
    // may itself load the window. A window not yet loaded is thus loaded once, with the new kind;
    // one open on the other kind is reset below; one open on the same kind keeps its entries.
    const bool switched = kind != kind_, wasLoaded = Loaded();
    kind_ = kind;
    // The caption loads the window when it is not yet: its load reads the kind.
    SetCaption(kind_ == books::VoucherRegisterKind::CashWithdrawal ? "Cash Withdrawal Register"
                                                                   : "Cash Deposit Register");
    // Open on the other kind, the window starts afresh.
    if (switched && wasLoaded) Form_Load();
}

void frmCshDepRegRpt::Form_Load() {
    Place(2700, 1800, 6780, 4785);
    // Goes straight to Select, since there is no option button to click: this opens both fields
    // and fills the list with the bank accounts.
    Select(CashBank());
}
