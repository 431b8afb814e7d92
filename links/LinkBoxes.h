#pragma once
// The boxes of the link steps, shown by the windows.

namespace links {

// The one box of a save stopped by LinkSourceGone, shown after the rollback.
void ShowLinkSaveError();

}  // namespace links
