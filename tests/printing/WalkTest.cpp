// A dispatch for processing saved and printed as a store keeper prints it:
// Print opens the stock-document print dialog, the processing challan goes
// to the printer in text mode, and the report layout to the screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "platform/print/PrintSystem.h"
#include "platform/report/Document.h"
#include "platform/report/ReportControl.h"
#include "printing/PrintingForms.h"
#include "printing/dialogs/RptWIPBill.h"
#include "shell/MDIKest.h"
#include "stores/frmDCProcess.h"
#include "tests/printing/PrintingCompany.h"
#include "tests/stores/DispatchCompany.h"

namespace fs = std::filesystem;
using namespace ui;

namespace {

const fs::path kWalk = fs::path(KV_SOURCE_DIR) / "tests" / "printing" / "walk";

// The constructor prepares the print system and the database rows, so the test body only drives
// windows. A raw print job ends up in jobs as a pair of queue name and file bytes, and Expect
// holds such bytes, or a preview's text, against a golden file.
class PrintWalk : public DispatchCompany {
protected:
    PrintWalk() {
        RegisterPrintingForms();
        Options('0');
        // With an empty list no printer name can match an installed one; the test expects the job
        // under the empty queue name.
        system_.installedPrinters = [] { return std::vector<std::string>{}; };
        system_.sendRaw = [this](const fs::path& file, const std::string& queue) {
            // The bytes are copied while the job is being sent, so a later change to the file does
            // not alter what jobs holds.
            jobs.emplace_back(queue, printing_tests::ReadBytes(file));
        };
        scoped_.emplace(system_);
        Ctx().strLocFldr.clear();
        co.exec(
            "F1.sdb",
            "INSERT INTO Frmt1 (FrmtId, DocId, FrmtName, TopMargin, BotMargin) VALUES (1, 130, 'PC', 2, 2)");
        co.exec(kSet,
                "INSERT INTO PrnFrmt (PrnFrmtId, NewID, OldId, DocId, FrmtName, RptHdng) VALUES (9001, ?, 2, "
                "130, '64', ''), "
                "(9002, ?, 1, 130, 'RptStkDoc.rpt', 'Processing Challan')",
                {Ctx().intNewId, Ctx().intNewId});
        co.exec(
            kMst,
            "INSERT INTO ActDet (ActId, MAdd1, MAdd2, MCity) VALUES (?, 'Shop 4, Market Yard', '', 'Pune')",
            {customer});
    }
    // The comparison is byte for byte. A difference is written in binary mode to, for example,
    // WIPGDNFPChallan.prn.actual, so control codes and line ends stay as printed. The failure is
    // not fatal, so the second golden is still checked when the first differs.
    void Expect(const std::string& got, const char* golden) {
        const std::string want = printing_tests::ReadBytes(kWalk / golden);
        if (got != want) {
            std::ofstream(fs::path(KV_BINARY_DIR) / (std::string(golden) + ".actual"), std::ios::binary)
                << got;
            ADD_FAILURE() << golden << " differs; what was printed is beside the test program";
        }
    }

    std::vector<std::pair<std::string, std::string>> jobs;

private:
    print::PrintSystem system_;
    // An optional, because the scope is entered only after the constructor has filled in system_.
    // Members are destroyed in reverse order, so this one goes before system_ and before jobs,
    // which the callback writes to.
    std::optional<print::ScopedPrintSystem> scoped_;
};

TEST_F(PrintWalk, ADispatchForProcessingSavedAndPrinted) {
    user.menu(*MainWindow().Menu("mnuGDNProc2"));
    // The menu hands back no window, so the form is looked up by its type among the loaded ones.
    frmDCProcess* f = nullptr;
    for (Form* w : LoadedForms())
        if (auto* d = dynamic_cast<frmDCProcess*>(w)) f = d;
    ASSERT_NE(f, nullptr);
    // The answer has to be queued before the click that brings up the question.
    co.expectMsg("Do you want to add new delivery challan?", vbYes);
    user.click(f->CmdNew);
    user.date(f->dtpDate, Day(6, 20));
    user.focus(f->TxtParty);
    user.keys("C1");
    user.press(vbKeyTab);
    const auto cell = [&](int row, int col, const std::string& keys) {
        user.cell(f->Fg, row, col);
        user.keys(keys);
    };
    // The first row finds its item by name and the second by code, so both ways of entry are used.
    cell(1, frmDCProcess::colName, "Steel Nut\r");
    cell(1, frmDCProcess::colQty, "10\r");
    cell(1, frmDCProcess::colRate, "3.5\r");
    cell(2, frmDCProcess::colCode, "BR\r");
    cell(2, frmDCProcess::colQty, "2.5\r");
    cell(2, frmDCProcess::colRate, "120\r");
    user.click(f->CmdSave);
    ASSERT_EQ(f->CurrentState(), document::DocState::Idle);
    // Opened again by its number, as a store keeper finds it to print.
    const auto leave = [&](EditBase& box, const std::string& text) {
        user.focus(box);
        // Selecting the whole old text makes the typed keys replace it instead of adding to it.
        box.SetSelStart(0);
        box.SetSelLength(static_cast<int>(box.Text().size()));
        user.keys(text);
        user.press(vbKeyTab);
    };
    leave(f->TxtDocPrefix, "");
    leave(f->txtDocNo, "1");
    ASSERT_EQ(f->CurrentState(), document::DocState::Viewing);

    std::string preview;
    report::SetPreviewWindow([&preview](const report::Document& doc, const report::WindowOptions&) {
        preview = report::ToText(doc);
    });
    // The handler is registered before CmdPrint is clicked, because the dialog runs inside that
    // click. One opening serves both outputs: OK with the printer chosen, OK again with the
    // screen, then Close.
    co.dialogs.onModal("RptWIPBill", [&](Form& w) {
        auto& d = dynamic_cast<RptWIPBill&>(w);
        EXPECT_EQ(Ctx().intCurDocId, 130);
        user.click(d.output.optPrinter);
        user.click(d.optTextMode);
        user.click(d.cmdOk);
        user.click(d.output.optScreen);
        user.click(d.cmdOk);
        user.click(d.cmdClose);
    });
    user.click(f->CmdPrint);
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].first, "");
    Expect(jobs[0].second, "WIPGDNFPChallan.prn");
    EXPECT_EQ(printing_tests::ReadBytes(co.path("WIPGDNFPChallan.txt")), jobs[0].second);
    // The hook refers to the local preview, so it is taken out before that string goes away.
    report::SetPreviewWindow(nullptr);
    Expect(preview, "RptStkDoc.txt");
}

}  // namespace
