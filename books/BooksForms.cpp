#include "books/BooksForms.h"

#include "books/LedgerWindows.h"
#include "platform/ui/Form.h"

void RegisterBooksForms() {
    ui::Register<rptLedger>();
    ui::Register<frmLedger>();
}
