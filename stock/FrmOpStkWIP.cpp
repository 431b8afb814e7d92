/*
 * Edits opening stock in a grid, with a party as well when intDecide is 2. Show loads the products
 * of the chosen groups and their stored opening lines into shown_ and the grid; Save checks
 * shown_, reads the grid back through Doc and stores the lines together with removed_. Reset
 * clears that state and turns Save off, so each save needs a Show before it. ShowDoc and Doc share
 * one row layout: a heading row, the lines, and a blank row at the end.
 */
#include "stock/FrmOpStkWIP.h"

#include <algorithm>

#include "document/core/DocContext.h"
#include "document/core/RefusalBox.h"
#include "document/core/SaveRunner.h"
#include "masters/Lookups.h"
#include "platform/base/Text.h"
#include "platform/db/Error.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Layout.h"
#include "rules/MasterHelpers.h"
#include "rules/SaveFailure.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "shell/WorkingContext.h"
#include "stock/ProductTree.h"
#include "stock/RptStock.h"

using namespace ui;
namespace os = opening_stock;

FrmOpStkWIP::FrmOpStkWIP() : DocFrame("FrmOpStkWIP") {
    SetCaption("Opening Stock");
    SetKeyPreview(true);
    SetupGrid();
    using namespace layout;
    SetLayout(Column({
        Row({Field(lblMnGrp, cboMnGrp), Field(lblSubGrp, cboSubGrp), Item(cmdShow)}),
        Row({Field(lblParty, TxtParty), Item(CboParty)}),
        Fill(Fg),
        Row({Item(CboSrchPrd), Item(CmdSearch), Stretch(), Field(lblTot, lblTotQty), Item(LblTotAmt)}),
        Row({Item(pic), Item(pg)}),
        Buttons({Item(CmdSave), Item(CmdPrint), Item(CmdClose)}),
    }));
    // Lets the user close the form even while a box holds text that its Validate handler would
    // refuse.
    CmdClose.SetCausesValidation(false);

    TxtParty.GotFocus = [this] { SelectAllText(TxtParty); };
    for (ComboBox* list : {&cboMnGrp, &cboSubGrp, &CboParty, &CboSrchPrd}) {
        // The pointer is captured by value, so each handler keeps its own list after the loop has
        // moved on.
        list->GotFocus = [list] { list->SetDroppedDown(true); };
        list->LostFocus = [list] { list->SetDroppedDown(false); };
    }
    // A party that cannot be found sets Cancel, which keeps the focus in the box until it is
    // corrected.
    TxtParty.Validate = [this](bool& Cancel) { Cancel = !PartyByCode(party_); };
    CboParty.Validate = [this](bool& Cancel) { Cancel = !PartyByName(party_); };
    cboMnGrp.Validate = [this](bool&) { cboMnGrp_Validate(); };
    // Typing and picking from the list arrive as different events, so both have to update the
    // Search button.
    CboSrchPrd.Change = [this] { CmdSearch.SetEnabled(!CboSrchPrd.Text().empty()); };
    CboSrchPrd.Click = [this] { CmdSearch.SetEnabled(!CboSrchPrd.Text().empty()); };
    CboSrchPrd.Validate = [this](bool& Cancel) { CboSrchPrd_Validate(Cancel); };

    cmdShow.Click = [this] { cmdShow_Click(); };
    CmdSave.Click = [this] { CmdSave_Click(); };
    CmdPrint.Click = [this] { CmdPrint_Click(); };
    CmdClose.Click = [this] { CmdClose_Click(); };
    CmdSearch.Click = [this] { CmdSearch_Click(); };
}

// Lets a caller set intDecide by its name. Any other name returns false and changes nothing.
bool FrmOpStkWIP::SetMember(std::string_view name, long value) {
    if (name != "intDecide") return false;
    intDecide = static_cast<int>(value);
    return true;
}

void FrmOpStkWIP::Form_Load() {
    Move(0, 0, 11875, 7275);
    ::SetEnabled({&CmdSave, &CmdPrint, &CmdClose}, true);
    removed_.clear();
    const auto& c = Ctx();
    // The lists are filled under one guard: the first database error shows its message and skips
    // the lists after it, and the form is still reset.
    try {
        AddComboItems(CmbUnit, masters::UnitList(c.cnMst));
        for (const auto& g : stock::ProductGroupTree(c.cnMst, c.intNewId))
            AddComboItem(cboMnGrp, g.name, static_cast<long>(g.id));
        AddComboItems(CboParty,
                      masters::AccountNames(c.cnMst, c.intNewId, masters::Only(masters::kPartyKinds)));
    } catch (const db::Error& e) {
        MsgBox("Populating " + std::to_string(e.number()) + " " + e.what(), vbInformation,
               "Information Message");
    }
    Reset();
}

