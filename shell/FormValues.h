#pragma once
// Combo, list and date fillers the entry windows share.
#include <string>

namespace db {
class Recordset;
}
namespace ui {
class ComboBox;
class Form;
class ListBox;
}  // namespace ui

// Selects the item whose text (trimmed, in capitals) is the given text, passing
// through each item before it; with no text, the item holding the item data
// (a negative item data clears the selection).
void SetComboValue(ui::ComboBox& combo, long itemData, const std::string& text);
// Adds a product to the product lists (CboPrd, CmbPrd) of every open window.
void AddPrdToCombos(long itemData, const std::string& text);
// Gives every date picker of the window the default date of new documents.
void SetFormDates(ui::Form& form);

// Add to the list the UnitsName, PrdName or ActName of at most ten rows from
// the selection's current row on.
void FillUnitCombo(ui::ListBox& list, db::Recordset& rs);
void FillPrdCombo(ui::ListBox& list, db::Recordset& rs);
void FillActCombo(ui::ListBox& list, db::Recordset& rs);
