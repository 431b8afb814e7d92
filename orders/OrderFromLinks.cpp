/*
 * Turns a picked pending line into a fully worked order line, and follows a link row back to the
 * customer of its source document. Both functions only read, each from the connection it is given,
 * and leave showing or storing the result to the caller.
 */
#include "orders/OrderFromLinks.h"

#include "masters/Lookups.h"
#include "platform/base/Text.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

namespace orders {

OrderLine LineFromPick(const db::Connection& cnMst, const LinkPick& pick, const TaxRateOf& tax) {
    OrderLine l{
        .qty = pick.qty, .prdId = pick.prdId, .lnkNew2Id = pick.lnkNew2Id, .lnkNew1Id = pick.lnkNew1Id};
    l.pending = pick.qty;
    // A product missing from the master leaves code and name blank, but the line is still made.
    if (const auto p = masters::ProductById(cnMst, pick.prdId)) {
        l.prdCode = p->code;
        l.prdName = p->name;
    }
    l.unitId = db::QueryKey(cnMst, "SELECT PrdUnit1Id FROM PrdMst WHERE PrdId = ?", {pick.prdId});
    if (l.unitId > 0)
        l.unitName = db::QueryText(cnMst, "SELECT UnitsName FROM UnitMst WHERE UnitId = ?", {l.unitId});
    l.rate = pick.rate == 0 ? 1 : Paise(pick.rate);
    l.amount = Paise(l.qty * l.rate);
    const double assessable = l.amount - l.disc1Val;
    // Each figure rests on the one before. Quantity 10 at rate 20 gives 200; duty at 10 percent
    // adds 20, for a subtotal of 220; VAT at 5 percent of that is 11, and the total 231.
    l.edRate = Paise(tax(kDutyTax, assessable));
    l.edVal = Paise(assessable * l.edRate / 100);
    l.subTotal = Paise(l.amount + l.edVal - l.disc1Val);
    l.taxType = "VAT";
    l.sTaxRate = Paise(tax(kVatTax, l.subTotal));
    l.sTaxVal = Paise(l.subTotal * l.sTaxRate / 100);
    l.total = Paise(l.amount + l.sTaxVal + l.edVal - l.disc1Val);
    return l;
}

long CustomerOfSource(const db::Connection& cnTrn, long lnkNew1Id) {
    db::Recordset offer;
    offer.Open(cnTrn, "SELECT DocType, TrnId FROM LnkNew1 WHERE LnkNew1Id = ?", {lnkNew1Id});
    // DocType is trimmed before it is compared. Only type 1 is followed further; a missing row
    // also ends here with 0.
    if (offer.Eof() || kv::Trim(offer["DocType"].ToString()) != "1") return 0;
    return db::QueryKey(cnTrn, "SELECT CustId FROM SP WHERE SPId = ?", {offer["TrnId"].ToLong()});
}

}  // namespace orders
