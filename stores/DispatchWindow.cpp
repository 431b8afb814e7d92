/*
 * Carries a dispatch note between the window's boxes, its line grid and the stores functions that
 * number, load, check and save it. Loaded or picked lines go through ShowLines, which refills the
 * grid and its net; a typed cell goes through CommitCell and a list choice through WriteListText,
 * and both update the row's related columns. HeadFromWindow and SaveTyped take the note back to
 * storage. cols_ tells where each figure sits in the kind's grid, shown_ supplies the ids no box
 * holds, and papers_ names the paper boxes, which are passed over until SetPapers has run.
 */
#include "stores/DispatchWindow.h"

#include <algorithm>

#include "document/core/DocNumbers.h"
#include "document/core/RefusalBox.h"
#include "document/core/SaveRunner.h"
#include "document/frames/StockLines.h"
#include "links/LinkRows.h"
#include "links/frmPrdOrdSel.h"
#include "masters/Lookups.h"
#include "platform/base/Text.h"
#include "platform/ui/Input.h"
#include "platform/ui/LineColumns.h"
#include "rules/Stock.h"
#include "shell/FormValues.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "shell/QAUtil01.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"
#include "shell/frmEdtDelPass.h"
#include "stores/Dispatch.h"
#include "stores/DispatchPicker.h"

using namespace ui;

// The base is built before the member, so intDocId can be read here; the two agree until an opener
// names another kind.
OpenerKindWindow::OpenerKindWindow(std::string formName, StockDocSetup setup, GridCols cols)
    : DispatchWindow(std::move(formName), std::move(setup), std::move(cols)), intLocDocId(intDocId) {}

bool OpenerKindWindow::SetMember(std::string_view name, long value) {
    if (name == "intLocDocId") {
        intLocDocId = static_cast<int>(value);
        // The shared dispatch code works with intDocId and not with this class's field, so the
        // kind is handed to AssignId as well.
        AssignId(intLocDocId);
        return true;
    }
    return StockDocWindow::SetMember(name, value);
}

void DispatchWindow::SetPapers(const PaperBoxes& papers) {
    papers_ = papers;
    for (TextBox* t : {papers.orderNo, papers.lrNo, papers.vehNo})
        if (t) t->SetMaxLength(20);
    if (papers.transport) papers.transport->SetMaxLength(50);
    // The handler captures t by value because the loop variable is gone by the time the box gets
    // the focus.
    for (TextBox* t : {papers.orderNo, papers.lrNo, papers.vehNo, papers.transport, papers.remark})
        if (t) t->GotFocus = [t] { SelectAllText(*t); };
    if (papers.net) papers.net->SetTag("val");
}

long DispatchWindow::NextNumber(std::string_view prefix) const {
    return stores::NextDispatchNo(Files(), Scope(), intDocId, prefix);
}

long DispatchWindow::FindNumber(std::string_view prefix, long docNo) const {
    return stores::FindDispatch(Files(), Scope(), intDocId, prefix, docNo);
}

// True means the number is refused and the user has been told; false lets it stand.
bool DispatchWindow::RefuseNewNumber(std::string_view prefix, long docNo) {
    if (!stores::NumberInOtherKind(Files(), Scope(), intDocId, prefix, docNo)) return false;
    MsgBox("This number is found in other document with common series.", vbInformation,
           "Informative message");
    return true;
}

bool DispatchWindow::EditDispatch(int guardKind) {
    if (RefuseLinkedEdit(Linked())) return false;
    // The password question is passed in as a function, so it is put only if OpenSavedForEdit gets
    // as far as calling it. Every refusal returns before StartEdit, so a refused note does not
    // enter edit.
    const auto saved = OpenSavedForEdit(
        Files(), Scope(), guardKind, lngTrnId, [this] { return AskEditDelPassword(Scope().userId); },
        "Informative message");
    if (!saved) return false;
    StartEdit();
    ShowSavedForEdit(*this, *saved);
    return true;
}

