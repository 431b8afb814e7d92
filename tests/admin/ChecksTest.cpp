// The consistency checks: postings whose document is gone, and entries a
// document received twice.
#include <gtest/gtest.h>

#include "admin/AdminForms.h"
#include "admin/QAUtil03.h"
#include "admin/frmChkEnt.h"
#include "admin/frmData.h"
#include "platform/db/Connection.h"
#include "platform/ui/Menu.h"
#include "shell/MDIKest.h"
#include "shell/WorkingContext.h"
#include "tests/support/TestCompany.h"

using testing_support::TestCompany;

namespace {

class Checks : public ::testing::Test {
protected:
    Checks() : co(TestCompany::LoggedIn, RegisterAdminForms) {}

    void doc(long spId, int kind) {
        co.exec(TestCompany::kTrn, "Insert into SP (SPId, NewId, OldId, DocId) values (?, 1, 1, ?)",
                {spId, kind});
    }
    // A stock header of the document's kind with two lines and its cross-reference.
    void stock(long sf1Id, int kind, long spId, long refId, int module = 19) {
        co.exec(TestCompany::kTrn,
                "Insert into SF1 (SF1Id, NewId, OldId, DocId, DocDate) values (?, 1, 1, ?, '2024-05-01')",
                {sf1Id, kind});
        for (long line : {1, 2})
            co.exec(TestCompany::kTrn, "Insert into SF2 (SF2Id, SF1Id) values (?, ?)",
                    {sf1Id * 10 + line, sf1Id});
        if (refId) ref(refId, module, spId, 2, sf1Id);
    }
    void voucher(long file1Id, const std::string& kind, long spId, long refId, int module = 19) {
        co.exec(TestCompany::kTrn,
                "Insert into File1 (File1Id, NewId, OldId, DocId, DocDate) values (?, 1, 1, ?, '2024-05-01')",
                {file1Id, kind});
        for (long line : {1, 2})
            co.exec(TestCompany::kTrn, "Insert into File2 (File2Id, File1Id) values (?, ?)",
                    {file1Id * 10 + line, file1Id});
        if (refId) ref(refId, module, spId, 1, file1Id);
    }
    void ref(long id, int module, long spId, int engine, long entry) {
        co.exec(
            TestCompany::kTrn,
            "Insert into MdlsDefM (MdlDefMId, MdlId, MdlFrTrnId, EngnId, EngnFrTrnId) values (?, ?, ?, ?, ?)",
            {id, module, spId, engine, entry});
    }
    long long rows(const std::string& table, const std::string& key, long id) {
        return co.count(TestCompany::kTrn, "Select count(*) from " + table + " where " + key + " = ?", {id});
    }
    bool stockThere(long sf1Id) {
        return rows("SF1", "SF1Id", sf1Id) == 1 && rows("SF2", "SF1Id", sf1Id) == 2;
    }
    bool voucherThere(long id) {
        return rows("File1", "File1Id", id) == 1 && rows("File2", "File1Id", id) == 2;
    }

