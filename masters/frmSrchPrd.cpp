/*
 * Runs the product search window in its three modes. The constructor wires the events, and
 * Form_Load sizes the window, makes the list's columns and, outside Mode::One, fills the criteria.
 * Leaving a criterion box or clicking a Show button runs a query, and each result passes through
 * ShowRows, which rebuilds the list and resets current_. Clicks and arrow keys then keep current_
 * on the highlighted row. The choice leaves through the working context and has to be written
 * there before Unload.
 */
#include "masters/frmSrchPrd.h"

#include <string>

#include "masters/DatedSetWindow.h"
#include "masters/ProductCategories.h"
#include "platform/base/Text.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Layout.h"
#include "rules/DocPicker.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"

using namespace masters;

using namespace ui;

namespace {

constexpr const char* kSrchPrdValidation = "Validation Message";
constexpr int kIdColumn = 2;  // the hidden sub-item

// Mode::Multi breaks out of the switch to the last return, so the function ends with a value on
// each path.
const char* FormName(ProductSearchWindow::Mode mode) {
    switch (mode) {
        case ProductSearchWindow::Mode::One:
            return "frmSrchPrd";
        case ProductSearchWindow::Mode::All:
            return "frmSrchPrdAll";
        case ProductSearchWindow::Mode::Multi:
            break;
    }
    return "frmSrchMultiPrd";
}

// These keys can move the highlight without a click, so ItemClick alone would leave current_ on
// the former row.
bool MovesHighlight(int keyCode) {
    switch (keyCode) {
        case vbKeyPageUp:
        case vbKeyPageDown:
        case vbKeyEnd:
        case vbKeyHome:
        case vbKeyLeft:
        case vbKeyUp:
        case vbKeyRight:
        case vbKeyDown:
            return true;
        default:
            return false;
    }
}

// Setting the key to 0 swallows the keystroke, so the character does not reach the box.
void DropApostrophe(int& KeyAscii) {
    if (KeyAscii == '\'') KeyAscii = 0;
}

// The list holds text only, so the id is kept as digits in the row and turned back into a number
// here: "1052" gives 1052.
long ItemId(const ListItem& item) { return static_cast<long>(kv::Val(item.SubItems(kIdColumn))); }

}  // namespace

