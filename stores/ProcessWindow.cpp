/*
 * Runs a goods receipt window: it maps controls and grid to a Receipt and back, and drives load,
 * line entry, save, edit, delete and drawing lines from links. Doc() builds the receipt from the
 * controls and ShowDoc() does the reverse, keeping a copy in shown_ for the keys no control holds.
 * Cell entries pass through CommitCell or WriteListText, and the quantity rules themselves live in
 * the stores functions. Column numbers come from productCols_, so windows with different grids
 * share this code. ReadKindSettings supplies the settings that CheckDoc uses.
 */
#include "stores/ProcessWindow.h"

#include <algorithm>
#include "document/core/DocNumbers.h"
#include "document/core/RefusalBox.h"
#include "document/core/SaveRunner.h"
#include "document/frames/StockLines.h"
#include "links/LinkBoxes.h"
#include "links/LinkRows.h"
#include "links/frmPrdOrdSel.h"

#include "masters/Lookups.h"
#include "platform/base/Text.h"
#include "rules/LinkSteps.h"
#include "rules/SaveFailure.h"
#include "shell/FormValues.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "shell/QAUtil01.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"
#include "shell/frmEdtDelPass.h"
#include "stores/ReceiptSave.h"

using namespace ui;

ProcessWindow::ProcessWindow(std::string formName, StockDocSetup setup, std::string editErrorTitle,
                             ProductCols cols)
    : StockDocWindow(std::move(formName), std::move(setup)),
      productCols_(cols),
      editErrorTitle_(std::move(editErrorTitle)) {
    // The remark is missing from this list on purpose of length: it gets no limit of 20 here,
    // though it shares the select-on-focus handler below.
    for (TextBox* t : {&TxtOrderNo, &txtLRNo, &txtVehNo, &txtTnpt, &txtDCNo}) t->SetMaxLength(20);
    for (TextBox* t : {&TxtOrderNo, &txtDCNo, &txtLRNo, &txtVehNo, &txtTnpt, &txtRmk})
        t->GotFocus = [t] { SelectAllText(*t); };
    SetHeaderFields({&TxtOrderNo, &DTPOrderDate, &txtDCNo, &dtpDCDate, &txtLRNo, &DTPLRDate, &txtVehNo,
                     &txtTnpt, &txtRmk});
    // One heading row and one empty row for the first entry, already numbered.
    Fg.SetRows(2);
    Fg.SetTextMatrix(1, 0, "1");
}

// Builds the cell-to-field mapping for a window's column table. A window adds fields of its own
// through own, which go after the shared ones; a shared field missing here would be lost whenever
// lines pass through the grid.
std::vector<ui::LineField<stores::ReceiptLine>> ProcessWindow::ProductCols::Fields(
    std::initializer_list<ui::LineField<stores::ReceiptLine>> own) const {
    using stores::ReceiptLine;
    std::vector<ui::LineField<ReceiptLine>> fields{
        {0, &ReceiptLine::srNo},
        {code, &ReceiptLine::prdCode},
        {name, &ReceiptLine::prdName},
        {chlQty, &ReceiptLine::chlQty},
        {unit, &ReceiptLine::unitName},
        {recQty, &ReceiptLine::recQty},
        {rejQty, &ReceiptLine::rejQty},
        {accQty, &ReceiptLine::accQty},
        {unitId, &ReceiptLine::unitId},
        {prdId, &ReceiptLine::prdId},
        {decimals, &ReceiptLine::decimals},
        {lnkNew1Id, &ReceiptLine::lnkNew1Id},
    };
    fields.insert(fields.end(), own.begin(), own.end());
    return fields;
}

// Besides what the user sees, the ids and the quantity decimals go into cells too, because a line
// is read back from the grid. Quantities already typed in the row are not touched.
void ProcessWindow::PutProduct(int row, const masters::ProductRef& p) {
    const ProductCols& c = productCols_;
    Fg.SetTextMatrix(row, c.prdId, std::to_string(p.id));
    Fg.SetTextMatrix(row, c.code, p.code);
    Fg.SetTextMatrix(row, c.name, p.name);
    Fg.SetTextMatrix(row, c.decimals, std::to_string(stores::QtyDecimals(p.ext1)));
    Fg.SetTextMatrix(row, c.unitId, std::to_string(p.unitId));
    Fg.SetTextMatrix(row, c.unit, p.unitName);
}

