/*
 * Keeps the bills of material: checks, saves, copies, numbers, finds and lists them, and looks up
 * the products and units they name. A bill is one BOM1 header with BOM2 inputs and BOM3
 * by-products, and it is written and deleted as a unit in one transaction. Saving runs the checks
 * itself and repeats the test for a duplicate product and date inside the transaction. Numbers run
 * per NewID and prefix, with the prefix compared trimmed and in upper case.
 */
#include "production/BomEntry.h"

#include "document/core/DocScope.h"
#include "platform/base/Text.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Constants.h"
#include "rules/Boms.h"
#include "rules/Decimals.h"
#include "rules/Masters.h"

namespace production {

namespace {

using document::Refuse;

std::string Day(const kv::Date& d) { return d.DateOnly().ToIso(); }

// The prefix as the series compares it.
std::string SeriesKey(std::string_view prefix) { return kv::ToUpper(kv::Trim(prefix)); }

constexpr const char* kSamePrefix = " AND upper(trim(DocPref)) = ?";

document::Refusal Duplicate() {
    return Refuse(kFieldPrdCode, kDuplicateText, ui::vbInformation, "validation Message");
}

// Counts headers without inputs as well, unlike FindBom, since such a row still occupies its
// number.
bool NumberTaken(const db::Connection& cnMst, int newId, std::string_view prefix, long docNo) {
    return db::QueryKey(cnMst,
                        std::string("SELECT BOM1Id FROM BOM1 WHERE NewID = ?") + kSamePrefix +
                            " AND DocNo = ? ORDER BY BOM1Id",
                        {newId, SeriesKey(prefix), docNo}) > 0;
}

// The stored columns do not follow their numbering: IPQty2 is gross, IPQty1 waste and IPQty net.
// SaveBOM writes the same mapping, and production documents scale from IPQty, the net figure.
Bom FromRows(const rows::BOM1& h, const std::vector<rows::BOM2>& in, const std::vector<rows::BOM3>& by) {
    Bom b{.key = h.BOM1Id,
          .isNew = false,
          .prefix = h.DocPref,
          .docNo = h.DocNo,
          .date = h.DocDate.value_or(kv::Date()),
          .outPrdId = h.OPPrdId,
          .opQty = h.OpQty,
          .opUnitId = h.OPUnitId,
          .opQty1 = h.OPQty1,
          .opUnit2Id = h.OPUnit2Id,
          .remark = h.Remark,
          .secondUnit = kv::Val(h.BOM1Ext2) == 2};
    for (const rows::BOM2& r : in)
        b.inputs.push_back({.srNo = r.SrNo,
                            .prdId = r.IPPrdId,
                            .unitId = r.IPUnitId,
                            .gross = r.IPQty2,
                            .waste = r.IPQty1,
                            .net = r.IPQty,
                            .rate = r.Rate});
    for (const rows::BOM3& r : by)
        b.byProducts.push_back(
            {.srNo = r.SrNo, .prdId = r.BPPrdId, .unitId = r.BPUnitId, .qty = r.BPQty2, .rate = r.Rate});
    return b;
}

// The where text becomes part of the statement, so it holds only fixed conditions, and the values
// go through params. If several products match, the lowest PrdId wins. The left joins keep a
// product whose units are not found.
std::optional<BomProduct> ReadProduct(const db::Connection& cnMst, const std::string& where,
                                      const db::Params& params) {
    db::Recordset rs;
    rs.Open(
        cnMst,
        "SELECT p.PrdId, p.PrdCode, p.PrdName, p.PrdUnit1Id, p.Unit2Id, p.UnitConv, p.PrdExt1, u1.UnitsName, "
        "u2.UnitsName FROM PrdMst p LEFT JOIN UnitMst u1 ON u1.UnitId = p.PrdUnit1Id LEFT JOIN UnitMst u2 ON "
        "u2.UnitId = p.Unit2Id WHERE " +
            where + " ORDER BY p.PrdId",
        params);
    if (rs.Eof()) return std::nullopt;
    // Both unit names have the same column name, so the values are read by position: 7 is the
    // first unit, 8 the second.
    return BomProduct{.id = static_cast<long>(rs[0].ToLong()),
                      .code = rs[1].ToString(),
                      .name = rs[2].ToString(),
                      .unitId = rs[3].ToInt(),
                      .unit2Id = rs[4].ToInt(),
                      .unitName = rs[7].ToString(),
                      .unit2Name = rs[8].ToString(),
                      .conv = rs[5].ToDouble(),
                      .decimals = ReadPrdExt1(rs[6].ToString()).qtyDecimals};
}

}  // namespace

// A product with 0 decimals or fewer is rounded to 2 places, not to whole numbers. Gross 10.5 less
// waste 0.254 is 10.246, which gives 10.25 at 0 decimals and 10.246 at 3.
double NetQty(double gross, double waste, int decimals) {
    return RoundTo(gross - waste, decimals <= 0 ? 2 : decimals);
}

// Compares only the date part of DocDate, so a stored time does not hide a match. The bill's own
// key is excluded, otherwise saving an existing bill again would clash with itself.
bool OutputTakenOnDate(const db::Connection& cnMst, const Bom& bom) {
    return db::QueryKey(
               cnMst,
               "SELECT BOM1Id FROM BOM1 WHERE substr(DocDate, 1, 10) = ? AND OPPrdId = ? AND BOM1Id <> ?",
               {Day(bom.date), bom.outPrdId, bom.key}) > 0;
}

// Returns the first refusal, or none when the bill may be saved. The input check looks at the
// gross quantity and reports the line counting from 1.
document::Check ValidateBOM(const db::Connection& cnMst, const Bom& bom) {
    if (bom.docNo <= 0) return Refuse(kFieldDocNo, "Please enter the document number.");
    if (bom.outPrdId == 0) return Refuse(kFieldPrdCode, "Please select the Output Product.");
    if (bom.opQty == 0)
        return Refuse(kFieldQty, "Output quantity can not be zero.", ui::vbInformation,
                      document::kValidationCap);
    if (OutputTakenOnDate(cnMst, bom)) return Duplicate();
    if (bom.inputs.empty()) return Refuse(kFieldInputs, "Please select at least one product.");
    for (std::size_t i = 0; i < bom.inputs.size(); ++i)
        if (bom.inputs[i].gross <= 0) {
            document::Refusal r = Refuse(kFieldInputs, "Input Quantity can not be zero.", ui::vbInformation,
                                         document::kValidationCap);
            r.line = static_cast<int>(i) + 1;
            return r;
        }
    return std::nullopt;
}

// Takes the bill as typed and returns a copy with the key and number it was given. A refusal is
// thrown as document::Refused, and a bill deleted since it was loaded as document::DocumentGone;
// both occur before any row is written.
Bom SaveBOM(db::Connection& cnMst, int newId, const Bom& bom) {
    if (auto refusal = ValidateBOM(cnMst, bom)) throw document::Refused(*refusal);
    Bom out = bom;
    db::Transaction t(cnMst);
    // Another desk may have saved the same product and date since the check.
    if (OutputTakenOnDate(cnMst, bom)) throw document::Refused(Duplicate());
    rows::BOM1 head;
    if (bom.isNew) {
        head.BOM1Id = rows::NewKey<rows::BOM1>(cnMst);
        // Only a new bill takes its prefix and number from the document. An existing one keeps
        // those in its stored row, which is why out.prefix is set from head at the end.
        head.DocPref = bom.prefix;
        // A number taken meanwhile moves on without a word.
        if (NumberTaken(cnMst, newId, bom.prefix, bom.docNo)) out.docNo = NextBomNo(cnMst, newId, bom.prefix);
        head.DocNo = out.docNo;
    } else {
        auto held = rows::Load<rows::BOM1>(cnMst, bom.key);
        if (!held) throw document::DocumentGone();
        // Starting from the stored row keeps the columns that are not assigned below.
        head = std::move(*held);
    }
    head.NewID = newId;
    head.OPPrdId = bom.outPrdId;
    head.OpQty = bom.opQty;
    head.OPUnitId = bom.opUnitId;
    head.Remark = bom.remark;
    head.DocDate = bom.date.DateOnly();
    head.OPQty1 = bom.opQty1;
    head.OPUnit2Id = bom.opUnit2Id;
    head.BOM1Ext2 = bom.secondUnit ? "2" : "1";
    rows::Put(cnMst, head, !bom.isNew);
    const long key = head.BOM1Id;

    // Lines are replaced, not matched: the old rows go, and the new ones get fresh keys and
    // serials from 1 in list order. BOM2Id values therefore do not survive a save. By-products are
    // treated the same way.
    if (!bom.isNew) rows::DeleteOf<rows::BOM2>(cnMst, key);
    long next = rows::NewKeys<rows::BOM2>(cnMst, static_cast<long>(bom.inputs.size()));
    int srNo = 0;
    for (const BomInput& in : bom.inputs)
        rows::Insert(cnMst, rows::BOM2{.BOM2Id = next++,
                                       .BOM1Id = key,
                                       .SrNo = ++srNo,
                                       .IPPrdId = in.prdId,
                                       .IPQty = in.net,
                                       .IPUnitId = in.unitId,
                                       .Rate = in.rate,
                                       .IPQty1 = in.waste,
                                       .IPQty2 = in.gross,
                                       .BOM2Ext2 = " "});
    if (!bom.isNew) rows::DeleteOf<rows::BOM3>(cnMst, key);
    next = rows::NewKeys<rows::BOM3>(cnMst, static_cast<long>(bom.byProducts.size()));
    srNo = 0;
    for (const BomByProduct& by : bom.byProducts)
        rows::Insert(cnMst, rows::BOM3{.BOM3Id = next++,
                                       .BOM1Id = key,
                                       .SrNo = ++srNo,
                                       .BPPrdId = by.prdId,
                                       .BPUnitId = by.unitId,
                                       .Rate = by.rate,
                                       .BPQty2 = by.qty,
                                       .BOM3Ext2 = " "});
    t.Commit();
    out.key = key;
    out.isNew = false;
    out.prefix = head.DocPref;
    return out;
}

// Removes the lines before their header, and the single commit keeps a bill from being left half
// deleted.
void DeleteBOM(db::Connection& cnMst, long key) {
    db::Transaction t(cnMst);
    rows::DeleteOf<rows::BOM2>(cnMst, key);
    rows::DeleteOf<rows::BOM3>(cnMst, key);
    rows::Delete<rows::BOM1>(cnMst, key);
    t.Commit();
}

// A header without inputs counts as no bill, in line with FindBom and with the check that refuses
// to save one.
std::optional<Bom> LoadBOM(const db::Connection& cnMst, long key) {
    auto head = rows::Load<rows::BOM1>(cnMst, key);
    if (!head) return std::nullopt;
    auto inputs = rows::LoadOf<rows::BOM2>(cnMst, key);
    if (inputs.empty()) return std::nullopt;
    return FromRows(*head, inputs, rows::LoadOf<rows::BOM3>(cnMst, key));
}

long FindBom(const db::Connection& cnMst, int newId, std::string_view prefix, long docNo) {
    return db::QueryKey(cnMst,
                        std::string("SELECT BOM1Id FROM BOM1 WHERE NewID = ?") + kSamePrefix +
                            " AND DocNo = ? AND EXISTS (SELECT 1 FROM BOM2 WHERE BOM2.BOM1Id = BOM1.BOM1Id) "
                            "ORDER BY BOM1Id",
                        {newId, SeriesKey(prefix), docNo});
}

// Only the contents come from the source bill, including its output product, inputs and
// by-products. Key, isNew, prefix, number and date stay those of into, so a later save writes to
// the target and not to the source. Nothing is stored here, and the source is sought within into's
// own prefix.
std::optional<Bom> CopyBom(const db::Connection& cnMst, int newId, const Bom& into, long fromNo) {
    const long from = FindBom(cnMst, newId, into.prefix, fromNo);
    auto source = from > 0 ? LoadBOM(cnMst, from) : std::nullopt;
    if (!source) return std::nullopt;
    Bom b = std::move(*source);
    b.key = into.key;
    b.isNew = into.isNew;
    b.prefix = into.prefix;
    b.docNo = into.docNo;
    b.date = into.date;
    return b;
}

// One above the highest number in the series, so gaps are not filled: 1, 2 and 5 give 6. An empty
// series has a null maximum and starts at 1.
long NextBomNo(const db::Connection& cnMst, int newId, std::string_view prefix) {
    const db::Value v =
        db::QueryValue(cnMst, std::string("SELECT max(DocNo) FROM BOM1 WHERE NewID = ?") + kSamePrefix,
                       {newId, SeriesKey(prefix)});
    return v.IsNull() || v.IsMissing() ? 1 : static_cast<long>(v.ToLong()) + 1;
}

BomNumber SavedBomNumber(const db::Connection& cnMst, long key) {
    db::Recordset rs;
    rs.Open(cnMst, "SELECT DocPref, DocNo FROM BOM1 WHERE BOM1Id = ?", {key});
    if (rs.Eof()) return {};
    return {rs[0].ToString(), static_cast<long>(rs[1].ToLong())};
}

// Ordered by key, which is the order of creation rather than of DocNo. A blank prefix lists the
// bills of all prefixes under the NewID, and headers without inputs are included.
std::vector<BomSeriesRow> BomSeries(const db::Connection& cnMst, int newId, std::string_view prefix) {
    db::Recordset rs;
    if (kv::Trim(prefix).empty())
        rs.Open(cnMst, "SELECT BOM1Id, DocNo FROM BOM1 WHERE NewID = ? ORDER BY BOM1Id", {newId});
    else
        rs.Open(
            cnMst,
            std::string("SELECT BOM1Id, DocNo FROM BOM1 WHERE NewID = ?") + kSamePrefix + " ORDER BY BOM1Id",
            {newId, SeriesKey(prefix)});
    std::vector<BomSeriesRow> out;
    for (; !rs.Eof(); rs.MoveNext())
        out.push_back({static_cast<long>(rs[0].ToLong()), static_cast<long>(rs[1].ToLong())});
    return out;
}

std::optional<BomProduct> BomProductById(const db::Connection& cnMst, long prdId) {
    return ReadProduct(cnMst, "p.PrdId = ?", {prdId});
}

// Ignores case and outer blanks in the typed code. Codes are looked up within one NewID, while
// BomProductById needs no such limit because the key alone identifies the row.
std::optional<BomProduct> BomProductByCode(const db::Connection& cnMst, int newId, std::string_view code) {
    return ReadProduct(cnMst, "p.NewID = ? AND upper(trim(p.PrdCode)) = ?", {newId, SeriesKey(code)});
}

std::optional<BomProduct> BomProductByName(const db::Connection& cnMst, int newId, std::string_view name) {
    return ReadProduct(cnMst, "p.NewID = ? AND upper(trim(p.PrdName)) = ?", {newId, SeriesKey(name)});
}

std::string UnitName(const db::Connection& cnMst, long unitId) {
    return unitId > 0 ? db::QueryText(cnMst, "SELECT UnitsName FROM UnitMst WHERE UnitId = ?", {unitId}) : "";
}

// The left join keeps a bill in the list when its output product is not found, with blank code and
// name. A bill without a date gets an empty optional.
std::vector<BomListRow> BomList(const db::Connection& cnMst, int newId) {
    db::Recordset rs;
    rs.Open(cnMst,
            "SELECT b.BOM1Id, b.DocPref, b.DocNo, b.DocDate, p.PrdCode, p.PrdName FROM BOM1 b LEFT JOIN "
            "PrdMst p ON "
            "p.PrdId = b.OPPrdId WHERE b.NewID = ? ORDER BY b.BOM1Id",
            {newId});
    std::vector<BomListRow> out;
    for (; !rs.Eof(); rs.MoveNext())
        out.push_back(
            {.key = static_cast<long>(rs[0].ToLong()),
             .prefix = rs[1].ToString(),
             .docNo = static_cast<long>(rs[2].ToLong()),
             .date = rs[3].value().IsMissing() ? std::nullopt : std::optional<kv::Date>(rs[3].ToDate()),
             .prdCode = rs[4].ToString(),
             .prdName = rs[5].ToString()});
    return out;
}

}  // namespace production
