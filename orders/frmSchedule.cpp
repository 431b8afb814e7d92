/*
 * Runs the delivery schedule window for sales and purchase orders, which differ only in the setup
 * handed to the shared class. A schedule comes in through LoadShown, or an order's lines through
 * PickOrder; Doc gathers the controls and the period list into one OrderSchedule, which Save_Click
 * checks and stores. The key, the stamp and the periods are held in members that ResetWindow
 * clears, so it has to run before new values are put in. SetState then decides which controls are
 * open. Search windows and the report exchange keys with this one through the shared working
 * context.
 */
#include "orders/frmSchedule.h"

#include <limits>

#include "document/core/DocContext.h"
#include "document/core/RefusalBox.h"
#include "document/core/SaveRunner.h"
#include "masters/Lookups.h"
#include "orders/SalesOrder.h"
#include "platform/base/Text.h"
#include "platform/ui/LineColumns.h"
#include "rules/LockClash.h"
#include "rules/SaveFailure.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"
#include "shell/YearNotices.h"
#include "shell/frmEdtDelPass.h"

using namespace ui;
using orders::OrderSchedule;

namespace {

constexpr const char* kSchDateFormat = "dd/MMM/yyyy";

}  // namespace

// The base is built first and reads formName while setup is still whole; the move into setup_
// comes after. The body therefore has to use setup_, as the parameter has been emptied.
ScheduleWindow::ScheduleWindow(ScheduleSetup setup) : Form(setup.formName), setup_(std::move(setup)) {
    SetCaption(setup_.caption);
    SetMDIChild(true);
    SetKeyPreview(true);
    lblCustomer.SetCaption(setup_.partyLabel);
    lblSoNo.SetCaption(setup_.orderLabel);
    // Cancel and Close skip the validation of the box being left. Otherwise a schedule number
    // refused by Number_Validate would hold the user in the box with no way out.
    cmdCancel.SetCausesValidation(false);
    cmdClose.SetCausesValidation(false);
    txtShedule.SetMaxLength(20);
    txtSoNo.SetMaxLength(20);
    // Order number and party come only from the chosen order. Their keys stand in the Tags that
    // ShowHeader fills, and typing over the text would part it from the key that Doc reads.
    for (TextBox* t : {&txtSoNo, &txtCustomer}) t->SetLocked(true);
    cboCustomer.SetLocked(true);
    for (DatePicker* d : {&DTPShedule, &DTPSoNo, &DTPFrDt, &DTPToDt, &DTPFrTo}) {
        d->SetFormat(dtpCustom);
        d->SetCustomFormat(kSchDateFormat);
    }
    // The handler copies the pointer t; a reference to the loop variable would dangle once the
    // loop ends.
    for (TextBox* t : {&txtShedule, &txtSoNo, &txtCustomer}) t->GotFocus = [t] { SelectAllText(*t); };
    // Lets through digits, Backspace and Enter. Twenty digits still fit in the box, so the size of
    // the number is left to Number_Validate.
    txtShedule.KeyPress = [](int& KeyAscii) {
        if (!(KeyAscii >= '0' && KeyAscii <= '9') && KeyAscii != vbKeyBack && KeyAscii != vbKeyReturn)
            KeyAscii = 0;
    };
    txtShedule.Validate = [this](bool& Cancel) { Number_Validate(Cancel); };
    // The casts give the text box and the combo box one common type, which the braced list needs.
    for (Control* c : {static_cast<Control*>(&txtCustomer), static_cast<Control*>(&cboCustomer)})
        c->KeyPress = [](int& KeyAscii) {
            if (KeyAscii == '\'') KeyAscii = 0;
        };
    // Does not hold the user: the date is replaced by what FitDateToYear makes of it for the
    // working year, and Cancel is never set.
    DTPShedule.Validate = [this](bool&) {
        try {
            const WorkingContext& c = Ctx();
            DTPShedule.SetValue(FitDateToYear(c.dtYrFr, c.dtYrTo, DTPShedule.Value()));
        } catch (const std::exception& e) {
            ShowLibraryInfoBox("(DTPShedule Validate) ", e);
        }
    };

    cmdNew.Click = [this] { New_Click(); };
    cmdEdit.Click = [this] { Edit_Click(); };
    cmdSave.Click = [this] { Save_Click(false); };
    cmdSavePrint.Click = [this] { Save_Click(true); };
    cmdDelete.Click = [this] { Delete_Click(); };
    cmdCancel.Click = [this] { Cancel_Click(); };
    cmdSearch.Click = [this] { Search_Click(); };
    CmdPrint.Click = [this] { Print_Click(); };
    cmdClose.Click = [this] { Close_Click(); };
    CmdSO.Click = [this] { PickOrder(); };

    BuildGrids();

    using namespace layout;
    SetLayout(
        Column({Row({Field(lblShedule, txtShedule), Field(lblDate, DTPShedule), Stretch()}),
                Row({Field(lblSoNo, txtSoNo), Item(CmdSO), Field(lblSoDate, DTPSoNo), Stretch()}),
                Row({Field(lblCustomer, txtCustomer), Item(cboCustomer), Stretch()}),
                Row({Field(lblFrDt, DTPFrDt), Field(lblToDt, DTPToDt), Stretch()}),
                Row({Field(lblRemarks, txtRemarks), Stretch()}), Fill(Fg), Fill(fgSch),
                Buttons({Item(cmdNew), Item(cmdEdit), Item(cmdSave), Item(cmdSavePrint), Item(cmdDelete),
                         Item(cmdCancel), Item(cmdSearch), Item(CmdPrint), Item(cmdClose)})}));
}

