// The bill-wise view's columns and rows, worked out from plain lines.
#include <gtest/gtest.h>

#include "tax/CustomTax.h"
#include "tax/TaxViews.h"

namespace {

using tax::TaxLine;

struct Seed {
    long spId;
    const char* code;
    double taxRate, qty, rate, tax, edRate = 0;
};

std::vector<TaxLine> Lines(std::initializer_list<Seed> seeds, int docId = 2) {
    std::vector<TaxLine> lines;
    for (const Seed& s : seeds) {
        TaxLine l;
        l.spId = s.spId;
        l.docId = docId;
        l.docDate = kv::Date::FromYmd(2024, 4, 5);
        l.docPref = "S/";
        l.docNo = s.spId;
        l.prdExt5 = s.code;
        l.sTax1Rate = s.taxRate;
        l.qty = s.qty;
        l.rate = s.rate;
        l.sTax1Val = s.tax;
        l.edRate = s.edRate;
        l.addOthVal = 10;
        l.lessOthVal = 5;
        l.roundUp = 0.5;
        l.act1Id = 31;
        l.act2Id = 32;
        lines.push_back(l);
    }
    return lines;
}

tax::TaxSwitches AllOn() {
    tax::TaxSwitches s;
    for (auto& v : s.value) v = 1;
    return s;
}

tax::TaxSwitches Only(std::initializer_list<const char*> on) {
    tax::TaxSwitches s;
    for (const char* c : on) s.Set(c, 1);
    return s;
}

// The cell under a heading and sub-heading in a row; "?" when there is no such column.
std::string At(const tax::TaxList& list, const tax::ListRow& row, const std::string& heading,
               const std::string& sub = "") {
    for (std::size_t i = 1; i < list.columns.size(); ++i)
        if (list.columns[i].heading == heading && (sub.empty() || list.rows[0].cells[i - 1].text == sub))
            return row.cells[i - 1].text;
    return "?";
}

std::vector<std::string> Headings(const tax::TaxList& list) {
    std::vector<std::string> h;
    for (const auto& c : list.columns) h.push_back(c.heading);
    return h;
}

tax::PartyBook NoParties() { return {}; }

TEST(BillRows, RatesKindsAndNet) {
    const auto lines = Lines({{1, "1", 4, 1, 100, 4},
                              {1, "1", 4, 2, 50, 4},
                              {1, "1", 12.5, 1, 80, 10},
                              {1, "1", 13.5, 1, 10, 1.35},
                              {1, "1", 1, 1, 10, 0.1},
                              {1, "2", 0, 1, 30, 0},
                              {1, "2", 2, 1, 20, 0.4},
                              {1, "3", 4, 1, 5, 0.2}});
    const tax::TaxList list = tax::BillWiseList(lines, AllOn(), {}, NoParties());
    ASSERT_EQ(list.rows.size(), 3u);
    const tax::ListRow& bill = list.rows[1];
    EXPECT_EQ(bill.text, "1");
    EXPECT_EQ(At(list, bill, "VAT 4%", "Basic"), "200.00");
    EXPECT_EQ(At(list, bill, "VAT 4%", "Value"), "8.00");
    EXPECT_EQ(At(list, bill, "VAT 12.5%", "Basic"), "80.00");
    EXPECT_EQ(At(list, bill, "VAT Oth", "Basic"), "20.00");
    EXPECT_EQ(At(list, bill, "VAT Oth", "Value"), "1.45");
    EXPECT_EQ(At(list, bill, "CST", "Basic"), "50.00");
    EXPECT_EQ(At(list, bill, "CST", "Value"), "0.40");
    EXPECT_EQ(At(list, bill, "Amount"), "355.00");
    EXPECT_EQ(At(list, bill, "Total Tax"), "20.05");
    // The line amounts and the footer: 355 + 20.05 + 10 + 0.5 - 5.
    EXPECT_EQ(At(list, bill, "Net Amount"), "380.55");
    EXPECT_EQ(At(list, bill, "Service Tax", "Percentage"), "0.00");
    const tax::ListRow& total = list.rows[2];
    EXPECT_EQ(total.text, "Total");
    EXPECT_TRUE(total.bold);
    EXPECT_EQ(At(list, total, "CST", "Basic"), "50.00");
    EXPECT_EQ(At(list, total, "Date"), " ");
}

TEST(BillRows, ExciseAverageOfEachBillAndOfTheBills) {
    const auto lines = Lines({{1, "1", 0, 1, 1, 0, 16},
                              {1, "1", 0, 1, 1, 0, 16},
                              {1, "1", 0, 1, 1, 0, 8},
                              {2, "1", 0, 1, 1, 0, 12},
                              {3, "1", 0, 1, 1, 0, 14}});
    const tax::TaxList list = tax::BillWiseList(lines, Only({"ExciseDPer"}), {}, NoParties());
    ASSERT_EQ(list.rows.size(), 5u);
    EXPECT_EQ(list.rows[1].cells[0].text, "13.33");
    EXPECT_EQ(list.rows[2].text, "2");
    EXPECT_EQ(list.rows[3].text, "3");
    EXPECT_EQ(list.bills, 3);
    // (13.333 + 12 + 14) / 3.
    EXPECT_EQ(list.rows[4].cells[0].text, "13.11");

    const tax::TaxList two = tax::BillWiseList(Lines({{2, "1", 0, 1, 1, 0, 12}, {3, "1", 0, 1, 1, 0, 14}}),
                                               Only({"ExciseDPer", "TotQty"}), {}, NoParties());
    EXPECT_EQ(two.rows.back().cells[0].text, "2.00");
    EXPECT_EQ(two.rows.back().cells[1].text, "13.00");
}

TEST(BillRows, EmptyPeriodAndNoSwitches) {
    const tax::TaxList empty = tax::BillWiseList(std::vector<TaxLine>{}, AllOn(), {}, NoParties());
    ASSERT_EQ(empty.rows.size(), 2u);
    EXPECT_EQ(empty.rows[0].text, " ");
    EXPECT_EQ(At(empty, empty.rows[1], "Net Amount"), "0.00");
    EXPECT_EQ(At(empty, empty.rows[0], "Amount"), " ");
    EXPECT_FALSE(empty.rows[0].cells[8].bold);  // "Amount"
    EXPECT_TRUE(empty.rows[0].cells[9].bold);

    const tax::TaxList none = tax::BillWiseList(Lines({{1, "1", 4, 1, 1, 0}, {2, "1", 4, 1, 1, 0}}),
                                                tax::TaxSwitches{}, {}, NoParties());
    ASSERT_EQ(none.columns.size(), 1u);
    EXPECT_EQ(none.columns[0].heading, "Sr.No.");
    EXPECT_EQ(none.columns[0].width, 0);
    ASSERT_EQ(none.rows.size(), 4u);
    EXPECT_EQ(none.rows[2].text, "2");
    EXPECT_EQ(none.rows[3].text, "Total");
}

TEST(BillRows, PartyBillColumnsByOptionAndMarketCharges) {
    auto lines = Lines({{1, "1", 4, 1, 100, 4}}, 170);
    lines[0].billNo = " INV-7 ";
    const auto sw = Only({"BillNo", "BillNoNew", "BillDate", "MFee", "Hamali", "Levi"});
    EXPECT_EQ(Headings(tax::BillWiseList(lines, sw, {.option = 1}, NoParties())),
              (std::vector<std::string>{"Sr.No.", "Doc No"}));
    const tax::TaxList purchase =
        tax::BillWiseList(lines, sw, {.option = 2, .marketCharges = true}, NoParties());
    EXPECT_EQ(Headings(purchase), (std::vector<std::string>{"Sr.No.", "Doc No", "Bill No", "Bill Date",
                                                            "MFee", "Hamali", "Levi"}));
    // A purchase without its bill date keeps its cells under their headings.
    EXPECT_EQ(purchase.rows[1].cells[1].text, "INV-7");
    EXPECT_EQ(purchase.rows[1].cells[2].text, "");
    EXPECT_EQ(purchase.rows[1].cells[3].text, "0.00");
    lines[0].billDate = kv::Date::FromYmd(2024, 3, 30);
    EXPECT_EQ(tax::BillWiseList(lines, sw, {.option = 6}, NoParties()).rows[1].cells[2].text, "30-Mar-2024");
    EXPECT_TRUE(tax::ShowsMarketCharges(std::string(44, '0') + "1"));
    EXPECT_FALSE(tax::ShowsMarketCharges(std::string(44, '0')));
}

TEST(BillRows, Rg1ColumnsAndHeading) {
    auto lines = Lines({{1, "1", 0, 2, 100, 0}}, 165);
    lines[0].edVal = 16;
    const tax::TaxList list = tax::BillWiseList(lines, tax::Rg1Switches(), {.rg1 = true}, NoParties());
    EXPECT_EQ(Headings(list),
              (std::vector<std::string>{"Sr.No.", "Bill No", "Bill Date", "Party", "Total Qty", "Excise Duty",
                                        "Excise Duty", "Ecess", "HSE Cess"}));
    EXPECT_EQ(list.rows[1].cells[0].text, "S/1");
    EXPECT_EQ(list.rows[1].cells[1].text, "05-Apr-2024");
    EXPECT_EQ(list.rows[1].cells[5].text, "16.00");

    tax::TaxCriteria c{.from = kv::Date::FromYmd(2008, 4, 1), .to = kv::Date::FromYmd(2009, 3, 31)};
    c.rg1 = true;
    EXPECT_EQ(tax::TaxViewHeading(c), "RG-1 Report From :- 01-Apr-2008  TO :- 31-Mar-2009");
    c.rg1 = false;
    c.option = 4;
    EXPECT_EQ(tax::TaxViewHeading(c),
              "Tax Summery Report of Purchase Return From :- 01-Apr-2008  TO :- 31-Mar-2009");
}

TEST(BillRows, PartyOfKindOneAndAReturnShowsPositive) {
    tax::PartyBook parties;
    const tax::TaxList trading =
        tax::BillWiseList(Lines({{1, "1", 4, 1, 100, 4}}, 1), Only({"party"}), {}, parties);
    EXPECT_EQ(trading.rows[1].cells[0].text, "");
    const tax::TaxList ret =
        tax::BillWiseList(Lines({{1, "1", 4, 1, 100, 4}}, 11), Only({"NetAmt"}), {}, parties);
    EXPECT_EQ(ret.rows[1].cells[0].text, "109.50");
}

}  // namespace