// FormName gets the parameter and not mode_, because the base class is built before the members
// and mode_ has no value yet at that point.
ProductSearchWindow::ProductSearchWindow(Mode mode) : Form(FormName(mode)), mode_(mode) {
    SetCaption("Search Product");
    SetKeyPreview(true);
    optPrdSel(0).SetCaption("Product &Name");
    optPrdSel(1).SetCaption("Product &Code");
    // Tab order: each option button before its box.
    txtPrdName.SetTabIndex(optPrdSel(1).TabIndex());
    // A doubled & shows as one character; a single one would mark the next letter as an access
    // key.
    Label1.SetCaption(
        "Type * in start && type some text, then press ENTER key, this will search products containing the "
        "text you typed. Type numbers of ? in start, && type some text, then press ENTER key, this will "
        "search the products by matching the text you typed from the position, after numbers of ? you "
        "typed.");
    lvwPrd.SetView(lvwReport);
    lvwPrd.SetFullRowSelect(true);
    lvwPrd.SetGridLines(true);
    lvwPrd.SetHideSelection(false);
    lvwPrd.SetLabelEdit(false);
    // Ticks are read back in the Multi branch of cmdOk_Click and nowhere else, so the other modes
    // get no check boxes.
    lvwPrd.SetCheckboxes(mode_ == Mode::Multi);
    lvwPrd.SetMultiSelect(mode_ == Mode::Multi);
    cmdCancel.SetCancel(true);
    // The grid needs its columns before LoadCriteria writes cells into them, and that runs later,
    // from Form_Load.
    if (mode_ != Mode::One) SetUpGrid();
    SetLayoutOfMode();

    // The index is captured by value, since the handler runs long after the loop variable is gone.
    for (int i = 0; i < 2; ++i) optPrdSel(i).Click = [this, i] { ChooseKind(i); };
    for (TextBox* box : {&txtPrdName, &txtPrdCode})
        box->KeyPress = [this, box](int& KeyAscii) { FilterCriterionKey(box->Text(), emptyBox_, KeyAscii); };
    // Leaving a box is what runs its search. Enter gets here too, because Form_KeyPress passes it
    // on as a Tab.
    txtPrdName.Validate = [this](bool& Cancel) { NameBox_Validate(txtPrdName, SearchField::Name, Cancel); };
    txtPrdCode.Validate = [this](bool& Cancel) { NameBox_Validate(txtPrdCode, SearchField::Code, Cancel); };
    SortOnHeading(lvwPrd);
    lvwPrd.ItemClick = [this](ListItem& item) { current_ = ItemId(item); };
    // KeyUp is used because the highlight has moved by then, so HighlightedId reads the new row
    // and not the one being left.
    lvwPrd.KeyUp = [this](int& KeyCode, int) {
        if (MovesHighlight(KeyCode)) current_ = HighlightedId();
    };
    // Only the windows on all fields choose on a double click.
    lvwPrd.DblClick = [this] {
        if (mode_ != Mode::One) TakeHighlighted();
    };
    cmdOk.Click = [this] { cmdOk_Click(); };
    cmdCancel.Click = [this] {
        Dismiss();
        Unload();
    };
    // The controls wired below are hidden in Mode::One, so it needs none of these handlers.
    if (mode_ == Mode::One) return;

    for (int part = 1; part <= 5; ++part) {
        // combo names the member control itself, which lives as long as the window, so the
        // handlers may hold it by reference, while part is a loop variable and must be copied.
        ComboBox& combo = cmbPrd(part);
        combo.Validate = [this, part](bool& Cancel) { Class_Validate(part, Cancel); };
        combo.GotFocus = [&combo] { combo.SetDroppedDown(true); };
        combo.LostFocus = [&combo] { combo.SetDroppedDown(false); };
        combo.KeyPress = DropApostrophe;
    }
    cmdShow1.Click = [this] { cmdShow1_Click(); };
    cmdShow2.Click = [this] { cmdShow2_Click(); };
    Fg.KeyPress = [this](int& KeyAscii) { Grid_KeyPress(KeyAscii); };
    cmbPrdSrc.GotFocus = [this] { cmbPrdSrc.SetDroppedDown(true); };
    cmbPrdSrc.LostFocus = [this] { cmbPrdSrc.SetDroppedDown(false); };
    cmbPrdSrc.KeyPress = DropApostrophe;
    cmbPrdSrc.Validate = [this](bool& Cancel) { Supplier_Validate(false, Cancel); };
    txtPrdSrc.GotFocus = [this] { SelectAllText(txtPrdSrc); };
    txtPrdSrc.KeyPress = DropApostrophe;
    txtPrdSrc.Validate = [this](bool& Cancel) { Supplier_Validate(true, Cancel); };
    // Sets each row now in the list to the box's state; ShowRows does the same for rows that a
    // later search brings. List items count from 1.
    ChSelAll.Click = [this] {
        for (int i = 1; i <= lvwPrd.ListItems.Count(); ++i)
            lvwPrd.ListItems(i).SetChecked(ChSelAll.Value() == vbChecked);
    };
}

// Part 3 gives combos[2], which is cmbPrd3. There is no range check, so callers must keep to 1 to
// 5; a 0 would read before the table.
ComboBox& ProductSearchWindow::cmbPrd(int part) {
    ComboBox* combos[] = {&cmbPrd1, &cmbPrd2, &cmbPrd3, &cmbPrd4, &cmbPrd5};
    return *combos[part - 1];
}

// Takes the same part numbers as cmbPrd, so lbl(part) is the caption of cmbPrd(part).
Label& ProductSearchWindow::lbl(int part) {
    Label* labels[] = {&lbl1, &lbl2, &lbl3, &lbl4, &lbl5};
    return *labels[part - 1];
}

