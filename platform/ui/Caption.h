#pragma once
// How a caption's access marks read: plain text rules, no control, so that
// units may word a menu's path as the user sees it.
#include <string>

namespace ui {

// A caption as shown: "&" marks the access key and goes, "&&" shows one "&".
// An "&" before a blank or at the end marks nothing and shows as itself
// ("Profit & Loss Account").
std::string DisplayCaption(const std::string& caption);
// The letter after the single "&" of a caption, upper case; 0 when none.
char AccessKeyOf(const std::string& caption);
// The caption for a toolkit that reads every single "&" as an access mark:
// an "&" that marks nothing is doubled, so it shows as itself.
std::string ToolkitCaption(const std::string& caption);

}  // namespace ui
