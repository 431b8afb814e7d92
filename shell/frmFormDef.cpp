/*
 * Shows the FormDef2 rows of one chosen document in two grids, lets their Required cells be
 * switched between Yes and No, and writes the answers back to the settings database. Show fills
 * the grids and enables Save; a successful Save empties them and returns the window to its resting
 * state. Reset runs the shared customisation routines over the whole list of windows and then
 * repeats Show. Each grid row carries its table key in a zero-width column, which is what ties
 * List to SaveGrid.
 */
#include "shell/frmFormDef.h"

#include <string>

#include "platform/base/Text.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Layout.h"
#include "shell/CustomisationBoxes.h"
#include "shell/CustomisedForms.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "shell/SettingsSaveError.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"

using namespace ui;

namespace {

constexpr int kCaptionCol = 0, kRequiredCol = 1, kKeyCol = 2, kPositionCol = 3, kShownCaptionCol = 4;

void SetHeadings(FlexGrid& grid, const char* firstHeading) {
    // Cutting the grid to one row drops what an earlier Show listed and keeps row 0 for the
    // headings, so data rows start at 1.
    grid.SetRows(1);
    grid.SetCols(5);
    grid.SetFixedRows(1);
    grid.SetFixedCols(0);
    const char* headings[] = {firstHeading, "Required (Y/N)", "FormDef2Id", "BookMark", "Caption"};
    const int widths[] = {1500, 1500, 0, 0, 3000};
    for (int c = 0; c < 5; ++c) {
        grid.SetTextMatrix(0, c, headings[c]);
        grid.SetColWidth(c, widths[c]);
    }
}

// Lists the rows of the selection with a caption; gives the rows it read.
int List(FlexGrid& grid, const std::string& sql, long formDef1Id) {
    db::Recordset rs;
    rs.Open(Ctx().cnSet, sql, {formDef1Id});
    int read = 0;
    for (; !rs.Eof(); rs.MoveNext()) {
        // Counted before the caption test, so the stored position is that in the recordset: if the
        // second of three rows has no caption, the grid rows carry 1 and 3.
        ++read;
        const std::string caption = rs["CtrlCaption"].ToString();
        if (caption.empty()) continue;
        const db::Value required = rs["Required"].value();
        std::string shown;
        if (!required.IsNull() && required.ToLong() == 0) shown = "No";
        if (!required.IsNull() && required.ToLong() == 1) shown = "Yes";
        const int row = grid.Rows();
        grid.SetRows(row + 1);
        grid.SetTextMatrix(row, kCaptionCol, caption);
        grid.SetTextMatrix(row, kRequiredCol, shown);
        grid.SetTextMatrix(row, kKeyCol, rs["FormDef2Id"].ToString());
        grid.SetTextMatrix(row, kPositionCol, std::to_string(read));
        grid.SetTextMatrix(row, kShownCaptionCol, caption);
    }
    return read;
}

// Writes 1 for a cell that reads exactly "Yes" and 0 for other text. It opens no transaction of
// its own; cmdSave_Click puts both grids inside one, so that the two are committed together.
void SaveGrid(const FlexGrid& grid) {
    for (int row = 1; row < grid.Rows(); ++row)
        Ctx().cnSet.Execute("Update FormDef2 set Required = ? where FormDef2Id = ?",
                            {grid.TextMatrix(row, kRequiredCol) == "Yes" ? 1 : 0,
                             static_cast<long>(kv::Val(grid.TextMatrix(row, kKeyCol)))});
}

void ShowUpdatingError(const char* code, const std::exception& e) {
    // When ShowShellLockClash returns true the general box is skipped, so this function adds no
    // second message for the same error.
    if (ShowShellLockClash(e)) return;
    ShowLibraryInfoBox(code, e, "Information message");
}

}  // namespace

frmFormDef::frmFormDef() : Form("frmFormDef") {
    SetCaption("Entry form customisation");
    SetMDIChild(true);
    Move(250, 300, 11145, 6405);
    cboDoc.SetStyle(vbComboDropdownList);
    SSTab1.AddTab("Header / Footer fields");
    SSTab1.AddTab("Products fields");
    FG.SetWidth(5000);
    FGP.SetWidth(5000);
    using namespace layout;
    SetLayout(Column({Row({Field(lblDoc, cboDoc), Item(cmdShow)}), Tabbed(SSTab1, {Fill(FG), Fill(FGP)}),
                      Buttons({Item(cmdSave), Item(cmdReset), Item(cmdClose)})}));
    cmdShow.Click = [this] { cmdShow_Click(); };
    cmdSave.Click = [this] { cmdSave_Click(); };
    cmdReset.Click = [this] { cmdReset_Click(); };
    cmdClose.Click = [this] { Unload(); };
    FG.KeyPress = [this](int& KeyAscii) { Grid_KeyPress(FG, KeyAscii); };
    FGP.KeyPress = [this](int& KeyAscii) { Grid_KeyPress(FGP, KeyAscii); };
}