void FrmOpStkWIP::Form_KeyPress(int& KeyAscii) {
    const Control* active = ActiveControl();
    // An apostrophe is dropped in these three boxes and goes no further; other keys are left to
    // DocFrame.
    if (KeyAscii == '\'' && (active == &CboSrchPrd || active == &TxtParty || active == &CboParty)) {
        KeyAscii = 0;
        return;
    }
    DocFrame::Form_KeyPress(KeyAscii);
}

// Save off until the next Show; the grid empty with one line.
void FrmOpStkWIP::Reset() {
    ::SetEnabled({&CmdClose, &CmdPrint}, true);
    CmdSave.SetEnabled(false);
    // The cell editors float over the grid, so they are hidden before the rows beneath them are
    // cleared.
    for (Control* editor : std::initializer_list<Control*>{&txtGrid, &cmbPrd, &CmbUnit})
        editor->SetVisible(false);
    ResetGrid();
    removed_.clear();
    // With shown_ empty, CmdSave_Click returns without saving even if it is called.
    shown_.reset();
    ShowTotals();
    CboSrchPrd.Clear();
    CmdSearch.SetEnabled(false);
}

// Gives 0 unless the form works by party, so a Tag left over in the party box cannot reach a load
// or a save.
long FrmOpStkWIP::PartyId() const {
    if (intDecide != 2) return 0;
    return static_cast<long>(kv::Val(TxtParty.Tag()));
}

// ---- party and groups ----

void FrmOpStkWIP::cboMnGrp_Validate() {
    if (cboMnGrp.ListIndex() < 0) return;
    const long mainId = cboMnGrp.ItemData(cboMnGrp.ListIndex());
    const auto& c = Ctx();
    try {
        for (const auto& g : stock::ProductGroupTree(c.cnMst, c.intNewId)) {
            if (g.id != mainId || g.subs.empty()) continue;
            cboSubGrp.Clear();
            for (const auto& s : g.subs) AddComboItem(cboSubGrp, s.name, static_cast<long>(s.id));
        }
    } catch (const db::Error& e) {
        MsgBox("Populating " + std::to_string(e.number()) + " " + e.what(), vbInformation,
               "Information Message");
    }
}

// ---- Show, Save, Print, Close ----

void FrmOpStkWIP::cmdShow_Click() {
    Reset();
    pic.SetCaption("Now loading products...");
    const auto& c = Ctx();
    // An id of 0 stands for no group chosen; when both ids are 0, ProductList is told that the
    // products are not limited to a group.
    const long mainId = cboMnGrp.ListIndex() >= 0 ? cboMnGrp.ItemData(cboMnGrp.ListIndex()) : 0;
    const long subId = cboSubGrp.ListIndex() >= 0 ? cboSubGrp.ItemData(cboSubGrp.ListIndex()) : 0;
    cmbPrd.Clear();
    productList_.clear();
    try {
        const auto products = os::GroupProducts(c.cnMst, c.intNewId, mainId, subId);
        for (const auto& p : products) AddComboItem(cmbPrd, p.name, p.id);
        productList_ = os::ProductList(products, mainId == 0 && subId == 0);
        pg.SetMin(1);
        // The maximum is held at 2 or more, so that the bar keeps a range above its minimum of 1
        // even with one product or none.
        pg.SetMax(std::max<double>(static_cast<double>(products.size()), 2));
    } catch (const db::Error& e) {
        MsgBox("Populating " + std::to_string(e.number()) + " " + e.what(), vbInformation,
               "Information Message");
    }
    // Nothing to show: the form stays as Reset left it, with Save off.
    if (productList_.empty()) return;

    pic.SetCaption("Displaying op stock...");
    try {
        auto files = document::CurrentDocFiles();
        // Keeps the loaded state as well as showing it, since the later check and save both work
        // from shown_.
        shown_ =
            os::ShowOpeningStock(files, document::CurrentDocScope(), intDecide == 2, PartyId(), productList_);
    } catch (const db::Error& e) {
        MsgBox("(Displaying) " + std::string(e.what()), vbInformation, "Information message");
        return;
    }
    pg.SetMin(1);
    pg.SetMax(std::max<double>(static_cast<double>(shown_->lines.size()), 2));
    ShowDoc(shown_->lines);
    if (!shown_->lines.empty()) pg.SetValue(static_cast<double>(shown_->lines.size()));
    pic.SetCaption("Display stock completed.");
    // Reached only after the lines have loaded and been displayed, so a failed load leaves Save
    // off.
    CmdSave.SetEnabled(true);
}

void FrmOpStkWIP::CmdSave_Click() {
    // Closes an open cell editor first, so that Doc reads a grid that is no longer being edited.
    Fg.CancelEdit();
    if (!shown_) return;
    const bool party = intDecide == 2;
    // The check comes before the grid is read and the save begins; a refusal is shown to the user
    // and leaves the grid and removed_ untouched.
    if (const auto refusal = os::CheckOpeningSave(*shown_, party, PartyId())) {
        ShowRefusal(*this, *refusal);
        return;
    }
    const auto lines = Doc();
    // Rolled back on a failure; the grid keeps what the user typed.
    if (!RunSave(*this, "Saving: ", std::nullopt, [&] {
            os::SaveOpeningStock(document::CurrentDocFiles(), document::CurrentDocScope(), *shown_, party,
                                 PartyId(), lines, removed_);
        }))
        return;
    MsgBox("Records Saved.", vbInformation, "");
    // Clears the grid after a save, so further changes start from a new Show of the stored lines.
    Reset();
}

