/*
 * Lets the user split one account's opening balance into bills in an editable grid and returns the
 * result as a draft. EditBreakup drives it: load the window, set the labels, fill the grid through
 * DispInfo, show it modally, then read Accepted. While the window is open the grid's text is the
 * working copy, and Draft reads it back whenever the totals, the checks or OK need the bills.
 * Handles of deleted bills gather in removed_ and travel with the draft. Only OK fills accepted_,
 * so every other way of closing returns nothing.
 */
#include "billwise/frmOpBalDEt.h"

#include <array>
#include <cmath>
#include <memory>

#include "platform/base/Text.h"
#include "platform/db/Recordset.h"
#include "rules/DocAmounts.h"
#include "shell/LibFun01.h"
#include "shell/WorkingContext.h"

using namespace ui;

namespace {

// GridDate has to read back what this format writes: the day first, dashes between, the month as a
// three-letter English name. A change here needs one there, or Draft loses the dates.
constexpr const char* kDateFormat = "dd-mmm-yyyy";

// A date as the grid shows it, "05-Apr-2024"; empty when the cell holds none.
std::optional<kv::Date> GridDate(const std::string& text) {
    static constexpr std::array<const char*, 12> months = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                                           "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    // The text is cut at its first and last dash: in "05-Apr-2024" these are at 2 and 6, so the
    // month is "APR", index 3, which becomes month 4. No dash, or only one, means no date.
    const auto a = text.find('-'), b = text.rfind('-');
    if (a == std::string::npos || a == b) return std::nullopt;
    const std::string mon = kv::ToUpper(text.substr(a + 1, b - a - 1));
    for (std::size_t m = 0; m < months.size(); ++m)
        if (mon == months[m]) {
            const int day = static_cast<int>(kv::Val(text.substr(0, a)));
            const int year = static_cast<int>(kv::Val(text.substr(b + 1)));
            // A year of two digits is refused rather than completed, so "05-Apr-24" counts as no
            // date.
            if (day < 1 || year < 100) return std::nullopt;
            return kv::Date::FromYmd(year, static_cast<int>(m) + 1, day);
        }
    return std::nullopt;
}

std::string DateText(const std::optional<kv::Date>& d) { return d ? d->Format(kDateFormat) : std::string(); }

// Finds the id behind a typed document name, ignoring case and outer blanks. 0 stands for "no such
// name", and Type_Validate relies on that.
std::int16_t KindNamed(const std::string& name) {
    db::Recordset rs;
    rs.Open(Ctx().cnDatSet, "SELECT DocId FROM DocIdDef WHERE ERPDocType = '1' AND upper(trim(DocName)) = ?",
            {kv::ToUpper(kv::Trim(name))});
    return rs.Eof() ? 0 : static_cast<std::int16_t>(rs[0].ToInt());
}

std::string KindName(std::int16_t docId) {
    db::Recordset rs;
    rs.Open(Ctx().cnDatSet, "SELECT DocName FROM DocIdDef WHERE ERPDocType = '1' AND DocId = ?", {docId});
    return rs.Eof() ? std::string() : rs[0].ToString();
}

}  // namespace