void ProductSearchWindow::SetLayoutOfMode() {
    using namespace layout;
    const Node byName =
        Column({Row({Item(optPrdSel(0)), Item(txtPrdName)}), Row({Item(optPrdSel(1)), Item(txtPrdCode)})});
    const Node buttons = Buttons({Item(cmdOk), Item(cmdCancel)});
    // Works by exception: everything not named in the test is hidden. A control added to the class
    // stays out of sight in Mode::One unless it is added both here and to the layout below.
    if (mode_ == Mode::One) {
        for (Control* c : Controls())
            if (c != &Label1 && c != &lvwPrd && c != &cmdOk && c != &cmdCancel && c != &txtPrdName &&
                c != &txtPrdCode && c != &optPrdSel(0) && c != &optPrdSel(1))
                c->SetVisible(false);
        SetLayout(Column({byName, Fill(lvwPrd), Item(Label1), buttons}));
        return;
    }
    if (mode_ == Mode::All) ChSelAll.SetVisible(false);
    const Node criteria =
        Column({byName,
                Framed(fr1, {Field(lbl1, cmbPrd1), Field(lbl2, cmbPrd2), Field(lbl3, cmbPrd3),
                             Field(lbl4, cmbPrd4), Field(lbl5, cmbPrd5), Buttons({Item(cmdShow1)})}),
                Framed(fr2, {Fill(Fg), Buttons({Item(cmdShow2)})}),
                Framed(fr3, {Field(lblSrcCode, txtPrdSrc), Field(lblSrcName, cmbPrdSrc)})});
    const Node results = mode_ == Mode::Multi ? Column({Fill(lvwPrd), Item(ChSelAll), Item(Label1), buttons})
                                              : Column({Fill(lvwPrd), Item(Label1), buttons});
    SetLayout(Row({criteria, results}));
}

void ProductSearchWindow::SetUpGrid() {
    const bool multi = mode_ == Mode::Multi;
    Fg.SetFixedRows(1);
    Fg.SetFixedCols(1);
    // The columns must stand in the order of the enum colSr to colValid, since cells are addressed
    // by those numbers. The last two have no width and carry the field's id and validation kind
    // for cmdShow2_Click and Grid_KeyPress.
    Fg.SetColumns(
        {
            {.caption = "Sr.", .width = 400},
            {.caption = "Extra Field", .width = 1700, .locked = true},
            // In the multi window Enter goes back and forth between a row's two cells.
            {.caption = "value", .width = 1700, .editor = CellEditor::Text, .next = multi ? colField : -1},
            {.caption = "PrdFldId", .width = 0, .locked = true},
            {.caption = "FldValid", .width = 0, .locked = true},
        },
        &txtGrid);
    // Only the heading row for now; LoadCriteria adds one row for each extra field.
    Fg.SetRows(1);
    PaintCurrentCell(Fg);
    // Here Enter on the grid moves on to the frame's Show, as on any other control.
    if (!multi) Fg.SetTag("");
}

void ProductSearchWindow::Form_Load() {
    const bool one = mode_ == Mode::One;
    if (one)
        Move(2500, 1000, 7905, 6810);
    else
        Move(0, 1100, 11910, 7005);
    lvwPrd.ColumnHeaders.Add("Product Code", one ? 1500 : 1200);
    lvwPrd.ColumnHeaders.Add("Product Name", one ? 5400 : 4000);
    // Width 0 hides the id from the user while ItemId can still read it from the row.
    lvwPrd.ColumnHeaders.Add("Product Id ", 0);
    optPrdSel(0).SetValue(true);
    // Called directly as well, so the right box is enabled whether or not setting the button's
    // value raises its Click.
    ChooseKind(0);
    Label1.Move(0, 0, one ? 7600 : 7400, 600);
    if (one) return;
    // Nothing has been searched yet, so there is nothing to choose; ShowRows enables both once a
    // search finds rows.
    lvwPrd.SetEnabled(false);
    cmdOk.SetEnabled(false);
    LoadCriteria();
}

