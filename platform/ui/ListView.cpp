/*
 * Holds the rows, columns, selection and label editor of a list view and answers its keys. Rows
 * and columns point back to their view and report changes through itemChanged, which calls touch
 * and notify. The selection is a flag on the row, so it moves with the row when the list is
 * sorted. Rows are held by unique_ptr, so sorting and inserting move only the pointers, and a
 * ListItem reference stays good while its row is in the list. A label edit runs from
 * StartLabelEdit through editorChar to endLabelEdit, with editing_ set in between.
 */
#include "platform/ui/ListView.h"

#include <algorithm>

#include "platform/base/Text.h"
#include "platform/ui/Form.h"

namespace ui {

// ---- ListItem ----

ListItem::ListItem(ListView* owner, std::string key, std::string text)
    : owner_(owner), key_(std::move(key)), text_(std::move(text)) {}

// Searches the list, so the cost grows with its length, and the number changes when rows are
// inserted, removed or sorted. 0 means the item is not in the list.
int ListItem::Index() const {
    const auto& items = owner_->ListItems.items_;
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].get() == this) return static_cast<int>(i) + 1;
    return 0;
}

void ListItem::SetText(std::string text) {
    text_ = std::move(text);
    owner_->itemChanged(Prop::Cells);
}

std::string ListItem::SubItems(int index) const {
    // With three columns the valid sub-items are 1 and 2. sub_ grows only when a text is set, so
    // it may be shorter than that, and the missing ones read as empty.
    if (index < 1 || index >= owner_->ColumnHeaders.Count())
        throw Error(errIndexOutOfBounds, "Index out of bounds");
    return index <= static_cast<int>(sub_.size()) ? sub_[index - 1] : std::string();
}

void ListItem::SetSubItems(int index, std::string text) {
    if (index < 1 || index >= owner_->ColumnHeaders.Count())
        throw Error(errIndexOutOfBounds, "Index out of bounds");
    if (index > static_cast<int>(sub_.size())) sub_.resize(index);
    sub_[index - 1] = std::move(text);
    owner_->itemChanged(Prop::Cells);
}

void ListItem::SetChecked(bool checked) {
    checked_ = checked;
    owner_->itemChanged(Prop::Cells);
}

void ListItem::SetSelected(bool selected) {
    if (selected) {
        // alone is false so that in a multi-select list the item joins those already selected;
        // otherwise select clears the others first.
        owner_->select(this, false);
    } else {
        selected_ = false;
        owner_->itemChanged(Prop::Selection);
    }
}

void ListItem::SetBold(bool bold) {
    bold_ = bold;
    owner_->itemChanged(Prop::Style);
}

void ListItem::SetForeColor(long color) {
    foreColor_ = color;
    owner_->itemChanged(Prop::Style);
}

// Gives write access and grows the list to reach index. The two getters do not grow it: they read
// a missing entry as not bold or vbDefaultColor, without an error for a bad index. The reference
// holds only until the next resize.
ListItem::SubStyle& ListItem::subStyle(int index) {
    if (index < 1 || index >= owner_->ColumnHeaders.Count())
        throw Error(errIndexOutOfBounds, "Index out of bounds");
    if (index > static_cast<int>(subStyle_.size())) subStyle_.resize(index);
    return subStyle_[index - 1];
}

bool ListItem::SubItemBold(int index) const {
    return index >= 1 && index <= static_cast<int>(subStyle_.size()) && subStyle_[index - 1].bold;
}

void ListItem::SetSubItemBold(int index, bool bold) {
    subStyle(index).bold = bold;
    owner_->itemChanged(Prop::Style);
}

long ListItem::SubItemForeColor(int index) const {
    return index >= 1 && index <= static_cast<int>(subStyle_.size()) ? subStyle_[index - 1].foreColor
                                                                     : vbDefaultColor;
}

void ListItem::SetSubItemForeColor(int index, long color) {
    subStyle(index).foreColor = color;
    owner_->itemChanged(Prop::Style);
}

// ---- ColumnHeaders ----

ColumnHeader& ColumnHeaders::Add(std::string text, int width, int alignment, std::string key) {
    auto h = std::make_unique<ColumnHeader>();
    h->Index = static_cast<int>(cols_.size()) + 1;
    h->Key = std::move(key);
    h->Text = std::move(text);
    h->Width = width;
    h->Alignment = alignment;
    cols_.push_back(std::move(h));
    owner_->itemChanged(Prop::Items);
    // The header is allocated on its own, so the reference survives later calls to Add; Clear ends
    // it.
    return *cols_.back();
}

int ColumnHeaders::Count() const { return static_cast<int>(cols_.size()); }

const ColumnHeader& ColumnHeaders::operator()(int index) const {
    if (index < 1 || index > Count()) throw Error(errIndexOutOfBounds, "Index out of bounds");
    return *cols_[index - 1];
}

