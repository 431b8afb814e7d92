#pragma once
// The one runner of a window's save or delete: runs it, and when it throws
// (the transaction has rolled back) shows the box its failure calls for.
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "rules/SaveFailure.h"

namespace ui {
class Form;
}

namespace document {
struct Refusal;
}

// What a window's failure boxes hold beyond the common ones.
struct SaveBoxes {
    // The box of a database or other error (ShowSaveFailure's).
    FailureBox box;
    // The title over the notice of a document another desk deleted; none: the program's.
    std::optional<std::string> goneTitle;
    // A document another desk deleted is told in the failure box, as any other error.
    bool goneAsError = false;
    // A bill-wise clash shows the bill-wise notice rather than the document's.
    bool billWiseClash = false;
    // Runs before the box of a document or link source another desk deleted.
    std::function<void()> onGone;
    // Runs after a refusal's box.
    std::function<void(const document::Refusal&)> onRefused;
    // Shows a database or other error in place of ShowSaveFailure.
    std::function<void(const std::exception&)> otherwise;
};

// True when save ran through. prefix and key go to ShowSaveFailure (the key is
// the one the lock clash notice names).
bool RunSave(ui::Form& form, std::string_view prefix, std::optional<long> key,
             const std::function<void()>& save, const SaveBoxes& boxes = {});
