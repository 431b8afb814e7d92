/*
 * Runs the period report dialogs: orders between two dates, by date, by product or by party. One
 * window class serves all three, and the value fixed at construction picks the layout, date
 * format, list contents, messages and report. The chosen product or party travels as an id in the
 * combo's Tag: Validate looks the typed name up and stores it, and Ok reads it back. AssignId may
 * set the document kind before the form loads; otherwise loading takes it from the working
 * context.
 */
#include "orders/RptSOPeriod.h"

#include "masters/Lookups.h"
#include "platform/base/Text.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"
#include "shell/YearNotices.h"
#include "shell/mdlDate.h"

using namespace ui;
using orders::OrderPeriod;

namespace {

ReportOutput::Look OutputLook(OrderPeriod by) {
    // Only the date-wise report can go to a file.
    if (by == OrderPeriod::ByDate) return {.fileBox = ReportOutput::FileBox::Under};
    return {.fileBox = ReportOutput::FileBox::None, .caption = "Destination"};
}

}  // namespace

OrderPeriodWindow::OrderPeriodWindow(std::string name, OrderPeriod by)
    : Form(std::move(name)), output(this, OutputLook(by)), by_(by) {
    // The kind is not known yet, so 0 stands in until Form_Load or AssignId sets the real caption.
    SetCaption(orders::PeriodCaption(by, 0));
    SetMDIChild(true);
    // With key preview the form sees keys before the focused control, which the two Enter-as-Tab
    // handlers below rely on.
    SetKeyPreview(true);
    // Close validates too: a name not found keeps the dialog open.
    cmdClose.SetCancel(true);
    output.optFile.SetVisible(by == OrderPeriod::ByDate);
    fraFilter.SetCaption(by == OrderPeriod::ByParty ? "Parties" : "Products");
    const std::string format = by == OrderPeriod::ByDate ? "dd-MM-yyyy" : "dd/MM/yyyy";
    for (DatePicker* d : {&DTPFrDt, &DTPToDt}) {
        d->SetFormat(dtpCustom);
        d->SetCustomFormat(format);
        // The picker pointer is captured by value because the loop variable is gone when the
        // handler runs. A date outside the year is fitted to it on leaving the box.
        d->Validate = [d](bool&) { d->SetValue(FitDateToYear(Ctx().dtYrFr, Ctx().dtYrTo, d->Value())); };
    }
    OptAll.Click = [this] { CmbSelected.SetEnabled(false); };
    OptSelected.Click = [this] { CmbSelected.SetEnabled(true); };
    CmbSelected.GotFocus = [this] { CmbSelected.SetDroppedDown(true); };
    CmbSelected.KeyPress = [](int& KeyAscii) {
        // An apostrophe typed into the name is dropped.
        if (KeyAscii == '\'') KeyAscii = 0;
    };
    CmbSelected.Validate = [this](bool& Cancel) { CmbSelected_Validate(Cancel); };
    cmdOk.Click = [this] { cmdOk_Click(); };
    cmdClose.Click = [this] { Unload(); };

    using namespace layout;
    if (by == OrderPeriod::ByDate)
        SetLayout(Column({Row({Field(lblFrDt, DTPFrDt), Field(lblToDt, DTPToDt)}), output.Layout(),
                          Buttons({Item(cmdOk), Item(cmdClose)})}));
    else
        SetLayout(Column(
            {Row({Field(lblFrDt, DTPFrDt), Field(lblToDt, DTPToDt)}),
             Framed(fraFilter, {Row({Item(OptAll), Item(OptSelected)}), Field(lblSelected, CmbSelected)}),
             output.Layout(), Buttons({Item(cmdOk), Item(cmdClose)})}));
    // The date-wise layout above does not place these controls, but they are still members of the
    // form, so they are hidden.
    if (by == OrderPeriod::ByDate)
        for (Control* c : {static_cast<Control*>(&fraFilter), static_cast<Control*>(&OptAll),
                           static_cast<Control*>(&OptSelected), static_cast<Control*>(&lblSelected),
                           static_cast<Control*>(&CmbSelected)})
            c->SetVisible(false);
}

// Before loading only the kind is kept, and Form_Load sets the caption from it.
void OrderPeriodWindow::AssignId(int docKind) {
    kind_ = docKind;
    // Brought forward for another kind: it reads as that kind's.
    if (Loaded()) SetCaption(orders::PeriodCaption(by_, kind_));
}