void DispatchWindow::LoadLinkedLines(int docId, const std::string& linkedCaption, Control& focusAfter) {
    // ShowGrid sets this flag only when lines came, so a value left from an earlier draw would
    // look like a fresh result.
    blnLinesFromLink = false;
    DrawFromLink(
        *this, docId, [&] { SetCaption(linkedCaption); }, focusAfter);
}

stores::Dispatch DispatchWindow::HeadFromWindow(const TextBox& who) const {
    stores::Dispatch d;
    d.head = TypedHead(who, strDocStts);
    d.partyCode = who.Text();
    // Both readers turn a missing box into an empty value, so the same code serves windows with
    // different papers.
    const auto text = [](const TextBox* box) { return box ? box->Text() : std::string(); };
    const auto day = [](const DatePicker* picker) { return picker ? picker->Value() : kv::Date{}; };
    const PaperBoxes& b = papers_;
    d.orderNo = text(b.orderNo);
    d.orderDate = day(b.orderDate);
    d.invNo = text(b.invNo);
    d.invDate = day(b.invDate);
    d.dcNo = text(b.dcNo);
    d.dcDate = day(b.dcDate);
    d.lrNo = text(b.lrNo);
    d.lrDate = day(b.lrDate);
    d.vehNo = text(b.vehNo);
    d.transport = text(b.transport);
    d.remark = text(b.remark);
    // These ids are not typed anywhere in the window, so shown_ must belong to the note on screen
    // or the save would carry another note's links.
    d.sf1Id = shown_.sf1Id;
    d.mdlDefMId = shown_.mdlDefMId;
    d.lnkTrn1Id = shown_.lnkTrn1Id;
    // A new note takes the window's current lngAgQDefId, while a saved one keeps the value it was
    // shown with.
    d.agQDefId = d.head.isNew ? lngAgQDefId : shown_.agQDefId;
    return d;
}

void DispatchWindow::ShowHead(const stores::Dispatch& d, TextBox& who, ComboBox& whoName) {
    Showing(d.head.key, d.head.docPref, d.head.docNo);
    TxtDocPrefix.SetText(d.head.docPref);
    txtDocNo.SetText(std::to_string(d.head.docNo));
    // A date the note does not hold leaves its box as it is.
    const auto date = [](DatePicker* picker, const kv::Date& day) {
        if (picker && day != kv::Date{}) picker->SetValue(day);
    };
    // Unlike a date, an empty text is written too, so nothing of the note shown before stays in
    // the box.
    const auto text = [](TextBox* box, const std::string& s) {
        if (box) box->SetText(s);
    };
    date(&dtpDate, d.head.docDate);
    who.SetText(d.partyCode);
    who.SetTag(std::to_string(d.head.partyId));
    SetComboValue(whoName, d.head.partyId, "");
    const PaperBoxes& b = papers_;
    text(b.orderNo, d.orderNo);
    date(b.orderDate, d.orderDate);
    text(b.invNo, d.invNo);
    date(b.invDate, d.invDate);
    text(b.dcNo, d.dcNo);
    date(b.dcDate, d.dcDate);
    text(b.lrNo, d.lrNo);
    date(b.lrDate, d.lrDate);
    text(b.vehNo, d.vehNo);
    text(b.transport, d.transport);
    text(b.remark, d.remark);
}

// text comes in as typed and goes out as the cell is to hold it; false means the entry is not
// accepted.
bool DispatchWindow::CommitCell(int row, int col, std::string& text) {
    if (text.empty()) {
        // An emptied editor empties the code's line and the kind's own
        // columns; any other cell stays as it was.
        if (col == cols_.code) return PutProductCode(row, text);
        const auto& emptied = cols_.emptiedByBlank;
        // Putting the cell's present text back into text is what undoes the emptying.
        if (std::find(emptied.begin(), emptied.end(), col) == emptied.end()) text = Fg.TextMatrix(row, col);
        return true;
    }
    if (col == cols_.code) return PutProductCode(row, text);
    if (col == cols_.packs) {
        text = kv::NumberToText(kv::Val(text));
        return true;
    }
    if (col == cols_.qty) return PutQuantity(row, text);
    // A column the grid lacks is -1 and equals no real column, so its branch is never taken.
    if (col == cols_.qty2) return PutConvQuantity(row, text);
    if (col == cols_.rate || col == cols_.amount) return PutRateOrAmount(row, col, text);
    return true;
}

