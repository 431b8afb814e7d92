/*
 * Holds what the plain controls do when code sets them, a key arrives or the user clicks. Getters
 * and setters begin with touch(), so a form not loaded yet gets loaded before its state is read or
 * changed. A setter stores the new state first, then calls notify() for the front end and raises
 * the event last, so a handler reads settled values. keyDownDefault, charDefault and userClick
 * lead into the same routines, which is how user input and code fire the same events. The last two
 * functions belong to Control and Form and stand here because they need the concrete control
 * kinds.
 */
#include "platform/ui/Controls.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "platform/base/Text.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"

namespace ui {

namespace {

// Signed on purpose: caret arithmetic can go below zero before it is limited, and std::clamp needs
// its three arguments to have one type.
int Size(const std::string& s) { return static_cast<int>(s.size()); }

}  // namespace

// ---- Label ----

Label::Label(Form* form, std::string name, std::string caption, int index)
    : Control(form, ControlKind::Label, std::move(name), index), caption_(std::move(caption)) {}

const std::string& Label::Caption() const {
    touch();
    return caption_;
}

void Label::SetCaption(std::string caption) {
    touch();
    // An equal caption ends here without an event, so a Change handler that writes the same
    // caption back does not call itself again.
    if (caption_ == caption) return;
    caption_ = std::move(caption);
    notify(Prop::Text);
    raise(Change);
}

int Label::Alignment() const {
    touch();
    return alignment_;
}
void Label::SetAlignment(int alignment) {
    touch();
    alignment_ = alignment;
    notify(Prop::Style);
}

void Label::SetFontBold(bool bold) {
    touch();
    bold_ = bold;
    notify(Prop::Style);
}

void Label::SetBackColor(long color) {
    touch();
    backColor_ = color;
    notify(Prop::Style);
}

// ---- EditBase ----

EditBase::EditBase(Form* form, ControlKind kind, std::string name, int index)
    : Control(form, kind, std::move(name), index) {}

const std::string& EditBase::Text() const {
    touch();
    return text_;
}

// The caret goes back to 0 because the old position may lie past the end of the new text: with
// "ABC" and the caret at 3, setting "A" would leave it outside. textChanged() runs before Change,
// so a derived control has brought its own state into line before a handler looks at it. MaxLength
// and Locked do not hold back text set from code.
void EditBase::SetText(std::string text) {
    touch();
    if (text == text_) return;
    text_ = std::move(text);
    selStart_ = 0;
    selLength_ = 0;
    notify(Prop::Text);
    textChanged();
    raise(Change);
}

int EditBase::SelStart() const {
    touch();
    return selStart_;
}
int EditBase::SelLength() const {
    touch();
    return selLength_;
}

std::string EditBase::SelText() const {
    touch();
    // substr throws when the start lies past the end, so any code that shortens text_ must also
    // bring selStart_ back within it.
    return text_.substr(selStart_, selLength_);
}

void EditBase::SetSelStart(int start) {
    touch();
    // In a text of 5 characters a start of 9 becomes 5, the position after the last one. Since
    // this also drops the selection, code that selects a range sets SelStart first and SelLength
    // second.
    selStart_ = std::clamp(start, 0, Size(text_));
    selLength_ = 0;
    caretAtStart_ = false;
    notify(Prop::Selection);
}

void EditBase::SetSelLength(int length) {
    touch();
    // Limits the selection to what follows its start: in a text of 5 characters with the start at
    // 3, a length of 10 becomes 2.
    selLength_ = std::clamp(length, 0, Size(text_) - selStart_);
    caretAtStart_ = false;
    notify(Prop::Selection);
}

int EditBase::MaxLength() const {
    touch();
    return maxLength_;
}
void EditBase::SetMaxLength(int length) {
    touch();
    // A negative length becomes 0, which means no limit. Text already in the box is not shortened;
    // the limit is applied when a character is typed.
    maxLength_ = std::max(0, length);
}
bool EditBase::Locked() const {
    touch();
    return locked_;
}
void EditBase::SetLocked(bool locked) {
    touch();
    locked_ = locked;
    notify(Prop::Style);
}

// Builds the new text in a copy, so a refused character leaves both the text and the selection as
// they were.
void EditBase::typeChar(char c) {
    if (locked_) return;
    std::string text = text_;
    text.erase(selStart_, selLength_);
    // Measured after the selection is taken out, so typing over a selection works in a full box:
    // with MaxLength 5, "ABCDE" and two characters selected, 3 remain and the new one fits.
    if (maxLength_ > 0 && Size(text) >= maxLength_) return;  // a full box takes no more
    text.insert(text.begin() + selStart_, c);
    int caret = selStart_ + 1;
    text_ = std::move(text);
    selStart_ = caret;
    selLength_ = 0;
    notify(Prop::Text);
    textChanged();
    raise(Change);
}

// Handles select-all, deleting and caret moves. Locked stops only the deleting, so the user can
// still move through a locked text and select in it. Keys it does not know return without a
// notification.
void EditBase::editKey(int keyCode, int shift) {
    int len = Size(text_);
    // Ctrl together with Alt is left out because Windows reports AltGr that way, and AltGr with a
    // letter types a character on some keyboards.
    if (keyCode == vbKeyA && (shift & vbCtrlMask) && !(shift & vbAltMask)) {
        selStart_ = 0;
        selLength_ = len;
        caretAtStart_ = false;
        notify(Prop::Selection);
        return;
    }
    switch (keyCode) {
        case vbKeyBack:
        case vbKeyDelete: {
            if (locked_) return;
            std::string text = text_;
            int caret = selStart_;
            // A selection is removed whole by either key. Without one, Back takes the character
            // before the caret and Delete the one after it: in "ABC" with the caret at 2, Back
            // leaves "AC" and caret 1, Delete leaves "AB" and caret 2. With nothing to remove, the
            // returns below skip Change.
            if (selLength_ > 0) {
                text.erase(selStart_, selLength_);
            } else if (keyCode == vbKeyBack) {
                if (selStart_ == 0) return;
                text.erase(selStart_ - 1, 1);
                caret = selStart_ - 1;
            } else {
                if (selStart_ >= len) return;
                text.erase(selStart_, 1);
            }
            text_ = std::move(text);
            selStart_ = caret;
            selLength_ = 0;
            notify(Prop::Text);
            textChanged();
            raise(Change);
            return;
        }
        case vbKeyHome:
        case vbKeyEnd:
        case vbKeyLeft:
        case vbKeyRight:
            break;
        default:
            return;
    }
    // The selection is kept as start and length, which does not tell which end moves;
    // caretAtStart_ does. From caret 3, Shift+Left twice gives start 1, length 2 with the caret at
    // the start. Shift+Right then moves the caret from 1 to 2 against the anchor 3, giving start
    // 2, length 1. Without the flag, the wrong end would move.
    if (shift & vbShiftMask) {
        int caret = caretAtStart_ ? selStart_ : selStart_ + selLength_;
        int anchor = caretAtStart_ ? selStart_ + selLength_ : selStart_;
        if (keyCode == vbKeyHome)
            caret = 0;
        else if (keyCode == vbKeyEnd)
            caret = len;
        else if (keyCode == vbKeyLeft)
            caret = std::max(0, caret - 1);
        else
            caret = std::min(len, caret + 1);
        selStart_ = std::min(caret, anchor);
        selLength_ = std::abs(caret - anchor);
        // When caret and anchor meet, the length is 0 and the flag is false; both ends are then
        // the same place, so the next move may go either way.
        caretAtStart_ = caret < anchor;
        notify(Prop::Selection);
        return;
    }
    // Without Shift, Left and Right first collapse a selection to its near end instead of
    // stepping: with start 2 and length 3, Left puts the caret at 2 and Right at 5. Only without a
    // selection do they move by one, stopping at 0 and at the text length.
    switch (keyCode) {
        case vbKeyHome:
            selStart_ = 0;
            break;
        case vbKeyEnd:
            selStart_ = len;
            break;
        case vbKeyLeft:
            selStart_ = selLength_ > 0 ? selStart_ : std::max(0, selStart_ - 1);
            break;
        default:
            selStart_ = selLength_ > 0 ? selStart_ + selLength_ : std::min(len, selStart_ + 1);
            break;
    }
    selLength_ = 0;
    caretAtStart_ = false;
    notify(Prop::Selection);
}

// ---- TextBox ----

TextBox::TextBox(Form* form, std::string name, int index)
    : EditBase(form, ControlKind::TextBox, std::move(name), index) {}

const std::string& TextBox::PasswordChar() const {
    touch();
    return passwordChar_;
}
void TextBox::SetPasswordChar(std::string c) {
    touch();
    passwordChar_ = std::move(c);
    notify(Prop::Style);
}
bool TextBox::MultiLine() const {
    touch();
    return multiLine_;
}
void TextBox::SetMultiLine(bool multi) {
    touch();
    multiLine_ = multi;
}
int TextBox::Alignment() const {
    touch();
    return alignment_;
}
void TextBox::SetAlignment(int alignment) {
    touch();
    alignment_ = alignment;
    notify(Prop::Style);
}

void TextBox::keyDownDefault(int keyCode, int shift) {
    // Back is left to charDefault. Handling it here too would delete two characters for a press
    // that arrives both as a key and as a character.
    if (keyCode != vbKeyBack) editKey(keyCode, shift);
}

void TextBox::charDefault(int keyAscii) {
    if (keyAscii == vbKeyBack) {
        editKey(vbKeyBack);
    } else if (keyAscii == vbKeyReturn) {
        // A line break is two characters, so it counts twice towards MaxLength and fires Change
        // for each. A single-line box ignores the key.
        if (multiLine_) {
            typeChar('\r');
            typeChar('\n');
        }
    } else if (keyAscii >= 32 && keyAscii < 256) {
        // The text holds one byte per character, hence the upper bound of 255. Control codes such
        // as Tab (9) or Escape (27) add nothing.
        typeChar(static_cast<char>(keyAscii));
    }
}

// ---- CommandButton ----

CommandButton::CommandButton(Form* form, std::string name, std::string caption, int index)
    : Control(form, ControlKind::CommandButton, std::move(name), index), caption_(std::move(caption)) {}

const std::string& CommandButton::Caption() const {
    touch();
    return caption_;
}
void CommandButton::SetCaption(std::string caption) {
    touch();
    caption_ = std::move(caption);
    notify(Prop::Text);
}
bool CommandButton::Default() const {
    touch();
    return default_;
}
void CommandButton::SetDefault(bool isDefault) {
    touch();
    default_ = isDefault;
    notify(Prop::Style);
}
bool CommandButton::Cancel() const {
    touch();
    return cancel_;
}
void CommandButton::SetCancel(bool isCancel) {
    touch();
    cancel_ = isCancel;
}

// A button keeps no pressed state: true raises Click at once, without moving the focus, and false
// does nothing.
void CommandButton::SetValue(bool press) {
    touch();
    if (press) raise(Click);
}

void CommandButton::charDefault(int keyAscii) {
    if (keyAscii == vbKeySpace || keyAscii == vbKeyReturn) raise(Click);
}

void CommandButton::userClick() { raise(Click); }

// ---- CheckBox ----

CheckBox::CheckBox(Form* form, std::string name, std::string caption, int index)
    : Control(form, ControlKind::CheckBox, std::move(name), index), caption_(std::move(caption)) {}

const std::string& CheckBox::Caption() const {
    touch();
    return caption_;
}
void CheckBox::SetCaption(std::string caption) {
    touch();
    caption_ = std::move(caption);
    notify(Prop::Text);
}
int CheckBox::Value() const {
    touch();
    return value_;
}

// The range is checked before anything is stored, so a bad value leaves the box unchanged. Click
// fires for a change from code too; the equality test below ends the recursion when a handler sets
// the same value again.
void CheckBox::SetValue(int value) {
    touch();
    if (value < vbUnchecked || value > vbGrayed)
        throw Error(errInvalidPropertyValue, "Invalid property value");
    if (value == value_) return;
    value_ = value;
    notify(Prop::Value);
    raise(Click);
}

void CheckBox::charDefault(int keyAscii) {
    if (keyAscii == vbKeySpace) userClick();
}

// A grayed box becomes checked, and from then on clicks switch between checked and unchecked. The
// grayed state is therefore reached only from code.
void CheckBox::userClick() { SetValue(value_ == vbChecked ? vbUnchecked : vbChecked); }

// ---- OptionButton ----

OptionButton::OptionButton(Form* form, std::string name, std::string caption, int index)
    : Control(form, ControlKind::OptionButton, std::move(name), index), caption_(std::move(caption)) {}

const std::string& OptionButton::Caption() const {
    touch();
    return caption_;
}
void OptionButton::SetCaption(std::string caption) {
    touch();
    caption_ = std::move(caption);
    notify(Prop::Text);
}
bool OptionButton::Value() const {
    touch();
    return value_;
}

void OptionButton::SetValue(bool value) {
    touch();
    // Clearing a button raises no Click and chooses no other, so a group can be left with nothing
    // chosen.
    if (!value) {
        if (value_) {
            value_ = false;
            notify(Prop::Value);
        }
        return;
    }
    choose(false);
}

// Makes this the one chosen button of its group. The others are cleared first and get a
// notification but no Click; Click comes last, so its handler sees the whole group settled.
// fireAlways is for a user's click, which raises Click even on a button already chosen; code and
// arrow keys raise it only on a change.
void OptionButton::choose(bool fireAlways) {
    bool was = value_;
    if (Parent()) {
        for (Control* c : Parent()->Controls()) {
            if (c == this || c->Kind() != ControlKind::OptionButton) continue;
            // The page counts as well as the container, so option buttons placed directly on two
            // pages of one tab strip form two groups.
            if (c->Container() != Container() || c->ContainerPage() != ContainerPage()) continue;
            auto* other = static_cast<OptionButton*>(c);
            if (other->value_) {
                other->value_ = false;
                other->notify(Prop::Value);
            }
        }
    }
    value_ = true;
    if (!was) notify(Prop::Value);
    if (!was || fireAlways) raise(Click);
}

void OptionButton::keyDownDefault(int keyCode, int) {
    // Arrow keys move the choice within the group, as they move the focus there.
    if (keyCode != vbKeyDown && keyCode != vbKeyRight && keyCode != vbKeyUp && keyCode != vbKeyLeft) return;
    if (!Parent()) return;
    // Follows the tab order, not the declaration order, and takes in only buttons that can have
    // the focus, so the arrows pass over hidden and disabled ones.
    std::vector<OptionButton*> group;
    for (Control* c : Parent()->TabOrder())
        if (c->Kind() == ControlKind::OptionButton && c->Container() == Container() &&
            c->ContainerPage() == ContainerPage() && c->CanFocus())
            group.push_back(static_cast<OptionButton*>(c));
    auto it = std::find(group.begin(), group.end(), this);
    if (it == group.end() || group.size() < 2) return;
    int i = static_cast<int>(it - group.begin());
    int n = static_cast<int>(group.size());
    // The modulo wraps at both ends. With 3 buttons, Down from index 2 gives (2+1)%3 = 0 and Up
    // from index 0 gives (0+3-1)%3 = 2; adding n keeps the left operand from going negative.
    OptionButton* next =
        group[(keyCode == vbKeyDown || keyCode == vbKeyRight) ? (i + 1) % n : (i + n - 1) % n];
    // The focus moves first, because the Validate of the control losing it may refuse. The choice
    // then stays where it was, together with the focus.
    if (next->SetFocus()) next->choose(false);
}

void OptionButton::userClick() { choose(true); }

// ---- Frame, Picture, Line, Shape ----

Frame::Frame(Form* form, std::string name, std::string caption, int index)
    : Control(form, ControlKind::Frame, std::move(name), index), caption_(std::move(caption)) {}
const std::string& Frame::Caption() const {
    touch();
    return caption_;
}
void Frame::SetCaption(std::string caption) {
    touch();
    caption_ = std::move(caption);
    notify(Prop::Text);
}

Picture::Picture(Form* form, std::string name, int index)
    : Control(form, ControlKind::Picture, std::move(name), index) {}
const std::string& Picture::PicturePath() const {
    touch();
    return path_;
}
void Picture::SetPicturePath(std::string path) {
    touch();
    path_ = std::move(path);
    notify(Prop::Other);
}

Line::Line(Form* form, std::string name, int index)
    : Control(form, ControlKind::Line, std::move(name), index) {}
Shape::Shape(Form* form, std::string name, int index)
    : Control(form, ControlKind::Shape, std::move(name), index) {}

// ---- DatePicker ----

DatePicker::DatePicker(Form* form, std::string name, int index)
    : Control(form, ControlKind::DatePicker, std::move(name), index),
      value_(kv::Date::Today()),
      min_(kv::Date::FromYmd(1601, 1, 1)),
      max_(kv::Date::FromYmd(9999, 12, 31)) {}

kv::Date DatePicker::Value() const {
    touch();
    return value_;
}

void DatePicker::SetValue(kv::Date value) {
    touch();
    // Only the date part is compared, so a value late on the last permitted day still passes
    // although it has a time of day.
    if (value.DateOnly() < min_ || value.DateOnly() > max_)
        throw Error(errInvalidPropertyValue,
                    "A date was specified that does not fall within the MinDate and MaxDate properties");
    // An equal date counts as no change only while the picker is ticked. On a cleared picker the
    // same date has to tick it again and fire Change.
    if (value == value_ && checked_) return;
    value_ = value;
    checked_ = true;
    notify(Prop::Value);
    raise(Change);
}

bool DatePicker::ShowCheckBox() const {
    touch();
    return showCheckBox_;
}
void DatePicker::SetShowCheckBox(bool show) {
    touch();
    showCheckBox_ = show;
    // Without its check box a picker must hold a date, since SetChecked then does nothing and the
    // user could not tick it again. No Change is raised here.
    if (!show) checked_ = true;
    notify(Prop::Style);
}
bool DatePicker::Checked() const {
    touch();
    return checked_;
}
void DatePicker::SetChecked(bool checked) {
    touch();
    if (!showCheckBox_ || checked == checked_) return;
    // Unticking leaves value_ in place, so Value still returns the last date. Code that must know
    // whether there is a date has to ask Checked.
    checked_ = checked;
    notify(Prop::Value);
    raise(Change);
}

void DatePicker::keyDownDefault(int keyCode, int shift) {
    // Only a plain Delete clears the date; with Shift, Ctrl or Alt, or without the check box, the
    // key takes the base handling.
    if (keyCode == vbKeyDelete && shift == 0 && showCheckBox_) return SetChecked(false);
    Control::keyDownDefault(keyCode, shift);
}

int DatePicker::Format() const {
    touch();
    return format_;
}
void DatePicker::SetFormat(int format) {
    touch();
    format_ = format;
    notify(Prop::Style);
}
const std::string& DatePicker::CustomFormat() const {
    touch();
    return customFormat_;
}
void DatePicker::SetCustomFormat(std::string format) {
    touch();
    customFormat_ = std::move(format);
    notify(Prop::Style);
}
kv::Date DatePicker::MinDate() const {
    touch();
    return min_;
}
kv::Date DatePicker::MaxDate() const {
    touch();
    return max_;
}
void DatePicker::SetMinDate(kv::Date date) {
    touch();
    min_ = date;
}
void DatePicker::SetMaxDate(kv::Date date) {
    touch();
    max_ = date;
}

std::string DatePicker::DisplayText() const {
    touch();
    if (!checked_) return {};
    switch (format_) {
        case dtpTime:
            return value_.Format("hh:nn:ss");
        case dtpLongDate:
            return value_.Format("dd mmmm yyyy");
        case dtpCustom:
            if (!customFormat_.empty()) {
                // The picker's own letters: MM month, mm minutes, HH hours.
                std::string f = customFormat_;
                // Translates to the letters Date::Format is given elsewhere here, where nn stands
                // for minutes. Each character is tested once, so an M turned into m is not turned
                // on into n. "dd-MM-yyyy HH:mm" becomes "dd-mm-yyyy hh:nn".
                for (size_t i = 0; i < f.size(); ++i) {
                    if (f[i] == 'm')
                        f[i] = 'n';
                    else if (f[i] == 'M')
                        f[i] = 'm';
                    else if (f[i] == 'H')
                        f[i] = 'h';
                }
                return value_.Format(f);
            }
            // A custom format that is still empty shows the date in the default form.
            [[fallthrough]];
        default:
            return value_.Format("dd-mm-yyyy");
    }
}

// ---- ProgressBar ----

ProgressBar::ProgressBar(Form* form, std::string name, int index)
    : Control(form, ControlKind::ProgressBar, std::move(name), index) {}
double ProgressBar::Min() const {
    touch();
    return min_;
}
double ProgressBar::Max() const {
    touch();
    return max_;
}
double ProgressBar::Value() const {
    touch();
    return value_;
}
void ProgressBar::SetMin(double v) {
    touch();
    min_ = v;
    // Pulls the value up with the lower limit: at value 0, a Min of 10 makes it 10. SetMax does
    // the same downwards, so 80 becomes 50 under a Max of 50.
    if (value_ < v) value_ = v;
    notify(Prop::Value);
}
void ProgressBar::SetMax(double v) {
    touch();
    max_ = v;
    if (value_ > v) value_ = v;
    notify(Prop::Value);
}

void ProgressBar::SetValue(double v) {
    touch();
    // Both limits are themselves permitted. A value outside them raises the error and leaves the
    // bar as it was.
    if (v < min_ || v > max_) throw Error(errInvalidPropertyValue, "Invalid property value");
    value_ = v;
    notify(Prop::Value);
}

// ---- TabStrip ----

TabStrip::TabStrip(Form* form, std::string name, int index)
    : Control(form, ControlKind::TabStrip, std::move(name), index) {}

// Page numbers run from 0 to the count less one. The page methods call this before they index
// pages_, because the vector's own operator does no checking.
void TabStrip::checkPage(int page) const {
    if (page < 0 || page >= static_cast<int>(pages_.size()))
        throw Error(errInvalidPropertyValue, "Invalid property value");
}

int TabStrip::AddTab(std::string caption) {
    touch();
    pages_.push_back({std::move(caption)});
    notify(Prop::Items);
    // The first tab gets number 0, which is also where tab_ starts, so it is the shown page at
    // once and without a Click.
    return static_cast<int>(pages_.size()) - 1;
}

int TabStrip::Tabs() const {
    touch();
    return static_cast<int>(pages_.size());
}
const std::string& TabStrip::TabCaption(int page) const {
    touch();
    checkPage(page);
    return pages_[page].caption;
}
void TabStrip::SetTabCaption(int page, std::string caption) {
    touch();
    checkPage(page);
    pages_[page].caption = std::move(caption);
    notify(Prop::Text);
}
bool TabStrip::TabVisible(int page) const {
    touch();
    checkPage(page);
    return pages_[page].visible;
}
void TabStrip::SetTabVisible(int page, bool visible) {
    touch();
    checkPage(page);
    pages_[page].visible = visible;
    notify(Prop::Items);
}
bool TabStrip::TabEnabled(int page) const {
    touch();
    checkPage(page);
    return pages_[page].enabled;
}
void TabStrip::SetTabEnabled(int page, bool enabled) {
    touch();
    checkPage(page);
    pages_[page].enabled = enabled;
    notify(Prop::Items);
}
int TabStrip::Tab() const {
    touch();
    return tab_;
}

// The controls on the pages are not touched: IsUsable compares their page with tab_, so changing
// this one number switches which of them can be used.
void TabStrip::SetTab(int page) {
    touch();
    checkPage(page);
    if (page == tab_) return;
    tab_ = page;
    notify(Prop::Selection);
    raise(Click);
}

void TabStrip::keyDownDefault(int keyCode, int) {
    int n = Tabs();
    // The keys stop at the first and the last page instead of wrapping round.
    if (keyCode == vbKeyRight && tab_ + 1 < n) SetTab(tab_ + 1);
    if (keyCode == vbKeyLeft && tab_ > 0) SetTab(tab_ - 1);
}

// ---- StatusBar ----

StatusBar::StatusBar(Form* form, std::string name, int index)
    : Control(form, ControlKind::StatusBar, std::move(name), index) {}

int StatusBar::AddPanel(std::string text, int width, int style, std::string key) {
    touch();
    Panel p;
    p.Key = std::move(key);
    p.Text = std::move(text);
    p.Width = width;
    p.Style = style;
    panels_.push_back(std::move(p));
    notify(Prop::Items);
    // The size after adding is the new panel's index, as panels count from 1.
    return static_cast<int>(panels_.size());
}

int StatusBar::PanelCount() const {
    touch();
    return static_cast<int>(panels_.size());
}

// Maps the index from 1 to the vector's from 0, so index 1 is panels_[0]; 0 and anything past the
// count raise the error.
StatusBar::Panel& StatusBar::panel(int index) {
    if (index < 1 || index > static_cast<int>(panels_.size()))
        throw Error(errIndexOutOfBounds, "Index out of bounds");
    return panels_[index - 1];
}

const StatusBar::Panel& StatusBar::Panels(int index) const {
    touch();
    // The cast lets the const getter share the range check; panel() itself changes nothing. The
    // reference points into the vector, so it must not be kept across AddPanel, which may move the
    // panels.
    return const_cast<StatusBar*>(this)->panel(index);
}

void StatusBar::SetPanelText(int index, std::string text) {
    touch();
    panel(index).Text = std::move(text);
    notify(Prop::Text);
}
void StatusBar::SetPanelWidth(int index, int width) {
    touch();
    panel(index).Width = width;
    notify(Prop::Geometry);
}

// ---- Toolbar ----

Toolbar::Toolbar(Form* form, std::string name, int index)
    : Control(form, ControlKind::Toolbar, std::move(name), index) {}

int Toolbar::AddButton(std::string key, std::string caption, std::string image, std::string toolTip) {
    touch();
    Button b;
    // Set before the button is stored, hence the + 1: the first button gets 1, the same number
    // that AddButton returns and Buttons takes.
    b.Index = static_cast<int>(buttons_.size()) + 1;
    b.Key = std::move(key);
    b.Caption = std::move(caption);
    b.Image = std::move(image);
    b.ToolTipText = std::move(toolTip);
    buttons_.push_back(std::move(b));
    notify(Prop::Items);
    return static_cast<int>(buttons_.size());
}

// A separator takes up an index like a button: after one button it is number 2, and the next
// button added is number 3.
int Toolbar::AddSeparator() {
    int i = AddButton({});
    buttons_.back().Separator = true;
    return i;
}

int Toolbar::ButtonCount() const {
    touch();
    return static_cast<int>(buttons_.size());
}

Toolbar::Button& Toolbar::button(int index) {
    if (index < 1 || index > static_cast<int>(buttons_.size()))
        throw Error(errIndexOutOfBounds, "Index out of bounds");
    return buttons_[index - 1];
}

const Toolbar::Button& Toolbar::Buttons(int index) const {
    touch();
    // As with the panels, a reference from here may dangle once another button is added.
    return const_cast<Toolbar*>(this)->button(index);
}

void Toolbar::SetButtonEnabled(int index, bool enabled) {
    touch();
    button(index).Enabled = enabled;
    notify(Prop::Items);
}
void Toolbar::SetButtonVisible(int index, bool visible) {
    touch();
    button(index).Visible = visible;
    notify(Prop::Items);
}

// ---- CommonDialog ----

CommonDialog::CommonDialog(Form* form, std::string name, int index)
    : Control(form, ControlKind::CommonDialog, std::move(name), index) {
    // Being hidden from the start, the dialog never counts as usable in IsUsable unless code makes
    // it visible.
    SetVisible(false);
}

// The Show methods differ only in the kind they pass. It travels as an int, so Controls.h can
// declare show() without knowing CommonDialogKind.
bool CommonDialog::ShowOpen() { return show(static_cast<int>(CommonDialogKind::Open)); }
bool CommonDialog::ShowSave() { return show(static_cast<int>(CommonDialogKind::Save)); }
bool CommonDialog::ShowColor() { return show(static_cast<int>(CommonDialogKind::Color)); }
bool CommonDialog::ShowFont() { return show(static_cast<int>(CommonDialogKind::Font)); }
bool CommonDialog::ShowPrinter() { return show(static_cast<int>(CommonDialogKind::Printer)); }

// Copies the properties into a request, lets the platform run the dialog on it and copies the
// answers back only when the user accepts. After a cancel the properties are as they were before
// the call.
bool CommonDialog::show(int kind) {
    CommonDialogRequest r;
    r.Kind = static_cast<CommonDialogKind>(kind);
    r.DialogTitle = DialogTitle, r.FileName = FileName, r.FileTitle = FileTitle, r.Filter = Filter;
    r.InitDir = InitDir, r.DefaultExt = DefaultExt, r.FilterIndex = FilterIndex, r.Flags = Flags;
    r.Color = Color, r.FontName = FontName, r.FontSize = FontSize, r.FontBold = FontBold;
    r.FontItalic = FontItalic, r.FontUnderline = FontUnderline, r.PrinterName = PrinterName;
    r.Copies = Copies, r.Orientation = Orientation;
    Platform* platform = CurrentPlatform();
    if (!platform) throw Error(errInvalidProcedureCall, "No user interface to show a dialog");
    if (!platform->CommonDialog(r)) {
        // CancelError decides how the caller learns of a cancel: by an error to catch or by a
        // false result.
        if (CancelError) throw Error(errCommonDialogCancel, "Cancel was selected.");
        return false;
    }
    // The title, filter, initial folder and default extension only go in; they are not read back.
    FileName = r.FileName, FileTitle = r.FileTitle, FilterIndex = r.FilterIndex, Flags = r.Flags;
    Color = r.Color, FontName = r.FontName, FontSize = r.FontSize, FontBold = r.FontBold;
    FontItalic = r.FontItalic, FontUnderline = r.FontUnderline, PrinterName = r.PrinterName;
    Copies = r.Copies, Orientation = r.Orientation;
    return true;
}

// ---- usable controls and the default buttons, which need the kinds above ----

bool Control::IsUsable() const {
    if (!form_ || !form_->Loaded() || !form_->Visible()) return false;
    // Walks from the control itself out to the outermost container, so one hidden or disabled
    // frame makes everything inside it unusable.
    for (const Control* c = this; c; c = c->container_) {
        if (!c->visible_ || (c->HasEnabled() && !c->enabled_)) return false;
        // Tested at every level, so a text box in a frame on page 1 is unusable while page 0 is
        // shown. A page of -1 ties the control to no page and skips the test.
        if (c->container_ && c->container_->kind_ == ControlKind::TabStrip && c->page_ >= 0 &&
            static_cast<const TabStrip*>(c->container_)->Tab() != c->page_)
            return false;
    }
    return true;
}

// Finds the button for Escape when cancel is true, otherwise the one for Enter. The first match in
// the form's control order wins, and a hidden or disabled button is passed over in favour of a
// later one. Null means that no button answers the key.
CommandButton* Form::defaultButton(bool cancel) const {
    for (Control* c : controls_) {
        if (c->Kind() != ControlKind::CommandButton) continue;
        auto* b = static_cast<CommandButton*>(c);
        if ((cancel ? b->Cancel() : b->Default()) && b->IsUsable()) return b;
    }
    return nullptr;
}

}  // namespace ui
