/*
 * Drives the excise ledger window and three period reports: PLA, CENVAT and E.R.-1. The ledger
 * loads into ledger_, which the grid, the Consider keys, the save and the print all share; a
 * line's grid row is its index plus 2. The period windows share ExcisePeriodWindow, whose Ok
 * checks the dates and then calls the derived Print. Each Print gathers its figures and applies
 * the output choice to Cr, in an order that differs, before it runs the report. Work rows are
 * written under a run, and when they are deleted differs by window.
 */
#include "excise/ExciseReportWindows.h"

#include <string>

#include "excise/ExciseWindows.h"
#include "platform/base/Text.h"
#include "platform/db/Error.h"
#include "platform/report/ReportError.h"
#include "platform/ui/Constants.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Input.h"
#include "platform/ui/Layout.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"
#include "shell/YearNotices.h"
#include "shell/mdlDate.h"

using namespace ui;

namespace {

// One shape for the errors of the database, the report engine and the standard library, so each
// message can arrange the parts its own way.
struct ErrorParts {
    long number = 0;
    std::string description, source;
};
// Tries the two types that carry a number and source; any other exception gets a fixed number and
// source with its what() text.
ErrorParts PartsOf(const std::exception& e) {
    if (const auto* d = dynamic_cast<const db::Error*>(&e))
        return {d->number(), d->description(), d->source()};
    if (const auto* r = dynamic_cast<const report::Error*>(&e))
        return {r->number(), r->description(), r->source()};
    return {5, e.what(), "Kestravon"};
}

std::string Dec(double v) { return FormatDec(v, 0); }

}  // namespace

// ---- the excise ledger ----

FrmExLedger::FrmExLedger() : Form("FrmExLedger") {
    SetCaption("Excise Ledger");
    SetKeyPreview(true);
    optPrnView.SetContainer(&fraPrint);
    optPrint.SetContainer(&fraPrint);
    SetLayout(layout::Column(
        {layout::Row({layout::Field(lblDate, DTPDate), layout::Item(CmdShow)}), layout::Fill(FG),
         layout::Row({layout::Field(lblCrCap, lblCrAmtTot), layout::Field(lblDrCap, lblDrAmtTot),
                      layout::Field(lblClCap, LblClBal)}),
         layout::Row({layout::Field(lblEDCrCap, lblEDCrAmtTot), layout::Field(lblEDDrCap, lblEDDrAmtTot),
                      layout::Field(lblEDClCap, LblEDClBal)}),
         layout::Row({layout::Field(lblHECrCap, lblHECrAmtTot), layout::Field(lblHEDrCap, lblHEDrAmtTot),
                      layout::Field(lblHEClCap, LblHEClBal)}),
         layout::Row(
             {layout::Framed(fraPrint, {layout::Row({layout::Item(optPrnView), layout::Item(optPrint)})}),
              layout::Buttons({layout::Item(cmbPrint), layout::Item(CmdSave), layout::Item(CmdCancel)})})}));
    // Enter walks the grid's row itself, not out of the grid.
    FG.SetTag("NOENTER");
    FG.KeyPress = [this](int& KeyAscii) { FG_KeyPress(KeyAscii); };
    CmdShow.Click = [this] { FillExLedger(); };
    CmdSave.Click = [this] { CmdSave_Click(); };
    cmbPrint.Click = [this] { cmbPrint_Click(); };
    CmdCancel.Click = [this] { Unload(); };
}

void FrmExLedger::Form_Load() {
    Move(50, 0, 15000, 7800);
    // The order fixes the column numbers used by the rest of the window: credit and debit
    // alternate from 5 to 10, Consider is 11, balances are 12 to 14.
    static const char* const kHeads[kCols] = {"SrNo",
                                              "DocType",
                                              "DocNo",
                                              "Date",
                                              "Party",
                                              "Ex Credit Amt",
                                              "Ex Debit Amt",
                                              "ED Credit Amt",
                                              "ED Debit Amt",
                                              "HEcess Credit Amt",
                                              "HEcess Debit Amt",
                                              "Consider",
                                              "Ex Balance",
                                              "ED Balance",
                                              "HEcess Balance",
                                              "Ex1Id",
                                              "DocId"};
    FG.SetCols(kCols);
    FG.SetRows(1);
    FG.SetFixedCols(0);
    for (int c = 0; c < kCols; ++c) {
        FG.SetTextMatrix(0, c, kHeads[c]);
        const bool amount = (c >= 5 && c <= 10) || (c >= kExBalance && c <= 14);
        FG.SetColAlignment(c, amount ? flexAlignRightCenter : flexAlignLeftCenter);
    }
    FG.SetColWidth(4, 2400);
    FG.SetColWidth(kEx1Id, 0);
    FG.SetColWidth(kDocId, 0);
    optPrnView.SetValue(true);
    const kv::Date today = kv::Date::Today();
    // Opens on the first day of the current month; the ledger is loaded for the date picked here.
    DTPDate.SetValue(kv::Date::FromYmd(today.Year(), today.Month(), 1));
}

