#include "links/LinkBoxes.h"

#include "links/LinkRows.h"
#include "platform/ui/Constants.h"
#include "platform/ui/Dialogs.h"

namespace links {

void ShowLinkSaveError() { ui::MsgBox(kSaveErrorText, ui::vbCritical, kSaveErrorTitle); }

}  // namespace links
