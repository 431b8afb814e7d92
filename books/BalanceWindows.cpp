/*
 * Prints or lists the trial balance and the schedule of one account group. Each option window
 * builds its rows into a work run, then sends them to a list window, a text file, the printer or a
 * report layout, all of which find the rows by the run's id. The list windows take that id from
 * the option window, which must therefore still be loaded when they open. The run is deleted when
 * its option window unloads.
 */
#include "books/BalanceWindows.h"

#include <exception>
#include <string>
#include <vector>

#include "masters/Lookups.h"
#include "platform/base/Text.h"
#include "platform/db/Error.h"
#include "platform/print/PrintSystem.h"
#include "platform/report/ReportError.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "shell/MenuDispatch.h"
#include "shell/PrintLookups.h"
#include "shell/ReportWindow.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"

using namespace ui;

namespace {

// Colours are written blue, green, red from the high byte down, so 0xFF0000 is blue and not red.
constexpr long kBlue = 0xFF0000, kRed = 0x0000FF, kMagenta = 0xFF00FF;

// Only adds lines; SetUpList has to empty the list before. The key goes into sub-item 3, where
// OpenLine looks for it.
void Fill(ListView& lvw, const std::vector<books::BalanceListLine>& lines) {
    for (const books::BalanceListLine& line : lines) {
        ListItem& item = lvw.ListItems.Add(line.text);
        item.SetSubItems(1, line.debit);
        item.SetSubItems(2, line.credit);
        item.SetSubItems(3, line.key);
        if (line.bold) item.SetBold(true);
        if (line.magenta) item.SetForeColor(kMagenta);
        if (line.amountsColoured) {
            item.SetSubItemBold(1, true);
            item.SetSubItemBold(2, true);
            item.SetSubItemForeColor(1, kBlue);
            item.SetSubItemForeColor(2, kRed);
        }
    }
}

void SetUpList(ListView& lvw, const char* debit, const char* credit) {
    lvw.SetView(lvwReport);
    lvw.SetMultiSelect(false);
    lvw.SetHideSelection(false);
    lvw.SetLabelEdit(false);
    lvw.ColumnHeaders.Clear();
    lvw.ListItems.Clear();
    lvw.ColumnHeaders.Add("Particulars", 6000, lvwColumnLeft);
    lvw.ColumnHeaders.Add(debit, 2000, lvwColumnRight);
    lvw.ColumnHeaders.Add(credit, 2000, lvwColumnRight);
    // No width, so the key travels with each line without being seen.
    lvw.ColumnHeaders.Add("ActId", 0, lvwColumnLeft);
}

}  // namespace

// ---- the trial balance ----

rptTotBal::rptTotBal()
    : BookOptionWindow("rptTotBal", {.caption = "Trial Balance",
                                     .height = 4275,
                                     .period = false,
                                     .accountChooser = false,
                                     .from = BookOptionLook::Start::Today,
                                     .fitFromOnLeave = true,
                                     .printerCaption = "&Print / Preview",
                                     .accelModes = false,
                                     .settingFrame = true}) {
    Arrange();
    // Ok takes the date as it stands: the picker is fitted only when left.
    cmdOk.SetCausesValidation(false);
}

// The rows belong to this window and go with it. A failed delete is reported but not passed on, so
// the window still closes.
void rptTotBal::Form_Unload(int&) {
    try {
        run_.Delete(Ctx().cnWork);
    } catch (const std::exception& e) {
        MsgBox("(Trial balance print) " + ErrorText(e), vbExclamation, "Informative message");
    }
}

void rptTotBal::Ok() {
    auto& c = Ctx();
    try {
        // A failed run rolls back whole: nothing of it is shown.
        books::BuildTrialBalance(DTPFrDt.Value(), run_, c.cnTrn, c.cnMst, c.cnWork, c.intNewId, c.intOldId,
                                 [this](long value, long max) { Progress(value, max); });
        pg.SetVisible(false);
        Output();
    } catch (const report::Error& e) {
        // The error may have come while the rows were being built, before the bar was hidden
        // above, so each handler hides it itself.
        pg.SetVisible(false);
        if (e.kind() == report::ErrorKind::MissingLayout)
            MsgBox("Following file not found.\r\r" + (report::ReportFolder() / "RptTotBal.rpt").string(),
                   vbExclamation, "Informative message");
        else
            MsgBox("(Trial balance print) " + ErrorText(e), vbExclamation, "Informative message");
    } catch (const std::exception& e) {
        pg.SetVisible(false);
        MsgBox("(Trial balance print) " + ErrorText(e), vbExclamation, "Informative message");
    }
}

