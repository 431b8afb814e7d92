// The company fixture itself: what it sets up and what it refuses.
#include "tests/support/TestCompany.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Dialogs.h"
#include "shell/MDIKest.h"
#include "shell/WorkingContext.h"

using testing_support::TestCompany;

TEST(TestCompany, OpensTheCompanyAndLogsTheSuperUserIn) {
    TestCompany co;
    const auto& c = Ctx();
    EXPECT_EQ(c.intNewId, 1);
    EXPECT_EQ(c.intOldId, 1);
    EXPECT_EQ(c.intUserId, -1);
    EXPECT_EQ(c.strCompName, TestCompany::kCompanyName);
    EXPECT_EQ(std::filesystem::path(c.cnTrn.Path()).filename(), TestCompany::kTrn);
    EXPECT_EQ(MainWindow().StatusBar2.Panels(3).Text, "User: wq");
    EXPECT_EQ(ui::LoadedForms().size(), 1u);  // the main window alone

    // Seeded masters take keys that no delivered row holds.
    const long party = co.addAccount("Ravi Traders");
    EXPECT_GT(party, 30);
    EXPECT_EQ(co.addAccount("Second"), party + 1);
    const long unit = co.addUnit("Nos");
    const long bolt = co.addProduct("Bolt", unit);
    db::Recordset rs;
    rs.Open(c.cnMst, "select PrdName, PrdUnit1Id from PrdMst where PrdId = ?", {bolt});
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(rs["PrdUnit1Id"].ToLong(), unit);
    EXPECT_EQ(co.value(TestCompany::kMst, "select ActName from ActMst where ActId = ?", {party}).ToString(),
              "Ravi Traders");
}

// A box waits for the user: shown inside a save, it would lock every other desk out.
TEST(TestCompany, ABoxShownWhileAFileIsWriteLockedFailsTheTest) {
    TestCompany co;
    EXPECT_NONFATAL_FAILURE(
        {
            db::Transaction save(Ctx().cnSet);
            co.expectMsg("Record saved");
            ui::MsgBox("Record saved");
        },
        "sdb is write-locked");  // X1.sdb, or x1_sdb as the server keeps it
    co.expectMsg("Record saved");
    ui::MsgBox("Record saved");
}