// All reads share one try block: the first that fails shows its message and skips the rest, and
// the grid is then built from whatever fields_ holds.
void ProductSearchWindow::LoadCriteria() {
    const auto& c = Ctx();
    try {
        cmbPrdSrc.Clear();
        for (const std::string& name : LoadSupplierNames(c.cnMst, c.intNewId)) cmbPrdSrc.AddItem(name);
        for (int part = 1; part <= 5; ++part) cmbPrd(part).Clear();
        // Without stored captions the labels keep the ones given in the class.
        if (const auto caps = LoadCaptions(c.cnMst, c.intNewId))
            for (int part = 1; part <= 5; ++part) lbl(part).SetCaption((*caps)[part - 1]);
        for (int part = 1; part <= 5; ++part)
            for (const ListValue& e : ClassValues(c.cnMst, c.intNewId, part)) cmbPrd(part).AddItem(e.name);
        fields_ = LoadExtraFields(c.cnMst, c.intNewId);
    } catch (const db::Error& e) {
        ShowLibraryInfoBox("(Search Product) ", e);
    }
    // One row more than there are fields, for the heading: three fields make four rows, and
    // fields_[0] stands in row 1 with serial "1".
    Fg.SetRows(1 + static_cast<int>(fields_.size()));
    for (int i = 0; i < static_cast<int>(fields_.size()); ++i) {
        const ExtraField& f = fields_[i];
        Fg.SetTextMatrix(i + 1, colSr, std::to_string(i + 1));
        Fg.SetTextMatrix(i + 1, colField, f.name);
        Fg.SetTextMatrix(i + 1, colValue, "");
        Fg.SetTextMatrix(i + 1, colFldId, std::to_string(f.id));
        Fg.SetTextMatrix(i + 1, colValid, std::to_string(f.validation));
    }
}

void ProductSearchWindow::Form_Activate() {
    // Activation can come again when the user returns to the window; the focus is put in the name
    // box the first time only, so it is not pulled away from where the user was.
    if (activated_) return;
    activated_ = true;
    txtPrdName.SetFocus();
}

void ProductSearchWindow::Form_KeyPress(int& KeyAscii) {
    // Tested before EnterAsTab, which would otherwise get the key. On the list Enter chooses the
    // highlighted row and closes the window.
    if (KeyAscii == vbKeyReturn && ActiveControl() == &lvwPrd) {
        KeyAscii = 0;
        TakeHighlighted();
        return;
    }
    EnterAsTab(ActiveControl(), KeyAscii);
}

// An Unload made by the code arrives with another UnloadMode, so an id just stored by
// TakeHighlighted or cmdOk_Click is not wiped on the way out.
void ProductSearchWindow::Form_QueryUnload(int&, int UnloadMode) {
    // The close box gives up as Cancel does, so no caller acts on an earlier choice.
    if (UnloadMode == vbFormControlMenu) Dismiss();
}

// Exactly one of the two boxes is enabled at a time, 0 for the name and 1 for the code.
void ProductSearchWindow::ChooseKind(int index) {
    txtPrdName.SetEnabled(index == 0);
    txtPrdCode.SetEnabled(index == 1);
}

void ProductSearchWindow::NameBox_Validate(TextBox& box, SearchField field, bool& Cancel) {
    const std::string& typed = box.Text();
    // With other criteria on the window an empty box just means this one is not used. In Mode::One
    // there are no others, so the empty text goes on to BuildNameCriterion.
    if (typed.empty() && mode_ != Mode::One) return;
    const NameCriterion criterion =
        BuildNameCriterion(field == SearchField::Name ? "PrdName" : "PrdCode", typed);
    if (!criterion.valid) {
        MsgBox("Selection Criteria string is not correct.", vbInformation, kSrchPrdValidation);
        // Keeps the focus in the box until the text is corrected.
        Cancel = true;
        return;
    }
    try {
        // A search by name or code keeps the order the user picked on a heading; the other
        // searches pass false.
        ShowRows(SearchByName(Ctx().cnMst, Ctx().intNewId, field, criterion), true);
    } catch (const db::Error& e) {
        ShowLibraryInfoBox("(Search Product) ", e);
    }
}

