/*
 * Runs the list, entry and report windows of the code masters, taking what differs between them
 * from a CodeFamily table. The list hands a row to the entry window through the caption of
 * lblListId: OpenEntry writes it, and the entry window's Form_Load finds the loaded list and
 * copies the caption to its own lblEntryId, from which Key() reads. An empty caption stands for a
 * new row throughout. The entry window is modal, so the list refills itself as soon as it closes.
 * The database checks and writes are left to CodeTaken, CodeInUse, SaveCode and DeleteCode, and
 * their errors end in a message box here.
 */
#include "masters/CodeListWindows.h"

#include "platform/base/Text.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Layout.h"
#include "rules/SaveFailure.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "shell/ReportWindow.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"
#include "shell/frmEdtDelPass.h"

using namespace masters;

using namespace ui;

namespace {

constexpr const char* kCodeListValidation = "Validation Message";

// Prefix for the error boxes, such as "(Unit Master) ".
std::string Code(const CodeFamily& family) { return std::string("(") + family.listCaption + ") "; }

}  // namespace

// ---- the list ----

CodeListWindow::CodeListWindow(const CodeFamily& family)
    : Form(family.listName),
      family_(family),
      lvwList(this, family.listViewName),
      lblListId(this, family.listIdLabel) {
    SetCaption(family.listCaption);
    SetKeyPreview(true);
    lblListId.SetVisible(false);
    lvwList.SetView(lvwReport);
    lvwList.SetFullRowSelect(true);
    lvwList.SetGridLines(true);
    lvwList.SetHideSelection(false);
    lvwList.SetLabelEdit(false);
    // A family with printWithoutReport shows the button although it names no report;
    // cmdPrint_Click then returns at once.
    cmdPrint.SetVisible(family.reportName != nullptr || family.printWithoutReport);
    SetLayout(
        layout::Column({layout::Fill(lvwList),
                        layout::Buttons({layout::Item(cmdNew), layout::Item(cmdEdit), layout::Item(cmdDelete),
                                         layout::Item(cmdPrint), layout::Item(cmdClose)})}));
    lvwList.ColumnClick = [this](const ColumnHeader& h) {
        // Headers count from 1 and sort keys from 0, so a click on the second column gives key 1.
        // The key is kept because FillList turns sorting off and may have to restore it.
        sortKey_ = h.Index - 1;
        lvwList.SetSortKey(h.Index - 1);
        lvwList.SetSortOrder(lvwAscending);
        lvwList.SetSorted(true);
    };
    // The key deletes as the button does, with the same questions.
    lvwList.KeyDown = [this](int& KeyCode, int) {
        if (KeyCode == vbKeyDelete) DeleteSelected();
    };
    cmdNew.Click = [this] { OpenEntry(0); };
    cmdEdit.Click = [this] {
        const long key = SelectedKey();
        // SelectedKey gives 0 when no row is selected. OpenEntry would take that for a new row, so
        // Edit has to stop here.
        if (key <= 0) return;
        if (family_.askPassword && !AskEditDelPassword(Ctx().intUserId)) return;
        OpenEntry(key);
    };
    cmdDelete.Click = [this] { DeleteSelected(); };
    cmdPrint.Click = [this] { cmdPrint_Click(); };
    cmdClose.Click = [this] { cmdClose_Click(); };
}

void CodeListWindow::Form_Load() {
    Move(family_.listLeft, family_.listTop, family_.listWidth, family_.listHeight);
    // The last column of a family is the row's key, given width 0 to keep it out of sight. The
    // headers are added once here, while FillList may run many times.
    for (auto [caption, width] : family_.columns) lvwList.ColumnHeaders.Add(caption, width);
    FillList();
}