// A blank passes without a look at the list, because WriteListText takes a blank name as the order
// to empty the row's product.
bool DispatchWindow::CheckListText(int row, int col, const std::string& text) {
    return text.empty() || StockDocWindow::CheckListText(row, col, text);
}

void DispatchWindow::WriteListText(int row, int col, const std::string& text) {
    if (col == cols_.name) {
        if (text.empty())
            EmptyProduct(row);
        else
            PutProductByName(row, text);
    } else if (col == cols_.unit) {
        // The text column and the id column are passed together, so that one choice can set the
        // pair.
        PutUnit(row, cols_.unit, cols_.unitId, text);
    } else if (col == cols_.method) {
        PutPack(row, cols_.method, cols_.packId, text);
    }
}

bool DispatchWindow::LoadDoc(long key) {
    // An unknown key returns false before ShowDoc, leaving the window as it was.
    const auto d = stores::LoadDispatch(Files(), Scope(), key);
    if (!d) return false;
    ShowDoc(*d);
    return true;
}

// ---- the line grid ---------------------------------------------------------------------

void DispatchWindow::ShowLines(const std::vector<stores::DispatchLine>& lines) {
    // An editor still open belongs to a row that is about to be replaced.
    Fg.CancelEdit();
    LineTable().ShowLines(Fg, lines);
    // Grid row 1 shows lines[0], as row 0 is the heading. ShowLine comes after the table has made
    // and filled the rows, so it can add to them.
    for (int row = 1; row <= static_cast<int>(lines.size()); ++row) ShowLine(row, lines[row - 1]);
    Fg.SetTextMatrix(LastRow(), 0, std::to_string(LastRow()));
    ShowNet();
}

// The net is summed afresh from the cells, so every change of an amount must reach its cell before
// this runs. Amounts 10.40 and 10.40 make dblTotal 20.8, while a label with netDecimals 0 shows a
// whole figure. The total is kept even where there is no label.
void DispatchWindow::ShowNet() {
    dblTotal = 0;
    for (int row = 1; row < Fg.Rows(); ++row) dblTotal += kv::Val(Fg.TextMatrix(row, cols_.amount));
    if (papers_.net) papers_.net->SetCaption(FormatDec(dblTotal, cols_.netDecimals));
}

bool DispatchWindow::RefuseKeyOn(int col, int keyAscii) {
    // Return changes no text, so it is let through even on a locked column.
    if (keyAscii == vbKeyReturn) return false;
    const bool product = col == cols_.code || col == cols_.name;
    if (product && ProductLocked()) return true;
    if (!blnLinked) return false;
    if (col == cols_.amount || (product && cols_.linkedLocksProduct)) return true;
    // On a linked note the rate opens by password, so the key is refused when the password is not
    // given.
    if (col == cols_.rate) return !AskEditDelPassword(Ctx().intUserId);
    return false;
}

// The tests go by column position: what lies right of the name needs a product, and the unit and
// what lies right of it need a quantity above 0 as well. With a product and quantity 0, the
// quantity can be edited if it stands left of the unit, but the unit cannot. A grid laid out in
// another order would get the wrong refusals.
bool DispatchWindow::RefuseEditOn(int row, int col) {
    const char* refusal = nullptr;
    if (col > cols_.name && !HasProduct(row))
        refusal = "Please select the product first.";
    else if (col >= cols_.unit && !(kv::Val(Fg.TextMatrix(row, cols_.qty)) > 0))
        refusal = "Quantity can not be zero.";
    if (!refusal) return false;
    MsgBox(refusal, vbInformation, "Validation message");
    return true;
}

bool DispatchWindow::CheckGridRow(int row) {
    // The heading and a row past the end hold no line to check, so they count as passed.
    if (row < 1 || row >= Fg.Rows()) return true;
    return Passes(*this, CheckLine(Line(row)));
}

