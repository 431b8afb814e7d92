// The tax list windows, opened from the VAT computation dialog in a company.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/print/PrintSystem.h"
#include "platform/print/RecordingPrinter.h"
#include "shell/MDIKest.h"
#include "shell/WorkingContext.h"
#include "shell/mdlZQWLvwPrnt.h"
#include "tax/RptLvTax.h"
#include "tax/TaxForms.h"
#include "tax/rptTaxReportNew.h"
#include "tests/support/TestCompany.h"

using namespace ui;
using testing_support::TestCompany;

namespace {

struct ViewLine {
    const char* code;
    double taxRate, qty, rate, tax;
};

class TaxViewWindows : public ::testing::Test {
protected:
    TaxViewWindows() : co(TestCompany::LoggedIn, [] { RegisterTaxForms(); }) {
        RegisterTaxForms();
        trader = co.addAccount("Mehta Traders");
        supplier = co.addAccount("Kapoor Steel");
        // The orientation outlives a form, and one of the tests leaves it at 2, so each test
        // starts again from 1.
        print::SetPrinterOrientation(1);
    }

    // The id also serves as the document number, so bill 1 appears as B/1. Both accounts are
    // stored on every bill, which lets a test see which of them the view takes as the party.
    // Without a billDate the column is stored as null.
    void Bill(long id, int docId, kv::Date date, const std::vector<ViewLine>& lines,
              std::optional<kv::Date> billDate = std::nullopt) {
        co.exec(TestCompany::kTrn,
                "INSERT INTO SP (SPId, DocId, DocDate, DocPref, DocNo, NewID, OldId, Act1Id, Act2Id, BillNo, "
                "BillDate) VALUES (?, ?, ?, 'B/', ?, ?, ?, ?, ?, 'P-9', ?)",
                {id, docId, date, id, Ctx().intNewId, Ctx().intOldId, trader, supplier,
                 billDate ? db::Value(*billDate) : db::Value(db::Null{})});
        // A braced list is evaluated from left to right, so SPDetId uses sr before the increment
        // and SrNo after it: the first line of bill 1 gets id 100 and number 1. The ids stay
        // unique for up to 100 lines a bill.
        int sr = 0;
        for (const ViewLine& l : lines)
            co.exec(TestCompany::kTrn,
                    "INSERT INTO SPDet (SPDetId, SPId, SrNo, Qty, Rate, STax1Rate, STax1Val, PrdExt5) "
                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                    {id * 100 + sr, id, ++sr, l.qty, l.rate, l.taxRate, l.tax, l.code});
    }

    // The menu has to open the form before Get can be used to fill it in. The RG-1 flag and the
    // dates are set before the caller clicks OK. With rg1 at 0 the ordinary tax summary runs.
    rptTaxReportNew& Dialog(long rg1 = 0) {
        co.user.menu(*MainWindow().Menu("mnuTAXSALPrd2"));
        auto& f = Get<rptTaxReportNew>();
        f.SetMember("lngRg1Rpt", rg1);
        co.user.date(f.DTPFrDt, kv::Date::FromYmd(2024, 4, 1));
        co.user.date(f.DTPToDt, kv::Date::FromYmd(2024, 4, 30));
        return f;
    }

    // The newest view of that name.
    RptLvTax& Run(rptTaxReportNew& f) {
        co.user.click(f.cmdOk);
        RptLvTax* view = nullptr;
        // There is no break, so the last match is kept. Earlier views stay loaded after a second
        // run, and stopping at the first would return an old one.
        for (Form* form : LoadedForms())
            if (form->Name() == "RptLvTax") view = dynamic_cast<RptLvTax*>(form);
        EXPECT_NE(view, nullptr);
        return *view;
    }

    // One printer, whose raw jobs go nowhere.
    static print::PrintSystem OfficePrinter() {
        print::PrintSystem system;
        system.sendRaw = [](const std::filesystem::path&, const std::string&) {};
        system.defaultPrinterName = [] { return std::string("Office"); };
        system.installedPrinters = [] { return std::vector<std::string>{"Office"}; };
        system.openPrinter = []() -> std::unique_ptr<print::Printer> {
            return std::make_unique<print::RecordingPrinter>(11906, 16838);
        };
        return system;
    }