void FrmOpStkWIP::CmdPrint_Click() {
    // The document kind is set in the shared context before the report form is created. The form
    // gets the product list of the last Show and the current party.
    Ctx().intCurDocId = static_cast<std::int16_t>(os::kOpeningKind);
    try {
        auto report = std::dynamic_pointer_cast<RptStock>(NewForm("RptStock"));
        report->lngPrtyId = PartyId();
        report->strPrdIds = productList_;
        report->Show(vbModal);
    } catch (const std::exception& e) {
        // Only a database error carries a number; other failures are reported with 0.
        const auto* d = dynamic_cast<const db::Error*>(&e);
        MsgBox("Printing " + std::to_string(d ? d->number() : 0) + " " + e.what(), vbInformation,
               "Information Message");
    }
}

void FrmOpStkWIP::CmdClose_Click() {
    CloseAsked("Are you sure to Quit?", vbYesNo + vbQuestion + vbDefaultButton2, "");
}

// ---- the document ----

std::vector<os::Line> FrmOpStkWIP::Doc() const {
    std::vector<os::Line> lines;
    // Skips the heading in row 0 and the blank last row: with 5 rows, rows 1 to 3 are read. The
    // amount is not read, as it is only rate times quantity.
    for (int r = 1; r < Fg.Rows() - 1; ++r) {
        os::Line l;
        // An empty key cell reads as 0, the counterpart of ShowDoc, which leaves the cell blank
        // for a key that is not above 0.
        l.key = static_cast<long>(kv::Val(Fg.TextMatrix(r, colKey)));
        l.prdId = static_cast<long>(kv::Val(Fg.TextMatrix(r, colPrdId)));
        l.code = Fg.TextMatrix(r, colCode);
        l.name = Fg.TextMatrix(r, colName);
        l.qty = kv::Val(Fg.TextMatrix(r, colQty));
        l.unitId = static_cast<long>(kv::Val(Fg.TextMatrix(r, colUnitId)));
        l.unit = Fg.TextMatrix(r, colUnit);
        l.qty2 = kv::Val(Fg.TextMatrix(r, colQty2));
        l.unit2Id = static_cast<long>(kv::Val(Fg.TextMatrix(r, colUnit2Id)));
        l.unit2 = Fg.TextMatrix(r, colUnit2);
        l.rate = kv::Val(Fg.TextMatrix(r, colRate));
        lines.push_back(std::move(l));
    }
    return lines;
}

void FrmOpStkWIP::ShowDoc(const std::vector<os::Line>& lines) {
    Fg.CancelEdit();
    // Two rows more than the lines, for the heading and the blank entry row: 3 lines make 5 rows.
    Fg.SetRows(static_cast<int>(lines.size()) + 2);
    int r = 0;
    for (const os::Line& l : lines) {
        ++r;
        Fg.SetTextMatrix(r, colSr, std::to_string(r));
        Fg.SetTextMatrix(r, colCode, l.code);
        Fg.SetTextMatrix(r, colName, l.name);
        Fg.SetTextMatrix(r, colQty, FormatDec(l.qty, 2));
        Fg.SetTextMatrix(r, colUnit, l.unit);
        Fg.SetTextMatrix(r, colQty2, kv::NumberToText(l.qty2));
        Fg.SetTextMatrix(r, colUnit2, l.unit2);
        Fg.SetTextMatrix(r, colRate, FormatDec(l.rate, 2));
        // The amount is worked out from the line and not stored in it: 12 at a rate of 2.50 comes
        // to 30.
        Fg.SetTextMatrix(r, colAmt, FormatDec(l.rate * l.qty, 2));
        Fg.SetTextMatrix(r, colPrdId, std::to_string(l.prdId));
        Fg.SetTextMatrix(r, colUnitId, std::to_string(l.unitId));
        Fg.SetTextMatrix(r, colKey, l.key > 0 ? std::to_string(l.key) : "");
        Fg.SetTextMatrix(r, colUnit2Id, std::to_string(l.unit2Id));
        // Row numbers are held within the bar's current range, whatever range the caller has set.
        if (!lines.empty()) pg.SetValue(std::clamp<double>(r, pg.Min(), pg.Max()));
    }
    const int trailing = r + 1;
    // Resizing alone may leave old text in the last row, so its cells are emptied before it gets
    // its number; after 3 lines it is row 4.
    for (int c = 0; c < colCount; ++c) Fg.SetTextMatrix(trailing, c, "");
    Fg.SetTextMatrix(trailing, colSr, std::to_string(trailing));
    // The totals and the search list come last, once the rows are in place.
    ShowTotals();
    FillSearchList();
}
