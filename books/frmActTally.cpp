/*
 * Drives a window of five lists, one per level, by carrying the key of the chosen row from one
 * level to the next. The fills write keys into columns of width 0 or nearly so; Enter copies them
 * to invisible text boxes or reads them straight from the row, and the next fill works from there.
 * Enter goes down a level and Escape goes up, both ending in a fill that brings the right list to
 * view. txtAct(0) also records the level at which the window was opened, which decides where
 * Escape closes it. A fill that throws leaves its list empty and reports the error in a box.
 */
#include "books/frmActTally.h"

#include "books/DrillDown.h"
#include "platform/base/Text.h"
#include "rules/DocAmounts.h"
#include "shell/LibFun01.h"
#include "shell/LibProc02.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"
#include "shell/mdlZQWLvwPrnt.h"

using namespace ui;

namespace {

// Taken anew by each fill, so a fill works with the connections, ids and year dates the working
// context holds at that moment.
books::DrillScope TallyScope() {
    const auto& c = Ctx();
    return {.cnMst = c.cnMst351,
            .cnTrn = c.cnTrn2,
            .newId = c.intNewId,
            .oldId = c.intOldId,
            .yearFrom = c.dtYrFr,
            .yearTo = c.dtYrTo};
}

// A width of 0 keeps a column out of sight while its cells still carry the key that Enter or a
// later fill reads back.
struct TallyColumn {
    const char* text;
    int width;
    bool right;
};

// Column order is a contract with the rest of the form: the first head is the item's own text and
// the following ones are SubItems(1) onwards, so GrpId, fifth in the groups list, is read as
// SubItems(4). Moving a column means changing every index that reads it.
void TallyHeads(ListView& lvw, std::initializer_list<TallyColumn> columns) {
    lvw.SetView(lvwReport);
    // Enter works on the one SelectedItem, so a list may not hold several selected rows.
    lvw.SetMultiSelect(false);
    lvw.SetHideSelection(false);
    lvw.SetLabelEdit(false);
    lvw.ColumnHeaders.Clear();
    for (const TallyColumn& c : columns)
        lvw.ColumnHeaders.Add(c.text, c.width, c.right ? lvwColumnRight : lvwColumnLeft);
}

// Columns 0 to 3 are alike for four of the lists; the flags choose what goes in the key columns
// from 4 on. monthYear is tested before date, and withGroup counts only when both are false. A row
// for April 2023 gets "4" and "2023" under monthYear, a day row gets its ISO date, and any other
// row gets its id.
void TallyRows(ListView& lvw, const books::DrillList& list, bool withGroup, bool monthYear, bool date) {
    lvw.ListItems.Clear();
    lvw.SetTag(list.title);
    for (const books::DrillRow& r : list.rows) {
        ListItem& item = lvw.ListItems.Add(r.text);
        item.SetSubItems(1, FormatDec(r.dr, 2));
        item.SetSubItems(2, FormatDec(r.cr, 2));
        item.SetSubItems(3, DrCr(r.balance));
        if (monthYear) {
            item.SetSubItems(4, std::to_string(r.month));
            item.SetSubItems(5, std::to_string(r.year));
        } else if (date) {
            item.SetSubItems(4, r.date.ToIso());
        } else {
            item.SetSubItems(4, std::to_string(r.id));
            if (withGroup) item.SetSubItems(5, "0");
        }
    }
}

}  // namespace

