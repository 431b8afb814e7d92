/*
 * Drives the option windows that turn a chosen account or group and a date into a bill-wise
 * report. The pickers' Validate handlers look up the typed code or name and leave the id in
 * txtActCode's tag, which ChosenId reads once OK is pressed. The OK handlers then fit the dates to
 * the year, take a new run, fill work rows under run_'s id and build settings that select just
 * that run. RunReport adds the destination to the shared control Cr and starts the layout.
 * frmBillWOpts opens one of the three windows by its form name.
 */
#include "billwise/BillWiseReportWindows.h"

#include "masters/Lookups.h"
#include "platform/base/Text.h"
#include "platform/db/Recordset.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "shell/ReportWindow.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"
#include "shell/YearNotices.h"
#include "shell/mdlDate.h"

using namespace ui;

namespace {

// id stays 0 when nothing matched, which the callers test. grpId is the account's group, or the
// group's own id when a group was looked up.
struct Found {
    std::int64_t id = 0;
    std::string code, name;
    std::int64_t grpId = 0;
};

// An account (or a group) by its code or its name, compared trimmed and in any case.
Found Lookup(bool byGroup, bool byCode, const std::string& typed) {
    const auto& c = Ctx();
    const std::string key = kv::ToUpper(kv::Trim(typed));
    db::Recordset rs;
    // Both queries return id, code and name in the same order, as the columns are read by position
    // below; the account query alone adds a fourth, its group. The join to ActGrpMst means an
    // account whose group row is missing is not found.
    if (byGroup)
        rs.Open(c.cnMst,
                std::string("SELECT ActGrpId, ActGrpCode, ActGrpName FROM ActGrpMst WHERE NewId = ? AND ") +
                    (byCode ? "Ucase(trim(ActGrpCode)) = ?" : "Ucase(trim(ActGrpName)) = ?"),
                {c.intNewId, key});
    else
        rs.Open(c.cnMst,
                std::string("SELECT ActId, ActUsrCode1, ActName, ActMst.ActGrpId FROM ActMst, ActGrpMst "
                            "WHERE ActMst.NewId = ? AND ActMst.ActGrpId = ActGrpMst.ActGrpId AND ") +
                    (byCode ? "Ucase(trim(ActUsrCode1)) = ?" : "Ucase(trim(ActName)) = ?"),
                {c.intNewId, key});
    Found f;
    if (rs.Eof()) return f;
    f.id = rs[0].ToLong();
    f.code = rs[1].ToString();
    f.name = rs[2].ToString();
    f.grpId = byGroup ? f.id : rs[3].ToLong();
    return f;
}

}  // namespace

BillWiseReportForm::BillWiseReportForm(std::string name, bool byGroup)
    : Form(std::move(name)), byGroup_(byGroup) {
    SetMDIChild(true);
    // With key preview the form gets a key before the focused control does, so Form_KeyPress and
    // Form_KeyDown work wherever the focus is.
    SetKeyPreview(true);
    DTPToDt.SetFormat(dtpCustom);
    DTPToDt.SetCustomFormat("dd-MMM-yyyy");
    txtActCode.GotFocus = [this] { SelectAllText(txtActCode); };
    txtActCode.KeyPress = [](int& k) {
        if (k == '\'') k = 0;
    };
    // Setting k to 0 swallows the key. The name ends up between single quotes in the AccountName
    // formula, where an apostrophe would end the text early.
    cmbActName.KeyPress = [](int& k) {
        if (k == '\'') k = 0;
    };
    cmbActName.GotFocus = [this] { cmbActName.SetDroppedDown(true); };
    txtActCode.Validate = [this](bool& Cancel) { txtActCode_Validate(Cancel); };
    cmbActName.Validate = [this](bool& Cancel) { cmbActName_Validate(Cancel); };
    for (OptionButton* o : {&output.optScreen, &output.optPrinter, &output.optFile})
        o->Click = [this] { SetDestination(); };
    chSelPg.Click = [this] { txtPgNo.SetEnabled(chSelPg.Value() == vbChecked); };
    // Close must work while the code or name box holds something its Validate refuses; with
    // validation on, the refusal would keep the focus there.
    cmdClose.SetCausesValidation(false);
    cmdClose.Click = [this] {
        // A failed delete is reported but does not hold the window open, as Unload stands after
        // the catch.
        try {
            run_.Delete(Ctx().cnWork);
        } catch (const std::exception& e) {
            ShowLibraryInfoBox("(Closing) ", e, "Informative message");
        }
        Unload();
    };
}

