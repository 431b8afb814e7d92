/*
 * Keeps a form's properties and its two lists of controls, one in construction order and one in
 * tab order. A control enters both lists from its constructor and is taken off the form by its
 * destructor. The property accessors first call autoLoad, so touching an armed form that is still
 * new loads it; SetCaption, SetIcon and Move then report the change to the observer. SetLayout
 * gives the placed controls their containers and reorders the tab list to match the layout.
 */
#include "platform/ui/Form.h"

#include <algorithm>

#include "platform/base/Text.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Menu.h"

namespace ui {

Form::Form(std::string name) : name_(std::move(name)), caption_(name_) {}

// A control joins and leaves the lists of its form here.
Control::Control(Form* form, ControlKind kind, std::string name, int index)
    : form_(form), kind_(kind), name_(std::move(name)), index_(index) {
    if (form_) form_->add(this);
}

Control::~Control() {
    if (form_) form_->remove(this);
}

// Const although it may load the form, since only the form behind the pointer changes, not the
// control.
void Control::touch() const {
    if (form_) form_->autoLoad();
}

void Control::SetTabIndex(int index) {
    touch();
    if (form_) form_->moveTabIndex(this, index);
}

void Form::add(Control* control) {
    controls_.push_back(control);
    // The size before the push is the control's own position, so the third control gets index 2.
    control->tabIndex_ = static_cast<int>(tabOrder_.size());
    tabOrder_.push_back(control);
    if (state_ == State::Loaded) notify(Prop::Items);  // an element of a control array loaded at run time
}

void Form::moveTabIndex(Control* control, int index) {
    // As at design time: the control takes the position and the others close up.
    std::erase(tabOrder_, control);
    // Clamped after the erase, so the upper bound is the last slot: with four controls three
    // remain, and an index of 9 becomes 3, the end.
    index = std::clamp(index, 0, static_cast<int>(tabOrder_.size()));
    tabOrder_.insert(tabOrder_.begin() + index, control);
    for (size_t i = 0; i < tabOrder_.size(); ++i) tabOrder_[i]->tabIndex_ = static_cast<int>(i);
}

void Form::autoLoad() {
    // Once the state has left New this does nothing, so properties touched while Form_Load runs do
    // not start a second load, and an unloaded form is not brought back.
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
    // Compared before the new sizes are stored. A size of -1, or one equal to the present size, is
    // no resize, so Form_Resize does not run for a plain change of position.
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

// Names match without regard to case, but the index must be equal. The first match in construction
// order wins; null when there is none.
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

namespace {

// Walks the tree, handing down the nearest container. A frame's children get page -1, the child at
// position i of a tab control gets page i, and other nodes pass on the container and page they
// were given.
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
    // With tab order A, B, M, C and a layout placing C, A, B, the slots of A, B and C are refilled
    // in turn and M stays put: C, A, M, B. Each placed control is listed once and belongs to this
    // form, so there is one for each slot refilled.
    for (Control*& slot : tabOrder_)
        if (std::find(placed.begin(), placed.end(), slot) != placed.end()) slot = *next++;
    for (size_t i = 0; i < tabOrder_.size(); ++i) tabOrder_[i]->tabIndex_ = static_cast<int>(i);
}

}  // namespace ui
