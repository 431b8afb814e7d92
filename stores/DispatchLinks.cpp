/*
 * Turns the rows ticked in the picker into numbered dispatch lines and works out which header
 * references the first of them brings. LinesFromPicked reads the product data once into a map,
 * then builds one line per ticked row, choosing quantity, rate and links by dispatch kind.
 * RefsOfSource goes from that line's lnkNew1Id to the offer row and on to the base document, while
 * RefRuleOf decides which source feeds the inv and dc pairs. The database is only read; the result
 * goes back as lines and optional values.
 */
#include "stores/DispatchLinks.h"

#include <map>

#include "links/LinkRows.h"
#include "platform/base/Text.h"
#include "platform/db/Recordset.h"
#include "rules/rows/DocumentRows.h"

namespace stores {

namespace {

// What a picked product brings: read once for all the ticked lines.
struct PickedProduct {
    std::string code, name, ext1;
    long unitId = 0, unit2Id = 0;
    std::string unitName, unit2Name;
    double unitConv = 0;
};

// Binds one key per ticked row, with marks such as "?, ?, ?" for three. A product ticked twice is
// bound twice but matches a single PrdMst row, and the map keyed by PrdId serves both lines.
std::map<long, PickedProduct> PickedProducts(const db::Connection& cnMst,
                                             const std::vector<PickedLine>& picked) {
    std::map<long, PickedProduct> products;
    std::string marks;
    db::Params keys;
    for (const PickedLine& p : picked) {
        if (!p.ticked) continue;
        marks += marks.empty() ? "?" : ", ?";
        keys.push_back(p.prdId);
    }
    // With nothing ticked the condition would read IN (), which standard SQL does not allow.
    if (keys.empty()) return products;
    db::Recordset rs;
    // The left joins keep a product whose first or second unit has no row in UnitMst; that unit's
    // name is then null and becomes empty below.
    rs.Open(cnMst,
            "SELECT p.PrdId, p.PrdCode, p.PrdName, p.PrdExt1, p.PrdUnit1Id, u.UnitSName, p.Unit2Id, "
            "u2.UnitSName, p.UnitConv FROM PrdMst p LEFT JOIN UnitMst u ON u.UnitId = p.PrdUnit1Id LEFT JOIN "
            "UnitMst u2 ON u2.UnitId = p.Unit2Id WHERE p.PrdId IN (" +
                marks + ")",
            keys);
    for (; !rs.Eof(); rs.MoveNext()) {
        PickedProduct& p = products[static_cast<long>(rs[0].ToLong())];
        p.code = rs[1].IsNull() ? std::string() : rs[1].ToString();
        p.name = rs[2].IsNull() ? std::string() : rs[2].ToString();
        p.ext1 = rs[3].IsNull() ? std::string() : rs[3].ToString();
        p.unitId = static_cast<long>(rs[4].ToLong());
        p.unitName = rs[5].IsNull() ? std::string() : rs[5].ToString();
        p.unit2Id = static_cast<long>(rs[6].ToLong());
        p.unit2Name = rs[7].IsNull() ? std::string() : rs[7].ToString();
        p.unitConv = rs[8].ToDouble();
    }
    return products;
}

// Where a header pair (number and date) comes from.
enum class RefFrom { None, Offer, BaseBill, BaseDc, BaseNumber };
struct RefRule {
    RefFrom inv = RefFrom::None, dc = RefFrom::None;
};

// By dispatch kind and the base kind's code; nullopt leaves the header alone.
std::optional<RefRule> RefRuleOf(int docId, const std::string& code) {
    const bool sale = code == "SALE", challan = code == "DLCH", receipt = code == "MRNS";
    const bool other = code == "PURC" || code == "SLRT" || code == "PRRT";
    // An unknown code gives nullopt, and RefsOfSource then leaves the whole header alone. The
    // empty rule below is different: it skips only the inv and dc pairs and still lets the order,
    // LR and transport values through.
    if (!sale && !challan && !receipt && !other) return std::nullopt;
    switch (docId) {
        case kDispatchProcess:
        case kVendorStock:
            return RefRule{};
        case kProcessReturn:
            if (sale) return RefRule{.inv = RefFrom::Offer};
            if (receipt) return RefRule{.inv = RefFrom::BaseNumber, .dc = RefFrom::BaseDc};
            return RefRule{.inv = RefFrom::BaseBill};
        // The offer's own number goes to the pair that fits the base kind. For SALE with prefix
        // "S/" and number 12, inv becomes "S/12" and dc takes the base's DCNo; for DLCH, dc
        // becomes "S/12" and inv takes the base's BillNo.
        case kRejection:
            if (sale) return RefRule{.inv = RefFrom::Offer, .dc = RefFrom::BaseDc};
            if (challan) return RefRule{.inv = RefFrom::BaseBill, .dc = RefFrom::Offer};
            return RefRule{.inv = RefFrom::BaseBill, .dc = RefFrom::BaseDc};
        default:
            if (sale) return RefRule{.inv = RefFrom::Offer};
            return RefRule{.inv = RefFrom::BaseBill};
    }
}

// An empty date in the base leaves its box as it was.
void Put(std::optional<std::string>& no, std::optional<kv::Date>& date, RefFrom from,
         const rows::LnkNew1& offer, const std::optional<rows::SP>& base) {
    switch (from) {
        case RefFrom::None:
            return;
        case RefFrom::Offer:
            no = offer.DocPref + std::to_string(offer.DocNo);
            date = offer.DocDate;
            return;
        case RefFrom::BaseBill:
            if (!base) return;
            no = base->BillNo;
            date = base->BillDate;
            return;
        case RefFrom::BaseDc:
            if (!base) return;
            no = base->DCNo;
            date = base->DCDate;
            return;
        case RefFrom::BaseNumber:
            if (!base) return;
            no = base->DocPref + std::to_string(base->DocNo);
            date = base->BillDate;
            return;
    }
}

}  // namespace

DrawnRefs RefsOfSource(const document::DocFiles& files, const db::Connection& cnDatSet, int docId,
                       long lnkNew1Id) {
    DrawnRefs refs;
    const auto offer = rows::Load<rows::LnkNew1>(files.cnTrn, lnkNew1Id);
    if (!offer) return refs;
    const std::string type = kv::Trim(offer->DocType);
    // This offer is itself the order, so its own number and date fill the order pair and no base
    // row is read.
    if (type == "2" && offer->DocId == 1) {
        refs.orderNo = offer->DocPref + std::to_string(offer->DocNo);
        refs.orderDate = offer->DocDate;
        return refs;
    }
    if (type != "1") return refs;
    const std::string code = kv::ToUpper(kv::Trim(
        db::QueryText(cnDatSet, "SELECT DocType FROM DocIdDef WHERE DocId = ? AND trim(ERPDocType) = '1'",
                      {offer->DocId})));
    const auto rule = RefRuleOf(docId, code);
    if (!rule) return refs;
    // The base row may be missing. A rule that reads the offer still works then, while one that
    // reads the base leaves its pair unset.
    const auto base = rows::Load<rows::SP>(files.cnTrn, offer->TrnId);
    Put(refs.invNo, refs.invDate, rule->inv, *offer, base);
    Put(refs.dcNo, refs.dcDate, rule->dc, *offer, base);
    if (!base) return refs;
    refs.orderNo = base->PONo;
    refs.orderDate = base->PODate;
    refs.lrNo = base->LRNo;
    refs.lrDate = base->LRDate;
    refs.vehNo = base->VehNo;
    refs.transport = base->TPTName;
    return refs;
}

DrawnLines LinesFromPicked(const document::DocFiles& files, const db::Connection& cnDatSet,
                           const document::DocScope& scope, int docId, const kv::Date& date, long partyId,
                           int rateSrc, const std::vector<PickedLine>& picked,
                           const std::function<void(int row)>& progress,
                           const std::function<void(const std::exception&)>& failed, const Tell& tell) {
    // Runs one lookup so that its error goes to failed and the work carries on. When no failed was
    // given, the error leaves LinesFromPicked and no lines come back.
    const auto guarded = [&](const auto& step) {
        try {
            step();
        } catch (const std::exception& e) {
            if (!failed) throw;
            failed(e);
        }
    };
    const bool sale = docId == kDispatchSale || docId == kIssueToDept;
    const bool process = docId == kDispatchProcess || docId == kVendorStock;
    DrawnLines drawn;
    std::map<long, PickedProduct> products;
    // If this read fails and failed takes the error, the map stays empty and the lines still come,
    // with ids, quantities and rates but no names or units.
    guarded([&] { products = PickedProducts(files.cnMst, picked); });
    for (std::size_t i = 0; i < picked.size(); ++i) {
        // Called ahead of the tick test, so skipped rows count as progress too.
        if (progress) progress(static_cast<int>(i) + 1);
        const PickedLine& p = picked[i];
        if (!p.ticked) continue;
        DispatchLine l;
        l.srNo = static_cast<long>(drawn.lines.size()) + 1;
        l.prdId = p.prdId;
        // A product gone from the master still comes, without code, name or unit.
        const auto it = products.find(p.prdId);
        const PickedProduct product = it == products.end() ? PickedProduct{} : it->second;
        l.prdCode = product.code;
        l.prdName = product.name;
        l.unitId = product.unitId;
        l.unitName = product.unitName;
        l.qty = l.pending = p.pending;
        // Only qty is brought to the product's decimals; pending keeps the picker's balance as it
        // came, the ceiling PutProcessQty tests for a linked line. A pending of 10 with a factor
        // of 2.5 gives a qty2 of 25.
        if (process) {
            const long decimals = QtyDecimals(product.ext1);
            l.decimals = decimals > 0 ? decimals : 2;
            l.qty = AtDecimals(p.pending, l.decimals);
            l.unit2Id = product.unit2Id;
            l.unit2Name = product.unit2Name;
            l.unitConv = product.unitConv;
            l.qty2 = AtDecimals(l.qty * product.unitConv, l.decimals);
        }
        double rate = p.rate;
        // If the lookup fails, rate still holds the base line's value.
        if (sale && (rateSrc == 7 || rateSrc == 5))
            guarded([&] { rate = ProposedRate(files, scope, date, p.prdId, partyId, rateSrc, true, tell); });
        rate = AtDecimals(rate, 2);
        // Tested after the rounding, so a rate of 0.004 falls to 0 and then becomes 1.
        if (rate == 0) rate = 1;
        // loadedRate keeps the starting rate: CheckProcessLine wants a remark once a linked line's
        // rate differs from it.
        l.rate = l.loadedRate = rate;
        l.amount = AtDecimals(l.qty * rate, 2);
        l.lnkNew1Id = p.lnkNew1Id;
        if (docId == kProcessReturn) l.lnkSPDetId = p.baseLineId;
        drawn.lines.push_back(std::move(l));
    }
    // Only the first line's base fills the header.
    if (!drawn.lines.empty())
        guarded([&] { drawn.refs = RefsOfSource(files, cnDatSet, docId, drawn.lines.front().lnkNew1Id); });
    return drawn;
}

}  // namespace stores
