/*
 * Sets up the grid, buttons and key handling shared by the line detail dialogs, leaving the grid's
 * keys and the Ok button to the derived class.
 */
#include "sales/BillSideDialog.h"

#include <utility>

#include "shell/LibProc01.h"

namespace {
constexpr long kCurrentCellColor = 0xFFFFC0;  // light cyan, RGB(192, 255, 255)
}

DetailGridDialog::DetailGridDialog(std::string formName, std::vector<ui::GridColumn> columns)
    : Form(std::move(formName)) {
    SetCaption("Extra Product Details");
    // The form must see keys before its controls do, or Form_KeyPress and Form_KeyDown would miss
    // them.
    SetKeyPreview(true);
    Fg.SetColumns(std::move(columns), &txtGrid);
    // No Enter moves of the form; the current cell cyan.
    Fg.SetTag("NOENTER");
    txtGrid.SetTag("NOENTER");
    Fg.EnterCell = [this] { Fg.SetCellBackColor(kCurrentCellColor); };
    Fg.LeaveCell = [this] { Fg.SetCellBackColor(ui::vbWhite); };
    Fg.GotFocus = [this] { Fg.SetCellBackColor(kCurrentCellColor); };
    // Fg_KeyPress and CmdOk_Click are pure virtual here. The lambdas call them when the event
    // fires, after construction, so the derived versions run.
    Fg.KeyPress = [this](int& KeyAscii) { Fg_KeyPress(KeyAscii); };
    CmdOk.Click = [this] { CmdOk_Click(); };
    CmdClose.Click = [this] { Unload(); };
    namespace layout = ui::layout;
    SetLayout(
        layout::Column({layout::Fill(Fg), layout::Buttons({layout::Item(CmdOk), layout::Item(CmdClose)})}));
}

void DetailGridDialog::Form_KeyPress(int& KeyAscii) { EnterAsTab(ActiveControl(), KeyAscii); }
void DetailGridDialog::Form_KeyDown(int& KeyCode, int) { EnterAsTabDate(ActiveControl(), KeyCode); }

void DetailGridDialog::StartGrid() {
    Fg.SetRows(2);
    Fg.SetTextMatrix(1, 0, "1");
    Fg.SetRowHeightMin(txtGrid.Height());
}
