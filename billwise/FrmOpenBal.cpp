/*
 * Runs the grid in which the opening balances of a company-year are edited. Form_Load fills it
 * from the stored balances and keeps their stamp; the cell writers change a row and refresh the
 * totals. Sheet reads the grid back into one value, from which both the totals and the save work.
 * Edited bill break-ups wait in drafts_, keyed by account, until Save checks the amounts, asks for
 * the adjustments row by row and passes everything to SaveOpeningBalances.
 */
#include "billwise/FrmOpenBal.h"

#include "billwise/BillWiseBox.h"
#include "billwise/FrmBilAdjDoc.h"
#include "billwise/frmOpBalDEt.h"
#include "masters/Lookups.h"
#include "platform/base/Text.h"
#include "platform/db/Recordset.h"
#include "rules/DocAmounts.h"
#include "rules/MasterAdds.h"
#include "rules/SaveFailure.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"

using namespace ui;

namespace {
constexpr long kCurrentCellColor = 0xFFFFC0;  // light cyan, RGB(192, 255, 255)
constexpr std::int64_t kSundryDebtors = 4;
}  // namespace

FrmOpenBal::FrmOpenBal() : Form("FrmOpenBal") {
    SetCaption("Account Opening Balance");
    SetMDIChild(true);
    // SetRowHeightMin below takes the height of cmbAct for the grid rows, so the height must be
    // set before it.
    for (ComboBox* c : {&cmbAct, &cmbDrCr}) c->SetHeight(315);
    cmbAct.SetSorted(true);

    // The order must follow the column enum of the class. The three columns of width 0 hold the
    // account id, the balance id and the break-up flag, which Sheet reads back.
    std::vector<GridColumn> columns = {
        {.caption = "Sr.", .width = 500},
        {.caption = "Act.Code",
         .width = 1100,
         .editor = CellEditor::Text,
         .Validate = [this](int row, std::string& text, bool& Cancel) { Code_Validate(row, text, Cancel); },
         .Write = [this](int row, const std::string& text) { Code_Write(row, text); }},
        {.caption = "Account Name",
         .width = 3300,
         .editor = CellEditor::Combo,
         .combo = &cmbAct,
         .next = colAmount,
         .Validate = [this](int row, std::string& text, bool& Cancel) { Name_Validate(row, text, Cancel); },
         .Write = [this](int row, const std::string& text) { Name_Write(row, text); }},
        {.caption = "Opening Balance",
         .width = 1600,
         .alignment = flexAlignRightCenter,
         .editor = CellEditor::Text,
         .keys = CellKeys::Number,
         .Write = [this](int row, const std::string& text) { Amount_Write(row, text); }},
        {.caption = "Dr/Cr",
         .width = 700,
         .editor = CellEditor::Combo,
         .combo = &cmbDrCr,
         .Write = [this](int row, const std::string& text) { DrCr_Write(row, text); }},
        {.caption = "Remark", .width = 2500, .editor = CellEditor::Text, .next = colCode},
        {.width = 0},
        {.width = 0},
        {.width = 0},
    };
    Fg.SetFixedCols(1);
    Fg.SetColumns(std::move(columns), &txtGrid);
    Fg.SetRowHeightMin(cmbAct.Height());
    Fg.KeyPress = [this](int& KeyAscii) { Fg_KeyPress(KeyAscii); };
    // The current cell is coloured only while the grid has the focus; leaving either the cell or
    // the grid turns it white again.
    Fg.LeaveCell = [this] { Paint(vbWhite); };
    Fg.EnterCell = [this] { Paint(kCurrentCellColor); };
    Fg.GotFocus = [this] { Paint(kCurrentCellColor); };
    Fg.LostFocus = [this] { Paint(vbWhite); };

    txtOpStkVal.Change = [this] {
        changed_ = true;
        ShowTotals();
    };
    txtOpStkVal.GotFocus = [this] { SelectAllText(txtOpStkVal); };
    cmdGetStkVal.Click = [this] { cmdGetStkVal_Click(); };
    CmdSave.Click = [this] { CmdSave_Click(); };
    CmdPrint.Click = [this] { CmdPrint_Click(); };
    // Lets the user close the window even while another control holds input that its validation
    // would refuse.
    cmdClose.SetCausesValidation(false);
    cmdClose.Click = [this] { cmdClose_Click(); };
    for (Label* l : {&lblDrTotal, &lblCrTotal, &lblOpDiff}) l->SetAlignment(vbRightJustify);

    SetLayout(layout::Column(
        {layout::Fill(Fg),
         layout::Row({layout::Field(lblDrTotalCap, lblDrTotal), layout::Field(lblCrTotalCap, lblCrTotal)}),
         layout::Row({layout::Field(lblOpStkVal, txtOpStkVal), layout::Item(cmdGetStkVal)}),
         layout::Row({layout::Item(lblOpDiffAct), layout::Item(lblOpDiff)}),
         layout::Buttons({layout::Item(CmdSave), layout::Item(CmdPrint), layout::Item(cmdClose)})}));
}

