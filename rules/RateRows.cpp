/*
 * Keeps a product's dated PrtyWRate rows in step with the rates used, and reads tax types and
 * rates from the same table. The two deciding paths read the row in force first, then add a row,
 * overwrite that one or leave it alone; both end in one routine that builds the statement inside
 * the caller's transaction. The single-rate path takes its companion values from a grid line, the
 * full-set path from a RateSet. Failures end in a box here instead of travelling on, so callers
 * must not expect an exception or a status from the writers.
 */
#include "rules/RateRows.h"

#include <charconv>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/Text.h"
#include "platform/db/Keys.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Constants.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "rules/RateSql.h"
#include "rules/SaveFailure.h"
#include "shell/LibFun01.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"

using rate_sql::DayAfter;
using rate_sql::Key;

namespace {

using Columns = std::vector<std::pair<const char*, db::Value>>;

// Ignores the time of day, so a row kept at 9:00 and a document of 17:00 on one day share a date
// and lead to an overwrite.
bool SameDay(const kv::Date& a, const kv::Date& b) { return a.DateOnly() == b.DateOnly(); }

// "<code><number> <source>", a line break and the description; a closed
// connection is passed over without a box.
void ShowQAUtilBox(std::string_view code, const std::exception& e) {
    const rate_sql::ErrorParts p = rate_sql::PartsOf(e);
    if (p.number == db::Error::NumberOf(db::ErrorKind::ClosedConnection)) return;
    ui::MsgBox(std::string(code) + std::to_string(p.number) + " " + p.source + "\n" + p.description,
               ui::vbInformation, "Informative message");
}

// A new row with a new key, or the row of the key overwritten: the product,
// the kind of row, the date and the party, then the columns given.
void WriteRateRow(db::Connection& cn, std::optional<std::int64_t> over, std::int16_t newId,
                  std::int64_t prdId, std::int64_t partyId, const kv::Date& rateDate,
                  const Columns& columns) {
    // A party below 1 gives a general row: RateType "1" with ActId 0.
    const bool party = partyId >= 1;
    // These four values follow the order of the SET list and of the last four fixed insert
    // columns, so both branches can append the extra columns in the same way.
    db::Params params = {Key(prdId), party ? "2" : "1", rateDate.DateOnly(), Key(party ? partyId : 0)};
    std::string sql;
    if (over) {
        sql = "UPDATE PrtyWRate SET PrdId = ?, RateType = ?, RateDate = ?, ActId = ?";
        for (const auto& [name, value] : columns) {
            sql += std::string(", ") + name + " = ?";
            params.push_back(value);
        }
        // The key is bound last because its mark comes last in the text. NewID is not in the SET
        // list, so an overwritten row keeps the one it has.
        sql += " WHERE PrtyWRateId = ?";
        params.push_back(Key(*over));
    } else {
        std::string names = "PrtyWRateId, NewID, PrdId, RateType, RateDate, ActId",
                    marks = "?, ?, ?, ?, ?, ?";
        for (const auto& [name, value] : columns) {
            names += std::string(", ") + name;
            marks += ", ?";
            params.push_back(value);
        }
        // Key and NewID go in front because they lead the column list. Both callers have opened
        // their transaction by now, so the new key is taken and used within one transaction.
        params.insert(params.begin(), {Key(db::NextKey(cn, "PrtyWRate", "PrtyWRateId")), newId});
        sql = "INSERT INTO PrtyWRate (" + names + ") VALUES (" + marks + ")";
    }
    cn.Execute(sql, params);
}

double Cell(const ui::FlexGrid& grid, int row, int col) { return kv::Val(grid.TextMatrix(row, col)); }

// Cuts the fraction off towards zero: 2.9 is stored as 2.
db::Value Whole(double v) { return static_cast<long long>(v); }

// Gives the stored figure that UpPrtyRate compares its value with, so a column added to the switch
// there needs a case here too; without one it would be compared with 0.
double KeptValue(const PrtyWRateRow& r, int column) {
    switch (column) {
        case kKeepSalesRate:
            return r.salRate;
        case kKeepPurchaseRate:
            return r.purRate;
        case kKeepMrp:
            return r.mrp;
        case kKeepTaxType:
            return r.taxType;
        case kKeepTaxRate:
            return r.taxRate;
        case kKeepDiscRate:
            return r.discRate;
        default:
            return 0;
    }
}

}  // namespace

