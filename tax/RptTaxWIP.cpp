/*
 * Runs the tax register dialog, from filling the account and tax lists to printing the report.
 * Form_Load sets the side back to sales and clears the account key, so SalOrPur has to be called
 * after loading. The key is kept in actId_, renewed when an account combo is validated or the side
 * changes, and Criteria reads it from there and not from the combo. On Ok the dates are settled
 * first, then the reverse tax is written, then the destination is applied and the report run.
 */
#include "tax/RptTaxWIP.h"

#include <exception>
#include <initializer_list>

#include "platform/base/Text.h"
#include "platform/db/Error.h"
#include "platform/db/Recordset.h"
#include "platform/report/ReportError.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"
#include "shell/YearNotices.h"
#include "tax/ReverseTax.h"

using namespace ui;

namespace {

void ShowPrintingFailure(long number, const std::string& description) {
    MsgBox("Dorvane library detected following error.\r\r" + std::to_string(number) + " " + description +
               "\r\rPlease write down the above error number and message, and contact Dorvane support "
               "department. It is recommended that you capture the screen by 'Print Screen' key and save it.",
           vbCritical, "Dorvane internal error(Printing)");
}

// The failure's description, number and source.
std::string FailureText(const std::exception& e) {
    // A database error carries a number and a source besides its text; for other exceptions what()
    // is all there is.
    if (const auto* d = dynamic_cast<const db::Error*>(&e))
        return d->description() + " " + std::to_string(d->number()) + " " + d->source();
    return e.what();
}

}  // namespace

RptTaxWIP::RptTaxWIP() : Form("RptTaxWIP") {
    SetCaption("Report View Sale Detail");
    SetMDIChild(true);
    SetKeyPreview(true);
    // The kind of bills and the product choice sit in separate frames, so that picking one does
    // not clear the other.
    for (Control* c : std::initializer_list<Control*>{&optSal, &optSalNCM, &optCashMem, &optSalRet})
        c->SetContainer(&Frame3);
    optPrd.SetContainer(&Frame2);
    optNoPrd.SetContainer(&Frame2);
    pic.SetCaption("");
    namespace L = ui::layout;
    SetLayout(L::Column(
        {L::Row({L::Field(lblFrDt, DTPFrDt), L::Field(lblToDt, DTPToDt)}),
         L::Row({L::Item(lblAct), L::Item(CmbActSal), L::Item(CmbActPur)}),
         L::Row({L::Field(lblTaxType, CboTax), L::Field(lblTax, txtTax), L::Field(lblTaxOn, txtTaxON)}),
         L::Framed(Frame3, {L::Row({L::Item(optSal), L::Item(optSalNCM)}),
                            L::Row({L::Item(optCashMem), L::Item(optSalRet)})}),
         L::Framed(Frame2, {L::Row({L::Item(optPrd), L::Item(optNoPrd)})}), L::Item(chkRev), output.Layout(),
         L::Row({L::Item(pic), L::Fill(pg)}), L::Buttons({L::Item(cmdOk), L::Item(cmdClose)})}));
    output.lblFile.SetCaption("File Name");
    for (OptionButton* o : {&output.optScreen, &output.optPrinter})
        o->Click = [this] {
            output.lblFile.SetVisible(false);
            output.txtFileName.SetVisible(false);
        };
    output.optFile.Click = [this] {
        output.lblFile.SetVisible(true);
        output.txtFileName.SetVisible(true);
    };
    // F4 drops the list down as soon as the combo gets the focus.
    for (ComboBox* c : {&CmbActSal, &CmbActPur, &CboTax}) c->GotFocus = [] { SendKey(vbKeyF4); };
    // The cancel argument is left alone, so a name that matches no account does not hold the user
    // in the combo.
    CmbActSal.Validate = [this](bool&) { LookUpAccount(CmbActSal); };
    CmbActPur.Validate = [this](bool&) { LookUpAccount(CmbActPur); };
    cmdOk.Click = [this] { cmdOk_Click(); };
    // Closing skips validation, so it sets off no account look-up.
    cmdClose.SetCausesValidation(false);
    cmdClose.Click = [this] { Unload(); };
}

// Lets a caller that knows only the EntryWindow interface reach SalOrPur by name. The result tells
// whether the method is known, not whether it worked: a wrong indicator is told by SalOrPur itself
// and still gives true.
bool RptTaxWIP::Call(std::string_view method, long a, long b) {
    if (method != "SalOrPur") return false;
    SalOrPur(static_cast<int>(a), static_cast<int>(b));
    return true;
}