void FrmOpenBal::Form_Load() {
    ctx_ = CurrentOpBalContext();
    // A failure here is reported, but the window still loads with the balances that are stored.
    try {
        EnsureOpBalAccounts(ctx_);
    } catch (const std::exception& e) {
        ShowSaveFailure("(Opening balance) ", e, std::nullopt, kSaveErrorBox);
    }
    const OpBalSheet s = LoadOpeningBalances(ctx_);
    // Goes back with the sheet on saving, where a different stamp shows that the stored balances
    // have changed since this load.
    stamp_ = s.stamp;
    txtOpStkVal.SetText(s.stock != 0 ? FormatDec(s.stock, 2) : std::string());

    cmbAct.Clear();
    for (const auto& [name, id] : masters::AccountNames(ctx_.cnMst, ctx_.newId, masters::kAnyKind)) {
        cmbAct.AddItem(name);
        // The combo is sorted, so a name may land anywhere in the list; NewIndex tells where, and
        // the id must go to that entry.
        cmbAct.SetItemData(cmbAct.NewIndex(), id);
    }
    cmbDrCr.Clear();
    cmbDrCr.AddItem("Dr");
    cmbDrCr.AddItem("Cr");
    cmbDrCr.SetListIndex(0);
    // Account 13 takes the difference between the two sides, so its name labels the difference
    // field.
    const auto difference = masters::AccountById(ctx_.cnMst, 13);
    lblOpDiffAct.SetCaption(difference ? difference->name : std::string());

    FillGrid(s);
    drafts_.clear();
    // Reset last, because filling the stock field above can fire its Change handler, which sets
    // changed_.
    changed_ = false;
}

void FrmOpenBal::FillGrid(const OpBalSheet& s) {
    // Drops all rows but the heading, so a refill never adds to old rows.
    Fg.SetRows(1);
    for (const OpBalRow& r : s.rows) {
        const int row = Fg.Rows();
        Fg.SetRows(row + 1);
        Fg.SetTextMatrix(row, colSrNo, std::to_string(row));
        Fg.SetTextMatrix(row, colCode, r.code);
        Fg.SetTextMatrix(row, colName, r.name);
        Fg.SetTextMatrix(row, colAmount, FormatDec(r.amount, 2));
        Fg.SetTextMatrix(row, colDrCr, r.drCr);
        Fg.SetTextMatrix(row, colRemark, r.remark);
        Fg.SetTextMatrix(row, colActId, std::to_string(r.actId));
        Fg.SetTextMatrix(row, colOpBalId, std::to_string(r.opBalId));
        Fg.SetTextMatrix(row, colBreakup, r.breakup ? "1" : "");
    }
    // The last grid row is always an empty entry row; LastRow returns its index, and loops over
    // the balances stop before it.
    AddEmptyRowAfter(Fg.Rows() - 1);
    ShowTotals();
}

