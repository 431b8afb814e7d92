/*
 * Runs the quotation window, with its header fields, product lines and terms, from entry to
 * search, change, deletion and print. The data travels as one Quotation: ShowDocOf loads it and
 * spreads it over the controls, Doc gathers it back from them, and Save checks and stores what Doc
 * gathered. lngTrnId tells which stored quotation is meant, and newDoc_ whether the entry is a new
 * one. Both grids end in an empty entry row that is not part of the data. quietDate_ is raised
 * while code sets the document date, so that the Change handler answers only the user.
 */
#include "sales/frmQuatation.h"

#include "document/core/DocContext.h"
#include "document/core/DocStateView.h"
#include "document/core/RefusalBox.h"
#include "document/core/SaveRunner.h"
#include "masters/Lookups.h"
#include "platform/base/Text.h"
#include "platform/ui/Input.h"
#include "platform/ui/LineColumns.h"
#include "rules/AddProduct.h"
#include "rules/LockClash.h"
#include "rules/MasterAdds.h"
#include "rules/Rates.h"
#include "rules/SaveFailure.h"
#include "sales/RptQuotBill.h"
#include "shell/FormValues.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "shell/QAUtil01.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"
#include "shell/YearNotices.h"
#include "shell/frmEdtDelPass.h"

using namespace ui;
using document::DocState;
using sales::Quotation;
using sales::QuotCell;
using sales::QuotLine;

namespace {

// GotFocus and EnterCell give the first colour to the current cell; LeaveCell puts the second
// back, so the mark moves with the cursor.
constexpr long kQuotCurrentCell = 0xFFFFC0;
constexpr long kQuotCell = 0xFFFFFF;

// One table serves both LineAt and ShowLine, so reading and showing cannot drift apart. cTaxType
// is left out because its text is derived from the tax code; a new column that holds data needs an
// entry here.
const LineColumns<QuotLine> kQuotLines{
    {frmQuatation::cSr, &QuotLine::srNo},
    {frmQuatation::cCode, &QuotLine::prdCode},
    {frmQuatation::cName, &QuotLine::prdName},
    {frmQuatation::cQty, &QuotLine::qty, -1},
    {frmQuatation::cUnit, &QuotLine::unitName},
    {frmQuatation::cRate, &QuotLine::rate, 2},
    {frmQuatation::cAmount, &QuotLine::amount, 2},
    {frmQuatation::cDiscRate, &QuotLine::discRate, 2},
    {frmQuatation::cDiscVal, &QuotLine::discVal, 2},
    {frmQuatation::cTaxRate, &QuotLine::taxRate, 2},
    {frmQuatation::cTaxVal, &QuotLine::taxVal, 2},
    {frmQuatation::cTotal, &QuotLine::total, 2},
    {frmQuatation::cPrdId, &QuotLine::prdId},
    {frmQuatation::cUnitId, &QuotLine::unitId},
    {frmQuatation::cTaxCode, &QuotLine::taxCode},
};

// A heading padded to its width; ">" aligns it right and counts.
std::string QuotHeading(std::string text, std::size_t width, bool right = false) {
    // The mark goes in front before the length is measured: "Rate" at width 23 becomes ">Rate" and
    // 18 blanks. A text longer than the width is not cut.
    if (right) text = ">" + text;
    if (text.size() < width) text.append(width - text.size(), ' ');
    return text;
}

void DropQuote(int& KeyAscii) {
    if (KeyAscii == '\'') KeyAscii = 0;
}

}  // namespace

