/*
 * Reads a stock document for printing: its head and lines from the transaction connection, then
 * the names of its party, products and units from the masters. ReadPrintedDoc ties these together
 * and stops before the masters when there is no document to print. The name readers collect keys
 * into a set and hand them to ReadByKeys, which passes each row found to a callback that fills a
 * map.
 */
#include "printing/textjobs/StockDocPrint.h"

#include <set>
#include <utility>

#include "platform/db/Recordset.h"
#include "rules/rows/Rows.h"
#include "shell/WorkingContext.h"

namespace printing {
// Each chunk is a query of its own with one "?" per key, so 1,200 keys make three queries of 500,
// 500 and 200. An empty set makes no chunk and runs no query, which also keeps an empty "()" out
// of the SQL.
void ReadByKeys(const db::Connection& cn, const std::string& select, const std::set<long>& keys,
                const std::function<void(db::Recordset&)>& each) {
    // Keys in chunks well inside the bound-parameter limit.
    constexpr std::size_t kChunk = 500;
    std::vector<long> all(keys.begin(), keys.end());
    for (std::size_t from = 0; from < all.size(); from += kChunk) {
        std::string marks;
        db::Params params;
        for (std::size_t i = from; i < all.size() && i < from + kChunk; ++i) {
            marks += marks.empty() ? "?" : ", ?";
            params.push_back(all[i]);
        }
        db::Recordset rs;
        for (rs.Open(cn, select + " (" + marks + ")", params); !rs.Eof(); rs.MoveNext()) each(rs);
    }
}

std::optional<PrintDoc> ReadPrintDoc(const db::Connection& cnTrn, long spId) {
    auto head = rows::Load<rows::SP>(cnTrn, spId);
    if (!head) return std::nullopt;
    auto lines = rows::LoadOf<rows::SPDet>(cnTrn, spId);
    if (lines.empty()) return std::nullopt;
    return PrintDoc{std::move(*head), std::move(lines)};
}

PartyBlock ReadParty(const db::Connection& cnMst, long actId) {
    PartyBlock p;
    db::Recordset rs;
    // The left join keeps an account that has no ActDet row: its name still comes back, and the
    // joined d.ActId is then missing, which is what leaves hasAddress false.
    rs.Open(
        cnMst,
        "SELECT a.ActName, d.MAdd1, d.MAdd2, d.MCity, d.ActId FROM ActMst a LEFT JOIN ActDet d ON d.ActId = "
        "a.ActId WHERE a.ActId = ?",
        {actId});
    if (rs.Eof()) return p;
    p.name = rs[0].ToString();
    p.hasAddress = !rs[4].value().IsMissing();
    p.add1 = rs[1].ToString();
    p.add2 = rs[2].ToString();
    p.city = rs[3].ToString();
    return p;
}

std::map<long, ProductNames> ReadProducts(const db::Connection& cnMst,
                                          const std::vector<rows::SPDet>& lines) {
    std::set<long> keys;
    for (const auto& l : lines) keys.insert(l.PrdId);
    std::map<long, ProductNames> names;
    ReadByKeys(cnMst, "SELECT PrdId, PrdName, PrdCode, PrdTerifCls, PrdChaptHead FROM PrdMst WHERE PrdId IN",
               keys, [&](db::Recordset& rs) {
                   // The fields are taken by position, so the select's column order and this list
                   // must change together.
                   names[static_cast<long>(rs[0].ToLong())] = {rs[1].ToString(), rs[2].ToString(),
                                                               rs[3].ToString(), rs[4].ToString()};
               });
    return names;
}

std::map<long, UnitNames> ReadUnits(const db::Connection& cnMst, const std::vector<rows::SPDet>& lines) {
    std::set<long> keys;
    for (const auto& l : lines) {
        keys.insert(l.UnitId);
        keys.insert(l.Unit2Id);
    }
    std::map<long, UnitNames> names;
    ReadByKeys(cnMst, "SELECT UnitId, UnitName, UnitsName FROM UnitMst WHERE UnitId IN", keys,
               [&](db::Recordset& rs) {
                   names[static_cast<long>(rs[0].ToLong())] = {rs[1].ToString(), rs[2].ToString()};
               });
    return names;
}

std::map<long, std::string> ReadNamesByKeys(const db::Connection& cn, const std::string& select,
                                            const std::set<long>& keys) {
    std::map<long, std::string> names;
    ReadByKeys(cn, select, keys, [&](db::Recordset& rs) {
        // The end hint only saves time when keys arrive in rising order; another order still gives
        // a right map. If a key came twice, the first name would stay.
        names.emplace_hint(names.end(), static_cast<long>(rs[0].ToLong()), rs[1].ToString());
    });
    return names;
}

bool ReadPrintedDoc(const db::Connection& cnTrn, const db::Connection& cnMst, long spId, PrintedDoc& out) {
    auto found = ReadPrintDoc(cnTrn, spId);
    if (!found) return false;
    out.doc = std::move(*found);
    // The party's key is read from out.doc, so the document has to be moved in first.
    out.party = ReadParty(cnMst, out.doc.head.Act1Id);
    out.products = ReadProducts(cnMst, out.doc.lines);
    out.units = ReadUnits(cnMst, out.doc.lines);
    return true;
}

std::map<long, std::string> ReadAccountNames(const db::Connection& cnMst, const std::set<long>& keys) {
    return ReadNamesByKeys(cnMst, "SELECT ActId, ActName FROM ActMst WHERE ActId IN", keys);
}

CompanyHead CurrentCompanyHead() {
    const auto& c = Ctx();
    return {c.strCompName, c.strCompAdd1, c.strCompAdd2, c.strCompCity, c.strCompPhone, c.strCompECCNo};
}

// The count must not be negative: the cast would turn it into a huge length.
std::string Dashes(int count) { return std::string(static_cast<std::size_t>(count), '-'); }

}  // namespace printing
