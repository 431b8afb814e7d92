// The tax registers: the selection, layout, data files and heading an Ok hands
// on, the tax worked back from the definitions, and the dialog walked in a company.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "platform/report/ReportControl.h"
#include "platform/ui/Menu.h"
#include "rules/TaxType.h"
#include "shell/LibFun01.h"
#include "shell/MDIKest.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"
#include "tax/ReverseTax.h"
#include "tax/RptTaxWIP.h"
#include "tax/TaxForms.h"
#include "tax/TaxRegister.h"
#include "tests/support/TestCompany.h"

using namespace ui;
using tax::TaxRegisterBills;
using tax::TaxRegisterKind;
using testing_support::TestCompany;

namespace {

// Baseline criteria for one full financial year. Fields not named here keep their defaults, which
// stand for plain bills, any account, any rate and any tax, so a test sets just what it is about.
tax::TaxRegisterCriteria Year2005(TaxRegisterKind kind) {
    return {.kind = kind,
            .from = kv::Date::FromYmd(2005, 4, 1),
            .to = kv::Date::FromYmd(2006, 3, 31),
            .newId = 1,
            .oldId = 1,
            .accountText = "All Account",
            .taxText = "All taxes"};
}

// The whole text is compared, so the order of the clauses and their spacing count too, even the
// missing blank before the first "and". Bill-wise, the rate comes from the bill and falls back to
// the line's rate when the bill has 0.
TEST(TaxRegisterSelection, EveryFilterInItsPlace) {
    auto sales = Year2005(TaxRegisterKind::SalesBillWise);
    sales.actId = 7;
    sales.rateText = "12.5";
    sales.taxCode = 1;
    sales.taxOnText = "4";
    EXPECT_EQ(
        tax::TaxRegisterSelection(sales),
        "{Sp.DocDate} >= date(2005,04,01)and {Sp.DocDate} <= date(2006,03,31) and {SP.DocId} In [165] and "
        "{SP.NewId} = 1 and {SP.OldId} = 1 And {Sp.Act2Id} = 7 and iif({SP.STaxRate} = 0, {SPDet.STax1Rate}, "
        "{SP.STaxRate}) = 12.5 and Trim({SP.STaxType}) = '1' and {SP.AmtRct} = 4");

    // Same filters, other kind: the product-wise register adds the join from bill to line, takes
    // the rate from the line alone, and gets the tax code by passing the line's PrdExt5 through
    // taxtype.
    auto purchase = sales;
    purchase.kind = TaxRegisterKind::PurchaseProductWise;
    EXPECT_EQ(
        tax::TaxRegisterSelection(purchase),
        "{Sp.DocDate} >= date(2005,04,01)and {Sp.DocDate} <= date(2006,03,31) and {SP.SPId} = "
        "{SPDet.SPId} and {SP.DocId} In [170] and {SP.NewId} = 1 and {SP.OldId} = 1 And {Sp.Act2Id} = 7 "
        "and {SPDet.STax1Rate} = 12.5 and taxtype({SP.DocId}, {SPDet.PrdExt5}) = '1' and {SP.AmtRct} = 4");

    // Bill-wise, no tax is stored either as an empty code or as '0', so both are accepted, in
    // brackets so that the "or" does not swallow the other filters. Product-wise, only the empty
    // result of taxtype counts.
    sales.taxCode = purchase.taxCode = tax::kNoTax;
    EXPECT_NE(tax::TaxRegisterSelection(sales).find(
                  " and (Trim({SP.STaxType}) = '' or Trim({SP.STaxType}) = '0') and"),
              std::string::npos);
    EXPECT_NE(tax::TaxRegisterSelection(purchase).find(" and taxtype({SP.DocId}, {SPDet.PrdExt5}) = ''"),
              std::string::npos);
}

// With nothing chosen, just the dates, the document kinds and the two company keys remain. A
// tax-on amount of "0" counts as not given and adds no clause.
TEST(TaxRegisterSelection, AllTaxesEveryAccountAndNoTaxOnAddNothing) {
    auto c = Year2005(TaxRegisterKind::PurchaseBillWise);
    c.taxOnText = "0";
    EXPECT_EQ(
        tax::TaxRegisterSelection(c),
        "{Sp.DocDate} >= date(2005,04,01)and {Sp.DocDate} <= date(2006,03,31) and {SP.DocId} In [170] and "
        "{SP.NewId} = 1 and {SP.OldId} = 1");
    // Letters as a rate compare 0.
    c.rateText = "abc";
    // Unlike an empty rate, which adds no clause, an unreadable one still filters and finds the
    // lines at rate 0.
    EXPECT_NE(tax::TaxRegisterSelection(c).find(
                  " and iif({SP.STaxRate} = 0, {SPDet.STax1Rate}, {SP.STaxRate}) = 0"),
              std::string::npos);
}

// The same option means different document kinds on each side: Returns gives five kinds for sales
// and four for purchases. The closing bracket in the expected text matters, since "[165]" must not
// match "[165, 5]".
TEST(TaxRegisterSelection, KindsOfEachOption) {
    struct Case {
        TaxRegisterKind kind;
        TaxRegisterBills bills;
        const char* kinds;
    } cases[] = {
        {TaxRegisterKind::SalesBillWise, TaxRegisterBills::Bills, "[165]"},
        {TaxRegisterKind::SalesBillWise, TaxRegisterBills::BillsAndCashMemo, "[165, 5]"},
        {TaxRegisterKind::SalesBillWise, TaxRegisterBills::CashMemo, "[5]"},
        {TaxRegisterKind::SalesBillWise, TaxRegisterBills::Returns, "[11, 80, 90, 96, 142]"},
        {TaxRegisterKind::PurchaseBillWise, TaxRegisterBills::Returns, "[12, 81, 91, 97]"},
        {TaxRegisterKind::PurchaseProductWise, TaxRegisterBills::Bills, "[170]"},
    };
    for (const Case& k : cases) {
        auto c = Year2005(k.kind);
        c.bills = k.bills;
        EXPECT_NE(tax::TaxRegisterSelection(c).find(std::string("{SP.DocId} In ") + k.kinds),
                  std::string::npos)
            << k.kinds;
    }
}

// The withProducts option counts only for the product-wise kind, and reverse only together with
// withProducts. The bill-wise kinds keep their layout with both set. The location letters belong
// to the layout, so a changed layout needs its matching string.
TEST(TaxRegisterLayout, FileAndTableLocationsByOptions) {
    struct Case {
        TaxRegisterKind kind;
        bool products, reverse;
        const char* layout;
        const char* at;
    } cases[] = {
        {TaxRegisterKind::SalesBillWise, true, true, "RptTaxWIP23.rpt", "MTMMMT"},
        {TaxRegisterKind::PurchaseProductWise, true, true, "RptTaxRegDtPrdRGrp.rpt", "MMTTMWMM"},
        {TaxRegisterKind::PurchaseProductWise, true, false, "RptTaxWIP23.rpt", "MTMMMT"},
        {TaxRegisterKind::PurchaseProductWise, false, true, "RptTaxRegDt.rpt", "MMTTM"},
        {TaxRegisterKind::PurchaseProductWise, false, false, "RptTaxRegDt.rpt", "MMTTM"},
        {TaxRegisterKind::PurchaseBillWise, true, true, "RptTaxReg.rpt", "MTMMMT"},
    };
    for (const Case& k : cases) {
        auto c = Year2005(k.kind);
        c.withProducts = k.products;
        c.reverse = k.reverse;
        EXPECT_EQ(tax::TaxRegisterLayout(c), k.layout);
        EXPECT_EQ(tax::TaxRegisterLocations(c), k.at) << k.layout;
    }
}

// The rate is appended as " @ 4 %" only when one is given. For sales returns it also decides the
// spelling, "return" with a rate and "Return" without, so these expectations are case-sensitive on
// purpose.
TEST(TaxRegisterHeading, BySideOptionAndRate) {
    auto c = Year2005(TaxRegisterKind::SalesBillWise);
    c.taxText = "VAT";
    EXPECT_EQ(
        tax::TaxRegisterHeading(c),
        "RptHead='VAT Tax Register Sales of All Account for the period from 01-Apr-2005 To 31-Mar-2006'");
    c.rateText = "4";
    EXPECT_EQ(
        tax::TaxRegisterHeading(c),
        "RptHead='VAT Tax Register Sales of All Account for the period from 01-Apr-2005 To 31-Mar-2006 @ 4 "
        "%'");
    c.bills = TaxRegisterBills::Returns;
    EXPECT_NE(tax::TaxRegisterHeading(c).find(" Tax Register Sales return of "), std::string::npos);
    c.rateText.clear();
    EXPECT_NE(tax::TaxRegisterHeading(c).find(" Tax Register Sales Return of "), std::string::npos);
    // The two cash-memo choices have no heading of their own: the result is an empty string, not a
    // heading with a part left out.
    for (auto bills : {TaxRegisterBills::BillsAndCashMemo, TaxRegisterBills::CashMemo}) {
        c.bills = bills;
        EXPECT_EQ(tax::TaxRegisterHeading(c), "");
    }
    // With returns and a rate, the purchase side words the period as "From ... To ..." where sales
    // say "for the period from".
    auto p = Year2005(TaxRegisterKind::PurchaseBillWise);
    p.accountText = "Purchase Local";
    p.bills = TaxRegisterBills::Returns;
    p.rateText = "12.5";
    EXPECT_EQ(
        tax::TaxRegisterHeading(p),
        "RptHead='All taxes Tax Register Purchase return of Purchase Local From 01-Apr-2005 To 31-Mar-2006 @ "
        "12.5 %'");
}

// For kind 170 the last character of the code is dropped: "110" gives "11", "10" gives "1", and
// "1" leaves nothing. Kind 165 uses the code whole, so the same "11" would mean different taxes on
// the two sides.
TEST(TaxTypeFunction, TheKindDecidesHowTheCodeReads) {
    AddTaxTypeFunction();
    TestCompany co(TestCompany::Installed);
    struct Case {
        int kind;
        const char* code;
        const char* type;
    } cases[] = {{170, "110", "11"}, {170, "10", "1"}, {165, "11", "11"}, {165, "", ""}, {170, "1", ""}};
    for (const Case& k : cases)
        EXPECT_EQ(co.value(TestCompany::kSys, "SELECT taxtype(?, ?)", {k.kind, k.code}).ToString(), k.type)
            << k.kind << " " << k.code;
}

// ---- the tax worked back ----

class ReverseTax : public ::testing::Test {
protected:
    // Both products share group 10, whose main group is 1, so a definition can reach them at three
    // levels. The documents are of two kinds, 170 and 125, to show that the search is not limited
    // to purchase invoices.
    ReverseTax() {
        co.exec(TestCompany::kMst,
                "INSERT INTO PrdGrpMst (PrdGrpId, NewID, PrdGrpMnId, PrdGrpName) VALUES (10, 1, 1, 'Rods')");
        co.exec(TestCompany::kMst,
                "INSERT INTO PrdMst (PrdId, NewID, PrdName, PrdGrpId) VALUES (17, 1, 'Brass Rod', 10), "
                "(18, 1, 'Copper Rod', 10)");
        co.exec(TestCompany::kTrn,
                "INSERT INTO SP (SPId, NewID, OldId, DocId, DocDate) VALUES (1, ?, ?, 170, '2024-05-02'), "
                "(2, ?, ?, 125, '2024-06-02')",
                {Ctx().intNewId, Ctx().intOldId, Ctx().intNewId, Ctx().intOldId});
        // Product 17 stands on two lines of the same document, so a list that did not remove
        // duplicates would return it twice.
        co.exec(TestCompany::kTrn,
                "INSERT INTO SPDet (SPDetId, SPId, PrdId) VALUES (1, 1, 17), (2, 2, 18), (3, 1, 17)");
    }

