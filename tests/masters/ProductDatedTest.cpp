// A product's taxes and rates by effective day: the sets the windows save,
// the rows in force at a date, and the pickers of the days.
#include "masters/FrmProductMaster.h"
#include "masters/ProductDated.h"
#include "masters/frmPrdRate.h"
#include "masters/frmPrdTax.h"
#include "shell/WorkingContext.h"
#include "tests/masters/InMasters.h"

using namespace masters;

using namespace ui;

namespace {

// Exercises a product's dated taxes and party rates through their entry windows and checks both
// the grid and the stored rows. The base fixture opens the product window on one product, and the
// tax and rate windows work on that product. A new day is entered by setting the date, pressing
// Enter and accepting the question; then cells are typed and saved. TaxInForce and SalesRate query
// the tables directly, so they show which saved row would hold on a given day.
kv::Date Day(int y, int m, int d) { return kv::Date::FromYmd(y, m, d); }

class ProductDated : public InMasters {
protected:
    ProductDated() {
        prd = co.addProduct("Rod 8mm");
        // The product window has to be open with intId set before a tax or rate window opens, as
        // those take their product from it.
        auto& hub = co.open<FrmProductMaster>();
        hub.intId = prd;
    }

    // The row in force: the latest dated on or before the day.
    double TaxInForce(long taxId, const std::string& day) {
        // Dates are stored as year-month-day text, so comparing and sorting them as text follows
        // the calendar. With no row on or before the day the result is 0.
        return co
            .value(kMst,
                   "select PrdTaxRate from PrdTax where PrdId = ? and TaxId = ? and PrdTaxDate <= ? order by "
                   "PrdTaxDate desc limit 1",
                   {prd, taxId, day})
            .ToDouble();
    }

    // Enters a new day's taxes: rate or value per tax row.
    void EnterTaxes(frmPrdTax& f, kv::Date day, const std::vector<std::tuple<int, int, std::string>>& cells) {
        user.date(f.dtpDate, day);
        // The question comes when Enter is pressed on a date without entries, so it is announced
        // first. Saying yes is what puts the window into entry.
        co.expectMsg("Do you want to add tax entries for this date?", vbYes);
        user.press(vbKeyReturn);
        // A failed ASSERT leaves this helper alone; the calling test goes on.
        ASSERT_TRUE(f.Entering());
        for (const auto& [row, col, text] : cells) {
            user.cell(f.Fg, row, col);
            // The closing return commits the cell; text left without it is dropped.
            user.keys(text + "\r");
        }
        user.click(f.cmdSave);
    }

    long prd = 0;
};

}  // namespace

TEST_F(ProductDated, TaxesOfEachKindHoldFromTheirDayUntilALaterRowOfThatKind) {
    auto& f = co.open<frmPrdTax>();
    EXPECT_EQ(f.lblPrdName.Caption(), "Rod 8mm");
    // Row 0 holds the headings, hence the minus one. There is one line per tax in TaxMst, which
    // lives in another data file.
    EXPECT_EQ(f.Fg.Rows() - 1, co.count("ZQDATSet1.mdb", "select count(*) from TaxMst"));
    EXPECT_FALSE(f.Entering());
    EnterTaxes(f, Day(2024, 4, 1), {{1, frmPrdTax::colRate, "16"}, {2, frmPrdTax::colRate, "4"}});
    // October changes tax 1 alone; tax 2 keeps its zero line and gets no row for that day.
    EnterTaxes(f, Day(2024, 10, 1), {{1, frmPrdTax::colRate, "14"}});
    EXPECT_FALSE(f.Entering());
    EXPECT_EQ(f.Fg.TextMatrix(1, frmPrdTax::colRate), "14.00");
    // Joins the rows in key order into one text, so a stray row for a zero line would show up too.
    EXPECT_EQ(co.value(kMst,
                       "select group_concat(PrdTaxDate || ':' || TaxId || '=' || PrdTaxRate, ' ') from "
                       "(select * from PrdTax order by PrdTaxId)")
                  .ToString(),
              "2024-04-01:1=16.0 2024-04-01:2=4.0 2024-10-01:1=14.0");
    struct Case {
        std::string day;
        double excise, vat;
    };
    // On 15 October tax 1 has its new 14 while tax 2 still holds April's 4. On 30 September both
    // come from April, and on 31 March nothing is in force yet.
    for (const Case& c :
         std::vector<Case>{{"2024-10-15", 14, 4}, {"2024-09-30", 16, 4}, {"2024-03-31", 0, 0}}) {
        EXPECT_EQ(TaxInForce(1, c.day), c.excise) << c.day;
        EXPECT_EQ(TaxInForce(2, c.day), c.vat) << c.day;
    }
}

