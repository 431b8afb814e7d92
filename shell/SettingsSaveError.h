#pragma once
// The one box after a settings save that was rolled back.
#include <exception>
#include <string>

// The lock clash notice of the shell's saves, when another desk held the file;
// true when it was shown.
bool ShowShellLockClash(const std::exception& e, const std::string& title = "Help message");

// The lock clash text when another desk held the file, else the error's number
// and description under the given title.
void ShowSettingsSaveError(const std::exception& e, const std::string& title);