// The product cells are filled before ProductByCode runs, so that step can rely on the row's
// product; the next entry row is added last.
void ProcessWindow::ProductCodeTaken(int row, const masters::ProductRef& p) {
    PutProduct(row, p);
    ProductByCode(row, p);
    AddTrailingRow();
}

void ProcessWindow::WriteListText(int row, int col, const std::string& text) {
    const ProductCols& c = productCols_;
    if (col == c.name) {
        if (text.empty()) {
            EmptyProduct(row);
            return;
        }
        const auto p = masters::FindProductByName(Files().cnMst, Scope().newId, text);
        // A name that matches no product leaves the row as it was.
        if (!p) return;
        PutProduct(row, *p);
        // Has to follow PutProduct, which writes the name from the product master; the text chosen
        // in the list is the one that stays.
        Fg.SetTextMatrix(row, c.name, text);
        ProductByName(row, *p);
        AddTrailingRow();
    } else if (col == c.unit) {
        PutUnit(row, c.unit, c.unitId, text);
    } else if (col == c.method && c.method >= 0) {
        PutPack(row, c.method, c.packId, text);
    }
}

// Handles one finished cell by the kind of its column, and text may come back changed. The code
// and value columns go through their own rules and can be refused; the others are at most
// reformatted and always accepted.
bool ProcessWindow::CommitCell(int row, int col, std::string& text) {
    const ProductCols& c = productCols_;
    const auto among = [col](const std::vector<int>& cols) {
        return std::ranges::find(cols, col) != cols.end();
    };
    if (col == c.code) return PutProductCode(row, text);
    if (among(c.values)) return PutValue(row, col, text);
    if (among(c.twoDecimals)) {
        if (!text.empty()) text = FormatDec(kv::Val(text), 2);
    } else if (col == c.packages) {
        // A count of packages is kept whole: the cell shows what a reopened receipt shows.
        if (!text.empty()) text = std::to_string(static_cast<long>(kv::Val(text)));
    }
    return true;
}

// A refusal without text still counts as one: the result is true, but no message appears.
bool ProcessWindow::Refused(const document::Check& refusal) const {
    if (refusal && !refusal->text.empty()) MsgBox(refusal->text, refusal->icon, refusal->title);
    return refusal.has_value();
}

// Stops before the last row, which is the empty one waiting for the next entry, so it never
// becomes a line of the receipt.
std::vector<stores::ReceiptLine> ProcessWindow::Lines() const {
    std::vector<stores::ReceiptLine> lines;
    for (int row = 1; row < LastRow(); ++row) lines.push_back(Line(row));
    return lines;
}

void ProcessWindow::ShowLines(const std::vector<stores::ReceiptLine>& lines) {
    // An open cell editor belongs to a row that is about to be replaced, so it is closed before
    // the new lines go in.
    Fg.CancelEdit();
    LineTable().ShowLines(Fg, lines);
    // Grid row 1 shows lines[0], as row 0 is the heading. ShowLine comes after the column table
    // and so has the last word on how a cell looks. The entry row below the lines then gets its
    // number.
    for (int row = 1; row <= static_cast<int>(lines.size()); ++row) ShowLine(row, lines[row - 1]);
    Fg.SetTextMatrix(LastRow(), 0, std::to_string(LastRow()));
}

// Rewrites all four quantities together, since a rule applied to one of them can change the
// others.
void ProcessWindow::ShowQuantities(int row, const stores::ReceiptLine& l) {
    const ProductCols& c = productCols_;
    for (auto [col, qty] : {std::pair{c.chlQty, l.chlQty}, std::pair{c.recQty, l.recQty},
                            std::pair{c.rejQty, l.rejQty}, std::pair{c.accQty, l.accQty}})
        Fg.SetTextMatrix(row, col, FormatDec(qty, static_cast<int>(l.decimals)));
}

