// The VAT computation's cases as data: seed rows, the dialog's choices and the
// workbook's cells expected (workbook-cases/README.md), or the view's list as
// its text print writes it (view-cases/README.md).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/base/Text.h"
#include "platform/db/Connection.h"
#include "platform/print/PrintSystem.h"
#include "platform/print/RecordingPrinter.h"
#include "shell/MDIKest.h"
#include "shell/WorkingContext.h"
#include "shell/mdlZQWLvwPrnt.h"
#include "tax/RptLvTax.h"
#include "tax/TaxColumns.h"
#include "tax/TaxForms.h"
#include "tax/rptTaxReportNew.h"
#include "tests/support/TestCompany.h"
#include "tests/support/XlsxReader.h"

namespace fs = std::filesystem;
using testing_support::TestCompany;

namespace {

std::string ReadCaseFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

kv::Date IsoDay(const std::string& text) { return *kv::Date::ParseIso(text); }

// Seeds the company from the case's files and makes the dialog's choices.
rptTaxReportNew& Prepare(TestCompany& co, const fs::path& dir) {
    const auto& x = Ctx();
    const auto script = [&](const char* file, const fs::path& sql) {
        if (!fs::exists(sql)) return;
        db::Connection cn;
        cn.Open(co.path(file));
        cn.ExecuteScript(ReadCaseFile(sql));
    };
    script(TestCompany::kMst, dir / "masters.sql");
    script(TestCompany::kTrn, dir / "seed.sql");
    co.exec(TestCompany::kTrn, "UPDATE SP SET NewID = ?, OldId = ?", {x.intNewId, x.intOldId});

    co.user.menu(*MainWindow().Menu("mnuTAXSALPrd2"));
    auto& f = ui::Get<rptTaxReportNew>();
    std::istringstream choices(ReadCaseFile(dir / "case.txt"));
    for (std::string line; std::getline(choices, line);) {
        std::istringstream words(line);
        std::string what;
        words >> what;
        std::string rest;
        std::getline(words >> std::ws, rest);
        if (what == "option") {
            ui::OptionButton* const options[] = {&f.otpSales,     &f.optPurchase, &f.optSalesR,
                                                 &f.optPurchaseR, &f.optCashMemo, &f.optPurMnuf,
                                                 &f.optSalMnuf};
            co.user.click(*options[std::stoi(rest) - 1]);
        } else if (what == "from" || what == "to") {
            co.user.date(what == "from" ? f.DTPFrDt : f.DTPToDt, IsoDay(rest));
        } else if (what == "switches") {
            std::array<bool, tax::kTaxColumnCount> shown{};
            std::istringstream columns(rest);
            for (std::string column; columns >> column;) {
                const int i = tax::TaxColumnIndex(column);
                EXPECT_GE(i, 0) << column;
                if (i >= 0) shown[static_cast<std::size_t>(i)] = true;
            }
            tax::SaveTaxDetails(Ctx().cnTrn2, shown);
        } else if (what == "detail") {
            co.user.click(f.optDetail);
        } else if (what == "custom") {
            co.user.click(f.optCustom);
        } else if (what == "taxtype") {
            co.user.choose(f.cmbTaxType, rest);
        } else if (what == "rate") {
            co.user.type(f.txtTaxPer, rest);
        } else if (!what.empty()) {
            ADD_FAILURE() << "unknown choice " << line;
        }
    }
    return f;
}

void RunCase(const fs::path& dir) {
    TestCompany co(TestCompany::LoggedIn, RegisterTaxForms);
    auto& f = Prepare(co, dir);
    co.user.click(f.OptXls);
    co.dialogs.expectFile(ui::CommonDialogKind::Save, (co.folder / "case").string());
    co.user.click(f.cmdOk);
    const testing_support::XlsxSheet sheet(co.folder / "case.xlsx");
    std::istringstream expected(ReadCaseFile(dir / "expected.txt"));
    for (std::string line; std::getline(expected, line);) {
        const auto tab = line.find('\t');
        ASSERT_NE(tab, std::string::npos) << line;
        const std::string where = line.substr(0, tab), text = line.substr(tab + 1);
        if (where == "last-row")
            EXPECT_EQ(sheet.LastRow(), std::stoi(text));
        else if (where == "last-column")
            EXPECT_EQ(sheet.LastColumn(), std::stoi(text));
        else
            EXPECT_EQ(sheet.Cell(where), text) << where;
    }
}

// The view on screen, printed as text without sending it: the file is the list as shown.
void RunViewCase(const fs::path& dir) {
    TestCompany co(TestCompany::LoggedIn, RegisterTaxForms);
    print::PrintSystem system;
    system.sendRaw = [](const fs::path&, const std::string&) {};
    system.defaultPrinterName = [] { return std::string("Office"); };
    system.installedPrinters = [] { return std::vector<std::string>{"Office"}; };
    system.openPrinter = []() -> std::unique_ptr<print::Printer> {
        return std::make_unique<print::RecordingPrinter>(11906, 16838);
    };
    print::ScopedPrintSystem printers(system);
    auto& f = Prepare(co, dir);
    co.user.click(f.optScreen);
    co.user.click(f.cmdOk);
    ui::ListView* list = nullptr;
    for (ui::Form* form : ui::LoadedForms())
        if (auto* view = dynamic_cast<TaxListView*>(form)) list = &view->lvwsales;
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(PrintLvw(*list, kLvwTextMode, true));
    const std::string printed = ReadCaseFile(LvwPrintFile());
    EXPECT_EQ(printed, ReadCaseFile(dir / "expected.txt")) << printed;
}

TEST(TaxWorkbookCases, EveryCaseGivesItsCells) {
    const fs::path root = fs::path(KV_SOURCE_DIR) / "tests/tax/workbook-cases";
    int cases = 0;
    for (const auto& entry : fs::directory_iterator(root)) {
        if (!entry.is_directory()) continue;
        SCOPED_TRACE(entry.path().filename().string());
        RunCase(entry.path());
        ++cases;
    }
    EXPECT_GT(cases, 0);
}

TEST(TaxViewCases, EveryCasePrintsItsList) {
    const fs::path root = fs::path(KV_SOURCE_DIR) / "tests/tax/view-cases";
    int cases = 0;
    for (const auto& entry : fs::directory_iterator(root)) {
        if (!entry.is_directory()) continue;
        SCOPED_TRACE(entry.path().filename().string());
        RunViewCase(entry.path());
        ++cases;
    }
    EXPECT_GT(cases, 0);
}

}  // namespace