// docId does more than label the window: it selects the numbering, goes to the search windows and
// the report, and makes LoadShown turn away schedules of the other kind.
frmSOSch::frmSOSch()
    : ScheduleWindow({.docId = orders::kSalesOrder,
                      .formName = "frmSOSch",
                      .caption = "Sales Order Shedule",
                      .partyLabel = "Account",
                      .orderLabel = "SO No"}) {}

frmPOSch::frmPOSch()
    : ScheduleWindow({.docId = orders::kPurchaseOrder,
                      .formName = "frmPOSch",
                      .caption = "Purchase Order Shedule",
                      .partyLabel = "Vendor",
                      .orderLabel = "PO No"}) {}

void ScheduleWindow::Form_Load() {
    Move(30, 10, 11850, 6960);
    // Clearing also disables the controls, so SetState has to come last to open New, Search,
    // Cancel and Close again.
    ClearDisableControls(*this);
    ResetWindow();
    SetState(State::Idle);
}

// The form sees keys ahead of its controls because the constructor turned key preview on.
void ScheduleWindow::Form_KeyPress(int& KeyAscii) { EnterAsTab(ActiveControl(), KeyAscii); }
void ScheduleWindow::Form_KeyDown(int& KeyCode, int) { EnterAsTabDate(ActiveControl(), KeyCode); }

// ---- states -----------------------------------------------------------------------------

void ScheduleWindow::SetState(State s) {
    state_ = s;
    const bool entering = document::Entering(s);
    const bool idleOrView = s == State::Idle || s == State::Viewing;
    SetEnabled({&cmdNew, &cmdSearch}, idleOrView);
    SetEnabled({&cmdEdit, &cmdDelete, &CmdPrint}, s == State::Viewing);
    SetEnabled({&cmdSave, &cmdSavePrint}, entering);
    SetEnabled({&cmdCancel, &cmdClose}, true);
    SetEnabled({&txtShedule, &DTPShedule, &txtSoNo, &txtCustomer, &cboCustomer, &DTPFrDt, &DTPToDt,
                &txtRemarks, &fgSch},
               entering);
    // An order can be picked only for a new schedule; a stored one keeps its order.
    CmdSO.SetEnabled(s == State::Adding);
    // The product grid stays open while viewing, so the user can move between lines and see their
    // periods; the period grid itself opens only for entry.
    Fg.SetEnabled(entering || s == State::Viewing);
    DTPSoNo.SetEnabled(false);
    // Has to follow the general enabling above, which would reopen these boxes. drawn_ must be set
    // before the call, as Edit_Click does.
    if (s == State::Editing && drawn_) SetEnabled({&DTPShedule, &txtCustomer, &cboCustomer}, false);
}