OpBalSheet FrmOpenBal::Sheet() const {
    OpBalSheet s;
    // With Rows() at 4, row 0 is the heading, rows 1 and 2 are balances and row 3 is the entry
    // row, so two rows are read. Index i in the sheet is therefore grid row i + 1.
    for (int r = 1; r < LastRow(); ++r) {
        OpBalRow row;
        row.actId = static_cast<std::int64_t>(kv::Val(Fg.TextMatrix(r, colActId)));
        row.code = Fg.TextMatrix(r, colCode);
        row.name = Fg.TextMatrix(r, colName);
        row.amount = kv::Val(Fg.TextMatrix(r, colAmount));
        row.drCr = Fg.TextMatrix(r, colDrCr);
        row.remark = Fg.TextMatrix(r, colRemark);
        row.opBalId = static_cast<std::int64_t>(kv::Val(Fg.TextMatrix(r, colOpBalId)));
        row.breakup = Fg.TextMatrix(r, colBreakup) == "1";
        s.rows.push_back(std::move(row));
    }
    s.stock = kv::Val(txtOpStkVal.Text());
    s.drafts = drafts_;
    s.stamp = stamp_;
    return s;
}

void FrmOpenBal::ShowTotals() {
    const OpBalSheet s = Sheet();
    const OpBalTotals t = CalcOpBalTotals(s.rows, s.stock);
    lblDrTotal.SetCaption(FormatDec(t.debit, 2));
    lblCrTotal.SetCaption(FormatDec(t.credit, 2));
    lblOpDiff.SetCaption(DrCr(t.diff));
}

void FrmOpenBal::AddEmptyRowAfter(int row) {
    // Only the last row gets a successor: filling row 3 of a grid with 4 rows makes 5 rows, and
    // the new row 4 is numbered 4. Editing an earlier row adds nothing.
    if (row != Fg.Rows() - 1) return;
    Fg.SetRows(row + 2);
    Fg.SetTextMatrix(row + 1, colSrNo, std::to_string(row + 1));
}

void FrmOpenBal::RemoveRow(int row) {
    // The entry row must stay, or there would be no place to add an account.
    if (row >= LastRow()) return;
    Fg.RemoveItem(row);
    for (int r = 1; r < Fg.Rows(); ++r) Fg.SetTextMatrix(r, colSrNo, std::to_string(r));
    ShowTotals();
}

void FrmOpenBal::SetAccount(int row, std::int64_t actId, const std::string& code, const std::string& name) {
    Fg.SetTextMatrix(row, colActId, std::to_string(actId));
    Fg.SetTextMatrix(row, colCode, code);
    Fg.SetTextMatrix(row, colName, name);
    // A new row starts as debit; when the account of a filled row is changed, the side already
    // chosen is kept.
    if (Fg.TextMatrix(row, colDrCr).empty()) Fg.SetTextMatrix(row, colDrCr, "Dr");
    AddEmptyRowAfter(row);
}

void FrmOpenBal::Fg_KeyPress(int& KeyAscii) {
    const int col = Fg.Col();
    // An empty id cell reads as 0, so the entry row counts as having no account.
    const bool noAccount = kv::Val(Fg.TextMatrix(Fg.Row(), colActId)) <= 0;
    if (KeyAscii == vbKeyReturn && col == colName && noAccount) {
        // Enter on the empty entry row leaves the list.
        KeyAscii = 0;
        txtOpStkVal.SetFocus();
        return;
    }
    // Amount, side and remark need an account first. The code and name columns stay open because
    // they choose it, and Enter passes so that the cursor can move on.
    if (col >= colAmount && col <= colRemark && noAccount && KeyAscii != vbKeyReturn) {
        MsgBox("Please select the Account first.", vbInformation, "Validation message");
        KeyAscii = 0;
        return;
    }
    // Typing marks the sheet as changed at once, even if the cell ends up with its old value.
    if (KeyAscii != vbKeyReturn) changed_ = true;
}

