#pragma once
// The ordinary controls: labels, boxes, buttons, lists, date pickers, bars.
// The grid, the list view, the tree view and menus have headers of their own.
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Date.h"
#include "platform/ui/Control.h"

namespace ui {

class Label : public Control {
public:
    Label(Form* form, std::string name, std::string caption = {}, int index = -1);
    Label(Form* form, std::string name, int index) : Label(form, std::move(name), {}, index) {}
    const std::string& Caption() const;
    void SetCaption(std::string caption);
    int Alignment() const;
    void SetAlignment(int alignment);  // vbLeftJustify, vbRightJustify, vbCenter
    bool FontBold() const { return bold_; }
    void SetFontBold(bool bold);
    // vbDefaultColor: the window's own.
    long BackColor() const { return backColor_; }
    void SetBackColor(long color);

private:
    std::string caption_;
    int alignment_ = vbLeftJustify;
    bool bold_ = false;
    long backColor_ = vbDefaultColor;
};

// The editable text shared by text boxes and editable combo boxes.
class EditBase : public Control {
public:
    const std::string& Text() const;
    void SetText(std::string text);  // Change fires when the text differs
    int SelStart() const;
    int SelLength() const;
    std::string SelText() const;
    void SetSelStart(int start);  // clears the selection, as assigning SelStart does
    void SetSelLength(int length);
    int MaxLength() const;
    void SetMaxLength(int length);  // 0: no limit
    bool Locked() const;
    void SetLocked(bool locked);

protected:
    EditBase(Form* form, ControlKind kind, std::string name, int index);
    // Puts a typed character at the caret over the selection, as the user types it.
    void typeChar(char c);
    // Back, Delete, Home, End, Left, Right; with Shift the caret moves keep the
    // other end of the selection where it is.
    void editKey(int keyCode, int shift = 0);
    virtual void textChanged() {}

    std::string text_;
    int selStart_ = 0;
    int selLength_ = 0;
    bool caretAtStart_ = false;  // the caret sits at SelStart, not at its end
    int maxLength_ = 0;
    bool locked_ = false;
};

class TextBox : public EditBase {
public:
    TextBox(Form* form, std::string name, int index = -1);
    const std::string& PasswordChar() const;
    void SetPasswordChar(std::string c);
    bool MultiLine() const;
    void SetMultiLine(bool multi);
    int Alignment() const;
    void SetAlignment(int alignment);

protected:
    bool focusable() const override { return true; }
    void keyDownDefault(int keyCode, int shift) override;
    void charDefault(int keyAscii) override;

private:
    std::string passwordChar_;
    bool multiLine_ = false;
    int alignment_ = vbLeftJustify;
};

class CommandButton : public Control {
public:
    CommandButton(Form* form, std::string name, std::string caption = {}, int index = -1);
    CommandButton(Form* form, std::string name, int index)
        : CommandButton(form, std::move(name), {}, index) {}
    const std::string& Caption() const;
    void SetCaption(std::string caption);
    // Enter anywhere on the form clicks the default button, Escape the cancel button.
    bool Default() const;
    void SetDefault(bool isDefault);
    bool Cancel() const;
    void SetCancel(bool isCancel);
    // Value = True clicks the button from code.
    void SetValue(bool press);

protected:
    bool focusable() const override { return true; }
    void charDefault(int keyAscii) override;
    void userClick() override;

private:
    std::string caption_;
    bool default_ = false;
    bool cancel_ = false;
};

class CheckBox : public Control {
public:
    CheckBox(Form* form, std::string name, std::string caption = {}, int index = -1);
    CheckBox(Form* form, std::string name, int index) : CheckBox(form, std::move(name), {}, index) {}
    const std::string& Caption() const;
    void SetCaption(std::string caption);
    int Value() const;
    void SetValue(int value);  // vbUnchecked, vbChecked, vbGrayed; Click fires on a change

protected:
    bool focusable() const override { return true; }
    void charDefault(int keyAscii) override;
    void userClick() override;

private:
    std::string caption_;
    int value_ = vbUnchecked;
};

// Option buttons with the same container form one group: choosing one clears the others.
class OptionButton : public Control {
public:
    OptionButton(Form* form, std::string name, std::string caption = {}, int index = -1);
    OptionButton(Form* form, std::string name, int index) : OptionButton(form, std::move(name), {}, index) {}
    const std::string& Caption() const;
    void SetCaption(std::string caption);
    bool Value() const;
    void SetValue(bool value);  // True fires Click when it was not chosen

protected:
    bool focusable() const override { return true; }
    void keyDownDefault(int keyCode, int shift) override;
    void userClick() override;

private:
    void choose(bool fireAlways);
    std::string caption_;
    bool value_ = false;
};

// A container with a caption.
class Frame : public Control {
public:
    Frame(Form* form, std::string name, std::string caption = {}, int index = -1);
    Frame(Form* form, std::string name, int index) : Frame(form, std::move(name), {}, index) {}
    const std::string& Caption() const;
    void SetCaption(std::string caption);

private:
    std::string caption_;
};

// A picture, which can also hold other controls.
class Picture : public Control {
public:
    Picture(Form* form, std::string name, int index = -1);
    const std::string& PicturePath() const;
    void SetPicturePath(std::string path);

private:
    std::string path_;
};

class Line : public Control {
public:
    Line(Form* form, std::string name, int index = -1);
    bool HasEnabled() const override { return false; }
};

class Shape : public Control {
public:
    Shape(Form* form, std::string name, int index = -1);
    bool HasEnabled() const override { return false; }
};

// The list shared by combo boxes and list boxes: items with item data.
struct ListData {
    std::vector<std::string> items;
    std::vector<long> data;
};

// What combo boxes and list boxes do alike with their items and selection,
// over the control each stands on (the combo's edit text, the list's none).
template <class Base>
class ItemList : public Base {
public:
    using Base::Base;