// The list on screen needs neither file nor printer and comes before the destination checks. Of
// the rest, only the printer in window mode uses the report layout; the file and the plain printer
// share one text writer.
void rptTotBal::Output() {
    auto& c = Ctx();
    if (optScreen.Value()) {
        GetForm("frmTotBal").Show();
        return;
    }
    if (!DestinationChecks()) return;
    if (optPrinter.Value() && optWinMode.Value()) return HandOff();
    // Holds its surroundings by reference, so it may be used only while Output is running. It
    // reads the rows back from the work run, not from memory.
    const auto write = [&](print::TextPageWriter& out) {
        books::WriteBalanceText(out, books::ReadBalanceRun(c.cnWork, run_.Id(), books::BalanceOrder::Text),
                                books::ReadBalanceNames(c.cnMst), books::TrialBalanceText(DTPFrDt.Value()),
                                PageLength());
    };
    if (optFile.Value()) return PrintText(*ResolveOutputFile(txtFileName.Text()), false, write);
    // Caught here so that a printer failure gets its own box instead of the general message in Ok.
    try {
        PrintText(c.strAppPath / "TotBal.txt", true, write);
    } catch (const print::Error& e) {
        // The file stays; the user learns the printer did not take it.
        ShowCopyErrorBox(e.number(), e.description());
    }
}

void rptTotBal::HandOff() {
    // No reset and none of the preview's buttons: only its state.
    Cr.Window.state = 2;
    Cr.Destination = report::Destination::Window;
    // The run id goes along in the settings, because the layout has to pick out this run's rows.
    // Errors pass up to the handlers in Ok.
    RunReport(Cr, Caption(), "RptTotBal.rpt", books::TrialBalanceSettings(DTPFrDt.Value(), run_.Id()),
              std::nullopt);
}

frmTotBal::frmTotBal() : Form("frmTotBal") {
    SetCaption("Total Balance");
    SetMDIChild(true);
    SetLayout(layout::Column({layout::Fill(lvwTotBal), layout::Buttons({layout::Item(cmdClose)})}));
    cmdClose.Click = [this] { Unload(); };
    lvwTotBal.DblClick = [this] { OpenLine(); };
    lvwTotBal.KeyDown = [this](int& KeyCode, int) {
        if (KeyCode == vbKeyReturn) OpenLine();
    };
}

void frmTotBal::Form_Load() {
    SetKeyPreview(true);
    Move(0, 0, 11235, 7155);
    SetUpList(lvwTotBal, "Debit Amt", "Credit Amt");
    lvwTotBal.SetGridLines(true);
    lvwTotBal.SetFullRowSelect(true);
    // Without the option window there is no run to read, and the list stays empty under its
    // headings.
    const rptTotBal* source = LoadedForm<rptTotBal>("rptTotBal");
    if (!source) return;
    const auto& c = Ctx();
    const long run = source->lngTBWrkId();
    // The run is read twice, in grouped and in ungrouped order, and BalanceListLines makes one
    // list of both.
    Fill(lvwTotBal,
         books::BalanceListLines(books::ReadBalanceRun(c.cnWork, run, books::BalanceOrder::ListGrouped),
                                 books::ReadBalanceRun(c.cnWork, run, books::BalanceOrder::ListUngrouped),
                                 books::ReadBalanceNames(c.cnMst), books::kTrialBalanceList));
}

// Opens frmActTally for the chosen line. The key is one letter and a number: "G12" means group 12,
// while any other letter marks an account, whose group is looked up first.
void frmTotBal::OpenLine() {
    const ListItem* item = lvwTotBal.SelectedItem();
    if (!item) return;
    const std::string key = item->SubItems(3);
    // Blank and grand-total lines have no key and open nothing.
    if (key.empty() || !IsFormRegistered("frmActTally")) return;
    const std::string id = std::to_string(static_cast<long long>(kv::Val(key.substr(1))));
    std::vector<MenuStep> steps;
    // Declared outside the branch so that the text still exists when RunMenuAction works through
    // the steps.
    std::string group;
    if (key[0] == 'G') {
        steps = {{MenuStep::Text, "txtActGrp", id}, {MenuStep::Text, "txtAct", "ACT", 0, 0, 0}};
    } else {
        group = std::to_string(masters::AccountGroup(Ctx().cnMst, static_cast<long>(kv::Val(id))));
        steps = {{MenuStep::Text, "txtAct", id, 0, 0, 1},
                 {MenuStep::Text, "txtActGrp", group},
                 {MenuStep::Text, "txtAct", "YER", 0, 0, 0}};
    }
    // Stands after the field steps, because DecideDisp is meant to find the fields filled, and
    // before the window is shown.
    steps.push_back({MenuStep::Call, "DecideDisp"});
    steps.push_back({MenuStep::Show});
    RunMenuAction("frmActTally", MenuOpen::Once, steps);
}

