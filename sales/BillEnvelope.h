#pragma once
// The sales bill's envelope print, which arrives with the printing area and
// is bound by the program. The label dialog's face is document/print/BillPrint.h.
#include <functional>

namespace db {
class Connection;
}

namespace sales {

// Prints the envelope of an account: account, company, master and settings files.
using EnvelopePrinter =
    std::function<void(long actId, int newId, db::Connection& cnMst, db::Connection& cnSet)>;
void BindPrintEnvelope(EnvelopePrinter printer);
// Empty until the program binds one.
const EnvelopePrinter& PrintEnvelope();

}  // namespace sales