    void AddItem(std::string item, int index = -1);  // Sorted puts it in text order
    void RemoveItem(int index);
    int ListCount() const;
    std::string List(int index) const;  // the empty text past the list
    long ItemData(int index) const;
    void SetItemData(int index, long data);
    int NewIndex() const;  // index of the item added last
    bool Sorted() const;
    void SetSorted(bool sorted);
    int ListIndex() const;  // -1: none

protected:
    void checkIndex(int index) const;
    // The items gone, nothing selected.
    void clearItems();
    // The selected item was removed.
    virtual void selectedRemoved() {}
    // The item a typed letter leads to from the selected one; -1 when none begins so.
    int typeAhead(char letter) const;

    ListData list_;
    int listIndex_ = -1;
    int newIndex_ = -1;
    bool sorted_ = false;
};

// Made once, in ListControls.cpp.
extern template class ItemList<EditBase>;
extern template class ItemList<Control>;

class ComboBox : public ItemList<EditBase> {
public:
    ComboBox(Form* form, std::string name, int index = -1);
    // vbComboDropdown (editable, the default) or vbComboDropdownList; set it in the
    // window's constructor, as a design-time property.
    int Style() const { return style_; }
    void SetStyle(int style);

    void Clear();
    void SetList(int index, std::string item);

    // Selects the item and fires Click, also from code and also when the index is
    // already selected; -1 clears the selection without an event.
    void SetListIndex(int index);
    // An editable combo takes any text (Change fires); a list-style one takes only
    // the text of an item, which it selects, and raises error 383 for any other.
    void SetText(std::string text);

