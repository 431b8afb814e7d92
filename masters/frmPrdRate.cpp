/*
 * Edits a product's rates for one day: four general boxes and a grid of party lines.
 * DatedSetWindow is given the texts and overrides it needs, and this class supplies the reading,
 * showing, locking and storing. A typed party code or name is looked up in Validate, which leaves
 * the id in found_ for Write to put on the line with its counterpart from ActMst. The grid keeps
 * one empty line at its end for the next party; ClearGrid, SetParty, ClearParty and ShowStored
 * keep that rule, and Store counts on it.
 */
#include "masters/frmPrdRate.h"

#include "masters/ProductDated.h"
#include "platform/base/Text.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Layout.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"

using namespace masters;

using namespace ui;

namespace {

std::string Rate(double v) { return FormatDec(v, 0); }

}  // namespace

frmPrdRate::frmPrdRate()
    : DatedSetWindow("frmPrdRate", "Product Rate",
                     {.addQuestion = "Do you want to add rate entries for this date?",
                      .deleteQuestion = "Are you sure to Delete the Rate Entries?",
                      .picker = "frmSearchRate"}) {
    // Builds both rate columns from one pattern. The next column after the purchase rate is the
    // sales rate, and after the sales rate the party code, so entry can run on from line to line.
    const auto rate = [this](int col) {
        return GridColumn{
            .caption = col == colPur ? "Purchase rate" : "Sales Rate",
            .width = 1300,
            .alignment = flexAlignRightCenter,
            .editor = CellEditor::Text,
            .keys = CellKeys::Number,
            .next = col == colPur ? colSal : colCode,
            .Write = [this, col](int row, const std::string& text) { WriteRate(row, col, text); }};
    };
    // The columns must be listed in the order of the enum in the class, since the code addresses
    // cells by those numbers. The last one has width 0 and is locked: it holds the party's id out
    // of sight.
    Fg.SetColumns(
        {{.caption = "Sr.", .width = 500},
         {.caption = "Party Code",
          .width = 1300,
          .editor = CellEditor::Text,
          .Validate =
              [this](int, std::string& text, bool& Cancel) {
                  // found_ is the only link between this check and Write below, so a lookup that
                  // fails must cancel the edit, or the line would get an id that is not a party's.
                  found_ = FindPartyByCode(Ctx().cnMst, Ctx().intNewId, text);
                  if (found_ <= 0) {
                      MsgBox("There is no party with this code!", vbInformation, "Validation message");
                      Cancel = true;
                  }
              },
          .Write =
              [this](int row, const std::string& text) {
                  // Emptying the cell takes the party off the line rather than looking up an empty
                  // code.
                  if (kv::Trim(text).empty()) return ClearParty(row);
                  // The code comes from the user and the name from the account, so the two party
                  // cells agree; the name column does the same the other way round.
                  SetParty(row, found_, text,
                           GetFieldValue(Ctx().cnMst, "Select ActName from ActMst where ActId = ?", {found_})
                               .ToString());
              }},
         {.caption = "Party Name",
          .width = 3000,
          .editor = CellEditor::Combo,
          .combo = &cmbAct,
          .Validate =
              [this](int, std::string& text, bool& Cancel) {
                  found_ = FindPartyByName(Ctx().cnMst, Ctx().intNewId, text);
                  if (found_ <= 0) {
                      MsgBox("The following party not found in master.\n" + text, vbInformation,
                             "Informative message");
                      Cancel = true;
                  }
              },
          .Write =
              [this](int row, const std::string& text) {
                  if (kv::Trim(text).empty()) return ClearParty(row);
                  SetParty(
                      row, found_,
                      GetFieldValue(Ctx().cnMst, "Select ActUsrCode1 from ActMst where ActId = ?", {found_})
                          .ToString(),
                      text);
              }},
         rate(colPur),
         rate(colSal),
         {.caption = "", .width = 0, .locked = true}},
        &txtGrid);
    Fg.SetFixedCols(1);
    Fg.SetFontName("Verdana");
    PaintCurrentCell(Fg);
    // A rate needs the line's party first.
    Fg.KeyPress = [this](int& KeyAscii) {
        // The hidden id decides whether the line has a party, not the visible code or name. Return
        // is let through without the message.
        if ((Fg.Col() == colPur || Fg.Col() == colSal) && kv::Val(Fg.TextMatrix(Fg.Row(), colActId)) <= 0 &&
            KeyAscii != vbKeyReturn) {
            KeyAscii = 0;
            MsgBox("Please select the party first.", vbInformation, "Validation message");
        }
    };
    for (TextBox* box : {&txtPurRate, &txtSalRate, &txtMRP, &txtAbtRate}) {
        box->GotFocus = [box] { SelectAllText(*box); };
        // Brings what was typed into the common format; a box left empty takes the format of zero.
        box->LostFocus = [box] { box->SetText(Rate(kv::Val(box->Text()))); };
    }
    txtPurRate.KeyPress = [](int& KeyAscii) {
        if (KeyAscii != vbKeyReturn && KeyAscii != vbKeyBack && (KeyAscii < '.' || KeyAscii > '9'))
            KeyAscii = 0;
    };
    SetLayout(layout::Column({
        layout::Field(lblPrdCap, lblPrdName),
        layout::Row({layout::Field(lblDate, dtpDate), layout::Item(CmdSearch)}),
        layout::Row({layout::Field(lblPurRate, txtPurRate), layout::Field(lblSalRate, txtSalRate)}),
        layout::Row({layout::Field(lblMRP, txtMRP), layout::Field(lblAbtRate, txtAbtRate)}),
        layout::Fill(Fg),
        layout::Buttons(
            {layout::Item(cmdEdit), layout::Item(cmdDelete), layout::Item(cmdSave), layout::Item(cmdCancel)}),
    }));
}