namespace {

TEST(LineColumns, OnePlaceForHamaliOrTransportAndBoldSubHeadings) {
    const auto sw =
        Only({"DocDate", "BillNoNew", "Rate", "Disc1Rate", "AddPer", "Hamali", "TransVal", "Pack"});
    const tax::TaxList sales = tax::LineWiseFrame(sw, {.option = 1});
    EXPECT_EQ(Headings(sales), (std::vector<std::string>{"Sr.No.", "Date", "Pack", "Rate", "Discount1",
                                                         "Add Rate", "Transport"}));
    EXPECT_FALSE(sales.rows[0].cells[2].bold);
    EXPECT_TRUE(sales.rows[0].cells[3].bold);
    EXPECT_TRUE(sales.rows[0].cells[4].bold);  // blank, after the first discount's rate
    const tax::TaxList market = tax::LineWiseFrame(sw, {.option = 2, .marketCharges = true});
    EXPECT_EQ(Headings(market), (std::vector<std::string>{"Sr.No.", "Date", "Bill No", "Pack", "Rate",
                                                          "Discount1", "Add Rate", "Hamali"}));
    const tax::ListRow total = tax::LineWiseTotalRow(sw, {.option = 1}, {{"Hamali", 12}, {"Rate", 3}});
    EXPECT_EQ(total.text, "Total");
    const std::vector<std::string> cells = {"", "", "3.00", "0.00", "0.00", "12.00"};
    for (std::size_t i = 0; i < cells.size(); ++i) EXPECT_EQ(total.cells[i].text, cells[i]) << i;
}

}  // namespace