layout::Node BillWiseReportForm::CommonBottom() {
    return layout::Column(
        {output.Layout(),
         layout::Framed(fraMode, {layout::Row({layout::Item(optTextMode), layout::Item(optWinMode)}),
                                  layout::Row({layout::Item(chSelPg), layout::Field(lblPgNo, txtPgNo)})}),
         layout::Item(pg), layout::Buttons({layout::Item(cmdOk), layout::Item(cmdClose)})});
}

// Fills the name list and resets the shared controls. Derived windows call it first and then set
// their own defaults, so a value they set again, such as the group window's as-on date, wins.
void BillWiseReportForm::Form_Load() {
    const auto& c = Ctx();
    cmbActName.Clear();
    static const std::vector<std::string> kBillWiseGroupKinds = {"ASST", "LIAB", "EMPY", "PERS"};
    for (const auto& [name, id] : byGroup_ ? masters::GroupsOfKinds(c.cnMst, c.intNewId, kBillWiseGroupKinds)
                                           : masters::AccountNames(c.cnMst, c.intNewId, masters::kAnyKind)) {
        cmbActName.AddItem(name);
        // The id is attached at NewIndex, the place of the item just added, which stays right if
        // the list sorts itself.
        cmbActName.SetItemData(cmbActName.NewIndex(), id);
    }
    DTPToDt.SetValue(DefEndDate(kv::Date::Today()));
    output.Reset();
    optTextMode.SetValue(true);
    SetDestination();
    chSelPg.SetValue(vbUnchecked);
    txtPgNo.SetEnabled(false);
    pg.SetVisible(false);
}

void BillWiseReportForm::Form_KeyPress(int& KeyAscii) { EnterAsTab(ActiveControl(), KeyAscii); }
void BillWiseReportForm::Form_KeyDown(int& KeyCode, int Shift) {
    (void)Shift;
    EnterAsTabDate(ActiveControl(), KeyCode);
}

void BillWiseReportForm::SetDestination() {
    // Print mode and page selection apply to the printer alone, the file name to a file; for the
    // screen both are disabled.
    fraMode.SetEnabled(output.optPrinter.Value());
    for (Control* c : std::initializer_list<Control*>{&optTextMode, &optWinMode, &chSelPg})
        c->SetEnabled(output.optPrinter.Value());
    output.txtFileName.SetEnabled(output.optFile.Value());
}

// The tag is empty until a Validate handler writes an id there. std::stoll throws on empty text,
// so the value is tested first.
std::int64_t BillWiseReportForm::ChosenId() const {
    return kv::Val(txtActCode.Tag()) > 0 ? std::stoll(txtActCode.Tag()) : 0;
}

// Turns a typed code into the choice: the id goes to this box's tag, the name to the combo's text
// and the account's group to the combo's tag. A blank code is let through, so the account can be
// picked by name instead. Setting Cancel on an unknown code keeps the focus here.
void BillWiseReportForm::txtActCode_Validate(bool& Cancel) {
    if (kv::Trim(txtActCode.Text()).empty()) return;
    const Found f = Lookup(byGroup_, true, txtActCode.Text());
    if (f.id <= 0) {
        MsgBox("There is no Account with this code!", vbExclamation, "Validation message");
        SelectAllText(txtActCode);
        Cancel = true;
        return;
    }
    txtActCode.SetTag(std::to_string(f.id));
    cmbActName.SetText(f.name);
    cmbActName.SetTag(std::to_string(f.grpId));
}