frmOpBalDEt::frmOpBalDEt() : Form("frmOpBalDEt") {
    SetCaption("Bill wise break up of opening balance");
    // Set before the columns, because the grid's minimum row height is taken from this combo
    // further down.
    cboDocType.SetHeight(315);
    DTPDocDate.SetFormat(dtpCustom);
    DTPDocDate.SetCustomFormat("dd-MMM-yyyy");
    auto text = [this](const char* caption, int width, CellKeys keys) {
        return GridColumn{.caption = caption, .width = width, .editor = CellEditor::Text, .keys = keys};
    };
    // Both date columns share one picker. The writer is handed only the row, so each column
    // captures its own number for Date_Write, which takes the picker's value and ignores the text.
    auto date = [this](const char* caption, int col) {
        return GridColumn{.caption = caption,
                          .width = 1300,
                          .editor = CellEditor::Date,
                          .picker = &DTPDocDate,
                          .Write = [this, col](int row, const std::string&) { Date_Write(row, col); }};
    };
    // The entries must stand in the order of the enum colType to colSign, since cells are
    // addressed by those numbers. The last three have no width: they carry the document id, the
    // bill's handle and the sign out of the user's sight.
    std::vector<GridColumn> columns = {
        {.caption = "Doc Type",
         .width = 2200,
         .editor = CellEditor::Combo,
         .combo = &cboDocType,
         .Validate = [this](int row, std::string& t, bool& Cancel) { Type_Validate(row, t, Cancel); },
         .Write = [this](int row, const std::string& t) { Type_Write(row, t); }},
        text("Doc Prefix", 1100, CellKeys::Text),
        text("Doc Number", 1100, CellKeys::Number),
        date("Doc Date", colDate),
        date("Due Date", colDue),
        {.caption = "Amount",
         .width = 1400,
         .alignment = flexAlignRightCenter,
         .editor = CellEditor::Text,
         .keys = CellKeys::Number,
         .next = colType,
         .Write = [this](int row, const std::string& t) { Amount_Write(row, t); }},
        {.caption = "DrCr", .width = 600},
        {.width = 0},
        {.width = 0},
        {.width = 0},
    };
    columns[colPref].maxLength = 20;  // a prefix is kept in 20 characters
    fg.SetFixedCols(0);
    fg.SetColumns(std::move(columns), &txtGrid);
    fg.SetRowHeightMin(cboDocType.Height());
    fg.KeyPress = [this](int& KeyAscii) { fg_KeyPress(KeyAscii); };
    fg.EnterCell = [this] { fg_EnterCell(); };
    cmdOk.Click = [this] { cmdOk_Click(); };
    cmdCancel.Click = [this] { cmdCancel_Click(); };
    for (Label* l : {&lblOpAmt, &lblOpAmtTot, &lblValOnAct}) l->SetAlignment(vbRightJustify);

    SetLayout(layout::Column({layout::Row({layout::Field(lblAccountCap, lblValActName),
                                           layout::Field(lblAmountCap, lblOpAmt), layout::Item(lblDrCr1)}),
                              layout::Fill(fg),
                              layout::Row({layout::Field(lblTotCap, lblOpAmtTot), layout::Item(lblDrCr2),
                                           layout::Field(lblOnActCap, lblValOnAct), layout::Item(lblDrCr3)}),
                              layout::Buttons({layout::Item(cmdOk), layout::Item(cmdCancel)})}));
}

void frmOpBalDEt::Form_Load() {
    lblOpAmt.SetCaption("");
    lblOpAmtTot.SetCaption("");
    removed_.clear();
    cboDocType.Clear();
    db::Recordset rs;
    rs.Open(Ctx().cnDatSet, "SELECT DocId, DocName FROM DocIdDef WHERE ERPDocType = '1' ORDER BY DocName");
    for (; !rs.Eof(); rs.MoveNext()) {
        cboDocType.AddItem(rs[1].ToString());
        cboDocType.SetItemData(cboDocType.NewIndex(), static_cast<long>(rs[0].ToLong()));
    }
    // One row is the heading alone; bills start at row 1.
    fg.SetRows(1);
    AddEmptyRow();
}

void frmOpBalDEt::DispInfo(const billwise::BreakupDraft& d) {
    // The draft is kept whole because the grid has no column for a bill's ext; Draft fetches it
    // from here again.
    loaded_ = d;
    // Removals from an earlier pass over the same draft are carried on, or they would be missing
    // from the next accepted draft.
    removed_ = d.removed;
    accepted_.reset();
    fg.SetRows(1);
    for (const billwise::BreakupBill& b : d.bills) {
        const int r = fg.Rows();
        fg.SetRows(r + 1);
        fg.SetTextMatrix(r, colType, KindName(b.docId));
        fg.SetTextMatrix(r, colPref, b.docPref);
        fg.SetTextMatrix(r, colNo, std::to_string(b.docNo));
        fg.SetTextMatrix(r, colDate, DateText(b.docDate));
        fg.SetTextMatrix(r, colDue, DateText(b.dueDate));
        fg.SetTextMatrix(r, colAmount, FormatDec(b.amount, 2));
        fg.SetTextMatrix(r, colDrCr, b.effect == 1 ? "Dr" : b.effect == 2 ? "Cr" : "");
        fg.SetTextMatrix(r, colDocId, std::to_string(b.docId));
        // A bill without a handle gets an empty cell, which Draft reads back as 0.
        fg.SetTextMatrix(r, colHandle, b.aga1Id ? std::to_string(b.aga1Id) : std::string());
        fg.SetTextMatrix(r, colSign, b.effect == 2 ? "-1" : b.effect == 1 ? "1" : "");
    }
    AddEmptyRow();
    if (!d.bills.empty()) ShowTotals();
    lastRow_ = fg.Row();
}