// Relies on the order of the columns: everything right of the name needs a product, and everything
// right of the challan quantity also needs that quantity above zero. An empty challan cell counts
// as zero. Returns true when the edit was refused.
bool ProcessWindow::RefuseEditOn(int row, int col) {
    const char* refusal = nullptr;
    if (col > productCols_.name && !HasProduct(row))
        refusal = "Please select the product first.";
    else if (col > productCols_.chlQty && !(kv::Val(Fg.TextMatrix(row, productCols_.chlQty)) > 0))
        refusal = "Quantity can not be zero.";
    if (!refusal) return false;
    MsgBox(refusal, vbInformation, "Validation message");
    return true;
}

// An empty result tells the caller that the column holds no quantity.
std::optional<stores::QtyCol> ProcessWindow::QtyColOf(int col) const {
    const ProductCols& c = productCols_;
    if (col == c.chlQty) return stores::QtyCol::Challan;
    if (col == c.recQty) return stores::QtyCol::Received;
    if (col == c.rejQty) return stores::QtyCol::Rejected;
    if (col == c.accQty) return stores::QtyCol::Accepted;
    return std::nullopt;
}

// The linked flag matters for the challan quantity alone, and the conversion factor for rejected
// and accepted; the received quantity uses neither.
document::Check ProcessWindow::PutNoteQty(stores::ReceiptLine& l, stores::QtyCol q, double value, bool linked,
                                          double conv) {
    switch (q) {
        case stores::QtyCol::Challan:
            return stores::PutChallanQty(l, value, linked);
        case stores::QtyCol::Received:
            return stores::PutReceivedQty(l, value);
        case stores::QtyCol::Rejected:
            return stores::PutRejectedQty(l, value, conv);
        case stores::QtyCol::Accepted:
            return stores::PutAcceptedQty(l, value, conv);
    }
    return std::nullopt;
}

layout::Node ProcessWindow::PaperRows() {
    return layout::Column(
        {layout::Row({layout::Field(lblOrderNo, TxtOrderNo), layout::Field(lblOrderDate, DTPOrderDate),
                      layout::Field(lblDCNo, txtDCNo), layout::Field(lblDCDate, dtpDCDate)}),
         layout::Row({layout::Field(lblLRNo, txtLRNo), layout::Field(lblLRDate, DTPLRDate),
                      layout::Field(lblVehNo, txtVehNo), layout::Field(lblTnpt, txtTnpt)})});
}

// ForgetShown looks for the text "(Linked)" in the caption, so the wording has to stay the same in
// both places.
void ProcessWindow::ShowCaption(bool linked, const char* blanks) {
    SetCaption(linked ? Setup().caption + blanks + "(Linked)" : Setup().caption);
}

// ---- the kind ----------------------------------------------------------------------

void ProcessWindow::ReadKindSettings() {
    rules_ = stores::ReadEntryRules(Files(), Scope(), intDocId);
    blnHeaderRequired =
        IsDocValid(static_cast<std::int16_t>(Scope().newId), "1", static_cast<std::int16_t>(intDocId));
}

// ---- the receipt and the window ------------------------------------------------------

stores::Receipt ProcessWindow::Doc() const {
    // Built afresh from the controls on each call, so it reflects what is on screen and not what
    // was loaded.
    stores::Receipt r;
    r.head = TypedHead(TxtParty, strDocStts);
    r.partyCode = TxtParty.Text();
    r.orderNo = TxtOrderNo.Text();
    r.orderDate = DTPOrderDate.Value();
    r.dcNo = txtDCNo.Text();
    r.dcDate = dtpDCDate.Value();
    r.lrNo = txtLRNo.Text();
    r.lrDate = DTPLRDate.Value();
    r.vehNo = txtVehNo.Text();
    r.transport = txtTnpt.Text();
    r.remark = txtRmk.Text();
    r.lines = Lines();
    r.extras = Extras();
    // No control holds these keys. They come from the receipt last shown, so an edited one still
    // names the rows its earlier save posted beside it; after ForgetShown they are 0.
    r.sf1Id = shown_.sf1Id;
    r.mdlDefMId = shown_.mdlDefMId;
    r.lnkTrn1Id = shown_.lnkTrn1Id;
    r.agQDefId = lngAgQDefId;
    TakeBlock(r);
    return r;
}