// Does the same from the name side. A blank name clears the code and both tags, after which
// ChosenId gives 0; otherwise a report could still run for the earlier choice.
void BillWiseReportForm::cmbActName_Validate(bool& Cancel) {
    if (kv::Trim(cmbActName.Text()).empty()) {
        txtActCode.SetText("");
        txtActCode.SetTag("");
        cmbActName.SetTag("");
        return;
    }
    const Found f = Lookup(byGroup_, false, cmbActName.Text());
    if (f.id <= 0) {
        MsgBox("There is no Account with this name!", vbExclamation, "Validation message");
        Cancel = true;
        return;
    }
    txtActCode.SetTag(std::to_string(f.id));
    txtActCode.SetText(f.code);
    cmbActName.SetTag(std::to_string(f.grpId));
}

long BillWiseReportForm::TakeRun() { return run_.Renew(Ctx().cnWork); }

void BillWiseReportForm::RunReport(const std::string& layout, const report::ReportSettings& settings) {
    // The control is not reset between runs: only the window opens maximised.
    Cr.Window.state = 2;
    output.Apply(Cr);
    // The leading :: calls the free function; a plain RunReport would find this member. An
    // exception from the report ends in a box here and does not leave the click handler.
    try {
        ::RunReport(Cr, Caption(), layout, settings, std::nullopt);
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(Reporting) ", e, "Informative message");
    }
}

// ---- rptBWOST ----

rptBWOST::rptBWOST() : BillWiseReportForm("rptBWOST", false) {
    SetCaption("Bill Wise Adjustment Report");
    txtIntRate.GotFocus = [this] { SelectAllText(txtIntRate); };
    cmdOk.Click = [this] { cmdOk_Click(); };
    SetLayout(layout::Column(
        {layout::Row({layout::Field(lblAct, txtActCode), layout::Item(cmbActName)}),
         layout::Field(lblToDt, DTPToDt),
         layout::Framed(
             fraRpt, {layout::Row({layout::Item(optPend), layout::Item(optPendLet), layout::Item(optAdj)})}),
         layout::Framed(fraBills,
                        {layout::Row({layout::Item(optAll), layout::Item(optSal), layout::Item(optPur)})}),
         layout::Row({layout::Item(chkInt), layout::Item(txtIntRate)}), CommonBottom()}));
}

void rptBWOST::Form_Load() {
    BillWiseReportForm::Form_Load();
    optPend.SetValue(true);
    optAll.SetValue(true);
    chkInt.SetValue(vbUnchecked);
    txtIntRate.SetText("");
}

// Checks, fills and prints one account's bills. Adjusted bills come from FillAdjustedBills; the
// plain and the letter report both use the pending rows and differ in layout and formulas.
void rptBWOST::cmdOk_Click() {
    const auto& c = Ctx();
    const double rate = kv::Val(txtIntRate.Text());
    if (chkInt.Value() == vbChecked && rate <= 0) {
        MsgBox("You have asked to calculate interest but you have not given rate interest.", vbInformation,
               "Help message");
        return;
    }
    // The fitted date is put back in the picker, so the user sees the date the report goes by.
    DTPToDt.SetValue(FitDateToYear(c.dtYrFr, c.dtYrTo, DTPToDt.Value()));
    Cr.Reset();
    SetRptWindow(Cr);
    const kv::Date asOn = DTPToDt.Value().DateOnly();
    try {
        // The new run comes before the fill, because the rows are inserted under run_.Id() and the
        // settings select them by that same id.
        TakeRun();
        int read = 0;
        if (optAdj.Value()) {
            read = billwise::FillAdjustedBills(c.cnTrn, Ctx().cnWork, run_.Id(), ChosenId(), asOn);
            if (!read) MsgBox("There is no any document.", vbInformation, "Informative message");
        } else {
            billwise::PendingCriteria pc;
            pc.actId = ChosenId();
            pc.asOn = asOn;
            pc.bills = optSal.Value()   ? billwise::BillsOption::Sales
                       : optPur.Value() ? billwise::BillsOption::Purchase
                                        : billwise::BillsOption::All;
            pc.rate = rate;
            // The real date goes into each row's DocDateA, beside the as-on date in CurDate.
            pc.today = kv::Date::Today();
            read = billwise::FillPendingBills(c.cnTrn, Ctx().cnWork, run_.Id(), pc);
            if (!read) MsgBox("There is no any document pending.", vbInformation, "Informative message");
        }
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(Processing) ", e, "Informative message");
    }
    report::ReportSettings s = billwise::BillWiseSettings(run_.Id(), cmbActName.Text(), asOn);
    // Formula slots 1 to 8 are set by BillWiseSettings. The letter uses 9 to 13 for the account's
    // address and phone, and slot 9 is also where SetInterestFormula writes, so a report gets one
    // or the other.
    if (optPendLet.Value()) {
        const std::int64_t act = ChosenId();
        const char* fields[] = {"MAdd1", "MAdd2", "MAdd3", "MCity", "MPhoneO1"};
        const char* names[] = {"ActAdd1", "ActAdd2", "ActAdd3", "ActCity", "ActPhone"};
        // For i = 3 this sets slot 12 to ActCity from the field MCity. The field names come from
        // the fixed list above and can go into the SQL text; the id is a parameter.
        for (int i = 0; i < 5; ++i)
            s.Formulas[9 + i] =
                std::string(names[i]) + "='" +
                GetFieldValue(c.cnMst, std::string("SELECT ") + fields[i] + " FROM ActDet WHERE ActId = ?",
                              {static_cast<long long>(act)})
                    .ToString() +
                "'";
    } else {
        billwise::SetInterestFormula(s, txtIntRate.Text());
    }
    RunReport(optAdj.Value()       ? "rptBillWRAdj.rpt"
              : optPendLet.Value() ? "rptBillWRLet.rpt"
                                   : "rptBillWisRpt.rpt",
              s);
}