frmQuatation::frmQuatation()
    : OrderKindFrame("frmQuatation", {.read =
                                          [this] {
                                              // The prefix is read at each call, so the series
                                              // follows what the box holds at that moment.
                                              return sales::QuotationSeries(document::CurrentDocFiles(),
                                                                            document::CurrentDocScope(),
                                                                            TxtDocPrefix.Text());
                                          },
                                      .numberShown = [this] { return TxtDocNo.Text(); },
                                      .show = [this](long key) { ShowSaved(key); },
                                      .none =
                                          [this](series::Step step) {
                                              // Runs when a step finds no quotation. The form is
                                              // cleared either way, but only a step back also
                                              // returns it to idle.
                                              ClearQuiet();
                                              if (step == series::Step::Previous) SetIdleState();
                                          },
                                      .texts = kBillSeriesTexts}) {
    SetCaption("Quotation");
    SetOrderControls({.prefix = &TxtDocPrefix,
                      .number = &TxtDocNo,
                      .up = &cmdUp,
                      .down = &cmdDown,
                      .date = &DTPDate,
                      .lines = &Fg,
                      .terms = &fgTerm,
                      .newDoc = &CmdNew,
                      .edit = &CmdEdit,
                      .remove = &CmdDelete,
                      .search = &CmdSearch,
                      .print = &CmdPrint,
                      .savePrint = &CmdsavePrint,
                      .save = &CmdSave,
                      .cancel = &CmdCancel,
                      .close = &CmdClose},
                     "Do you want to add new Quotation?", "(TxtDocPrefix Validate) ");
    txtRmk.GotFocus = [this] { SelectAllText(txtRmk); };
    AddParty({.code = &TxtParty, .name = &CmbParty, .preset = PartyPreset::Quotation(), .noticeTitle = ""});
    SetHeaderFields({&DTPDate, &TxtParty, &CmbParty, &TxtBillNo, &DTPBillDate, &txtRmk});
    DTPDate.Change = [this] {
        if (quietDate_) return;
        const auto& c = Ctx();
        // Moves a date outside the working year into it. The value is set only when it differs, so
        // a Change event raised by SetValue finds nothing left to correct and ends there.
        const kv::Date fitted = FitDateToYear(c.dtYrFr, c.dtYrTo, DTPDate.Value());
        if (fitted != DTPDate.Value()) DTPDate.SetValue(fitted);
    };

    CmdEdit.Click = [this] { Edit(); };
    CmdDelete.Click = [this] { Delete(); };
    CmdSearch.Click = [this] { Search(); };
    CmdSave.Click = [this] { Save(); };
    CmdsavePrint.Click = [this] {
        // Read before Save, because a successful Save resets the form and the idle state empties
        // this caption.
        const double net = kv::Val(LblNet.Caption());
        if (Save()) Print(net);
    };
    CmdPrint.Click = [this] {
        try {
            // The prefix and number boxes may no longer match the quotation in lngTrnId, so its
            // stored number is read again and shown before printing.
            const auto saved =
                document::SavedDocNumber(document::CurrentDocFiles().cnTrn, document::kSP, lngTrnId);
            TxtDocPrefix.SetText(saved.prefix);
            TxtDocNo.SetText(std::to_string(saved.docNo));
            // Print itself sets only the document kind and the net amount; the id of the quotation
            // has to be in the context before it is called.
            Ctx().lngCurSpId = static_cast<std::int32_t>(lngTrnId);
            Print(kv::Val(LblNet.Caption()));
        } catch (const std::exception& e) {
            ShowLibraryInfoBox("(CmdPrint Click) ", e);
        }
    };
    CmdCancel.Click = [this] { ResetToIdle(); };
    CmdClose.Click = [this] { Unload(); };

    BuildGrids();
    SetLayout(layout::Column(
        {layout::Row({layout::Field(lblPrefix, TxtDocPrefix), layout::Field(lblNo, TxtDocNo),
                      layout::Item(cmdDown), layout::Item(cmdUp), layout::Field(lblDate, DTPDate),
                      layout::Stretch()}),
         layout::Row({layout::Field(lblParty, TxtParty), layout::Item(CmbParty),
                      layout::Field(lblBillNo, TxtBillNo), layout::Field(lblBillDate, DTPBillDate)}),
         layout::Fill(Fg), layout::Item(fgTerm),
         layout::Row({layout::Field(lblRmk, txtRmk), layout::Field(lblNetCap, LblNet)}),
         layout::Buttons({layout::Item(CmdNew), layout::Item(CmdEdit), layout::Item(CmdDelete),
                          layout::Item(CmdSearch), layout::Item(CmdSave), layout::Item(CmdsavePrint),
                          layout::Item(CmdPrint), layout::Item(CmdCancel), layout::Item(CmdClose)})}));
}

void frmQuatation::ClearQuiet() {
    // The flag is a plain switch and not a counter: code that holds it raised must not call this
    // method, or the flag would drop too early.
    quietDate_ = true;
    ClearForm(*this);
    quietDate_ = false;
}

void frmQuatation::ClearDisableQuiet() {
    quietDate_ = true;
    ClearDisableControls(*this);
    quietDate_ = false;
}

// ---- load ---------------------------------------------------------------------------------