// Wires the lists once, before any level is filled; the first rows come when DecideDisp is called.
frmActTally::frmActTally() : Form("frmActTally") {
    SetCaption("Drill Down");
    SetMDIChild(true);
    SetKeyPreview(false);
    // These boxes are the form's memory rather than input fields: they hold the level, group,
    // account, month and day between fills.
    for (TextBox* t : {&txtAct(0), &txtAct(1), &txtActGrp, &txtMonthName, &txtMonth, &txtYear, &txtDay})
        t->SetVisible(false);
    cmdClose.SetCausesValidation(false);
    cmdClose.Click = [this] { Unload(); };
    cmdPrint.Click = [this] { Print(); };
    TallyHeads(lwActGrp, {{"Groups", 4000, false},
                          {"Dr Amt.", 1500, true},
                          {"Cr Amt.", 1500, true},
                          {"Balance", 1800, true},
                          {"GrpId", 0, false}});
    TallyHeads(lwAct, {{"Accounts", 4000, false},
                       {"Dr Amt.", 1500, true},
                       {"Cr Amt.", 1500, true},
                       {"Balance", 1800, true},
                       {"ActId", 0, false},
                       {"GrpId", 0, false}});
    TallyHeads(lwYear, {{"Months", 2300, false},
                        {"Dr Amt.", 2000, true},
                        {"Cr Amt.", 2000, true},
                        {"Balance", 2500, true},
                        {"Month", 0, false},
                        {"Year", 0, false}});
    TallyHeads(lwMonth, {{"Date", 2000, false},
                         {"Dr Amt.", 2000, true},
                         {"Cr Amt.", 2000, true},
                         {"Balance", 2500, true},
                         {"Date", 0, false}});
    TallyHeads(lwDay, {{"Date", 1200, false},
                       {"Doc No.", 1000, false},
                       {"Type", 800, false},
                       {"Account", 2800, false},
                       {"Dr. Amt", 1500, true},
                       {"Cr. Amt", 1500, true},
                       {"File1Id", 200, false},
                       {"File2Id", 0, false},
                       {"DocId", 0, false}});
    // l is captured by value, so each handler keeps its own list; a capture by reference would be
    // left pointing at a loop variable that is gone. The lists are members of the form, so the
    // pointers stay good as long as it lives.
    for (ListView* l : {&lwActGrp, &lwAct, &lwYear, &lwMonth, &lwDay})
        l->KeyDown = [this, l](int& KeyCode, int) { ListKey(*l, KeyCode); };
    // Groups open on a double click, the lower four levels on a single one; Return works on all
    // five through ListKey.
    lwActGrp.DblClick = [this] { Enter(lwActGrp); };
    lwAct.Click = [this] { Enter(lwAct); };
    lwYear.Click = [this] { Enter(lwYear); };
    lwMonth.Click = [this] { Enter(lwMonth); };
    lwDay.Click = [this] { Enter(lwDay); };
    SetLayout(layout::Column(
        {layout::Row({layout::Field(lblGrpCap, lblGrp), layout::Field(lblActCap, lblAct),
                      layout::Field(lblMonthCap, lblMonth), layout::Field(lblDayCap, lblDay)}),
         layout::Fill(lwActGrp), layout::Fill(lwAct), layout::Fill(lwYear), layout::Fill(lwMonth),
         layout::Fill(lwDay), layout::Fill(chrt), layout::Row({layout::Item(PicMsg), layout::Item(pg)}),
         layout::Row({layout::Framed(fraPrint, {layout::Item(optText), layout::Item(optWin)}),
                      layout::Stretch(),
                      layout::Buttons({layout::Item(cmdPrint), layout::Item(cmdClose)})})}));
}

void frmActTally::Form_Load() {
    Move(0, 0, 11930, 7290);
    pg.SetVisible(false);
    // With neither mode chosen Print does nothing, so the user has to pick one first.
    optText.SetValue(false);
    optWin.SetValue(false);
}

// Lets a caller run DecideDisp by name; the two numbers are ignored, and false tells that the
// method is not known here.
bool frmActTally::Call(std::string_view method, long, long) {
    if (method != "DecideDisp") return false;
    DecideDisp();
    return true;
}

void frmActTally::DecideDisp() {
    // Case and surrounding blanks do not matter: " grp " opens the groups.
    const std::string code = kv::ToUpper(kv::Trim(txtAct(0).Text()));
    if (code == "GRP")
        FillGrpList();
    else if (code == "ACT")
        FillActList();
    else if (code == "YER")
        FillYearList();
    else if (code != "MON" && code != "DAY" && code != "TRN")
        Unload();
}