void frmFormDef::Form_Load() {
    cboDoc.Clear();
    for (const auto& w : CustomisedWindows()) AddComboItem(cboDoc, w.shownAs, w.docId);
    Rest();
}

void frmFormDef::EmptyGrids() {
    SetHeadings(FG, "Field Name");
    SetHeadings(FGP, "Field Nament");
}

// The state before a document is shown: with Save and the tabs disabled, the empty grids can be
// neither edited nor saved. Form_Load and a successful Save both end here.
void frmFormDef::Rest() {
    cmdShow.SetEnabled(true);
    cmdSave.SetEnabled(false);
    SSTab1.SetEnabled(false);
    EmptyGrids();
}

void frmFormDef::cmdShow_Click() {
    if (cboDoc.ListIndex() < 0) {
        MsgBox("Please select any one document then press button 'Show'", vbInformation,
               "Please select document");
        return;
    }
    SSTab1.SetEnabled(true);
    cmdSave.SetEnabled(true);
    EmptyGrids();
    const long docId = cboDoc.ItemData(cboDoc.ListIndex());
    // Missing tables end Show; any other failure is reported and Show goes on.
    bool missing = false;
    // The flag lives outside the lambda so that it carries from step to step: if the first query
    // finds its table missing, neither grid query runs and the notice appears once.
    const auto step = [&](auto&& run) {
        if (missing) return;
        try {
            run();
        } catch (const db::Error& e) {
            if (e.kind() == db::ErrorKind::MissingTable) {
                missing = true;
                return ShowMissingCustomisationTables();
            }
            MsgBox(
                "Update customisation settings: " + e.description() + std::to_string(e.number()) + e.source(),
                vbExclamation, "Informative message");
        }
    };
    // Stays 0 when the document has no FormDef1 row, and the grid queries then run with id 0.
    long formDef1Id = 0;
    step([&] {
        db::Recordset rs;
        rs.Open(Ctx().cnSet, "Select FormDef1Id from FormDef1 where DocId = ?", {docId});
        if (!rs.Eof()) formDef1Id = rs[0].ToLong();
    });
    step([&] {
        List(FG,
             "Select * from FormDef2 where FormDef1Id = ? and CtrlType <> 'FG' order by CtrlType, FormDef2Id",
             formDef1Id);
    });
    // Rows with CtrlType 'FG' are the product grid's columns. Val sorts CtrlName2 as a number, so
    // 2 comes before 10, which a text sort would reverse.
    step([&] {
        List(FGP,
             "Select * from FormDef2 where FormDef1Id = ? and CtrlType = 'FG' order by Val(CtrlName2), "
             "FormDef2Id",
             formDef1Id);
    });
}

void frmFormDef::Grid_KeyPress(FlexGrid& grid, int& KeyAscii) {
    const int key = KeyAscii;
    // Zeroing the key keeps the grid from handling it as well; the cell text is set here instead.
    // In the caption column the key is dropped without a message.
    KeyAscii = 0;
    if (grid.Col() == kCaptionCol) return;
    if (grid.Col() == kRequiredCol && grid.Row() >= 1) {
        if (key == 'Y' || key == 'y') return grid.SetText("Yes");
        if (key == 'N' || key == 'n') return grid.SetText("No");
    }
    MsgBox("Please press either 'Y' or 'N'", vbInformation, "Wrong key pressed");
}

void frmFormDef::cmdSave_Click() {
    // The grids hold each row's key, so nothing stays locked between Show and Save.
    try {
        db::Transaction t(Ctx().cnSet);
        SaveGrid(FG);
        SaveGrid(FGP);
        t.Commit();
    } catch (const std::exception& e) {
        // Returning before Rest leaves the edited grids on screen and Save enabled, so the user
        // can try again.
        ShowSettingsSaveError(e, "Informative message");
        return;
    }
    MsgBox("Saved new settings", vbInformation, "Setting Saved");
    Rest();
}

void frmFormDef::cmdReset_Click() {
    bool ok = true;
    try {
        WriteCustomisedWindows(Ctx().cnSet, Ctx().intNewId);
    } catch (const std::exception& e) {
        ShowUpdatingError("(Updating) ", e);
        ok = false;
    }
    // Each window has its own try, so one failure does not keep the later windows from being
    // reset; it just withholds the closing success message.
    for (const auto& w : CustomisedWindows()) {
        try {
            UpFormDef(w.formDef1Id);
        } catch (const std::exception& e) {
            // That window's rows were rolled back and stay as they were.
            const auto* d = dynamic_cast<const db::Error*>(&e);
            const bool noTemplate = d && d->kind() == db::ErrorKind::CannotOpen;
            ShowUpdatingError(noTemplate ? "(Updating customisation-1) " : "(Updating customisation) ", e);
            ok = false;
        }
    }
    // Runs after a failure too, because the windows that did succeed may have changed rows which
    // the grids still show in their earlier state.
    cmdShow_Click();
    if (ok) MsgBox("Reset completed.", vbInformation, "Information message");
}