void FrmExLedger::Form_KeyPress(int& KeyAscii) { EnterAsTab(ActiveControl(), KeyAscii); }

void FrmExLedger::Form_KeyDown(int& KeyCode, int) { EnterAsTabDate(ActiveControl(), KeyCode); }

void FrmExLedger::ShowBalances(int row, const excise::DutyHeads& b) {
    // Ex, ED and HEcess balances sit side by side, so one base column serves all three.
    FG.SetTextMatrix(row, kExBalance, Dec(b.ex));
    FG.SetTextMatrix(row, kExBalance + 1, Dec(b.et));
    FG.SetTextMatrix(row, kExBalance + 2, Dec(b.he));
}

void FrmExLedger::FillExLedger() {
    try {
        // On a throw the assignment does not happen: the ledger loaded before and its grid stay.
        ledger_ = excise::LoadExLedger(Ctx().cnTrn, Ctx().cnMst, excise::CurrentExciseYear(), DTPDate.Value(),
                                       ShowNotice);
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(Showing) ", e, "Information");
        return;
    }
    const excise::DutyHeads& o = ledger_.opening;
    // Drawing is held back while the cells are written, and turned on again after the loop.
    FG.SetRedraw(false);
    // Heading and opening row only; lines of an earlier load drop out before the new count is set.
    FG.SetRows(2);
    for (int c = 0; c < kCols; ++c) FG.SetTextMatrix(1, c, "");
    FG.SetTextMatrix(1, 4, "Opening Balance");
    // The opening stands in the credit columns without its sign; the signed figure goes to the
    // balance columns. An opening of -250 gives 250 here.
    FG.SetTextMatrix(1, 5, Dec(std::abs(o.ex)));
    FG.SetTextMatrix(1, 7, Dec(std::abs(o.et)));
    FG.SetTextMatrix(1, 9, Dec(std::abs(o.he)));
    ShowBalances(1, o);
    const std::vector<excise::DutyHeads> balances = excise::RunningBalances(ledger_);
    FG.SetRows(2 + static_cast<int>(ledger_.lines.size()));
    for (std::size_t i = 0; i < ledger_.lines.size(); ++i) {
        const excise::LedgerLine& l = ledger_.lines[i];
        const int row = 2 + static_cast<int>(i);
        const bool debit = excise::IsDebit(l);
        // A debit fills columns 6, 8 and 10 and blanks 5, 7 and 9; a credit does the reverse.
        const int first = debit ? 6 : 5, other = debit ? 5 : 6;
        FG.SetTextMatrix(row, 0, std::to_string(i + 1));
        FG.SetTextMatrix(row, 1, l.docType);
        FG.SetTextMatrix(row, 2, l.docNo);
        FG.SetTextMatrix(row, 3, l.date ? l.date->Format("dd-MM-yyyy") : std::string());
        FG.SetTextMatrix(row, 4, l.party);
        FG.SetTextMatrix(row, first, Dec(l.amount.ex));
        FG.SetTextMatrix(row, first + 2, Dec(l.amount.et));
        FG.SetTextMatrix(row, first + 4, Dec(l.amount.he));
        for (int k = 0; k < 6; k += 2) FG.SetTextMatrix(row, other + k, "");
        // Purchase lines show no flag, as FG_KeyPress does not let them be switched.
        FG.SetTextMatrix(
            row, kConsider,
            l.docId == excise::kPurchaseLine ? std::string() : std::string(l.consider ? "YES" : "NO"));
        ShowBalances(row, balances[i]);
        FG.SetTextMatrix(row, kEx1Id, std::to_string(l.ex1Id));
        FG.SetTextMatrix(row, kDocId, std::to_string(l.docId));
    }
    FG.SetRedraw(true);
    const excise::LedgerTotals t = excise::TotalsOf(ledger_);
    LblClBal.SetCaption(Dec(t.closing.ex));
    LblEDClBal.SetCaption(Dec(t.closing.et));
    LblHEClBal.SetCaption(Dec(t.closing.he));
    lblDrAmtTot.SetCaption(Dec(t.debit.ex));
    lblEDDrAmtTot.SetCaption(Dec(t.debit.et));
    lblHEDrAmtTot.SetCaption(Dec(t.debit.he));
    lblCrAmtTot.SetCaption(Dec(t.creditLabel.ex));
    lblEDCrAmtTot.SetCaption(Dec(t.creditLabel.et));
    lblHECrAmtTot.SetCaption(Dec(t.creditLabel.he));
}