    // Gives cells + 1 strings, since the item's own text comes before the numbered sub-items.
    static std::vector<std::string> Row(const ListItem& item, int cells) {
        std::vector<std::string> row{item.Text()};
        for (int i = 1; i <= cells; ++i) row.push_back(item.SubItems(i));
        return row;
    }

    TestCompany co;
    long trader = 0, supplier = 0;
};

TEST_F(TaxViewWindows, SummaryOnScreenShowsTheBillsAndASecondRunASecondWindow) {
    // Bill 1 has two lines at different rates but takes one row in the list.
    Bill(1, 2, kv::Date::FromYmd(2024, 4, 5), {{"1", 4, 1, 100, 4}, {"1", 12.5, 1, 80, 10}});
    Bill(2, 2, kv::Date::FromYmd(2024, 4, 5), {{"2", 0, 1, 30, 0}});
    co.exec(TestCompany::kTrn, "UPDATE TaxDetails SET Party = 1, ExciseDBas = 0");
    auto& f = Dialog();
    RptLvTax& view = Run(f);
    EXPECT_EQ(view.Caption(), "Tax Report");
    EXPECT_EQ(view.lblHd.Caption(), "Tax Summery Report of Sales From :- 01-Apr-2024  TO :- 30-Apr-2024");
    EXPECT_TRUE(view.lblHd.FontBold());
    // The list carries the heading in its Tag as well, closed by a tilde.
    EXPECT_EQ(view.lvwsales.Tag(), view.lblHd.Caption() + "~");
    EXPECT_EQ(view.Width(), 15300);
    // The view starts in text mode, where the paper frame is disabled. Choosing window mode
    // enables it.
    EXPECT_TRUE(view.optText.Value());
    EXPECT_FALSE(view.frPaperMode.Enabled());
    auto& items = view.lvwsales.ListItems;
    ASSERT_EQ(items.Count(), 4);
    // The bills start at item 2, and the total comes after the last of them.
    EXPECT_EQ(Row(items(2), 3), (std::vector<std::string>{"1", "05-Apr-2024", "B/1", "Mehta Traders"}));
    EXPECT_EQ(Row(items(3), 2), (std::vector<std::string>{"2", "05-Apr-2024", "B/2"}));
    EXPECT_EQ(items(4).Text(), "Total");
    EXPECT_EQ(f.Pg.Max(), 3);

    // The second run must open a window of its own and not refill the first, so two are counted.
    Run(f);
    int views = 0;
    for (Form* form : LoadedForms()) views += form->Name() == "RptLvTax";
    EXPECT_EQ(views, 2);
}

TEST_F(TaxViewWindows, Rg1LeavesTheStoredColumnsAlone) {
    Bill(1, 165, kv::Date::FromYmd(2024, 4, 5), {{"1", 4, 2, 100, 8}});
    Bill(2, 2, kv::Date::FromYmd(2024, 4, 6), {{"1", 4, 1, 100, 4}});
    // NetAmt is switched off while Vat4Bas stays on. After the RG-1 run both must read as before,
    // which shows that its nine columns did not come from, or go into, the stored settings.
    co.exec(TestCompany::kTrn, "UPDATE TaxDetails SET NetAmt = 0");
    auto& f = Dialog(1);
    RptLvTax& view = Run(f);
    EXPECT_EQ(view.lblHd.Caption(), "RG-1 Report From :- 01-Apr-2024  TO :- 30-Apr-2024");
    auto& items = view.lvwsales.ListItems;
    ASSERT_EQ(items.Count(), 3);
    // The document number comes before the date here, the reverse of the summary, and the fifth
    // cell is the quantity of 2.
    EXPECT_EQ(Row(items(2), 4),
              (std::vector<std::string>{"1", "B/1", "05-Apr-2024", "Mehta Traders", "2.00"}));
    EXPECT_EQ(view.lvwsales.ColumnHeaders.Count(), 9);
    EXPECT_EQ(co.value(TestCompany::kTrn, "SELECT NetAmt FROM TaxDetails").ToLong(), 0);
    EXPECT_EQ(co.value(TestCompany::kTrn, "SELECT Vat4Bas FROM TaxDetails").ToLong(), 1);
    // The text print carries the heading as its title.
    print::ScopedPrintSystem printers(OfficePrinter());
    // PrintLvw is handed the list and not the label, yet the heading must be in the file it leaves
    // behind.
    ASSERT_TRUE(PrintLvw(view.lvwsales, kLvwTextMode, true));
    std::ifstream in(LvwPrintFile(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("RG-1 Report From :- 01-Apr-2024  TO :- 30-Apr-2024"), std::string::npos);
}

TEST_F(TaxViewWindows, PurchasesGoByTheirBillDateAndKindOneShowsItsSecondAccount) {
    // Both document dates lie in April, but the bill date of the second is 28 March, so only the
    // first is listed. The date shown in its row is still the document date, 5 April.
    Bill(1, 1, kv::Date::FromYmd(2024, 4, 5), {{"1", 4, 1, 100, 4}}, kv::Date::FromYmd(2024, 4, 2));
    Bill(2, 170, kv::Date::FromYmd(2024, 4, 6), {{"11", 4, 1, 100, 4}}, kv::Date::FromYmd(2024, 3, 28));
    co.exec(TestCompany::kTrn, "DELETE FROM TaxDetails");
    // Exactly five columns are switched on, which gives five cells after the serial number. The
    // last is the basis of 100, without the tax of 4.
    co.exec(TestCompany::kTrn,
            "INSERT INTO TaxDetails (BillNo, BillNoNew, BillDate, Party, Vat4Bas) "
            "VALUES (1, 1, 1, 1, 1)");
    auto& f = Dialog();
    co.user.click(f.optPurchase);
    RptLvTax& view = Run(f);
    EXPECT_EQ(view.lblHd.Caption(), "Tax Summery Report of Purchase From :- 01-Apr-2024  TO :- 30-Apr-2024");
    auto& items = view.lvwsales.ListItems;
    ASSERT_EQ(items.Count(), 3);
    EXPECT_EQ(Row(items(2), 5),
              (std::vector<std::string>{"1", "B/1", "P-9", "05-Apr-2024", "Kapoor Steel", "100.00"}));
}

TEST_F(TaxViewWindows, NoRowGivesTheMessageAndAnEmptyList) {
    co.exec(TestCompany::kTrn, "DELETE FROM TaxDetails");
    auto& f = Dialog();
    // The box appears during the click in Run, so it has to be expected beforehand.
    co.expectMsg("You have not selected any coloumn options. Please select required coloumn option");
    RptLvTax& view = Run(f);
    // The view opens in spite of the message, with its heading but without columns.
    EXPECT_EQ(view.lvwsales.ColumnHeaders.Count(), 0);
    EXPECT_FALSE(view.lblHd.Caption().empty());
}

TEST_F(TaxViewWindows, AnOlderFileShowsItsMissingColumnsWithOneBox) {
    Bill(1, 2, kv::Date::FromYmd(2024, 4, 5), {{"1", 4, 1, 100, 4}});
    Bill(2, 2, kv::Date::FromYmd(2024, 4, 6), {{"1", 4, 1, 100, 4}});
    // On the program's own connection, which would otherwise keep the layout it read first.
    Ctx().cnTrn2.Execute("ALTER TABLE TaxDetails DROP COLUMN TotFreeQty");
    // A column set to 0 is hidden, whereas one missing from the table counts as shown. The checks
    // below need both cases.
    co.exec(TestCompany::kTrn, "UPDATE TaxDetails SET TotQty = 0");
    auto& f = Dialog();
    // One box is expected although two bills are listed.
    co.expectMsgContaining("(Designng) ");
    RptLvTax& view = Run(f);
    bool found = false;
    for (int i = 1; i <= view.lvwsales.ColumnHeaders.Count(); ++i) {
        found = found || view.lvwsales.ColumnHeaders(i).Text == "Total Free Qty";
        EXPECT_NE(view.lvwsales.ColumnHeaders(i).Text, "Total Qty");
    }
    EXPECT_TRUE(found);
}

TEST_F(TaxViewWindows, WindowModeSetsTheOrientationForLaterPrints) {
    // Declared before the print system that refers to it, so it is destroyed later and can still
    // take the values written by the printers.
    std::vector<int> orientations;
    print::PrintSystem system = OfficePrinter();
    system.openPrinter = [&]() -> std::unique_ptr<print::Printer> {
        struct Kept : print::RecordingPrinter {
            explicit Kept(std::vector<int>& seen) : RecordingPrinter(11906, 16838), seen_(seen) {}
            // Records the orientation when the printer is released, after the job has made its
            // settings. The base class is still intact at this point, so Orientation can be
            // called.
            ~Kept() override { seen_.push_back(Orientation()); }
            std::vector<int>& seen_;
        };
        return std::make_unique<Kept>(orientations);
    };
    print::ScopedPrintSystem scoped(system);
    auto& f = Dialog();
    RptLvTax& view = Run(f);
    co.user.click(view.optWinMode);
    EXPECT_TRUE(view.frPaperMode.Enabled());
    co.user.click(view.cmdPrint);
    ASSERT_EQ(orientations.size(), 1u);
    // The fixture set 1, so the 2 comes from the window-mode print.
    EXPECT_EQ(orientations[0], 2);
    co.user.click(view.optText);
    co.user.click(view.cmdPrint);
    // The text print may or may not open a printer. The loop accepts either, as long as none was
    // released with another orientation.
    for (const int o : orientations) EXPECT_EQ(o, 2);
    EXPECT_EQ(print::PrinterOrientation(), 2);
}

TEST_F(TaxViewWindows, CustomOnScreenOpensTheRateWiseView) {
    // The two lines differ in both tax type and rate, and only the second matches the filter of
    // VAT at 4 %.
    Bill(1, 2, kv::Date::FromYmd(2024, 4, 5), {{"2", 2, 1, 100, 2}, {"1", 4, 1, 50, 2}});
    auto& f = Dialog();
    co.user.click(f.optCustom);
    co.user.choose(f.cmbTaxType, "VAT");
    co.user.type(f.txtTaxPer, "4");
    co.user.click(f.cmdOk);
    RptNewTax* view = nullptr;
    for (Form* form : LoadedForms())
        if (form->Name() == "RptNewTax") view = dynamic_cast<RptNewTax*>(form);
    ASSERT_NE(view, nullptr);
    // The label shows the doubled ampersand as one.
    EXPECT_EQ(view->lblHd.Caption(),
              "Tax Summery Report of Sales From 01-Apr-2024 TO 30-Apr-2024 Tax Type = VAT && Tax % = 4");
    EXPECT_FALSE(view->cmdPrnSet.Visible());
    EXPECT_EQ(view->Width(), 14130);
    auto& items = view->lvwsales.ListItems;
    // This list has no item before the first bill, so the row is item 1, where RptLvTax has it at
    // item 2. The amount is 50 + 2 = 52, and with the other line it would be 154.
    ASSERT_EQ(items.Count(), 2);
    // Only the line at 4 % is read: its tax, and its amount with the bill's own.
    EXPECT_EQ(Row(items(1), 11),
              (std::vector<std::string>{"1", "05-Apr-2024", "B/1", "P-9", "", "Mehta Traders", "", "", "VAT",
                                        "4", "2.00", "52.00"}));
    // The word Total stands in the first sub-item here, not in the item's own text.
    EXPECT_EQ(items(2).SubItems(1), "Total");
}

}  // namespace