// Lists are told apart by address, so the argument must be one of the form's own five. The chart
// goes with the months list alone.
void frmActTally::ShowOnly(ListView& list) {
    for (ListView* l : {&lwActGrp, &lwAct, &lwYear, &lwMonth, &lwDay}) l->SetVisible(l == &list);
    chrt.SetVisible(&list == &lwYear);
}

// Called as an argument of the fill, so the bar is reset and visible before the first row is read.
// Each caller must pair it with ProgressDone on both the normal and the failing path, or the bar
// stays on screen.
books::DrillProgress frmActTally::Progress() {
    pg.SetMin(0);
    pg.SetValue(0);
    pg.SetVisible(true);
    return [this](int value, int max, const std::string& text) {
        // The maximum is set before the value and is at least 1, and the value is held to max: 12
        // of 10 shows as 10, and 0 of 0 as an empty bar from 0 to 1.
        pg.SetMax(max > 0 ? max : 1);
        pg.SetValue(value <= max ? value : max);
        PicMsg.SetCaption(text);
    };
}

void frmActTally::ProgressDone() { pg.SetVisible(false); }

void frmActTally::FillGrpList() {
    ShowOnly(lwActGrp);
    for (Label* l : {&lblGrp, &lblAct, &lblMonth, &lblDay}) l->SetCaption("");
    try {
        // The list is hidden while it is refilled.
        lwActGrp.SetVisible(false);
        const books::DrillList list = books::FillGrpList(TallyScope(), Progress());
        ProgressDone();
        lwActGrp.SetVisible(true);
        if (list.read == 0) MsgBox("There are no accounts groups.", vbInformation, "Informative message");
        TallyRows(lwActGrp, list, false, false, false);
        PicMsg.SetCaption("Completed " + std::to_string(list.read) + " A/c groups");
    } catch (const std::exception& e) {
        lwActGrp.ListItems.Clear();
        // The failure may have come while the list was hidden, so it has to be shown again here
        // too.
        lwActGrp.SetVisible(true);
        ProgressDone();
        ShowLibraryInfoBox("(Accounts Tally) ", e, "Information message");
    }
}

void frmActTally::FillActList() {
    ShowOnly(lwAct);
    // The group is taken from txtActGrp and not from the selected row, so the fill gives the same
    // accounts whether reached from DecideDisp, from Enter or by Escape from the months.
    const long grp = static_cast<long>(kv::Val(txtActGrp.Text()));
    try {
        const books::DrillScope s = TallyScope();
        lblGrp.SetCaption(books::DrillGroupName(s, grp));
        for (Label* l : {&lblAct, &lblMonth, &lblDay}) l->SetCaption("");
        const books::DrillList list = books::FillActList(s, grp, Progress());
        ProgressDone();
        if (list.read == 0)
            MsgBox("There are no accounts under this gruop.", vbInformation, "Informative message");
        TallyRows(lwAct, list, true, false, false);
        PicMsg.SetCaption("Completed " + std::to_string(list.read) + " A/c");
    } catch (const std::exception& e) {
        lwAct.ListItems.Clear();
        ProgressDone();
        ShowLibraryInfoBox("(Accounts Tally) ", e, "Information message");
    }
}

