/*
 * Copies the ids on each call but hands out the connections by reference.
 */
#include "document/core/DocContext.h"

#include "shell/WorkingContext.h"

namespace document {

DocScope CurrentDocScope() {
    const WorkingContext& c = Ctx();
    return {.newId = c.intNewId,
            .oldId = c.intOldId,
            .locId = c.intLocId,
            .userId = c.intUserId,
            .sttsId = c.strSttsId,
            .today = kv::Date::Today()};
}

DocFiles CurrentDocFiles(long winKey) {
    WorkingContext& c = Ctx();
    // DocFiles holds references, so it must not outlive the connections bound here.
    return {c.cnTrn, c.cnMst, c.cnSet, c.cnWork, winKey};
}

}  // namespace document