    // The key goes into PrdId whatever the level: with level "1" it is a product such as 17, with
    // "2" a group such as 10, with "3" a main group. The bound values follow the SQL's column
    // order, not the parameter order.
    void Define(long id, long key, const char* level, const char* date, double rate, int company = 1) {
        co.exec(TestCompany::kMst,
                "INSERT INTO PrtyWRate (PrtyWRateId, NewID, PrdId, RateType, RateDate, TaxType, TaxRate, "
                "DefType) "
                "VALUES (?, ?, ?, '1', ?, 1, ?, ?)",
                {id, company, key, date, rate, level});
    }

    // Works in two steps over two databases: the transactions give the products used in the
    // period, then the masters give each one's rate as it stood on the first day, not on the day
    // of the document.
    std::vector<tax::ReverseTaxRow> Rows() {
        const auto& c = Ctx();
        return tax::ReverseTaxRows(c.cnMst, c.intNewId, from,
                                   tax::PeriodProducts(c.cnTrn, c.intNewId, c.intOldId, from, to));
    }

    TestCompany co;
    kv::Date from = kv::Date::FromYmd(2024, 4, 1), to = kv::Date::FromYmd(2025, 3, 31);
};

// Product 17 has its own definition, so 12 wins over the group's 5 and the main group's 14.5.
// Product 18 has none and takes the group's 5, the next level up.
TEST_F(ReverseTax, EveryKindOfDocumentOnceAndTheNearestLevel) {
    Define(1, 10, "2", "2024-01-01", 5);
    Define(2, 17, "1", "2024-04-01", 12);
    Define(3, 1, "3", "2024-01-01", 14.5);
    const auto rows = Rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].prdId, 17);
    EXPECT_EQ(rows[0].taxRate, 12);
    EXPECT_EQ(rows[0].prdGrpId, 10);
    EXPECT_EQ(rows[1].prdId, 18);  // a receipt note's product too
    EXPECT_EQ(rows[1].taxRate, 5);
}