// Looks up the typed class value and keeps its id in the combo's Tag, where EnableClassShow and
// cmdShow1_Click read it. An empty box clears the Tag, which takes the part out of the search.
void ProductSearchWindow::Class_Validate(int part, bool& Cancel) {
    ComboBox& combo = cmbPrd(part);
    if (combo.Text().empty()) {
        combo.SetTag("");
        EnableClassShow();
        return;
    }
    // Stays 0 when no value matches and also when the lookup fails, so both cases end in the
    // refusal below.
    long id = 0;
    try {
        if (const auto v = FindClassValue(Ctx().cnMst, Ctx().intNewId, part, combo.Text())) id = v->id;
    } catch (const db::Error& e) {
        ShowLibraryInfoBox("(Search Product) ", e);
    }
    combo.SetTag(std::to_string(id));
    if (id == 0) {
        MsgBox(lbl(part).Caption() + " not found.", vbInformation, kSrchPrdValidation);
        Cancel = true;
        return;
    }
    EnableClassShow();
}

// One chosen part is enough. Tags of "", "17", "", "" and "" enable the button; with all of them
// empty or "0" it is disabled.
void ProductSearchWindow::EnableClassShow() {
    bool any = false;
    for (int part = 1; part <= 5; ++part) any = any || kv::Val(cmbPrd(part).Tag()) != 0;
    cmdShow1.SetEnabled(any);
}

void ProductSearchWindow::cmdShow1_Click() {
    // Parts not chosen go to the search as 0, for example {0, 17, 0, 0, 0} when only the second is
    // set.
    std::array<long, 5> chosen{};
    for (int part = 1; part <= 5; ++part) chosen[part - 1] = static_cast<long>(kv::Val(cmbPrd(part).Tag()));
    try {
        ShowRows(SearchByClassification(Ctx().cnMst, Ctx().intNewId, chosen), false);
    } catch (const db::Error& e) {
        ShowLibraryInfoBox("(Search Product) ", e);
    }
}

void ProductSearchWindow::cmdShow2_Click() {
    // Only rows with a value become criteria; row 0 is the heading. With no value filled in, the
    // search is still called, with an empty list.
    std::vector<FieldValue> values;
    for (int row = 1; row < Fg.Rows(); ++row)
        if (!Fg.TextMatrix(row, colValue).empty())
            values.push_back(
                {static_cast<long>(kv::Val(Fg.TextMatrix(row, colFldId))), Fg.TextMatrix(row, colValue)});
    try {
        ShowRows(SearchByExtraFields(Ctx().cnMst, Ctx().intNewId, values), false);
    } catch (const db::Error& e) {
        ShowLibraryInfoBox("(Search Product) ", e);
    }
}

void ProductSearchWindow::Supplier_Validate(bool byCode, bool& Cancel) {
    const std::string text = byCode ? txtPrdSrc.Text() : cmbPrdSrc.Text();
    if (text.empty()) {
        // Emptying the name also clears the code and the stored id; emptying the code leaves the
        // name as it is.
        if (!byCode) {
            txtPrdSrc.SetText("");
            txtPrdSrc.SetTag("");
        }
        return;
    }
    const char* notFound = byCode ? "Source Code not found." : "Source Name not found.";
    try {
        const auto& c = Ctx();
        const auto supplier = FindSupplier(c.cnMst, c.intNewId, text, byCode);
        if (!supplier) {
            MsgBox(notFound, vbInformation, kSrchPrdValidation);
            return;
        }
        // The message is the same as for an unknown supplier, but here Cancel also holds the focus
        // in the box.
        if (!supplier->eligible) {
            MsgBox(notFound, vbInformation, kSrchPrdValidation);
            Cancel = true;
            return;
        }
        // Both boxes are filled from the supplier found, so typing either one completes the other,
        // and the text takes the master's spelling.
        cmbPrdSrc.SetText(supplier->name);
        txtPrdSrc.SetText(supplier->code);
        txtPrdSrc.SetTag(std::to_string(supplier->id));
        ShowRows(SearchBySupplier(c.cnMst, c.intNewId, supplier->id), false);
    } catch (const db::Error& e) {
        ShowLibraryInfoBox("(Search Product) ", e);
    }
}