void ProcessWindow::ShowDoc(const stores::Receipt& r) {
    Showing(r.head.key, r.head.docPref, r.head.docNo);
    TxtDocPrefix.SetText(r.head.docPref);
    txtDocNo.SetText(std::to_string(r.head.docNo));
    // A receipt without a date leaves the picker at the date it has.
    if (r.head.docDate != kv::Date{}) dtpDate.SetValue(r.head.docDate);
    TxtParty.SetText(r.partyCode);
    TxtParty.SetTag(std::to_string(r.head.partyId));
    SetComboValue(CboParty, r.head.partyId, "");
    ShowPapers(r);
    txtRmk.SetText(r.remark);
    strDocStts = r.head.status;
    // Status "2" marks a receipt drawn from links; it also decides the caption here and the
    // refusal in EditDoc.
    blnLinked = strDocStts == "2";
    lngAgQDefId = r.agQDefId;
    ShowCaption(blnLinked, "   ");
    ShowBlock(r);
    ShowLines(r.lines);
    ShowExtras(r.extras);
    // Keeps the whole receipt, as Doc() needs its posted keys for the next save.
    shown_ = r;
}

// Shared by ShowDoc and ShowGrid. An empty date is skipped, so the picker keeps its present date,
// while an empty text does clear its box.
void ProcessWindow::ShowPapers(const stores::Receipt& r) {
    auto date = [](DatePicker& picker, const kv::Date& d) {
        if (d != kv::Date{}) picker.SetValue(d);
    };
    TxtOrderNo.SetText(r.orderNo);
    date(DTPOrderDate, r.orderDate);
    txtDCNo.SetText(r.dcNo);
    date(dtpDCDate, r.dcDate);
    txtLRNo.SetText(r.lrNo);
    date(DTPLRDate, r.lrDate);
    txtVehNo.SetText(r.vehNo);
    txtTnpt.SetText(r.transport);
}

bool ProcessWindow::LoadDoc(long key) {
    const auto r = stores::LoadReceipt(Files(), Scope(), key);
    // Nothing has been shown yet at this point, so a failed load leaves the window as it was.
    if (!r) return false;
    ShowDoc(*r);
    return true;
}

void ProcessWindow::ForgetShown() {
    // Without this a new receipt would carry the posted keys of the one shown before.
    shown_ = {};
    ForgetLink();
    // Windows that answer ResetsCaption get the plain caption back each time, the others when the
    // linked mark is showing.
    if (ResetsCaption() || Caption().find("(Linked)") != std::string::npos) ShowCaption(false, "");
    ShowBlock({});
}

bool ProcessWindow::CheckGridRow(int row) {
    // The heading row and rows outside the grid have nothing to check and pass.
    if (row < 1 || row >= Fg.Rows()) return true;
    return Passes(*this, stores::CheckReceiptLine(Line(row), QcOnLines()));
}

// ---- save, edit and delete -----------------------------------------------------------

bool ProcessWindow::CheckDoc() {
    // The receipt is built inside the callback, so the check sees the controls as they are when it
    // runs.
    return PassesSaveChecks(
        *this, [this] { return stores::CheckReceipt(Files(), Scope(), Doc(), rules_, blnHeaderRequired); });
}

long ProcessWindow::SaveDoc(const stores::Receipt& r) {
    const stores::Receipt saved = stores::SaveReceipt(Files(), Scope(), r);
    // Shows the number the save returned, and the saved document's date becomes the working date
    // for what is entered next.
    txtDocNo.SetText(std::to_string(saved.head.docNo));
    Ctx().dtWorkDate = saved.head.docDate;
    return saved.head.key;
}

// The key stays 0 unless SaveDoc came to its end, so 0 tells the caller that no receipt was saved.
long ProcessWindow::WriteDoc() {
    long key = 0;
    RunSave(*this, "(Saving): ", lngTrnId, [&] { key = SaveDoc(Doc()); });
    return key;
}

void ProcessWindow::EditDoc() {
    // A receipt drawn from links is never edited, so its password is not asked.
    if (RefuseLinkedEdit(strDocStts == "2")) return;
    if (!AskEditDelPassword(Scope().userId)) return;
    EditSaved();
}

