#pragma once
// Drives forms as a user would, failing the test when the user could not have
// done it (a hidden or disabled control, a focus kept by Validate).
#include <string>

#include "platform/base/Date.h"
#include "platform/ui/Constants.h"

namespace ui {
class Control;
class Form;
class ComboBox;
class CheckBox;
class DatePicker;
class FlexGrid;
class ListItem;
class ListView;
class Node;
class MenuItem;
class TabStrip;
class Toolbar;
}  // namespace ui

namespace testing_support {

class FormDriver {
public:
    // Shows a form as the code of a menu or a button would.
    void show(ui::Form& form, int modal = ui::vbModeless);
    // Clicks into the control (the caret at the end unless its GotFocus selected
    // text) and types text key by key.
    void type(ui::Control& control, const std::string& text);
    // Types into whatever has the focus.
    void keys(const std::string& text);
    void press(int keyCode, int shift = 0);
    void focus(ui::Control& control);
    void click(ui::Control& control);
    void dblClick(ui::Control& control);
    void choose(ui::ComboBox& combo, const std::string& itemText);
    void choose(ui::ComboBox& combo, int index);
    void tick(ui::CheckBox& box, bool ticked = true);
    void date(ui::DatePicker& picker, kv::Date value);
    void cell(ui::FlexGrid& grid, int row, int col);
    void pick(ui::ListItem& item);
    void check(ui::ListItem& item, bool checked = true);
    void clickColumn(ui::ListView& list, int column);
    void pick(ui::Node& node);
    void check(ui::Node& node, bool checked = true);
    void toggle(ui::Node& node);
    void tab(ui::TabStrip& tabs, int page);
    void button(ui::Toolbar& bar, int index);
    void menu(ui::MenuItem& item);
    void close(ui::Form& form);

    // What the control shows: the text of a box, a label's or button's caption,
    // a combo's or list's text, a date as the picker shows it, a check box's 0/1/2.
    static std::string shown(const ui::Control& control);
};

}  // namespace testing_support
