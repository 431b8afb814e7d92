/*
 * Checks how document numbers are given out and looked up, for bills in SP and for vouchers in
 * File1. The fixture writes rows with fixed keys straight into the tables, and a DocKind then says
 * which of them belong together: company, year, kind and, if given, status. Within those the
 * prefix picks the series, and the next number is one above its highest.
 */
#include "document/core/DocNumbers.h"

#include <gtest/gtest.h>

#include "shell/WorkingContext.h"
#include "tests/support/TestCompany.h"

namespace {

using namespace document;
using testing_support::TestCompany;

class DocNumbers : public ::testing::Test {
protected:
    TestCompany co;
    int year = Ctx().intOldId;

    void Bill(long key, int docId, const std::string& prefix, long no, const std::string& date,
              bool lines = true) {
        co.exec(TestCompany::kTrn,
                "INSERT INTO SP (SPId, NewID, OldId, DocId, DocPref, DocNo, DocDate) VALUES (?, 1, ?, ?, ?, "
                "?, ?)",
                {key, year, docId, prefix, no, date});
        // A header without a line still uses up its number, though FindDoc does not return it.
        // Passing lines = false sets up that case.
        if (lines)
            co.exec(TestCompany::kTrn, "INSERT INTO SPDet (SPDetId, SPId, SrNo) VALUES (?, ?, 1)",
                    {key, key});
    }
    void Voucher(long key, int docId, const std::string& prefix, long no, const std::string& status) {
        co.exec(TestCompany::kTrn,
                "INSERT INTO File1 (File1Id, NewId, OldId, DocId, DocPref, DocNo, DocDate, SttsId) "
                "VALUES (?, 1, ?, ?, ?, ?, '2024-05-01', ?)",
                {key, year, std::to_string(docId), prefix, no, status});
    }
};

TEST_F(DocNumbers, ASeriesIsThePrefixTrimmedInAnyCaseAndAnEmptyPrefixIsOneOfItsOwn) {
    Bill(1, 165, "INV", 41, "2024-04-02");
    Bill(2, 165, " inv", 7, "2024-04-03");
    Bill(3, 165, "", 3, "2024-04-04");
    Bill(4, 170, "INV", 90, "2024-04-05");
    Bill(5, 165, "INV", 50, "2024-04-06", false);
    const DocKind sales = SPDocs(1, year, 165);
    struct Case {
        std::string prefix;
        long next;
    };
    // The INV series of kind 165 holds 41, 7 and 50, so the next is 51; the 90 belongs to kind
    // 170. The empty prefix goes on from its own 3, and an unused prefix starts at 1.
    for (const Case& c : std::vector<Case>{{"inv ", 51}, {"", 4}, {"NEW", 1}})
        EXPECT_EQ(NextDocNo(Ctx().cnTrn, sales, c.prefix), c.next) << c.prefix;

    EXPECT_EQ(FindDoc(Ctx().cnTrn, sales, "Inv", 7), 2);
    EXPECT_EQ(FindDoc(Ctx().cnTrn, sales, "INV", 90), 0) << "another kind";
    EXPECT_EQ(FindDoc(Ctx().cnTrn, sales, "INV", 50), 0) << "a bill without lines is not shown";
    EXPECT_TRUE(DocNoTaken(Ctx().cnTrn, sales, "INV", 50)) << "but its number is taken";

    // Bill 5 has no lines and is still the newest. A kind without documents gives an empty
    // optional, not key 0.
    EXPECT_EQ(FindNewestDoc(Ctx().cnTrn, sales)->key, 5);
    EXPECT_FALSE(FindNewestDoc(Ctx().cnTrn, SPDocs(1, year, 221)));
    // The prefix comes back as stored, with its leading space, and a key not in the table gives
    // number 0.
    const SavedNumber n = SavedDocNumber(Ctx().cnTrn, kSP, 2);
    EXPECT_EQ(n.prefix + std::to_string(n.docNo), " inv7");
    EXPECT_EQ(SavedDocNumber(Ctx().cnTrn, kSP, 99).docNo, 0);
}

TEST_F(DocNumbers, VouchersKeepTheirKindAsTextAndCountTheirStatusOnly) {
    Voucher(1, 69, "J", 4, "1");
    Voucher(2, 69, "J", 9, "2");
    Voucher(3, 68, "J", 12, "1");
    const DocKind journals{kFile1, 1, year, 69, "1"};
    // Only voucher 1 has both kind 69 and status 1, so 4 leads to 5. Without a status voucher 2
    // counts as well and 9 leads to 10.
    EXPECT_EQ(NextDocNo(Ctx().cnTrn, journals, " j"), 5);
    EXPECT_EQ(FindDoc(Ctx().cnTrn, journals, "J", 4), 1);
    EXPECT_EQ(FindDoc(Ctx().cnTrn, journals, "J", 9), 0);
    EXPECT_EQ(NextDocNo(Ctx().cnTrn, {kFile1, 1, year, 69}, "J"), 10) << "any status";
}

}  // namespace
