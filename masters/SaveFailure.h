#pragma once
// The one box a master save shows when it failed, after its transaction has
// been rolled back.
#include <exception>
#include <string_view>

// A lock clash gets its own message; any other failure the library box with
// the window's code before the error.
void ShowSaveFailure(std::string_view code, const std::exception& e);
