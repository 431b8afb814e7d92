/*
 * Takes the profit and loss account and the balance sheet from their option windows to a screen
 * list, a page print or a text print. Ok checks the dates, figures the rows from the stock values
 * in the boxes and writes them to the work database as one run; Output then sends that run to the
 * chosen destination. The outputs do not get the rows handed over but read them back by the run's
 * id. The list window finds that id through the option window, which must therefore still be
 * loaded, and unloading the option window deletes the run. From a list row the user can go on to
 * the drill-down browser for an account or group.
 */
#include "books/FinalAccountWindows.h"

#include <exception>
#include <filesystem>

#include "platform/base/Text.h"
#include "platform/db/Recordset.h"
#include "platform/print/TextPageWriter.h"
#include "rules/StockValue.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "shell/MenuDispatch.h"
#include "shell/PrintLookups.h"
#include "shell/ReportWindow.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"
#include "shell/YearNotices.h"
#include "shell/mdlDate.h"

using namespace ui;

namespace {

books::StatementScope Scope() {
    const auto& c = Ctx();
    return {.cnTrn = c.cnTrn, .cnMst = c.cnMst, .newId = c.intNewId, .oldId = c.intOldId};
}

// The walk over the products on the window's bar, shown while it runs.
ProductProgress BarProgress(ProgressBar& bar) {
    // The callback keeps a reference to the bar, so it must not outlive the window. The call with
    // done at 0 sets the range and shows the bar; nothing here hides it again, so the callers do
    // that after each walk.
    return [&bar](long done, long count) {
        if (done == 0) {
            bar.SetMax(static_cast<double>(count));
            bar.SetVisible(true);
        } else {
            bar.SetValue(static_cast<double>(done));
        }
    };
}

// The stock boxes take the full stop, the slash, digits, Backspace and Enter.
void StockKeys(int& KeyAscii) {
    // Codes 46 to 57 are the full stop, the slash and the ten digits. Setting the code to 0
    // swallows the key, so a comma (44) or a minus (45) never reaches the box.
    if ((KeyAscii < 46 || KeyAscii > 57) && KeyAscii != vbKeyBack && KeyAscii != vbKeyReturn) KeyAscii = 0;
}

}  // namespace

// ---- the option windows ----

FinalAccountOptions::FinalAccountOptions(std::string name, BookOptionLook look, std::string detailCaption)
    : BookOptionWindow(std::move(name), std::move(look)), chkDet(this, "chkDet") {
    chkDet.SetCaption(std::move(detailCaption));
    namespace L = layout;
    Arrange({L::Row({L::Field(lblOpStk, TxtOpStk), L::Field(lblClStk, TxtClStk)}),
             L::Row({L::Item(cmdCal), L::Item(chkDet)}), L::Item(picMsg)});
    // The handlers capture the pointer by value, since the loop variable is gone by the time they
    // run.
    for (TextBox* box : {&TxtOpStk, &TxtClStk}) {
        box->KeyPress = StockKeys;
        box->GotFocus = [box] { SelectAllText(*box); };
    }
    cmdCal.Click = [this] { Calculate(); };
}

// A failure to delete the run is shown and not passed on, and Cancel is left alone, so the window
// closes either way.
void FinalAccountOptions::Form_Unload(int&) {
    try {
        run_.Delete(Ctx().cnWork);
    } catch (const std::exception& e) {
        ShowOkError(e);
    }
}

// The callback holds this window and is meant for use within Ok. Each step puts its text in the
// message box and its position on the bar.
books::StatementProgress FinalAccountOptions::StepProgress() {
    return [this](const std::string& step, long value, long max) {
        picMsg.SetCaption(step);
        Progress(value, max);
    };
}