void frmQuatation::Form_Load() {
    try {
        SetIcon(Ctx().strIconPath);
        Move(150, 50, 11745, 7050);
        LblNet.SetTag("val");
        for (Control* c : std::initializer_list<Control*>{&Fg, &txtGrid, &cmbPrd, &cmbUnit, &cmbPrdTax,
                                                          &cmbTerm, &txtValue})
            c->SetTag("NOENTER");
        // Rows are at least as high as the combo box that is laid over a cell for editing.
        Fg.SetRowHeightMin(cmbPrd.Height());
        fgTerm.SetRowHeightMin(cmbTerm.Height());
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(Form Load) ", e);
    }
    FillLists();
    // Order matters: this disables the controls, and SetIdleState then enables the few that idle
    // needs. FillLists reports its own failures, so the form reaches the idle state even when a
    // list could not be read.
    ClearDisableQuiet();
    SetIdleState();
}

void frmQuatation::FillLists() {
    try {
        const document::DocFiles files = document::CurrentDocFiles();
        const int newId = document::CurrentDocScope().newId;
        // Each list is emptied before it is filled, so a second call adds no duplicates. One try
        // block covers them all: a failure also skips the lists that come after it.
        CmbParty.Clear();
        AddComboItems(CmbParty,
                      masters::AccountNames(files.cnMst, newId, masters::Only(masters::kPartyKinds)));
        cmbPrd.Clear();
        for (const masters::ProductRef& p : masters::Products(files.cnMst, newId))
            AddComboItem(cmbPrd, p.name, p.id);
        cmbUnit.Clear();
        AddComboItems(cmbUnit, masters::UnitList(files.cnMst));
        cmbTerm.Clear();
        db::Recordset rs;
        for (rs.Open(files.cnMst, "SELECT TermName, TermId FROM TermMst ORDER BY TermName"); !rs.Eof();
             rs.MoveNext())
            AddComboItem(cmbTerm, rs[0].ToString(), rs[1].ToLong());
        cmbPrdTax.Clear();
        // Tax types come from a table in the program, the other lists from the master database.
        for (const sales::QuotTaxType& t : sales::kQuotTaxTypes) AddComboItem(cmbPrdTax, t.name, t.code);
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(Populating combo) ", e);
    }
}

