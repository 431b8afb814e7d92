/*
 * Turns each step of a scripted user into a call on ui::input and reports a refused step as a test
 * failure. The methods share no state of their own: the focus and the active window live in the ui
 * layer, so keys and press act on whatever the step before left focused. Failures are added
 * without stopping the test, so a case runs on after a refused click. Reading a control goes
 * another way, through shown, which needs no input at all.
 */
#include "tests/support/FormDriver.h"

#include <gtest/gtest.h>

#include "platform/base/Text.h"
#include "platform/ui/Ui.h"

namespace testing_support {

namespace {

// The index is added only for members of a control array, so the message reads cmdVchr(6) there
// and a bare name elsewhere. The note on usability gives the likely cause of a refused step.
std::string Describe(const ui::Control& c) {
    std::string name = c.Name();
    if (c.Index() >= 0) name += "(" + std::to_string(c.Index()) + ")";
    if (!c.IsUsable()) name += " (hidden, disabled or not shown)";
    return name;
}

// ADD_FAILURE is not fatal and does not throw, so the caller goes on with the next step after a
// refusal.
void Check(bool done, const std::string& what) {
    if (!done) ADD_FAILURE() << "A user could not " << what;
}

}  // namespace

// The form is shown from inside ui::input::Run, as an action of the user, and not by a bare call
// to Show.
void FormDriver::show(ui::Form& form, int modal) {
    ui::input::Run([&] { form.Show(modal); });
}

void FormDriver::type(ui::Control& control, const std::string& text) {
    focus(control);
    // When the focus was refused, focus() has already reported it. Typing on would send the text
    // to whichever control still has the focus.
    if (!control.HasFocus()) return;
    // The caret moves to the end only when nothing is selected; moving it would drop a selection
    // made as the box got the focus, and the keys would then add to the text instead of replacing
    // it.
    if (auto* edit = dynamic_cast<ui::EditBase*>(&control); edit && edit->SelLength() == 0)
        edit->SetSelStart(static_cast<int>(edit->Text().size()));
    keys(text);
}

void FormDriver::keys(const std::string& text) {
    for (char c : text) Check(ui::input::Char(c), std::string("type '") + c + "': no window is active");
}

void FormDriver::press(int keyCode, int shift) {
    Check(ui::input::Key(keyCode, shift), "press key " + std::to_string(keyCode) + ": no window is active");
}

void FormDriver::focus(ui::Control& control) {
    Check(ui::input::Focus(control), "move the focus to " + Describe(control));
}
void FormDriver::click(ui::Control& control) {
    Check(ui::input::Click(control), "click " + Describe(control));
}
void FormDriver::dblClick(ui::Control& control) {
    Check(ui::input::DblClick(control), "double-click " + Describe(control));
}

// The text must equal the item exactly, capitals and trailing blanks included, and the first match
// wins. The choice itself goes through the overload that takes an index.
void FormDriver::choose(ui::ComboBox& combo, const std::string& itemText) {
    for (int i = 0; i < combo.ListCount(); ++i)
        if (combo.List(i) == itemText) return choose(combo, i);
    ADD_FAILURE() << Describe(combo) << " has no item \"" << itemText << "\"";
}

void FormDriver::choose(ui::ComboBox& combo, int index) {
    Check(ui::input::Choose(combo, index), "choose item " + std::to_string(index) + " of " + Describe(combo));
}

void FormDriver::tick(ui::CheckBox& box, bool ticked) {
    // A click only toggles, so a box already in the wanted state is left alone. A value other than
    // vbChecked counts as not ticked.
    if ((box.Value() == ui::vbChecked) == ticked) return;
    click(box);
}

void FormDriver::date(ui::DatePicker& picker, kv::Date value) {
    Check(ui::input::SetDate(picker, value), "set " + Describe(picker) + " to " + value.ToIso());
}

void FormDriver::cell(ui::FlexGrid& grid, int row, int col) {
    Check(ui::input::ClickCell(grid, row, col),
          "click cell " + std::to_string(row) + "," + std::to_string(col) + " of " + Describe(grid));
}

void FormDriver::pick(ui::ListItem& item) {
    Check(ui::input::ClickItem(item), "click item \"" + item.Text() + "\"");
}

void FormDriver::check(ui::ListItem& item, bool checked) {
    Check(ui::input::CheckItem(item, checked), "tick item \"" + item.Text() + "\"");
}

void FormDriver::clickColumn(ui::ListView& list, int column) {
    Check(ui::input::ClickColumn(list, column),
          "click column " + std::to_string(column) + " of " + Describe(list));
}

void FormDriver::pick(ui::Node& node) {
    Check(ui::input::ClickNode(node), "click node \"" + node.Text() + "\"");
}

void FormDriver::check(ui::Node& node, bool checked) {
    Check(ui::input::CheckNode(node, checked), "tick node \"" + node.Text() + "\"");
}

void FormDriver::toggle(ui::Node& node) {
    Check(ui::input::ToggleNode(node), "expand or collapse \"" + node.Text() + "\"");
}
void FormDriver::tab(ui::TabStrip& tabs, int page) {
    Check(ui::input::ChooseTab(tabs, page), "choose page " + std::to_string(page) + " of " + Describe(tabs));
}
void FormDriver::button(ui::Toolbar& bar, int index) {
    Check(ui::input::ClickButton(bar, index),
          "click button " + std::to_string(index) + " of " + Describe(bar));
}
void FormDriver::menu(ui::MenuItem& item) {
    Check(ui::input::ChooseMenu(item), "choose menu " + item.Name());
}
void FormDriver::close(ui::Form& form) { ui::input::Close(form); }

// The kind decides the cast, so each case must name the class that reports that kind. A kind
// without a case gives an empty text, which a test cannot tell from an empty control.
std::string FormDriver::shown(const ui::Control& control) {
    using K = ui::ControlKind;
    switch (control.Kind()) {
        case K::Label:
            return static_cast<const ui::Label&>(control).Caption();
        case K::TextBox: {
            const auto& t = static_cast<const ui::TextBox&>(control);
            // A password box gives one mask character per typed character, so its length can be
            // checked but not its content.
            if (!t.PasswordChar().empty()) return std::string(t.Text().size(), t.PasswordChar()[0]);
            return t.Text();
        }
        case K::ComboBox:
            return static_cast<const ui::ComboBox&>(control).Text();
        case K::ListBox:
            return static_cast<const ui::ListBox&>(control).Text();
        case K::CommandButton:
            return static_cast<const ui::CommandButton&>(control).Caption();
        case K::CheckBox:
            return std::to_string(static_cast<const ui::CheckBox&>(control).Value());
        case K::OptionButton:
            return static_cast<const ui::OptionButton&>(control).Value() ? "True" : "False";
        case K::Frame:
            return static_cast<const ui::Frame&>(control).Caption();
        case K::DatePicker:
            return static_cast<const ui::DatePicker&>(control).DisplayText();
        case K::FlexGrid:
            return static_cast<const ui::FlexGrid&>(control).Text();
        case K::ProgressBar:
            return kv::NumberToText(static_cast<const ui::ProgressBar&>(control).Value());
        case K::Menu:
            return static_cast<const ui::MenuItem&>(control).DisplayCaption();
        default:
            return {};
    }
}

}  // namespace testing_support