// For product 17 the definition of 2 April is one day late, leaving 4, 5 and 5.5. The last two
// share a date, so the higher key decides and the rate is 5.5.
TEST_F(ReverseTax, TheLatestOnOrBeforeTheFirstDay) {
    Define(1, 17, "1", "2024-04-02", 8);  // after the first day
    Define(2, 17, "1", "2023-04-01", 4);
    Define(3, 17, "1", "2024-02-01", 5);    // later than the one before
    Define(4, 17, "1", "2024-02-01", 5.5);  // the same day, a higher key
    Define(5, 18, "1", "2024-01-01", 0);    // rate 0 falls through
    Define(6, 10, "2", "2024-01-01", 0);
    Define(7, 18, "1", "2023-01-01", 9, 2);  // another company's
    // Product 18 finds 0 at its own level and 0 at the group's, and the 9 belongs to company 2.
    // With no usable rate it gets no row at all, rather than a row at 0.
    const auto rows = Rows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].prdId, 17);
    EXPECT_EQ(rows[0].taxRate, 5.5);
}

// A run is written whole or not at all, so a register can never be printed from half of its
// products.
TEST_F(ReverseTax, AFailedWriteLeavesTheRunEmpty) {
    auto& work = Ctx().cnWork;
    tax::WriteReverseTax(work, tax::kReverseTaxRun, {{17, 1, 12, 10}});
    tax::ClearReverseTax(work, tax::kReverseTaxRun);
    // SQLite can put a trigger only on an existing table, so TempTax must be there by now. The
    // trigger lets product 17 in and fails on 18, so the failure comes after a row was accepted.
    // ABORT undoes the failing statement alone, which leaves earlier inserts for the writer to
    // roll back.
    work.Execute(
        "CREATE TEMP TRIGGER NoSecond BEFORE INSERT ON TempTax WHEN NEW.PrdId = 18 "
        "BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    EXPECT_THROW(tax::WriteReverseTax(work, tax::kReverseTaxRun, {{17, 1, 12, 10}, {18, 1, 5, 10}}),
                 db::Error);
    work.Execute("DROP TRIGGER NoSecond");
    EXPECT_EQ(GetFieldValue(work, "SELECT COUNT(*) FROM TempTax WHERE TempId = 0").ToLong(), 0);
}

