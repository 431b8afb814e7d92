/*
 * Builds and runs the option window that the reports share, steered by the look handed to the
 * constructor. The constructor wires the events, Arrange puts the controls in rows and Form_Load
 * sets the defaults. Ok belongs to the derived class, which has DestinationChecks, PageLength,
 * Progress and PrintText to work with. The chosen account travels in control tags: the validate
 * handlers store it and AccountId reads it back. The error helpers turn database, report and print
 * errors into text or a number.
 */
#include "books/BookOptionWindow.h"

#include <initializer_list>

#include "books/TrialBalance.h"
#include "masters/Lookups.h"
#include "platform/base/Text.h"
#include "platform/db/Error.h"
#include "platform/print/PrintSystem.h"
#include "platform/print/TextPageWriter.h"
#include "platform/report/ReportError.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "shell/PrintLookups.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"
#include "shell/YearNotices.h"
#include "shell/mdlDate.h"

using namespace ui;

// Tries the three library error types in turn and falls back on what() for the others. Database
// errors get a fixed source text, while report and print errors give their own.
std::string ErrorText(const std::exception& e) {
    if (const auto* d = dynamic_cast<const db::Error*>(&e))
        return d->description() + " " + std::to_string(d->number()) + " Kestravon.Data";
    if (const auto* r = dynamic_cast<const report::Error*>(&e))
        return r->description() + " " + std::to_string(r->number()) + " " + r->source();
    if (const auto* p = dynamic_cast<const print::Error*>(&e))
        return p->description() + " " + std::to_string(p->number()) + " " + p->source();
    return e.what();
}

long ErrorNumber(const std::exception& e) {
    if (const auto* d = dynamic_cast<const db::Error*>(&e)) return d->number();
    if (const auto* r = dynamic_cast<const report::Error*>(&e)) return r->number();
    if (const auto* p = dynamic_cast<const print::Error*>(&e)) return p->number();
    return 0;
}

std::string ErrorDescription(const std::exception& e) {
    if (const auto* d = dynamic_cast<const db::Error*>(&e)) return d->description();
    if (const auto* r = dynamic_cast<const report::Error*>(&e)) return r->description();
    if (const auto* p = dynamic_cast<const print::Error*>(&e)) return p->description();
    return e.what();
}

// The parameter is moved into look_ first, so the body has to read look_ and not look.
BookOptionWindow::BookOptionWindow(std::string name, BookOptionLook look)
    : Form(std::move(name)), look_(std::move(look)) {
    SetCaption(look_.caption);
    SetMDIChild(true);
    SetKeyPreview(true);
    optPrinter.SetCaption(look_.printerCaption);
    if (!look_.accelModes) {
        optTextMode.SetCaption("Text Mode");
        optWinMode.SetCaption("Window Mode");
    }
    if (!look_.period) lblFrDt.SetCaption("As On Date");
    for (Control* c : std::initializer_list<Control*>{&optScreen, &optPrinter, &optFile, &optPreview})
        c->SetContainer(&frDest);
    for (Control* c : std::initializer_list<Control*>{&optTextMode, &optWinMode, &Frame2})
        c->SetContainer(&frPrMode);
    // Arrange lays out Frame2 only with settingFrame; without it the paper and page controls must
    // sit directly in frPrMode.
    for (Control* c : std::initializer_list<Control*>{&OptA4, &Opt12, &chSelPg, &txtPgNo})
        c->SetContainer(look_.settingFrame ? static_cast<Control*>(&Frame2) : &frPrMode);
    for (DatePicker* d : {&DTPFrDt, &DTPToDt}) {
        d->SetFormat(dtpCustom);
        d->SetCustomFormat("dd-MMM-yyyy");
    }
    for (OptionButton* o : {&optScreen, &optPrinter, &optFile, &optPreview})
        o->Click = [this] { SetDestination(); };
    for (OptionButton* o : {&optTextMode, &optWinMode}) o->Click = [this] { SetPrintMode(); };
    // The page box is open only while ticked. Without settingFrame a typed number stays in the
    // disabled box and counts again once the tick is back.
    chSelPg.Click = [this] {
        const bool on = chSelPg.Value() == vbChecked;
        txtPgNo.SetEnabled(on);
        if (!on && look_.settingFrame) txtPgNo.SetText("");
    };
    txtPgNo.GotFocus = [this] { SelectAllText(txtPgNo); };
    if (look_.settingFrame)
        txtPgNo.KeyPress = [](int& KeyAscii) {
            // A key set to 0 is dropped: '7' (55) passes, 'a' (97) does not. 8 and 13 are
            // Backspace and Enter.
            if (!(KeyAscii >= '0' && KeyAscii <= '9') && KeyAscii != 8 && KeyAscii != 13) KeyAscii = 0;
        };
    if (look_.fitFromOnLeave)
        DTPFrDt.Validate = [this](bool&) {
            const auto& c = Ctx();
            DTPFrDt.SetValue(FitDateToYear(c.dtYrFr, c.dtYrTo, DTPFrDt.Value()));
        };
    if (look_.accountChooser) {
        txtActCode.GotFocus = [this] { SelectAllText(txtActCode); };
        txtActCode.Validate = [this](bool& Cancel) { txtActCode_Validate(Cancel); };
        cmbActName.GotFocus = [this] { cmbActName.SetDroppedDown(true); };
        cmbActName.Validate = [this](bool& Cancel) { cmbActName_Validate(Cancel); };
    }
    cmdOk.Click = [this] { Ok(); };
    // The user can close with an unknown account code still in the box, as moving to Close does
    // not set off validation.
    cmdClose.SetCausesValidation(false);
    cmdClose.Click = [this] { Unload(); };
}