// Forgets the schedule in hand, including what the screen does not show: key, stamp, period list
// and the Tags. A Tag left behind would give the next Doc the order or party of the schedule
// before.
void ScheduleWindow::ResetWindow() {
    HideEditors();
    txtCustomer.SetTag("");
    cboCustomer.SetText("");
    txtSoNo.SetTag("");
    lineLeft_ = periodLeft_ = 0;
    shownLine_ = 0;
    lngTrnId = 0;
    newSchedule_ = false;
    drawn_ = false;
    periods_ = {};
    stamp_ = 0;
}

void ScheduleWindow::ClearAll() {
    ClearForm(*this);
    ClearDisableControls(*this);
    ResetWindow();
    // Both first rows get their serial again, since Doc and the period list tie a period to its
    // line by this number.
    Fg.SetTextMatrix(1, cSr, "1");
    fgSch.SetTextMatrix(1, pSr, "1");
    SetState(State::Idle);
}

// ---- the schedule in and out of the controls ------------------------------------------

OrderSchedule ScheduleWindow::Doc() const {
    // The order and party keys are read from the Tags, not from the visible text.
    OrderSchedule s{.key = lngTrnId,
                    .docId = setup_.docId,
                    .schNo = static_cast<long>(kv::Val(kv::Trim(txtShedule.Text()))),
                    .schDate = DTPShedule.Value(),
                    .orderKey = static_cast<long>(kv::Val(txtSoNo.Tag())),
                    .orderNo = txtSoNo.Text(),
                    .orderDate = DTPSoNo.Value(),
                    .partyId = static_cast<long>(kv::Val(txtCustomer.Tag())),
                    .fromDate = DTPFrDt.Value(),
                    .toDate = DTPToDt.Value(),
                    .remarks = txtRemarks.Text(),
                    .periods = periods_,
                    .stamp = stamp_};
    // LastLine leaves out the heading and the entry row: with 5 rows it is 3, so rows 1 to 3 are
    // read and row 4 is not.
    for (int r = 1; r <= LastLine(); ++r) {
        const int srNo = static_cast<int>(kv::Val(Fg.TextMatrix(r, cSr)));
        // A line counts as unplanned when the period list holds nothing for its serial but its
        // total is above 0. ShowLines writes "1" for such a line, so the mark survives the way to
        // the grid and back.
        s.lines.push_back({.srNo = srNo,
                           .prdId = static_cast<long>(kv::Val(Fg.TextMatrix(r, cPrdId))),
                           .prdCode = Fg.TextMatrix(r, cCode),
                           .prdName = Fg.TextMatrix(r, cName),
                           .type = Fg.TextMatrix(r, cType),
                           .rate = kv::Val(Fg.TextMatrix(r, cRate)),
                           // The placeholder total of a line whose periods were never entered.
                           .unplanned = orders::PeriodsOfLine(periods_, srNo).empty() &&
                                        kv::Val(Fg.TextMatrix(r, cTotal)) > 0});
    }
    return s;
}

// Leaves the schedule's own number, date and remarks alone, so PickOrder can use it without losing
// what was typed there. A party missing from the master shows blank, but its id stays in the Tag.
void ScheduleWindow::ShowHeader(const OrderSchedule& s) {
    txtSoNo.SetText(s.orderNo);
    txtSoNo.SetTag(std::to_string(s.orderKey));
    DTPSoNo.SetValue(s.orderDate);
    txtCustomer.SetTag(std::to_string(s.partyId));
    const auto party = masters::AccountById(document::CurrentDocFiles().cnMst, s.partyId);
    txtCustomer.SetText(party ? party->code : "");
    cboCustomer.SetText(party ? party->name : "");
    DTPFrDt.SetValue(s.fromDate);
    DTPToDt.SetValue(s.toDate);
}