void UpRatePrd(const ui::FlexGrid& grid, int row, db::Connection& cnMst, std::int64_t prdId,
               const kv::Date& rateDate, std::int64_t partyId, int side, double rate, std::int16_t newId,
               int updateGeneral, int updateParty) {
    const bool sales = side == kSalesSide;
    // Runs once for each row to keep, with party 0 for the general one. With 50 in force since the
    // 1st, 50 on the 5th writes nothing, 55 on the 5th adds a row, and 55 on the 1st overwrites
    // the row.
    const auto keep = [&](std::int64_t party) {
        std::optional<PrtyWRateRow> latest;
        try {
            // Rows dated after rateDate are left out, so a document entered late is compared with
            // the rate of its own day.
            latest = PrtyWRateInForce(cnMst, newId, prdId, party, rateDate);
        } catch (const std::exception& e) {
            ShowQAUtilBox("(QAUtil01.UpRatePrd) ", e);
            return;
        }
        // The same rate on another date is already in force.
        if (latest && !SameDay(rateDate, latest->rateDate) &&
            rate == (sales ? latest->salRate : latest->purRate))
            return;
        UpPrtyRate(grid, row, cnMst, latest, newId, prdId, party, rate,
                   sales ? kKeepSalesRate : kKeepPurchaseRate, rateDate);
    };
    // The two rows are independent: each has its own read and its own transaction, so a failure
    // with the party row is shown and the general row is still tried.
    if (partyId > 0 && updateParty == 1) keep(partyId);
    if (updateGeneral == 1) keep(0);
}

void UpPrtyRate(const ui::FlexGrid& grid, int row, db::Connection& cn,
                const std::optional<PrtyWRateRow>& latest, std::int16_t newId, std::int64_t prdId,
                std::int64_t partyId, double value, int column, const kv::Date& rateDate) {
    try {
        // Filled before the transaction starts, so the grid is read while nothing is pending on
        // the connection.
        Columns columns;
        switch (column) {
            case kKeepSalesRate:
                columns = {{"SalRate", value},
                           {"MRP", Cell(grid, row, 12)},
                           {"TaxType", Whole(Cell(grid, row, 30))},
                           {"TaxRate", Cell(grid, row, 21)}};
                break;
            case kKeepPurchaseRate:
                columns = {{"PurRate", value},
                           {"SalRate", Cell(grid, row, 29)},
                           {"TaxType", Whole(Cell(grid, row, 34))},
                           {"TaxRate", Cell(grid, row, 23)}};
                break;
            // From here on the value is written alone; a new row gets no other rate or tax figure
            // from this statement.
            case kKeepMrp:
                columns = {{"MRP", value}};
                break;
            case kKeepTaxType:
                columns = {{"TaxType", Whole(value)}};
                break;
            case kKeepTaxRate:
                columns = {{"TaxRate", value}};
                break;
            case kKeepDiscRate:
                columns = {{"DiscRate", value}};
                break;
        }
        // An overwrite sets RateDate too. With 50 kept on the 1st, a direct call with 50 for the
        // 5th moves that row to the 5th; UpRatePrd returns before it gets to that case.
        const bool add =
            !latest || (value != KeptValue(*latest, column) && !SameDay(rateDate, latest->rateDate));
        db::Transaction t(cn);
        WriteRateRow(cn, add ? std::nullopt : std::optional(latest->key), newId, prdId, partyId, rateDate,
                     columns);
        t.Commit();
    } catch (const std::exception& e) {
        // The guard has rolled back whatever was written.
        ShowSaveFailure("(Util-01/08) ", e, std::nullopt, LibraryBox("Informative message"));
    }
}