// Turns an exception into the box the user sees, chosen by its error number: 13 and 76 give the
// network message, 52 the printer message, and the rest show their number and description.
void FinalAccountOptions::ShowOkError(const std::exception& e) {
    const long number = ErrorNumber(e);
    if (number == 13 || number == 76)
        MsgBox("Network Error.", vbCritical, "Message");
    else if (number == 52)
        MsgBox("Invalid Printer Name.", vbCritical, "Message");
    else {
        MsgBox(std::to_string(number) + "\n" + ErrorDescription(e), vbCritical, "Error");
        // The profit and loss window then tells whether its text file is there,
        // once a text print has been begun.
        if (tellsTextFile_ && textBegun_)
            MsgBox(std::filesystem::exists(std::filesystem::path(Ctx().strLocFldr) / "PNL.txt") ? "True"
                                                                                                : "False");
    }
}

// The result tells the caller whether Ok is spent. It is false only when the destination checks
// refuse, so the user can correct the destination and press Ok again; a print that fails later is
// shown and still gives true.
bool FinalAccountOptions::Output(books::StatementKind kind, const std::string& textFile,
                                 const std::string& layout, const kv::Date& from, const kv::Date& to,
                                 double profit) {
    auto& c = Ctx();
    const bool pl = kind == books::StatementKind::ProfitLoss;
    if (optScreen.Value()) {
        auto& list = dynamic_cast<FinalAccountList&>(GetForm(pl ? "FrmPNL" : "FrmBS"));
        // Set before Show, because the list picks its headings, its option window and its kind of
        // rows by this value.
        list.strPLBS = pl ? "PNL" : "BS";
        list.Show();
        return true;
    }
    if (!DestinationChecks()) return false;
    // What fails from here is told and the run stays done.
    try {
        // Only the printer destination in Windows mode uses the page layout, and it opens in a
        // preview window. Output to a file is written as text whichever mode is chosen.
        if (optPrinter.Value() && optWinMode.Value()) {
            Cr.Window.state = 2;
            Cr.Destination = report::Destination::Window;
            RunReport(Cr, Caption(), layout, books::StatementSettings(kind, run_.Id(), from, to, profit),
                      std::nullopt);
            return true;
        }
        // The statement is read back from the work database when the text is written, so the print
        // carries what the run stored.
        const auto write = [&](print::TextPageWriter& out) {
            books::WriteStatementText(out, books::ReadStatement(c.cnWork, run_.Id()), kind, from, to,
                                      PageLength());
        };
        // Set before the first attempt to write, so that ShowOkError knows a text print was begun
        // even if it fails at once.
        textBegun_ = true;
        if (optFile.Value()) {
            PrintText(*ResolveOutputFile(txtFileName.Text()), false, write);
        } else {
            SetLocalFolder(c.intNewId);
            PrintText(std::filesystem::path(c.strLocFldr) / textFile, true, write);
        }
    } catch (const std::exception& e) {
        ShowOkError(e);
    }
    return true;
}

RptPNL::RptPNL()
    : FinalAccountOptions("RptPNL",
                          {.caption = "Profit & Loss Report",
                           .top = 700,
                           .width = 6900,
                           .height = 5460,
                           .accountChooser = false,
                           .fitFromOnLeave = true,
                           .accelModes = false,
                           .settingFrame = true},
                          "With detail") {
    tellsTextFile_ = true;
    // Fits the To date into the open year as the box is left. The From date has the same through
    // fitFromOnLeave above.
    DTPToDt.Validate = [this](bool&) {
        const auto& c = Ctx();
        DTPToDt.SetValue(FitDateToYear(c.dtYrFr, c.dtYrTo, DTPToDt.Value()));
    };
}

void RptPNL::Form_Load() {
    BookOptionWindow::Form_Load();
    const auto& c = Ctx();
    DTPToDt.SetValue(DefEndDate(kv::Date::Today()));
    // The stock boxes start from the values stored for this company and year, which are the ones
    // Ok saves.
    const books::StockValues v = books::ReadStockValues(c.cnSet, c.intNewId, c.intOldId);
    TxtOpStk.SetText(FormatDec(v.opening, 2));
    TxtClStk.SetText(FormatDec(v.closing, 2));
}

