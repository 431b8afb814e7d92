/*
 * Resets the shared selection before the voucher search loads, then publishes the chosen key.
 */
#include "excise/FrmSearchTR6.h"

#include "shell/EntryWindow.h"
#include "shell/WorkingContext.h"

void FrmSearchTR6::Form_Load() {
    // Cancel, Esc and the title bar answer 0.
    Ctx().lngSelId = 0;
    frmSearchVchr::Form_Load();
}

void FrmSearchTR6::Answer(long key) {
    Ctx().lngSelId = static_cast<std::int32_t>(key);
    // Without an EntryWindow parent only lngSelId is set.
    if (auto* window = dynamic_cast<EntryWindow*>(Parent)) window->SetMember("lngFile1Id", key);
}
