/*
 * Reads the register entries a product can be sold from and copies a chosen one into a sales line.
 * BatchesOfProduct turns each entry, joined to its first receipt, into a BatchChoice; TakeBatch
 * later receives one of these together with the stock its caller worked out. TakeBatch makes its
 * checks first and writes only the line at row, so a refusal leaves the lines as they were.
 */
#include "trading/BatchPick.h"

#include <map>

#include "masters/Lookups.h"
#include "platform/base/Text.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Constants.h"
#include "shell/LibFun01.h"
#include "shell/mdlTextPrint.h"

namespace trading {

std::vector<BatchChoice> BatchesOfProduct(const db::Connection& cnTrn, const db::Connection& cnMst,
                                          long prdId) {
    db::Recordset rs;
    // The subquery picks one receipt per entry, so the joins do not list an entry twice. They are
    // LEFT JOINs so that an entry without such a receipt is still listed.
    rs.Open(
        cnTrn,
        "SELECT PrdEnt.PrdEntId, PrdEnt.RgEntNo, PrdEnt.RgPgNo, First.SPId, First.SPDetId, First.PrdQty, "
        "SP.Act2Id, SPDet.ECessRate, SPDet.ExRate, SPDet.ExPUnit FROM PrdEnt LEFT JOIN PrdEntDet AS First ON "
        "First.PrdEntDetId = (SELECT m.PrdEntDetId FROM PrdEntDet AS m WHERE m.PrdEntId = PrdEnt.PrdEntId "
        "AND "
        "m.DocId IN (1, 3, 174, 202) ORDER BY m.SPId, m.SPDetId LIMIT 1) LEFT JOIN SP ON SP.SPId = "
        "First.SPId "
        "LEFT JOIN SPDet ON SPDet.SPDetId = First.SPDetId WHERE PrdEnt.PrdId = ? ORDER BY "
        "CAST(trim(PrdEnt.RgEntNo) AS REAL), PrdEnt.PrdEntId",
        {prdId});
    std::vector<BatchChoice> found;
    // Each supplier is looked up once per call; an account that is not found is remembered too,
    // with an empty name.
    std::map<long, std::string> names;
    for (; !rs.Eof(); rs.MoveNext()) {
        BatchChoice c;
        c.prdEntId = static_cast<long>(rs[0].ToLong());
        c.entryNo = rs[1].ToString();
        c.pageNo = rs[2].ToString();
        c.purSPId = static_cast<long>(rs[3].ToLong());
        c.purSPDetId = static_cast<long>(rs[4].ToLong());
        c.purchaseQty = rs[5].ToDouble();
        c.supplierId = static_cast<long>(rs[6].ToLong());
        c.eCessRate = rs[7].ToDouble();
        c.exRate = rs[8].ToDouble();
        c.exPerUnit = rs[9].ToDouble();
        if (c.supplierId > 0) {
            auto name = names.find(c.supplierId);
            if (name == names.end()) {
                const auto a = masters::AccountById(cnMst, c.supplierId);
                name = names.emplace(c.supplierId, a ? a->name : std::string()).first;
            }
            c.supplier = name->second;
        }
        found.push_back(std::move(c));
    }
    return found;
}

document::Check TakeBatch(std::vector<TrdSalLine>& lines, std::size_t row, const BatchChoice& batch,
                          double stock) {
    const auto refusal = [](const char* text) {
        return document::Refusal{.text = text, .title = "Validation message", .icon = ui::vbInformation};
    };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& entry = lines[i].entryNo;
        // The line being filled is left out of the test, so a lone line can move from one entry to
        // another. Lines without an entry number do not count either.
        if (i != row && !entry.empty() && entry != batch.entryNo)
            return refusal("Please select products from one entry number only!");
    }
    if (stock <= 0) return refusal("There is no stock of this product.");
    TrdSalLine& l = lines.at(row);
    // A batch without a purchase voucher counts as 0 bought, and since the stock is above 0 here,
    // the proposed quantity is then 0.
    const double purchaseQty = batch.purSPId > 0 ? kv::Val(PlainNumber(batch.purchaseQty)) : 0;
    l.entryNo = batch.entryNo;
    l.pageNo = batch.pageNo;
    // The stock bounds the proposal, never the batch: what was sold from it is not counted.
    l.qty = stock < purchaseQty ? kv::Val(PlainNumber(stock)) : purchaseQty;
    l.batchQty = purchaseQty;
    l.exRate = kv::Val(PlainNumber(batch.exRate));
    l.exPerUnit = kv::Val(PlainNumber(batch.exPerUnit));
    // Quantity and duty per unit must be set before this, and the duty before the cess. With stock
    // 30, 50 bought, 2 per unit and a cess rate of 3, the quantity is 30, the duty 60 and the cess
    // 1.8.
    l.exDuty = kv::Val(PlainNumber(l.exPerUnit * l.qty));
    l.purSPId = batch.purSPId;
    l.eCessRate = kv::Val(PlainNumber(batch.eCessRate));
    l.eCessVal = kv::Val(PlainNumber(l.exDuty * l.eCessRate / 100));
    return std::nullopt;
}

}  // namespace trading
