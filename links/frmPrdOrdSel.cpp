/*
 * Lets the user tick pending lines of a chosen link and hands them to the calling document.
 * LoadFromLink drives it: frmSearchLink yields the link, the party goes into the Tag of
 * lblCustName, and PopListView reads that Tag and fills the list before the form is shown modally.
 * CommitTicks copies the ticks into ArrSelPrd when the list loses focus, on Select All and on
 * Done. Selections in that grid start at row 1, and nextRow_ has to move together with its row
 * count. Done calls ShowGrid while the grid is still filled, then unloads.
 */
#include "links/frmPrdOrdSel.h"

#include <map>
#include <utility>

#include "links/PendingLines.h"
#include "links/frmSearchLink.h"
#include "platform/base/Text.h"
#include "platform/db/Recordset.h"
#include "rules/Links.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"

using namespace ui;

frmPrdOrdSel::frmPrdOrdSel() : Form("frmPrdOrdSel") {
    SetCaption("Product Selection");
    SetKeyPreview(true);
    LvwLnkNew2.SetView(lvwReport);
    LvwLnkNew2.SetCheckboxes(true);
    LvwLnkNew2.SetFullRowSelect(true);
    LvwLnkNew2.SetGridLines(true);
    LvwLnkNew2.SetLabelEdit(false);
    LvwLnkNew2.SetHideSelection(false);
    // A tick counts once the user leaves the list.
    LvwLnkNew2.LostFocus = [this] { CommitTicks(); };
    ArrSelPrd.SetVisible(false);
    pg.SetVisible(false);
    ChSelAll.Click = [this] { ChSelAll_Click(); };
    CmdDone.Click = [this] { CmdDone_Click(); };
    CmdReset.Click = [this] { CmdReset_Click(); };
    CmdClose.SetCancel(true);
    CmdClose.SetCausesValidation(false);
    // Close leaves without calling ShowGrid, so ticks already gathered in ArrSelPrd do not reach
    // the caller.
    CmdClose.Click = [this] { Unload(); };
    SetLayout(layout::Column({
        layout::Row({layout::Field(lblCust, lblCustName), layout::Stretch(), layout::Item(ChSelAll)}),
        layout::Fill(LvwLnkNew2),
        layout::Item(ArrSelPrd),
        layout::Item(pg),
        layout::Buttons({layout::Item(CmdDone), layout::Item(CmdReset), layout::Item(CmdClose)}),
    }));
}

void frmPrdOrdSel::Form_Load() {
    Move(0, 0, 11750, 7100);
    ArrSelPrd.SetCols(selCount);
    ArrSelPrd.SetFixedCols(0);
    ArrSelPrd.SetRows(1);
    nextRow_ = 1;
    LvwLnkNew2.ListItems.Clear();
    LvwLnkNew2.ColumnHeaders.Clear();
    // The position here is the sub-item number, so the order must follow the lv constants: SrNo is
    // the item's own text at 0, Product Code is 1 (lvCode) and Add1Rate is 14 (lvAdd1Rate). Width
    // 0 hides the keys from the user while CommitTicks can still read them.
    const std::pair<const char*, int> columns[] = {
        {"SrNo", 700},  {"Product Code", 1500}, {"Product Name", 3500}, {"Bal Qty", 1000},
        {"Rate", 1000}, {"PrdId", 0},           {"LnkNew2Id", 0},       {"LnkNew1Id", 0},
        {"POSrNo", 0},  {"DocQty", 1000},       {"DocDate", 1100},      {"Doc No.", 1000},
        {"TrnId", 0},   {"SpDetId", 0},         {"Add1Rate", 0},
    };
    for (const auto& [heading, width] : columns) LvwLnkNew2.ColumnHeaders.Add(heading, width);
}

void frmPrdOrdSel::Form_KeyPress(int& KeyAscii) { EnterAsTab(ActiveControl(), KeyAscii); }

