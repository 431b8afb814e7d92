/*
 * Checks the shared context that Ctx() returns: the paths and company condition after start-up,
 * and the connections that answer to two names. The second test lets TestCompany fill the context,
 * then resets it to see what remains.
 */
#include "shell/WorkingContext.h"

#include <gtest/gtest.h>

#include "tests/support/TestCompany.h"

TEST(WorkingContext, StartUpConditionNamesCompanyZero) {
    ResetContext("/srv/kv");
    InitGlobals();
    EXPECT_EQ(Ctx().strNewOldCond, "NewId = 0 And OldId = 0 And SttsId = '1'");
    EXPECT_EQ(Ctx().strSysPath, "/srv/kv/ZQSYSDB.MDB");
    EXPECT_EQ(Ctx().strSetupPath, "/srv/kv/Settings.mdb");
    EXPECT_EQ(Ctx().strEngnDat, "FY042003.MDB");
    EXPECT_EQ(Ctx().intRptDbMode, 4);

    Ctx().intNewId = 3;
    Ctx().intOldId = 7;
    BuildNewOldCond();
    EXPECT_EQ(Ctx().strNewOldCond, "NewId = 3 And OldId = 7 And SttsId = '1'");
}

TEST(WorkingContext, SecondNamesDesignateOneConnection) {
    testing_support::TestCompany co(testing_support::TestCompany::Chosen);
    auto& c = Ctx();
    EXPECT_TRUE(c.cnTrn2.SameAs(c.cnTrn));
    // A transaction begun under one name has to be counted, and rolled back, under the other, so
    // the two must share their state.
    c.cnTrn2.BeginTrans();
    EXPECT_EQ(c.cnTrn.TransLevel(), 1);
    c.cnTrn.RollbackTrans();
    EXPECT_TRUE(c.cnWork.SameAs(c.cnWork2));
    EXPECT_TRUE(c.cnMst351.SameAs(c.cnMst));

    // A reset leaves nothing of the previous company behind.
    ResetContext(co.folder.path());
    EXPECT_FALSE(Ctx().cnTrn.IsOpen());
    EXPECT_TRUE(Ctx().cnTrn.SameAs(Ctx().cnTrn2));
}