// Fills the party list before the base class runs its own loading, so the list is ready by then. A
// failed read shows a message and the window still loads.
void frmPrdRate::Form_Load() {
    Move(1500, 500, 8000, 6000);
    cmbAct.Clear();
    try {
        db::Recordset rs;
        // Only accounts of the current company are offered, sorted by name.
        rs.Open(Ctx().cnMst, "Select ActId, ActName from ActMst where NewId = ? order by ActName",
                {Ctx().intNewId});
        for (; !rs.Eof(); rs.MoveNext()) {
            cmbAct.AddItem(rs[1].ToString());
            cmbAct.SetItemData(cmbAct.NewIndex(), static_cast<long>(rs[0].ToDouble()));
        }
    } catch (const db::Error& e) {
        ShowLibraryInfoBox("", e);
    }
    DatedSetWindow::Form_Load();
}

// Two rows are the heading and one empty line, the smallest grid that keeps the rule of a free
// last line.
void frmPrdRate::ClearGrid() {
    Fg.SetRows(2);
    for (int c = colCode; c <= colActId; ++c) Fg.SetTextMatrix(1, c, "");
    Fg.SetTextMatrix(1, colSr, "1");
}

void frmPrdRate::Renumber() {
    for (int r = 1; r < Fg.Rows(); ++r) Fg.SetTextMatrix(r, colSr, std::to_string(r));
}

void frmPrdRate::AddEmptyLineIfFull() {
    if (kv::Val(Fg.TextMatrix(Fg.Rows() - 1, colActId)) > 0) {
        Fg.SetRows(Fg.Rows() + 1);
        Renumber();
    }
}

void frmPrdRate::SetParty(int row, long actId, const std::string& code, const std::string& name) {
    // The id has to be written before AddEmptyLineIfFull is called, because that is the cell it
    // tests.
    Fg.SetTextMatrix(row, colActId, std::to_string(actId));
    Fg.SetTextMatrix(row, colCode, code);
    Fg.SetTextMatrix(row, colName, name);
    AddEmptyLineIfFull();
}

void frmPrdRate::ClearParty(int row) {
    for (int c : {colCode, colName, colActId}) Fg.SetTextMatrix(row, c, "");
    // A line in the middle is removed and the rest renumbered; the last one stays, since it is the
    // free line for the next party.
    if (row < Fg.Rows() - 1) {
        Fg.RemoveItem(row);
        Renumber();
    }
}

void frmPrdRate::WriteRate(int row, int col, const std::string& text) {
    // An empty editor leaves the old rate in the cell; setting a rate to zero takes a typed 0.
    if (kv::Trim(text).empty()) return;
    Fg.SetTextMatrix(row, col, Rate(kv::Val(text)));
}

bool frmPrdRate::HasSet(kv::Date day) { return HasRateSet(Ctx().cnMst, Ctx().intNewId, prdId_, day); }