void frmActTally::FillYearList() {
    ShowOnly(lwYear);
    const long act = static_cast<long>(kv::Val(txtAct(1).Text()));
    try {
        const books::DrillScope s = TallyScope();
        lblGrp.SetCaption(books::DrillGroupName(s, static_cast<long>(kv::Val(txtActGrp.Text()))));
        lblAct.SetCaption(books::DrillAccountName(s, act));
        lblMonth.SetCaption("");
        lblDay.SetCaption("");
        const books::DrillList list = books::FillYearList(s, act, Progress());
        ProgressDone();
        TallyRows(lwYear, list, false, true, false);
        std::vector<double> points;
        // One point for each row, in row order, so the chart and the list beside it run over the
        // same months.
        for (const books::DrillRow& r : list.rows) points.push_back(r.balance);
        chrt.SetSeries("Months", std::move(points));
        PicMsg.SetCaption("Completed " + std::to_string(list.rows.size()) + " months");
    } catch (const std::exception& e) {
        lwYear.ListItems.Clear();
        ProgressDone();
        // Without this the chart would go on showing the account filled before, next to an empty
        // list.
        chrt.Clear();
        ShowLibraryInfoBox("(Year click) ", e, "Information message");
    }
}

// Reads the days of the month selected in lwYear when rebuildDays_ is set; otherwise it only
// brings lwMonth back with its rows and selection untouched, which is how Escape returns from a
// day without another read. The flag is cleared at once, so each rebuild has to be asked for
// again.
void frmActTally::FillMonthList() {
    if (rebuildDays_) {
        rebuildDays_ = false;
        Ctx().lngTallyPath[1] = 0;
        try {
            const ListItem* sel = lwYear.SelectedItem();
            if (!sel) return;
            txtMonthName.SetText(sel->Text());
            // Columns 4 and 5 are the month and year numbers TallyRows wrote; the fill below reads
            // them back from the boxes.
            txtMonth.SetText(sel->SubItems(4));
            txtYear.SetText(sel->SubItems(5));
            lblMonth.SetCaption(sel->Text());
            lblDay.SetCaption("");
            const books::DrillList list =
                books::FillMonthList(TallyScope(), static_cast<long>(kv::Val(txtAct(1).Text())),
                                     static_cast<int>(kv::Val(txtMonth.Text())),
                                     static_cast<int>(kv::Val(txtYear.Text())), Progress());
            ProgressDone();
            TallyRows(lwMonth, list, false, false, true);
            // Despite its name the flag tells whether the month list has rows. FillDayList and
            // ListKey rely on it, so it must be set on the failing path as well.
            dayHadLines_ = !list.rows.empty();
        } catch (const std::exception& e) {
            lwMonth.ListItems.Clear();
            ProgressDone();
            dayHadLines_ = false;
            ShowLibraryInfoBox("(Accounts Tally) ", e, "Information message");
        }
    }
    ShowOnly(lwMonth);
}

void frmActTally::FillDayList() {
    if (!dayHadLines_) return;
    const ListItem* sel = lwMonth.SelectedItem();
    if (!sel) return;
    txtDay.SetText(sel->Text());
    lblDay.SetCaption(sel->Text());
    try {
        const books::DrillScope s = TallyScope();
        const long act = static_cast<long>(kv::Val(txtAct(1).Text()));
        // The day is parsed from the ISO text in the hidden column, so the form of the visible
        // date does not matter. If it does not parse, the list is shown empty.
        const auto day = kv::Date::ParseIso(sel->SubItems(4));
        lwDay.ListItems.Clear();
        lwDay.SetTag("Transactions of " + sel->Text() + " for " + books::DrillAccountName(s, act) + "~");
        if (day)
            for (const books::DrillLine& l : books::FillDayList(s, act, *day)) {
                ListItem& item = lwDay.ListItems.Add(l.date.Format("dd-MMM-yyyy"));
                item.SetSubItems(1, l.docNo);
                item.SetSubItems(2, l.type);
                item.SetSubItems(3, l.account);
                // A side without an amount reads "0" and not a formatted zero, so the side that
                // was posted stands out.
                item.SetSubItems(4, l.dr != 0 ? FormatDec(l.dr, 2) : "0");
                item.SetSubItems(5, l.cr != 0 ? FormatDec(l.cr, 2) : "0");
                item.SetSubItems(6, std::to_string(l.file1Id));
                item.SetSubItems(7, std::to_string(l.file2Id));
                item.SetSubItems(8, std::to_string(l.docId));
            }
    } catch (const std::exception& e) {
        lwDay.ListItems.Clear();
        ShowLibraryInfoBox("(Accounts Tally) ", e, "Information message");
    }
    ShowOnly(lwDay);
}

