#pragma once
// Keyboard, clearing and locking helpers that every entry window shares.
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace ui {
class Control;
class Form;
class TextBox;
class ComboBox;
}  // namespace ui

// Enter moves on as Tab does, unless the active control's Tag is "NOENTER".
void EnterAsTab(const ui::Control* activeControl, int keyCode);
// The same from a key-down handler, for date pickers only.
void EnterAsTabDate(const ui::Control* activeControl, int keyCode);
void SelectAllText(ui::TextBox& box);

// Empties the window's boxes, lists, checks and grids and its "val" labels;
// dates become today. Stops at the first failure with a box.
void ClearForm(ui::Form& form);
// As ClearForm and locks every control but labels, lines and shapes; failures are passed over.
void ClearDisableControls(ui::Form& form);
// Unlocks every control but lines and shapes; stops at the first failure with a box.
void EnableControls(ui::Form& form);

// Adds the text, with its item data when that is above 0.
void AddComboItem(ui::ComboBox& combo, const std::string& text, long itemData);
// Adds each text with its item data, in order.
void AddComboItems(ui::ComboBox& combo, const std::vector<std::pair<std::string, long>>& items);
void SetShown(std::initializer_list<ui::Control*> controls, bool shown);
void SetEnabled(std::initializer_list<ui::Control*> controls, bool enabled);
