/*
 * Keeps the state controls have in common and tells the observer about changes to what is seen.
 * The setters for visibility, enabling and geometry return early when the value stays the same,
 * and notify only once the new one is stored. Tag, tab stop and validation changes are stored
 * without notice.
 */
#include "platform/ui/Control.h"

namespace ui {

Error::Error(long number, const std::string& description)
    : std::runtime_error(description), number_(number), description_(description) {}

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
    // Comes last, so focus is given up by a control that already reads as hidden.
    if (!visible) giveUpFocus();
}

bool Control::Enabled() const {
    touch();
    return enabled_;
}

void Control::SetEnabled(bool enabled) {
    touch();
    // Tested before the comparison, so a control without the property refuses even the value it
    // holds.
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
    // Sent even when the text is unchanged.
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
    // A combo box is as high as its font makes it: the height of one line at
    // the form's font, which windows read to make grid rows that fit one.
    if (height_ == 0 && kind_ == ControlKind::ComboBox) return 315;
    return height_;
}

// These four pass the stored fields, not the getters' values: a combo box of height 0 reads as 315
// but stays 0 when only moved.
void Control::SetLeft(int twips) { Move(twips, top_, width_, height_); }
void Control::SetTop(int twips) { Move(left_, twips, width_, height_); }
void Control::SetWidth(int twips) { Move(left_, top_, twips, height_); }
void Control::SetHeight(int twips) { Move(left_, top_, width_, twips); }

void Control::Move(int left, int top, int width, int height) {
    touch();
    // Checked before anything is stored, so a refused size leaves the old geometry whole; left and
    // top may be negative.
    if (width < 0 || height < 0) throw Error(errInvalidPropertyValue, "Invalid property value");
    if (left == left_ && top == top_ && width == width_ && height == height_) return;
    left_ = left, top_ = top, width_ = width, height_ = height;
    notify(Prop::Geometry);
}

// Records the placing only, with no notice to the observer.
void Control::SetContainer(Control* container, int page) {
    container_ = container;
    page_ = page;
}

bool Control::CanFocus() const { return focusable() && IsUsable(); }

void Control::keyDownDefault(int, int) {}
void Control::charDefault(int) {}

void Control::userClick() { raise(Click); }

}  // namespace ui