// ---- the schedules ----

RptSchedule::RptSchedule()
    : BookOptionWindow("RptSchedule", {.caption = "Schedule",
                                       .width = 6105,
                                       .height = 4800,
                                       .period = false,
                                       .accountChooser = false,
                                       .from = BookOptionLook::Start::EndDate,
                                       .fitFromOnLeave = true,
                                       .preview = BookOptionLook::Preview::First,
                                       .accelModes = false,
                                       .settingFrame = true}) {
    Arrange({layout::Row({layout::Field(lblActGrp, txtActCode), layout::Item(cmbActName)}),
             layout::Item(ChkPhone)});
    txtActCode.GotFocus = [this] { SelectAllText(txtActCode); };
    txtActCode.Validate = [this](bool& Cancel) { txtActCode_Validate(Cancel); };
    cmbActName.GotFocus = [this] { cmbActName.SetDroppedDown(true); };
    cmbActName.Validate = [this](bool& Cancel) { cmbActName_Validate(Cancel); };
}

// Lets a caller fix the group by name and value. It has to happen before the window loads, as
// Form_Load is where the value is used.
bool RptSchedule::SetMember(std::string_view name, long value) {
    if (name != "lngActGrpId") return false;
    lngActGrpId = value;
    return true;
}

void RptSchedule::Form_Load() {
    BookOptionWindow::Form_Load();
    const auto& c = Ctx();
    cmbActName.Clear();
    for (const masters::GroupRef& g : masters::AccountGroups(c.cnMst, c.intNewId)) cmbActName.AddItem(g.name);
    // A group fixed by the caller is entered and its chooser hidden, so the user can't change it.
    // The code box keeps no text, which does no harm because GroupId reads the tag. An id that
    // finds no named group leaves the chooser open.
    if (lngActGrpId > 0) {
        const auto g = masters::GroupById(c.cnMst, lngActGrpId);
        if (g && !g->name.empty()) {
            cmbActName.SetText(g->name);
            txtActCode.SetTag(std::to_string(lngActGrpId));
            for (Control* k : std::initializer_list<Control*>{&lblActGrp, &txtActCode, &cmbActName})
                k->SetVisible(false);
        }
    }
}

void RptSchedule::Form_Unload(int&) {
    try {
        run_.Delete(Ctx().cnWork);
    } catch (const std::exception& e) {
        MsgBox("(Printing)" + std::to_string(ErrorNumber(e)) + "\n" + ErrorText(e), vbInformation,
               "Information message");
    }
}

// The tag of the code box is the one place that holds the chosen group. An empty tag reads as 0,
// which Ok takes as nothing chosen.
long RptSchedule::GroupId() const { return static_cast<long>(kv::Val(txtActCode.Tag())); }

void RptSchedule::txtActCode_Validate(bool& Cancel) {
    // An empty code passes and leaves the chosen group as it was; clearing the name is what drops
    // the group.
    if (kv::Trim(txtActCode.Text()).empty()) return;
    const auto& c = Ctx();
    const auto g = masters::FindGroupByCode(c.cnMst, c.intNewId, txtActCode.Text());
    if (!g || g->grpId <= 0) {
        MsgBox("There is no Account Group with this code!", vbExclamation, "Validation message");
        SelectAllText(txtActCode);
        Cancel = true;
        return;
    }
    // Tag and name change together, so that the id used for the build and the name printed in the
    // heading belong to the same group. cmbActName_Validate does the same from the other side.
    txtActCode.SetTag(std::to_string(g->grpId));
    cmbActName.SetText(g->name);
}

void RptSchedule::cmbActName_Validate(bool& Cancel) {
    if (kv::Trim(cmbActName.Text()).empty()) {
        txtActCode.SetTag("");
        txtActCode.SetText("");
        cmbActName.SetTag("");
        return;
    }
    const auto& c = Ctx();
    const auto g = masters::FindGroupByName(c.cnMst, c.intNewId, cmbActName.Text());
    if (!g || g->grpId <= 0) {
        MsgBox("There is no Account Group with this name!", vbExclamation, "Validation message");
        Cancel = true;
        return;
    }
    txtActCode.SetTag(std::to_string(g->grpId));
    txtActCode.SetText(g->code);
}

