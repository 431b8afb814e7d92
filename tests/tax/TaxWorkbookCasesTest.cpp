// The standard workbook's cases as data: seed rows, the dialog's choices and
// the cells expected (workbook-cases/README.md).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/base/Text.h"
#include "platform/db/Connection.h"
#include "shell/MDIKest.h"
#include "shell/WorkingContext.h"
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

void RunCase(const fs::path& dir) {
    TestCompany co(TestCompany::LoggedIn, RegisterTaxForms);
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
        if (what == "option") {
            int option = 1;
            words >> option;
            ui::OptionButton* const options[] = {&f.otpSales,     &f.optPurchase, &f.optSalesR,
                                                 &f.optPurchaseR, &f.optCashMemo, &f.optPurMnuf,
                                                 &f.optSalMnuf};
            co.user.click(*options[option - 1]);
        } else if (what == "from" || what == "to") {
            std::string day;
            words >> day;
            co.user.date(what == "from" ? f.DTPFrDt : f.DTPToDt, IsoDay(day));
        } else if (what == "switches") {
            std::array<bool, tax::kTaxColumnCount> shown{};
            for (std::string column; words >> column;) {
                const int i = tax::TaxColumnIndex(column);
                ASSERT_GE(i, 0) << column;
                shown[static_cast<std::size_t>(i)] = true;
            }
            tax::SaveTaxDetails(Ctx().cnTrn2, shown);
        }
    }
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

}  // namespace
