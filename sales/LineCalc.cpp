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

std::string Money(double v) { return FormatDec(v, 2); }
// A value as the two-decimal text reads back.
double Round2(double v) { return kv::Val(Money(v)); }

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
            return Start::Amount;
    }
}

// The added value by the mode; false when the mode computes none.
bool AddedValue(int mode, double a, double q, double r, double& av) {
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

void WriteDuty(SalesLine& line, int c, double v, const LineRules& rules) {
    line.Set(c, Money(rules.roundExcise ? WholeRupees(v) : v));
}

void DutiesFrom(SalesLine& line, double duty, const LineRules& rules) {
    WriteDuty(line, kExVal, duty, rules);
    const double xd = line.Num(kExVal);
    WriteDuty(line, kECessVal, xd * line.Num(kECessRate) / 100, rules);
    WriteDuty(line, kHECessVal, xd * line.Num(kHECessRate) / 100, rules);
}

double Duties(const SalesLine& line) { return line.Num(kExVal) + line.Num(kECessVal) + line.Num(kHECessVal); }

}  // namespace

LineRules RulesOf(const BillSettings& s, bool trading, double mrpPercent) {
    LineRules r;
    r.addedMode = s.addedMode;
    r.addedInExcise = s.addedNotInExcise == 0;
    r.addedInTax = s.addedNotInTax == 0;
    r.exciseOnMrp = s.exciseOnMrp;
    r.mrpPercent = mrpPercent;
    r.roundExcise = s.roundExcise == 1;
    r.taxDecimals = s.taxDecimals;
    r.trading = trading;
    return r;
}

double WholeRupees(double value) { return std::nearbyint(value); }

void CalcLine(SalesLine& line, int column, const LineRules& rules) {
    const std::string remembered = line.Text(kRate);
    const double typedRate = line.Num(kRate);
    const double f = line.Num(kUnitFactor);
    if (f > 0) line.Set(kRate, Money(typedRate / f));

    const double q = line.Num(kQty), r = line.Num(kRate);
    const Start start = StartOf(column);

    if (start == Start::Discount) {
        const double d = line.Num(kDiscRate);
        line.Set(kDiscVal, Money(f > 0 ? q * (d / f) : q * r * d / 100));
    }
    if (start <= Start::Added) {
        double av = 0;
        if (AddedValue(rules.addedMode, line.Num(kAddRate), q, r, av)) line.Set(kAddVal, Money(av));
    }
    if (start <= Start::Duty) {
        const double av = line.Num(kAddVal), dv = line.Num(kDiscVal), m = line.Num(kMrp);
        const double plusAv = rules.addedInExcise ? av : 0;
        const double lessDv = f > 0 ? 0 : dv;
        if (rules.exciseOnMrp == 0) {
            line.Set(kAssVal, Money(q * r + plusAv - lessDv));
        } else if (rules.exciseOnMrp == 1) {
            const double p = rules.mrpPercent;
            line.Set(kAssVal, Money(f <= 0 && p > 0 ? q * (m - m * p / 100) : q * m + plusAv - lessDv));
        }
        // A duty value typed into its cell is kept, as the other typed values are.
        const double duty = column == kExVal ? line.Num(kExVal)
                            : rules.trading  ? q * line.Num(kExPerUnit)
                                             : line.Num(kAssVal) * line.Num(kExRate) / 100;
        DutiesFrom(line, duty, rules);
    }

    const double plusAv = rules.addedInTax ? line.Num(kAddVal) : 0;
    const double lessDv = f > 0 ? 0 : line.Num(kDiscVal);
    const double duties = rules.trading ? 0 : Duties(line);
    const double goods = q * r + line.Num(kPackFwd) + plusAv - lessDv + duties;
    if (start <= Start::Tax) {
        const double base = Round2(goods);
        line.Set(kTaxVal, FormatDec(base * line.Num(kTaxRate) / 100, rules.taxDecimals));
    }
    line.Set(kAmount, Money(goods + line.Num(kTaxVal)));

    if (f > 0) line.Set(kRate, kv::NumberToText(kv::Val(remembered)));
}

void SetDutyRate(std::vector<SalesLine>& lines, double rate, const LineRules& rules) {
    for (SalesLine& l : lines) {
        l.Set(kExRate, Money(rate));
        CalcLine(l, kExRate, rules);
    }
}

bool OverPending(const SalesBill& bill, const SalesLine& line, double qty) {
    return bill.head.status == "2" && qty > line.Num(kPendingQty);
}

bool RateChangedWithoutRemark(const SalesBill& bill, const SalesLine& line) {
    if (line.Num(kPrdId) == 0 || !(bill.head.status == "2" || bill.dcKey > 0)) return false;
    return line.Num(kRate) != line.Num(kRefRate) && kv::Trim(line.Text(kRemark)).empty();
}

double StockFigure(const db::Connection& cnTrn, int newId, int oldId, const SalesBill& bill, long prdId,
                   std::size_t skipLine) {
    double others = 0;
    for (std::size_t i = 0; i < bill.lines.size(); ++i)
        if (i != skipLine && bill.lines[i].Key(kPrdId) == prdId) others += bill.lines[i].Num(kQty);
    return StockForIssue(cnTrn, static_cast<std::int16_t>(newId), static_cast<std::int16_t>(oldId),
                         bill.head.docDate, prdId, bill.keys.sf1Id, others);
}

std::vector<double> StockFigures(const db::Connection& cnTrn, int newId, int oldId, const SalesBill& bill) {
    std::vector<std::int64_t> products;
    for (const SalesLine& l : bill.lines) products.push_back(l.Key(kPrdId));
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
            figures.push_back(StockFigure(cnTrn, newId, oldId, bill, bill.lines[i].Key(kPrdId), i));
        return figures;
    }
    // What an edited bill's saved stock movement already took out, by product.
    std::map<std::int64_t, double> saved;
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
        const long prdId = bill.lines[line].Key(kPrdId);
        double stock = of(closing, prdId);
        for (std::size_t i = 0; i < bill.lines.size(); ++i)
            if (i != line && bill.lines[i].Key(kPrdId) == prdId) stock -= bill.lines[i].Num(kQty);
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
