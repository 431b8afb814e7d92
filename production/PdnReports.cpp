/*
 * Builds the rows behind three production reports, and the settings their layouts are printed
 * with. Each builder reads document lines through one shared column list, sorts them in memory,
 * joins them to names, bills of material or rates read in bulk, and writes the result to work
 * tables through WorkRun::Renew. The settings functions then need the id of that run, since their
 * selection formulas pick its rows alone, and the row readers give a run's rows back by the same
 * id. The builders take their connections and company keys from Ctx().
 */
#include "production/PdnReports.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <map>
#include <numeric>
#include <set>
#include <span>
#include <tuple>

#include "platform/base/Text.h"
#include "platform/db/BatchInsert.h"
#include "platform/db/Recordset.h"
#include "rules/SqlList.h"
#include "rules/Stock.h"
#include "shell/WorkingContext.h"

namespace {

using RptIds = std::vector<std::int64_t>;

// In these lists 180 and 179 are the receipt and issue entered line by line, 182 and 181 those
// made by batch. The difference matters below: a batch document names its bill in File1Id, while
// for the others the bill must be found by date or the line is passed over.
constexpr std::int16_t kRptReceipts[] = {180, 182};
constexpr std::int16_t kRptIssues[] = {179, 181};
constexpr std::int16_t kRptBatchKinds[] = {180, 182, 181, 179};
constexpr std::int16_t kRptConsumed[] = {179, 130};
constexpr int kRptBatchReceipt = 182;

// A day as ISO text, which sorts as text in date order because month and day are padded with
// zeros. Both the SQL ranges and the comparisons in memory rely on this.
std::string RptDay(const kv::Date& d) { return d.DateOnly().ToIso(); }

// std::int64_t is long on some platforms and long long on others; the cast gives the parameters
// one fixed type.
long long RptKey(std::int64_t id) { return static_cast<long long>(id); }

// A production document's line with its head.
struct RptDocLine {
    std::int16_t docId = 0;
    kv::Date date;
    std::string docNo, batchNo;
    // On a batch document file1Id is the key of the bill of material it drew on; 0 names none.
    std::int64_t file1Id = 0, prdId = 0;
    // Which quantity counts depends on the kind: qty1 and qty2 are the produced and rejected
    // figures of a batch receipt and qty its accepted one, while a receipt entered line by line is
    // counted by qty3.
    double qty = 0, qty1 = 0, qty2 = 0, qty3 = 0, rate = 0;
    std::int64_t spId = 0, srNo = 0, spDetId = 0;  // the order within a day
    // Kept beside batchNo so that the variance's sort can put null batches first.
    bool noBatch = false;                          // a null batch number
};

// ReadRptLines takes these columns by position, so a change of order must be made in both places.
// The text ends inside the WHERE clause: callers append " AND ..." parts, and their first two
// parameters must be NewId and OldId.
constexpr const char* kRptLineColumns =
    "SELECT SP.DocId, SP.DocDate, SP.DocPref, SP.DocNo, SP.File1Id, SPDet.PrdId, SPDet.Qty, SPDet.Qty1, "
    "SPDet.Qty2, SPDet.Qty3, SPDet.Rate, SPDet.SPDetExt, SP.SPId, SPDet.SrNo, SPDet.SPDetId FROM SP INNER "
    "JOIN SPDet ON SPDet.SPId = SP.SPId WHERE SP.NewId = ? AND SP.OldId = ?";

// The lines in the order of the indexes read.
std::vector<RptDocLine> ReadRptLines(const std::string& sql, const db::Params& params) {
    std::vector<RptDocLine> lines;
    db::Recordset rs;
    // The document number is the prefix followed by the trimmed number, so "A/" and " 12" give
    // "A/12". Dates are cut to the day, so that a time of day can't disturb the sort.
    for (rs.Open(Ctx().cnTrn, sql, params); !rs.Eof(); rs.MoveNext())
        lines.push_back({.docId = static_cast<std::int16_t>(rs[0].ToLong()),
                         .date = rs[1].ToDate().DateOnly(),
                         .docNo = rs[2].ToString() + kv::Trim(rs[3].ToString()),
                         .batchNo = rs[11].ToString(),
                         .file1Id = rs[4].ToLong(),
                         .prdId = rs[5].ToLong(),
                         .qty = rs[6].ToDouble(),
                         .qty1 = rs[7].ToDouble(),
                         .qty2 = rs[8].ToDouble(),
                         .qty3 = rs[9].ToDouble(),
                         .rate = rs[10].ToDouble(),
                         .spId = rs[12].ToLong(),
                         // A line without a number comes first, as the database sorts it.
                         .srNo = rs[13].IsNull() ? std::numeric_limits<std::int64_t>::min() : rs[13].ToLong(),
                         .spDetId = rs[14].ToLong(),
                         .noBatch = rs[11].IsNull()});
    return lines;
}

// The lines in the order of their keys, each key made once and the keys
// alone sorted: the database's sort of the year's wide rows costs more than
// reading them.
template <class KeyOf>
std::vector<RptDocLine> SortedRptLines(std::vector<RptDocLine> lines, KeyOf keyOf) {
    // The key's type is taken from what keyOf returns for a blank line, so each caller can sort by
    // a tuple of its own.
    std::vector<decltype(keyOf(RptDocLine{}))> keys;
    keys.reserve(lines.size());
    for (const RptDocLine& l : lines) keys.push_back(keyOf(l));
    std::vector<std::size_t> order(lines.size());
    // Sorts positions instead of lines: keys 30, 10, 20 turn the order 0, 1, 2 into 1, 2, 0.
    // std::sort doesn't keep equal keys in their old order, which is why the callers end their
    // keys with the line's own id.
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::sort(order.begin(), order.end(), [&](std::size_t i, std::size_t j) { return keys[i] < keys[j]; });
    std::vector<RptDocLine> sorted;
    sorted.reserve(lines.size());
    // Each position occurs once in order, so no line is moved from twice.
    for (std::size_t i : order) sorted.push_back(std::move(lines[i]));
    return sorted;
}

// A text as the database orders it without case: ASCII letters folded, then the bytes.
std::string RptNoCase(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// The lines of the kinds dated from..to, by date, document and line.
std::vector<RptDocLine> RptPeriodLines(std::span<const std::int16_t> kinds, const kv::Date& from,
                                       const kv::Date& to, std::int64_t partyId, std::int64_t prdId) {
    const auto& ctx = Ctx();
    std::string sql = kRptLineColumns;
    // Only the first ten characters are compared, so a time stored behind the day doesn't push a
    // document of the last day out of the range.
    sql += " AND substr(SP.DocDate, 1, 10) BETWEEN ? AND ?";
    // The values must follow the order of the question marks: the two of the shared text, then the
    // period, then whatever is appended below.
    db::Params params = {ctx.intNewId, ctx.intOldId, RptDay(from), RptDay(to)};
    AddInList(sql, params, "SP.DocId", kinds);
    // A party or product key of 0 means no narrowing, and the condition is left out altogether.
    if (partyId != 0) {
        sql += " AND SP.Act1Id = ?";
        params.push_back(RptKey(partyId));
    }
    if (prdId != 0) {
        sql += " AND SPDet.PrdId = ?";
        params.push_back(RptKey(prdId));
    }
    return SortedRptLines(ReadRptLines(sql, params),
                          [](const RptDocLine& l) { return std::tuple(l.date, l.spId, l.srNo, l.spDetId); });
}

std::map<std::int64_t, std::string> RptProductNames(const std::set<std::int64_t>& ids) {
    std::map<std::int64_t, std::string> names;
    // With no ids there is nothing to list, so no query is run.
    if (ids.empty()) return names;
    const RptIds list(ids.begin(), ids.end());
    // AddInList appends a condition that begins with AND, so the text needs a true condition in
    // front of it.
    std::string sql = "SELECT PrdId, PrdName FROM PrdMst WHERE 1 = 1";
    db::Params params;
    AddInList(sql, params, "PrdId", std::span<const std::int64_t>(list));
    db::Recordset rs;
    for (rs.Open(Ctx().cnMst, sql, params); !rs.Eof(); rs.MoveNext())
        names[rs[0].ToLong()] = rs[1].ToString();
    return names;
}

// A product without a row in the masters gets an empty name, so its line still appears in the
// report.
std::string RptNameOf(const std::map<std::int64_t, std::string>& names, std::int64_t id) {
    const auto found = names.find(id);
    return found == names.end() ? std::string() : found->second;
}

// A product without a figure counts as 0, which also covers the case where no stock was read at
// all.
double RptFigureOf(const std::map<std::int64_t, double>& figures, std::int64_t id) {
    const auto found = figures.find(id);
    return found == figures.end() ? 0 : found->second;
}

// A bill of material with its input lines by SrNo.
struct RptBill {
    long id = 0;
    int newId = 0, locId = 0;
    std::int64_t output = 0;
    std::string date;  // ISO day; empty for none
    // The output quantity the input quantities are stated for; callers divide by it, so each of
    // them deals with 0 itself.
    double opQty = 0;
    struct Input {
        std::int64_t prdId = 0;
        double qty = 0;
    };
    std::vector<Input> inputs;
};

// The bills whose output is one of outputs or whose key is one of keys, in
// one read; a head without inputs is left out, as it makes nothing.
std::map<long, RptBill> ReadRptBills(const std::set<std::int64_t>& outputs,
                                     const std::set<std::int64_t>& keys) {
    std::map<long, RptBill> bills;
    if (outputs.empty() && keys.empty()) return bills;
    const RptIds outs(outputs.begin(), outputs.end()), ids(keys.begin(), keys.end());
    // The condition opens with a false term so that each list can be added with OR. With both
    // lists it reads (0 = 1 OR (1 = 1 AND outputs) OR (1 = 1 AND keys)).
    std::string sql =
        "SELECT BOM1.BOM1Id, BOM1.NewID, BOM1.LocId, BOM1.OPPrdId, substr(BOM1.DocDate, 1, 10), BOM1.OpQty, "
        "BOM2.IPPrdId, BOM2.IPQty FROM BOM1 INNER JOIN BOM2 ON BOM2.BOM1Id = BOM1.BOM1Id WHERE (0 = 1";
    db::Params params;
    const auto orList = [&](const char* column, const RptIds& values) {
        // An empty list must add nothing: a bare "1 = 1" joined with OR would match every bill.
        if (values.empty()) return;
        std::string part;
        AddInList(part, params, column, std::span<const std::int64_t>(values));
        sql += " OR (1 = 1" + part + ")";
    };
    // The two calls add text and parameters together, so the values stay in step with their
    // question marks.
    orList("BOM1.OPPrdId", outs);
    orList("BOM1.BOM1Id", ids);
    sql += ") ORDER BY BOM1.BOM1Id, BOM2.SrNo, BOM2.BOM2Id";
    db::Recordset rs;
    for (rs.Open(Ctx().cnMst, sql, params); !rs.Eof(); rs.MoveNext()) {
        // The join gives one row for each input, with the head repeated. The map makes a blank
        // bill on the first row, whose id of 0 shows that the head isn't filled yet; later rows
        // only add inputs, in the order the query sorted them.
        RptBill& b = bills[static_cast<long>(rs[0].ToLong())];
        if (b.id == 0)
            b = {.id = static_cast<long>(rs[0].ToLong()),
                 .newId = static_cast<int>(rs[1].ToLong()),
                 .locId = static_cast<int>(rs[2].ToLong()),
                 .output = rs[3].ToLong(),
                 .date = rs[4].IsNull() ? std::string() : rs[4].ToString(),
                 .opQty = rs[5].ToDouble()};
        b.inputs.push_back({rs[6].ToLong(), rs[7].ToDouble()});
    }
    return bills;
}

// The bills of each output product, so a receipt looks at its product's only.
using RptBillsOfOutput = std::map<std::int64_t, std::vector<const RptBill*>>;

// The result points into bills, which must outlive it. Entries of a std::map keep their address,
// so the pointers hold while the map itself lives.
RptBillsOfOutput RptBillsByOutput(const std::map<long, RptBill>& bills) {
    RptBillsOfOutput byOutput;
    for (const auto& [id, b] : bills) byOutput[b.output].push_back(&b);
    return byOutput;
}

// The product's bill in force on the day, as BomInForce chooses it: the
// newest of the company and location dated on or before it, the later key
// on one day.
const RptBill* RptBillInForce(const RptBillsOfOutput& byOutput, std::int64_t prdId, const kv::Date& day) {
    const auto& ctx = Ctx();
    const auto found = byOutput.find(prdId);
    if (found == byOutput.end()) return nullptr;
    const std::string iso = RptDay(day);
    const RptBill* best = nullptr;
    // With bills dated the 1st and the 10th of a month, a receipt of the 5th gets the first and
    // one of the 10th the second. A bill without a date is passed by, and null comes back when
    // none fits.
    for (const RptBill* candidate : found->second) {
        const RptBill& b = *candidate;
        if (b.newId != ctx.intNewId || b.locId != ctx.intLocId || b.date.empty() || b.date > iso) continue;
        // Compares the date first and the key second, so of keys 5 and 9 on one day the bill with
        // 9 is taken.
        if (!best || std::tie(b.date, b.id) > std::tie(best->date, best->id)) best = &b;
    }
    return best;
}

// Null for a key that wasn't read, which the callers take as no standard or no row.
const RptBill* RptBillByKey(const std::map<long, RptBill>& bills, std::int64_t key) {
    const auto found = bills.find(static_cast<long>(key));
    return found == bills.end() ? nullptr : &found->second;
}

// The company heading's formulas from slot first on, under the given spelling of "= '".
void RptCompanyFormulas(report::ReportSettings& s, int first, const std::string& eq, int count) {
    // The order matters, as count takes entries from the front: 6 gives the whole heading, 4 stops
    // after the city.
    const auto& ctx = Ctx();
    const std::pair<const char*, std::string> heading[] = {
        {"CompName", ctx.strCompName}, {"CompAdd1", ctx.strCompAdd1},
        {"CompAdd2", ctx.strCompAdd2}, {"CompCity", ctx.strCompCity},
        {"CompPin", ctx.strCompZip},   {"CompPhone", ctx.strCompPhone + "," + ctx.strCompExtra2},
    };
    // eq already holds the opening quote and the closing one is added here, so "CompName", " = '"
    // and the name X make CompName = 'X'. The slots used run from first to first + count - 1.
    for (int i = 0; i < count; ++i)
        s.Formulas[first + i] = std::string(heading[i].first) + eq + heading[i].second + "'";
}

}  // namespace

namespace production {

// ---- the production report ----

report::WorkRun PrdnWorkRun(long id) { return report::WorkRun("Prdn1", "ReportId", {"Prdn2"}, id); }

// All reading and arithmetic is done before Renew is called, so a failure up to then comes before
// anything is written to the work tables. Two row sets are made: receipts for Prdn1, and issues
// together with the bills' standard quantities for Prdn2.
void BuildPrdnRun(const PrdnCriteria& c, report::WorkRun& run, const StageProgress& progress) {
    auto& ctx = Ctx();
    // The callback may be empty, and calling an empty std::function throws, so each step goes
    // through this check.
    const auto step = [&](const char* stage, long value, long max) {
        if (progress) progress(stage, value, max);
    };
    // "Selected" narrows the receipts, and through them the standard.
    const auto receipts = RptPeriodLines(kRptReceipts, c.from, c.to, c.partyId, c.prdId);
    // The product is passed as 0 because the chosen one is what is made; filtering the issues by
    // it would drop the materials used for it.
    const auto issues = RptPeriodLines(kRptIssues, c.from, c.to, c.partyId, 0);

    // Each set feeds one bulk read: products the names, outputs the bills looked up by date, drawn
    // the bills named by batch receipts, and issued the stock figures.
    std::set<std::int64_t> products, outputs, drawn, issued;
    for (const auto& l : receipts) {
        products.insert(l.prdId);
        outputs.insert(l.prdId);
        if (l.docId == kRptBatchReceipt) drawn.insert(l.file1Id);
    }
    for (const auto& l : issues) issued.insert(l.prdId);
    products.insert(issued.begin(), issued.end());
    // The party's figures of every issued input at once.
    const RptIds inputs(issued.begin(), issued.end());
    // Both stay empty when nothing was issued, and the rows then get 0 from RptFigureOf.
    StockOfProducts opening, received;
    if (!inputs.empty()) {
        opening = GetPrtyStocks(c.from, c.to, inputs, ctx.cnTrn, "OP", ctx.intNewId, ctx.intOldId, c.partyId);
        received =
            GetPrtyMoveQtys(c.from, c.to, inputs, ctx.cnTrn, "REC", c.partyId, ctx.intNewId, ctx.intOldId);
    }
    const auto bills = ReadRptBills(outputs, drawn);
    // Holds pointers into bills, so bills must stay unchanged until the standards below are worked
    // out.
    const auto billsOf = RptBillsByOutput(bills);
    // A bill may ask for a material that nobody issued. It gets a row of its own below, so its
    // name has to be read as well.
    for (const auto& [id, b] : bills)
        for (const auto& in : b.inputs) products.insert(in.prdId);
    const auto names = RptProductNames(products);

    // Kept in step with receipts, one row for each line in the same order; the standards loop
    // relies on it when it pairs made[i] with receipts[i].
    std::vector<Prdn1Row> made;
    const long receiptCount = static_cast<long>(receipts.size());
    for (const auto& l : receipts) {
        // A batch receipt keeps its accepted quantity in Qty, one entered line by line in Qty3.
        made.push_back({.date = l.date,
                        .docNo = l.docNo,
                        .prdName = RptNameOf(names, l.prdId),
                        .prdId = l.prdId,
                        .qty = l.docId == kRptBatchReceipt ? l.qty : l.qty3,
                        .rate = l.rate});
        step("Processing Reciept", static_cast<long>(made.size()), receiptCount);
    }
    std::vector<Prdn2Row> consumed;
    // The place in consumed of each product's first row. Places are kept instead of pointers
    // because the vector moves its rows as it grows.
    std::map<std::int64_t, std::size_t> firstOf;
    const long issueCount = static_cast<long>(issues.size());
    for (const auto& l : issues) {
        // Runs before the push, so size() is the place the new row will take. emplace leaves an
        // existing entry alone, so later issues of the product don't change it.
        firstOf.emplace(l.prdId, consumed.size());
        consumed.push_back({.date = l.date,
                            .docNo = l.docNo,
                            .prdName = RptNameOf(names, l.prdId),
                            .prdId = l.prdId,
                            .opStk = RptFigureOf(opening, l.prdId),
                            .rctQty = RptFigureOf(received, l.prdId),
                            .qty = l.qty,
                            .rate = l.rate});
        step("Processing Issue", static_cast<long>(consumed.size()), issueCount);
    }
    // Each receipt's standard by the bill it consumed: a batch receipt its
    // drawn bill, one entered line by line the bill in force on its day.
    for (std::size_t i = 0; i < made.size(); ++i) {
        Prdn1Row& r = made[i];
        // Numbers the receipts from 1 in report order; Prdn1Rows sorts by it.
        r.id1 = static_cast<long>(i) + 1;
        const RptDocLine& l = receipts[i];
        const RptBill* bill = l.docId == kRptBatchReceipt ? RptBillByKey(bills, l.file1Id)
                                                          : RptBillInForce(billsOf, l.prdId, l.date);
        // A receipt without a bill, or with a bill for an output of 0, adds no standard; the
        // second would divide by zero.
        if (bill && bill->opQty != 0)
            for (const auto& in : bill->inputs) {
                // Scales the bill to the quantity made: 4 of an input for 10 of output, with 25
                // received, gives 4 * 25 / 10 = 10.
                const double standard = in.qty * r.qty / bill->opQty;
                // Finds the product's first row or reserves the next place in one step. A material
                // never issued then gets a row dated the first day, with a blank number and no
                // issued quantity, so that its standard is still shown.
                auto [at, added] = firstOf.emplace(in.prdId, consumed.size());
                if (added)
                    consumed.push_back({.date = c.from,
                                        .docNo = " ",
                                        .prdName = RptNameOf(names, in.prdId),
                                        .prdId = in.prdId});
                // The standard is gathered on the product's first row only, so a total over its
                // rows counts it once: receipts that need 10 and 6 leave 16 there. Id1 ends as the
                // number of the last receipt that added to it.
                consumed[at->second].bomQty += standard;
                consumed[at->second].id1 = r.id1;
            }
        step("Processing BOM", r.id1, receiptCount);
    }

    // Rows are written under the id Renew hands in, the same one the settings later select by. The
    // number given to each batch is its count of columns, and every Add must list its values in
    // column order.
    run.Renew(ctx.cnWork, [&](long runId) {
        db::BatchInsert prdn1(
            ctx.cnWork, "INSERT INTO Prdn1 (ReportId, DocDate, DocNo, PrdId, PrdName, Qty, Rate, Id1)", 8);
        for (const auto& r : made)
            prdn1.Add({runId, r.date, r.docNo, RptKey(r.prdId), r.prdName, r.qty, r.rate, r.id1});
        // Rows may still be waiting in the batch, so it is flushed before the next table is begun.
        prdn1.Flush();
        db::BatchInsert prdn2(
            ctx.cnWork,
            "INSERT INTO Prdn2 (ReportId, DocDate, DocNo, PrdId, PrdName, OpStk, RctQty, Qty, "
            "Rate, BOMQty, Id1)",
            11);
        for (const auto& r : consumed)
            prdn2.Add({runId, r.date, r.docNo, RptKey(r.prdId), r.prdName, r.opStk, r.rctQty, r.qty, r.rate,
                       r.bomQty, r.id1});
        prdn2.Flush();
    });
}

// The rows are filled by position, so the SELECT must keep the order of Prdn1Row's fields, where
// the name stands before the key.
std::vector<Prdn1Row> Prdn1Rows(const db::Connection& cnWork, long runId) {
    std::vector<Prdn1Row> rows;
    db::Recordset rs;
    for (rs.Open(
             cnWork,
             "SELECT DocDate, DocNo, PrdName, PrdId, Qty, Rate, Id1 FROM Prdn1 WHERE ReportId = ? ORDER BY "
             "Id1",
             {static_cast<long long>(runId)});
         !rs.Eof(); rs.MoveNext())
        rows.push_back({rs[0].ToDate().DateOnly(), rs[1].ToString(), rs[2].ToString(), rs[3].ToLong(),
                        rs[4].ToDouble(), rs[5].ToDouble(), static_cast<long>(rs[6].ToLong())});
    return rows;
}

// Rows made only for a standard carry the first day and a blank number, so they sort ahead of the
// issues of that day.
std::vector<Prdn2Row> Prdn2Rows(const db::Connection& cnWork, long runId) {
    std::vector<Prdn2Row> rows;
    db::Recordset rs;
    for (rs.Open(
             cnWork,
             "SELECT DocDate, DocNo, PrdName, PrdId, OpStk, RctQty, Qty, Rate, BOMQty, Id1 FROM Prdn2 WHERE "
             "ReportId = ? ORDER BY DocDate, DocNo, PrdId",
             {static_cast<long long>(runId)});
         !rs.Eof(); rs.MoveNext())
        rows.push_back({rs[0].ToDate().DateOnly(), rs[1].ToString(), rs[2].ToString(), rs[3].ToLong(),
                        rs[4].ToDouble(), rs[5].ToDouble(), rs[6].ToDouble(), rs[7].ToDouble(),
                        rs[8].ToDouble(), static_cast<long>(rs[9].ToLong())});
    return rows;
}

report::ReportSettings PrdnSettings(const PrdnCriteria& c, long runId) {
    report::ReportSettings s;
    // Fills slots 0 to 5, which leaves slot 6 for the heading below.
    RptCompanyFormulas(s, 0, " = '", 6);
    const std::string period = c.from.Format("dd-MMM-yyyy") + " to " + c.to.Format("dd-MMM-yyyy");
    // A party key of 0 gives the in-house wording; otherwise the listed party name ends the
    // heading.
    s.Formulas[6] = c.partyId != 0
                        ? "RptHdng= 'Production report from " + period + " for " + c.partyName + "'"
                        : "RptHdng= 'Production report in house from " + period + "'";
    s.SelectionFormula = "{Prdn1.ReportId} = " + std::to_string(runId);
    s.DataFiles[0] = Ctx().strWorkPath;
    return s;
}

report::ReportSettings PrdnConsumeSettings(long runId) {
    report::ReportSettings s;
    // Uses the id given to the main report, so the subreport's consumption belongs to the same run
    // as the receipts.
    s.SelectionFormula = "{Prdn2.ReportId} = " + std::to_string(runId);
    s.DataFiles[0] = Ctx().strWorkPath;
    return s;
}

const char* PrdnLayout(bool detail) { return detail ? "RptPrdn.rpt" : "RptPrdnSum.rpt"; }

// ---- the variance of batches ----

report::WorkRun PrdVarWorkRun(long id) { return report::WorkRun("TmpPrdVar", "TmpId", {}, id); }

// Writes one row for each batch document line that can be matched to its bill: type 1 for a
// receipt with its rejections, type 2 for an issue against the bill's standard. The chosen product
// isn't applied here, so the run holds every product of the batch or period.
void CalcPrdVariance(const PrdVarCriteria& c, report::WorkRun& run,
                     const std::function<void(long value, long max)>& progress) {
    auto& ctx = Ctx();
    std::string sql = kRptLineColumns;
    db::Params params = {ctx.intNewId, ctx.intOldId};
    if (c.byBatch) {
        // Both sides are trimmed and upper-cased, so a typed " b7" finds a stored "B7 ".
        sql += " AND upper(trim(SPDet.SPDetExt)) = ?";
        params.push_back(kv::ToUpper(kv::Trim(c.batchNo)));
    } else {
        // Whole months: the days of either date play no role.
        sql += " AND substr(SP.DocDate, 1, 7) BETWEEN ? AND ?";
        // The first seven characters are the year and month, so a range from the 15th of one month
        // to the 3rd of the next covers both months in full.
        params.push_back(RptDay(c.from).substr(0, 7));
        params.push_back(RptDay(c.to).substr(0, 7));
    }
    AddInList(sql, params, "SP.DocId", std::span<const std::int16_t>(kRptBatchKinds));
    // By batch (a null one first), day and line.
    const auto lines = SortedRptLines(ReadRptLines(sql, params), [](const RptDocLine& l) {
        // False sorts before true, so the negated flag puts null batches first. The line's id
        // comes last to settle equal batches and days.
        return std::tuple(!l.noBatch, RptNoCase(l.batchNo), l.date, l.spDetId);
    });
    std::set<std::int64_t> keys;
    for (const auto& l : lines) keys.insert(l.file1Id);
    // 0 names no bill. When it was the only key the set is now empty and ReadRptBills returns
    // without a query.
    keys.erase(0);
    const auto bills = ReadRptBills({}, keys);

    std::vector<PrdVarRow> rows;
    long done = 0;
    for (const auto& l : lines) {
        // Counted before the lines that are passed over below, so the bar still reaches its end.
        if (progress) progress(++done, static_cast<long>(lines.size()));
        // Lines entered line by line name no bill.
        if (l.docId == 179 || l.docId == 180) continue;
        const RptBill* bill = RptBillByKey(bills, l.file1Id);
        // A line whose bill wasn't read has nothing to be measured against and gives no row.
        if (!bill) continue;
        if (l.docId == kRptBatchReceipt) {
            // The receipt counts only when it made the very product its bill is for.
            if (bill->output != l.prdId || bill->output == 0) continue;
            // With 200 produced and 5 rejected the net is 195 and the rejection 100 * 5 / 200 =
            // 2.5 percent. A produced quantity of 0 is divided as 1, which avoids a division by
            // zero.
            rows.push_back({.type = 1,
                            .date = l.date,
                            .batchNo = l.batchNo,
                            .opPrdId = bill->output,
                            .qtyPrd = l.qty1,
                            .qtyRej = l.qty2,
                            .netQty = l.qty1 - l.qty2,
                            .rejPer = 100 * l.qty2 / (l.qty1 == 0 ? 1 : l.qty1)});
            continue;
        }
        // The first line of the input, by SrNo.
        const auto in = std::find_if(bill->inputs.begin(), bill->inputs.end(),
                                     [&](const RptBill::Input& i) { return i.prdId == l.prdId; });
        // A material the bill doesn't list has no standard and is left out.
        if (in == bill->inputs.end() || in->prdId == 0) continue;
        // For 50 produced and a bill of 3 for 10 the standard is 50 * 3 / 10 = 15; with 16
        // consumed the variance below is -1, so a negative figure means more was used than
        // planned. A zero on either side counts as 1.
        const double standard = (l.qty1 == 0 ? 1 : l.qty1) * in->qty / (bill->opQty == 0 ? 1 : bill->opQty);
        rows.push_back({.type = 2,
                        .date = l.date,
                        .batchNo = l.batchNo,
                        .ipPrdId = in->prdId,
                        .qtyCon = l.qty,
                        .qtyBom = standard,
                        .variance = standard - l.qty});
    }

    // Receipts and issues share one table and are told apart by Type; the thirteen values of each
    // row must follow the column list.
    run.Renew(ctx.cnWork, [&](long runId) {
        db::BatchInsert out(ctx.cnWork,
                            "INSERT INTO TmpPrdVar (TmpId, Type, DocDate, BatchNo, OPPrdId, QtyPrd, QtyRej, "
                            "NetQty, RejPer, IPPrdId, QtyCon, QtyBom, Variance)",
                            13);
        for (const auto& r : rows)
            out.Add({runId, r.type, r.date, r.batchNo, RptKey(r.opPrdId), r.qtyPrd, r.qtyRej, r.netQty,
                     r.rejPer, RptKey(r.ipPrdId), r.qtyCon, r.qtyBom, r.variance});
        out.Flush();
    });
}

// Within a batch and day the sort by Type puts the receipts before the issues.
std::vector<PrdVarRow> PrdVarRows(const db::Connection& cnWork, long runId) {
    std::vector<PrdVarRow> rows;
    db::Recordset rs;
    for (rs.Open(cnWork,
                 "SELECT Type, DocDate, BatchNo, OPPrdId, IPPrdId, QtyPrd, QtyRej, NetQty, RejPer, QtyCon, "
                 "QtyBom, Variance FROM TmpPrdVar WHERE TmpId = ? ORDER BY BatchNo, DocDate, Type",
                 {static_cast<long long>(runId)});
         !rs.Eof(); rs.MoveNext())
        rows.push_back({static_cast<int>(rs[0].ToLong()), rs[1].ToDate().DateOnly(), rs[2].ToString(),
                        rs[3].ToLong(), rs[4].ToLong(), rs[5].ToDouble(), rs[6].ToDouble(), rs[7].ToDouble(),
                        rs[8].ToDouble(), rs[9].ToDouble(), rs[10].ToDouble(), rs[11].ToDouble()});
    return rows;
}

report::ReportSettings PrdVarSettings(const PrdVarCriteria& c, long runId) {
    const auto& ctx = Ctx();
    report::ReportSettings s;
    RptCompanyFormulas(s, 0, " = '", 6);
    s.SelectionFormula = "{TmpPrdVar.TmpId} = " + std::to_string(runId);
    // The product narrows the printed rows here, since the build stored them all; 0 adds no
    // condition.
    if (c.prdId != 0) s.SelectionFormula += " and {TmpPrdVar.OPPrdId} = " + std::to_string(c.prdId);
    s.DataFiles[0] = ctx.strWorkPath;
    s.DataFiles[1] = ctx.strMstPath;
    s.DataFiles[2] = ctx.strMstPath;
    return s;
}

// ---- consumption ----

report::WorkRun ConsWorkRun(long id) { return report::WorkRun("Cons", "ConsId", {}, id); }

// Gives each consumed line the average rate in force on its day. The rates are read once for all
// products and searched in memory, which spares a query for each line.
void BuildConsRun(const ConsCriteria& c, report::WorkRun& run,
                  const std::function<void(long value, long max)>& progress) {
    auto& ctx = Ctx();
    const auto lines = RptPeriodLines(kRptConsumed, c.from, c.to, 0, c.prdId);
    // Every consumed product's average rates up to the last day, in one read.
    std::set<std::int64_t> products;
    // The set drops repeats, so a product consumed many times is listed once in the query.
    for (const auto& l : lines) products.insert(l.prdId);
    std::map<std::int64_t, std::vector<std::pair<std::string, double>>> rates;
    if (!products.empty()) {
        const RptIds list(products.begin(), products.end());
        std::string sql =
            "SELECT PrdId, substr(WTDate, 1, 10), WTRate FROM WTRate WHERE NewID = ? AND "
            "substr(WTDate, 1, 10) <= ?";
        // Rates after the last day can be left out, because no line is dated later.
        db::Params params = {ctx.intNewId, RptDay(c.to)};
        AddInList(sql, params, "PrdId", std::span<const std::int64_t>(list));
        // The search below needs each product's rates in date order. The key comes last, so of two
        // rates on one day the later entry stands behind the other and is the one taken.
        sql += " ORDER BY PrdId, substr(WTDate, 1, 10), WTRId";
        db::Recordset rs;
        for (rs.Open(ctx.cnTrn, sql, params); !rs.Eof(); rs.MoveNext())
            rates[rs[0].ToLong()].emplace_back(rs[1].ToString(), rs[2].ToDouble());
    }
    // The newest rate dated on or before the day; 0 when none.
    const auto rateOn = [&](std::int64_t prdId, const kv::Date& day) {
        const auto found = rates.find(prdId);
        if (found == rates.end()) return 0.0;
        const std::string iso = RptDay(day);
        const auto& days = found->second;
        // Finds the first rate dated after the day; the one before it is then the newest that
        // applies. With 5.0 from the 3rd and 6.0 from the 8th, a line of the 5th gets 5.0 and one
        // of the 8th gets 6.0.
        const auto after = std::upper_bound(days.begin(), days.end(), iso,
                                            [](const std::string& d, const auto& r) { return d < r.first; });
        // Nothing stands before the first rate, so a day earlier than all of them gives 0 and
        // std::prev isn't called.
        return after == days.begin() ? 0.0 : std::prev(after)->second;
    };
    run.Renew(ctx.cnWork, [&](long runId) {
        db::BatchInsert out(ctx.cnWork, "INSERT INTO Cons (ConsId, Date, number, PrdId, Qty, Rate)", 6);
        long done = 0;
        for (const auto& l : lines) {
            // The rate is looked up as each row is written, from data already in memory, so no
            // reading takes place inside Renew's callback here.
            out.Add({runId, l.date, l.docNo, RptKey(l.prdId), l.qty, rateOn(l.prdId, l.date)});
            if (progress) progress(++done, static_cast<long>(lines.size()));
        }
        out.Flush();
    });
}

// Filled by position, so the SELECT must keep the order of ConsRow's fields.
std::vector<ConsRow> ConsRows(const db::Connection& cnWork, long runId) {
    std::vector<ConsRow> rows;
    db::Recordset rs;
    for (rs.Open(
             cnWork,
             "SELECT Date, number, PrdId, Qty, Rate FROM Cons WHERE ConsId = ? ORDER BY Date, number, PrdId",
             {static_cast<long long>(runId)});
         !rs.Eof(); rs.MoveNext())
        rows.push_back({rs[0].ToDate().DateOnly(), rs[1].ToString(), rs[2].ToLong(), rs[3].ToDouble(),
                        rs[4].ToDouble()});
    return rows;
}

report::ReportSettings ConsSettings(const ConsCriteria& c, long runId) {
    const auto& ctx = Ctx();
    report::ReportSettings s;
    // This report's heading starts at slot 1 and stops after the city, filling slots 1 to 4; the
    // title goes to slot 7. The spelling without a space before the equals sign is passed in for
    // the same reason the slots are: they differ from the other reports.
    RptCompanyFormulas(s, 1, "= '", 4);
    s.Formulas[7] = "RptTitle='Consumption report from " + c.from.Format("dd-MMM-yyyy") + " To " +
                    c.to.Format("dd-MMM-yyyy") + "'";
    s.SelectionFormula = "{Cons.ConsId} = " + std::to_string(runId);
    s.DataFiles[0] = ctx.strWorkPath;
    // Slot 0 points to the work database that holds the run, slots 1 to 3 all to the masters.
    for (int slot = 1; slot <= 3; ++slot) s.DataFiles[slot] = ctx.strMstPath;
    return s;
}

const char* ConsLayout(bool detail) { return detail ? "RptCons.rpt" : "RptConsSum.rpt"; }

}  // namespace production
