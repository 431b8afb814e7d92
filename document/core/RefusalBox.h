#pragma once
// The window's side of a document check: the refusal's box, then the focus on
// its field (and row, for a line).
#include "document/core/Refusal.h"

namespace ui {
class Form;
}

// Shows the refusal and puts the focus on its field when it can take it; false, for `return
// ShowRefusal(...)`.
bool ShowRefusal(ui::Form& form, const document::Refusal& refusal);
// Asks a check's question in its box: true when the user answered Yes.
bool AskQuestion(const document::Refusal& question);
// ShowRefusal for a check that may give none: true when there is none.
bool Passes(ui::Form& form, const document::Check& check);