void CodeListWindow::FillList() {
    // Sorting stays off during the fill, so the rows keep the order of the query unless the family
    // asks for a sort afterwards.
    lvwList.SetSorted(false);
    lvwList.ListItems.Clear();
    try {
        db::Recordset rs;
        // Only a family with a company column has a ? in its listSql, so the parameter list must
        // be empty for the others.
        rs.Open(Ctx().cnMst, family_.listSql,
                family_.companyColumn ? db::Params{Ctx().intNewId} : db::Params{});
        for (int n = 1; !rs.Eof(); rs.MoveNext(), ++n) {
            int col = 0;
            // A numbered family shows a running number as the item text and puts its boxes in the
            // sub-items. Otherwise the first box is the item text and the loop below starts at the
            // second. A unit row thus has UnitName as text, UnitsName in sub-item 1 and UnitId in
            // sub-item 2.
            ListItem& item = lvwList.ListItems.Add(
                family_.numbered ? std::to_string(n) : rs[family_.boxes.front().column].ToString());
            for (std::size_t i = family_.numbered ? 0 : 1; i < family_.boxes.size(); ++i)
                item.SetSubItems(++col, rs[family_.boxes[i].column].ToString());
            if (family_.choice) {
                const auto& texts = family_.choice->listTexts;
                // The stored number is an index into listTexts and is checked against its size
                // first, so a number outside the list shows a blank cell. With five texts, 4 shows
                // the last one and 5 shows nothing.
                const double number = rs[family_.choice->column].ToDouble();
                item.SetSubItems(++col, number >= 0 && number < static_cast<double>(texts.size())
                                            ? texts[static_cast<std::size_t>(number)]
                                            : "");
            }
            // The key must stay the last sub-item, since SelectedKey finds it by the number of
            // columns.
            item.SetSubItems(++col, rs[family_.keyColumn].ToString());
        }
    } catch (const db::Error& e) {
        ShowLibraryInfoBox(Code(family_), e);
    }
    const bool any = lvwList.ListItems.Count() > 0;
    if (!any) {
        MsgBox(family_.emptyListText, vbInformation);
    } else {
        if (family_.sortAfterFill) {
            lvwList.SetSortKey(sortKey_);
            lvwList.SetSortOrder(lvwAscending);
            lvwList.SetSorted(true);
        }
        lvwList.SetSelectedItem(&lvwList.ListItems(1));
    }
    // With no rows these buttons are off. The Delete key is still live, and DeleteSelected covers
    // that by testing the key.
    cmdEdit.SetEnabled(any);
    cmdDelete.SetEnabled(any);
}

long CodeListWindow::SelectedKey() const {
    // The item text fills the first column, so the last of three columns is sub-item 2, which is
    // columns.size() - 1.
    const ListItem* item = lvwList.SelectedItem();
    return item ? static_cast<long>(kv::Val(item->SubItems(static_cast<int>(family_.columns.size()) - 1)))
                : 0;
}

void CodeListWindow::OpenEntry(long key) {
    // Must be set before Show, because the entry window reads it while loading.
    lblListId.SetCaption(key > 0 ? std::to_string(key) : std::string());
    GetForm(family_.entryName).Show(vbModal);
    FillList();
    lvwList.SetFocus();
}

void CodeListWindow::DeleteSelected() {
    const long key = SelectedKey();
    if (key <= 0) return;
    if (family_.askPassword && !AskEditDelPassword(Ctx().intUserId)) return;
    try {
        // The use check comes before the question, so the user is not asked to confirm a delete
        // that will be refused. The family decides which of the two files holds the rows that may
        // refer to the code.
        if (CodeInUse(family_.inUseInMasterFile ? Ctx().cnMst : Ctx().cnTrn, family_, key)) {
            MsgBox("Can't Delete. Some Tranactions are using this entry.", vbCritical, kCodeListValidation);
            return;
        }
        // No is the default button, so a stray Enter keeps the row.
        if (MsgBox("Are you sure to delete the entry?", vbYesNo + vbQuestion + vbDefaultButton2,
                   "Confirmation Message") != vbYes)
            return;
        DeleteCode(Ctx().cnMst, family_, key);
    } catch (const db::Error& e) {
        ShowSaveFailure(Code(family_), e, std::nullopt, kSaveErrorBox);
        return;
    }
    FillList();
    lvwList.SetFocus();
}

void CodeListWindow::cmdPrint_Click() {
    if (!family_.reportName) return;
    Form& report = GetForm(family_.reportName);
    report.SetCaption(family_.reportCaption);
    // A modeless report leaves the list usable, so there is no later moment here to take the focus
    // back. A modal one returns after it is closed.
    if (!family_.reportModal) {
        report.Show();
        return;
    }
    report.Show(vbModal);
    lvwList.SetFocus();
}