// ---- the dialog ----

constexpr const char* kAfterYear = "Date is after the selected financial year. 31-03-2025 will be assigned.";
// One message covers each refused name: an empty one, one with a folder in it, and one ending like
// a database.
constexpr const char* kBadName = "Please enter correct file name.";

// Fixture for the dialog in a logged-in company. It seeds one supplier and one account in each of
// a purchase and a sales group, so a test can tell which group filled which combo.
class TaxRegisterWindow : public ::testing::Test {
protected:
    TaxRegisterWindow() : co(TestCompany::LoggedIn, [] { RegisterTaxForms(); }) {
        RegisterTaxForms();
        AddTaxTypeFunction();
        supplier = co.addAccount("Kapoor Steel", 5);
        co.exec(
            TestCompany::kMst,
            "INSERT INTO ActGrpMst (ActGrpId, NewID, ActGrpName, ActGrpType) VALUES (901, 1, 'Purchases', "
            "'PURC'), (902, 1, 'Sales', 'SALE')");
        co.exec(
            TestCompany::kMst,
            "INSERT INTO ActMst (ActId, NewID, ActName, ActGrpId) VALUES (801, 1, 'Purchase Local', 901), "
            "(802, 1, 'Sales Local', 902)");
    }

    // The dialog as the menu item opens it; today lies after the company's year.
    RptTaxWIP& Open(const char* item) {
        // The date message belongs to loading the dialog. When a test opens a second menu item the
        // window is already loaded, so no message may be expected then.
        if (!ui::GetForm("RptTaxWIP").Loaded() && kv::Date::Today() > Ctx().dtYrTo) co.expectMsg(kAfterYear);
        co.user.menu(*MainWindow().Menu(item));
        return Get<RptTaxWIP>();
    }