void ScheduleWindow::ShowLines(const OrderSchedule& s) {
    HideEditors();
    // Shrinking to the heading first drops the old rows with their text. Then come the lines plus
    // two: 3 lines make 5 rows, namely heading, lines and entry row.
    Fg.SetRows(1);
    Fg.SetRows(static_cast<int>(s.lines.size()) + 2);
    int r = 0;
    for (const orders::ScheduleLine& l : s.lines) {
        ++r;
        Fg.SetTextMatrix(r, cSr, std::to_string(l.srNo));
        Fg.SetTextMatrix(r, cCode, l.prdCode);
        Fg.SetTextMatrix(r, cName, l.prdName);
        Fg.SetTextMatrix(r, cType, l.type);
        Fg.SetTextMatrix(r, cTotal,
                         l.unplanned ? "1" : NumberCell(orders::LineQuantity(s.periods, l.srNo), -1));
        Fg.SetTextMatrix(r, cRate, NumberCell(l.rate, -1));
        Fg.SetTextMatrix(r, cPrdId, std::to_string(l.prdId));
    }
    // After 3 lines r is 3, so the entry row is row 4 and gets serial 4.
    Fg.SetTextMatrix(r + 1, cSr, std::to_string(r + 1));
    lineLeft_ = 0;
    Fg.SetRow(1);
    // The period grid is filled from periods_, not from s, so callers must set periods_ before
    // they call ShowLines.
    ShowPeriods(1);
}

bool ScheduleWindow::LoadShown(long key) {
    // Loads and checks the kind before anything is cleared, so a failed load returns false with
    // the screen untouched.
    const auto s = orders::LoadSchedule(document::CurrentDocFiles(), key);
    if (!s || s->docId != setup_.docId) return false;
    ClearForm(*this);
    ResetWindow();
    // Key, periods and stamp go in after ResetWindow, which would wipe them. The stamp goes back
    // out through Doc, so a save carries the digest of the schedule as it was loaded.
    lngTrnId = s->key;
    periods_ = s->periods;
    stamp_ = s->stamp;
    txtShedule.SetText(std::to_string(s->schNo));
    DTPShedule.SetValue(s->schDate);
    txtRemarks.SetText(s->remarks);
    ShowHeader(*s);
    ShowLines(*s);
    return true;
}

// ---- buttons ----------------------------------------------------------------------------

void ScheduleWindow::New_Click() {
    try {
        // Opens the controls broadly; SetState(State::Adding) below closes those that do not
        // belong to entry, such as the order date.
        EnableControls(*this);
        ClearForm(*this);
        ResetWindow();
        Fg.SetTextMatrix(1, cSr, "1");
        fgSch.SetTextMatrix(1, pSr, "1");
        newSchedule_ = true;
        SetState(State::Adding);
        // Only a proposal: the box stays open, and a number typed over it is checked by
        // Number_Validate.
        txtShedule.SetText(
            std::to_string(orders::NextScheduleNo(document::CurrentDocFiles().cnTrn, setup_.docId)));
        txtShedule.SetFocus();
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(cmdNew Click) ", e);
    }
}

void ScheduleWindow::Edit_Click() {
    try {
        if (!AskEditDelPassword(document::CurrentDocScope().userId)) return;
        drawn_ = orders::ScheduleDrawn(document::CurrentDocFiles().cnTrn, lngTrnId);
        SetState(State::Editing);
        // The date is closed for a drawn schedule, and focus is given only to an enabled box.
        if (DTPShedule.Enabled()) DTPShedule.SetFocus();
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(cmdEdit Click) ", e);
    }
}

void ScheduleWindow::Save_Click(bool thenPrint) {
    // The editors are closed before the controls are read. The check and the save then work on the
    // same snapshot, typed.
    HideEditors();
    const OrderSchedule typed = Doc();
    if (const document::Check refused = orders::CheckSchedule(typed)) {
        if (refused->line > 0) {
            Fg.SetRow(refused->line);
            lineLeft_ = refused->line;
            ShowPeriods(refused->line);
        }
        ShowRefusal(*this, *refused);
        return;
    }
    // When RunSave returns false the method ends here, with the entries still on screen for
    // another try.
    OrderSchedule saved;
    if (!RunSave(*this, "(Saving): ", std::nullopt,
                 [&] {
                     saved = orders::SaveSchedule(document::CurrentDocFiles(), document::CurrentDocScope(),
                                                  typed);
                 },
                 {.goneTitle = ""}))
        return;
    // ShowReport takes no key, so the saved one is left in the context. lngTrnId would not do, as
    // ClearAll sets it to 0.
    Ctx().lngCurSpId = static_cast<std::int32_t>(saved.key);
    ClearAll();
    cmdNew.SetFocus();
    if (thenPrint) ShowReport();
}