void frmQuatation::BuildGrids() {
    std::string format;
    // A heading's place in this list is its column number, so the order must follow the column
    // constants.
    const struct {
        const char* text;
        std::size_t width;
        bool right;
    } heads[] = {{"Sr.", 3, false},          {"Prod.Code", 9, false}, {"Product Name", 64, false},
                 {"Qty", 10, true},          {"Unit", 10, false},     {"Rate", 23, true},
                 {"Amount", 24, true},       {"Disc. %", 15, true},   {"Disc Val", 15, true},
                 {"Tax Type", 12, true},     {"Tax %", 9, true},      {"Tax Val", 11, true},
                 {"Total Amount", 24, true}, {"", 3, false},          {"", 3, false}};
    for (const auto& h : heads) format += QuotHeading(h.text, h.width, h.right) + "|";
    // The padded headings give the columns their widths and alignments, which the loop below reads
    // back from the grid; the format must therefore be set first.
    Fg.SetFormatString(format);
    Fg.SetCols(cCount);
    std::vector<GridColumn> cols;
    for (int c = 0; c < cCount; ++c) {
        // Columns from cPrdId onwards hold ids and codes and are hidden by width 0. A new visible
        // column has to be numbered before cPrdId.
        GridColumn col{.caption = Fg.TextMatrix(0, c),
                       .width = c >= cPrdId ? 0 : Fg.ColWidth(c),
                       .alignment = Fg.ColAlignment(c)};
        if (c == cCode) col.editor = CellEditor::Text;
        if (NumberCellOf(c)) {
            col.editor = CellEditor::Text;
            col.keys = CellKeys::Number;
            // The column is captured by value, since the loop variable is gone by the time the
            // handler runs.
            col.Validate = [c](int, std::string& text, bool& Cancel) {
                // Refused without a word: the editor stays open.
                if (!NumberAccepted(c, kv::Val(text))) Cancel = true;
            };
            col.Write = [this, c](int row, const std::string& text) { NumberCell_Write(c, row, text); };
        }
        if (c == cName || c == cUnit || c == cTaxType) {
            col.editor = CellEditor::Combo;
            col.combo = c == cName ? &cmbPrd : c == cUnit ? &cmbUnit : &cmbPrdTax;
        }
        // From the total, the last visible column, entry goes on at the product code of the next
        // row.
        if (c == cTotal) {
            col.next = cCode;
            col.nextRow = true;
        }
        if (c == cTotal || c >= cPrdId) col.locked = true;
        cols.push_back(std::move(col));
    }
    // The loop pushed one entry per column in order, so a column constant is also the index into
    // cols.
    cols[cCode].Validate = [this](int row, std::string& text, bool& Cancel) {
        Code_Validate(row, text, Cancel);
    };
    cols[cCode].Write = [this](int row, const std::string& text) { Code_Write(row, text); };
    cols[cName].Validate = [this](int, std::string& text, bool& Cancel) {
        blnEnterDone = true;
        try {
            // The id is kept in foundId_, because Validate can pass on only the text.
            foundId_ = static_cast<long>(FindOrAddPrd(text, Ctx().cnMst));
        } catch (const std::exception& e) {
            ShowLibraryInfoBox("(cmbPrd KeyPress) ", e);
        }
        // No keeps the list open.
        if (foundId_ <= 0) {
            // Nothing is committed after all, so the mark set by the KeyDown handler of the list
            // is taken back.
            committing_ = false;
            Cancel = true;
        }
    };
    cols[cName].Write = [this](int row, const std::string& text) { Name_Write(row, text); };
    cols[cUnit].Validate = [this](int row, std::string& text, bool& Cancel) {
        Unit_Validate(row, text, Cancel);
    };
    cols[cUnit].Write = [this](int row, const std::string& text) { Unit_Write(row, text); };
    cols[cTaxType].Write = [this](int row, const std::string& text) { Tax_Write(row, text); };
    Fg.SetColumns(std::move(cols), &txtGrid);
    Fg.SetRows(2);
    Fg.SetTextMatrix(1, cSr, "1");
    // A plain drop-down list takes no typed text, so only the listed tax types can be chosen.
    cmbPrdTax.SetStyle(vbComboDropdownList);

    Fg.KeyPress = [this](int& KeyAscii) { Fg_KeyPress(KeyAscii); };
    Fg.GotFocus = [this] { Fg.SetCellBackColor(kQuotCurrentCell); };
    Fg.LeaveCell = [this] {
        Fg.SetCellBackColor(kQuotCell);
        lngRowLeft = Fg.Row();
    };
    // An editor that is still visible belongs to the cell just left and is cancelled.
    // FollowLineRow then gets the row noted by LeaveCell and the row check, to deal with a change
    // of row.
    Fg.EnterCell = [this] {
        Fg.SetCellBackColor(kQuotCurrentCell);
        if (txtGrid.Visible()) Fg.CancelEdit();
        FollowLineRow(Fg, lngRowLeft, [this](int row) { return ZQGridRowValid(row); });
    };
    Fg.Validate = [this](bool& Cancel) {
        lngRowLeft = Fg.Row();
        // The focus cannot leave the grid while the current row is invalid, but only during entry;
        // a quotation that is merely viewed is not checked.
        if (document::Entering(docState) && !ZQGridRowValid(Fg.Row())) Cancel = true;
    };
    const auto listOn = [this](ComboBox& box, int col, int idCol) {
        box.GotFocus = [this, &box, col, idCol] {
            const long id = static_cast<long>(kv::Val(Fg.TextMatrix(Fg.Row(), idCol)));
            // Picks the entry by id, which stays exact when two entries share a name. If the box
            // text differs from the cell, for example because typing has begun, it is left alone.
            if (Fg.Col() == col && id > 0 && box.Text() == Fg.TextMatrix(Fg.Row(), col))
                for (int i = 0; i < box.ListCount(); ++i)
                    if (box.ItemData(i) == id) {
                        box.SetListIndex(i);
                        break;
                    }
            box.SetDroppedDown(true);
        };
    };
    listOn(cmbPrd, cName, cPrdId);
    listOn(cmbUnit, cUnit, cUnitId);
    cmbPrdTax.GotFocus = [this] {
        const std::string code = kv::Trim(Fg.TextMatrix(Fg.Row(), cTaxCode));
        // An empty or zero code preselects type 1; any other code selects itself, so "" and "0"
        // give 1 and "3" gives 3.
        SetComboValue(cmbPrdTax, code.empty() || kv::Val(code) == 0 ? 1 : static_cast<long>(kv::Val(code)),
                      "");
        cmbPrdTax.SetDroppedDown(true);
    };
    for (ComboBox* c : {&cmbPrd, &cmbUnit, &cmbPrdTax}) c->KeyPress = DropQuote;
    for (ComboBox* c : {&cmbPrd, &cmbUnit, &cmbPrdTax})
        c->KeyDown = [this](int& KeyCode, int) {
            // KeyDown comes before KeyPress and Validate, so those can already see that the list
            // is being left by Escape or Return.
            if (KeyCode == vbKeyEscape || KeyCode == vbKeyReturn) committing_ = true;
        };
    cmbPrd.Validate = [this](bool& Cancel) { CmbPrd_Left(Cancel); };
    txtGrid.KeyPress = DropQuote;

    fgTerm.SetFormatString("Sr.|Terms" + std::string(70, ' ') + "|Value" + std::string(77, ' ') + "|   ");
    fgTerm.SetCols(tCount);
    fgTerm.SetColumns({{.caption = fgTerm.TextMatrix(0, tSr), .width = fgTerm.ColWidth(tSr)},
                       {.caption = fgTerm.TextMatrix(0, tName),
                        .width = fgTerm.ColWidth(tName),
                        .editor = CellEditor::Combo,
                        .combo = &cmbTerm,
                        .takesQuote = true},
                       {.caption = fgTerm.TextMatrix(0, tValue),
                        .width = fgTerm.ColWidth(tValue),
                        .editor = CellEditor::Text,
                        .takesQuote = true},
                       {.caption = "", .width = 0, .locked = true}},
                      &txtValue);
    fgTerm.SetRows(2);
    fgTerm.SetTextMatrix(1, tSr, "1");
    WireTerms();
}

