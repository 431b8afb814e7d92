#pragma once
// What a user does to the forms, as one entry point per kind of act: the Qt front
// end calls these from its widgets' events and the test driver calls them from a
// test. Each runs as one event: keys sent by handlers during it are delivered
// when it ends, in order, to whatever has the focus then. Each returns false when
// the act could not happen (a hidden or disabled control, a focus move refused by
// Validate).
#include <functional>
#include <string>

#include "platform/base/Date.h"

namespace ui {

class Control;
class Form;
class ComboBox;
class ListBox;
class CheckBox;
class DatePicker;
class FlexGrid;
class ListItem;
class ListView;
class Node;
class MenuItem;
class TabStrip;
class Toolbar;

// A synthetic key press (key down only) for the focused control, as the window
// code sends Tab, Right, Down, Home or F4. Delivered after the running event.
void SendKey(int keyCode, int shift = 0);

// Enter as Tab: when keyCode is Enter and the active control's Tag is not
// "NOENTER" (and, with datePickersOnly, the active control is a date picker),
// sends one Tab so that the focus moves on as with the Tab key.
void MoveOnEnter(const Control* active, int keyCode, bool datePickersOnly = false);

// The control of the form that answers Alt with the letter, or null.
Control* AccessKeyTarget(Form& form, char letter);

namespace input {

// Runs code as one event (for a test or a front end that shows a form or calls a
// window's method as a user's act would).
void Run(const std::function<void()>& act);

// Key down, the character it makes (KeyPress), key up, for the focused control
// of the active form. Tab moves the focus; Enter and Escape click the default
// and cancel buttons; menu shortcuts choose their item.
bool Key(int keyCode, int shift = 0);
// One typed character, with the key code and shift state that make it.
bool Char(char c);
// Each character of text in turn.
bool Type(const std::string& text);

// Focus moved to the control as by a click into it.
bool Focus(Control& control);
// A click: the focus moves to a control that takes it, then the control acts
// (a button clicks, a check box toggles, an option is chosen).
bool Click(Control& control);
bool DblClick(Control& control);
// Chooses a list item as with the mouse: selection, then Click.
bool Choose(ComboBox& combo, int index);
bool Choose(ListBox& list, int index);
bool DropDown(ComboBox& combo);
bool SetDate(DatePicker& picker, kv::Date date);
bool ClickCell(FlexGrid& grid, int row, int col);
bool ClickItem(ListItem& item);
bool CheckItem(ListItem& item, bool checked);
bool ClickColumn(ListView& list, int column);
// The list's open label editor closed with its text kept, or dropped.
bool EndLabelEdit(ListView& list, const std::string& text, bool keep = true);
bool ClickNode(Node& node);
bool CheckNode(Node& node, bool checked);
bool ToggleNode(Node& node);  // the plus/minus box
bool ChooseTab(TabStrip& tabs, int page);
bool ClickButton(Toolbar& bar, int index);
bool ChooseMenu(MenuItem& item);
// The window-list menu: brings a child window to the front.
bool ActivateWindow(Form& form);
// The close box.
bool Close(Form& form);
// Alt with a letter: the usable button, check box or option whose caption marks
// that letter acts as clicked; a label's moves the focus to the next control.
// False when the form has none, so the menu bar may have the key.
bool AccessKey(Form& form, char letter);

}  // namespace input
}  // namespace ui