// The balances again from the openings as they stand now; the totals stay.
void FrmExLedger::RecalcExLedger() {
    // Runs after a Consider key. The openings are asked for at ledger_.month, the date kept with
    // the loaded ledger, not at the picker, which may have moved since.
    const excise::ExciseYear y = excise::CurrentExciseYear();
    ledger_.opening = {excise::GetExOpBal(Ctx().cnTrn, y, ledger_.month, "EX", ShowNotice),
                       excise::GetExOpBal(Ctx().cnTrn, y, ledger_.month, "ET", ShowNotice),
                       excise::GetExOpBal(Ctx().cnTrn, y, ledger_.month, "HEC", ShowNotice)};
    const std::vector<excise::DutyHeads> balances = excise::RunningBalances(ledger_);
    for (std::size_t i = 0; i < balances.size(); ++i) ShowBalances(2 + static_cast<int>(i), balances[i]);
    // With no lines the closing is the opening itself.
    const excise::DutyHeads& closing = balances.empty() ? ledger_.opening : balances.back();
    LblClBal.SetCaption(Dec(closing.ex));
    LblEDClBal.SetCaption(Dec(closing.et));
    LblHEClBal.SetCaption(Dec(closing.he));
}

void FrmExLedger::FG_KeyPress(int& KeyAscii) {
    if (KeyAscii == vbKeyReturn) {
        // Return goes on as a Right key, followed by Home at the first balance column, so entry
        // turns back to the row's start.
        SendKey(vbKeyRight);
        if (FG.Col() == kExBalance) SendKey(vbKeyHome);
        return;
    }
    const int row = FG.Row();
    // Rows 0 and 1 are heading and opening. With three lines rows 2 to 4 pass, and the upper bound
    // also covers a window with no ledger loaded.
    if (FG.Col() != kConsider || row < 2 || row - 2 >= static_cast<int>(ledger_.lines.size())) return;
    excise::LedgerLine& line = ledger_.lines[static_cast<std::size_t>(row - 2)];
    if (line.docId != excise::kSaleLine) return;
    const char key = static_cast<char>(KeyAscii);
    if (key != 'y' && key != 'Y' && key != 'n' && key != 'N') return;
    // Changes the loaded ledger only; the database sees it when CmdSave_Click runs.
    line.consider = key == 'y' || key == 'Y';
    FG.SetTextMatrix(row, kConsider, line.consider ? "YES" : "NO");
    RecalcExLedger();
}

void FrmExLedger::CmdSave_Click() {
    try {
        excise::SaveConsiderFlags(Ctx().cnTrn, ledger_);
    } catch (const std::exception& e) {
        // The window stays open with its flags, so the save can be tried again.
        ShowLibraryInfoBox("(Saving) ", e, "Information");
        return;
    }
    MsgBox("Changes Saved.", vbInformation);
    Unload();
}

void FrmExLedger::cmbPrint_Click() {
    const excise::ExciseHeading h = excise::CurrentExciseHeading();
    try {
        // The rows are written before the settings are built, because those carry print_.Id().
        // They come from ledger_ as it stands in memory, not from a fresh read.
        excise::WriteExLedgerPrint(Ctx().cnWork2, print_, ledger_);
        Cr.Destination = optPrint.Value() ? report::Destination::Printer : report::Destination::Window;
        RunReport(Cr, Caption(), excise::kExLedgerLayout, excise::ExLedgerSettings(h, ledger_, print_.Id()));
    } catch (const std::exception& e) {
        const ErrorParts p = PartsOf(e);
        MsgBox("Printing " + std::to_string(p.number) + " - " + p.description, vbInformation, "Information");
    }
    try {
        // In a try of its own, so the print rows are removed after a failed print too.
        print_.Delete(Ctx().cnWork2);
    } catch (const std::exception& e) {
        const ErrorParts p = PartsOf(e);
        MsgBox("Printing " + std::to_string(p.number) + " - " + p.description, vbInformation, "Information");
    }
}

// ---- the period windows ----

