/*
 * Reads a company's label option from one character of a stored settings string.
 */
#include "document/print/BillPrint.h"

#include "platform/base/Text.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

namespace document {

int LabelPrintOption(const db::Connection& cnSys, int newId) {
    db::Recordset rs;
    rs.Open(cnSys, "SELECT NewRes2 FROM NewMst WHERE NewId = ?", {newId});
    if (rs.Eof()) return 0;
    const std::string res2 = rs[0].ToString();
    // Index 18 is the 19th character, so a string of 18 gives 0.
    return res2.size() >= 19 ? static_cast<int>(kv::Val(res2.substr(18, 1))) : 0;
}

}  // namespace document