void DispatchWindow::ProductCodeTaken(int row, const masters::ProductRef& p) {
    // By code the product, its unit and stock only; quantity, rate and the
    // second unit come with the name list.
    lngPrdId = p.id;
    Fg.SetTextMatrix(row, cols_.prdId, std::to_string(p.id));
    Fg.SetTextMatrix(row, cols_.name, p.name);
    // A grid without a stock column skips the stock query altogether.
    if (cols_.stock >= 0) {
        const auto& c = Ctx();
        Fg.SetTextMatrix(row, cols_.stock,
                         NumberCell(GetStock(dtpDate.Value(), dtpDate.Value(), p.id, c.cnTrn, "CL",
                                             static_cast<std::int16_t>(c.intNewId),
                                             static_cast<std::int16_t>(c.intOldId), ShowNotice),
                                    -1));
    }
    Fg.SetTextMatrix(row, cols_.unitId, std::to_string(p.unitId));
    Fg.SetTextMatrix(row, cols_.unit, p.unitName);
    // The kind's own columns come after the shared ones, so an override can read the product's id
    // and unit from the row.
    ProductTaken(row, p);
    AddTrailingRow();
}

void DispatchWindow::PutProductByName(int row, const std::string& name) {
    const auto p = masters::FindProductByName(Files().cnMst, Scope().newId, name);
    // A name that finds no product leaves the row and lngPrdId untouched.
    if (!p) return;
    lngPrdId = p->id;
    const kv::Date date = dtpDate.Value();
    // Filled once: another product starts again from one piece at the proposed
    // rate and keeps the line's pack and remark.
    const double rate =
        stores::ProposedRate(Files(), Scope(), date, p->id, static_cast<long>(kv::Val(TxtParty.Tag())),
                             RateSource(), true, ShowNotice);
    // The entry columns set by ColumnsOf do not include the name, so it is written here.
    Fg.SetTextMatrix(row, cols_.name, name);
    FillProductLine(Fg, row, cols_.entry, Files(), Scope(), date, *p, rate);
    ProductTaken(row, *p);
    // Filling by name changes the row's amount, so the net is made again; taking a product by its
    // code leaves the amount alone and needs no such step.
    ShowNet();
    AddTrailingRow();
}

bool DispatchWindow::PutRateOrAmount(int row, int col, std::string& text) {
    // The rule works on a copy of the row, so a refused figure returns false with the grid
    // unchanged.
    stores::DispatchLine l = Line(row);
    const double value = kv::Val(text);
    const auto refusal =
        col == cols_.rate ? stores::PutDispatchRate(l, value) : stores::PutDispatchAmount(l, value);
    if (refusal) return false;
    // Rate and amount are both written back, since a change to one can move the other. text is
    // then read from the cell, so the editor ends with the same two decimals as the grid: 12.5
    // typed becomes 12.50.
    Fg.SetTextMatrix(row, cols_.rate, FormatDec(l.rate, 2));
    Fg.SetTextMatrix(row, cols_.amount, FormatDec(l.amount, 2));
    text = Fg.TextMatrix(row, col);
    ShowNet();
    return true;
}

double DispatchWindow::StockLeft(int row, long prdId, bool earlierOnly) const {
    double taken = 0;
    // The row's own quantity is left out, so the caller can compare it with the result. If rows 1
    // to 3 hold 5, 3 and 2 of the same product, row 2 finds 7 taken, or 5 with earlierOnly, where
    // the scan stops above it.
    for (int r = 1; r < Fg.Rows() && (!earlierOnly || r < row); ++r)
        if (r != row && static_cast<long>(kv::Val(Fg.TextMatrix(r, cols_.prdId))) == prdId)
            taken += kv::Val(Fg.TextMatrix(r, cols_.qty));
    // Only the date and sf1Id are filled in, and the id is what ties the query to the note's own
    // saved issue.
    stores::Dispatch d;
    d.head.docDate = dtpDate.Value();
    d.sf1Id = shown_.sf1Id;
    // The figure passes through a text without decimals, so the result is a whole number.
    return kv::Val(FormatDec(stores::DispatchStock(Files(), Scope(), d, prdId, taken), 0));
}

// ---- the save ---------------------------------------------------------------------------