void OrderPeriodWindow::Form_Load() {
    auto& c = Ctx();
    SetIcon(c.strIconPath);
    // 0 means no kind was assigned. An assigned kind wins over the current document's.
    if (kind_ == 0) kind_ = c.intCurDocId;
    switch (by_) {
        case OrderPeriod::ByDate:
            Move(2500, 1500, 5340, 3540);
            break;
        case OrderPeriod::ByProduct:
            Move(2500, 1200, 6075, 4320);
            break;
        case OrderPeriod::ByParty:
            Move(2500, 1500, 6135, 4305);
            break;
    }
    // A failed read is reported and the rest of the load still runs, so the dialog opens with its
    // dates and options set but without a full list.
    try {
        CmbSelected.Clear();
        if (by_ == OrderPeriod::ByProduct)
            for (const masters::ProductRef& p : masters::Products(c.cnMst, c.intNewId))
                CmbSelected.AddItem(p.name);
        if (by_ == OrderPeriod::ByParty)
            AddComboItems(CmbSelected,
                          masters::AccountNames(c.cnMst, c.intNewId, masters::Only(masters::kPartyKinds)));
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(Form Load) ", e);
    }
    CmbSelected.SetEnabled(false);
    // An empty Tag means nothing is chosen; Ok reads it as key 0.
    CmbSelected.SetTag("");
    OptAll.SetValue(true);
    output.Reset();
    DTPFrDt.SetValue(c.dtYrFr);
    // The period runs up to today, or to the last day of the year when today lies outside it.
    DTPToDt.SetValue(IsInYear(kv::Date::Today()) ? kv::Date::Today() : c.dtYrTo);
    SetCaption(orders::PeriodCaption(by_, kind_));
}

void OrderPeriodWindow::Form_KeyPress(int& KeyAscii) { EnterAsTab(ActiveControl(), KeyAscii); }
void OrderPeriodWindow::Form_KeyDown(int& KeyCode, int) { EnterAsTabDate(ActiveControl(), KeyCode); }

void OrderPeriodWindow::CmbSelected_Validate(bool& Cancel) {
    const std::string typed = kv::Trim(CmbSelected.Text());
    if (typed.empty()) {
        // An empty name is allowed here and clears the earlier choice. Ok refuses it later if
        // "selected" is ticked.
        CmbSelected.SetTag("");
        return;
    }
    long key = 0;
    try {
        const auto& c = Ctx();
        // Products and accounts come from different lookups, but both leave an id in key. The
        // account lookup takes any kind, while the list was filled with the party kinds only.
        if (by_ == OrderPeriod::ByProduct) {
            if (const auto p = masters::FindProductByName(c.cnMst, c.intNewId, typed)) key = p->id;
        } else if (const auto a = masters::FindAccountByName(c.cnMst, c.intNewId, typed, masters::kAnyKind)) {
            key = a->actId;
        }
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(CmbSelected Validate) ", e);
    }
    // A lookup that failed also ends here with key 0, so the user sees the error and then the
    // not-found message, and the focus stays on the name.
    if (key <= 0) {
        MsgBox(by_ == OrderPeriod::ByProduct ? "Product Name doesn't found" : "Party Name does not found",
               vbInformation, "Validation Message");
        Cancel = true;
        return;
    }
    CmbSelected.SetTag(std::to_string(key));
}

void OrderPeriodWindow::cmdOk_Click() {
    const auto& c = Ctx();
    const kv::Date from = DTPFrDt.Value(), to = DTPToDt.Value();
    // The first and last day of the year both count as inside it.
    if (from < c.dtYrFr || from > c.dtYrTo) {
        MsgBox("Out of financial year.", vbInformation, "Validation Message");
        DTPFrDt.SetFocus();
        return;
    }
    if (to > c.dtYrTo || to < c.dtYrFr) {
        MsgBox("Out of financial year.", vbInformation, "Validation Message");
        DTPToDt.SetFocus();
        return;
    }
    // The same day in both boxes is allowed and gives a one-day period.
    if (from > to) {
        MsgBox("From Date Should not be Greater than To Date");
        return;
    }
    const long key = static_cast<long>(kv::Val(CmbSelected.Tag()));
    // The date-wise report has no filter and skips this test.
    if (by_ != OrderPeriod::ByDate && OptSelected.Value() && key == 0) {
        MsgBox(by_ == OrderPeriod::ByProduct ? "Please Select the product." : "Please Select the Party.",
               vbInformation, "Validation Message");
        CmbSelected.SetFocus();
        return;
    }
    // The destination is applied only after the dates and the choice have passed.
    if (!output.Apply(Cr)) return;
    try {
        // With "all" ticked the key is passed as 0 even if the Tag still holds an earlier choice,
        // so that choice does not narrow the report.
        const orders::PeriodCriteria criteria{
            .by = by_, .docId = kind_, .from = from, .to = to, .key = OptSelected.Value() ? key : 0};
        RunReport(Cr, Caption(), orders::PeriodLayout(by_, kind_), orders::OrderPeriodSettings(criteria));
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(Printing) ", e);
    }
}

// The three windows differ only in their form name and in the period value, which steers the
// shared code above.
RptSODatewise::RptSODatewise() : OrderPeriodWindow("RptSODatewise", OrderPeriod::ByDate) {}
RptSOPrdWse::RptSOPrdWse() : OrderPeriodWindow("RptSOPrdWse", OrderPeriod::ByProduct) {}
RptSOPrtyWse::RptSOPrtyWse() : OrderPeriodWindow("RptSOPrtyWse", OrderPeriod::ByParty) {}