void ColumnHeaders::SetWidth(int index, int width) {
    // operator() checks the range but returns a const header; the object itself was not created
    // const, so casting that away is allowed.
    const_cast<ColumnHeader&>((*this)(index)).Width = width;
    owner_->itemChanged(Prop::Geometry);
}

void ColumnHeaders::SetText(int index, std::string text) {
    const_cast<ColumnHeader&>((*this)(index)).Text = std::move(text);
    owner_->itemChanged(Prop::Text);
}

void ColumnHeaders::Clear() {
    cols_.clear();
    owner_->itemChanged(Prop::Items);
}

// ---- ListItems ----

ListItem& ListItems::Add(std::string text, std::string key, int index) {
    if (!key.empty() && Find(key)) throw Error(errKeyNotUnique, "Key is not unique in collection");
    if (index < 0 || index > Count() + 1) throw Error(errIndexOutOfBounds, "Index out of bounds");
    std::unique_ptr<ListItem> item(new ListItem(owner_, std::move(key), std::move(text)));
    // Taken before the move empties item, and returned at the end because sort may have put the
    // row elsewhere.
    ListItem* raw = item.get();
    // Positions count from 1 and 0 means the end: with three items, index 2 inserts at offset 1,
    // and index 4 at offset 3, which is the end too.
    size_t at = index == 0 ? items_.size() : static_cast<size_t>(index - 1);
    items_.insert(items_.begin() + at, std::move(item));
    if (owner_->sorted_) owner_->sort();
    owner_->itemChanged(Prop::Items);
    return *raw;
}

int ListItems::Count() const { return static_cast<int>(items_.size()); }

ListItem& ListItems::operator()(int index) const {
    if (index < 1 || index > Count()) throw Error(errIndexOutOfBounds, "Index out of bounds");
    return *items_[index - 1];
}

ListItem& ListItems::operator()(std::string_view key) const {
    ListItem* item = Find(key);
    if (!item) throw Error(errElementNotFound, "Element not found");
    return *item;
}

ListItem* ListItems::Find(std::string_view key) const {
    if (key.empty()) return nullptr;
    for (const auto& item : items_)
        if (item->key_ == key) return item.get();
    return nullptr;
}

void ListItems::Remove(int index) {
    if (index < 1 || index > Count()) throw Error(errIndexOutOfBounds, "Index out of bounds");
    items_.erase(items_.begin() + (index - 1));
    owner_->itemChanged(Prop::Items);
}

void ListItems::Clear() {
    items_.clear();
    owner_->itemChanged(Prop::Items);
}

// ---- ListView ----

ListView::ListView(Form* form, std::string name, int index)
    : Control(form, ControlKind::ListView, std::move(name), index) {}

void ListView::itemChanged(Prop what) {
    touch();
    notify(what);
}

ListItem* ListView::SelectedItem() const {
    touch();
    for (const auto& item : ListItems.items_)
        if (item->selected_) return item.get();
    return nullptr;
}

// Fires no ItemClick; keyDownDefault does that itself. A null item with alone set clears the
// selection.
void ListView::select(ListItem* item, bool alone) {
    // A plain click or key selects one item, also in a multi-select list;
    // only code adds an item to the selection.
    if (!multiSelect_ || alone)
        for (auto& other : ListItems.items_) other->selected_ = false;
    if (item) item->selected_ = true;
    itemChanged(Prop::Selection);
}

void ListView::SetSelectedItem(ListItem* item) { select(item); }

void ListView::SetView(int view) {
    touch();
    view_ = view;
    notify(Prop::Style);
}
void ListView::SetCheckboxes(bool on) {
    touch();
    checkboxes_ = on;
    notify(Prop::Style);
}
void ListView::SetFullRowSelect(bool on) {
    touch();
    fullRow_ = on;
    notify(Prop::Style);
}
void ListView::SetGridLines(bool on) {
    touch();
    gridLines_ = on;
    notify(Prop::Style);
}
void ListView::SetHideSelection(bool on) {
    touch();
    hideSelection_ = on;
    notify(Prop::Style);
}
void ListView::SetLabelEdit(bool on) {
    touch();
    labelEdit_ = on;
}
void ListView::SetMultiSelect(bool on) {
    touch();
    multiSelect_ = on;
}

void ListView::SetSorted(bool on) {
    touch();
    sorted_ = on;
    if (on) sort();
}

void ListView::SetSortKey(int key) {
    touch();
    sortKey_ = key;
    if (sorted_) sort();
}

void ListView::SetSortOrder(int order) {
    touch();
    sortOrder_ = order;
    if (sorted_) sort();
}