// Split from EditDoc so that a window with its own password rule can reuse it. The saved receipt
// is opened first; if that yields nothing, edit mode never starts. It is then shown from the
// stored state, not from what the window held.
void ProcessWindow::EditSaved() {
    const auto saved = OpenSavedForEdit(Files(), Scope(), intDocId, lngTrnId, {}, editErrorTitle_);
    if (!saved) return;
    StartEdit();
    ShowSavedForEdit(*this, *saved);
}

void ProcessWindow::RemoveDoc() {
    if (PasswordOnDelete() && !AskEditDelPassword(Scope().userId)) return;
    try {
        const document::DocFiles files = Files();
        // The prefix and number are read from the stored row, so the boxes name the receipt about
        // to be deleted even if something else was typed there.
        const document::SavedNumber number = document::SavedDocNumber(files.cnTrn, document::kSP, lngTrnId);
        TxtDocPrefix.SetText(number.prefix);
        txtDocNo.SetText(std::to_string(number.docNo));
        // Asked before the user confirms: a delete that the links don't allow ends here, with
        // nothing changed.
        if (!links::CheckBaseChange(files.cnTrn, files.cnMst, Scope().newId, "1", intDocId, lngTrnId,
                                    links::BaseChange::Delete))
            return;
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(Deleting) ", e, "Informative message");
        return;
    }
    if (MsgBox("Are you sure to delete the GRN?", vbYesNo + vbQuestion, "") != vbYes) return;
    // Deleted() runs only after the delete went through; otherwise the window stays on the
    // receipt.
    if (!RunSave(*this, "(Saving): ", lngTrnId, [&] { stores::DeleteReceipt(Files(), Scope(), lngTrnId); }))
        return;
    Deleted();
}

// ---- lines from links ----------------------------------------------------------------

void ProcessWindow::LoadFromLink() {
    DrawFromLink(
        *this, intDocId, [this] { ShowCaption(true, "  "); }, TxtOrderNo);
}

stores::ReceiptLine ProcessWindow::PickedLine(const FlexGrid& sel, int row) const {
    return DrawnLine(static_cast<long>(kv::Val(sel.TextMatrix(row, frmPrdOrdSel::selPrdId))),
                     kv::Val(sel.TextMatrix(row, frmPrdOrdSel::selQty)),
                     static_cast<long>(kv::Val(sel.TextMatrix(row, frmPrdOrdSel::selLnkNew1Id))));
}

stores::ReceiptLine ProcessWindow::DrawnLine(long prdId, double pending, long lnkNew1Id) const {
    // Neither a rate nor an offered quantity is handed on here; both go in as 0.
    return stores::LinkedLine(Files().cnMst, prdId, pending, 0, 0, lnkNew1Id);
}

void ProcessWindow::ShowGrid(ProgressBar&) {
    const document::DocFiles files = Files();
    auto& picker = Get<frmPrdOrdSel>("frmPrdOrdSel");
    FlexGrid& sel = picker.ArrSelPrd;
    // Starts from the typed receipt, so header values the source document doesn't supply are kept;
    // its lines are replaced by the picked ones.
    stores::Receipt r = Doc();
    r.lines.clear();
    try {
        for (int row = 1; row < sel.Rows(); ++row) {
            if (kv::Val(sel.TextMatrix(row, frmPrdOrdSel::selTicked)) != 1) continue;
            stores::ReceiptLine l = PickedLine(sel, row);
            l.srNo = static_cast<long>(r.lines.size()) + 1;
            r.lines.push_back(std::move(l));
        }
        // The header comes from the offer behind the first line; when lines come from several
        // documents, the first one decides.
        if (!r.lines.empty()) stores::TakeSourceHeader(files, Ctx().cnDatSet, r.lines.front().lnkNew1Id, r);
    } catch (const std::exception& e) {
        // After a failure the lines gathered so far are still shown below.
        ShowLibraryInfoBox("(Displaying body) ", e, "Informative message");
    }
    // With nothing ticked the flags keep their state, so an empty choice doesn't mark the receipt
    // as linked.
    if (!r.lines.empty()) blnLinesFromLink = blnLinked = true;
    // Only the papers and the lines go back to the window; number, date and party stay as typed,
    // and shown_ is not changed.
    ShowPapers(r);
    ShowLines(r.lines);
}
