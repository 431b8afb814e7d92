// The footer of a sales bill worked out from its lines by the box touched last.
#include <gtest/gtest.h>

#include <cmath>

#include "rules/Rounding.h"
#include "sales/Footer.h"
#include "sales/LineCalc.h"
#include "shell/LibFun01.h"

using namespace sales::foot;

namespace {

sales::SalesBill BillOf(std::initializer_list<double> amounts) {
    sales::SalesBill b;
    for (double a : amounts) {
        sales::SalesLine line;
        line.amount = sales::Round2(a);
        b.lines.push_back(line);
    }
    b.lines.emplace_back();  // the empty entry row adds nothing
    return b;
}

sales::FooterRules RoundBy(double step, int style) {
    sales::FooterRules r;
    r.round = [=](double net) {
        const double whole = std::floor(net);
        return whole + RoundToStep(step, net - whole, style);
    };
    return r;
}

std::string S(double v) { return FormatDec(v, 2); }

}  // namespace

TEST(SalesFooter, DiscountAddAndLessOtherFollowTheBoxTouchedLast) {
    sales::SalesBill b = BillOf({1000, 500});
    const sales::FooterRules plain;
    b.discRate = 10;
    sales::CalcFooter(b, kFullRecompute, plain);
    EXPECT_EQ(S(b.gross), "1500.00");
    EXPECT_EQ(S(b.discVal), "150.00");
    EXPECT_EQ(S(b.subTot1), "1350.00");
    EXPECT_EQ(S(b.net), "1350.00");
    EXPECT_EQ(S(b.roundOff), "0.00");

    b.surRate = 5;
    sales::CalcFooter(b, kSurRate, plain);
    EXPECT_EQ(S(b.surVal), "67.50");
    EXPECT_EQ(S(b.net), "1417.50");

    b.lessOthRate = 2;
    sales::CalcFooter(b, kLessOthRate, plain);
    EXPECT_EQ(S(b.lessOthVal), "28.35");
    EXPECT_EQ(S(b.net), "1389.15");

    // A key in the grid: under VAT the add other follows the VAT value (rate 0 here).
    b.lessOthRate = 0;
    b.lessOthVal = 0;
    sales::CalcFooter(b, kFullRecompute, plain);
    EXPECT_EQ(S(b.surVal), "0.00");
    EXPECT_EQ(S(b.net), "1350.00");

    b.discVal = 300;
    sales::CalcFooter(b, kDiscVal, plain);
    EXPECT_EQ(S(b.discRate), "20.00");
    EXPECT_EQ(S(b.surVal), "60.00");  // the add other follows the discount
    EXPECT_EQ(S(b.net), "1260.00");
    // So do the sub-totals, typed by rate or by value.
    EXPECT_EQ(S(b.subTot1), "1200.00");
    EXPECT_EQ(S(b.subTot2), "1200.00");
    b.discRate = 10;
    sales::CalcFooter(b, kDiscRate, plain);
    EXPECT_EQ(S(b.subTot1), "1350.00");
    b.packVal = 20;
    sales::CalcFooter(b, kPackVal, plain);
    EXPECT_EQ(S(b.subTot1), "1370.00");
    EXPECT_EQ(S(b.net), "1417.50") << "packing stays out of the net";
}

// A discount typed as a value holds through the full recompute of a line
// edit, typed now or shown again from its saved value and rounded rate.
TEST(SalesFooter, ATypedDiscountValueHoldsThroughEveryRecompute) {
    struct Case {
        double gross, typed;
        const char* rate;
        const char* net;
    };
    for (const Case& c : {Case{99999, 1, "0.00", "99998.00"}, {24490.02, 12245, "50.00", "12245.02"}}) {
        sales::SalesBill b = BillOf({c.gross});
        b.discVal = c.typed;
        sales::CalcFooter(b, kDiscVal, {});
        EXPECT_EQ(S(b.discRate), c.rate) << c.gross;
        sales::CalcFooter(b, kFullRecompute, {});
        EXPECT_EQ(S(b.discVal), S(c.typed)) << c.gross;
        EXPECT_EQ(S(b.net), c.net) << c.gross;

        sales::SalesBill saved = BillOf({c.gross});
        saved.discRate = b.discRate, saved.discVal = b.discVal;
        sales::CalcLoadedFooter(saved, {});
        sales::CalcFooter(saved, kFullRecompute, {});
        EXPECT_EQ(S(saved.net), c.net) << "shown again, " << c.gross;
    }
    // A typed rate still gives its value when the lines change.
    sales::SalesBill b = BillOf({1000});
    b.discRate = 10;
    sales::CalcFooter(b, kDiscRate, {});
    b.lines.front().amount = 2000.00;
    sales::CalcFooter(b, kFullRecompute, {});
    EXPECT_EQ(S(b.discVal), "200.00");
}

TEST(SalesFooter, RatesDerivedFromValuesStayWhenTheirBaseIsZero) {
    sales::SalesBill b = BillOf({});
    b.discRate = 7;
    b.discVal = 50;
    sales::CalcFooter(b, kDiscVal, {});
    EXPECT_EQ(S(b.discRate), "7.00");
    b.discVal = 0;
    b.surRate = 3;
    b.surVal = 9;
    sales::CalcFooter(b, kSurVal, {});
    EXPECT_EQ(S(b.surRate), "3.00");
    // Without a footer excise a typed E.T. value changes nothing.
    b = BillOf({100});
    b.etRate = 2;
    b.etVal = 4;
    sales::CalcFooter(b, kETVal, {});
    EXPECT_EQ(S(b.etRate), "2.00");
}