void CodeListWindow::cmdClose_Click() {
    // Closes a report window still open beside the list. The name is tested first because a family
    // without a report has a null one.
    if (family_.closeTakesReport && family_.reportName && GetForm(family_.reportName).Loaded())
        GetForm(family_.reportName).Unload();
    Unload();
}

// ---- the entry window ----

CodeEntryWindow::CodeEntryWindow(const CodeFamily& family)
    : Form(family.entryName), family_(family), lblEntryId(this, family.entryIdLabel) {
    SetCaption(family.entryCaption);
    SetKeyPreview(true);
    lblEntryId.SetVisible(false);
    for (const CodeBox& b : family.boxes) {
        BoxRow row{std::make_unique<Label>(this, std::string("lbl") + b.column, b.caption),
                   std::make_unique<TextBox>(this, b.name, b.index)};
        boxes_.push_back(std::move(row));
        // The row has been moved into boxes_, so the box is reached through the vector and no
        // longer through row.
        boxes_.back().box->SetMaxLength(b.maxLength);
    }
    if (family.choice) {
        choiceCaption_ =
            std::make_unique<Label>(this, std::string("lbl") + family.choice->column, family.choice->caption);
        choice_ = std::make_unique<ComboBox>(this, family.choice->name);
        choice_->SetStyle(vbComboDropdownList);
        choice_->GotFocus = [this] { choice_->SetDroppedDown(true); };
    }
    // The buttons come after the boxes that were made after them.
    cmdSave.SetTabIndex(static_cast<int>(TabOrder().size()) - 1);
    // Placed after Save, so that Cancel takes the last position and Save the one before it.
    cmdCancel.SetTabIndex(static_cast<int>(TabOrder().size()) - 1);
    // Cancel leaves at once, whatever the box holds.
    cmdCancel.SetCausesValidation(false);
    layout::Node column = layout::Column({});
    for (BoxRow& r : boxes_) column.children.push_back(layout::Field(*r.caption, *r.box));
    if (choice_) column.children.push_back(layout::Field(*choiceCaption_, *choice_));
    column.children.push_back(layout::Buttons({layout::Item(cmdSave), layout::Item(cmdCancel)}));
    SetLayout(std::move(column));

    for (std::size_t i = 0; i < boxes_.size(); ++i) {
        TextBox& box = *boxes_[i].box;
        const CodeBox& b = family.boxes[i];
        box.GotFocus = [&box] { SelectAllText(box); };
        // Runs when the user leaves the box. An empty box may be left, as cmdSave_Click asks for
        // the text later. Key() keeps the edited row out of the comparison, so its unchanged name
        // passes. After a database error the box may also be left, and the save repeats the check.
        box.Validate = [this, &box, &b](bool& Cancel) {
            if (box.Text().empty()) return;
            try {
                if (!CodeTaken(Ctx().cnMst, family_, b, box.Text(), Key())) return;
            } catch (const db::Error& e) {
                ShowLibraryInfoBox(Code(family_), e);
                return;
            }
            MsgBox(b.takenText, vbInformation, kCodeListValidation);
            if (family_.emptyTakenBox) box.SetText("");
            Cancel = true;
        };
    }
    cmdSave.Click = [this] { cmdSave_Click(); };
    cmdCancel.Click = [this] { Unload(); };
}

long CodeEntryWindow::Key() const { return static_cast<long>(kv::Val(lblEntryId.Caption())); }

