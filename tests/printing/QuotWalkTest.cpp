// A saved quotation printed as sales staff print it on pre-cut 8 x 6
// stationery: Print, the printer, "Text Mode (8 X 6)", Ok, through the
// program's own binding of the prints.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "app/Forms.h"
#include "platform/print/PrintSystem.h"
#include "platform/ui/Input.h"
#include "rules/RulesForms.h"
#include "sales/RptQuotBill.h"
#include "sales/frmQuatation.h"
#include "shell/MDIKest.h"
#include "tests/printing/PrintingCompany.h"
#include "tests/sales/InSales.h"

namespace fs = std::filesystem;
using namespace ui;

namespace {

const fs::path kQuotWalk = fs::path(KV_SOURCE_DIR) / "tests" / "printing" / "walk";

// Builds on the sales fixture, not on PrintingCompany, and so sets up its own recording print
// system.
class QuotWalk : public InSales {
protected:
    void SetUp() override {
        // The forms and the text prints are registered first, because the walk opens its windows
        // by name and reaches the print through what is registered here.
        RegisterRulesForms();
        app::RegisterTextPrints();
        system_.installedPrinters = [] { return std::vector<std::string>{"Office_Epson"}; };
        system_.sendRaw = [this](const fs::path& file, const std::string& queue) {
            jobs.emplace_back(queue, printing_tests::ReadBytes(file));
        };
        scoped_.emplace(system_);
        auto& c = Ctx();
        c.strLocFldr.clear();
        c.strCompName = "Shree Metals";
        c.strCompCity = "Pune";
        c.strCompPhone = "020-27654321";
        co.exec(kSet, "DELETE FROM PrintSet");
        // The chosen printer is the one listed as installed above, so the job is expected in its
        // own queue and not in the default one.
        co.exec(
            kSet,
            "INSERT INTO PrintSet (PrintSetId, NewID, PrintName, LocFldr) VALUES (1, ?, 'Office_Epson', '')",
            {c.intNewId});
        // Quotations are kind 77. Without this row the small bill ends with a message and prints
        // nothing.
        co.exec(
            "F1.sdb",
            "INSERT INTO Frmt1 (FrmtId, DocId, FrmtName, TopMargin, BotMargin) VALUES (1, 77, 'Q', 1, 1)");
        // The walk types this code to choose the party, and the product's code ST into the grid.
        co.exec(kMst, "UPDATE ActMst SET ActUsrCode1 = 'AC1' WHERE ActId = ?", {party});
        co.exec(kMst, "UPDATE PrdMst SET PrdCode = 'ST', PrdName = 'Brass Hex Bolt M10' WHERE PrdId = ?",
                {product});
        // Stores a rate of 120 for the product, as the walk types a code and a quantity but no
        // rate.
        co.exec(
            kMst,
            "INSERT INTO PrtyWRate (PrtyWRateId, NewId, PrdId, RateType, ActId, RateDate, SalRate) VALUES "
            "(1, ?, ?, '1', 0, '2020-01-01', 120)",
            {c.intNewId, product});
    }
    // Types over a box as a user would. The whole text is selected first so that the keys replace
    // it instead of adding to it, and Tab then takes the focus away, so that whatever the form
    // does on leaving the box takes place.
    void Leave(EditBase& box, const std::string& text) {
        co.user.focus(box);
        box.SetSelStart(0);
        box.SetSelLength(static_cast<int>(box.Text().size()));
        co.user.keys(text);
        co.user.press(vbKeyTab);
    }
    // Puts all rows of the three document tables into one string, each field closed by a bar and
    // each row by a line feed, so that two moments can be compared with a single equality.
    std::string Rows() {
        std::string all;
        for (const char* sql : {"SELECT * FROM SP", "SELECT * FROM SPDet", "SELECT * FROM SPTerm"}) {
            db::Recordset rs;
            for (rs.Open(Ctx().cnTrn, sql); !rs.Eof(); rs.MoveNext()) {
                for (int i = 0; i < rs.FieldCount(); ++i) all += rs[i].ToString() + "|";
                all += "\n";
            }
        }
        return all;
    }

    std::vector<std::pair<std::string, std::string>> jobs;

private:
    print::PrintSystem system_;
    // Declared after system_ so that it is destroyed first.
    std::optional<print::ScopedPrintSystem> scoped_;
};

TEST_F(QuotWalk, ASavedQuotationPrintsOn8X6Stationery) {
    co.user.menu(*MainWindow().Menu("mnuQuot2"));
    auto& f = dynamic_cast<frmQuatation&>(GetForm("frmQuatation"));
    Leave(f.TxtDocPrefix, "Q");
    // Queued before the number is left, since the question comes up while the Tab is handled.
    co.expectMsg("Do you want to add new Quotation?", vbYes);
    Leave(f.TxtDocNo, "1");
    Leave(f.TxtParty, "AC1");
    co.user.cell(f.Fg, 1, frmQuatation::cCode);
    co.user.keys("st\r");
    co.user.cell(f.Fg, 1, frmQuatation::cQty);
    co.user.keys("4\r");
    co.user.click(f.CmdSave);
    // Stops here if the save did not store exactly one line; the print would have nothing sound to
    // show.
    ASSERT_EQ(co.count(kTrn, "SELECT COUNT(*) FROM SPDet"), 1);
    // The same number is entered again. No question is expected this time, because the quotation
    // now exists.
    Leave(f.TxtDocNo, "1");
    const std::string before = Rows();

    // The handler is set before Print is clicked, because the click opens the dialog as a modal
    // window. It must end with Close, or the dialog would stay open and the click would not come
    // back.
    co.dialogs.onModal("RptQuotBill", [&](Form& w) {
        auto& d = dynamic_cast<RptQuotBill&>(w);
        co.user.click(d.output.optPrinter);
        co.user.click(d.OptText86);
        co.user.click(d.cmdOk);
        co.user.click(d.cmdClose);
    });
    co.user.click(f.CmdPrint);
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].first, "Office_Epson");
    const std::string golden = printing_tests::ReadBytes(kQuotWalk / "Bill8X6.prn");
    // On a difference the printed bytes are kept in the build folder for comparing with the golden
    // file.
    if (jobs[0].second != golden) {
        std::ofstream(fs::path(KV_BINARY_DIR) / "Bill8X6.prn.actual", std::ios::binary) << jobs[0].second;
        ADD_FAILURE() << "Bill8X6.prn differs; what was printed is beside the test program";
    }
    // Printing must leave the saved quotation as it was, down to each field.
    EXPECT_EQ(Rows(), before);
}

}  // namespace