TEST_F(ProductDated, ARateTypedOverAValueClearsItAndAnEmptyEditorKeepsTheCell) {
    auto& f = co.open<frmPrdTax>();
    EnterTaxes(f, Day(2024, 4, 1), {{1, frmPrdTax::colValue, "12"}});
    EXPECT_EQ(f.Fg.TextMatrix(1, frmPrdTax::colValue), "12.00");
    user.click(f.cmdEdit);
    user.cell(f.Fg, 1, frmPrdTax::colRate);
    user.keys("5\r");
    EXPECT_EQ(f.Fg.TextMatrix(1, frmPrdTax::colRate), "5.00");
    // A tax line carries a rate or a value, so entering the rate 5 sets the earlier value 12 back
    // to 0.
    EXPECT_EQ(f.Fg.TextMatrix(1, frmPrdTax::colValue), "0");
    // A letter opens an empty editor and further letters are refused; Enter on it keeps the cell.
    user.cell(f.Fg, 2, frmPrdTax::colRate);
    user.keys("ab\r");
    EXPECT_EQ(f.Fg.TextMatrix(2, frmPrdTax::colRate), "0");
    // Text typed and left without Enter is dropped.
    user.cell(f.Fg, 2, frmPrdTax::colValue);
    user.keys("7");
    user.cell(f.Fg, 3, frmPrdTax::colValue);
    EXPECT_EQ(f.Fg.TextMatrix(2, frmPrdTax::colValue), "0");
    user.click(f.cmdSave);
    EXPECT_EQ(co.value(kMst, "select PrdTaxRate || '/' || PrdTaxVal from PrdTax").ToString(), "5.0/0.0");
}

TEST_F(ProductDated, AnAllZeroSetLeavesTheDayAndThePickerListsWhatRemains) {
    auto& f = co.open<frmPrdTax>();
    EnterTaxes(f, Day(2024, 4, 1), {{1, frmPrdTax::colRate, "16"}});
    EnterTaxes(f, Day(2024, 10, 1), {{2, frmPrdTax::colRate, "4"}});
    // Besides collecting the days, this picks the first one and confirms, so the tax window moves
    // to that day. The checks that follow each call rely on it.
    const auto listed = [&] {
        std::vector<std::string> days;
        // The handler is set before the click, because the click does not return until the modal
        // window is closed.
        dialogs.onModal("frmSearchTax", [&](Form& w) {
            auto& s = dynamic_cast<frmSearchDated&>(w);
            for (int i = 1; i <= s.lvwDoc.ListItems.Count(); ++i)
                days.push_back(s.lvwDoc.ListItems(i).Text());
            user.pick(s.lvwDoc.ListItems(1));
            user.click(s.cmdDoc(0));
        });
        user.click(f.CmdSearch);
        return days;
    };
    // Oldest day first, shown as day/month/year.
    EXPECT_EQ(listed(), (std::vector<std::string>{"01/04/2024", "01/10/2024"}));
    EXPECT_EQ(f.dtpDate.Value(), Day(2024, 4, 1));
    EXPECT_EQ(f.Fg.TextMatrix(1, frmPrdTax::colRate), "16.00");
    // Another day picked, then the close box: nothing was chosen.
    dialogs.onModal("frmSearchTax", [&](Form& w) {
        user.pick(dynamic_cast<frmSearchDated&>(w).lvwDoc.ListItems(2));
        user.close(w);
    });
    user.click(f.CmdSearch);
    EXPECT_EQ(f.dtpDate.Value(), Day(2024, 4, 1));

    user.click(f.cmdEdit);
    user.cell(f.Fg, 1, frmPrdTax::colRate);
    // Tax 1 was the one rate of 1 April, so with 0 the day has no rows left and drops out of the
    // picker.
    user.keys("0\r");
    user.click(f.cmdSave);
    EXPECT_EQ(listed(), (std::vector<std::string>{"01/10/2024"}));

    co.expectMsg("Are you sure to Delete the Tax Entries?", vbYes);
    // The listed() call just above moved the window to 1 October, so this deletes the last
    // remaining set and the table is empty.
    user.click(f.cmdDelete);
    EXPECT_EQ(co.count(kMst, "select count(*) from PrdTax"), 0);
    dialogs.onModal("frmSearchTax", [&](Form& w) {
        auto& s = dynamic_cast<frmSearchDated&>(w);
        // With no days to choose from, the first button is disabled and the second one closes the
        // picker.
        EXPECT_FALSE(s.cmdDoc(0).Enabled());
        user.click(s.cmdDoc(1));
    });
    co.expectMsg("There is no Tax Entries for this Product.");
    user.click(f.CmdSearch);
}