void FrmOpenBal::Code_Validate(int, std::string& text, bool& Cancel) {
    const auto a = masters::FindAccountByCode(ctx_.cnMst, ctx_.newId, text, masters::kAnyKind);
    // An id of zero or less is refused too, since a row with such an id would not be stored.
    if (a && a->actId > 0) return;
    MsgBox("There is no Account with this code!", vbInformation, "Validation message");
    Cancel = true;
}

void FrmOpenBal::Code_Write(int row, const std::string& text) {
    if (kv::Trim(text).empty()) {
        // An emptied code takes the row away, unless it is the entry row.
        Fg.SetTextMatrix(row, colCode, "");
        Fg.SetTextMatrix(row, colName, "");
        Fg.SetTextMatrix(row, colActId, "");
        RemoveRow(row);
        return;
    }
    const auto a = masters::FindAccountByCode(ctx_.cnMst, ctx_.newId, text, masters::kAnyKind);
    if (!a) return;
    SetAccount(row, a->actId, text, a->name);
    ShowTotals();
}

void FrmOpenBal::Name_Validate(int row, std::string& text, bool& Cancel) {
    const auto a = masters::FindAccountByName(ctx_.cnMst, ctx_.newId, text, masters::kAnyKind);
    if (!a) {
        // Set before the question, so the cell is refused whatever the answer; a newly added
        // account is taken only when the name is validated again.
        Cancel = true;
        if (MsgBox("The following Account not found in master.\n" + text + "\nDo you want to add?",
                   vbYesNo + vbQuestion) == vbYes)
            AddNewParty(text, kSundryDebtors);
        return;
    }
    const std::string id = std::to_string(a->actId);
    // Accounts are compared by id. The row being edited is skipped, so confirming its own name
    // again is allowed.
    for (int r = 1; r < LastRow(); ++r)
        if (r != row && Fg.TextMatrix(r, colActId) == id) {
            MsgBox("This is account is already selected in row " + std::to_string(r), vbInformation,
                   "Validatino message");
            Cancel = true;
            return;
        }
}

void FrmOpenBal::Name_Write(int row, const std::string& text) {
    if (kv::Trim(text).empty()) {
        // No balance is kept without an account: the row goes.
        Fg.SetTextMatrix(row, colActId, "");
        Fg.SetTextMatrix(row, colCode, "");
        Fg.SetTextMatrix(row, colName, "");
        RemoveRow(row);
        return;
    }
    const auto a = masters::FindAccountByName(ctx_.cnMst, ctx_.newId, text, masters::kAnyKind);
    if (!a) return;
    SetAccount(row, a->actId, a->code, text);
    ShowTotals();
}

void FrmOpenBal::Amount_Write(int row, const std::string& text) {
    // An emptied amount is kept as "0", so the cell never stays blank after an edit.
    Fg.SetTextMatrix(row, colAmount, text.empty() ? "0" : text);
    ShowTotals();
}

void FrmOpenBal::DrCr_Write(int row, const std::string& text) {
    Fg.SetTextMatrix(row, colDrCr, text);
    ShowTotals();
    // The break-up is opened from the side column because its check needs both the amount and the
    // side.
    OpenBreakup(row);
}

void FrmOpenBal::OpenBreakup(int row) {
    const std::int64_t actId = static_cast<std::int64_t>(kv::Val(Fg.TextMatrix(row, colActId)));
    if (actId <= 0) return;
    // A draft kept from an earlier visit wins over the stored bills, so reopening an account shows
    // its unsaved changes.
    const auto kept = drafts_.find(actId);
    const billwise::BreakupDraft draft =
        kept != drafts_.end() ? kept->second
                              : billwise::LoadBreakup(ctx_.cnTrn, ctx_.newId, ctx_.oldId, ctx_.locId, actId);
    const auto accepted =
        EditBreakup(actId, Fg.TextMatrix(row, colName), FormatDec(kv::Val(Fg.TextMatrix(row, colAmount)), 2),
                    Fg.TextMatrix(row, colDrCr), draft);
    // Cancelling leaves the earlier draft and the break-up flag as they were. The flag matters on
    // saving: a row that carries it is not asked for an adjustment.
    if (!accepted) return;
    drafts_[actId] = *accepted;
    // Only bills that add up to something take the balance's place as open items.
    Fg.SetTextMatrix(row, colBreakup, billwise::BreakupNet(*accepted) != 0 ? "1" : "");
}

