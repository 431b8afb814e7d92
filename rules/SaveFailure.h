#pragma once
// The one box of a save (or delete) that failed, shown after its rollback:
// the lock clash notice, or the error behind the window's prefix.
#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ui/Constants.h"

struct FailureBox {
    std::string title = "Informative message";
    int icon = ui::vbExclamation;
    // After the error's description, number and source.
    std::string advice = "\r\rPlease save this bill after some time.";
    // Before the lock clash notice.
    std::string clashPrefix;
    // The library's information box (ShowLibraryInfoBox) under title instead.
    bool library = false;
};

// The box of a master's save.
inline const FailureBox kSaveErrorBox{.title = "Save Error", .library = true};
// The library's box under a title of the window's own.
inline FailureBox LibraryBox(std::string title) { return {.title = std::move(title), .library = true}; }

// key: the document's key the lock clash notice names, where the window gives one.
void ShowSaveFailure(std::string_view prefix, const std::exception& e, std::optional<long> key = std::nullopt,
                     const FailureBox& box = {});