// Rebuilds the bills from the grid's text. Rows without a document id, such as the entry row at
// the bottom, are skipped. The effect is worked out afresh from the document id, not taken from
// the DrCr or sign cells.
billwise::BreakupDraft frmOpBalDEt::Draft() const {
    billwise::BreakupDraft d;
    for (int r = 1; r < fg.Rows(); ++r) {
        if (fg.TextMatrix(r, colDocId).empty()) continue;
        billwise::BreakupBill b;
        b.aga1Id = static_cast<std::int64_t>(kv::Val(fg.TextMatrix(r, colHandle)));
        b.docId = static_cast<std::int16_t>(kv::Val(fg.TextMatrix(r, colDocId)));
        b.docPref = fg.TextMatrix(r, colPref);
        b.docNo = static_cast<std::int64_t>(kv::Val(fg.TextMatrix(r, colNo)));
        b.docDate = GridDate(fg.TextMatrix(r, colDate));
        b.dueDate = GridDate(fg.TextMatrix(r, colDue));
        b.amount = kv::Val(fg.TextMatrix(r, colAmount));
        b.effect = GetDocEffect(b.docId);
        // Handle 0 is kept out of the match because several new rows can share it.
        for (const billwise::BreakupBill& stored : loaded_.bills)
            if (b.aga1Id && stored.aga1Id == b.aga1Id) b.ext = stored.ext;
        d.bills.push_back(std::move(b));
    }
    d.removed = removed_;
    return d;
}

void frmOpBalDEt::AddEmptyRow() { fg.SetRows(fg.Rows() + 1); }

// The bottom row is the empty one for the next entry and is never removed. The handle must be read
// before the row goes; a row without one leaves no trace in removed_.
void frmOpBalDEt::RemoveRow(int row) {
    if (row >= LastRow()) return;
    const auto handle = static_cast<std::int64_t>(kv::Val(fg.TextMatrix(row, colHandle)));
    if (handle) removed_.push_back(handle);
    fg.RemoveItem(row);
    ShowTotals();
}

// The net is signed, with credit negative, but shown without its sign: a net of -250 appears as
// 250.00 with "Cr" beside it.
void frmOpBalDEt::ShowTotals() {
    const double net = billwise::BreakupNet(Draft());
    lblOpAmtTot.SetCaption(FormatDec(std::fabs(net), 2));
    lblDrCr2.SetCaption(net < 0 ? "Cr" : "Dr");
    const double rest = kv::Val(lblOpAmt.Caption()) - std::fabs(net);
    lblValOnAct.SetCaption(FormatDec(std::fabs(rest), 2));
    lblDrCr3.SetCaption(rest < 0 ? "Cr" : "Dr");
}

// Setting KeyAscii to 0 swallows the key. Columns from DrCr on are filled by code only, and the
// others wait for a document type, because Draft would drop whatever is typed in a row without
// one.
void frmOpBalDEt::fg_KeyPress(int& KeyAscii) {
    if (KeyAscii == vbKeyReturn) return;
    const int col = fg.Col();
    if (col >= colDrCr) {
        KeyAscii = 0;
        return;
    }
    if (col != colType && fg.TextMatrix(fg.Row(), colDocId).empty()) {
        MsgBox("Please select the Doc type the proceed.", vbInformation, "Validation message");
        KeyAscii = 0;
    }
}

void frmOpBalDEt::fg_EnterCell() {
    const int left = lastRow_;
    lastRow_ = fg.Row();
    // The row left can be the heading, or lie beyond the end once a row has been removed; neither
    // can be checked.
    if (left == lastRow_ || left < 1 || left >= fg.Rows() || returning_) return;
    if (fg.TextMatrix(left, colDocId).empty() || kv::Val(fg.TextMatrix(left, colAmount)) != 0) return;
    // A bill is not left without its amount.
    MsgBox("Amount should not be zero.", vbInformation, "Validation message");
    // Moving the cursor can raise EnterCell again, and the flag stops that nested call from
    // checking a row in its turn. If row 2 is left for row 3 without an amount, the cursor returns
    // to row 2 and lastRow_ is 2 again.
    returning_ = true;
    fg.SetRow(left);
    fg.SetCol(colAmount);
    returning_ = false;
    lastRow_ = left;
}

void frmOpBalDEt::Type_Validate(int, std::string& text, bool& Cancel) {
    if (KindNamed(text) != 0) return;
    MsgBox("The following Document not found in master.\n" + text, vbInformation, "Informative message");
    Cancel = true;
}