    void Period(RptTaxWIP& f) {
        co.user.date(f.DTPFrDt, kv::Date::FromYmd(2024, 4, 1));
        co.user.date(f.DTPToDt, kv::Date::FromYmd(2025, 3, 31));
    }

    // A purchase invoice of 1120 whose line has no rate, its product defined at 12 %.
    void UntaxedPurchase() {
        co.exec(TestCompany::kMst, "INSERT INTO PrdMst (PrdId, NewID, PrdName) VALUES (17, 1, 'Brass Rod')");
        co.exec(TestCompany::kMst,
                "INSERT INTO PrtyWRate (PrtyWRateId, NewID, PrdId, RateType, RateDate, TaxType, TaxRate, "
                "DefType) "
                "VALUES (1, 1, 17, '1', '2024-01-01', 1, 12, '1')");
        // Ten at 112 make 1120, which is 1000 with 12 % on top. The line has no STax1Rate and an
        // empty PrdExt5, so a rate can only come from the product's definition. Act2Id 801 places
        // the bill under Purchase Local.
        co.exec(TestCompany::kTrn,
                "INSERT INTO SP (SPId, DocPref, DocNo, NewID, OldId, DocId, DocDate, Act1Id, Act2Id) VALUES "
                "(1, 'P/', 1, ?, ?, 170, '2024-05-02', ?, 801)",
                {Ctx().intNewId, Ctx().intOldId, supplier});
        co.exec(TestCompany::kTrn,
                "INSERT INTO SPDet (SPDetId, SPId, SrNo, PrdId, Qty, Rate, PrdExt5) VALUES (1, 1, 1, 17, 10, "
                "112, "
                "'')");
    }

    // Counts through cnWork, the connection the tax run is written on.
    long TempTaxRows() {
        return GetFieldValue(Ctx().cnWork, "SELECT COUNT(*) FROM TempTax WHERE TempId = 0").ToLong();
    }

    TestCompany co;
    long supplier = 0;
};

