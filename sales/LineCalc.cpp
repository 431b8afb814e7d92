/*
 * Works out one bill line from the cell that changed, and answers the stock and rate questions
 * asked about a line. StartOf maps the column to a stage, and CalcLine runs from that stage down
 * to the amount, taking the earlier figures as they stand. CalcWrites lists the columns that such
 * a run sets, so the two must change together. StockFigure serves one line, StockFigures the whole
 * bill with a single stock lookup.
 */
#include "sales/LineCalc.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/base/Text.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "rules/Stock.h"
#include "sales/BillSettings.h"
#include "shell/LibFun01.h"

namespace sales {

namespace {

using namespace col;

// Declared in the order of calculation. CalcLine and CalcWrites compare stages with <=, so a new
// one must go in at its place in that order.
enum class Start { Discount, Added, Duty, Tax, Amount };

Start StartOf(int column) {
    switch (column) {
        case kQty:
        case kRate:
        case kDiscRate:
            return Start::Discount;
        case kAddRate:
            return Start::Added;
        case kExRate:
        case kExPerUnit:
        case kExVal:
        case kECessRate:
        case kHECessRate:
            return Start::Duty;
        case kPackFwd:
        case kTaxRate:
        case kTaxVal:
            return Start::Tax;
        default:
            // Other columns feed no earlier step, so just the amount is added up again.
            return Start::Amount;
    }
}

// The added value by the mode; false when the mode computes none.
bool AddedValue(int mode, double a, double q, double r, double& av) {
    // With a = 5, q = 10 and r = 20, mode 1 gives 0.5, mode 2 gives 10 and mode 3 gives 50.
    switch (mode) {
        case 1:
            av = a * q / 100;
            return true;
        case 2:
            av = a * (q * r) / 100;
            return true;
        case 3:
            av = a * q;
            return true;
        default:
            return false;
    }
}

double DutyFigure(double v, const LineRules& rules) { return Round2(rules.roundExcise ? WholeRupees(v) : v); }

// Both cesses are taken on the duty after its rounding. A duty of 100.60 kept in whole rupees
// becomes 101, and a 2% cess of 2.02 then becomes 2.
void DutiesFrom(SalesLine& line, double duty, const LineRules& rules) {
    line.exVal = DutyFigure(duty, rules);
    line.eCessVal = DutyFigure(line.exVal * line.eCessRate / 100, rules);
    line.heCessVal = DutyFigure(line.exVal * line.heCessRate / 100, rules);
}

double Duties(const SalesLine& line) { return line.exVal + line.eCessVal + line.heCessVal; }

}  // namespace

LineRules RulesOf(const BillSettings& s, bool trading, double mrpPercent) {
    LineRules r;
    r.addedMode = s.addedMode;
    // The settings say "not in", the rules say "in", so 0 turns into true.
    r.addedInExcise = s.addedNotInExcise == 0;
    r.addedInTax = s.addedNotInTax == 0;
    r.exciseOnMrp = s.exciseOnMrp;
    r.mrpPercent = mrpPercent;
    r.roundExcise = s.roundExcise == 1;
    r.taxDecimals = s.taxDecimals;
    r.trading = trading;
    return r;
}

double RoundDec(double value, int decimals) { return kv::Val(FormatDec(value, decimals)); }

// Under the default rounding mode a half goes to the even rupee: 2.5 gives 2 and 3.5 gives 4.
double WholeRupees(double value) { return std::nearbyint(value); }

void CalcLine(SalesLine& line, int column, const LineRules& rules) {
    const double f = line.unitFactor;
    // A line with a unit factor is worked out on the rate of one unit, to the
    // paisa; the line keeps its typed rate.
    const double q = line.qty, r = f > 0 ? Round2(line.rate / f) : line.rate;
    const Start start = StartOf(column);

    if (start == Start::Discount) {
        const double d = line.discRate;
        // With a unit factor discRate is money and is divided like the rate: 24 pieces, 6 off and
        // a factor of 12 give 12. Otherwise it is a percentage: 10 at 50 less 5% gives 25.
        line.discVal = Round2(f > 0 ? q * (d / f) : q * r * d / 100);
    }
    if (start <= Start::Added) {
        double av = 0;
        // When the mode computes nothing, the added value already in the line stays and still
        // counts below.
        if (AddedValue(rules.addedMode, line.addRate, q, r, av)) line.addVal = Round2(av);
    }
    if (start <= Start::Duty) {
        const double av = line.addVal, dv = line.discVal, m = line.mrp;
        const double plusAv = rules.addedInExcise ? av : 0;
        const double lessDv = f > 0 ? 0 : dv;
        if (rules.exciseOnMrp == 0) {
            line.assVal = Round2(q * r + plusAv - lessDv);
        } else if (rules.exciseOnMrp == 1) {
            const double p = rules.mrpPercent;
            // With a percentage and no unit factor the MRP is abated first: 10 at an MRP of 100
            // less 40% give 600, and neither added value nor discount enters.
            line.assVal = Round2(f <= 0 && p > 0 ? q * (m - m * p / 100) : q * m + plusAv - lessDv);
        }
        // A duty value typed into its cell is kept, as the other typed values are.
        const double duty = column == kExVal ? line.exVal
                            : rules.trading  ? q * line.exPerUnit
                                             : line.assVal * line.exRate / 100;
        DutiesFrom(line, duty, rules);
    }

    const double plusAv = rules.addedInTax ? line.addVal : 0;
    const double lessDv = f > 0 ? 0 : line.discVal;
    // A trading line still carries its duty figures, but they are not added to its amount.
    const double duties = rules.trading ? 0 : Duties(line);
    const double goods = q * r + line.packFwd + plusAv - lessDv + duties;
    if (start <= Start::Tax) line.taxVal = RoundDec(Round2(goods) * line.taxRate / 100, rules.taxDecimals);
    line.amount = Round2(goods + line.taxVal);
}

std::vector<int> CalcWrites(int column, const LineRules& rules) {
    const Start start = StartOf(column);
    std::vector<int> written;
    if (start == Start::Discount) written.push_back(kDiscVal);
    if (start <= Start::Added && rules.addedMode >= 1 && rules.addedMode <= 3) written.push_back(kAddVal);
    if (start <= Start::Duty) {
        if (rules.exciseOnMrp == 0 || rules.exciseOnMrp == 1) written.push_back(kAssVal);
        // Listed even when kExVal was the cell edited, because its value passes through the duty
        // rounding.
        written.insert(written.end(), {kExVal, kECessVal, kHECessVal});
    }
    if (start <= Start::Tax) written.push_back(kTaxVal);
    written.push_back(kAmount);
    return written;
}

// Recalculates from the duty stage on, so discounts and added values stand.
void SetDutyRate(std::vector<SalesLine>& lines, double rate, const LineRules& rules) {
    for (SalesLine& l : lines) {
        l.exRate = Round2(rate);
        CalcLine(l, kExRate, rules);
    }
}

bool OverPending(const SalesBill& bill, const SalesLine& line, double qty) {
    // Issuing exactly the pending quantity is allowed: with 40 pending, 40 passes and 41 is over.
    return bill.head.status == "2" && qty > line.pendingQty;
}

bool RateChangedWithoutRemark(const SalesBill& bill, const SalesLine& line) {
    if (line.prdId == 0 || !(bill.head.status == "2" || bill.dcKey > 0)) return false;
    // A remark of blanks counts as none.
    return line.rate != line.refRate && kv::Trim(line.remark).empty();
}

double StockFigure(const db::Connection& cnTrn, int newId, int oldId, const SalesBill& bill, long prdId,
                   std::size_t skipLine) {
    // What the bill's other lines take of the same product; the line asked about is left out so
    // that its own quantity is not counted against it.
    double others = 0;
    for (std::size_t i = 0; i < bill.lines.size(); ++i)
        if (i != skipLine && bill.lines[i].prdId == prdId) others += bill.lines[i].qty;
    return StockForIssue(cnTrn, static_cast<std::int16_t>(newId), static_cast<std::int16_t>(oldId),
                         bill.head.docDate, prdId, bill.keys.sf1Id, others);
}

// Gives one figure per bill line, in the order of the lines, repeated products included.
std::vector<double> StockFigures(const db::Connection& cnTrn, int newId, int oldId, const SalesBill& bill) {
    std::vector<std::int64_t> products;
    for (const SalesLine& l : bill.lines) products.push_back(l.prdId);
    // unique drops just neighbouring duplicates, so the list has to be sorted first.
    std::sort(products.begin(), products.end());
    products.erase(std::unique(products.begin(), products.end()), products.end());
    StockOfProducts closing;
    try {
        closing = GetStocks(bill.head.docDate, bill.head.docDate, products, cnTrn, "CL",
                            static_cast<std::int16_t>(newId), static_cast<std::int16_t>(oldId));
    } catch (const db::Error&) {
        // Line by line, each failing read with its box, as the lookup of one line has it.
        std::vector<double> figures;
        for (std::size_t i = 0; i < bill.lines.size(); ++i)
            figures.push_back(StockFigure(cnTrn, newId, oldId, bill, bill.lines[i].prdId, i));
        return figures;
    }
    // What an edited bill's saved stock movement already took out, by product.
    std::map<std::int64_t, double> saved;
    // The closing stock is already lower by this bill's earlier save, which must be given back.
    // The date limit matches the closing date: a movement dated later was not deducted and is not
    // returned.
    if (bill.keys.sf1Id > 0) {
        db::Recordset rs;
        for (rs.Open(cnTrn,
                     "SELECT SF2.PrdId, COALESCE(SUM(SF2.Qty), 0) FROM SF1 INNER JOIN SF2 ON SF2.SF1Id = "
                     "SF1.SF1Id WHERE SF1.SF1Id = ? AND substr(SF1.DocDate, 1, 10) <= ? GROUP BY SF2.PrdId",
                     {bill.keys.sf1Id, bill.head.docDate.ToIso().substr(0, 10)});
             !rs.Eof(); rs.MoveNext())
            saved[rs[0].ToLong()] = rs[1].ToDouble();
    }
    const auto of = [](const std::map<std::int64_t, double>& m, std::int64_t key) {
        const auto it = m.find(key);
        return it == m.end() ? 0.0 : it->second;
    };
    std::vector<double> figures;
    for (std::size_t line = 0; line < bill.lines.size(); ++line) {
        const long prdId = bill.lines[line].prdId;
        // With a closing stock of 70, another line taking 10 and 30 saved earlier, this line may
        // draw on 90.
        double stock = of(closing, prdId);
        for (std::size_t i = 0; i < bill.lines.size(); ++i)
            if (i != line && bill.lines[i].prdId == prdId) stock -= bill.lines[i].qty;
        if (bill.keys.sf1Id > 0) stock += of(saved, prdId);
        figures.push_back(stock);
    }
    return figures;
}

std::string StockText(const std::string& who, double stock, double qty) {
    return "The balance qty of " + who + " is " + kv::NumberToText(stock) + " and you are issuing " +
           kv::NumberToText(qty);
}

}  // namespace sales