std::optional<stores::Dispatch> DispatchWindow::SaveTyped(
    const stores::Dispatch& typed, const std::function<void(const std::exception&, long)>& failed) {
    // Declared outside the function given to RunSave, which fills it, so that the saved note is
    // still there to return.
    stores::Dispatch saved;
    if (!RunSave(*this, "", typed.head.key,
                 [&] { saved = stores::SaveDispatch(Files(), Scope(), typed, switches_); },
                 {.otherwise = [&](const std::exception& e) {
                     // An empty function tests false, so a caller that passes no handler gets the
                     // standard failure message.
                     if (failed)
                         failed(e, typed.head.key);
                     else
                         ShowDispatchFailure(e, typed.head.key);
                 }}))
        return std::nullopt;
    // The number is taken from the saved note and not from the typed one, so the box shows what
    // was stored. shown_ is not set here; the caller has the returned note for that.
    txtDocNo.SetText(std::to_string(saved.head.docNo));
    return saved;
}

bool DispatchWindow::PassesDispatchChecks(const stores::Dispatch& d, const stores::DispatchChecks& checks) {
    return PassesSaveChecks(*this, [&] {
        return stores::CheckDispatch(Files(), Scope(), d, checks, blnHeaderRequired, switches_, AskQuestion);
    });
}

bool DispatchWindow::PassesStockCheck(const std::function<document::Check()>& check) {
    document::Check refusal;
    try {
        refusal = check();
    } catch (const std::exception& e) {
        // A check that throws counts as a refusal, so a save does not go ahead on stock that could
        // not be worked out.
        ShowLibraryInfoBox("(Stock check) ", e, "Information Message");
        return false;
    }
    if (!refusal) return true;
    // A refusal without text still stops the save, only without a message box.
    if (!refusal->text.empty()) MsgBox(refusal->text, refusal->icon, refusal->title);
    // The refusal's line counts from 1 like the grid's rows; a number outside the grid leaves the
    // current cell where it is. Row and column are set first because the colour goes to the
    // current cell.
    if (refusal->line >= 1 && refusal->line < Fg.Rows()) {
        Fg.SetRow(refusal->line);
        Fg.SetCol(cols_.qty);
        Fg.SetCellBackColor(0xFFFFC0);  // light cyan
    }
    return false;
}

void DispatchWindow::ShowGrid(ProgressBar&) {
    // The picks are read from the picker window itself, so it must still hold them when this runs.
    const stores::DrawnLines drawn = stores::LinesFromPicked(
        Files(), Ctx().cnDatSet, Scope(), intDocId, dtpDate.Value(),
        static_cast<long>(kv::Val(TxtParty.Tag())), RateSource(),
        stores::PickedLines(Get<frmPrdOrdSel>("frmPrdOrdSel")), {},
        [](const std::exception& e) { ShowLibraryInfoBox("(Displaying body) ", e, "Informative message"); },
        ShowNotice);
    // A pick that yields no lines sets neither flag, so a note does not become linked by it,
    // although ShowLines still clears the grid.
    if (!drawn.lines.empty()) blnLinesFromLink = blnLinked = true;
    ShowLines(drawn.lines);
    const stores::DrawnRefs& refs = drawn.refs;
    const PaperBoxes& b = papers_;
    // Each date goes with its number box, so a window without the number box skips both. Vehicle
    // and transport have no date and pass nullptr or leave the date out.
    if (b.orderNo) stores::ShowRef(*b.orderNo, b.orderDate, refs.orderNo, refs.orderDate);
    if (b.invNo) stores::ShowRef(*b.invNo, b.invDate, refs.invNo, refs.invDate);
    if (b.dcNo) stores::ShowRef(*b.dcNo, b.dcDate, refs.dcNo, refs.dcDate);
    if (b.lrNo) stores::ShowRef(*b.lrNo, b.lrDate, refs.lrNo, refs.lrDate);
    if (b.vehNo) stores::ShowRef(*b.vehNo, nullptr, refs.vehNo);
    if (b.transport) stores::ShowRef(*b.transport, nullptr, refs.transport);
}