void ScheduleWindow::Delete_Click() {
    try {
        // The second button, No, is the default, so pressing Enter keeps the schedule.
        if (MsgBox("Are you sure to delete this order schedule?", vbYesNo + vbQuestion + vbDefaultButton2,
                   "") != vbYes)
            return;
        try {
            orders::DeleteSchedule(document::CurrentDocFiles(), document::CurrentDocScope(), lngTrnId);
        } catch (const std::exception& e) {
            // After a failure the schedule stays on screen; the window is cleared only when the
            // delete went through.
            if (!ShowLockClash(e)) ShowLibraryInfoBox("(DeleteSchedule) ", e);
            return;
        }
        ClearAll();
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(cmdDelete Click) ", e);
    }
}

// Goes back to Idle with an empty window, also from editing; the stored schedule is not shown
// again.
void ScheduleWindow::Cancel_Click() { ClearAll(); }

void ScheduleWindow::Search_Click() {
    try {
        Ctx().intCurDocId = setup_.docId;
        Ctx().lngSelId = 0;
        GetForm("frmSearchSch").Show(vbModal);
        // Cancel shows the schedule in hand again.
        const long key = Ctx().lngSelId > 0 ? Ctx().lngSelId : lngTrnId;
        // With 42 chosen, 42 is loaded; with nothing chosen and 17 in hand, 17 is read again; with
        // neither, the key is 0 and the window stays as it is. Search is closed during entry, so
        // reloading does not cost typed data.
        if (key <= 0 || !LoadShown(key)) return;
        SetState(State::Viewing);
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(cmdSearch Click) ", e);
    }
}

// The caller must have put the schedule's key in lngCurSpId. Both kinds open the same report, and
// intCurDocId tells it which one is meant.
void ScheduleWindow::ShowReport() {
    Ctx().intCurDocId = setup_.docId;
    if (IsFormRegistered("RptSOSch")) GetForm("RptSOSch").Show(vbModal);
}

void ScheduleWindow::Print_Click() {
    try {
        Ctx().lngCurSpId = static_cast<std::int32_t>(lngTrnId);
        ShowReport();
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(CmdPrint Click) ", e);
    }
}

void ScheduleWindow::Close_Click() {
    if (MsgBox("Are you sure to Quit?", vbYesNo + vbQuestion, "") == vbYes) Unload();
}

void ScheduleWindow::PickOrder() {
    try {
        Ctx().intCurDocId = setup_.docId;
        Ctx().lngSelId = 0;
        GetForm("frmSrchOrder").Show(vbModal);
        const long key = Ctx().lngSelId;
        if (key <= 0) return;
        // Starts from what is typed, so number, date and remarks stay in s while TakeOrder adds
        // the order. It works on this copy, and if it returns false the window is unchanged.
        OrderSchedule s = Doc();
        if (!orders::TakeOrder(document::CurrentDocFiles(), key, s)) return;
        // Set before ShowLines, which draws the first line's periods from this member.
        periods_ = s.periods;
        ShowHeader(s);
        ShowLines(s);
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(CmdSO Click) ", e);
    }
}

// Checks only during entry and lets a blank number pass.
void ScheduleWindow::Number_Validate(bool& Cancel) {
    if (!document::Entering(state_)) return;
    const std::string typed = kv::Trim(txtShedule.Text());
    if (typed.empty()) return;
    // The limit is tested on the double before the cast below, since casting a value too large for
    // the target type is undefined. 2147483647 passes and 2147483648 is refused.
    try {
        // The number is kept as a whole number.
        if (kv::Val(typed) > std::numeric_limits<std::int32_t>::max()) {
            MsgBox("Shedule No is too large.", vbInformation, "Validation Message");
            Cancel = true;
            return;
        }
        // The key in hand goes along, 0 for a new schedule, to tell the schedule being edited from
        // others with the same number.
        if (orders::ScheduleNoTaken(document::CurrentDocFiles().cnTrn, document::CurrentDocScope(),
                                    setup_.docId, static_cast<long>(kv::Val(typed)), lngTrnId)) {
            MsgBox("This No already exist.", vbInformation, "Validation Message");
            Cancel = true;
        }
    } catch (const std::exception& e) {
        // A failed lookup shows the box but leaves Cancel alone, so the user can still leave the
        // field.
        ShowLibraryInfoBox("(txtShedule Validate) ", e);
    }
}