TEST(SalesFooter, TaxesPackingAndTransitInsuranceNeverEnterTheNet) {
    sales::SalesBill b = BillOf({1000});
    b.sTaxRate = 12.5;
    b.totRate = 2;
    b.packRate = 3;
    b.packVal = 30;
    b.insurance = 100;
    sales::FooterMemory memory = sales::FreshFooterMemory();
    sales::CalcFooter(b, kFullRecompute, {}, &memory);
    EXPECT_EQ(S(b.subTot1), "1030.00");
    EXPECT_EQ(S(b.subTot2), "1030.00");
    EXPECT_EQ(S(b.sTaxVal), "128.75");
    EXPECT_EQ(S(b.totVal), "20.60");
    EXPECT_EQ(S(b.net), "1100.00");  // gross plus insurance only
    EXPECT_EQ(memory[kSTaxVal], 128.75);
    EXPECT_EQ(memory[kTotVal], 20.6);
    EXPECT_EQ(memory[kDiscRate], -1);  // not written, not remembered

    // Tax on 50 % of sub-total II.
    sales::FooterRules half;
    half.taxOnGiven = true;
    b.taxOn = 50;
    sales::CalcFooter(b, kFullRecompute, half);
    EXPECT_EQ(S(b.sTaxVal), "64.38");

    // C.S.T. chosen: the VAT value is nothing, A.O. on sub-total II.
    b.cst = true;
    b.aoRate = 4;
    sales::CalcFooter(b, kFullRecompute, {});
    EXPECT_EQ(S(b.sTaxVal), "0.00");
    EXPECT_EQ(S(b.aoVal), "41.20");
    EXPECT_EQ(S(b.net), "1100.00");
}

TEST(SalesFooter, ATypedTaxRateGivesItsValue) {
    // 1000 less 10 % discount: sub-total II 900.
    struct Case {
        const char* name;
        bool cst, taxOnGiven;
        int code;
        const char* vat;
        const char* ao;
    } const cases[] = {
        {"VAT rate", false, false, kSTaxRate, "112.50", "0.00"},
        {"VAT rate on half the sub-total", false, true, kSTaxRate, "56.25", "0.00"},
        {"C.S.T. rate", true, false, kAORate, "0.00", "112.50"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sales::SalesBill b = BillOf({1000});
        b.discRate = 10;
        b.cst = c.cst;
        sales::FooterRules rules;
        rules.taxOnGiven = c.taxOnGiven;
        b.taxOn = 50;
        sales::CalcFooter(b, kFullRecompute, rules);
        (c.cst ? b.aoRate : b.sTaxRate) = 12.5;
        sales::CalcFooter(b, c.code, rules);
        EXPECT_EQ(S(b.sTaxVal), c.vat);
        EXPECT_EQ(S(b.aoVal), c.ao);
        EXPECT_EQ(S(b.net), "900.00");  // the footer tax stays out of the net
    }
}

TEST(SalesFooter, NetRoundedByTheCompanyRounding) {
    struct Case {
        double step;
        int style;
        double net;
        const char* rounded;
        const char* roundOff;
    };
    const Case cases[] = {
        {1.0, kFullRounding, 1417.25, "1418.00", "0.75"},
        {0.5, kHalfRounding, 1417.25, "1417.50", "0.25"},
        {0.5, kHalfRounding, 1417.24, "1417.00", "-0.24"},
    };
    for (const Case& c : cases) {
        sales::SalesBill b = BillOf({c.net});
        sales::CalcFooter(b, kFullRecompute, RoundBy(c.step, c.style));
        EXPECT_EQ(S(b.net), c.rounded) << c.net;
        EXPECT_EQ(S(b.roundOff), c.roundOff) << c.net;
    }
}

// A saved bill's footer comes back as it was saved, whichever tax option and
// however its values were typed; only the sums follow from the lines.
TEST(SalesFooter, ASavedFooterComesBackAsSaved) {
    struct Case {
        const char* what;
        std::initializer_list<double> lines;
        bool cst;
        double discRate, discVal, surRate, surVal;
        const char* net;
    };
    const Case cases[] = {
        {"add other 5 % under C.S.T.", {1000}, true, 0, 0, 5, 50, "1050.00"},
        {"less 10 %, plus 5 %, C.S.T.", {1000, 500}, true, 10, 150, 5, 67.5, "1417.50"},
        {"a discount typed as a value", {99999}, false, 0, 1, 0, 0, "99998.00"},
    };
    for (const Case& c : cases) {
        sales::SalesBill b = BillOf(c.lines);
        b.cst = c.cst;
        b.discRate = c.discRate, b.discVal = c.discVal, b.surRate = c.surRate, b.surVal = c.surVal;
        b.packVal = 25;  // packing never enters the net
        auto memory = sales::FreshFooterMemory();
        sales::CalcLoadedFooter(b, {}, &memory);
        EXPECT_EQ(S(b.net), c.net) << c.what;
        EXPECT_EQ(S(b.discVal), S(c.discVal)) << c.what;
        EXPECT_EQ(S(b.subTot1), S(b.gross - c.discVal + 25)) << c.what;
        EXPECT_EQ(memory[kSurVal], c.surVal) << c.what;
    }

    // An edit under C.S.T. keeps the add other that its rate gave; a rate of 0,
    // as choosing C.S.T. sets, takes it away.
    sales::SalesBill b = BillOf({1000});
    b.cst = true;
    b.surRate = 5;
    b.surVal = 50;
    sales::CalcFooter(b, kFullRecompute, {});
    EXPECT_EQ(S(b.net), "1050.00");
    b.surRate = 0;
    sales::CalcFooter(b, kFullRecompute, {});
    EXPECT_EQ(S(b.net), "1000.00");
}