// The cases run in this order on one window that stays loaded, so each also checks that nothing is
// left over from the register before. Sales comes first because a purchase register changes the
// options for good.
TEST_F(TaxRegisterWindow, EachMenuItemSetsItsRegister) {
    struct Case {
        const char* item;
        int kind;
        const char* caption;
        const char* sal;
        const char* ret;
        bool sales, products;
    } cases[] = {
        {"mnuTaxSalBill2", 3, "Tax Register - Sales Bill Wise", "Sales", "Sales Return", true, false},
        {"mnuTaxPurPrd2", 2, "Tax Register - Purchase Product Wise", "Purchase", "Purchase Return", false,
         true},
        {"mnuTaxPurBill2", 4, "Tax Register - Purchase Bill Wise", "Purchase", "Purchase Return", false,
         false},
    };
    // "All Account" first, then the group's accounts in whatever order the database gives them.
    const auto accounts = [](const ComboBox& c) {
        // Starts at 1 to leave out the fixed first entry. A set is used because the order of the
        // rest is not promised.
        std::set<std::string> names;
        for (int i = 1; i < c.ListCount(); ++i) names.insert(c.List(i));
        return names;
    };
    for (const Case& k : cases) {
        auto& f = Open(k.item);
        EXPECT_EQ(Ctx().intTaxRegKind, k.kind);
        EXPECT_EQ(f.Caption(), k.caption);
        EXPECT_EQ(f.optSal.Caption(), k.sal);
        EXPECT_EQ(f.optSalRet.Caption(), k.ret);
        EXPECT_EQ(f.CmbActSal.Visible(), k.sales);
        EXPECT_EQ(f.CmbActPur.Visible(), !k.sales);
        EXPECT_EQ(f.Frame2.Visible(), k.products);
        // Whichever combo is shown sits at the same height, since the two take turns in one place.
        EXPECT_EQ((k.sales ? f.CmbActSal : f.CmbActPur).Top(), 2190);
        // Both combos are filled whichever register is open, the hidden one too, so their contents
        // are checked in every case.
        EXPECT_EQ(f.CmbActPur.List(0), "All Account");
        EXPECT_EQ(accounts(f.CmbActPur).count("Purchase Local"), 1u);
        EXPECT_EQ(accounts(f.CmbActPur).count("Sales Local"), 0u);
        EXPECT_EQ(f.CmbActSal.List(0), "All Account");
        EXPECT_EQ(accounts(f.CmbActSal).count("Sales Local"), 1u);
    }
    // Once a purchase register has been chosen the cash-memo options stay hidden.
    auto& f = Open("mnuTaxSalBill2");
    EXPECT_FALSE(f.optCashMem.Visible());
    EXPECT_EQ(f.optSalRet.Top(), 480);
    co.expectMsg("Invalid Indicator Passed");
    // The pair 3 and 1 is not a valid combination, so the form answers with a message. The tax
    // list is still complete afterwards, with "No tax" last and carrying kNoTax as its data.
    f.SalOrPur(3, 1);
    EXPECT_EQ(f.CboTax.ListCount(), 8);
    EXPECT_EQ(f.CboTax.List(7), "No tax");
    EXPECT_EQ(f.CboTax.ItemData(7), tax::kNoTax);
}

// Each side keeps its own choice. The sales combo was never touched, so its filter is 0, meaning
// every account, and going back to purchases finds 801 still chosen.
TEST_F(TaxRegisterWindow, TheAccountFilterFollowsTheVisibleCombo) {
    auto& f = Open("mnuTaxPurBill2");
    co.user.choose(f.CmbActPur, "Purchase Local");
    co.user.focus(f.CboTax);
    EXPECT_EQ(f.Criteria().actId, 801);
    Open("mnuTaxSalBill2");
    EXPECT_EQ(f.Criteria().actId, 0);
    Open("mnuTaxPurBill2");
    EXPECT_EQ(f.Criteria().actId, 801);
}

// The tax is asked to be worked back, yet only the date message is expected: the check comes
// before the search for definitions and its question. Afterwards both dates are set to today.
TEST_F(TaxRegisterWindow, FromAfterToRunsNothing) {
    UntaxedPurchase();
    auto& f = Open("mnuTaxPurPrd2");
    co.user.date(f.DTPFrDt, kv::Date::FromYmd(2024, 6, 1));
    co.user.date(f.DTPToDt, kv::Date::FromYmd(2024, 5, 1));
    co.user.tick(f.chkRev);
    co.expectMsg("Invalid Date Entered.\rPlease Enter New Date");
    co.user.click(f.cmdOk);
    EXPECT_EQ(f.DTPFrDt.Value().DateOnly(), kv::Date::Today());
    EXPECT_EQ(f.DTPToDt.Value().DateOnly(), kv::Date::Today());
}