void RptPNL::Calculate() {
    const auto& c = Ctx();
    // The opening is valued at the From date and the closing at the To date, each in its own walk
    // over the products. The bar is hidden after each one, so the second starts afresh with its
    // own range.
    TxtOpStk.SetText(
        FormatDec(GetStkVal(c.cnMst, c.cnTrn, DTPFrDt.Value(), 5, 0, "OP", BarProgress(pg), ShowNotice), 2));
    pg.SetVisible(false);
    TxtClStk.SetText(
        FormatDec(GetStkVal(c.cnMst, c.cnTrn, DTPToDt.Value(), 5, 0, "CL", BarProgress(pg), ShowNotice), 2));
    pg.SetVisible(false);
}

// Works in a fixed order: dates, stock values, rows, the stored run, output. Each refused date
// puts the focus on the box to correct and leaves before anything is saved.
void RptPNL::Ok() {
    auto& c = Ctx();
    DTPFrDt.SetValue(FitDateToYear(c.dtYrFr, c.dtYrTo, DTPFrDt.Value()));
    DTPToDt.SetValue(FitDateToYear(c.dtYrFr, c.dtYrTo, DTPToDt.Value()));
    if (!ChkInYear(DTPFrDt.Value())) {
        DTPFrDt.SetFocus();
        return;
    }
    if (!ChkInYear(DTPToDt.Value())) {
        DTPToDt.SetFocus();
        return;
    }
    // The time of day is dropped before comparing, so a From of 10:00 and a To of 09:00 on the
    // same day are not taken as reversed.
    const kv::Date from = DTPFrDt.Value().DateOnly(), to = DTPToDt.Value().DateOnly();
    if (from > to) {
        MsgBox("From Date can not be greater than To Date", vbInformation, "Message");
        DTPFrDt.SetFocus();
        return;
    }
    try {
        const books::StockValues v{kv::Val(TxtOpStk.Text()), kv::Val(TxtClStk.Text())};
        // The stock values are saved before the rows are figured, so they do not depend on the
        // statement succeeding.
        books::SaveStockValues(c.cnSet, c.intNewId, c.intOldId, v, false);
        const auto rows = books::ProfitLossRows(Scope(), from, to, chkDet.Value() == vbChecked, v.opening,
                                                v.closing, StepProgress());
        // A failed write rolls back whole: nothing of it is shown and Ok stays.
        books::WriteStatement(c.cnWork, run_, rows);
    } catch (const std::exception& e) {
        // The bar may still be showing when a step throws, so it is hidden here too. Leaving at
        // this point keeps Ok enabled for another try.
        pg.SetVisible(false);
        ShowOkError(e);
        return;
    }
    pg.SetVisible(false);
    // Once the output is done Ok is disabled, which keeps the window to one finished run for each
    // opening.
    if (Output(books::StatementKind::ProfitLoss, "PNL.txt", "RptPNL.rpt", from, to)) cmdOk.SetEnabled(false);
}

RptBS::RptBS()
    : FinalAccountOptions("RptBS",
                          {.caption = "Balance Sheet",
                           .top = 700,
                           .width = 6900,
                           .height = 5460,
                           .period = false,
                           .accountChooser = false,
                           .from = BookOptionLook::Start::EndDate,
                           .fitFromOnLeave = true,
                           .printerCaption = "&Print / Preview",
                           .accelModes = false,
                           .settingFrame = true},
                          "With detal") {
    // The balance sheet has one date, and the From box serves for it under this caption. That is
    // why the rest of this window reads DTPFrDt and never DTPToDt.
    lblFrDt.SetCaption("As On Date");
    // This box is never shown; it carries the profit from the figuring to the print at the end of
    // Ok.
    txtHidPNL.SetVisible(false);
}

void RptBS::Form_Load() {
    BookOptionWindow::Form_Load();
    const auto& c = Ctx();
    TxtClStk.SetText(FormatDec(books::ReadStockValues(c.cnSet, c.intNewId, c.intOldId).closing, 2));
    // The opening of the closing stock value account, as it stands.
    db::Recordset rs;
    rs.Open(c.cnTrn, "SELECT SUM(OpAmt) FROM OpBal WHERE ActId = 14 AND NewId = ? AND OldId = ?",
            {c.intNewId, c.intOldId});
    // A SUM over no rows still returns one row, holding null, so it is the null test that leaves
    // the box blank for an account without an opening.
    TxtOpStk.SetText(rs.Eof() || rs[0].IsNull() ? "" : rs[0].ToString());
}

