#pragma once
// The base of every control of a form: the properties all controls share, the
// common events and the hook through which a front end follows the model.
#include <functional>
#include <stdexcept>
#include <string>

#include "platform/ui/Constants.h"
#include "platform/ui/Error.h"

// Declares a control member whose run-time name is its member name, so the names
// that menu steps and the entry-form customisation look up cannot drift from it:
//     KV_CONTROL(ui::TextBox, txtParty);
//     KV_CONTROL(ui::CommandButton, cmdSave, "&Save");
#define KV_CONTROL(Type, name, ...) \
    Type name { this, #name __VA_OPT__(, ) __VA_ARGS__ }

namespace ui {

class Form;
class Control;
struct InputAccess;

enum class ControlKind {
    Label,
    TextBox,
    CommandButton,
    CheckBox,
    OptionButton,
    Frame,
    ComboBox,
    ListBox,
    DatePicker,
    FlexGrid,
    ListView,
    TreeView,
    TabStrip,
    ProgressBar,
    StatusBar,
    Toolbar,
    Picture,
    Line,
    Shape,
    Menu,
    CommonDialog,
};

// What changed, so a front end can refresh only that much.
enum class Prop {
    Text,   // text, caption, panel or button texts
    Value,  // check, option, date, progress value
    Visible,
    Enabled,
    Geometry,   // position, size, column widths, row heights
    Items,      // list, columns, nodes, rows, cells added or removed
    Cells,      // cell, item or node content
    Selection,  // list index, current cell, selected item or node, caret
    Style,      // alignment, colours, bold, flags such as Locked or Checkboxes
    DropDown,   // a combo box's list opened or closed
    Other,
};

// One per control, set by a front end that draws it.
class ControlObserver {
public:
    virtual ~ControlObserver() = default;
    virtual void Changed(Control& control, Prop what) = 0;
};

template <class F, class... A>
inline void Fire(const std::function<F>& event, A&&... args) {
    if (event) event(std::forward<A>(args)...);
}

class Control {
public:
    // Registers the control with its form, in declaration order: that order is the
    // window's control order that walks over all controls follow. index >= 0 makes
    // the control an element of a control array.
    Control(Form* form, ControlKind kind, std::string name, int index = -1);
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    Form* Parent() const { return form_; }
    ControlKind Kind() const { return kind_; }
    const std::string& Name() const { return name_; }
    int Index() const { return index_; }  // -1 outside a control array

    const std::string& Tag() const;
    void SetTag(std::string tag);
    bool Visible() const;
    void SetVisible(bool visible);
    // Lines and shapes have no enabled state: setting it raises error 438.
    virtual bool HasEnabled() const { return true; }
    bool Enabled() const;
    void SetEnabled(bool enabled);
    int TabIndex() const;
    void SetTabIndex(int index);
    bool TabStop() const;
    void SetTabStop(bool stop);
    bool CausesValidation() const;
    void SetCausesValidation(bool causes);
    const std::string& ToolTipText() const;
    void SetToolTipText(std::string text);

    // Position and size in twips; 0 where the window gives none.
    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    void SetLeft(int twips);
    void SetTop(int twips);
    void SetWidth(int twips);
    void SetHeight(int twips);
    void Move(int left, int top, int width, int height);

    // The frame, picture, tab page or grid the control sits in; none for the form.
    Control* Container() const { return container_; }
    int ContainerPage() const { return page_; }
    void SetContainer(Control* container, int page = -1);

    // Visible and enabled with every container, on the shown page of a tab strip,
    // on a loaded and shown form: a user can see it and act on it.
    bool IsUsable() const;
    // Usable and a kind that takes the focus. TabStop is not needed: a click
    // focuses a control without it.
    bool CanFocus() const;
    // Moves the focus here as code does, with the Validate of the control that
    // loses it. False when the control cannot take the focus or Validate kept it.
    bool SetFocus();
    bool HasFocus() const;

    std::function<void()> GotFocus;
    std::function<void()> LostFocus;
    std::function<void(bool& Cancel)> Validate;
    std::function<void(int& KeyAscii)> KeyPress;  // KeyAscii = 0 drops the key
    std::function<void(int& KeyCode, int Shift)> KeyDown;
    std::function<void(int& KeyCode, int Shift)> KeyUp;
    std::function<void()> Change;
    std::function<void()> Click;
    std::function<void()> DblClick;

    void SetObserver(ControlObserver* observer) { observer_ = observer; }
    ControlObserver* Observer() const { return observer_; }

protected:
    // Loads the form when code outside it reaches a control of a form not loaded yet.
    void touch() const;
    void notify(Prop what);
    void giveUpFocus();
    void raise(const std::function<void()>& event) {
        if (event) event();
    }

    // Whether this kind of control takes the focus at all.
    virtual bool focusable() const { return false; }
    // Default handling of a key once the events have let it through: caret moves,
    // list moves, grid moves, typed characters.
    virtual void keyDownDefault(int keyCode, int shift);
    virtual void charDefault(int keyAscii);
    // A mouse click as the user makes it (after the focus moved here).
    virtual void userClick();
    virtual void focusGained() {}

private:
    friend struct InputAccess;
    friend class Form;

    Form* form_;
    ControlKind kind_;
    std::string name_;
    int index_;
    std::string tag_;
    std::string toolTip_;
    bool visible_ = true;
    bool enabled_ = true;
    int tabIndex_ = 0;
    bool tabStop_ = true;
    bool causesValidation_ = true;
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    Control* container_ = nullptr;
    int page_ = -1;
    ControlObserver* observer_ = nullptr;
};

}  // namespace ui