void ProductSearchWindow::Grid_KeyPress(int& KeyAscii) {
    if (KeyAscii == vbKeyReturn) {
        // The window's Enter as Tab has moved on already.
        if (mode_ == Mode::All) KeyAscii = 0;
        return;
    }
    // Only the value cells below the heading are typed in; a key elsewhere passes unchanged.
    if (Fg.Col() != colValue || Fg.Row() < 1) return;
    const int kind = static_cast<int>(kv::Val(Fg.TextMatrix(Fg.Row(), colValid)));
    if (kind < 0 || kind > 4) {
        KeyAscii = 0;
        return;
    }
    // Numeric kinds take "." to "9", and the fourth also a sign and a comma.
    Fg.Column(colValue).keys = kind == 4   ? CellKeys::SignedNumber
                               : kind >= 2 ? CellKeys::Number
                                           : CellKeys::Text;
}

void ProductSearchWindow::ShowRows(const std::vector<ProductRow>& rows, bool keepSorting) {
    // Done before the rows are added, so that they stay in the order the search returned them.
    if (!keepSorting) lvwPrd.SetSorted(false);
    lvwPrd.ListItems.Clear();
    cmdOk.SetEnabled(false);
    // A ticked Select All stays in force for the rows of the next search.
    const bool tick = mode_ == Mode::Multi && ChSelAll.Value() == vbChecked;
    for (const ProductRow& r : rows) {
        ListItem& item = lvwPrd.ListItems.Add(r.code);
        item.SetSubItems(1, r.name);
        item.SetSubItems(kIdColumn, std::to_string(r.id));
        if (tick) item.SetChecked(true);
    }
    const bool any = lvwPrd.ListItems.Count() > 0;
    if (any) lvwPrd.SetSelectedItem(&lvwPrd.ListItems(1));
    // Read from the list and not from rows[0], because a sorted list may have put another product
    // first. An empty result gives 0, so no earlier product lingers.
    current_ = any ? ItemId(lvwPrd.ListItems(1)) : 0;
    lvwPrd.SetEnabled(any);
    cmdOk.SetEnabled(any);
}

long ProductSearchWindow::HighlightedId() const {
    const ListItem* item = lvwPrd.SelectedItem();
    return item ? ItemId(*item) : 0;
}

void ProductSearchWindow::TakeHighlighted() {
    // With no row highlighted nothing is stored and the window stays open.
    if (!lvwPrd.SelectedItem()) return;
    Ctx().lngSelPrdId = static_cast<std::int32_t>(HighlightedId());
    Unload();
}

// One hands back the highlighted row. Multi stores the ticked ids and then, like All, also
// current_, which is the row last highlighted and need not be a ticked one.
void ProductSearchWindow::cmdOk_Click() {
    auto& c = Ctx();
    switch (mode_) {
        case Mode::One:
            TakeHighlighted();
            return;
        case Mode::Multi: {
            std::vector<long> ticked;
            for (int i = 1; i <= lvwPrd.ListItems.Count(); ++i)
                if (lvwPrd.ListItems(i).Checked()) ticked.push_back(ItemId(lvwPrd.ListItems(i)));
            c.strSelPrdIds = JoinIds(ticked);
            break;
        }
        case Mode::All:
            break;
    }
    c.lngSelPrdId = static_cast<std::int32_t>(current_);
    Unload();
}

// An id of 0 tells the caller that nothing was chosen. The id list is cleared in Multi only, the
// one mode that writes it.
void ProductSearchWindow::Dismiss() {
    Ctx().lngSelPrdId = 0;
    if (mode_ == Mode::Multi) Ctx().strSelPrdIds.clear();
}