// Clearing the type deletes the bill. The id is emptied first, so that even the bottom row, which
// RemoveRow leaves standing, no longer counts as a bill.
void frmOpBalDEt::Type_Write(int row, const std::string& text) {
    if (kv::Trim(text).empty()) {
        fg.SetTextMatrix(row, colType, "");
        fg.SetTextMatrix(row, colDocId, "");
        RemoveRow(row);
        return;
    }
    const std::int16_t docId = KindNamed(text);
    fg.SetTextMatrix(row, colType, text);
    fg.SetTextMatrix(row, colDocId, std::to_string(docId));
    const int effect = GetDocEffect(docId);
    if (effect == kDebitsParty) {
        fg.SetTextMatrix(row, colDrCr, "Dr");
        fg.SetTextMatrix(row, colSign, "1");
    } else if (effect == kCreditsParty) {
        fg.SetTextMatrix(row, colDrCr, "Cr");
        fg.SetTextMatrix(row, colSign, "-1");
    }
    // Using the bottom row adds a new one below it, which keeps the empty entry row that RemoveRow
    // counts on.
    if (row == LastRow()) AddEmptyRow();
    // A changed kind may change the side the amount counts on.
    ShowTotals();
}

void frmOpBalDEt::Date_Write(int row, int col) {
    fg.SetTextMatrix(row, col, DTPDocDate.Value().Format(kDateFormat));
}

void frmOpBalDEt::Amount_Write(int row, const std::string& text) {
    fg.SetTextMatrix(row, colAmount, text.empty() ? "0" : text);
    ShowTotals();
}

// Zero amounts are looked for here, row by row, so that the cursor can be put on the faulty row.
// CheckBreakup then judges the draft as a whole, and an empty text from it means no objection.
bool frmOpBalDEt::CheckBills() {
    const billwise::BreakupDraft d = Draft();
    for (int r = 1; r < fg.Rows(); ++r)
        if (!fg.TextMatrix(r, colDocId).empty() && kv::Val(fg.TextMatrix(r, colAmount)) == 0) {
            MsgBox("Amount should not be zero.", vbInformation, "Validation message");
            fg.SetRow(r);
            return false;
        }
    const std::string refusal = billwise::CheckBreakup(kv::Val(lblOpAmt.Caption()), lblDrCr1.Caption(), d);
    if (refusal.empty()) return true;
    MsgBox(refusal, vbInformation, "Validation message");
    return false;
}

void frmOpBalDEt::cmdOk_Click() {
    if (!CheckBills()) return;
    const billwise::BreakupDraft d = Draft();
    const int low = billwise::BillBelowAdjustments(Ctx().cnTrn, d);
    if (low >= 0) {
        MsgBox("This bill can not be less than what other documents have already adjusted against it.",
               vbInformation, "Validation message");
        // The index counts bills from 0 while grid row 0 is the heading, so bill 0 is in row 1.
        // This holds because Draft keeps the grid's order and the row it skips is the bottom one.
        fg.SetRow(low + 1);
        return;
    }
    accepted_ = d;
    // Set before Unload, or Form_QueryUnload would run the check a second time.
    leaving_ = true;
    Unload();
}

// Cancel too is held back while the bills fail the check. It leaves accepted_ empty, so the caller
// gets no draft.
void frmOpBalDEt::cmdCancel_Click() {
    if (!CheckBills()) return;
    leaving_ = true;
    Unload();
}

void frmOpBalDEt::Form_QueryUnload(int& Cancel, int UnloadMode) {
    (void)Cancel, (void)UnloadMode;
    // The title bar shows the check's message but closes in any case, keeping nothing.
    if (!leaving_) CheckBills();
}

std::optional<billwise::BreakupDraft> EditBreakup(std::int64_t actId, const std::string& name,
                                                  const std::string& amount, const std::string& drCr,
                                                  const billwise::BreakupDraft& draft) {
    const std::shared_ptr<Form> made = NewForm("frmOpBalDEt");
    auto& f = dynamic_cast<frmOpBalDEt&>(*made);
    // Load must come first, since Form_Load blanks lblOpAmt, and DispInfo last, since its totals
    // read that label. The shared pointer keeps the form alive after it closes, so that Accepted
    // can still be copied out.
    f.Load();
    f.lblOpAmt.SetCaption(amount);
    f.lblDrCr1.SetCaption(drCr);
    f.lblActId.SetCaption(std::to_string(actId));
    f.lblValActName.SetCaption(name);
    f.DispInfo(draft);
    f.Show(vbModal);
    return f.Accepted();
}