namespace {

// Decides between adding, overwriting and leaving alone for the full set, and hands the writing to
// InsPrtyWRate. The read has a try of its own so that its failure gets a different box from a
// failed write, and nothing is written after it.
void KeepRateSet(db::Connection& cn, std::int64_t prdId, const kv::Date& rateDate, std::int64_t partyId,
                 std::int16_t newId, const RateSet& rates, bool partyTaxCounts) {
    std::optional<PrtyWRateRow> latest;
    try {
        // No date is passed, so this is the newest row of any day, unlike the read in UpRatePrd.
        latest = PrtyWRateInForce(cn, newId, prdId, partyId);
    } catch (const std::exception& e) {
        ShowQAUtilBox("(QAUtil01.UpPrtyWRate) ", e);
        return;
    }
    // With nothing to compare against, the set becomes the first row whatever its figures are.
    if (!latest) return InsPrtyWRate(cn, latest, newId, prdId, partyId, kAddRateRow, rateDate, rates);
    // On the row's own day the set is written over it even if no figure has changed; the
    // comparisons below matter for another day only.
    const bool sameDay = SameDay(rateDate, latest->rateDate);
    bool differs = rates.salRate != latest->salRate;
    // The stored row is compared with fixed figures, not with the tax passed in: a party row with
    // type 11 and rate 5 counts as different even when the sales rate is equal.
    if (partyTaxCounts && partyId > 0) differs = differs || latest->taxType != 11 || latest->taxRate != 6;
    const bool markDiffers = rates.markDiscRate != latest->discRate || rates.markDiscRate != latest->markRate;
    if (differs && !sameDay && markDiffers)
        InsPrtyWRate(cn, latest, newId, prdId, partyId, kAddRateRow, rateDate, rates);
    else if (sameDay)
        InsPrtyWRate(cn, latest, newId, prdId, partyId, kOverwriteRateRow, rateDate, rates);
}

}  // namespace

void UpPrtyWRate(db::Connection& cn, std::int64_t prdId, const kv::Date& rateDate, std::int64_t partyId,
                 std::int16_t newId, const RateSet& rates) {
    // Without the tax test, only a changed sales rate can make the set count as different.
    KeepRateSet(cn, prdId, rateDate, partyId, newId, rates, false);
}

void UpPrtyWRateTax(db::Connection& cn, std::int64_t prdId, const kv::Date& rateDate, std::int64_t partyId,
                    std::int16_t newId, const RateSet& rates) {
    KeepRateSet(cn, prdId, rateDate, partyId, newId, rates, true);
}

void InsPrtyWRate(db::Connection& cn, const std::optional<PrtyWRateRow>& current, std::int16_t newId,
                  std::int64_t prdId, std::int64_t partyId, int mode, const kv::Date& rateDate,
                  const RateSet& rates) {
    try {
        // Thrown inside the try, so it ends in the same box as a failed write, and placed before
        // the key of current is read, which needs a row.
        if (mode != kAddRateRow && !current)
            throw db::Error(db::ErrorKind::Other, "No current row to write over.");
        // One figure feeds two columns, and the unused one is set to 0 so that an overwritten row
        // keeps no old value there. With markDiscRate 10, flag 1 stores MarkRate 10 and DiscRate
        // 0; any other flag stores 0 and 10.
        const bool markUp = rates.markFlag == 1;
        const Columns columns = {{"SalRate", rates.salRate},
                                 {"WSMethod", std::to_string(rates.wsMethod) + " "},
                                 {"WSRate", rates.wsRate},
                                 {"MarkRate", markUp ? rates.markDiscRate : 0.0},
                                 {"DiscRate", markUp ? 0.0 : rates.markDiscRate},
                                 {"PurRate", rates.purRate},
                                 {"WSQty", rates.wsQty},
                                 {"TaxType", rates.taxType},
                                 {"TaxRate", rates.taxRate},
                                 {"MRP", rates.mrp}};
        db::Transaction t(cn);
        WriteRateRow(cn, mode == kAddRateRow ? std::nullopt : std::optional(current->key), newId, prdId,
                     partyId, rateDate, columns);
        t.Commit();
    } catch (const std::exception& e) {
        ShowSaveFailure("(Util-01/16) ", e, std::nullopt, LibraryBox("Informative message"));
    }
}