TEST_F(ProductDated, DecliningANewDayReturnsToTheDayShownBefore) {
    auto& f = co.open<frmPrdTax>();
    EnterTaxes(f, Day(2024, 4, 1), {{1, frmPrdTax::colRate, "16"}});
    user.date(f.dtpDate, Day(2030, 1, 1));  // any day, not held to the year
    co.expectMsg("Do you want to add tax entries for this date?", vbNo);
    user.press(vbKeyReturn);
    EXPECT_EQ(f.dtpDate.Value(), Day(2024, 4, 1));
    EXPECT_EQ(f.Fg.TextMatrix(1, frmPrdTax::colRate), "16.00");
    EXPECT_FALSE(f.Entering());
}

namespace {

// The base constructor runs first, so the product and its window exist before the parties are
// added. Both parties get a code because the rate grid is filled by code.
class ProductRates : public ProductDated {
protected:
    ProductRates() {
        abc = co.addAccount("Abc Traders");
        co.exec(kMst, "Update ActMst set ActUsrCode1 = 'ABC' where ActId = ?", {abc});
        xyz = co.addAccount("Xyz Metals");
        co.exec(kMst, "Update ActMst set ActUsrCode1 = 'XYZ' where ActId = ?", {xyz});
    }

    // Type 1 is the general rate, stored with ActId 0, and type 2 a party's own. The key is one
    // above the highest in the table, or 1 when it is empty.
    void Rates(const std::string& day, long actId, double pur, double sal, const std::string& type) {
        co.exec(
            kMst,
            "Insert into PrtyWRate (PrtyWRateId, NewID, PrdId, RateType, RateDate, ActId, PurRate, SalRate) "
            "values ((select coalesce(max(PrtyWRateId), 0) + 1 from PrtyWRate), 1, ?, ?, ?, ?, ?, ?)",
            {prd, type, day, actId, pur, sal});
    }

    // The party's own latest row on or before the day, else the general one.
    double SalesRate(long actId, const std::string& day) {
        // The party's own rows are tried first and the general ones just when there are none. If
        // two rows share a day, the higher key wins.
        for (const auto& [type, act] : {std::pair{"2", actId}, std::pair{"1", 0L}}) {
            const db::Value v =
                co.value(kMst,
                         "select SalRate from PrtyWRate where PrdId = ? and RateType = ? and ActId = ? "
                         "and RateDate <= ? order by RateDate desc, PrtyWRateId desc limit 1",
                         {prd, type, act, day});
            if (!v.IsNull() && !v.IsEmpty()) return v.ToDouble();
        }
        return 0;
    }

    // Starts below the heading row. The line kept for the next party shows as its number and two
    // spaces, as in "4  ".
    std::vector<std::string> Lines(frmPrdRate& f) {
        std::vector<std::string> lines;
        for (int r = 1; r < f.Fg.Rows(); ++r)
            lines.push_back(f.Fg.TextMatrix(r, frmPrdRate::colSr) + " " +
                            f.Fg.TextMatrix(r, frmPrdRate::colCode) + " " +
                            f.Fg.TextMatrix(r, frmPrdRate::colSal));
        return lines;
    }

    long abc = 0, xyz = 0;
};

}  // namespace

TEST_F(ProductRates, AProductWithoutRatesOpensOnTodayWithOneEmptyLine) {
    auto& f = co.open<frmPrdRate>();
    EXPECT_EQ(f.dtpDate.Value(), kv::Date::Today());
    // A blank line is ready for the first party even though nothing is stored.
    EXPECT_EQ(Lines(f), std::vector<std::string>{"1  "});
    EXPECT_FALSE(f.cmdEdit.Enabled());
    EXPECT_FALSE(f.cmdDelete.Enabled());
    EXPECT_EQ(f.txtPurRate.Text(), "");
}

TEST_F(ProductRates, TheWindowOpensOnTheNewestSetAndAPartysOwnRowBeatsANewerGeneralOne) {
    Rates("2024-04-01", 0, 10, 20, "1");
    Rates("2024-04-01", abc, 9, 18, "2");
    Rates("2024-10-01", 0, 11, 22, "1");
    auto& f = co.open<frmPrdRate>();
    EXPECT_EQ(f.dtpDate.Value(), Day(2024, 10, 1));
    EXPECT_EQ(f.txtSalRate.Text(), "22.00");
    EXPECT_TRUE(f.cmdEdit.Enabled());
    // Abc's own 18 from April beats the general 22 from October, although that is newer. Xyz has
    // no row of its own and gets 22.
    EXPECT_EQ(SalesRate(abc, "2024-11-01"), 18);
    EXPECT_EQ(SalesRate(xyz, "2024-11-01"), 22);
}