// Stores the key of the selected row, fills the next level and moves the focus there. The focus
// comes last because the fill is what makes the target list visible.
void frmActTally::Enter(ListView& list) {
    ListItem* sel = list.SelectedItem();
    if (&list == &lwActGrp) {
        if (!sel) return;
        txtActGrp.SetText(sel->SubItems(4));
        txtAct(0).SetText("ACT");
        FillActList();
        lwAct.SetFocus();
    } else if (&list == &lwAct) {
        if (!sel) return;
        // Marks the accounts as the level above, so that Escape from the months returns to them; a
        // window opened at "YER" never passes here and closes instead.
        txtAct(0).SetText("ACT");
        txtAct(1).SetText(sel->SubItems(4));
        FillYearList();
        lwYear.SetFocus();
    } else if (&list == &lwYear) {
        if (!sel) return;
        // Must come before FillMonthList, which would otherwise show the days of the month opened
        // earlier.
        rebuildDays_ = true;
        Ctx().lngTallyPath[1] = -1;
        FillMonthList();
        lwMonth.SetFocus();
    } else if (&list == &lwMonth) {
        if (lwMonth.ListItems.Count() == 0) return;
        FillDayList();
        lwDay.SetFocus();
    } else if (lwDay.ListItems.Count() > 0 && sel) {
        // Columns 6 and 8 are the File1Id and DocId written by FillDayList; together they tell
        // which voucher to open.
        OpenVoucherDoc(static_cast<std::int32_t>(kv::Val(sel->SubItems(6))),
                       static_cast<std::int16_t>(kv::Val(sel->SubItems(8))), Ctx().cnTrn2);
    }
}

void frmActTally::Escape(ListView& list) {
    if (&list == &lwActGrp) {
        Unload();
    } else if (&list == &lwAct) {
        // DecideDisp goes by this code, so it must be changed first; left at "ACT" the accounts
        // would just be filled again.
        txtAct(0).SetText("GRP");
        DecideDisp();
        lwActGrp.SetFocus();
    } else if (&list == &lwYear) {
        // Opened at the months level, the months are the top.
        if (kv::ToUpper(kv::Trim(txtAct(0).Text())) == "YER") {
            Unload();
            return;
        }
        FillActList();
        lwAct.SetFocus();
    } else if (&list == &lwMonth) {
        FillYearList();
        lwYear.SetFocus();
    } else {
        // The day list shows as it was, read again from nothing.
        rebuildDays_ = false;
        Ctx().lngTallyPath[1] = 0;
        FillMonthList();
        lwMonth.SetFocus();
    }
}

// Return and Escape are taken over by zeroing KeyCode, even where Return then does nothing; other
// keys pass unchanged.
void frmActTally::ListKey(ListView& list, int& KeyCode) {
    if (KeyCode == vbKeyReturn) {
        KeyCode = 0;
        // With no days listed, FillDayList would return early and Enter would still move the focus
        // to the day list, which is not on view.
        if (&list == &lwMonth && !dayHadLines_) return;
        Enter(list);
    } else if (KeyCode == vbKeyEscape) {
        KeyCode = 0;
        Escape(list);
    }
}

void frmActTally::Print() {
    // optText is tested first, so text mode wins should both be set; -1 stands for no choice.
    const int mode = optText.Value() ? kLvwTextMode : optWin.Value() ? kLvwWindowMode : -1;
    if (mode < 0) return;
    for (ListView* l : {&lwActGrp, &lwAct, &lwYear, &lwMonth, &lwDay})
        if (l->Visible()) PrintLvw(*l, mode);
}
