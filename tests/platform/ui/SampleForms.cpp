/*
 * Builds an entry window and a small picker, wiring handlers and layout in the constructors and
 * filling in sample data in Form_Load. In the entry window the form's own key handlers turn Enter
 * into a move to the next field, while the control handlers drop a key, refuse a value or record
 * what happened for the tests. Its pick button fetches the picker by its registered name, shows it
 * modally and reads the chosen id once it has closed.
 */
#include "SampleForms.h"

using namespace ui;

frmSamplePick::frmSamplePick() : Form("frmSamplePick") {
    cmdOk.Click = [this] { cmdOk_Click(); };
    // Escape presses this button too; it just unloads, so lngSelId keeps its 0.
    cmdCancel.SetCancel(true);
    cmdCancel.Click = [this] { Unload(); };
    SetLayout(layout::Column(
        {layout::Fill(lvwItems), layout::Buttons({layout::Item(cmdOk), layout::Item(cmdCancel)})}));
}

void frmSamplePick::Form_Load() {
    SetCaption("Pick an item");
    lvwItems.SetFullRowSelect(true);
    lvwItems.ColumnHeaders.Add("Name", 2000);
    // A width of 0 hides the ids, yet cmdOk_Click can still read them.
    lvwItems.ColumnHeaders.Add("Id", 0);
    for (auto [name, id] : {std::pair{"Bolt", "11"}, {"Nut", "12"}, {"Washer", "13"}}) {
        ListItem& item = lvwItems.ListItems.Add(name);
        item.SetSubItems(1, id);
    }
}

void frmSamplePick::cmdOk_Click() {
    // With nothing selected lngSelId stays 0, the same answer as a cancel.
    if (ListItem* item = lvwItems.SelectedItem()) lngSelId = static_cast<long>(kv::Val(item->SubItems(1)));
    Unload();
}

frmSample::frmSample() : Form("frmSample") {
    SetKeyPreview(true);
    txtParty.KeyPress = [this](int& KeyAscii) { txtParty_KeyPress(KeyAscii); };
    txtQty.Validate = [this](bool& Cancel) { txtQty_Validate(Cancel); };
    cboUnit.GotFocus = [this] { cboUnit_GotFocus(); };
    cboUnit.Click = [this] { unitClicks.push_back(cboUnit.Text()); };
    lvwDocs.ColumnClick = [this](const ColumnHeader& h) { lvwDocs_ColumnClick(h); };
    cmdPick.Click = [this] { cmdPick_Click(); };
    cmdSave.Click = [this] { ++intSaves; };
    cmdCancel.Click = [this] { cmdCancel_Click(); };

    // Sr. has no editor, so it can't be typed in; the other two columns share txtGrid.
    Fg.SetColumns({{.caption = "Sr.", .width = 500},
                   {.caption = "Item", .width = 1320, .editor = CellEditor::Text},
                   {.caption = "Qty",
                    .width = 780,
                    .alignment = flexAlignRightCenter,
                    .editor = CellEditor::Text,
                    .keys = CellKeys::Number}},
                  &txtGrid);
    using namespace layout;
    SetLayout(Column({
        Row({Field(lblParty, txtParty), Field(lblQty, txtQty)}),
        Row({Field(lblUnit, cboUnit), Field(lblDate, dtpDate)}),
        Row({Field(lblNote, txtNote), Item(chkTax)}),
        Framed(fraOut, {Row({Item(optScreen), Item(optPrinter)})}),
        Fill(Fg),
        Fill(lvwDocs),
        Row({Item(lblTotal), Item(linSep)}),
        Buttons({Item(cmdPick), Item(cmdSave), Item(cmdCancel)}),
    }));
}

void frmSample::Form_Load() {
    Move(0, 0, 9000, 6000);
    SetCaption("Sample entry");
    txtNote.SetTag("NOENTER");
    lblTotal.SetTag("val");
    // Without this the button could not be reached while txtQty holds a refused quantity.
    cmdCancel.SetCausesValidation(false);
    for (const char* unit : {"Kg", "Nos", "Mtr"}) cboUnit.AddItem(unit);

    Fg.SetRows(2);
    Fg.SetTextMatrix(1, 0, "1");

    lvwDocs.SetView(lvwReport);
    lvwDocs.ColumnHeaders.Add("No", 800);
    lvwDocs.ColumnHeaders.Add("Date", 1200);
    lvwDocs.ColumnHeaders.Add("DateKey", 0);
    for (auto [no, date, key] : {std::tuple{"1", "05/01/2004", "20040105"},
                                 {"2", "20/12/2003", "20031220"},
                                 {"3", "10/02/2004", "20040210"}}) {
        ListItem& item = lvwDocs.ListItems.Add(no, std::string("D") + no);
        item.SetSubItems(1, date);
        item.SetSubItems(2, key);
    }
}

// Both key events lead to MoveOnEnter, with true marking the key-down side; the date picker is
// left by that side alone.
void frmSample::Form_KeyPress(int& KeyAscii) { MoveOnEnter(ActiveControl(), KeyAscii); }
void frmSample::Form_KeyDown(int& KeyCode, int) { MoveOnEnter(ActiveControl(), KeyCode, true); }

void frmSample::Form_QueryUnload(int& Cancel, int UnloadMode) {
    // Only an unload from code asks; closing in other ways goes through without a question.
    if (UnloadMode != vbFormCode) return;
    if (MsgBox("Are you sure to Quit?", vbYesNo + vbQuestion) == vbNo) Cancel = 1;
}

void frmSample::txtParty_KeyPress(int& KeyAscii) {
    // A KeyAscii of 0 drops the key before the box takes it.
    if (KeyAscii == '\'') KeyAscii = 0;
}

void frmSample::txtQty_Validate(bool& Cancel) {
    if (kv::Val(txtQty.Text()) <= 0) {
        MsgBox("Quantity can not be zero.", vbExclamation, "Validation Message");
        Cancel = true;
    }
}

// F4 opens the list, so the combo drops down as soon as it is entered.
void frmSample::cboUnit_GotFocus() { SendKey(vbKeyF4); }

void frmSample::lvwDocs_ColumnClick(const ColumnHeader& header) {
    // Dates are sorted by their hidden yyyymmdd column.
    lvwDocs.SetSortKey(header.Text == "Date" ? 2 : header.Index - 1);
    lvwDocs.SetSorted(true);
}

void frmSample::cmdPick_Click() {
    auto& pick = Get<frmSamplePick>("frmSamplePick");
    // Show returns once the picker has closed, so lngSelId must be read after it.
    pick.Show(vbModal);
    lngPicked = pick.lngSelId;
}

void frmSample::cmdCancel_Click() { ++intCancels; }