void RptBS::Calculate() {
    const auto& c = Ctx();
    // The opening is valued at the year's first day whatever date is asked for; only the closing
    // follows the As On date.
    TxtOpStk.SetText(
        FormatDec(GetStkVal(c.cnMst, c.cnTrn, c.dtYrFr, 1, 0, "OP", BarProgress(pg), ShowNotice), 2));
    pg.SetVisible(false);
    TxtClStk.SetText(
        FormatDec(GetStkVal(c.cnMst, c.cnTrn, DTPFrDt.Value(), 1, 0, "CL", BarProgress(pg), ShowNotice), 2));
    pg.SetVisible(false);
}

void RptBS::Ok() {
    auto& c = Ctx();
    DTPFrDt.SetValue(FitDateToYear(c.dtYrFr, c.dtYrTo, DTPFrDt.Value()));
    if (!ChkInYear(DTPFrDt.Value())) {
        DTPFrDt.SetFocus();
        return;
    }
    const kv::Date asOn = DTPFrDt.Value().DateOnly();
    try {
        books::StockValues v{kv::Val(TxtOpStk.Text()), kv::Val(TxtClStk.Text())};
        // The accounts' figures read once, for the profit and the rows.
        const books::AccountFigures balances = books::BalanceSheetFigures(Scope(), asOn);
        const double profit =
            books::BalanceSheetProfit(Scope(), balances, v.opening, v.closing, StepProgress());
        // The profit goes through its two-decimal text and back, so the rows, the saved values and
        // the print use the same figure: 1234.567 becomes 1234.57 for all of them.
        txtHidPNL.SetText(FormatDec(profit, 2));
        v.profit = kv::Val(txtHidPNL.Text());
        const books::BalanceSheet bs = books::BalanceSheetRows(Scope(), balances, chkDet.Value() == vbChecked,
                                                               v.profit, v.closing, StepProgress());
        // This only informs; the run goes on and the statement is written without a capital
        // account.
        if (bs.noCapital)
            MsgBox(
                "There is no any capital account. The balance sheet may not tally.\nPlease create capital "
                "account.",
                vbInformation, "Informative message");
        books::WriteStatement(c.cnWork, run_, bs.rows);
        // The partners' shares are saved after the statement is written, so a failed write jumps
        // to the handler before they are touched.
        books::SaveCapShares(c.cnSet, c.intNewId, c.intOldId, v, bs.partners);
    } catch (const std::exception& e) {
        pg.SetVisible(false);
        ShowOkError(e);
        return;
    }
    pg.SetVisible(false);
    // The single date is passed as both ends of the period, and the profit goes along because the
    // page print takes it as a setting.
    if (Output(books::StatementKind::BalanceSheet, "BS.txt", "RptBS.rpt", asOn, asOn,
               kv::Val(txtHidPNL.Text())))
        cmdOk.SetEnabled(false);
}

// ---- the list windows ----

FinalAccountList::FinalAccountList(std::string name, std::string kind)
    : Form(std::move(name)), strPLBS(kind) {
    SetCaption(kind == "PNL" ? "Profit && Loss Amount" : "Balance Sheet");
    SetMDIChild(true);
    SetLayout(layout::Column({layout::Item(lblHdng), layout::Fill(LvwPNL), layout::Item(lstAct),
                              layout::Buttons({layout::Item(cmdClose)})}));
    cmdClose.Click = [this] { Unload(); };
    LvwPNL.DblClick = [this] { ShowActPopup(); };
    LvwPNL.KeyDown = [this](int& KeyCode, int) {
        if (KeyCode == vbKeyReturn) ShowActPopup();
    };
    // Selecting an entry in code can raise Click as well. The flag keeps ShowActPopup's own
    // selection from opening the browser before the user has chosen.
    lstAct.Click = [this] {
        if (!filling_) OpenDrillDown();
    };
    lstAct.KeyDown = [this](int& KeyCode, int) {
        if (KeyCode == vbKeyReturn) OpenDrillDown();
    };
}