// The column is built in display order, from the dates down to the buttons, and the look decides
// which rows go in. A chooser or preview left out here still exists as a control, but has no place
// in the window.
void BookOptionWindow::Arrange(std::vector<layout::Node> own) {
    namespace L = layout;
    L::Node column = L::Column({});
    column.children.push_back(look_.period ? L::Row({L::Field(lblFrDt, DTPFrDt), L::Field(lblToDt, DTPToDt)})
                                           : L::Field(lblFrDt, DTPFrDt));
    if (look_.accountChooser)
        column.children.push_back(L::Row({L::Field(lblAct, txtActCode), L::Item(cmbActName)}));
    for (L::Node& n : own) column.children.push_back(std::move(n));

    L::Node destinations = L::Row({});
    if (look_.preview == BookOptionLook::Preview::First) destinations.children.push_back(L::Item(optPreview));
    for (Control* c : std::initializer_list<Control*>{&optScreen, &optPrinter, &optFile})
        destinations.children.push_back(L::Item(*c));
    if (look_.preview == BookOptionLook::Preview::Last) destinations.children.push_back(L::Item(optPreview));
    column.children.push_back(L::Framed(frDest, {destinations}));
    column.children.push_back(L::Field(lblFileName, txtFileName));

    L::Node paper = L::Row({L::Item(OptA4), L::Item(Opt12)});
    L::Node pages = L::Row({L::Item(chSelPg), L::Field(lblPgNo, txtPgNo)});
    column.children.push_back(
        look_.settingFrame
            ? L::Framed(frPrMode, {L::Row({L::Item(optTextMode), L::Item(optWinMode)}),
                                   L::Framed(Frame2, {paper, pages})})
            : L::Framed(frPrMode, {L::Row({L::Item(optTextMode), L::Item(optWinMode)}), paper, pages}));
    column.children.push_back(L::Fill(pg));
    column.children.push_back(L::Buttons({L::Item(cmdOk), L::Item(cmdClose)}));
    SetLayout(std::move(column));
}

void BookOptionWindow::Form_Load() {
    Move(look_.left, look_.top, look_.width, look_.height);
    const auto& c = Ctx();
    optScreen.SetValue(true);
    optTextMode.SetValue(true);
    OptA4.SetValue(true);
    chSelPg.SetValue(vbUnchecked);
    txtPgNo.SetEnabled(false);
    // Called directly after optScreen is set, so the file name and print-mode controls fit the
    // Screen choice even if SetValue raises no Click.
    SetDestination();
    switch (look_.from) {
        case BookOptionLook::Start::YearStart:
            DTPFrDt.SetValue(c.dtYrFr);
            break;
        case BookOptionLook::Start::Today:
            DTPFrDt.SetValue(kv::Date::Today());  // unchanged, also outside the year
            break;
        case BookOptionLook::Start::EndDate:
            DTPFrDt.SetValue(DefEndDate(kv::Date::Today()));
            break;
    }
    DTPToDt.SetValue(look_.fitToDate ? FitDateToYear(c.dtYrFr, c.dtYrTo, kv::Date::Today())
                                     : kv::Date::Today());
    // Hidden until the first call of Progress.
    pg.SetVisible(false);
    if (look_.accountChooser) {
        // Emptied first, so that a second load does not list the accounts twice.
        cmbActName.Clear();
        for (const masters::AccountRef& a : masters::Accounts(c.cnMst, c.intNewId, AccountKinds()))
            cmbActName.AddItem(a.name);
    }
}

void BookOptionWindow::Form_KeyPress(int& KeyAscii) {
    const Control* active = ActiveControl();
    // An apostrophe typed in either account box is dropped before the Enter handling sees the key.
    if (look_.accountChooser && KeyAscii == '\'' && (active == &txtActCode || active == &cmbActName))
        KeyAscii = 0;
    EnterAsTab(active, KeyAscii);
}

