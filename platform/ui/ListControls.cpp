// Combo boxes and list boxes: the item list they share, and each one's own.
#include <algorithm>
#include <cctype>
#include <chrono>

#include "platform/base/Text.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"

namespace ui {

namespace {

// Where a new item goes in a sorted list: after the items that compare equal or lower.
int SortedPosition(const std::vector<std::string>& items, const std::string& item) {
    // The binary search needs items already in ICompare order. Adding a second "apple" to "apple"
    // and "Bob" gives position 1, after its equal.
    auto it =
        std::upper_bound(items.begin(), items.end(), item,
                         [](const std::string& a, const std::string& b) { return kv::ICompare(a, b) < 0; });
    return static_cast<int>(it - items.begin());
}

// Letters typed into a list in quick succession search as one prefix; the
// keyboard types into one list at a time.
struct TypeAhead {
    const void* list = nullptr;
    std::string typed;
    long long at = 0;  // milliseconds of a steady clock
};

// Finds the next item that fits the letters typed so far, or gives -1 when none does or the list
// is empty. The prefix lives in one static state, so a call for another list drops it.
int TypeAheadFind(const void* owner, const std::vector<std::string>& items, int current, char letter) {
    static TypeAhead state;
    const long long now = std::chrono::duration_cast<std::chrono::milliseconds>(
                              std::chrono::steady_clock::now().time_since_epoch())
                              .count();
    if (state.list != owner || now - state.at > 1000) state.typed.clear();
    state.list = owner;
    state.at = now;
    std::string& typed = state.typed;
    typed += static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    // One letter pressed again and again steps through the items it begins.
    const bool sameLetter = std::all_of(typed.begin(), typed.end(), [&](char c) { return c == typed[0]; });
    const std::string prefix = sameLetter ? typed.substr(0, 1) : typed;
    const auto starts = [&prefix](const std::string& item) {
        if (item.size() < prefix.size()) return false;
        for (size_t k = 0; k < prefix.size(); ++k)
            if (std::toupper(static_cast<unsigned char>(item[k])) != prefix[k]) return false;
        return true;
    };
    const int n = static_cast<int>(items.size());
    // A longer prefix may still fit the current item; a repeated letter moves on.
    const int start = current < 0 ? 0 : current + (sameLetter ? 1 : 0);
    for (int k = 0; k < n; ++k) {
        // Wraps past the end so that each item is tried once. With Apple, Banana and Bear and
        // current 1, B starts at 2 and finds Bear; an E soon after makes the prefix BE, starts at
        // 2 again and stays on Bear.
        const int i = (start + k) % n;
        if (starts(items[static_cast<size_t>(i)])) return i;
    }
    return -1;
}

}  // namespace

// ---- the item list ----

template <class Base>
void ItemList<Base>::checkIndex(int index) const {
    if (index < 0 || index >= ListCount())
        throw Error(errInvalidPropertyArrayIndex, "Invalid property array index");
}

// The selection stays on its item.
template <class Base>
void ItemList<Base>::AddItem(std::string item, int index) {
    this->touch();
    const int count = static_cast<int>(list_.items.size());
    // An index equal to count is allowed and appends, as does a negative one. In a sorted list the
    // index does not choose the place, yet this limit still holds.
    if (index > count) throw Error(errInvalidPropertyValue, "Invalid property value");
    const int at = sorted_ ? SortedPosition(list_.items, item) : (index < 0 ? count : index);
    // items and data run in parallel, so an insert or erase in one must be matched at the same
    // position in the other.
    list_.items.insert(list_.items.begin() + at, std::move(item));
    list_.data.insert(list_.data.begin() + at, 0);
    // With 2 selected, inserting at 2 makes it 3; with none selected, -1 is below at and stays.
    if (listIndex_ >= at) ++listIndex_;
    newIndex_ = at;
    this->notify(Prop::Items);
}

// The selection stays on its item, and is none when that item was the one removed.
template <class Base>
void ItemList<Base>::RemoveItem(int index) {
    this->touch();
    checkIndex(index);
    list_.items.erase(list_.items.begin() + index);
    list_.data.erase(list_.data.begin() + index);
    if (listIndex_ == index) {
        listIndex_ = -1;
        selectedRemoved();
    } else if (listIndex_ > index) {
        --listIndex_;
    }
    this->notify(Prop::Items);
}

// Sends no notice itself, so that ComboBox::Clear can reset its text first; the caller must
// notify.
template <class Base>
void ItemList<Base>::clearItems() {
    this->touch();
    list_ = {};
    listIndex_ = -1;
    newIndex_ = -1;
}

template <class Base>
int ItemList<Base>::ListCount() const {
    this->touch();
    return static_cast<int>(list_.items.size());
}

// Reading outside the list gives an empty string, whereas ItemData and RemoveItem throw for the
// same index.
template <class Base>
std::string ItemList<Base>::List(int index) const {
    this->touch();
    if (index < 0 || index >= ListCount()) return {};
    return list_.items[index];
}

template <class Base>
long ItemList<Base>::ItemData(int index) const {
    this->touch();
    checkIndex(index);
    return list_.data[index];
}

template <class Base>
void ItemList<Base>::SetItemData(int index, long data) {
    this->touch();
    checkIndex(index);
    list_.data[index] = data;
}

template <class Base>
int ItemList<Base>::NewIndex() const {
    this->touch();
    return newIndex_;
}

template <class Base>
bool ItemList<Base>::Sorted() const {
    this->touch();
    return sorted_;
}

// Only sets the flag and moves no items. AddItem then searches the list as if it were in order, so
// set it before filling the list.
template <class Base>
void ItemList<Base>::SetSorted(bool sorted) {
    sorted_ = sorted;
}

template <class Base>
int ItemList<Base>::ListIndex() const {
    this->touch();
    return listIndex_;
}

template <class Base>
int ItemList<Base>::typeAhead(char letter) const {
    return TypeAheadFind(this, list_.items, listIndex_, letter);
}

// The members are defined in this source file, so other files can link only against the bases
// instantiated here; a new base needs its own line.
template class ItemList<EditBase>;
template class ItemList<Control>;

// ---- ComboBox ----

ComboBox::ComboBox(Form* form, std::string name, int index)
    : ItemList(form, ControlKind::ComboBox, std::move(name), index) {}

void ComboBox::SetStyle(int style) { style_ = style; }

// RemoveItem calls this when the selected item goes. In the drop-down list style the text stands
// for the selected item, so it goes too; the other styles keep what the edit part holds.
void ComboBox::selectedRemoved() {
    if (style_ == vbComboDropdownList) text_.clear();
}

void ComboBox::Clear() {
    clearItems();
    // Noted before the text is cleared. Change is raised last, when items, text and selection are
    // already reset, and not if the text was empty.
    bool hadText = !text_.empty();
    text_.clear();
    selStart_ = selLength_ = 0;
    notify(Prop::Items);
    if (hadText && style_ != vbComboDropdownList) raise(Change);
}

void ComboBox::SetList(int index, std::string item) {
    touch();
    checkIndex(index);
    list_.items[index] = std::move(item);
    notify(Prop::Items);
}

// Selects an item and copies its text into the edit part, all of it selected; -1 selects none and
// empties the text. Click is raised last, even for an index that was already selected, so callers
// that want no repeat compare first.
void ComboBox::SetListIndex(int index) {
    touch();
    if (index < -1 || index >= ListCount()) throw Error(errInvalidPropertyValue, "Invalid property value");
    listIndex_ = index;
    std::string text = index >= 0 ? list_.items[index] : std::string();
    bool textChangedNow = text != text_;
    text_ = std::move(text);
    selStart_ = 0;
    selLength_ = static_cast<int>(text_.size());
    notify(Prop::Selection);
    if (textChangedNow) notify(Prop::Text);
    if (index >= 0) raise(Click);
}

// In a drop-down list this picks the first item equal to the text but for case, and so raises
// Click; a text that no item has is an error.
void ComboBox::SetText(std::string text) {
    touch();
    if (style_ == vbComboDropdownList) {
        for (int i = 0; i < ListCount(); ++i)
            if (kv::IEquals(list_.items[i], text)) {
                SetListIndex(i);
                return;
            }
        throw Error(errTextReadOnly, "'Text' property is read-only");
    }
    EditBase::SetText(std::move(text));
}

// Sets listIndex_ directly because SetListIndex would overwrite the edit text, select it all and
// raise Click. Of duplicate items the first wins.
void ComboBox::textChanged() {
    // The edit text selects the item it names, or none.
    listIndex_ = -1;
    for (int i = 0; i < ListCount(); ++i)
        if (kv::IEquals(list_.items[i], text_)) {
            listIndex_ = i;
            break;
        }
}

bool ComboBox::DroppedDown() const {
    touch();
    return dropped_;
}

void ComboBox::SetDroppedDown(bool down) {
    touch();
    if (dropped_ == down) return;
    dropped_ = down;
    notify(Prop::DropDown);
}

void ComboBox::keyDownDefault(int keyCode, int shift) {
    switch (keyCode) {
        case vbKeyF4:
            SetDroppedDown(!dropped_);
            return;
        case vbKeyDown:
            if (shift & vbAltMask) {
                SetDroppedDown(!dropped_);
            } else if (listIndex_ + 1 < ListCount()) {
                // From no selection (-1) Down picks item 0; at the last item it does nothing.
                SetListIndex(listIndex_ + 1);
            }
            return;
        case vbKeyUp:
            if (listIndex_ > 0) SetListIndex(listIndex_ - 1);
            return;
        case vbKeyEscape:
            SetDroppedDown(false);
            return;
        default:
            // Backspace is left to charDefault, which passes it to editKey; handling it here too
            // would apply it twice.
            if (style_ != vbComboDropdownList && keyCode != vbKeyBack) editKey(keyCode, shift);
    }
}

void ComboBox::charDefault(int keyAscii) {
    if (keyAscii == vbKeyReturn || keyAscii == vbKeyEscape) {
        SetDroppedDown(false);
        return;
    }
    if (style_ == vbComboDropdownList) {
        if (keyAscii < 32 || keyAscii > 255) return;
        const int i = typeAhead(static_cast<char>(keyAscii));
        if (i >= 0 && i != listIndex_) SetListIndex(i);
        return;
    }
    if (keyAscii == vbKeyBack) {
        editKey(vbKeyBack);
    } else if (keyAscii >= 32 && keyAscii < 256) {
        typeChar(static_cast<char>(keyAscii));
    }
}

// ---- ListBox ----

ListBox::ListBox(Form* form, std::string name, int index)
    : ItemList(form, ControlKind::ListBox, std::move(name), index) {}

void ListBox::Clear() {
    clearItems();
    notify(Prop::Items);
}

void ListBox::SetListIndex(int index) {
    touch();
    if (index < -1 || index >= ListCount()) throw Error(errInvalidPropertyValue, "Invalid property value");
    listIndex_ = index;
    notify(Prop::Selection);
    if (index >= 0) raise(Click);
}

std::string ListBox::Text() const {
    touch();
    return listIndex_ >= 0 ? list_.items[listIndex_] : std::string();
}

void ListBox::keyDownDefault(int keyCode, int shift) {
    int n = ListCount();
    if (n == 0) return;
    // Letters, digits and spaces search by the typed prefix, as in a drop-down list.
    const bool typed =
        (keyCode >= 'A' && keyCode <= 'Z') || (keyCode >= '0' && keyCode <= '9') || keyCode == vbKeySpace;
    if (typed && !(shift & (vbCtrlMask | vbAltMask))) {
        const int i = typeAhead(static_cast<char>(keyCode));
        if (i >= 0 && i != listIndex_) SetListIndex(i);
        return;
    }
    // With none selected listIndex_ is -1, so Down gives 0, and Up, limited below, gives 0 as
    // well.
    int to = listIndex_;
    switch (keyCode) {
        case vbKeyDown:
            to = std::min(n - 1, listIndex_ + 1);
            break;
        case vbKeyUp:
            to = std::max(0, listIndex_ - 1);
            break;
        case vbKeyHome:
            to = 0;
            break;
        case vbKeyEnd:
            to = n - 1;
            break;
        default:
            return;
    }
    if (to != listIndex_) SetListIndex(to);
}

}  // namespace ui