double GetRateTax(std::int64_t prdId, const kv::Date& date, std::int16_t newId, const db::Connection& cn,
                  int what) {
    if (what != 1 && what != 2) return 0;
    try {
        // The PrdId column holds the key of whatever DefType names, so the same query serves a
        // product, a sub-group and a main group. Sorting by the day alone lets the highest key win
        // among rows of one day.
        const auto definition = [&](std::int64_t key, const char* defType) -> std::optional<double> {
            db::Recordset rs;
            rs.Open(cn,
                    "SELECT TaxType, TaxRate FROM PrtyWRate WHERE NewId = ? AND PrdId = ? AND trim(DefType) "
                    "= ? AND "
                    "RateDate < ? AND TaxType > 0 ORDER BY substr(RateDate, 1, 10) DESC, PrtyWRateId DESC "
                    "LIMIT 1",
                    {newId, Key(key), defType, DayAfter(date)});
            // An empty result is kept apart from 0: a definition that has a tax type but rate 0
            // ends the search instead of passing it up to the group.
            if (rs.Eof()) return std::nullopt;
            return rs[what == 1 ? 0 : 1].ToDouble();
        };
        // Goes from the narrowest level to the widest and reads a group's key only when the level
        // below had no definition.
        if (const auto own = definition(prdId, "1")) return *own;
        const std::int64_t subGroup =
            rate_sql::First(cn, "SELECT PrdGrpId FROM PrdMst WHERE PrdId = ?", {Key(prdId)}).ToLong();
        if (const auto ofSubGroup = definition(subGroup, "2")) return *ofSubGroup;
        const std::int64_t mainGroup =
            rate_sql::First(cn, "SELECT PrdGrpMnId FROM PrdGrpMst WHERE PrdGrpId = ?", {Key(subGroup)})
                .ToLong();
        return definition(mainGroup, "3").value_or(0);
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(Util-01/10) ", e, "Informative message");
        return 0;
    }
}

namespace {

// A single-precision rate as it reads ("4.1", not its double's digits).
std::string SingleText(double v) {
    // Converting to float first makes to_chars give the shortest text that reads back as that
    // float. A single 4.1 widened to double would otherwise show as 4.099999904632568. The end
    // pointer is needed because to_chars writes no terminating null.
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, static_cast<float>(v)).ptr;
    return std::string(text, end);
}

}  // namespace

void FillRateTax(ui::FlexGrid& grid, std::int64_t prdId, const kv::Date& date, const db::Connection& cn,
                 int taxTypeColumn, int taxRateColumn) {
    try {
        db::Recordset rs;
        rs.Open(
            cn,
            "SELECT TaxType, TaxRate FROM PrtyWRate WHERE NewId = ? AND PrdId = ? AND RateType = '1' AND "
            "RateDate < ? AND TaxRate > 0 ORDER BY substr(RateDate, 1, 10) DESC, PrtyWRateId DESC LIMIT 1",
            {Ctx().intNewId, Key(prdId), DayAfter(date)});
        // Leaves before either cell is touched, so the grid row keeps the tax it already shows.
        if (rs.Eof()) return;
        grid.SetTextMatrix(grid.Row(), taxTypeColumn, std::to_string(rs[0].ToLong()));
        grid.SetTextMatrix(grid.Row(), taxRateColumn, SingleText(rs[1].ToDouble()));
    } catch (const std::exception& e) {
        ShowNotice(rate_sql::WarningNotice("(Util-01/18 Tax info) ", e));
    }
}