void BookOptionWindow::Form_KeyDown(int& KeyCode, int) { EnterAsTabDate(ActiveControl(), KeyCode); }

// File opens the file name and Printer the print mode; choosing one shuts the other. txtPgNo is
// not switched here, because it follows chSelPg.
void BookOptionWindow::SetDestination() {
    if (optPreview.Value()) return;  // the preview leaves both as they were
    txtFileName.SetEnabled(optFile.Value());
    const bool printer = optPrinter.Value();
    frPrMode.SetEnabled(printer);
    if (!look_.settingFrame) return;
    for (Control* c : std::initializer_list<Control*>{&optTextMode, &optWinMode, &OptA4, &Opt12, &chSelPg})
        c->SetEnabled(printer);
}

// With settingFrame, window mode shuts the paper choice and text mode opens it again; otherwise
// the mode switches nothing.
void BookOptionWindow::SetPrintMode() {
    if (!look_.settingFrame) return;
    const bool text = optTextMode.Value();
    for (Control* c : std::initializer_list<Control*>{&Frame2, &OptA4, &Opt12}) c->SetEnabled(text);
}

// The look holds a span and not a copy of the kinds, so the strings behind it must live as long as
// the window.
masters::GroupKinds BookOptionWindow::AccountKinds() const {
    return look_.accountKinds.empty() ? masters::kAnyKind : masters::Only(look_.accountKinds);
}

// The tag holds the id of the last account accepted by a validate handler, which need not match a
// code still being typed.
long BookOptionWindow::AccountId() const { return static_cast<long>(kv::Val(txtActCode.Tag())); }

// Finds the typed code among the allowed kinds and fills in the name. A blank code passes and
// changes nothing; an unknown one is refused through Cancel, and the tags keep their former
// values.
void BookOptionWindow::txtActCode_Validate(bool& Cancel) {
    if (kv::Trim(txtActCode.Text()).empty()) return;
    const auto& c = Ctx();
    const auto a = masters::FindAccountByCode(c.cnMst, c.intNewId, txtActCode.Text(), AccountKinds());
    if (!a || a->actId <= 0) {
        MsgBox("There is no Account with this code!", vbExclamation, "Validation message");
        SelectAllText(txtActCode);
        Cancel = true;
        return;
    }
    // The account id goes on txtActCode and the group id on cmbActName. The two belong together,
    // so set both wherever one is set.
    txtActCode.SetTag(std::to_string(a->actId));
    cmbActName.SetText(a->name);
    cmbActName.SetTag(std::to_string(a->grpId));
}

// The counterpart by name, which fills in the code. A blank name is the way to clear the choice:
// both tags and the code are emptied.
void BookOptionWindow::cmbActName_Validate(bool& Cancel) {
    if (kv::Trim(cmbActName.Text()).empty()) {
        txtActCode.SetTag("");
        cmbActName.SetTag("");
        txtActCode.SetText("");
        return;
    }
    const auto& c = Ctx();
    const auto a = masters::FindAccountByName(c.cnMst, c.intNewId, cmbActName.Text(), AccountKinds());
    if (!a || a->actId <= 0) {
        MsgBox("There is no Account with this name!", vbExclamation, "Validation message");
        Cancel = true;
        return;
    }
    txtActCode.SetTag(std::to_string(a->actId));
    cmbActName.SetTag(std::to_string(a->grpId));
    txtActCode.SetText(a->code);
}

// firstPage_ changes only when Printer is chosen: ticked with 3 in the box gives 3, unticked gives
// 1. With another destination it keeps its former value.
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

// Whatever is not 12 inch counts as A4; OptA4 itself is not asked.
int BookOptionWindow::PageLength() const { return Opt12.Value() ? books::k12InchLines : books::kA4Lines; }

void BookOptionWindow::Progress(long value, long max) {
    pg.SetVisible(true);
    // A max of 0 becomes 1, so that the bar keeps a range. The maximum goes in before the value,
    // which has to lie within it.
    pg.SetMax(max > 0 ? static_cast<double>(max) : 1.0);
    pg.SetValue(static_cast<double>(value));
}

void BookOptionWindow::PrintText(const std::filesystem::path& target, bool toPrinter,
                                 const std::function<void(print::TextPageWriter&)>& write) const {
    // The page selection the disabled controls still hold counts for a file too.
    const int first = chSelPg.Value() == vbChecked ? static_cast<int>(kv::Val(txtPgNo.Text())) : 1;
    print::TextPageWriter out(target, first);
    // All lines are written before Finish; if write throws, Finish is not reached and no queue is
    // named.
    write(out);
    std::optional<std::string> queue;
    if (toPrinter) {
        const std::string printer = GetPrinterName(Ctx().intNewId);
        // A company without a printer on record prints to the first parallel port.
        queue = printer.empty() ? "LPT1" : printer;
    }
    out.Finish(queue);
}