void RptTaxWIP::SalOrPur(int Indicator, int ShowOrHid) {
    if (Indicator != 1 && Indicator != 2) {
        MsgBox("Invalid Indicator Passed", vbOKOnly);
        return;
    }
    ComboBox& shown = Indicator == 1 ? CmbActSal : CmbActPur;
    ComboBox& hidden = Indicator == 1 ? CmbActPur : CmbActSal;
    // The two combos take turns at one place on the form, so the shown one is positioned on each
    // call.
    shown.SetVisible(true);
    shown.SetTop(2190);
    shown.SetLeft(135);
    hidden.SetVisible(false);
    // The purchase side offers only plain bills and returns, so the two cash memo choices go.
    if (Indicator == 2) {
        optSalNCM.SetVisible(false);
        optCashMem.SetVisible(false);
        optSalRet.SetTop(480);
    }
    Frame2.SetVisible(ShowOrHid == 1);
    // The account filter is the one the visible combo names, never the other side's.
    if (side_ != Indicator) LookUpAccount(shown);
    // Stored only after the comparison above. Loading leaves 1 here, so a first call with 2 looks
    // up the purchase account, while a call with 1 keeps the key as it is.
    side_ = Indicator;
}

void RptTaxWIP::Form_Load() {
    Move(2500, 600, 5505, 6255);
    const auto& c = Ctx();
    FillAccounts(CmbActPur, "PURC");
    FillAccounts(CmbActSal, "SALE");
    DTPFrDt.SetValue(c.dtYrFr);
    // Today may lie outside the working year, so it is fitted into it before it becomes the end of
    // the period.
    DTPToDt.SetValue(FitDateToYear(c.dtYrFr, c.dtYrTo, kv::Date::Today()));
    output.lblFile.SetVisible(false);
    output.txtFileName.SetVisible(false);
    output.Reset();
    output.fraOut.SetEnabled(true);
    optPrd.SetValue(true);
    optSal.SetValue(true);
    CboTax.Clear();
    for (const auto& t : tax::kTaxRegisterTypes) {
        CboTax.AddItem(t.name);
        // The code is attached to the entry just added, so Criteria can read it back without
        // relying on the entry's place in the list.
        CboTax.SetItemData(CboTax.NewIndex(), t.code);
    }
    CboTax.SetListIndex(0);
    // Key 0 goes with the "All Account" entry on which both combos start.
    actId_ = 0;
    side_ = 1;
}

// "All Account" is added before the query and selected after it, so the combo has a valid choice
// even when reading the accounts fails.
void RptTaxWIP::FillAccounts(ComboBox& combo, const char* groupType) {
    combo.Clear();
    combo.AddItem("All Account");
    db::Recordset rs;
    try {
        rs.Open(Ctx().cnMst,
                "SELECT ActName FROM ActMst, ActGrpMst WHERE ActMst.ActGrpId = ActGrpMst.ActGrpId AND "
                "ActMst.NewId = ? AND ActGrpType = ?",
                {Ctx().intNewId, groupType});
        for (; !rs.Eof(); rs.MoveNext()) combo.AddItem(rs[0].ToString());
    } catch (const db::Error& e) {
        ShowLibraryInfoBox("(Load) ", e);
    }
    combo.SetListIndex(0);
}

// Compares the names trimmed and in capitals on both sides, so " cash sales" finds an account
// stored as "Cash Sales". The result overwrites the key of the last look-up, whichever combo that
// came from.
void RptTaxWIP::LookUpAccount(const ComboBox& combo) {
    actId_ =
        GetFieldValue(Ctx().cnMst, "SELECT ActId FROM ActMst WHERE NewId = ? AND trim(upper(ActName)) = ?",
                      {Ctx().intNewId, kv::ToUpper(kv::Trim(combo.Text()))})
            .ToLong();
}

void RptTaxWIP::Form_KeyPress(int& KeyAscii) { EnterAsTab(ActiveControl(), KeyAscii); }

void RptTaxWIP::Form_KeyDown(int& KeyCode, int Shift) {
    (void)Shift;
    EnterAsTabDate(ActiveControl(), KeyCode);
}

// Gathers the options without changing them. The account text is the one cmdOk_Click stored, so
// this has to run after that step for the text to be current.
tax::TaxRegisterCriteria RptTaxWIP::Criteria() const {
    const auto& c = Ctx();
    tax::TaxRegisterCriteria r;
    r.kind = static_cast<tax::TaxRegisterKind>(c.intTaxRegKind);
    r.from = DTPFrDt.Value().DateOnly();
    r.to = DTPToDt.Value().DateOnly();
    r.newId = c.intNewId;
    r.oldId = c.intOldId;
    r.actId = actId_;
    r.accountText = actText_;
    const int tax = CboTax.ListIndex();
    // The list index is -1 when nothing is selected; that counts as all taxes, as there is no
    // entry to read a code from.
    r.taxCode = tax < 0 ? tax::kAllTaxes : CboTax.ItemData(tax);
    r.taxText = CboTax.Text();
    r.rateText = txtTax.Text();
    r.taxOnText = txtTaxON.Text();
    // Plain bills are what remains when none of the other three is chosen, so optSal itself is not
    // tested.
    r.bills = optSalRet.Value()    ? tax::TaxRegisterBills::Returns
              : optSalNCM.Value()  ? tax::TaxRegisterBills::BillsAndCashMemo
              : optCashMem.Value() ? tax::TaxRegisterBills::CashMemo
                                   : tax::TaxRegisterBills::Bills;
    r.withProducts = optPrd.Value();
    r.reverse = chkRev.Value() == vbChecked;
    return r;
}