void CodeEntryWindow::Form_Load() {
    Move(family_.entryLeft, family_.entryTop, family_.entryWidth, family_.entryHeight);
    // The list window that opened this one names the row; without one it is a new row.
    std::string key;
    // Several lists can be loaded at once, so both the window type and the family's list name must
    // match.
    for (Form* f : LoadedForms())
        if (auto* list = dynamic_cast<CodeListWindow*>(f); list && f->Name() == family_.listName)
            key = list->lblListId.Caption();
    lblEntryId.SetCaption(key);
    if (choice_) {
        choice_->Clear();
        // Each entry carries its position as item data, and that number is what the row stores.
        for (std::size_t i = 0; i < family_.choice->entryTexts.size(); ++i)
            AddComboItem(*choice_, family_.choice->entryTexts[i], static_cast<long>(i));
        choice_->SetListIndex(0);
    }
    if (key.empty()) return;
    try {
        db::Recordset rs;
        rs.Open(Ctx().cnMst,
                std::string("select * from ") + family_.table + " where " + family_.keyColumn + " = ?",
                {Key()});
        // The row was deleted meanwhile. The key stays set, so a later save is an update that
        // finds no row and fails with RowGone.
        if (rs.Eof()) return;
        for (std::size_t i = 0; i < boxes_.size(); ++i)
            boxes_[i].box->SetText(rs[family_.boxes[i].column].ToString());
        if (choice_) {
            const double number = rs[family_.choice->column].ToDouble();
            // Looks the number up by item data. One that matches no entry leaves the first entry
            // chosen.
            for (int i = 0; i < choice_->ListCount(); ++i)
                if (static_cast<double>(choice_->ItemData(i)) == number) choice_->SetListIndex(i);
        }
    } catch (const db::Error& e) {
        ShowLibraryInfoBox(Code(family_), e);
    }
}

void CodeEntryWindow::Form_Activate() { boxes_.front().box->SetFocus(); }

void CodeEntryWindow::Form_KeyPress(int& KeyAscii) {
    // An apostrophe never reaches a box.
    if (KeyAscii == '\'' && ActiveControl() && ActiveControl()->Kind() == ControlKind::TextBox) {
        // A zero code drops the key. The form sees it before the box does because the constructor
        // turned key preview on.
        KeyAscii = 0;
        return;
    }
    EnterAsTab(ActiveControl(), KeyAscii);
}

void CodeEntryWindow::cmdSave_Click() {
    std::vector<std::string> texts;
    try {
        // Every box is checked before anything is written, stopping at the first that fails. The
        // texts are gathered in box order, which SaveCode relies on to pair them with columns.
        for (std::size_t i = 0; i < boxes_.size(); ++i) {
            TextBox& box = *boxes_[i].box;
            const CodeBox& b = family_.boxes[i];
            if (box.Text().empty()) {
                MsgBox(b.emptyText, vbInformation, kCodeListValidation);
                box.SetFocus();
                return;
            }
            if (CodeTaken(Ctx().cnMst, family_, b, box.Text(), Key())) {
                MsgBox(b.takenOnSave, vbInformation, kCodeListValidation);
                if (family_.emptyTakenBox) box.SetText("");
                box.SetFocus();
                return;
            }
            texts.push_back(box.Text());
        }
    } catch (const db::Error& e) {
        ShowLibraryInfoBox(Code(family_), e);
        return;
    }
    long key = 0;
    try {
        // Stays 0 for a family without a choice, where SaveCode ignores it.
        const long chosen =
            choice_ && choice_->ListIndex() >= 0 ? choice_->ItemData(choice_->ListIndex()) : 0;
        key = SaveCode(Ctx().cnMst, family_, Key(), texts, chosen, Ctx().intNewId);
    } catch (const db::Error& e) {
        // The window stays open with its texts, so the user can try again.
        ShowSaveFailure(Code(family_), e, std::nullopt, kSaveErrorBox);
        return;
    }
    // From here the row exists under this key. The boxes are locked and Save is turned off before
    // the message, so the same entry cannot be saved twice.
    lblEntryId.SetCaption(std::to_string(key));
    for (BoxRow& r : boxes_) r.box->SetLocked(true);
    if (choice_) choice_->SetLocked(true);
    cmdSave.SetEnabled(false);
    MsgBox(family_.savedText, vbInformation);
    Unload();
}

// ---- the report window ----

CodeReportWindow::CodeReportWindow(const CodeFamily& family)
    : OutputWindow(family.reportName), family_(family) {
    SetCaption(family.reportCaption);
}

void CodeReportWindow::Form_Load() {
    Move(family_.reportLeft, family_.reportTop, 5340, 3120);
    output.Reset();
}

void CodeReportWindow::cmdOk_Click() {
    if (!output.Apply(Cr)) return;
    try {
        // The report file is named after the window, for example RptUnitMst.rpt. The catch takes
        // any standard exception, not just database errors.
        RunReport(Cr, Caption(), std::string(family_.reportName) + ".rpt", CodeListReportSettings());
    } catch (const std::exception& e) {
        ShowLibraryInfoBox(std::string("(") + Caption() + ") ", e, "Report Error");
    }
}