TEST_F(ProductRates, PartyLinesOnlyAlsoWriteAGeneralRowOfZeros) {
    Rates("2024-04-01", 0, 10, 20, "1");
    auto& f = co.open<frmPrdRate>();
    user.date(f.dtpDate, Day(2024, 10, 1));
    co.expectMsg("Do you want to add rate entries for this date?", vbYes);
    user.press(vbKeyReturn);
    ASSERT_TRUE(f.Entering());
    // A rate before the party is refused.
    user.cell(f.Fg, 1, frmPrdRate::colSal);
    co.expectMsg("Please select the party first.");
    user.keys("5");
    user.cell(f.Fg, 1, frmPrdRate::colCode);
    co.expectMsg("There is no party with this code!");
    user.keys("nope\r");
    // Leaves the refused code behind before the cell is entered again.
    user.press(vbKeyEscape);
    user.cell(f.Fg, 1, frmPrdRate::colCode);
    user.keys(" abc \r");
    EXPECT_EQ(f.Fg.TextMatrix(1, frmPrdRate::colName), "Abc Traders");
    // The code is trimmed and matched in any case, and the account's key is kept in the line for
    // saving.
    EXPECT_EQ(f.Fg.TextMatrix(1, frmPrdRate::colActId), std::to_string(abc));
    user.cell(f.Fg, 1, frmPrdRate::colSal);
    user.keys("30\r");
    user.click(f.cmdSave);
    EXPECT_EQ(co.value(kMst,
                       "select group_concat(RateType || ':' || ActId || ':' || SalRate, ' ') from (select * "
                       "from PrtyWRate where RateDate = '2024-10-01' order by PrtyWRateId)")
                  .ToString(),
              "1:0:0.0 2:" + std::to_string(abc) + ":30.0");
    // The October general row of zeros hides April's 20, so a party without its own row gets 0
    // from that day on.
    EXPECT_EQ(SalesRate(xyz, "2024-10-02"), 0);
    EXPECT_EQ(SalesRate(abc, "2024-10-02"), 30);
    EXPECT_FALSE(f.Entering());
}

TEST_F(ProductRates, ClearingAMiddleLinesPartyRemovesItAndRenumbers) {
    const long third = co.addAccount("Third Party");
    co.exec(kMst, "Update ActMst set ActUsrCode1 = 'TRD' where ActId = ?", {third});
    Rates("2024-04-01", 0, 10, 20, "1");
    Rates("2024-04-01", abc, 1, 2, "2");
    Rates("2024-04-01", xyz, 3, 4, "2");
    Rates("2024-04-01", third, 5, 6, "2");
    auto& f = co.open<frmPrdRate>();
    // Three stored party lines and one empty line for the next.
    EXPECT_EQ(Lines(f), (std::vector<std::string>{"1 ABC 2.00", "2 XYZ 4.00", "3 TRD 6.00", "4  "}));
    user.click(f.cmdEdit);
    user.cell(f.Fg, 2, frmPrdRate::colCode);
    // Three presses remove the three letters of XYZ; the return then commits an empty code, which
    // takes the line out.
    user.press(vbKeyBack);
    user.press(vbKeyBack);
    user.press(vbKeyBack);
    user.keys("\r");
    EXPECT_EQ(Lines(f), (std::vector<std::string>{"1 ABC 2.00", "2 TRD 6.00", "3  "}));
    user.click(f.cmdSave);
    EXPECT_EQ(co.count(kMst, "select count(*) from PrtyWRate where RateType = '2'"), 2);
}

// Another desk holds the master file: nothing is written and the typed set stays.
TEST_F(ProductDated, ASaveThatMeetsALockKeepsWhatWasTyped) {
    auto& f = co.open<frmPrdTax>();
    user.date(f.dtpDate, Day(2024, 4, 1));
    co.expectMsg("Do you want to add tax entries for this date?", vbYes);
    user.press(vbKeyReturn);
    user.cell(f.Fg, 1, frmPrdTax::colRate);
    user.keys("16\r");

    db::Connection otherDesk;
    otherDesk.Open(co.path(kMst));
    // The open transaction on a second connection is what the save runs into.
    otherDesk.BeginTrans();
    // A short wait, so the save gives up quickly instead of holding up the test.
    Ctx().cnMst351.SetBusyTimeout(50);
    dialogs.onEveryBox([](const MsgBoxRequest&) {});
    co.expectMsg(
        "Someone else on network is working on same bill OR same data. Please save this bill after some "
        "time. ");
    user.click(f.cmdSave);
    // The other desk lets go first, so that the second save below can succeed.
    otherDesk.RollbackTrans();

    EXPECT_TRUE(f.Entering());
    EXPECT_EQ(f.Fg.TextMatrix(1, frmPrdTax::colRate), "16.00");
    EXPECT_EQ(co.count(kMst, "select count(*) from PrdTax"), 0);
    // Saving again without retyping writes the one tax row, which shows that the entry was kept
    // whole.
    user.click(f.cmdSave);
    EXPECT_EQ(co.count(kMst, "select count(*) from PrdTax"), 1);
}