void FrmOpenBal::cmdGetStkVal_Click() { txtOpStkVal.SetText(FormatDec(OpeningStockValue(ctx_), 2)); }

void FrmOpenBal::CmdSave_Click() { Save(); }

bool FrmOpenBal::Save() {
    // One snapshot serves the whole save, so the row indexes used as keys in results keep their
    // meaning.
    const OpBalSheet s = Sheet();
    if (const auto refused = CheckOpBalValues(s)) {
        // Refused rows count from 1, as grid rows do; 0 stands for the stock value, which has no
        // row to select.
        if (refused->row > 0) Fg.SetRow(refused->row);
        MsgBox(refused->text, vbExclamation, "Validation Message");
        return false;
    }
    std::map<std::size_t, billwise::AdjResult> results;
    try {
        // Rows are asked in order, because each listing takes in the results already given for
        // earlier rows of the same account. All answers are gathered before anything is saved.
        for (std::size_t i = 0; i < s.rows.size(); ++i) {
            if (!GetsAdjustment(ctx_, s.rows[i])) continue;
            const billwise::Listing l = ListOpBalAdjustment(ctx_, s, i, results);
            // Closing the window without saving leaves no entry: the balance is still stored, only
            // without an adjustment.
            if (auto r = AdjustBillWise(l)) results[i] = std::move(*r);
        }
        SaveOpeningBalances(ctx_, s, results);
    } catch (const std::exception& e) {
        if (dynamic_cast<const billwise::SaveClash*>(&e))
            billwise::ShowBillWiseFailure(e);
        else
            ShowSaveFailure("(Saving) ", e, std::nullopt, kSaveErrorBox);
        // The window stays open with its grid and drafts, so the user can try again.
        return false;
    }
    // The stock set is committed on its own connection after the balances. A failure here is
    // reported and leaves the balances saved.
    try {
        SaveStockSet(ctx_);
    } catch (const std::exception& e) {
        ShowSaveFailure("(Saving) ", e, std::nullopt, kSaveErrorBox);
    }
    changed_ = false;
    drafts_.clear();
    MsgBox("Records Saved.", vbInformation);
    Unload();
    return true;
}

void FrmOpenBal::CmdPrint_Click() {
    Form& report = GetForm("RptOpBal");
    // The register opened from the menu is brought forward rather than shown twice.
    if (report.Loaded() && report.Visible()) {
        report.SetFocus();
        return;
    }
    report.Show(vbModal);
}

void FrmOpenBal::cmdClose_Click() {
    if (changed_) {
        const int answer = MsgBox("Do you want to save the changes?", vbYesNoCancel + vbQuestion);
        if (answer == vbCancel) return;
        if (answer == vbYes) {
            // Save unloads the window itself when it succeeds; after a failure the window must
            // stay open, so nothing is unloaded here.
            Save();
            return;
        }
    }
    Unload();
}

void FrmOpenBal::Form_QueryUnload(int& Cancel, int UnloadMode) {
    (void)Cancel, (void)UnloadMode;
    // Nothing was written while the window was open: closing drops the drafts.
    drafts_.clear();
}

void FrmOpenBal::Paint(long color) {
    // The heading row and the serial number column are fixed cells and keep their own colour.
    if (Fg.Row() < Fg.FixedRows() || Fg.Col() < Fg.FixedCols()) return;
    Fg.SetCellBackColor(color);
}
