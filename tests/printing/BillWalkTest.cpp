// A saved sales bill printed as the counter prints it: Print opens the bill
// print dialog, the excise invoice goes to the printer in text mode and the
// summary bill to the screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "billwise/BillwiseForms.h"
#include "platform/print/PrintSystem.h"
#include "platform/report/Document.h"
#include "platform/report/ReportControl.h"
#include "printing/PrintingForms.h"
#include "printing/dialogs/RptWIPSales.h"
#include "rules/RulesForms.h"
#include "sales/BillSave.h"
#include "sales/frmSales165.h"
#include "shell/MDIKest.h"
#include "tests/printing/PrintingCompany.h"
#include "tests/sales/InSales.h"

namespace fs = std::filesystem;
using namespace ui;

namespace {

const fs::path kBillWalk = fs::path(KV_SOURCE_DIR) / "tests" / "printing" / "walk";

class BillWalk : public InSales {
protected:
    void SetUp() override {
        RegisterRulesForms();
        RegisterBillwiseForms();
        RegisterPrintingForms();
        // No printers are installed and raw output is caught as a pair of queue name and bytes, so
        // the test needs no spooler and can compare the print byte for byte.
        system_.installedPrinters = [] { return std::vector<std::string>{}; };
        system_.sendRaw = [this](const fs::path& file, const std::string& queue) {
            jobs.emplace_back(queue, printing_tests::ReadBytes(file));
        };
        scoped_.emplace(system_);
        Ctx().strLocFldr.clear();
        co.exec(kMst, "UPDATE PrdMst SET PrdName = 'BOLT', PrdCode = 'P01' WHERE PrdId = ?", {product});
        co.exec("F1.sdb",
                "INSERT INTO Frmt1 (FrmtId, DocId, FrmtName, TopMargin, BotMargin) VALUES (1, ?, 'EX', 2, 1)",
                {sales::kSalesInvoice});
        co.exec(
            kSet,
            "INSERT INTO PrnFrmt (PrnFrmtId, NewID, OldId, DocId, FrmtName, RptHdng) VALUES (9001, ?, 2, ?, "
            "'56', '')",
            {Ctx().intNewId, sales::kSalesInvoice});
        co.exec(kSet,
                "INSERT INTO FormDef (FormDefId, NewID, OldId, MenuName, FormName) VALUES (1, 1, ?, "
                "'mnuSal1', 'frmSales165') ON CONFLICT DO NOTHING",
                {Ctx().intOldId});
        auto& c = Ctx();
        sales::SalesBill b = Bill(sales::kSalesInvoice, "EX", 7);
        b.lines.push_back(Line(1, product, 2, 50));
        // Set by hand to match the one line, 2 x 50.
        b.net = 100;
        const document::DocScope scope{
            .newId = 1, .oldId = c.intOldId, .userId = -1, .today = Day(2024, 4, 12)};
        sales::SaveBill({c.cnTrn, c.cnMst, c.cnSet, c.cnWork, 99}, scope, b, {});
    }
    // Compares every byte. On a difference it writes what was printed to the build folder under
    // the golden name with .actual added; the failure does not end the test, so both prints are
    // compared in one run.
    void Expect(const std::string& got, const char* golden) {
        const std::string want = printing_tests::ReadBytes(kBillWalk / golden);
        if (got != want) {
            std::ofstream(fs::path(KV_BINARY_DIR) / (std::string(golden) + ".actual"), std::ios::binary)
                << got;
            ADD_FAILURE() << golden << " differs; what was printed is beside the test program";
        }
    }

    std::vector<std::pair<std::string, std::string>> jobs;

private:
    print::PrintSystem system_;
    // Declared after system_ and so destroyed before it, which keeps system_ alive for as long as
    // this object exists.
    std::optional<print::ScopedPrintSystem> scoped_;
};

TEST_F(BillWalk, ASavedBillToThePrinterAndTheScreen) {
    user.menu(*MainWindow().Menu("mnuSI2"));
    // The cast is to a reference, so another kind of active form throws here instead of letting
    // the walk go on with the wrong one.
    auto& f = dynamic_cast<frmSales165&>(*ActiveForm());
    user.type(f.TxtDocPrefix, "EX");
    user.keys("\r");
    user.type(f.txtDocNo, "7");
    user.keys("\r");
    ASSERT_EQ(f.txtDocNo.Text(), "7");

    std::string preview;
    // The hook writes to a local of this test, so it has to be taken out again below before that
    // local goes away.
    report::SetPreviewWindow([&preview](const report::Document& doc, const report::WindowOptions&) {
        preview = report::ToText(doc);
    });
    // The click on Print runs the dialog modally, so the steps inside it must be registered before
    // that click, and the last of them must close the dialog to let the test go on.
    co.dialogs.onModal("RptWIPSales", [&](Form& w) {
        auto& d = dynamic_cast<RptWIPSales&>(w);
        EXPECT_EQ(Ctx().intCurDocId, sales::kSalesInvoice);
        user.click(d.output.optPrinter);
        user.click(d.optTextMode);
        user.click(d.cmdOk);
        user.click(d.output.optScreen);
        user.click(d.optSumBill);
        user.click(d.cmdOk);
        user.click(d.cmdClose);
    });
    user.click(f.CmdPrint);
    report::SetPreviewWindow(nullptr);
    // One job for two prints: the summary bill went to the preview window and sent nothing to the
    // printer.
    ASSERT_EQ(jobs.size(), 1u);
    Expect(jobs[0].second, "WIPSalesBill.prn");
    Expect(preview, "RptSalesBill.txt");
}

}  // namespace
