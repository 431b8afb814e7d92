/*
 * Finds the bill of material that holds for a product on a day, and reads bills in bulk for
 * callers with many products. The row tables map head, input and by-product structs to their
 * columns; the two single-bill lookups find a key by query, then load the head and its inputs
 * through those tables. The bulk readers bypass the row structs, fetch the bills in one or two
 * queries and filter them in memory. Pair lines are collected first and then searched with
 * PairLineOn, which runs no query. Days are compared as ISO text, and on one day the later BOM1Id
 * wins.
 */
#include "rules/Boms.h"

#include <set>

#include "platform/db/Recordset.h"
#include "rules/rows/RowTable.h"

namespace rows::detail {

// Built on the first call and shared from then on. A head belongs to no other row, so unlike the
// line tables it names no owning key and no order.
template <>
const Table<BOM1>& TableOf<BOM1>() {
    static const Table<BOM1> t{
        "BOM1",
        {KV_ROW_COLUMN(BOM1, BOM1Id), KV_ROW_COLUMN(BOM1, NewID), KV_ROW_COLUMN(BOM1, DocPref),
         KV_ROW_COLUMN(BOM1, DocNo), KV_ROW_COLUMN(BOM1, DocDate), KV_ROW_COLUMN(BOM1, OPPrdId),
         KV_ROW_COLUMN(BOM1, OpQty), KV_ROW_COLUMN(BOM1, OPUnitId), KV_ROW_COLUMN(BOM1, Remark),
         KV_ROW_COLUMN(BOM1, OPQty1), KV_ROW_COLUMN(BOM1, OPUnit2Id), KV_ROW_COLUMN(BOM1, BOM1Ext2),
         KV_ROW_COLUMN(BOM1, OPQty2), KV_ROW_COLUMN(BOM1, OPQty3), KV_ROW_COLUMN(BOM1, OPQty4),
         KV_ROW_COLUMN(BOM1, OPQty5), KV_ROW_COLUMN(BOM1, BOM1Ext1), KV_ROW_COLUMN(BOM1, BOM1Ext3),
         KV_ROW_COLUMN(BOM1, LocId)}};
    return t;
}

// Besides the columns it names BOM1Id, the key of the owning head, and the line order, so that
// LoadOf can fetch a bill's inputs by head key. BOM2Id settles lines sharing a SrNo, which keeps
// their order the same from read to read.
template <>
const Table<BOM2>& TableOf<BOM2>() {
    static const Table<BOM2> t{
        "BOM2",
        {KV_ROW_COLUMN(BOM2, BOM2Id), KV_ROW_COLUMN(BOM2, BOM1Id), KV_ROW_COLUMN(BOM2, SrNo),
         KV_ROW_COLUMN(BOM2, IPPrdId), KV_ROW_COLUMN(BOM2, IPQty), KV_ROW_COLUMN(BOM2, IPUnitId),
         KV_ROW_COLUMN(BOM2, Rate), KV_ROW_COLUMN(BOM2, IPQty1), KV_ROW_COLUMN(BOM2, IPQty2),
         KV_ROW_COLUMN(BOM2, IPQty3), KV_ROW_COLUMN(BOM2, IPQty4), KV_ROW_COLUMN(BOM2, IPQty5),
         KV_ROW_COLUMN(BOM2, BOM2Ext1), KV_ROW_COLUMN(BOM2, BOM2Ext2), KV_ROW_COLUMN(BOM2, Unit2Id)},
        "BOM1Id",
        "SrNo, BOM2Id"};
    return t;
}

// By-products hang on the head as the inputs do. The bill readers below load inputs only.
template <>
const Table<BOM3>& TableOf<BOM3>() {
    static const Table<BOM3> t{
        "BOM3",
        {KV_ROW_COLUMN(BOM3, BOM3Id), KV_ROW_COLUMN(BOM3, BOM1Id), KV_ROW_COLUMN(BOM3, SrNo),
         KV_ROW_COLUMN(BOM3, BPPrdId), KV_ROW_COLUMN(BOM3, BPQty), KV_ROW_COLUMN(BOM3, BPUnitId),
         KV_ROW_COLUMN(BOM3, Rate), KV_ROW_COLUMN(BOM3, BPQty1), KV_ROW_COLUMN(BOM3, BPQty2),
         KV_ROW_COLUMN(BOM3, BPQty3), KV_ROW_COLUMN(BOM3, BPQty4), KV_ROW_COLUMN(BOM3, BPQty5),
         KV_ROW_COLUMN(BOM3, BOM3Ext1), KV_ROW_COLUMN(BOM3, BOM3Ext2), KV_ROW_COLUMN(BOM3, BPUnit2Id)},
        "BOM1Id",
        "SrNo, BOM3Id"};
    return t;
}

}  // namespace rows::detail

