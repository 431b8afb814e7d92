/*
 * Reads one option character from the settings row found by company, document, class and location,
 * and turns manual duty off only when that character is "0".
 */
#include "orders/PurchaseOrder.h"

#include "orders/SalesOrder.h"
#include "platform/base/OptionString.h"
#include "platform/db/Recordset.h"

namespace orders {

bool ReadPoExciseManual(const db::Connection& cnSet, int newId, int locId) {
    const std::string set1 = db::QueryText(
        cnSet, "SELECT Set1 FROM DocSet WHERE NewId = ? AND DocId = ? AND ERPDocType = ? AND LocId = ?",
        {newId, kPurchaseOrder, std::string(kOrderClass), locId});
    return opt::Char(set1, opt::docset::ExciseManual) != "0";
}

}  // namespace orders