// The order inside Ok matters here: the definitions are searched and stored first, and the file
// name is looked at only afterwards. That is why the refused name still leaves one row in TempTax.
TEST_F(TaxRegisterWindow, AnUnnamedFileStillWorksTheTaxBackAndRunsNoReport) {
    UntaxedPurchase();
    auto& f = Open("mnuTaxPurPrd2");
    Period(f);
    co.user.tick(f.chkRev);
    co.user.click(f.output.optFile);
    EXPECT_TRUE(f.output.txtFileName.Visible());
    co.expectMsgContaining("Now it will start searching tax definition for 1 products", vbYes);
    co.expectMsg(kBadName);
    co.user.click(f.cmdOk);
    EXPECT_EQ(TempTaxRows(), 1);
    EXPECT_EQ(f.pg.Max(), 1);
    EXPECT_EQ(f.pic.Caption(), "1");
    // No: the run is emptied and the register still runs.
    co.user.type(f.output.txtFileName, "nopreg");
    // The row from the first Ok is still there, so a count of 0 afterwards shows that No clears
    // it. The success message shows that the register was written all the same.
    co.expectMsgContaining("Do you want to continue?", vbNo);
    co.expectMsgContaining("nopreg.Txt File Successfully.");
    co.user.click(f.cmdOk);
    EXPECT_EQ(TempTaxRows(), 0);
}

TEST_F(TaxRegisterWindow, ANameOutsideTheFolderOrOfADatabaseIsRefused) {
    auto& f = Open("mnuTaxSalBill2");
    co.user.click(f.output.optFile);
    // The names stand for a step up out of the folder, a folder below it, and a database file.
    // None of them may reach the point of writing.
    for (const char* name : {"..\\reg", "a/b", "M1.sdb"}) {
        co.user.type(f.output.txtFileName, name);
        co.expectMsg(kBadName);
        co.user.click(f.cmdOk);
    }
}

TEST_F(TaxRegisterWindow, AMissingLayoutIsNoTransfer) {
    auto& f = Open("mnuTaxPurBill2");
    // Removed after the dialog is open, so it is Ok that finds it missing. No success message is
    // expected, so a transfer that went ahead would show itself.
    std::filesystem::remove(report::ReportFolder() / "RptTaxReg.rpt");
    co.user.click(f.output.optFile);
    co.user.type(f.output.txtFileName, "preg");
    co.expectMsg("Following file is missing.\r\r" + (report::ReportFolder() / "RptTaxReg.rpt").string());
    co.user.click(f.cmdOk);
}

// The whole path in one go: dialog, question, stored tax and text file. The typed "preg" becomes
// preg.Txt in the program folder.
TEST_F(TaxRegisterWindow, PurchaseProductWiseWorkedBackToAFile) {
    UntaxedPurchase();
    auto& f = Open("mnuTaxPurPrd2");
    Period(f);
    co.user.tick(f.chkRev);
    co.user.click(f.output.optFile);
    co.user.type(f.output.txtFileName, "preg");
    co.expectMsgContaining("Do you want to continue?", vbYes);
    const auto file = report::ProgramFolder() / "preg.Txt";
    co.expectMsg("Report Transferd in " + file.string() + " File Successfully.");
    co.user.click(f.cmdOk);
    EXPECT_EQ(TempTaxRows(), 1);
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    // The expected text lives in the source tree, found through KV_SOURCE_DIR. A file that cannot
    // be opened reads as empty text, so the comparison fails against any register with content.
    std::ifstream want(std::string(KV_SOURCE_DIR) + "/tests/tax/tax-register-cases/preg.txt");
    std::stringstream expected;
    expected << want.rdbuf();
    EXPECT_EQ(text.str(), expected.str());
}

}  // namespace