KV_ROW_OPERATIONS(rows::BOM1);
KV_LINE_ROW_OPERATIONS(rows::BOM2);
KV_LINE_ROW_OPERATIONS(rows::BOM3);

namespace boms {

// With bills dated the 1st and the 10th, the 9th gives the first and the 10th already gives the
// second. A head without a date is left out, as a comparison with NULL does not hold.
std::optional<BomBill> BomInForce(const db::Connection& cnMst, int newId, int locId, long prdId,
                                  kv::Date day) {
    // A head without inputs makes nothing; it never hides an earlier bill.
    const long key = db::QueryKey(
        cnMst,
        "SELECT BOM1.BOM1Id FROM BOM1 WHERE BOM1.NewID = ? AND BOM1.LocId = ? AND BOM1.OPPrdId = ? AND "
        "substr(BOM1.DocDate, 1, 10) <= ? AND EXISTS (SELECT 1 FROM BOM2 WHERE BOM2.BOM1Id = BOM1.BOM1Id) "
        "ORDER BY substr(BOM1.DocDate, 1, 10) DESC, BOM1.BOM1Id DESC LIMIT 1",
        {newId, locId, prdId, day.DateOnly().ToIso()});
    if (key <= 0) return std::nullopt;
    auto head = rows::Load<rows::BOM1>(cnMst, key);
    // The head is loaded by a second read; if that finds no row, the caller gets no bill rather
    // than one with an empty head.
    if (!head) return std::nullopt;
    return BomBill{std::move(*head), rows::LoadOf<rows::BOM2>(cnMst, key)};
}

std::map<long, BillLines> BillsInForce(const db::Connection& cnMst, int newId, int locId, kv::Date day) {
    // Newest first, so each output's first head is the one in force.
    std::map<long, BillLines> bills;
    // Lets the second read hang each line on its bill by BOM1Id. The pointers lead into the map
    // above and stay good while it grows, because std::map does not move its elements; a vector in
    // its place would break them.
    std::map<long, BillLines*> byKey;
    db::Recordset rs;
    for (rs.Open(
             cnMst,
             "SELECT BOM1.BOM1Id, BOM1.OPPrdId, BOM1.OpQty FROM BOM1 WHERE BOM1.NewID = ? AND BOM1.LocId = ? "
             "AND substr(BOM1.DocDate, 1, 10) <= ? AND EXISTS (SELECT 1 FROM BOM2 WHERE BOM2.BOM1Id = "
             "BOM1.BOM1Id) ORDER BY substr(BOM1.DocDate, 1, 10) DESC, BOM1.BOM1Id DESC",
             {newId, locId, day.DateOnly().ToIso()});
         !rs.Eof(); rs.MoveNext()) {
        // If heads 7 and 4, newest first, both make output 12, 7 creates the entry and 4 finds it
        // taken. Head 4 then never enters byKey, so its lines are dropped below.
        const auto [it, added] = bills.try_emplace(static_cast<long>(rs[1].ToLong()));
        if (!added) continue;
        it->second.bom1Id = static_cast<long>(rs[0].ToLong());
        it->second.opQty = rs[2].ToDouble();
        byKey[it->second.bom1Id] = &it->second;
    }
    if (bills.empty()) return bills;
    // This read takes the lines of superseded and later-dated bills too, as it repeats neither the
    // day nor the choice of the newest; the lookup in byKey sorts them out. Its order is what puts
    // the inputs in SrNo order.
    db::Recordset lines;
    for (lines.Open(cnMst,
                    "SELECT BOM2.BOM1Id, BOM2.IPPrdId, BOM2.IPQty, BOM2.Rate FROM BOM2 INNER JOIN BOM1 ON "
                    "BOM1.BOM1Id = BOM2.BOM1Id WHERE BOM1.NewID = ? AND BOM1.LocId = ? ORDER BY BOM2.BOM1Id, "
                    "BOM2.SrNo, BOM2.BOM2Id",
                    {newId, locId});
         !lines.Eof(); lines.MoveNext()) {
        const auto found = byKey.find(static_cast<long>(lines[0].ToLong()));
        if (found == byKey.end()) continue;
        found->second->inputs.push_back({.prdId = static_cast<long>(lines[1].ToLong()),
                                         .ipQty = lines[2].ToDouble(),
                                         .rate = lines[3].ToDouble()});
    }
    return bills;
}

// Takes no location, unlike BomInForce. A newer bill of the same output that lacks the input does
// not hide an older one that has it, since only bills with the input compete.
std::optional<BomBill> BomWithInput(const db::Connection& cnMst, int newId, long inputPrdId, kv::Date day) {
    const long key = db::QueryKey(
        cnMst,
        "SELECT BOM1.BOM1Id FROM BOM1 WHERE BOM1.NewID = ? AND substr(BOM1.DocDate, 1, 10) <= ? AND EXISTS "
        "(SELECT 1 FROM BOM2 WHERE BOM2.BOM1Id = BOM1.BOM1Id AND BOM2.IPPrdId = ?) "
        "ORDER BY substr(BOM1.DocDate, 1, 10) DESC, BOM1.BOM1Id DESC LIMIT 1",
        {newId, day.DateOnly().ToIso(), inputPrdId});
    if (key <= 0) return std::nullopt;
    auto head = rows::Load<rows::BOM1>(cnMst, key);
    if (!head) return std::nullopt;
    return BomBill{std::move(*head), rows::LoadOf<rows::BOM2>(cnMst, key)};
}

std::vector<PairLine> PairLines(const db::Connection& cnMst, int newId, const std::vector<long>& inputs) {
    const std::set<long> wanted(inputs.begin(), inputs.end());
    // Pairs of bill and input already taken. Together with the query's SrNo order it keeps the
    // first line of each pair.
    std::set<std::pair<long, long>> seen;
    std::vector<PairLine> lines;
    db::Recordset rs;
    for (rs.Open(
             cnMst,
             "SELECT BOM1.BOM1Id, BOM1.DocDate, BOM1.OPPrdId, BOM1.OpQty, BOM2.IPPrdId, BOM2.IPQty FROM BOM1 "
             "INNER JOIN BOM2 ON BOM2.BOM1Id = BOM1.BOM1Id WHERE BOM1.NewID = ? AND BOM1.DocDate IS NOT NULL "
             "ORDER BY BOM1.BOM1Id, BOM2.SrNo, BOM2.BOM2Id",
             {newId});
         !rs.Eof(); rs.MoveNext()) {
        const long bill = static_cast<long>(rs[0].ToLong()), input = static_cast<long>(rs[4].ToLong());
        // Further lines of a pair are dropped, not added up: quantities 2 and 3 of one input on a
        // bill give an ipQty of 2.
        if (!wanted.contains(input) || !seen.insert({bill, input}).second) continue;
        lines.push_back({.bom1Id = bill,
                         .date = rs[1].ToDate().DateOnly(),
                         .output = static_cast<long>(rs[2].ToLong()),
                         .input = input,
                         .opQty = rs[3].ToDouble(),
                         .ipQty = rs[5].ToDouble()});
    }
    return lines;
}

std::vector<PairLine> OutputPairLines(const db::Connection& cnMst, int newId, int locId,
                                      const std::vector<long>& outputs) {
    const std::set<long> wanted(outputs.begin(), outputs.end());
    std::set<std::pair<long, long>> seen;
    std::vector<PairLine> lines;
    if (wanted.empty()) return lines;
    db::Recordset rs;
    for (rs.Open(
             cnMst,
             "SELECT BOM1.BOM1Id, BOM1.DocDate, BOM1.OPPrdId, BOM1.OpQty, BOM2.IPPrdId, BOM2.IPQty FROM BOM1 "
             "INNER JOIN BOM2 ON BOM2.BOM1Id = BOM1.BOM1Id WHERE BOM1.NewID = ? AND BOM1.LocId = ? AND "
             "BOM1.DocDate IS NOT NULL ORDER BY BOM1.BOM1Id, BOM2.SrNo, BOM2.BOM2Id",
             {newId, locId});
         !rs.Eof(); rs.MoveNext()) {
        const long bill = static_cast<long>(rs[0].ToLong()), output = static_cast<long>(rs[2].ToLong()),
                   input = static_cast<long>(rs[4].ToLong());
        // Bill and input are enough as the key, because a bill has a single output on its head.
        if (!wanted.contains(output) || !seen.insert({bill, input}).second) continue;
        lines.push_back({.bom1Id = bill,
                         .date = rs[1].ToDate().DateOnly(),
                         .output = output,
                         .input = input,
                         .opQty = rs[3].ToDouble(),
                         .ipQty = rs[5].ToDouble()});
    }
    return lines;
}

// The result points into the caller's vector, so it holds only while that vector lives unchanged.
const PairLine* PairLineOn(const std::vector<PairLine>& lines, long output, long input, const kv::Date& day) {
    const PairLine* best = nullptr;
    const std::string last = day.DateOnly().ToIso();
    for (const auto& l : lines) {
        if (l.output != output || l.input != input || l.date.ToIso() > last) continue;
        // Works on lines in any order: a later date replaces the best so far, and on equal dates
        // the higher bom1Id does. ISO text sorts as the dates do, so plain string comparison is
        // enough.
        if (!best || l.date.ToIso() > best->date.ToIso() ||
            (l.date.ToIso() == best->date.ToIso() && l.bom1Id > best->bom1Id))
            best = &l;
    }
    return best;
}

}  // namespace boms
