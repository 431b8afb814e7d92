#include "platform/ui/Form.h"

#include <algorithm>

#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Runtime.h"

namespace ui {

Form::Form(std::string name) : name_(std::move(name)), caption_(name_) {}

Form::~Form() {
    Runtime::Get().forget(this);
    for (Control* c : controls_) c->form_ = nullptr;
}

void Form::add(Control* control) {
    controls_.push_back(control);
    control->tabIndex_ = static_cast<int>(tabOrder_.size());
    tabOrder_.push_back(control);
    if (state_ == State::Loaded) notify(Prop::Items);  // an element of a control array loaded at run time
}

void Form::remove(Control* control) {
    std::erase(controls_, control);
    std::erase(tabOrder_, control);
    for (size_t i = 0; i < tabOrder_.size(); ++i) tabOrder_[i]->tabIndex_ = static_cast<int>(i);
    if (active_ == control) active_ = nullptr;
    Runtime& rt = Runtime::Get();
    if (rt.focused == control) rt.focused = nullptr;
}

void Form::moveTabIndex(Control* control, int index) {
    // As at design time: the control takes the position and the others close up.
    std::erase(tabOrder_, control);
    index = std::clamp(index, 0, static_cast<int>(tabOrder_.size()));
    tabOrder_.insert(tabOrder_.begin() + index, control);
    for (size_t i = 0; i < tabOrder_.size(); ++i) tabOrder_[i]->tabIndex_ = static_cast<int>(i);
}

void Form::autoLoad() {
    if (armed_ && state_ == State::New) Load();
}

void Form::notify(Prop what) {
    if (observer_) observer_->FormChanged(*this, what);
}

const std::string& Form::Caption() const {
    const_cast<Form*>(this)->autoLoad();
    return caption_;
}

void Form::SetCaption(std::string caption) {
    autoLoad();
    caption_ = std::move(caption);
    notify(Prop::Text);
}

int Form::Left() const {
    const_cast<Form*>(this)->autoLoad();
    return left_;
}
int Form::Top() const {
    const_cast<Form*>(this)->autoLoad();
    return top_;
}
int Form::Width() const {
    const_cast<Form*>(this)->autoLoad();
    return width_;
}
int Form::Height() const {
    const_cast<Form*>(this)->autoLoad();
    return height_;
}

void Form::Move(int left, int top, int width, int height) {
    autoLoad();
    left_ = left;
    top_ = top;
    bool resized = (width >= 0 && width != width_) || (height >= 0 && height != height_);
    if (width >= 0) width_ = width;
    if (height >= 0) height_ = height;
    notify(Prop::Geometry);
    if (resized && Loaded()) Form_Resize();
}

void Form::SetWidth(int twips) { Move(left_, top_, twips, -1); }
void Form::SetHeight(int twips) { Move(left_, top_, -1, twips); }
bool Form::KeyPreview() const {
    const_cast<Form*>(this)->autoLoad();
    return keyPreview_;
}
void Form::SetKeyPreview(bool on) {
    autoLoad();
    keyPreview_ = on;
}
const std::string& Form::Icon() const {
    const_cast<Form*>(this)->autoLoad();
    return icon_;
}
void Form::SetIcon(std::string path) {
    autoLoad();
    icon_ = std::move(path);
    notify(Prop::Other);
}

void Form::Load() {
    if (state_ == State::Loaded || state_ == State::Loading || state_ == State::Unloading) return;
    armed_ = false;
    state_ = State::Loading;
    Runtime::Get().formLoaded(this);
    Form_Load();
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

bool Form::Unload(int unloadMode) {
    if (state_ != State::Loaded && state_ != State::Loading) return true;
    int cancel = 0;
    Form_QueryUnload(cancel, unloadMode);
    if (cancel) return false;
    Runtime& rt = Runtime::Get();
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

Control* Form::FindControl(std::string_view name, int index) const {
    for (Control* c : controls_)
        if (kv::IEquals(c->Name(), name) && c->Index() == index) return c;
    return nullptr;
}

std::vector<MenuItem*> Form::Menus() const {
    std::vector<MenuItem*> menus;
    for (Control* c : controls_)
        if (c->Kind() == ControlKind::Menu && !static_cast<MenuItem*>(c)->ParentMenu())
            menus.push_back(static_cast<MenuItem*>(c));
    return menus;
}

std::vector<Control*> Form::TabOrder() const { return tabOrder_; }

CommandButton* Form::defaultButton(bool cancel) const {
    for (Control* c : controls_) {
        if (c->Kind() != ControlKind::CommandButton) continue;
        auto* b = static_cast<CommandButton*>(c);
        if ((cancel ? b->Cancel() : b->Default()) && b->IsUsable()) return b;
    }
    return nullptr;
}

namespace {

void AssignContainers(const layout::Node& node, Control* container, int page) {
    using layout::Kind;
    auto own = [&](Control* c) {
        if (c) c->SetContainer(container, page);
    };
    switch (node.kind) {
        case Kind::Frame:
            own(node.control);
            for (const auto& child : node.children) AssignContainers(child, node.control, -1);
            return;
        case Kind::Tabs:
            own(node.control);
            for (size_t i = 0; i < node.children.size(); ++i)
                AssignContainers(node.children[i], node.control, static_cast<int>(i));
            return;
        default:
            own(node.label);
            own(node.control);
            for (const auto& child : node.children) AssignContainers(child, container, page);
    }
}

}  // namespace

void Form::SetLayout(layout::Node layout) {
    AssignContainers(layout, nullptr, -1);
    layout_ = std::make_unique<layout::Node>(std::move(layout));
    // Tab and Enter move as the window reads, top to bottom and left to right:
    // the placed controls take the tab slots they held, in the layout's order,
    // and the rest (cell editors, menus) keep theirs.
    std::vector<Control*> placed;
    for (Control* c : layout::Placed(*layout_))
        if (c && c->form_ == this && std::find(placed.begin(), placed.end(), c) == placed.end())
            placed.push_back(c);
    auto next = placed.begin();
    for (Control*& slot : tabOrder_)
        if (std::find(placed.begin(), placed.end(), slot) != placed.end()) slot = *next++;
    for (size_t i = 0; i < tabOrder_.size(); ++i) tabOrder_[i]->tabIndex_ = static_cast<int>(i);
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
    if (form && form->state_ == Form::State::New) form->armed_ = true;
    return form;
}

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

}  // namespace ui