ExcisePeriodWindow::ExcisePeriodWindow(std::string name) : Form(std::move(name)) {
    SetKeyPreview(true);
    SetLayout(layout::Column({layout::Row({layout::Field(lblFrDt, DTPFrDt), layout::Field(lblToDt, DTPToDt)}),
                              output.Layout(), output.FileField(), layout::Fill(PrgBar1),
                              layout::Buttons({layout::Item(cmdOk), layout::Item(cmdClose)})}));
    // The pointer d is captured by value: the loop variable ends with the loop, while the pickers
    // live as long as the window. A date outside the year is fitted into it on validation.
    for (DatePicker* d : {&DTPFrDt, &DTPToDt})
        d->Validate = [d](bool&) { d->SetValue(FitDateToYear(Ctx().dtYrFr, Ctx().dtYrTo, d->Value())); };
    cmdOk.Click = [this] { cmdOk_Click(); };
    // Lets the window be closed without the date check of the field being left.
    cmdClose.SetCausesValidation(false);
    cmdClose.Click = [this] { Unload(); };
}

void ExcisePeriodWindow::Form_KeyPress(int& KeyAscii) { EnterAsTab(ActiveControl(), KeyAscii); }

void ExcisePeriodWindow::Form_KeyDown(int& KeyCode, int) { EnterAsTabDate(ActiveControl(), KeyCode); }

void ExcisePeriodWindow::PrintFailed(const std::exception& e) {
    // The default message puts source before number and description; RptER1 overrides it with
    // another order.
    const ErrorParts p = PartsOf(e);
    MsgBox(p.source + " : " + std::to_string(p.number) + " : " + p.description, vbInformation,
           "Informative Message");
}

void ExcisePeriodWindow::cmdOk_Click() {
    // Each refusal brings its own text, and its focus says which date to go back to; with neither
    // named the focus is left alone. Print runs only when nothing is refused.
    if (const auto refused =
            excise::CheckRptPeriod(DTPFrDt.Value(), DTPToDt.Value(), Ctx().dtYrFr, Ctx().dtYrTo)) {
        if (refused->icon)
            MsgBox(refused->text, vbInformation, refused->title);
        else
            MsgBox(refused->text);
        if (refused->focus == excise::PeriodFocus::From) DTPFrDt.SetFocus();
        if (refused->focus == excise::PeriodFocus::To) DTPToDt.SetFocus();
        return;
    }
    Print();
}

// ---- the PLA report ----

RptPLA::RptPLA() : ExcisePeriodWindow("RptPLA") { SetCaption("PLA Report"); }

void RptPLA::Form_Load() {
    Move(3000, 2000, 4800, 2910);
    DTPFrDt.SetValue(Ctx().dtYrFr);
    DTPToDt.SetValue(DefEndDate(kv::Date::Today()));
    PrgBar1.SetVisible(false);
    output.Reset();
}

void RptPLA::Form_Unload(int&) {
    try {
        // Print leaves its last rows in the work database, and they are removed here when the
        // window closes.
        run_.Delete(Ctx().cnWork2);
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(Closing) ", e, "Information Message");
    }
}

void RptPLA::Print() {
    const kv::Date from = DTPFrDt.Value(), to = DTPToDt.Value();
    excise::DutyHeads opening;
    try {
        // Fills the rows under run_ and returns the opening, so it has to finish before the
        // settings are built from either. A failure stops the print.
        opening = excise::FillTPLA(Ctx().cnTrn2, Ctx().cnWork2, run_, excise::CurrentExciseYear(), from, to,
                                   ShowNotice);
    } catch (const std::exception& e) {
        const ErrorParts p = PartsOf(e);
        MsgBox("Populating Database " + std::to_string(p.number) + " " + p.description, vbInformation,
               "Information Message");
        return;
    }
    // No report is run when the output choice is not applied; the filled rows stay until the
    // window closes.
    if (!output.Apply(Cr)) return;
    try {
        RunReport(Cr, Caption(), excise::kPlaLayout,
                  excise::PlaSettings(excise::CurrentExciseHeading(), from, opening, run_.Id()));
    } catch (const std::exception& e) {
        PrintFailed(e);
    }
}

// ---- the CENVAT register ----

RptCENVAT::RptCENVAT() : ExcisePeriodWindow("RptCENVAT") { SetCaption("CENVAT Report"); }

void RptCENVAT::Form_Load() {
    Move(3000, 2000, 5730, 4320);
    DTPFrDt.SetValue(Ctx().dtYrFr);
    DTPToDt.SetValue(DefEndDate(kv::Date::Today()));
    PrgBar1.SetVisible(false);
    output.Reset();
}

