#pragma once
// The one box a master save shows when it failed, after its transaction has
// been rolled back.
#include <exception>
#include <string_view>

inline constexpr const char* kLockClashText =
    "Someone else on network is working on same bill OR same data. Please save this bill after some time. ";

// A lock clash gets its own message; any other failure the library box with
// the window's code before the error.
void ShowSaveFailure(std::string_view code, const std::exception& e);
