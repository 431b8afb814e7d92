#pragma once
// The list view in report view: column headers, items with sub-items, check
// boxes, sorting by any column.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Control.h"

namespace ui {

class ListView;
class ListItems;
class ColumnHeaders;

struct ColumnHeader {
    int Index = 0;  // from 1
    std::string Key;
    std::string Text;
    int Width = 1440;  // twips; 0 hides the column
    int Alignment = lvwColumnLeft;
};

class ListItem {
public:
    int Index() const;  // from 1, in the order shown
    const std::string& Key() const { return key_; }
    const std::string& Text() const { return text_; }
    void SetText(std::string text);
    // Sub-items 1 to the number of columns less one; empty when never set.
    std::string SubItems(int index) const;
    void SetSubItems(int index, std::string text);
    bool Checked() const { return checked_; }
    void SetChecked(bool checked);  // from code: no ItemCheck
    bool Selected() const { return selected_; }
    void SetSelected(bool selected);  // from code: no ItemClick
    bool Bold() const { return bold_; }
    void SetBold(bool bold);
    long ForeColor() const { return foreColor_; }
    void SetForeColor(long color);
    // A sub-item's own style (index as SubItems), drawn over the item's: bold
    // when either is, its own colour when it has one.
    bool SubItemBold(int index) const;
    void SetSubItemBold(int index, bool bold);
    long SubItemForeColor(int index) const;  // vbDefaultColor: the item's
    void SetSubItemForeColor(int index, long color);
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    ListView& Owner() const { return *owner_; }

private:
    friend class ListView;
    friend class ::ui::ListItems;
    ListItem(ListView* owner, std::string key, std::string text);
    ListView* owner_;
    std::string key_, text_, tag_;
    std::vector<std::string> sub_;
    struct SubStyle {
        bool bold = false;
        long foreColor = vbDefaultColor;
    };
    std::vector<SubStyle> subStyle_;
    SubStyle& subStyle(int index);
    bool checked_ = false, selected_ = false, bold_ = false;
    long foreColor_ = vbDefaultColor;
};

class ColumnHeaders {
public:
    ColumnHeader& Add(std::string text, int width = 1440, int alignment = lvwColumnLeft,
                      std::string key = {});
    int Count() const;
    const ColumnHeader& operator()(int index) const;  // from 1
    void SetWidth(int index, int width);
    void SetText(int index, std::string text);
    void Clear();

private:
    friend class ListView;
    explicit ColumnHeaders(ListView* owner) : owner_(owner) {}
    ListView* owner_;
    std::vector<std::unique_ptr<ColumnHeader>> cols_;
};

class ListItems {
public:
    // Adds an item at the end, or before position index (from 1); keys are unique
    // (error 35602). A sorted list puts it in its sorted place.
    ListItem& Add(std::string text, std::string key = {}, int index = 0);
    int Count() const;
    ListItem& operator()(int index) const;             // from 1
    ListItem& operator()(std::string_view key) const;  // error 35601 when absent
    ListItem* Find(std::string_view key) const;
    void Remove(int index);
    void Clear();

private:
    friend class ListView;
    friend class ListItem;
    explicit ListItems(ListView* owner) : owner_(owner) {}
    ListView* owner_;
    std::vector<std::unique_ptr<ListItem>> items_;
};

class ListView : public Control {
public:
    ListView(Form* form, std::string name, int index = -1);

    ::ui::ColumnHeaders ColumnHeaders{this};
    ::ui::ListItems ListItems{this};

    ListItem* SelectedItem() const;
    void SetSelectedItem(ListItem* item);  // from code: no ItemClick

    int View() const { return view_; }
    void SetView(int view);
    bool Checkboxes() const { return checkboxes_; }
    void SetCheckboxes(bool on);
    bool FullRowSelect() const { return fullRow_; }
    void SetFullRowSelect(bool on);
    bool GridLines() const { return gridLines_; }
    void SetGridLines(bool on);
    bool HideSelection() const { return hideSelection_; }
    void SetHideSelection(bool on);
    bool LabelEdit() const { return labelEdit_; }
    void SetLabelEdit(bool on);
    bool MultiSelect() const { return multiSelect_; }
    void SetMultiSelect(bool on);

    // Setting Sorted to True sorts at once, as does a new key or order while sorted.
    // Texts compare without regard to case; key 0 is the item text, k sub-item k.
    bool Sorted() const { return sorted_; }
    void SetSorted(bool on);
    int SortKey() const { return sortKey_; }
    void SetSortKey(int key);
    int SortOrder() const { return sortOrder_; }
    void SetSortOrder(int order);

    // Editing an item's text in place, with LabelEdit on: the editor opens over
    // the selected item holding its text, all of it selected; typed characters
    // go to the editor, Enter or Tab keep its text and Escape drops it.
    void StartLabelEdit();
    ListItem* EditingItem() const { return editing_; }
    const std::string& EditText() const { return editText_; }

    std::function<void(int& Cancel)> BeforeLabelEdit;
    // NewString may be changed; Cancel keeps the item's old text.
    std::function<void(int& Cancel, std::string& NewString)> AfterLabelEdit;
    std::function<void(const ColumnHeader& header)> ColumnClick;
    std::function<void(ListItem& item)> ItemClick;
    std::function<void(ListItem& item)> ItemCheck;

protected:
    bool focusable() const override { return true; }
    void keyDownDefault(int keyCode, int shift) override;
    void charDefault(int keyAscii) override;

private:
    friend class ListItem;
    friend class ::ui::ListItems;
    friend class ::ui::ColumnHeaders;
    friend struct InputAccess;
    void sort();
    std::string sortText(const ListItem& item) const;
    void itemChanged(Prop what);
    void select(ListItem* item, bool alone = true);
    // The open editor takes a key; false when it is no editor key.
    void editorChar(int keyAscii);
    void endLabelEdit(bool keep, std::string text);

    int view_ = lvwReport;
    bool checkboxes_ = false, fullRow_ = false, gridLines_ = false, hideSelection_ = true;
    bool labelEdit_ = false, multiSelect_ = false, sorted_ = false;
    int sortKey_ = 0, sortOrder_ = lvwAscending;
    ListItem* editing_ = nullptr;
    std::string editText_;
    bool editFresh_ = false;  // the editor's whole text is selected
};

}  // namespace ui