// ---- rptBWOSTGrp ----

rptBWOSTGrp::rptBWOSTGrp() : BillWiseReportForm("rptBWOSTGrp", true) {
    SetCaption("Bill Wise Adjustment - Group");
    lblAct.SetCaption("Account GrP");
    DTPFrDt.SetFormat(dtpCustom);
    DTPFrDt.SetCustomFormat("dd-MMM-yyyy");
    cmdOk.Click = [this] { cmdOk_Click(); };
    SetLayout(layout::Column(
        {layout::Row({layout::Field(lblAct, txtActCode), layout::Item(cmbActName)}),
         layout::Row({layout::Field(lblFrDt, DTPFrDt), layout::Field(lblToDt, DTPToDt)}),
         layout::Framed(fraSide,
                        {layout::Row({layout::Item(optRec), layout::Item(optPay), layout::Item(optAllTrn)})}),
         layout::Framed(fraDocs, {layout::Row({layout::Item(optSalPur), layout::Item(optAll)})}),
         CommonBottom()}));
}

void rptBWOSTGrp::Form_Load() {
    // Must come first: the base sets DTPToDt too, and the work date below has to replace it.
    BillWiseReportForm::Form_Load();
    const kv::Date work = DefWorkDate();
    DTPFrDt.SetValue(work);
    DTPToDt.SetValue(work);
    optAllTrn.SetValue(true);
    optAll.SetValue(true);
}

void rptBWOSTGrp::cmdOk_Click() {
    const auto& c = Ctx();
    DTPFrDt.SetValue(FitDateToYear(c.dtYrFr, c.dtYrTo, DTPFrDt.Value()));
    DTPToDt.SetValue(FitDateToYear(c.dtYrFr, c.dtYrTo, DTPToDt.Value()));
    const kv::Date asOn = DTPToDt.Value().DateOnly();
    const billwise::GroupSide side = optRec.Value()   ? billwise::GroupSide::Receivable
                                     : optPay.Value() ? billwise::GroupSide::Payable
                                                      : billwise::GroupSide::All;
    try {
        TakeRun();
        if (!billwise::FillGroupBills(c.cnMst, c.cnTrn, Ctx().cnWork, run_.Id(), ChosenId(), side,
                                      optSalPur.Value(), asOn, ShowNotice))
            MsgBox("There is no any document pending.", vbInformation, "Informative message");
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(Processing) ", e, "Inforation message");
    }
    const std::string group = cmbActName.Text();
    const report::ReportSettings s =
        billwise::BillWiseSettings(run_.Id(),
                                   side == billwise::GroupSide::Receivable ? "Bills receivable of " + group
                                   : side == billwise::GroupSide::Payable  ? "Bills payable of " + group
                                                                           : "Bills of " + group,
                                   asOn);
    RunReport("rptBillWisGrp.rpt", s);
}

// ---- rptBWAgin ----