// Save calls this before Doc, which reads only the grid cells and not an open editor.
void frmQuatation::HideEditors() {
    Fg.CancelEdit();
    fgTerm.CancelEdit();
    for (Control* c :
         std::initializer_list<Control*>{&txtGrid, &cmbPrd, &cmbUnit, &cmbPrdTax, &cmbTerm, &txtValue})
        c->SetVisible(false);
}

// ---- states ---------------------------------------------------------------------------------

void frmQuatation::KindStateShown(State s) {
    // A shown quotation is never saved as a new one.
    if (!document::Entering(s)) newDoc_ = false;
}

void frmQuatation::SetIdleState() {
    try {
        docState = DocState::Idle;
        newDoc_ = false;
        // Enabled one by one, because the form may come here from ClearDisableQuiet with its
        // controls disabled.
        for (Control* c : std::initializer_list<Control*>{&cmdUp, &cmdDown, &TxtDocNo, &TxtDocPrefix, &CmdNew,
                                                          &CmdClose, &CmdSearch, &CmdCancel})
            c->SetEnabled(true);
        HideEditors();
        LblNet.SetCaption("");
        lngRowLeft = 0;
        // The tag holds the party id that Doc reads; left in place, it would carry over to the
        // next quotation.
        TxtParty.SetTag("");
        quietDate_ = true;
        SetFormDates(*this);
        quietDate_ = false;
        // Offers the latest prefix, so that a number or a step finds a series to work in.
        TxtDocPrefix.SetText(
            sales::LatestQuotationPrefix(document::CurrentDocFiles(), document::CurrentDocScope()));
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(SetIdleState) ", e);
    }
}

document::DocKind frmQuatation::Docs() const { return sales::QuotationDocs(document::CurrentDocScope()); }

void frmQuatation::ClearForNew() {
    // This also turns newDoc_ off, so the start of a new quotation has to turn it on after this
    // call.
    SetIdleState();
    Fg.SetRows(2);
    Fg.SetTextMatrix(1, cSr, "1");
    fgTerm.SetRows(2);
    fgTerm.SetTextMatrix(1, tSr, "1");
    // SetIdleState leaves the key alone, so it is reset here to keep the new entry apart from the
    // quotation shown before.
    lngTrnId = 0;
}

// ---- the quotation in and out of the controls ------------------------------------------------

QuotLine frmQuatation::LineAt(int row) const { return kQuotLines.Read(Fg, row); }