void RptCENVAT::Print() {
    // Asked first, so a declined output costs no reads.
    if (!output.Apply(Cr)) return;
    const kv::Date from = DTPFrDt.Value(), to = DTPToDt.Value();
    const excise::ExciseYear y = excise::CurrentExciseYear();
    // Balances before the from date; each call reports its own failed read.
    const excise::DutyHeads opening{excise::GetExOpBal(Ctx().cnTrn, y, from, "EX", ShowNotice),
                                    excise::GetExOpBal(Ctx().cnTrn, y, from, "ET", ShowNotice),
                                    excise::GetExOpBal(Ctx().cnTrn, y, from, "HEC", ShowNotice)};
    PrgBar1.SetVisible(true);
    PrgBar1.SetValue(0);
    std::string salNos;
    try {
        // A failure here leaves the sales numbers blank and the report still runs.
        salNos = excise::GetConsideredSalNos(Ctx().cnTrn, y, from, to);
    } catch (const std::exception& e) {
        MsgBox("(Sales No) " + PartsOf(e).description, vbInformation, "Information message");
    }
    // The fallback if CenvatClosing throws: the report then goes on with the opening in its place.
    excise::DutyHeads closing = opening;
    try {
        closing = excise::CenvatClosing(Ctx().cnTrn, y, from, to, opening);
    } catch (const std::exception& e) {
        PrintFailed(e);
    }
    PrgBar1.SetValue(PrgBar1.Max());
    // Local to one print, unlike the run_ of the other two reports: renewed before the report and
    // deleted right after it.
    report::WorkRun run = excise::CenvatWorkRun();
    try {
        run.Renew(Ctx().cnWork);
        RunReport(
            Cr, Caption(), excise::kCenvatLayout,
            excise::CenvatSettings(excise::CurrentExciseHeading(), from, to, opening, closing, salNos, y));
    } catch (const std::exception& e) {
        PrintFailed(e);
    }
    try {
        // Reached after a failed report as well, since that error was handled above.
        run.Delete(Ctx().cnWork);
    } catch (const std::exception& e) {
        PrintFailed(e);
    }
}

// ---- the E.R.-1 return ----

RptER1::RptER1() : ExcisePeriodWindow("RptER1") { SetCaption("FORM E.R.-1"); }

void RptER1::Form_Load() {
    Move(3000, 2000, 4800, 3540);
    const kv::Date start = Ctx().dtYrFr;
    DTPFrDt.SetValue(kv::Date::FromYmd(start.Year(), start.Month(), 1));
    DTPToDt.SetValue(DefEndDate(kv::Date::Today()));
    PrgBar1.SetVisible(false);
    output.Reset();
}

void RptER1::Form_Unload(int&) {
    try {
        // This run lives in cnTrn, where BuildER1Rows wrote it, not in a work connection.
        run_.Delete(Ctx().cnTrn);
    } catch (const std::exception& e) {
        PrintFailed(e);
    }
}

void RptER1::PrintFailed(const std::exception& e) {
    const ErrorParts p = PartsOf(e);
    MsgBox(p.description + " " + std::to_string(p.number) + " " + p.source, vbExclamation,
           "Informative message");
}

void RptER1::Print() {
    const kv::Date from = DTPFrDt.Value(), to = DTPToDt.Value();
    const excise::ExciseYear y = excise::CurrentExciseYear();
    try {
        excise::BuildER1Rows(Ctx().cnTrn, Ctx().cnMst, run_, y, from, to);
    } catch (const std::exception& e) {
        // Rolled back whole: the previous print's rows are the run still.
        PrintFailed(e);
        return;
    }
    if (!output.Apply(Cr)) return;
    try {
        // The opening is taken at the first of the from month: for 15 June it is the balance
        // before 1 June.
        const kv::Date first = kv::Date::FromYmd(from.Year(), from.Month(), 1);
        // Only EX and ET are read; the third head is passed as 0.
        const excise::DutyHeads opening{excise::GetExOpBal(Ctx().cnTrn, y, first, "EX", ShowNotice),
                                        excise::GetExOpBal(Ctx().cnTrn, y, first, "ET", ShowNotice), 0};
        const excise::ER1Print p =
            excise::ER1Settings(excise::CurrentExciseHeading(), from, to, opening,
                                excise::GetUnconsideredSalNos(Ctx().cnTrn, y, from, to), y, run_.Id());
        // Reset would drop what output.Apply has just set, so both values are carried across it.
        // The window and subreport settings follow it for the same reason.
        const auto destination = Cr.Destination;
        const auto file = Cr.PrintFileName;
        Cr.Reset();
        Cr.Destination = destination;
        Cr.PrintFileName = file;
        SetRptWindow(Cr);
        Cr.Subreport(excise::kER1Subreport) = p.sub;
        RunReport(Cr, Caption(), excise::kER1Layout, p.main, std::nullopt);
    } catch (const std::exception& e) {
        PrintFailed(e);
    }
}