void frmPrdOrdSel::PopListView(long ZQAgQDefId, int ZQNewId, int ZQOldId, kv::Date ZQDate,
                               LinkCaller& ZQFormName) {
    (void)ZQOldId;
    // Loading comes first because Form_Load clears the list, its headings and the selection grid;
    // run later, it would wipe what is filled in below.
    Load();
    const auto& c = Ctx();
    agQDefId_ = ZQAgQDefId;
    const long party = static_cast<long>(kv::Val(lblCustName.Tag()));
    lblCustName.SetCaption(
        GetFieldValue(c.cnMst, "SELECT ActName FROM ActMst WHERE ActId = ?", {party}).ToString());
    // Only the address is kept, so the caller has to outlive the form's use of it, up to Done.
    caller_ = &ZQFormName;

    const std::vector<links::PendingOffer> offers =
        links::ReadOffers(c.cnTrn, ZQAgQDefId, ZQNewId, party, ZQDate);
    if (offers.empty()) {
        std::string text = "No record found.";
        // The count only adds to the message. If it fails, the error gets its own box and the
        // plain text is still shown.
        try {
            // Documents saved before the definition hold no offer until saved again.
            if (const long n =
                    links::UnofferedDocuments(c.cnTrn, c.cnMst, ZQAgQDefId, ZQNewId, party, ZQDate))
                text += n == 1
                            ? std::string(
                                  "\r\nOne document of this party was saved before this link was "
                                  "defined and is not offered. Open it and save it again to offer it.")
                            : "\r\n" + std::to_string(n) +
                                  " documents of this party were saved before this link was defined and are "
                                  "not offered. Open each one and save it again to offer them.";
        } catch (const std::exception& e) {
            ShowLibraryInfoBox("(Populating) ", e);
        }
        MsgBox(text, vbInformation, "Validation Message");
        ClearDisableControls(*this);
        CmdClose.SetEnabled(true);
        return;
    }

    std::map<long, std::pair<std::string, std::string>> products;
    db::Recordset rs;
    for (rs.Open(c.cnMst, "SELECT PrdId, PrdCode, PrdName FROM PrdMst WHERE NewId = ? ORDER BY PrdId",
                 {c.intNewId});
         !rs.Eof(); rs.MoveNext())
        products[static_cast<long>(rs[0].ToLong())] = {rs[1].ToString(), rs[2].ToString()};

    pg.SetVisible(true);
    pg.SetMin(0);
    pg.SetMax(static_cast<double>(offers.size()));
    // One listing opens each year file once.
    LinkYears years(c.cnSys2, c.cnTrn);
    bool anyLines = false;
    for (std::size_t i = 0; i < offers.size(); ++i) {
        pg.SetValue(static_cast<double>(i + 1));
        const links::PendingOffer& offer = offers[i];
        std::vector<links::ListingError> errors;
        std::vector<links::PendingLine> lines;
        // One failing offer does not end the listing: its error is shown and the loop goes on. If
        // ListOffer throws, lines stays empty; if the RecordExists test after it throws, the lines
        // already returned are still listed.
        try {
            lines = links::ListOffer(years, c.cnTrn, offer, errors);
            anyLines = anyLines || RecordExists(c.cnTrn, "SELECT LnkNew2Id FROM LnkNew2 WHERE LnkNew1Id = ?",
                                                {offer.LnkNew1Id});
        } catch (const std::exception& e) {
            ShowLibraryInfoBox("(Populating) ", e);
        }
        for (const links::ListingError& e : errors)
            ShowLibraryInfoBox("(Populating) ", e.number, e.description, e.source);
        for (const links::PendingLine& line : lines) {
            ListItem& item = LvwLnkNew2.ListItems.Add(std::to_string(LvwLnkNew2.ListItems.Count() + 1));
            auto found = products.find(line.PrdId);
            if (found != products.end()) {
                item.SetSubItems(lvCode, found->second.first);
                item.SetSubItems(lvName, found->second.second);
            }
            item.SetSubItems(lvBalQty, FormatDec(line.balance, 4));
            if (!line.first) {
                MsgBox("Record not found in Detail table.", vbInformation, "Validation Message");
            } else {
                item.SetSubItems(lvRate, FormatDec(line.first->Rate, 2));
                item.SetSubItems(lvPrdId, std::to_string(line.PrdId));
                item.SetSubItems(lvLnkNew2Id, std::to_string(line.first->LnkNew2Id));
                item.SetSubItems(lvLnkNew1Id, std::to_string(offer.LnkNew1Id));
                item.SetSubItems(lvPOSrNo, std::to_string(line.first->SrNo));
                item.SetSubItems(lvDocQty, kv::NumberToText(line.first->Qty));
                item.SetSubItems(lvDocDate, offer.DocDate.Format("dd/mm/yyyy"));
                item.SetSubItems(lvDocNo, offer.DocPref + std::to_string(offer.DocNo));
                item.SetSubItems(lvTrnId, std::to_string(offer.TrnId));
                // Other document types leave these two columns blank, and CommitTicks then copies
                // the blanks.
                if (offer.DocType == "1" || offer.DocType == "2" || offer.DocType == "3") {
                    item.SetSubItems(lvSpDetId, std::to_string(line.baseLineId));
                    item.SetSubItems(lvAdd1Rate, kv::NumberToText(line.add1Rate));
                }
            }
            item.SetChecked(ChSelAll.Value() == vbChecked);
        }
    }
    // An offer without lines leaves the list as usable as the others made it.
    LvwLnkNew2.SetEnabled(anyLines);

    for (int i = 1; i <= LvwLnkNew2.ListItems.Count(); ++i) {
        ListItem& item = LvwLnkNew2.ListItems(i);
        item.SetText(std::to_string(i));
        // A choice already in the grid overrides the Select All state set above: a row whose
        // selTicked is "0" unticks its item even when the box is checked. Items without a row keep
        // their tick.
        if (const int row = SelectionRow(item); row > 0)
            item.SetChecked(ArrSelPrd.TextMatrix(row, selTicked) == "1");
    }
}