void FinalAccountList::Form_Load() {
    lstAct.SetVisible(false);
    // With key preview on, the form sees a key before the focused control does, which lets Escape
    // work from both lists.
    SetKeyPreview(true);
    Move(10, 10, 11880, 7110);
    const bool pl = strPLBS == "PNL";
    LvwPNL.SetView(lvwReport);
    LvwPNL.SetMultiSelect(false);
    LvwPNL.SetHideSelection(false);
    LvwPNL.SetLabelEdit(false);
    LvwPNL.ColumnHeaders.Clear();
    LvwPNL.ColumnHeaders.Add(pl ? "Particulars" : "Liabilities", 4000, lvwColumnLeft);
    LvwPNL.ColumnHeaders.Add("Amount", 1500, lvwColumnRight);
    LvwPNL.ColumnHeaders.Add(pl ? "Particulars" : "Assets", 4000, lvwColumnLeft);
    LvwPNL.ColumnHeaders.Add("Amount", 1500, lvwColumnRight);
    // The last four columns carry the ids of the left and right halves of a row. ShowActPopup
    // reads them back by position as sub-items 4 to 7, so their order must stay as it is.
    LvwPNL.ColumnHeaders.Add("GrpId1", pl ? 100 : 0, lvwColumnLeft);
    LvwPNL.ColumnHeaders.Add("ActId1", 0, lvwColumnLeft);
    LvwPNL.ColumnHeaders.Add("GrpId2", 0, lvwColumnLeft);
    LvwPNL.ColumnHeaders.Add("ActId2", 0, lvwColumnLeft);
    FillStatement();
}

void FinalAccountList::FillStatement() {
    const bool pl = strPLBS == "PNL";
    const auto* source = LoadedForm<FinalAccountOptions>(pl ? "RptPNL" : "RptBS");
    // Without the loaded option window there is no run to read, and the list stays with its
    // headings alone.
    if (!source) return;
    const kv::Date from = source->DTPFrDt.Value();
    if (pl) {
        SetCaption("Profit && Loss Amount");
        lblHdng.SetCaption("  Profit && Loss Amount   From " + from.Format("dd/MM/yyyy") + "  To " +
                           source->DTPToDt.Value().Format("dd/MM/yyyy") + "  ");
    } else {
        lblHdng.SetCaption("  Balance Sheet As On " + from.Format("dd/MM/yyyy") + "  ");
    }
    const auto lines =
        books::StatementListLines(books::ReadStatement(Ctx().cnWork, source->lngPLStdId()),
                                  pl ? books::StatementKind::ProfitLoss : books::StatementKind::BalanceSheet);
    LvwPNL.ListItems.Clear();
    for (const books::StatementLine& l : lines) {
        // The first cell is the item itself and the other three are its sub-items 1 to 3. The ids
        // follow, so ids[0] lands in sub-item 4 and ids[3] in sub-item 7.
        ListItem& item = LvwPNL.ListItems.Add(l.cell[0]);
        for (int k = 1; k < 4; ++k) item.SetSubItems(k, l.cell[k]);
        for (int k = 0; k < 4; ++k) item.SetSubItems(4 + k, l.ids[k]);
        if (l.bold[0]) item.SetBold(true);
        // A colour of 0 means none was set and leaves the list's own text colour.
        if (l.colour[0]) item.SetForeColor(l.colour[0]);
        for (int k = 1; k < 4; ++k) {
            if (l.bold[k]) item.SetSubItemBold(k, true);
            if (l.colour[k]) item.SetSubItemForeColor(k, l.colour[k]);
        }
    }
}

