#include "sales/BillScratch.h"

#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"

namespace sales {

long NewScratchKey() {
    // The work database is private to this program, so a count of this run suffices.
    static long last = 0;
    return ++last;
}

void ClearScratch(db::Connection& cnWork, long winKey) {
    db::Transaction t(cnWork);
    cnWork.Execute("DELETE FROM SPFldDet WHERE WinKey = ?", {winKey});
    cnWork.Execute("DELETE FROM SPPrdDet WHERE WinKey = ?", {winKey});
    t.Commit();
}

}  // namespace sales