// Finds the grid row of a list item by comparing both link keys as text. Row 0 never holds a
// selection, so 0 can mean not found.
int frmPrdOrdSel::SelectionRow(const ListItem& item) const {
    for (int r = 1; r < nextRow_; ++r)
        if (ArrSelPrd.TextMatrix(r, selLnkNew2Id) == item.SubItems(lvLnkNew2Id) &&
            ArrSelPrd.TextMatrix(r, selLnkNew1Id) == item.SubItems(lvLnkNew1Id))
            return r;
    return 0;
}

// Rows are added but not removed here: an item unticked later keeps its row with selTicked "0", so
// whoever reads the grid must test that column. Ticking two items gives rows 1 and 2; unticking
// the first changes only its mark, and nextRow_ stays 3. With progress set, the range of pg must
// already cover the item count.
void frmPrdOrdSel::CommitTicks(bool progress) {
    for (int i = 1; i <= LvwLnkNew2.ListItems.Count(); ++i) {
        if (progress) pg.SetValue(i);
        const ListItem& item = LvwLnkNew2.ListItems(i);
        if (const int row = SelectionRow(item); row > 0) {
            ArrSelPrd.SetTextMatrix(row, selTicked, item.Checked() ? "1" : "0");
            continue;
        }
        if (!item.Checked()) continue;
        const int row = nextRow_++;
        // Row 0 counts as well, so data row 1 needs a row count of 2.
        ArrSelPrd.SetRows(row + 1);
        // selQty takes the balance still pending, while the full quantity of the document line
        // goes to selDocQty.
        const std::pair<int, int> from[] = {
            {selPrdId, lvPrdId},         {selQty, lvBalQty},          {selRate, lvRate},
            {selLnkNew2Id, lvLnkNew2Id}, {selLnkNew1Id, lvLnkNew1Id}, {selSrNo, lvPOSrNo},
            {selDocQty, lvDocQty},       {selBaseLineId, lvSpDetId},  {selAdd1Rate, lvAdd1Rate}};
        for (const auto& [col, sub] : from) ArrSelPrd.SetTextMatrix(row, col, item.SubItems(sub));
        ArrSelPrd.SetTextMatrix(row, selTicked, "1");
    }
}

void frmPrdOrdSel::ChSelAll_Click() {
    const int count = LvwLnkNew2.ListItems.Count();
    pg.SetMin(0);
    // Back to 0 before the maximum changes, because an earlier run may have left a value above the
    // new maximum.
    pg.SetValue(0);
    pg.SetMax(count);
    const bool all = ChSelAll.Value() == vbChecked;
    for (int i = 1; i <= count; ++i) LvwLnkNew2.ListItems(i).SetChecked(all);
    CommitTicks(true);
}

// Row count and nextRow_ go back together, or SelectionRow would read rows that are gone. The
// items are unticked too, since the next CommitTicks would otherwise gather them again.
void frmPrdOrdSel::CmdReset_Click() {
    ArrSelPrd.SetRows(1);
    nextRow_ = 1;
    const int count = LvwLnkNew2.ListItems.Count();
    pg.SetMin(0);
    pg.SetValue(0);
    pg.SetMax(count);
    for (int i = 1; i <= count; ++i) {
        LvwLnkNew2.ListItems(i).SetChecked(false);
        pg.SetValue(i);
    }
}

void frmPrdOrdSel::CmdDone_Click() {
    // Done chosen from the keyboard without leaving the list.
    CommitTicks();
    if (caller_) caller_->ShowGrid(pg);
    Unload();
}

long LoadFromLink(LinkCaller& caller, int docType, int docId, long actId, kv::Date docDate) {
    auto& search = Get<frmSearchLink>("frmSearchLink");
    search.PopLinks(docType, docId);
    search.Show(vbModal);
    // Copied to a local because lngSelId lives in the shared context, where a later picker can
    // overwrite it.
    const long link = Ctx().lngSelId;
    if (link == 0) return 0;
    auto& picker = Get<frmPrdOrdSel>("frmPrdOrdSel");
    picker.lblCustName.SetTag(std::to_string(actId));
    picker.PopListView(link, Ctx().intNewId, Ctx().intOldId, docDate, caller);
    picker.Show(vbModal);
    return link;
}