// Offers the accounts or groups behind the selected row. The list's tag records what each entry
// is, the first character for the left half and the second for the right: A for an account, G for
// a group, 0 for nothing.
void FinalAccountList::ShowActPopup() {
    const ListItem* item = LvwPNL.SelectedItem();
    lstAct.Clear();
    std::string tag = "00";
    if (!item) return;
    const auto& c = Ctx();
    const auto name = [&](bool account, long id) {
        return db::QueryText(c.cnMst,
                             account ? "SELECT ActName FROM ActMst WHERE ActId = ?"
                                     : "SELECT ActGrpName FROM ActGrpMst WHERE ActGrpId = ?",
                             {static_cast<long long>(id)});
    };
    const long grp1 = static_cast<long>(kv::Val(item->SubItems(4))),
               act1 = static_cast<long>(kv::Val(item->SubItems(5)));
    const long grp2 = static_cast<long>(kv::Val(item->SubItems(6))),
               act2 = static_cast<long>(kv::Val(item->SubItems(7)));
    const auto add = [&](bool account, long id) {
        lstAct.AddItem(name(account, id));
        lstAct.SetItemData(lstAct.NewIndex(), id);
    };
    // An account id wins over a group id, so a detail row leads to its account and not to the
    // group it belongs to.
    if (act1 > 0) {
        add(true, act1);
        tag[0] = 'A';
    } else if (grp1 > 0) {
        add(false, grp1);
        tag[0] = 'G';
    }
    if (act2 > 0 || grp2 > 0) {
        tag[1] = act2 > 0 ? 'A' : 'G';
        // When the left half is empty a blank entry takes its place, so the right half's entry
        // stays at index 1. A row with only account 25 on the right gives a blank, then its name,
        // and the tag 0A.
        if (tag[0] == '0') {
            lstAct.AddItem("");
            lstAct.SetItemData(lstAct.NewIndex(), 0);
        }
        add(act2 > 0, act2 > 0 ? act2 : grp2);
    }
    lstAct.SetTag(tag);
    if (tag == "00") return;
    lstAct.SetVisible(true);
    lstAct.SetFocus();
    filling_ = true;
    lstAct.SetListIndex(0);
    filling_ = false;
}

void FinalAccountList::OpenDrillDown() {
    const int index = lstAct.ListIndex();
    // The blank entry has 0 as its data, so choosing it does nothing.
    if (index < 0 || lstAct.ItemData(index) == 0 || !IsFormRegistered("frmActTally")) return;
    const long id = lstAct.ItemData(index);
    // The position in the list picks the tag character, which is why the blank entry above is
    // needed.
    const char kind = lstAct.Tag()[index == 0 ? 0 : 1];
    std::vector<MenuStep> steps;
    if (kind == 'A') {
        // An account opens with its group filled in as well, so the group is looked up here; for a
        // group the same id goes into both boxes.
        const std::string group = db::QueryText(Ctx().cnMst, "SELECT ActGrpId FROM ActMst WHERE ActId = ?",
                                                {static_cast<long long>(id)});
        steps = {{MenuStep::Text, "txtAct", std::to_string(id), 0, 0, 1},
                 {MenuStep::Text, "txtActGrp", group},
                 {MenuStep::Text, "txtAct", "YER", 0, 0, 0}};
    } else {
        steps = {{MenuStep::Text, "txtAct", std::to_string(id), 0, 0, 1},
                 {MenuStep::Text, "txtActGrp", std::to_string(id)},
                 {MenuStep::Text, "txtAct", "ACT", 0, 0, 0}};
    }
    // These come last: DecideDisp runs after the boxes are filled, and the window is shown after
    // that.
    steps.push_back({MenuStep::Call, "DecideDisp"});
    steps.push_back({MenuStep::Show});
    RunMenuAction("frmActTally", MenuOpen::Once, steps);
}

void FinalAccountList::Form_KeyDown(int& KeyCode, int) {
    if (KeyCode != vbKeyEscape) return;
    // Zeroing the code uses up the key. The first Escape closes the popup and returns to the
    // statement; with no popup open it closes the window.
    KeyCode = 0;
    if (lstAct.Visible()) {
        lstAct.SetVisible(false);
        LvwPNL.SetFocus();
    } else {
        Unload();
    }
}
