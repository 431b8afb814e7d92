#pragma once
// An entry window applies the company's customisation to itself when it
// loads: the fields and line-grid columns the company switched off do not show.
#include <string>

namespace ui {
class Form;
}

// The FormDef rows of the open company for a document kind: names compared
// without case, every member of a control array set, grid "Fg" columns only
// ever narrowed to 0. Rows of other companies are ignored. Reads cnSet.
void ApplyFormDef(ui::Form& form, int docKind);

// Shows or hides the window's header and footer fields by the company's
// EntFrmDef flags of the kind; without a row every field shows but txtTPT.
// Reports nothing.
void ApplyEntFrmDef(ui::Form& form, int companyId, int docKind);

// An option of a document class and kind from FormSet: selector "1" the
// automatic numbering, "2" or "3" the discount kind; otherwise, or without a
// row, "". Errors go to the caller.
std::string GetFormSet(int companyId, const std::string& docClass, int docKind, const std::string& selector);
