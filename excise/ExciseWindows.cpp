/*
 * Copies the open company, location and year start from the working context.
 */
#include "excise/ExciseWindows.h"

#include "shell/WorkingContext.h"

namespace excise {

ExciseYear CurrentExciseYear() {
    const auto& c = Ctx();
    return {.newId = c.intNewId, .oldId = c.intOldId, .locId = c.intLocId, .yearStart = c.dtYrFr};
}

}  // namespace excise