void frmQuatation::ShowLine(int row, const QuotLine& l) {
    kQuotLines.Show(Fg, row, l);
    Fg.SetTextMatrix(row, cTaxType, sales::QuotTaxName(l.taxCode));
    // No tax type is shown as an empty cell rather than "0".
    if (l.taxCode == 0) Fg.SetTextMatrix(row, cTaxCode, "");
}

Quotation frmQuatation::Doc() const {
    Quotation q;
    q.head.key = lngTrnId;
    q.head.isNew = newDoc_;
    q.head.docPref = TxtDocPrefix.Text();
    q.head.docNo = static_cast<long>(kv::Val(TxtDocNo.Text()));
    q.head.docDate = DTPDate.Value();
    // The id comes from the tag, not from the code or name the user sees; whatever changes the
    // party must also update the tag.
    q.head.partyId = static_cast<long>(kv::Val(TxtParty.Tag()));
    q.billNo = TxtBillNo.Text();
    q.billDate = DTPBillDate.Value();
    q.remark = txtRmk.Text();
    // The stamp goes along only if it was read with this same quotation. With stampKey_ 12, key 12
    // gets it, while key 15 or a new entry keeps the default stamp.
    if (!newDoc_ && lngTrnId == stampKey_) q.stamp = stamp_;
    // With 5 rows, rows 1 to 3 are read; row 4 is the entry row. The terms below follow the same
    // rule.
    for (int r = 1; r < Fg.Rows() - 1; ++r) q.lines.push_back(LineAt(r));
    for (int r = 1; r < fgTerm.Rows() - 1; ++r)
        q.terms.push_back({.termId = static_cast<long>(kv::Val(fgTerm.TextMatrix(r, tId))),
                           .name = fgTerm.TextMatrix(r, tName),
                           .value = fgTerm.TextMatrix(r, tValue)});
    return q;
}

bool frmQuatation::ShowDocOf(long key) {
    std::optional<Quotation> q;
    try {
        // Loaded in full before any control is touched: if the read fails or finds nothing, the
        // screen stays as it was and the result is false.
        q = sales::LoadQuotation(document::CurrentDocFiles(), key);
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("Display ", e, "Informative message");
        return false;
    }
    if (!q) return false;
    try {
        HideEditors();
        LblNet.SetCaption("");
        lngTrnId = q->head.key;
        stampKey_ = q->head.key;
        stamp_ = q->stamp;
        TxtDocPrefix.SetText(q->head.docPref);
        TxtDocNo.SetText(std::to_string(q->head.docNo));
        // Without the flag, the Change handler would move a stored date from outside the working
        // year, and the form would show a date the quotation does not have.
        quietDate_ = true;
        DTPDate.SetValue(q->head.docDate);
        quietDate_ = false;
        TxtBillNo.SetText(q->billNo);
        DTPBillDate.SetValue(q->billDate);
        const auto party = masters::AccountById(document::CurrentDocFiles().cnMst, q->head.partyId);
        // If the account is not found, code and name stay blank but the tag still gets the stored
        // id, so saving again does not lose the party.
        TxtParty.SetText(party ? party->code : "");
        TxtParty.SetTag(std::to_string(q->head.partyId));
        SetComboValue(CmbParty, q->head.partyId, party ? party->name : "");
        txtRmk.SetText(q->remark);
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("Display ", e, "Informative message");
    }
    ShowLines(*q);
    CmdPrint.SetEnabled(true);
    Fg.SetEnabled(true);
    fgTerm.SetEnabled(true);
    return true;
}

void frmQuatation::ShowLines(const Quotation& q) {
    // Keeps only the heading, so no row of the quotation shown before remains. Three lines then
    // fill rows 1 to 3, and row 4 is added for entry with the number 4.
    Fg.SetRows(1);
    for (const QuotLine& l : q.lines) {
        Fg.SetRows(Fg.Rows() + 1);
        ShowLine(Fg.Rows() - 1, l);
    }
    Fg.SetRows(Fg.Rows() + 1);
    Fg.SetTextMatrix(Fg.Rows() - 1, cSr, std::to_string(Fg.Rows() - 1));
    // Called once the rows are complete, not for each line.
    CalNet();
    ShowTerms(q.terms);
}

// ---- save, search, edit, delete, print -------------------------------------------------------

