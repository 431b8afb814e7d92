/*
 * Keeps the shared record of loaded forms, their stacking order, the active form and the focused
 * control, and runs the events that follow a change in them. Form methods such as Load and Hide
 * change the form's own state and then call the runtime, which updates its lists and informs the
 * platform if one is set. Handlers can re-enter this code, so focus and form state are set before
 * they run and checked again after. Dialogs go straight to the platform and throw when there is
 * none.
 */
#include "platform/ui/Runtime.h"

#include <algorithm>
#include <exception>

#include "platform/ui/Control.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Layout.h"
#include "platform/ui/ListView.h"

namespace ui {

// Built on first use, so registrations made by static initialisers work in whatever order they
// run.
Runtime& Runtime::Get() {
    static Runtime runtime;
    return runtime;
}

void Runtime::formLoaded(Form* form) {
    loaded.push_back(form);
    // A form not held by a shared_ptr gives null here and is listed without being owned.
    if (auto self = form->weak_from_this().lock()) owned.push_back(std::move(self));
    if (platform) platform->FormLoaded(*form);
}

void Runtime::formUnloaded(Form* form) {
    std::erase(loaded, form);
    std::erase(zorder, form);
    if (active == form) active = nullptr;
    if (focused && focused->Parent() == form) focused = nullptr;
    for (auto it = owned.begin(); it != owned.end(); ++it)
        if (it->get() == form) {
            // Moved, not dropped: the form's own code may be running, and Form::finishUnload()
            // still writes state_ after this call.
            dead.push_back(std::move(*it));
            owned.erase(it);
            break;
        }
    // The shared copy is made afresh the next time it is asked for.
    for (auto it = defaults.begin(); it != defaults.end(); ++it)
        if (it->second.get() == form) {
            dead.push_back(std::move(it->second));
            defaults.erase(it);
            break;
        }
    if (platform) platform->FormUnloaded(*form);
}

void Runtime::formShown(Form* form) {
    if (std::find(zorder.begin(), zorder.end(), form) == zorder.end()) zorder.push_back(form);
    form->notify(Prop::Visible);
    if (platform) platform->FormShown(*form);
}

void Runtime::formHidden(Form* form) {
    // Leaves zorder first, so that zorder.back() below is another form.
    std::erase(zorder, form);
    if (active == form) {
        if (focused && focused->Parent() == form) {
            Control* lost = focused;
            focused = nullptr;
            lostFocus(lost, false);
        }
        active = nullptr;
        // If this handler activated another form, that form is last in zorder and the activate()
        // below returns at once.
        InputAccess::formDeactivate(*form);
        // The window shown last before it comes to the front.
        if (!zorder.empty()) activate(zorder.back());
    }
    form->notify(Prop::Visible);
    if (platform) platform->FormHidden(*form);
}

// Brings a shown form to the front and hands it the focus. The old form gets LostFocus and
// Deactivate while active still names it; the new one then gets Activate, and after that GotFocus
// for its remembered control or, if that cannot take the focus, for its first tab stop.
void Runtime::activate(Form* form) {
    if (!form || !form->Loaded() || !form->Visible()) return;
    std::erase(zorder, form);
    zorder.push_back(form);
    if (active == form) return;
    Form* old = active;
    if (old) {
        if (focused && focused->Parent() == old) {
            Control* lost = focused;
            focused = nullptr;
            lostFocus(lost, false);
        }
        InputAccess::formDeactivate(*old);
    }
    active = form;
    if (platform) platform->FormActivated(*form);
    InputAccess::formActivate(*form);
    if (active != form || focused) return;  // its Activate moved on or placed the focus itself
    Control* target = form->ActiveControl();
    if (!target || !target->CanFocus()) target = nextTabStop(form, nullptr, false);
    InputAccess::setActive(*form, target);
    if (target) {
        focused = target;
        InputAccess::focusGained(*target);
        if (target->GotFocus) target->GotFocus();
        if (platform) platform->FocusChanged(*form, target);
    }
}

// Returns false when the target cannot take the focus or Validate cancels. On a form that is not
// active the target is recorded and activate() places it, without Validate. Within the active
// form, true can also mean that a handler sent the focus elsewhere.
bool Runtime::moveFocus(Form* form, Control* target) {
    if (!target->CanFocus()) return false;
    if (active != form) {
        InputAccess::setActive(*form, target);
        activate(form);
        return focused == target;
    }
    Control* old = focused;
    if (old == target) return true;
    // A label editor left open keeps what was typed, as a click elsewhere does.
    if (ListView* list = old ? InputAccess::editingList(*old) : nullptr)
        InputAccess::listEndEdit(*list, true, list->EditText());
    if (old && !validating && target->CausesValidation() && old->Validate) {
        // Keeps a focus move made inside Validate from calling Validate again. It is reset on an
        // exception too, or validation would stay off.
        validating = true;
        bool cancel = false;
        try {
            old->Validate(cancel);
        } catch (...) {
            validating = false;
            throw;
        }
        validating = false;
        if (cancel) return false;
        if (focused != old) return true;  // Validate moved the focus itself
    }
    if (old) {
        // Emptied first, so that a control found here after LostFocus is one the handler chose.
        focused = nullptr;
        lostFocus(old, true);
        if (focused) return true;  // LostFocus sent the focus elsewhere
    }
    if (!target->CanFocus()) return true;
    InputAccess::setActive(*form, target);
    focused = target;
    InputAccess::focusGained(*target);
    if (target->GotFocus) target->GotFocus();
    if (platform) platform->FocusChanged(*form, target);
    return true;
}

// The caller has already cleared focused. LostFocus runs before the grid is told that its editor
// was left.
void Runtime::lostFocus(Control* control, bool withinForm) {
    // A list left by Tab, an access key or a click closes, as the box loses the keys.
    if (control->Kind() == ControlKind::ComboBox) static_cast<ComboBox*>(control)->SetDroppedDown(false);
    Fire(control->LostFocus);
    if (FlexGrid* grid = InputAccess::editingGrid(*control))
        InputAccess::editorLeft(*grid, *control, withinForm);
}

// Walks the tab order as a ring, starting after from and trying from itself last, so it can return
// from. Null when nothing takes the focus.
Control* Runtime::nextTabStop(Form* form, Control* from, bool backward) const {
    std::vector<Control*> order = form->TabOrder();
    auto takes = [&](Control* c) {
        if (!c->TabStop() || !c->CanFocus()) return false;
        // An option group is one stop: its chosen button, or its first when none is chosen.
        if (c->Kind() == ControlKind::OptionButton && !static_cast<OptionButton*>(c)->Value()) {
            Control* first = nullptr;
            for (Control* o : order) {
                // The group is the buttons of the same container and page. A chosen button that
                // cannot take the focus is passed over, so the group stays reachable.
                if (o->Kind() != ControlKind::OptionButton || o->Container() != c->Container() ||
                    o->ContainerPage() != c->ContainerPage() || !o->CanFocus())
                    continue;
                if (static_cast<OptionButton*>(o)->Value()) return false;
                if (!first) first = o;
            }
            return first == c;
        }
        return true;
    };
    int n = static_cast<int>(order.size());
    if (n == 0) return nullptr;
    auto it = std::find(order.begin(), order.end(), from);
    int start = it == order.end() ? (backward ? 0 : n - 1) : static_cast<int>(it - order.begin());
    for (int step = 1; step <= n; ++step) {
        // With n = 4, backward from 1 tries 0, 3, 2, 1. Adding n * 2 keeps the left side of % from
        // going negative.
        int i = backward ? (start - step + n * 2) % n : (start + step) % n;
        if (takes(order[i])) return order[i];
    }
    return nullptr;
}

void Runtime::releaseDead() {
    // Swapped out first, so form destructors that re-enter the runtime meet an empty list rather
    // than one being destroyed.
    std::vector<std::shared_ptr<Form>> gone;
    gone.swap(dead);
}

// Called from ~Form, when the derived part of the form is already gone, so it must run no
// handlers.
void Runtime::forget(Form* form) {
    std::erase(loaded, form);
    std::erase(zorder, form);
    if (active == form) active = nullptr;
    if (focused && focused->Parent() == form) focused = nullptr;
    if (lostFrom && lostFrom->Parent() == form) lostFrom = nullptr;
}

void Runtime::reset() {
    keys.clear();
    active = nullptr;
    focused = nullptr;
    lostFrom = nullptr;
    zorder.clear();
    loaded.clear();
    validating = false;
    ended = false;
    depth = 0;
    // The forms are released when these locals go out of scope, after the lists are empty.
    // Factories, type names, the platform and the title are kept.
    auto a = std::move(owned);
    auto b = std::move(dead);
    auto c = std::move(defaults);
    owned.clear();
    dead.clear();
    defaults.clear();
}

EventScope::EventScope() {
    Runtime& rt = Runtime::Get();
    // Depth 0 means no event is running, so forms unloaded earlier can be released.
    if (rt.depth == 0) rt.releaseDead();
    ++rt.depth;
}

EventScope::~EventScope() {
    Runtime& rt = Runtime::Get();
    // An event left by an exception drops the synthetic keys still waiting.
    if (std::uncaught_exceptions() > 0) rt.keys.clear();
    --rt.depth;
}

// ---- focus of controls ----

bool Control::SetFocus() {
    touch();
    if (!CanFocus()) {
        // Asked while its window loads or is hidden: the control has the keys
        // when the window shows, as the window's first focus.
        if (!form_ || form_->Visible() || !focusable()) return false;
        // The hidden form must be the sole obstacle, so the control and its containers have to be
        // visible and enabled themselves.
        for (const Control* c = this; c; c = c->container_)
            if (!c->visible_ || (c->HasEnabled() && !c->enabled_)) return false;
        form_->active_ = this;
        return true;
    }
    return Runtime::Get().moveFocus(form_, this);
}

bool Control::HasFocus() const { return Runtime::Get().focused == this; }

void Control::giveUpFocus() {
    // The focused control (this one or one inside it) cannot keep the focus any more.
    Runtime& rt = Runtime::Get();
    if (!rt.focused || rt.focused->IsUsable()) return;
    Control* lost = rt.focused;
    rt.focused = nullptr;
    if (lost->form_ && lost->form_->active_ == lost) lost->form_->active_ = nullptr;
    const bool withinForm = lost->form_ && rt.active == lost->form_;
    // Recorded before LostFocus runs; settleFocus() later searches onward from this control unless
    // a handler has placed the focus.
    if (withinForm) rt.lostFrom = lost;
    rt.lostFocus(lost, withinForm);
}

void Runtime::settleFocus() {
    Control* from = lostFrom;
    lostFrom = nullptr;
    if (!from || focused) return;
    Form* form = from->Parent();
    if (!form || form != active || !form->Loaded() || !form->Visible()) return;
    if (Control* next = nextTabStop(form, from, false)) moveFocus(form, next);
}

// ---- lifecycle of forms ----

Form::~Form() {
    Runtime::Get().forget(this);
    for (Control* c : controls_) c->form_ = nullptr;
}

void Form::remove(Control* control) {
    std::erase(controls_, control);
    std::erase(tabOrder_, control);
    // Indexes stay gapless: after removing 1 from 0, 1, 2 the last control becomes 1.
    for (size_t i = 0; i < tabOrder_.size(); ++i) tabOrder_[i]->tabIndex_ = static_cast<int>(i);
    if (active_ == control) active_ = nullptr;
    Runtime& rt = Runtime::Get();
    if (rt.focused == control) rt.focused = nullptr;
    if (rt.lostFrom == control) rt.lostFrom = nullptr;
}

void Form::Load() {
    // Loading and Unloading count as well, so use of the form inside its own handlers does not
    // start a second load.
    if (state_ == State::Loaded || state_ == State::Loading || state_ == State::Unloading) return;
    armed_ = false;
    state_ = State::Loading;
    Runtime::Get().formLoaded(this);
    Form_Load();
    // Form_Load may have unloaded the form, and that result must not be overwritten.
    if (state_ == State::Loading) state_ = State::Loaded;
}

void Form::Show(int modal) {
    Runtime& rt = Runtime::Get();
    Form* activeBefore = rt.active;
    Load();
    if (!Loaded()) return;  // its load unloaded it again
    if (modal == vbModal) {
        if (visible_) throw Error(400, "Form already displayed; can't show modally");
        if (!rt.platform) throw Error(errInvalidProcedureCall, "No user interface to run a modal window");
    }
    bool first = !visible_;
    if (first) {
        visible_ = true;
        modal_ = modal == vbModal;
        rt.formShown(this);
        Form_Resize();
    }
    // The window a main window's load showed (the chooser, the company form)
    // stays in front of the main window when that shows.
    Form* front = this;
    if (first && mdiForm_ && rt.active && rt.active != activeBefore && rt.active != this &&
        rt.active->Visible())
        front = rt.active;
    rt.activate(front);
    // Activation handlers may have hidden or unloaded the form, and then there is nothing to run.
    if (modal == vbModal && Loaded() && visible_) {
        rt.platform->RunModal(*this);
        modal_ = false;
    }
}

void Form::Hide() {
    autoLoad();
    if (!visible_) return;
    visible_ = false;
    modal_ = false;
    Runtime::Get().formHidden(this);
}

// Asks in two rounds. Form_QueryUnload goes to this form and then to the MDI children before
// anything is unloaded, so a refusal there leaves the windows open. A refusal in a child's
// Form_Unload comes later: with three children, if the second refuses, the first is already gone
// while the third and this form stay.
bool Form::Unload(int unloadMode) {
    if (state_ != State::Loaded && state_ != State::Loading) return true;
    int cancel = 0;
    Form_QueryUnload(cancel, unloadMode);
    if (cancel) return false;
    Runtime& rt = Runtime::Get();
    // A copy, because finishUnload() removes forms from rt.loaded.
    std::vector<Form*> children;
    if (mdiForm_) {
        for (Form* f : rt.loaded)
            if (f != this && f->mdiChild_) children.push_back(f);
        for (Form* child : children) {
            int c = 0;
            child->Form_QueryUnload(c, vbFormMDIForm);
            if (c) return false;
        }
        for (Form* child : children)
            if (!child->finishUnload()) return false;
    }
    return finishUnload();
}

bool Form::finishUnload() {
    if (state_ != State::Loaded && state_ != State::Loading) return true;
    int cancel = 0;
    Form_Unload(cancel);
    if (cancel) return false;
    // From here a nested Unload() returns true at once and Load() does nothing.
    state_ = State::Unloading;
    if (visible_) {
        visible_ = false;
        Runtime::Get().formHidden(this);
    }
    modal_ = false;
    active_ = nullptr;
    Runtime::Get().formUnloaded(this);
    state_ = State::Unloaded;
    return true;
}

bool Form::SetFocus() {
    autoLoad();
    if (!Loaded() || !visible_) return false;
    Runtime::Get().activate(this);
    return true;
}

// ---- registry ----

void RegisterForm(std::string name, FormFactory factory) {
    Runtime::Get().factories[std::move(name)] = std::move(factory);
}

void RegisterFormType(std::type_index type, std::string name, FormFactory factory) {
    Runtime::Get().typeNames[type] = name;
    RegisterForm(std::move(name), std::move(factory));
}

const std::string& RegisteredName(std::type_index type) {
    auto& names = Runtime::Get().typeNames;
    const auto it = names.find(type);
    if (it == names.end())
        throw Error(errSubscriptOutOfRange, std::string("No window registered for ") + type.name());
    return it->second;
}

bool IsFormRegistered(std::string_view name) {
    auto& f = Runtime::Get().factories;
    return f.find(std::string(name)) != f.end();
}

std::shared_ptr<Form> MakeForm(std::string_view name) {
    auto& factories = Runtime::Get().factories;
    auto it = factories.find(std::string(name));
    if (it == factories.end()) throw Error(errSubscriptOutOfRange, "No window named " + std::string(name));
    std::shared_ptr<Form> form = it->second();
    form->armed_ = true;
    return form;
}

// Returns the shared copy, made on first request. Unloading drops it from defaults, so a reference
// kept across that may point to a released form, and a new request builds another.
Form& GetForm(std::string_view name) {
    auto& defaults = Runtime::Get().defaults;
    auto it = defaults.find(std::string(name));
    if (it != defaults.end()) return *it->second;
    std::shared_ptr<Form> form = MakeForm(name);
    defaults[std::string(name)] = form;
    return *form;
}

std::shared_ptr<Form> NewForm(std::string_view name) { return MakeForm(name); }

std::shared_ptr<Form> Adopt(std::shared_ptr<Form> form) {
    // Armed as MakeForm() does, for a form built elsewhere; one already past New is left alone.
    if (form && form->state_ == Form::State::New) form->armed_ = true;
    return form;
}

// Returned by value, so a caller can unload forms while going through it.
std::vector<Form*> LoadedForms() { return Runtime::Get().loaded; }
Form* ActiveForm() { return Runtime::Get().active; }

Control* ActiveControl() {
    Form* f = Runtime::Get().active;
    return f ? f->ActiveControl() : nullptr;
}

Form* MDIForm() {
    for (Form* f : Runtime::Get().loaded)
        if (f->IsMDIForm()) return f;
    return nullptr;
}

std::vector<Form*> WindowList() {
    std::vector<Form*> list;
    for (Form* f : Runtime::Get().loaded)
        if (f->MDIChild() && f->Visible()) list.push_back(f);
    return list;
}

void ResetForms() { Runtime::Get().reset(); }

// ---- dialogs ----
void SetPlatform(Platform* platform) { Runtime::Get().platform = platform; }
Platform* CurrentPlatform() { return Runtime::Get().platform; }

void End() {
    Runtime& rt = Runtime::Get();
    rt.ended = true;
    if (rt.platform) rt.platform->EndProgram();
}

bool Ended() { return Runtime::Get().ended; }

void SetAppTitle(std::string title) { Runtime::Get().appTitle = std::move(title); }
const std::string& AppTitle() { return Runtime::Get().appTitle; }

namespace {

Platform& Need() {
    Platform* p = Runtime::Get().platform;
    if (!p) throw Error(errInvalidProcedureCall, "No user interface to show a dialog");
    return *p;
}

}  // namespace

int MsgBox(const std::string& prompt, int buttons) { return MsgBox(prompt, buttons, AppTitle()); }

int MsgBox(const std::string& prompt, int buttons, const std::string& title) {
    MsgBoxRequest r;
    r.Prompt = prompt;
    r.Title = title;
    r.Buttons = buttons & 0x0F;
    r.Icon = buttons & 0x70;
    // A buttons value of 0x124 gives Buttons 4, Icon 0x20 and DefaultButton 2, since 0x100 >> 8 is
    // 1.
    r.DefaultButton = ((buttons & 0x300) >> 8) + 1;
    return Need().MsgBox(r);
}

std::string InputBox(const std::string& prompt, const std::string& title, const std::string& defaultText) {
    InputBoxRequest r{prompt, title.empty() ? AppTitle() : title, defaultText};
    std::string answer;
    // A false result and an empty answer both give an empty string, so callers cannot tell them
    // apart.
    if (!Need().InputBox(r, answer)) return {};
    return answer;
}

std::string BrowseForFolder(const std::string& title, const std::string& initialFolder) {
    CommonDialogRequest r;
    r.Kind = CommonDialogKind::Folder;
    r.DialogTitle = title;
    r.InitDir = initialFolder;
    if (!Need().CommonDialog(r)) return {};
    return r.FileName;
}

}  // namespace ui
