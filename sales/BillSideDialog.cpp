#include "sales/BillSideDialog.h"

#include "platform/ui/Constants.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FlexGrid.h"

namespace {
constexpr long kCurrentCellColor = 0xFFFFC0;  // light cyan, RGB(192, 255, 255)
}

void BillSideDialog::SetDetailGridLook(ui::FlexGrid& Fg, ui::TextBox& txtGrid) {
    Fg.SetTag("NOENTER");
    txtGrid.SetTag("NOENTER");
    Fg.EnterCell = [&Fg] { Fg.SetCellBackColor(kCurrentCellColor); };
    Fg.LeaveCell = [&Fg] { Fg.SetCellBackColor(ui::vbWhite); };
    Fg.GotFocus = [&Fg] { Fg.SetCellBackColor(kCurrentCellColor); };
}