void RptSchedule::Ok() {
    if (GroupId() == 0) {
        MsgBox("Select Account Group.", vbInformation, "Validation Message");
        // With a group fixed by the caller the box is hidden and can't take the focus.
        if (txtActCode.Visible()) txtActCode.SetFocus();
        return;
    }
    auto& c = Ctx();
    // Tells the handler how far the run came. If the build fails, OK stays enabled for another
    // try; if only the output fails, the rows exist and OK is disabled as after a success.
    bool built = false;
    try {
        books::BuildScheduleRows(DTPFrDt.Value(), GroupId(), run_, c.cnTrn, c.cnMst, c.cnWork, c.intNewId,
                                 c.intOldId, [this](long value, long max) { Progress(value, max); });
        built = true;
        pg.SetVisible(false);
        // The destination was refused, so OK stays enabled and the user can correct the choice.
        if (!Output()) return;
    } catch (const std::exception& e) {
        pg.SetVisible(false);
        // A failed run rolls back whole, so nothing of it is printed.
        const long number = ErrorNumber(e);
        if (number == 13 || number == 76)
            MsgBox("Network Error.", vbCritical, "Message");
        else if (number == 52)
            MsgBox("Invalid Printer Name.", vbCritical, "Message");
        else
            MsgBox("(Printing)" + std::to_string(number) + "\n" + ErrorText(e), vbInformation,
                   "Information message");
        if (!built) return;
    }
    cmdOk.SetEnabled(false);
}

// Returns false only when the destination checks refuse. The list and the preview need no
// destination and skip them. Errors are not caught here, not even those of the printer, but go up
// to Ok.
bool RptSchedule::Output() {
    auto& c = Ctx();
    if (optScreen.Value()) {
        GetForm("FrmSchedule").Show();
        return true;
    }
    if (optPreview.Value()) {
        HandOff(report::Destination::Window);
        return true;
    }
    if (!DestinationChecks()) return false;
    if (optPrinter.Value() && optWinMode.Value()) {
        HandOff(report::Destination::Printer);
        return true;
    }
    const auto write = [&](print::TextPageWriter& out) {
        books::WriteBalanceText(out, books::ReadBalanceRun(c.cnWork, run_.Id(), books::BalanceOrder::Text),
                                books::ReadBalanceNames(c.cnMst),
                                books::ScheduleText(cmbActName.Text(), DTPFrDt.Value()), PageLength());
    };
    if (optFile.Value()) {
        PrintText(*ResolveOutputFile(txtFileName.Text()), false, write);
        return true;
    }
    // Keep this ahead of the next line, which reads strLocFldr.
    SetLocalFolder(c.intNewId);
    PrintText(std::filesystem::path(c.strLocFldr) / "Schedule.txt", true, write);
    return true;
}

void RptSchedule::HandOff(report::Destination destination) {
    Cr.Window.state = 2;
    Cr.Destination = destination;
    // Without phone numbers the schedule uses the trial balance's own layout; the settings supply
    // the run, the date and the group's name.
    RunReport(Cr, Caption(), ChkPhone.Value() == vbChecked ? "RptSchedulePh.rpt" : "RptTotBal.rpt",
              books::ScheduleSettings(DTPFrDt.Value(), run_.Id(), cmbActName.Text()), std::nullopt);
}

FrmSchedule::FrmSchedule() : Form("FrmSchedule") {
    SetCaption("Schedule");
    SetMDIChild(true);
    SetLayout(layout::Column(
        {layout::Fill(lblHdng), layout::Fill(lvwTotBal), layout::Buttons({layout::Item(cmdClose)})}));
    cmdClose.Click = [this] { Unload(); };
}

void FrmSchedule::Form_Load() {
    SetKeyPreview(true);
    Move(0, 0, 11235, 7200);
    SetUpList(lvwTotBal, "Debit Balance", "Credit Balance");
    const RptSchedule* source = LoadedForm<RptSchedule>("RptSchedule");
    if (!source) return;
    // The date comes from the option window's picker, so 31 March 2024 reads "As on Date :
    // 31-03-2024".
    lblHdng.SetCaption(source->Caption() + " As on Date : " + source->DTPFrDt.Value().Format("dd-MM-yyyy"));
    const auto& c = Ctx();
    // The ungrouped part is passed empty: a schedule is built for one group, so the grouped order
    // is all that is read.
    Fill(lvwTotBal, books::BalanceListLines(books::ReadBalanceRun(c.cnWork, source->lngTBWrkId(),
                                                                  books::BalanceOrder::ListGrouped),
                                            {}, books::ReadBalanceNames(c.cnMst), books::kScheduleList));
}