// Key 2 reads sub_[1]. A sub-item never set compares as an empty string instead of failing.
std::string ListView::sortText(const ListItem& item) const {
    if (sortKey_ <= 0) return item.text_;
    return sortKey_ <= static_cast<int>(item.sub_.size()) ? item.sub_[sortKey_ - 1] : std::string();
}

void ListView::sort() {
    auto& items = ListItems.items_;
    bool descending = sortOrder_ == lvwDescending;
    // Stable, so rows with equal texts keep their order. Descending tests c > 0 instead of
    // reversing the result, which keeps that true, and both tests are strict as the sort requires.
    std::stable_sort(items.begin(), items.end(), [&](const auto& a, const auto& b) {
        int c = kv::ICompare(sortText(*a), sortText(*b));
        return descending ? c > 0 : c < 0;
    });
    notify(Prop::Items);
}

void ListView::keyDownDefault(int keyCode, int) {
    int n = ListItems.Count();
    if (n == 0) return;
    ListItem* current = SelectedItem();
    // 0 stands for no selection: Down and Up then both go to 1, and Page Down to 10 or the last
    // row if there are fewer.
    int i = current ? current->Index() : 0;
    int to = i;
    switch (keyCode) {
        case vbKeyDown:
            to = std::min(n, i + 1);
            break;
        case vbKeyUp:
            to = std::max(1, i - 1);
            break;
        case vbKeyHome:
            to = 1;
            break;
        case vbKeyEnd:
            to = n;
            break;
        case vbKeyPageDown:
            to = std::min(n, i + 10);
            break;
        case vbKeyPageUp:
            to = std::max(1, i - 10);
            break;
        default:
            return;
    }
    if (to == i) return;
    ListItem& item = ListItems(to);
    select(&item);
    Fire(ItemClick, item);
}

void ListView::StartLabelEdit() {
    touch();
    ListItem* item = SelectedItem();
    if (!labelEdit_ || !item || editing_) return;
    int cancel = 0;
    // Asked before any editor state is set, so a cancel leaves nothing to undo.
    Fire(BeforeLabelEdit, cancel);
    if (cancel) return;
    editing_ = item;
    editText_ = item->Text();
    editFresh_ = true;
    notify(Prop::Cells);
}

void ListView::editorChar(int keyAscii) {
    if (keyAscii == vbKeyBack) {
        // A fresh editor has its whole text selected, so Backspace empties it and a character
        // replaces it: with "Old" in it, N gives "N" and then e gives "Ne".
        if (editFresh_)
            editText_.clear();
        else if (!editText_.empty())
            editText_.pop_back();
    } else if (keyAscii >= vbKeySpace && keyAscii < 256) {
        if (editFresh_) editText_.clear();
        editText_ += static_cast<char>(keyAscii);
    } else {
        // An ignored key returns before editFresh_ is cleared, so the text stays selected.
        return;
    }
    editFresh_ = false;
    notify(Prop::Cells);
}

void ListView::endLabelEdit(bool keep, std::string text) {
    ListItem* item = editing_;
    if (!item) return;
    // Closed before the event fires, so a handler that calls back into this method returns at
    // once. text is a separate copy, which clearing editText_ cannot touch.
    editing_ = nullptr;
    editText_.clear();
    // AfterLabelEdit fires for a dropped edit as well, with cancel already 1. The handler has the
    // last word on cancel and may change text before it is stored.
    int cancel = keep ? 0 : 1;
    Fire(AfterLabelEdit, cancel, text);
    if (!cancel) item->SetText(std::move(text));
    notify(Prop::Cells);
}

void ListView::charDefault(int keyAscii) {
    if (editing_) {
        // The key that opened the editor: a character starts its text.
        if (keyAscii != vbKeyReturn) editorChar(keyAscii);
        return;
    }
    if (keyAscii == vbKeySpace && checkboxes_) {
        ListItem* item = SelectedItem();
        if (!item) return;
        // SetChecked does not fire ItemCheck, so the key press fires it here.
        item->SetChecked(!item->Checked());
        Fire(ItemCheck, *item);
        return;
    }
    // A letter jumps to the next item whose text begins with it, as the
    // common control does; no ItemClick, as the highlight alone moves.
    if (keyAscii <= vbKeySpace || keyAscii > 126) return;
    const int n = ListItems.Count();
    ListItem* current = SelectedItem();
    const int from = current ? current->Index() : 0;
    const std::string letter(1, static_cast<char>(keyAscii));
    for (int step = 1; step <= n; ++step) {
        // Starts after the current row and wraps: from 3 of 5 the steps visit 4, 5, 1, 2 and last
        // 3 itself. With none selected, from is 0 and the first row tried is 1.
        ListItem& item = ListItems((from + step - 1) % n + 1);
        if (kv::IEquals(kv::LeftChars(item.Text(), 1), letter)) {
            select(&item);
            return;
        }
    }
}

}  // namespace ui