namespace {

// The worked bill: line A 10 x 100 less 50, duty 95, VAT 4 % 41.8; line B 2 x 50 at 0.
std::vector<TaxLine> WorkedBill(long spId = 1, int docId = 2) {
    auto lines = Lines({{spId, "1", 4, 10, 100, 41.8}, {spId, "1", 0, 2, 50, 0}}, docId);
    lines[0].disc1Val = 50;
    lines[0].edVal = 95;
    for (TaxLine& l : lines) {
        l.sTaxType = 1;
        l.roundUp = 0.2;
        l.srNo = static_cast<int>(&l - &lines[0]) + 1;
    }
    return lines;
}

TEST(LineRows, FooterAndNetOnTheBillsFirstLine) {
    const auto sw = Only(
        {"ExciseDBas", "TaxVal", "TaxType", "FTaxType", "FooterAdd", "FooterLess", "RoundAmt", "NetAmt"});
    const tax::TaxList list = tax::LineWiseList(WorkedBill(), sw, {}, NoParties(), {});
    ASSERT_EQ(list.rows.size(), 4u);
    const auto cells = [&](std::size_t r) {
        std::vector<std::string> out;
        for (const auto& c : list.rows[r].cells) out.push_back(c.text);
        return out;
    };
    EXPECT_EQ(Headings(list),
              (std::vector<std::string>{"Sr.No.", "Excise Duty", "Tax Type", "Tax", "Tax Type", "Add Value",
                                        "Less Value", "Round", "Net Amount"}));
    EXPECT_EQ(cells(1), (std::vector<std::string>{"950.00", "VAT", "41.80", "VAT", "10.00", "5.00", "0.20",
                                                  "1192.00"}));
    EXPECT_TRUE(list.rows[1].cells.back().bold);
    EXPECT_EQ(cells(2),
              (std::vector<std::string>{"100.00", "VAT", "0.00", "", "0.00", "0.00", "0.00", "100.00"}));
    EXPECT_FALSE(list.rows[2].cells.back().bold);
    EXPECT_EQ(list.rows[1].text, "1");
    EXPECT_EQ(list.rows[2].text, "2");
    // One addend a row; the net's total the bill's net alone.
    EXPECT_EQ(cells(3),
              (std::vector<std::string>{"1050.00", "", "41.80", "", "10.00", "5.00", "0.20", "1192.00"}));

    // Net switched off: nothing bold.
    const tax::TaxList plain = tax::LineWiseList(WorkedBill(), Only({"TaxVal"}), {}, NoParties(), {});
    for (std::size_t r = 1; r + 1 < plain.rows.size(); ++r)
        for (const auto& c : plain.rows[r].cells) EXPECT_FALSE(c.bold);
}

TEST(LineRows, LabelsBillsPartiesAndTheEmptyPeriod) {
    auto lines = WorkedBill(2);
    auto other = Lines({{1, "2", 2, 1, 200, 4}, {1, "11", 4, 1, 10, 0.4}});
    other[0].sTaxType = 10;
    lines.insert(lines.begin(), other.begin(), other.end());
    const auto sw = Only({"BillNo", "BillNoNew", "BillDate", "TaxType", "FTaxType", "party", "TransVal"});
    const tax::TaxList list = tax::LineWiseList(lines, sw, {.option = 1}, NoParties(), {});
    EXPECT_EQ(Headings(list),
              (std::vector<std::string>{"Sr.No.", "Doc No", "Party", "Tax Type", "Tax Type", "Transport"}));
    ASSERT_EQ(list.rows.size(), 6u);
    EXPECT_EQ(list.rows[1].cells[0].text, "S/1");
    EXPECT_EQ(list.rows[1].cells[2].text, "CST");
    EXPECT_EQ(list.rows[1].cells[3].text, "S.T.");
    EXPECT_EQ(list.rows[1].cells[4].text, "0.00");
    EXPECT_EQ(list.rows[2].cells[2].text, "URD");  // a sales bill's "11"
    EXPECT_EQ(list.rows[3].cells[0].text, "S/2");
    EXPECT_EQ(list.rows[3].cells[3].text, "VAT");

    // A purchase invoice's "11" is VAT (type 1, sales-tax mark).
    tax::PartyBook none;
    auto purchase = Lines({{3, "11", 4, 1, 10, 0.4}}, 170);
    EXPECT_EQ(tax::LineWiseList(purchase, Only({"TaxType"}), {}, none, {}).rows[1].cells[0].text, "VAT");

    const tax::TaxList empty =
        tax::LineWiseList(std::vector<TaxLine>{}, Only({"Pack", "Qty", "NetAmt"}), {}, none, {});
    ASSERT_EQ(empty.rows.size(), 2u);
    EXPECT_EQ(empty.rows[1].text, "Total");
    EXPECT_EQ(empty.rows[1].cells[0].text, "");
    EXPECT_EQ(empty.rows[1].cells[1].text, "0.00");
    EXPECT_EQ(empty.rows[1].cells[2].text, "0.00");
}

TEST(LineRows, MarketChargesFollowOptionFortyFive) {
    const auto sw = Only({"MFee", "Hamali", "TransVal", "Levi"});
    EXPECT_EQ(Headings(tax::LineWiseList(WorkedBill(), sw, {}, NoParties(), {})),
              (std::vector<std::string>{"Sr.No.", "Transport"}));
    const tax::TaxList on = tax::LineWiseList(WorkedBill(), sw, {.marketCharges = true}, NoParties(), {});
    EXPECT_EQ(Headings(on), (std::vector<std::string>{"Sr.No.", "MFee", "Hamali", "Levi"}));
    EXPECT_EQ(on.rows[1].cells[1].text, "0.00");
}

// Two bills: a CST line then a VAT line; a VAT line then a CST line.
std::vector<TaxLine> MixedBills() {
    auto lines = Lines(
        {{1, "2", 2, 1, 100, 2}, {1, "1", 4, 1, 50, 2}, {2, "1", 5, 1, 20, 1}, {2, "2", 2, 1, 10, 0.2}});
    for (TaxLine& l : lines) {
        l.addOthVal = 0;
        l.lessOthVal = 0;
        l.roundUp = 0;
    }
    lines[0].edVal = 7;
    return lines;
}

TEST(CustomBills, AnyLineOfTheTypeListsTheBillAndTheTotalsAreTheRows) {
    const tax::CustomBills vat = tax::CustomTaxBills(MixedBills(), "1");
    ASSERT_EQ(vat.bills.size(), 2u);
    EXPECT_EQ(vat.bills[0].taxVal, 2);
    EXPECT_EQ(vat.bills[0].taxRate, 4);
    EXPECT_DOUBLE_EQ(vat.bills[0].net, 161);  // both lines' amounts
    EXPECT_EQ(vat.bills[1].taxType, 1);
    EXPECT_EQ(vat.bills[1].taxRate, 5);
    EXPECT_DOUBLE_EQ(vat.totals.net, 161 + 31.2);
    EXPECT_DOUBLE_EQ(vat.totals.taxVal, 3);

    const tax::CustomBills lst = tax::CustomTaxBills(MixedBills(), "3");
    EXPECT_TRUE(lst.bills.empty());
    EXPECT_EQ(lst.totals.net, 0);

    const tax::TaxList view = tax::RateWiseList(vat, 2, NoParties());
    EXPECT_EQ(Headings(view),
              (std::vector<std::string>{"Sr.No.", "Date", "Doc No", "Bill No", "Bill Date", "Party", "LST No",
                                        "CST No", "Tax Type", "Tax %", "Tax Value", "Bill Amount"}));
    EXPECT_EQ(view.columns[3].width, 1200);
    EXPECT_EQ(view.columns[8].alignment, 0);
    EXPECT_EQ(view.columns[9].alignment, 1);
    ASSERT_EQ(view.rows.size(), 3u);
    EXPECT_EQ(view.rows[0].text, "1");
    EXPECT_EQ(view.rows[0].cells[7].text, "VAT");
    EXPECT_EQ(view.rows[0].cells[8].text, "4");
    EXPECT_EQ(view.rows[0].cells[10].text, "161.00");
    const tax::ListRow& total = view.rows[2];
    EXPECT_EQ(total.cells[0].text, "Total");
    EXPECT_TRUE(total.cells[0].bold);
    EXPECT_EQ(total.cells[8].text, "");
    EXPECT_EQ(total.cells[9].text, "3.00");
    EXPECT_EQ(total.cells[10].text, "192.20");
    EXPECT_EQ(tax::RateWiseList(vat, 1, NoParties()).columns[4].width, 0);

    const tax::TaxList excise =
        tax::RateWiseList(tax::CustomTaxBills(MixedBills(), "Excise"), 1, NoParties());
    EXPECT_EQ(Headings(excise), (std::vector<std::string>{"Sr.No.", "Date", "Doc No", "Bill No", "Bill Date",
                                                          "Party", "LST No", "CST No", "Excise Basic",
                                                          "Excise Value", "Ecess", "HECess", "Bill Amount"}));
    ASSERT_EQ(excise.rows.size(), 3u);
    EXPECT_EQ(excise.rows[0].cells[8].text, "7.00");
    EXPECT_EQ(excise.rows[2].cells[7].text, "180.00");

    const tax::TaxList none =
        tax::RateWiseList(tax::CustomTaxBills(std::vector<TaxLine>{}, "All Tax"), 1, NoParties());
    ASSERT_EQ(none.rows.size(), 1u);
    EXPECT_EQ(none.rows[0].cells[9].text, "0.00");
    EXPECT_EQ(none.rows[0].cells[10].text, "0.00");
}

}  // namespace
