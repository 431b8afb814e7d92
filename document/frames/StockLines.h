#pragma once
// What the windows on the stock documents' frame do alike around a save and
// an edit: the checks before a save shown with the extra-field grid's value
// column made current for a refusal of one of its values; the refusal to edit
// a document built from links; and the opening of a saved document for an
// edit behind the link guard of its kind.
#include <functional>
#include <optional>
#include <string>

#include "document/core/DocNumbers.h"
#include "document/core/DocScope.h"
#include "document/core/Refusal.h"

class StockDocWindow;

// Shows the refusal of the checks before a save; true when there is none.
bool PassesSaveChecks(StockDocWindow& window, const document::Check& refusal);
// The same for checks that read the company's files: a failure to read is
// told in the validation's box and stops the save.
bool PassesSaveChecks(StockDocWindow& window, const std::function<document::Check()>& check);

// A document built from links is never edited: its box; true when refused.
bool RefuseLinkedEdit(bool linked);

// What an edit of the saved document of key reads first: the guard of the
// link definitions based on guardKind, then mayEdit (a password), then its
// stored number and whether later documents drew on it. None when refused,
// or when the reads failed (told in a box of errorTitle).
struct SavedForEdit {
    bool drawn = false;
    document::SavedNumber number;
};
std::optional<SavedForEdit> OpenSavedForEdit(const document::DocFiles& files, const document::DocScope& scope,
                                             int guardKind, long key, const std::function<bool()>& mayEdit,
                                             const std::string& errorTitle);
// The window opened for the edit (StartEdit done): Load From Link off, a
// document later ones drew on keeps its date and party, its stored number shown.
void ShowSavedForEdit(StockDocWindow& window, const SavedForEdit& saved);