    bool DroppedDown() const;
    void SetDroppedDown(bool down);

protected:
    bool focusable() const override { return true; }
    void keyDownDefault(int keyCode, int shift) override;
    void charDefault(int keyAscii) override;
    void textChanged() override;
    void selectedRemoved() override;

private:
    int style_ = vbComboDropdown;
    bool dropped_ = false;
};

class ListBox : public ItemList<Control> {
public:
    ListBox(Form* form, std::string name, int index = -1);
    void Clear();
    void SetListIndex(int index);  // Click fires for an item
    std::string Text() const;      // the selected item's text

protected:
    bool focusable() const override { return true; }
    void keyDownDefault(int keyCode, int shift) override;
};

class DatePicker : public Control {
public:
    DatePicker(Form* form, std::string name, int index = -1);
    kv::Date Value() const;
    // Change fires when the value differs; a date outside MinDate..MaxDate raises
    // error 380.
    void SetValue(kv::Date value);
    int Format() const;
    void SetFormat(int format);  // dtpShortDate, dtpTime, dtpCustom ...
    const std::string& CustomFormat() const;
    void SetCustomFormat(std::string format);  // "dd-MM-yyyy" style
    kv::Date MinDate() const;
    kv::Date MaxDate() const;
    void SetMinDate(kv::Date date);
    void SetMaxDate(kv::Date date);
    std::string DisplayText() const;  // the value as the picker shows it; empty when cleared
    // A check box on the picker lets the user clear it: unticked, the picker
    // holds no date. The Delete key unticks it; setting a date ticks it.
    bool ShowCheckBox() const;
    void SetShowCheckBox(bool show);
    bool Checked() const;  // always true without the check box
    void SetChecked(bool checked);

protected:
    bool focusable() const override { return true; }
    void keyDownDefault(int keyCode, int shift) override;

private:
    kv::Date value_;
    bool showCheckBox_ = false;
    bool checked_ = true;
    int format_ = dtpShortDate;
    std::string customFormat_;
    kv::Date min_;
    kv::Date max_;
};

class ProgressBar : public Control {
public:
    ProgressBar(Form* form, std::string name, int index = -1);
    double Min() const;
    double Max() const;
    double Value() const;
    void SetMin(double v);
    void SetMax(double v);
    void SetValue(double v);  // outside Min..Max raises error 380

private:
    double min_ = 0, max_ = 100, value_ = 0;
};

// A tabbed dialog: controls sit on its pages through SetContainer(tabs, page).
class TabStrip : public Control {
public:
    TabStrip(Form* form, std::string name, int index = -1);
    int AddTab(std::string caption);  // returns the page number, from 0
    int Tabs() const;
    const std::string& TabCaption(int page) const;
    void SetTabCaption(int page, std::string caption);
    bool TabVisible(int page) const;
    void SetTabVisible(int page, bool visible);
    bool TabEnabled(int page) const;
    void SetTabEnabled(int page, bool enabled);
    int Tab() const;        // the page shown
    void SetTab(int page);  // Click fires when the page changes

protected:
    bool focusable() const override { return true; }
    void keyDownDefault(int keyCode, int shift) override;

private:
    struct Page {
        std::string caption;
        bool visible = true;
        bool enabled = true;
    };
    void checkPage(int page) const;
    std::vector<Page> pages_;
    int tab_ = 0;
};

class StatusBar : public Control {
public:
    struct Panel {
        std::string Key;
        std::string Text;
        int Width = 0;
        int Style = sbrText;
        bool Visible = true;
    };
    StatusBar(Form* form, std::string name, int index = -1);
    int AddPanel(std::string text = {}, int width = 0, int style = sbrText, std::string key = {});
    int PanelCount() const;
    const Panel& Panels(int index) const;  // from 1
    void SetPanelText(int index, std::string text);
    void SetPanelWidth(int index, int width);

private:
    Panel& panel(int index);
    std::vector<Panel> panels_;
};

class Toolbar : public Control {
public:
    struct Button {
        int Index = 0;
        std::string Key;
        std::string Caption;
        std::string ToolTipText;
        std::string Image;
        bool Enabled = true;
        bool Visible = true;
        bool Separator = false;
    };
    Toolbar(Form* form, std::string name, int index = -1);
    int AddButton(std::string key, std::string caption = {}, std::string image = {},
                  std::string toolTip = {});
    int AddSeparator();
    int ButtonCount() const;
    const Button& Buttons(int index) const;  // from 1
    void SetButtonEnabled(int index, bool enabled);
    void SetButtonVisible(int index, bool visible);

    std::function<void(const Button& button)> ButtonClick;

private:
    friend struct InputAccess;
    Button& button(int index);
    std::vector<Button> buttons_;
};

// The common dialog: set its properties, call a Show method, read the result.
class CommonDialog : public Control {
public:
    CommonDialog(Form* form, std::string name, int index = -1);
    std::string DialogTitle, FileName, FileTitle, Filter, InitDir, DefaultExt;
    int FilterIndex = 1;
    long Flags = 0;
    bool CancelError = false;  // cancel raises error 32755 instead of returning false
    long Color = 0;
    std::string FontName;
    double FontSize = 0;
    bool FontBold = false, FontItalic = false, FontUnderline = false;
    std::string PrinterName;
    int Copies = 1;
    int Orientation = 1;  // 1 portrait, 2 landscape

    bool ShowOpen();
    bool ShowSave();
    bool ShowColor();
    bool ShowFont();
    bool ShowPrinter();
    bool HasEnabled() const override { return false; }

private:
    bool show(int kind);
};

// A control array such as txtAct(0), txtAct(1): elements share the name and
// carry their index. Elements can be loaded at run time.
template <class T>
class ControlArray {
public:
    ControlArray(Form* form, std::string name, int count) : form_(form), name_(std::move(name)) {
        for (int i = 0; i < count; ++i) Load(i);
    }
    T& operator()(int index) { return *at(index); }
    const T& operator()(int index) const { return *at(index); }
    int Count() const { return static_cast<int>(items_.size()); }
    T& Load(int index) {
        if (index < static_cast<int>(items_.size()) && items_[index])
            throw Error(360, "Object already loaded");
        if (index >= static_cast<int>(items_.size())) items_.resize(index + 1);
        items_[index] = std::make_unique<T>(form_, name_, index);
        return *items_[index];
    }
    int UBound() const { return static_cast<int>(items_.size()) - 1; }

private:
    T* at(int index) const {
        if (index < 0 || index >= static_cast<int>(items_.size()) || !items_[index])
            throw Error(340, "Control array element does not exist");
        return items_[index].get();
    }
    Form* form_;
    std::string name_;
    std::vector<std::unique_ptr<T>> items_;
};

}  // namespace ui