bool frmQuatation::Save() {
    blnSaved = false;
    try {
        HideEditors();
        const Quotation typed = Doc();
        if (const document::Check refused = sales::CheckQuotation(typed)) {
            // A line number above 0 is also the grid row, since the lines are gathered from row 1.
            // The cursor moves there before the refusal is shown.
            if (refused->line > 0) Fg.SetRow(refused->line);
            ShowRefusal(*this, *refused);
            return false;
        }
        Quotation saved;
        // Rolled back on failure: the entry stays to be saved again.
        if (!RunSave(*this, "(Saving): ", std::nullopt,
                     [&] {
                         // Filled from inside the save run, so saved holds a stored quotation only
                         // once RunSave has returned true.
                         saved = sales::SaveQuotation(document::CurrentDocFiles(),
                                                      document::CurrentDocScope(), typed);
                     },
                     {.goneTitle = ""}))
            return false;
        // Set before the reset because CmdsavePrint prints right after Save returns, and the
        // report needs this id.
        Ctx().lngCurSpId = static_cast<std::int32_t>(saved.head.key);
        TxtDocNo.SetText(std::to_string(saved.head.docNo));
        blnSaved = true;
        ResetToIdle();
        return true;
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(CmdSave Click) ", e);
        return false;
    }
}

void frmQuatation::Search() {
    try {
        newDoc_ = false;
        Ctx().intCurDocId = sales::kQuotation;
        // Zeroed first, so that closing the search without a choice is not taken for an earlier
        // selection. Show is modal, so the answer is there on the next line.
        Ctx().lngSelId = 0;
        GetForm("frmSearchDoc").Show(vbModal);
        if (Ctx().lngSelId <= 0) return;
        if (!ShowDocOf(Ctx().lngSelId)) return;
        // The quotation was picked outside the up and down steps, so the walk in progress is
        // closed. This and the change to Viewing happen only once the quotation is really on the
        // screen.
        walk_.Close();
        SetState(DocState::Viewing);
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(CmdSearch Click) ", e);
    }
}

void frmQuatation::Edit() {
    try {
        // The password is asked only if the context does not already permit editing and deleting;
        // a refusal leaves everything unchanged.
        if (!Ctx().blnEdtDelOk && !AskEditDelPassword(document::CurrentDocScope().userId)) return;
        walk_.Close();
        SetState(DocState::Editing);
        newDoc_ = false;
        // Puts back the stored number, so that a number typed over in the meantime is not taken
        // into the edit.
        const auto saved =
            document::SavedDocNumber(document::CurrentDocFiles().cnTrn, document::kSP, lngTrnId);
        TxtDocPrefix.SetText(saved.prefix);
        TxtDocNo.SetText(std::to_string(saved.docNo));
        DTPDate.SetFocus();
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(CmdEdit Click) ", e);
    }
}

void frmQuatation::Delete() {
    try {
        if (!Ctx().blnEdtDelOk && !AskEditDelPassword(document::CurrentDocScope().userId)) return;
        // The stored number is shown before the question, so the user confirms the quotation that
        // lngTrnId will delete.
        const auto saved =
            document::SavedDocNumber(document::CurrentDocFiles().cnTrn, document::kSP, lngTrnId);
        TxtDocPrefix.SetText(saved.prefix);
        TxtDocNo.SetText(std::to_string(saved.docNo));
        if (MsgBox("Are you sure to delete the bill?", vbYesNo + vbQuestion, "") != vbYes) return;
        try {
            sales::DeleteQuotation(document::CurrentDocFiles().cnTrn, lngTrnId);
        } catch (const std::exception& e) {
            // Rolled back: the quotation stays as shown.
            if (!ShowLockClash(e)) ShowLibraryInfoBox("(DelData) ", e);
            return;
        }
        ClearToIdle();
        cmdUp.SetFocus();
        // The series is read again so that the steps no longer meet the deleted quotation. Failed
        // or declined deletions return earlier and keep the walk as it is.
        walk_.Reread();
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(CmdDelete Click) ", e);
    }
}

void frmQuatation::Print(double net) {
    Ctx().intCurDocId = sales::kQuotation;
    // Without a registered print form, the call ends silently; a save made just before still
    // stands.
    if (!IsFormRegistered("RptQuotBill")) return;
    auto& dialog = Get<RptQuotBill>("RptQuotBill");
    // Must be set before Show, which is modal and returns only when the dialog has closed.
    dialog.dblQtnNet = net;
    dialog.Show(vbModal);
}
