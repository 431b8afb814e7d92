#include "platform/ui/Control.h"

#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"
#include "platform/ui/Runtime.h"

namespace ui {

Error::Error(long number, const std::string& description)
    : std::runtime_error(description), number_(number), description_(description) {}

Control::Control(Form* form, ControlKind kind, std::string name, int index)
    : form_(form), kind_(kind), name_(std::move(name)), index_(index) {
    if (form_) form_->add(this);
}

Control::~Control() {
    if (form_) form_->remove(this);
}

void Control::touch() const {
    if (form_) form_->autoLoad();
}

void Control::notify(Prop what) {
    if (observer_) observer_->Changed(*this, what);
}

const std::string& Control::Tag() const {
    touch();
    return tag_;
}

void Control::SetTag(std::string tag) {
    touch();
    tag_ = std::move(tag);
}

bool Control::Visible() const {
    touch();
    return visible_;
}

void Control::SetVisible(bool visible) {
    touch();
    if (visible_ == visible) return;
    visible_ = visible;
    notify(Prop::Visible);
    if (!visible) giveUpFocus();
}

bool Control::Enabled() const {
    touch();
    return enabled_;
}

void Control::SetEnabled(bool enabled) {
    touch();
    if (!HasEnabled()) throw Error(errNoEnabledProperty, "Object doesn't support this property or method");
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    notify(Prop::Enabled);
    if (!enabled) giveUpFocus();
}

int Control::TabIndex() const {
    touch();
    return tabIndex_;
}

void Control::SetTabIndex(int index) {
    touch();
    if (form_) form_->moveTabIndex(this, index);
}

bool Control::TabStop() const {
    touch();
    return tabStop_;
}

void Control::SetTabStop(bool stop) {
    touch();
    tabStop_ = stop;
}

bool Control::CausesValidation() const {
    touch();
    return causesValidation_;
}

void Control::SetCausesValidation(bool causes) {
    touch();
    causesValidation_ = causes;
}

const std::string& Control::ToolTipText() const {
    touch();
    return toolTip_;
}

void Control::SetToolTipText(std::string text) {
    touch();
    toolTip_ = std::move(text);
    notify(Prop::Style);
}

int Control::Left() const {
    touch();
    return left_;
}
int Control::Top() const {
    touch();
    return top_;
}
int Control::Width() const {
    touch();
    return width_;
}
int Control::Height() const {
    touch();
    return height_;
}

void Control::SetLeft(int twips) { Move(twips, top_, width_, height_); }
void Control::SetTop(int twips) { Move(left_, twips, width_, height_); }
void Control::SetWidth(int twips) { Move(left_, top_, twips, height_); }
void Control::SetHeight(int twips) { Move(left_, top_, width_, twips); }

void Control::Move(int left, int top, int width, int height) {
    touch();
    if (width < 0 || height < 0) throw Error(errInvalidPropertyValue, "Invalid property value");
    if (left == left_ && top == top_ && width == width_ && height == height_) return;
    left_ = left, top_ = top, width_ = width, height_ = height;
    notify(Prop::Geometry);
}

void Control::SetContainer(Control* container, int page) {
    container_ = container;
    page_ = page;
}

bool Control::IsUsable() const {
    if (!form_ || !form_->Loaded() || !form_->Visible()) return false;
    for (const Control* c = this; c; c = c->container_) {
        if (!c->visible_ || (c->HasEnabled() && !c->enabled_)) return false;
        if (c->container_ && c->container_->kind_ == ControlKind::TabStrip && c->page_ >= 0 &&
            static_cast<const TabStrip*>(c->container_)->Tab() != c->page_)
            return false;
    }
    return true;
}

bool Control::CanFocus() const { return focusable() && IsUsable(); }

bool Control::SetFocus() {
    touch();
    if (!CanFocus()) return false;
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
    rt.lostFocus(lost, lost->form_ && rt.active == lost->form_);
}

void Control::keyDownDefault(int, int) {}
void Control::charDefault(int) {}

void Control::userClick() { raise(Click); }

}  // namespace ui