rptBWAgin::rptBWAgin() : BillWiseReportForm("rptBWAgin", false) {
    SetCaption("Bill Wise Aging Analysis");
    for (TextBox* t : {&txtAge1, &txtAge2, &txtAge3})
        t->KeyPress = [](int& k) {
            // Full stop, slash and the digits, Enter and the erase-left key.
            if (!((k >= 46 && k <= 57) || k == 13 || k == 8)) k = 0;
        };
    cmdOk.Click = [this] { cmdOk_Click(); };
    SetLayout(layout::Column(
        {layout::Row({layout::Field(lblAct, txtActCode), layout::Item(cmbActName)}),
         layout::Field(lblToDt, DTPToDt), layout::Item(lblAge),
         layout::Row({layout::Item(lblP1), layout::Item(txtAge1), layout::Item(lblP2), layout::Item(txtAge2),
                      layout::Item(lblP3), layout::Item(txtAge3), layout::Item(lblP4)}),
         layout::Row({layout::Item(optRec), layout::Item(optPay)}), CommonBottom()}));
}

void rptBWAgin::Form_Load() {
    BillWiseReportForm::Form_Load();
    txtAge1.SetText("30");
    txtAge2.SetText("60");
    txtAge3.SetText("90");
    optRec.SetValue(true);
}

void rptBWAgin::cmdOk_Click() {
    const auto& c = Ctx();
    const billwise::AgeingCheck check =
        billwise::CheckAgeingDays(txtAge1.Text(), txtAge2.Text(), txtAge3.Text());
    // The branch is recognised by the refusal's wording, which has to match the one
    // CheckAgeingDays sets. It ends the click before the warning about negative days.
    if (check.refusal && *check.refusal == "Please enter the ageing days.") {
        MsgBox(*check.refusal, vbInformation, "Validation message");
        return;
    }
    // The warning does not stop the report by itself. Limits of 30, -1 and 90 bring this box and
    // then the refusal below, as 30 is not less than -1; limits of -5, 10 and 20 bring the box and
    // go on.
    if (check.warnNegative) MsgBox("Ageing days should not be less than zero", vbOKOnly, "");
    if (check.refusal) {
        MsgBox(*check.refusal, vbInformation, "Validation message");
        return;
    }
    DTPToDt.SetValue(FitDateToYear(c.dtYrFr, c.dtYrTo, DTPToDt.Value()));
    const kv::Date asOn = DTPToDt.Value().DateOnly();
    try {
        TakeRun();
        // The fill does not sort the bills by age; the limits reach the layout through
        // SetAgeingFormulas below.
        if (!billwise::FillAgeingRows(c.cnTrn, Ctx().cnWork, run_.Id(), ChosenId(), optRec.Value(), asOn))
            MsgBox("There is no any document pending.", vbInformation, "Informative message");
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(Processing) ", e, "Informative message");
    }
    report::ReportSettings s = billwise::BillWiseSettings(run_.Id(), cmbActName.Text(), asOn);
    billwise::SetAgeingFormulas(s, txtAge1.Text(), txtAge2.Text(), txtAge3.Text());
    RunReport("rptBillWisAge.rpt", s);
}

// ---- frmBillWOpts ----

frmBillWOpts::frmBillWOpts() : Form("frmBillWOpts") {
    SetCaption("Form1");
    SetMDIChild(true);
    cmdNext.Click = [this] { cmdNext_Click(); };
    cmdClose.Click = [this] { Unload(); };
    SetLayout(layout::Column({layout::Item(lblOpts), layout::Item(optAct), layout::Item(optAge),
                              layout::Item(optGrp),
                              layout::Buttons({layout::Item(cmdNext), layout::Item(cmdClose)})}));
}

// The names are the ones the report windows give to their base constructor. With no option chosen
// the name is empty and nothing opens.
void frmBillWOpts::cmdNext_Click() {
    const char* name = optAct.Value()   ? "rptBWOST"
                       : optAge.Value() ? "rptBWAgin"
                       : optGrp.Value() ? "rptBWOSTGrp"
                                        : "";
    if (!*name) return;
    Form& f = GetForm(name);
    f.SetMDIChild(true);
    f.Show();
}