// Switches to the stored set if the new day has one. Otherwise the entries on screen stay as they
// are.
void frmPrdRate::DateChanged() {
    try {
        if (HasSet(dtpDate.Value())) ShowSet();
    } catch (const db::Error& e) {
        ShowLibraryInfoBox("", e);
    }
}

void frmPrdRate::ShowStored() {
    const RateSet set = LoadRateSet(Ctx().cnMst, Ctx().intNewId, prdId_, dtpDate.Value());
    // Without a general row the boxes stay blank, so a missing rate can be told from a stored
    // zero.
    txtPurRate.SetText(set.hasGeneral ? Rate(set.purRate) : "");
    txtSalRate.SetText(set.hasGeneral ? Rate(set.salRate) : "");
    txtMRP.SetText(set.hasGeneral ? Rate(set.mrp) : "");
    txtAbtRate.SetText(set.hasGeneral ? Rate(set.abatement) : "");
    Fg.SetRows(static_cast<int>(set.parties.size()) + 2);
    for (std::size_t i = 0; i < set.parties.size(); ++i) {
        const int r = static_cast<int>(i) + 1;
        const PartyRate& p = set.parties[i];
        Fg.SetTextMatrix(r, colActId, std::to_string(p.actId));
        Fg.SetTextMatrix(r, colCode, p.code);
        Fg.SetTextMatrix(r, colName, p.name);
        Fg.SetTextMatrix(r, colPur, Rate(p.purRate));
        Fg.SetTextMatrix(r, colSal, Rate(p.salRate));
    }
    // The free line is blanked by hand, as its row may have held a party of the set shown before;
    // a leftover id there would make it look taken.
    const int last = Fg.Rows() - 1;
    for (int c = colCode; c <= colActId; ++c) Fg.SetTextMatrix(last, c, "");
    Renumber();
}

void frmPrdRate::ClearEntry() {
    for (TextBox* box : {&txtPurRate, &txtSalRate, &txtMRP, &txtAbtRate}) box->SetText("");
    ClearGrid();
}

void frmPrdRate::LockEntry(bool locked) {
    for (TextBox* box : {&txtPurRate, &txtSalRate, &txtMRP, &txtAbtRate}) box->SetLocked(locked);
    Fg.SetEnabled(!locked);
}

void frmPrdRate::FocusEntry() { txtPurRate.SetFocus(); }

// Leaves viewing and goes to the last date RateDates returns. With no dates, or after a failed
// read, the boxes are blanked and the date now in the picker is kept as lastShown_.
void frmPrdRate::Settle() {
    SetViewing(false);
    ClearGrid();
    std::vector<kv::Date> dates;
    try {
        dates = RateDates(Ctx().cnMst, Ctx().intNewId, prdId_);
    } catch (const db::Error& e) {
        ShowLibraryInfoBox("", e);
    }
    if (dates.empty()) {
        for (TextBox* box : {&txtPurRate, &txtSalRate, &txtMRP, &txtAbtRate}) box->SetText("");
        lastShown_ = dtpDate.Value();
        return;
    }
    dtpDate.SetValue(dates.back());
    ShowSet();
}

// Gathers the screen into one RateSet and writes it through cnMst351, unlike the reads. The
// general row is always marked present, even if its boxes are empty. Errors are not caught here
// but pass to the caller.
void frmPrdRate::Store(kv::Date day) {
    RateSet set{.hasGeneral = true,
                .purRate = kv::Val(txtPurRate.Text()),
                .salRate = kv::Val(txtSalRate.Text()),
                .mrp = kv::Val(txtMRP.Text()),
                .abatement = kv::Val(txtAbtRate.Text())};
    // The last line is always the empty one.
    for (int r = 1; r < Fg.Rows() - 1; ++r)
        set.parties.push_back({.actId = static_cast<long>(kv::Val(Fg.TextMatrix(r, colActId))),
                               .purRate = kv::Val(Fg.TextMatrix(r, colPur)),
                               .salRate = kv::Val(Fg.TextMatrix(r, colSal))});
    SaveRateSet(Ctx().cnMst351, Ctx().intNewId, prdId_, day, set);
}

void frmPrdRate::Remove(kv::Date day) { DeleteRateSet(Ctx().cnMst351, Ctx().intNewId, prdId_, day); }
