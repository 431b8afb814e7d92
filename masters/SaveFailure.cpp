/*
 * Reports a failed master save, trying the lock clash message first.
 */
#include "masters/SaveFailure.h"

#include "rules/LockClash.h"
#include "shell/LibFun01.h"

void ShowSaveFailure(std::string_view code, const std::exception& e) {
    if (ShowLockClash(e)) return;
    ShowLibraryInfoBox(code, e, "Save Error");
}
