#pragma once
// A window of the system: a class deriving from ui::Form that holds its controls
// as members and overrides the form events it handles. The runtime keeps the list
// of loaded forms, the active form and its focus; a front end draws what it holds.
//
//   class frmActGrpMst : public ui::Form {
//   public:
//       frmActGrpMst() : Form("frmActGrpMst") {
//           txtGrpName.KeyPress = [this](int& KeyAscii) { txtGrpName_KeyPress(KeyAscii); };
//           cmdSave.Click = [this] { cmdSave_Click(); };
//           SetLayout(layout::Column({layout::Field(lblGrpName, txtGrpName),
//           layout::Buttons({layout::Item(cmdSave)})}));
//       }
//       KV_CONTROL(ui::Label, lblGrpName, "Group &Name");
//       KV_CONTROL(ui::TextBox, txtGrpName);
//       KV_CONTROL(ui::CommandButton, cmdSave, "&Save");
//   protected:
//       void Form_Load() override;
//   private:
//       void txtGrpName_KeyPress(int& KeyAscii);
//       void cmdSave_Click();
//   };
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/ui/Control.h"

namespace ui {

class MenuItem;
class CommandButton;
namespace layout {
struct Node;
}

// Set by a front end that draws the form.
class FormObserver {
public:
    virtual ~FormObserver() = default;
    virtual void FormChanged(Form& form, Prop what) = 0;
};

class Form : public std::enable_shared_from_this<Form> {
public:
    explicit Form(std::string name);
    virtual ~Form();
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    const std::string& Name() const { return name_; }

    // Reading or setting these loads a form that code reached before it was loaded.
    const std::string& Caption() const;
    void SetCaption(std::string caption);
    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    void Move(int left, int top, int width = -1, int height = -1);  // twips; -1 keeps
    void SetWidth(int twips);
    void SetHeight(int twips);
    // The form sees keys (KeyDown, KeyPress) before its controls.
    bool KeyPreview() const;
    void SetKeyPreview(bool on);
    const std::string& Icon() const;
    void SetIcon(std::string path);

    // Design-time: a child window inside the main window, or the main window itself.
    bool MDIChild() const { return mdiChild_; }
    void SetMDIChild(bool child) { mdiChild_ = child; }
    bool IsMDIForm() const { return mdiForm_; }
    void SetMDIForm(bool main) { mdiForm_ = main; }

    bool Loaded() const { return state_ == State::Loaded; }
    bool Visible() const { return visible_; }
    bool IsModal() const { return modal_; }

    // Load statement: runs Form_Load once; nothing when already loaded.
    void Load();
    // Loads and shows; vbModal returns only when the form is hidden or unloaded.
    void Show(int modal = vbModeless);
    void Hide();
    // QueryUnload and Unload may cancel; true when the form is gone. A main window
    // closes its child windows first, each by its own rule.
    bool Unload(int unloadMode = vbFormCode);
    // Activates the form (its focused control keeps the focus).
    bool SetFocus();
    Control* ActiveControl() const { return active_; }

    // Every control and menu item in the window's control order.
    const std::vector<Control*>& Controls() const { return controls_; }
    Control* FindControl(std::string_view name, int index = -1) const;
    // The menus of the menu bar.
    std::vector<MenuItem*> Menus() const;
    // Controls in tab order (TabIndex), all of them, focusable or not.
    std::vector<Control*> TabOrder() const;

    const layout::Node* Layout() const { return layout_.get(); }
    // Also makes frames, pictures and tab pages the containers of what they hold.
    void SetLayout(layout::Node layout);

    void SetObserver(FormObserver* observer) { observer_ = observer; }
    FormObserver* Observer() const { return observer_; }

protected:
    virtual void Form_Load() {}
    virtual void Form_Activate() {}
    virtual void Form_Deactivate() {}
    virtual void Form_QueryUnload(int& Cancel, int UnloadMode) { (void)Cancel, (void)UnloadMode; }
    virtual void Form_Unload(int& Cancel) { (void)Cancel; }
    virtual void Form_Resize() {}
    virtual void Form_KeyPress(int& KeyAscii) { (void)KeyAscii; }
    virtual void Form_KeyDown(int& KeyCode, int Shift) { (void)KeyCode, (void)Shift; }
    virtual void Form_KeyUp(int& KeyCode, int Shift) { (void)KeyCode, (void)Shift; }

private:
    friend class Control;
    friend struct InputAccess;
    friend struct Runtime;
    friend std::shared_ptr<Form> MakeForm(std::string_view name);
    friend std::shared_ptr<Form> Adopt(std::shared_ptr<Form> form);
    enum class State { New, Loading, Loaded, Unloading, Unloaded };

    void autoLoad();
    bool finishUnload();
    void notify(Prop what);
    void add(Control* control);
    void remove(Control* control);
    void moveTabIndex(Control* control, int index);
    CommandButton* defaultButton(bool cancel) const;

    std::string name_;
    std::string caption_;
    std::string icon_;
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    bool keyPreview_ = false;
    bool mdiChild_ = false;
    bool mdiForm_ = false;
    State state_ = State::New;
    bool armed_ = false;  // loads itself when reached before it was loaded
    bool visible_ = false;
    bool modal_ = false;
    Control* active_ = nullptr;
    std::vector<Control*> controls_;
    std::vector<Control*> tabOrder_;
    std::unique_ptr<layout::Node> layout_;
    FormObserver* observer_ = nullptr;
};

// The form registry: every window registered by name with a factory, so that any
// code opens a window by name without including it.
using FormFactory = std::function<std::shared_ptr<Form>()>;
void RegisterForm(std::string name, FormFactory factory);
bool IsFormRegistered(std::string_view name);

// The one shared copy of a window, made (not loaded) when first asked for and
// made afresh once it has been unloaded. Error 9 for a name never registered.
Form& GetForm(std::string_view name);
// A further copy of a window, for windows of which every opening makes a new one.
std::shared_ptr<Form> NewForm(std::string_view name);
// A form made without the registry that loads itself when first reached.
std::shared_ptr<Form> Adopt(std::shared_ptr<Form> form);

template <class T>
T& Get(std::string_view name) {
    return dynamic_cast<T&>(GetForm(name));
}

// Windows registered by their class: the name is the one the window gives
// itself, so a class is never registered under a name it does not carry.
void RegisterFormType(std::type_index type, std::string name, FormFactory factory);
// The name the class was registered under; error 9 for a class never registered.
const std::string& RegisteredName(std::type_index type);

template <class T>
void Register() {
    RegisterFormType(typeid(T), T().Name(), [] { return std::make_shared<T>(); });
}
// The one shared copy of a window registered by its class.
template <class T>
T& Get() {
    return Get<T>(RegisteredName(typeid(T)));
}
template <class T, class... A>
std::shared_ptr<T> New(A&&... args) {
    auto form = std::make_shared<T>(std::forward<A>(args)...);
    Adopt(form);
    return form;
}

// Loaded forms in load order, hidden ones included.
std::vector<Form*> LoadedForms();
Form* ActiveForm();
Control* ActiveControl();
// The loaded main window, if any.
Form* MDIForm();
// What the window-list menu shows: the shown child windows in load order.
std::vector<Form*> WindowList();

// Drops every form without events and forgets the active form; registrations stay.
// For tests, between cases.
void ResetForms();

}  // namespace ui