// Empties the run before anything else, in a transaction that is already committed when the rest
// starts. Finding no products, answering No or failing later therefore leaves an empty run and not
// the rows of an earlier period. The caller goes on to the register in each of these cases.
void RptTaxWIP::PopTempTax() {
    auto& c = Ctx();
    const kv::Date from = DTPFrDt.Value().DateOnly(), to = DTPToDt.Value().DateOnly();
    try {
        tax::ClearReverseTax(c.cnWork, tax::kReverseTaxRun);
        const auto products = tax::PeriodProducts(c.cnTrn, c.intNewId, c.intOldId, from, to);
        if (products.empty()) return;
        const auto count = static_cast<double>(products.size());
        pg.SetMin(0);
        // The count is at least 1 here, because an empty product list has already returned.
        pg.SetMax(count);
        pg.SetValue(0);
        pic.SetCaption(std::to_string(products.size()));
        // No is the default button, so a stray Enter does not start the calculation.
        if (MsgBox(
                "You have asked to calculate in reverse fashion. \r\rThis is used when you had not given tax "
                "type "
                "and tax rate in bills, and, you want software to calculate tax as per definition in product "
                "master.\rNow it will start searching tax definition for " +
                    std::to_string(products.size()) +
                    " products, and time taken will depend of the speed of computer.\rDo you want to "
                    "continue?",
                vbYesNo + vbQuestion + vbDefaultButton2, "It may take some time") != vbYes)
            return;
        // One date serves the whole period: for 1 April to 30 June the definitions in force on 1
        // April apply to all the bills.
        const auto rows = tax::ReverseTaxRows(c.cnMst, c.intNewId, from, products);
        tax::WriteReverseTax(c.cnWork, tax::kReverseTaxRun, rows);
        pg.SetValue(count);
    } catch (const std::exception& e) {
        // Nothing of the run is kept: the register reads no half-filled definitions.
        MsgBox(FailureText(e), vbExclamation, "Informative message");
    }
}

void RptTaxWIP::cmdOk_Click() {
    if (CmbActPur.Visible()) actText_ = CmbActPur.Text();
    if (CmbActSal.Visible()) actText_ = CmbActSal.Text();
    const auto& c = Ctx();
    // Both dates are fitted to the working year before they are compared, so the check sees the
    // dates that the report will use.
    DTPFrDt.SetValue(FitDateToYear(c.dtYrFr, c.dtYrTo, DTPFrDt.Value()));
    DTPToDt.SetValue(FitDateToYear(c.dtYrFr, c.dtYrTo, DTPToDt.Value()));
    // Compares whole days, so a period of a single day is valid whatever times the pickers hold.
    if (DTPFrDt.Value().DateOnly() > DTPToDt.Value().DateOnly()) {
        MsgBox("Invalid Date Entered.\rPlease Enter New Date", vbExclamation, "Date Input Error");
        DTPFrDt.SetValue(kv::Date::Today());
        DTPToDt.SetValue(kv::Date::Today());
        return;
    }
    // The register's layout reads TempTax, so the rows must be there before the report runs.
    if (chkRev.Value() == vbChecked) PopTempTax();
    if (output.optPrinter.Value()) dlgPrinter.ShowPrinter();
    if (!output.Apply(Cr)) return;
    const std::string name = kv::Trim(output.txtFileName.Text());
    const bool toFile = Cr.Destination == report::Destination::File;
    if (toFile) Cr.PrintFileName = name + ".Txt";
    // Taken only now, so that the criteria hold the fitted dates and the account text stored
    // above.
    const tax::TaxRegisterCriteria criteria = Criteria();
    const std::string layout = tax::TaxRegisterLayout(criteria);
    try {
        RunReport(Cr, Caption(), layout, tax::TaxRegisterSettings(criteria));
    } catch (const report::Error& e) {
        // A missing layout gets a box with its full path; other report failures are shown with
        // their number.
        if (e.kind() == report::ErrorKind::MissingLayout)
            MsgBox("Following file is missing.\r\r" + (report::ReportFolder() / layout).string(),
                   vbInformation, "Information message");
        else
            ShowPrintingFailure(e.number(), e.description());
        return;
    } catch (const std::exception& e) {
        // Exceptions from outside the report library have no report number, so 0 stands in its
        // place.
        ShowPrintingFailure(0, e.what());
        return;
    }
    if (toFile)
        MsgBox("Report Transferd in " + (report::ProgramFolder() / (name + ".Txt")).string() +
                   " File Successfully.",
               vbInformation, "Stock Transfer Out Report ( To File )");
}