    TestCompany co;
};

// A receipt note gone from SP takes its stock posting with it; a posting
// without a cross-reference stays, as do those of kinds never examined.
TEST_F(Checks, StockOfAGoneDocumentGoes) {
    doc(1, 125);
    stock(11, 125, 1, 101);     // document there
    stock(12, 125, 2, 102);     // gone
    stock(13, 125, 0, 0);       // no cross-reference
    stock(14, 165, 3, 104);     // a sales bill's: never examined
    stock(15, 179, 4, 105);     // an issue to production's
    stock(16, 125, 5, 106, 7);  // another module's cross-reference is not followed
    std::vector<std::pair<long, long>> moves;
    EXPECT_EQ(ChkStkEntries(Ctx().cnTrn, 1, 1, [&](long d, long t) { moves.push_back({d, t}); }), 1);
    EXPECT_TRUE(stockThere(11));
    EXPECT_EQ(rows("SF1", "SF1Id", 12) + rows("SF2", "SF1Id", 12) + rows("MdlsDefM", "MdlDefMId", 102), 0);
    for (long kept : {13, 14, 15, 16}) EXPECT_TRUE(stockThere(kept)) << kept;
    EXPECT_EQ(moves, (std::vector<std::pair<long, long>>{{0, 4}, {4, 4}}));

    // The stricter variant also takes the one without a cross-reference.
    EXPECT_EQ(ChkStkEntriesAll(Ctx().cnTrn, 1, 1), 2);
    EXPECT_FALSE(stockThere(13));
    EXPECT_FALSE(stockThere(16));
    EXPECT_TRUE(stockThere(11));
}

TEST_F(Checks, VoucherOfAGoneDocumentGoes) {
    doc(1, 170);
    voucher(21, "170", 1, 201);
    voucher(22, "170", 2, 202);  // its invoice gone
    voucher(23, "69", 3, 203);   // a journal voucher: never examined
    voucher(24, "165", 0, 0);
    EXPECT_EQ(ChkActEntries(Ctx().cnTrn, 1, 1), 1);
    EXPECT_TRUE(voucherThere(21));
    EXPECT_EQ(
        rows("File1", "File1Id", 22) + rows("File2", "File1Id", 22) + rows("MdlsDefM", "MdlDefMId", 202), 0);
    EXPECT_TRUE(voucherThere(23));
    EXPECT_TRUE(voucherThere(24));
    // A second run finds nothing more.
    EXPECT_EQ(ChkActEntries(Ctx().cnTrn, 1, 1), 0);
    EXPECT_EQ(ChkActEntriesAll(Ctx().cnTrn, 1, 1), 1);
    EXPECT_FALSE(voucherThere(24));
}

// Of two accounts entries of one document the second goes with its voucher;
// two production-stock entries stay; one key under two modules is no twin.
TEST_F(Checks, TheSecondEntryOfADocumentGoes) {
    doc(1, 165);
    voucher(31, "165", 1, 301);
    voucher(32, "165", 1, 302);
    stock(41, 165, 1, 401);
    stock(42, 165, 1, 402);
    ref(501, 19, 1, 3, 77);
    ref(502, 19, 1, 3, 78);
    voucher(33, "170", 2, 303, 19);
    voucher(34, "170", 2, 304, 3);
    ref(305, 19, 5, 1, 35);  // a twin naming the same voucher as the first
    ref(306, 19, 5, 1, 35);
    voucher(35, "165", 5, 0);
    EXPECT_EQ(ChkDupEntries(Ctx().cnTrn), 3);
    EXPECT_TRUE(voucherThere(31));
    EXPECT_FALSE(voucherThere(32));
    EXPECT_EQ(rows("MdlsDefM", "MdlDefMId", 302), 0);
    EXPECT_TRUE(stockThere(41));
    EXPECT_FALSE(stockThere(42));
    EXPECT_EQ(rows("MdlsDefM", "EngnId", 3), 2);
    EXPECT_TRUE(voucherThere(33));
    EXPECT_TRUE(voucherThere(34));
    EXPECT_TRUE(voucherThere(35));
    EXPECT_EQ(rows("MdlsDefM", "MdlDefMId", 306), 0);
    EXPECT_EQ(ChkDupEntries(Ctx().cnTrn), 0);
}

// The window runs both checks in one click and ends with its notice; an empty
// year shows nothing else and the bar stays.
TEST_F(Checks, TheWindowChecksAndCorrects) {
    co.user.menu(*MainWindow().Menu("mnuDatMng1"));
    co.user.click(ui::Get<frmData>("frmData").cmdCNCorEnt);
    auto& f = ui::Get<frmChkEnt>("frmChkEnt");
    ASSERT_TRUE(f.Visible());
    EXPECT_FALSE(f.MDIChild());
    EXPECT_EQ(f.Caption(), "Form1");
    co.dialogs.clearBoxes();
    co.expectMsg("Completed checking and correction of stock and accounts entries.");
    co.user.click(f.cmdStart);
    EXPECT_EQ(f.pg.Value(), 0);
    EXPECT_EQ(co.dialogs.boxes().size(), 1u);

    stock(12, 125, 2, 102);
    voucher(22, "170", 2, 202);
    co.expectMsg("Completed checking and correction of stock and accounts entries.");
    co.user.click(f.cmdStart);
    EXPECT_FALSE(stockThere(12));
    EXPECT_FALSE(voucherThere(22));
    EXPECT_TRUE(f.Loaded());
}

}  // namespace
