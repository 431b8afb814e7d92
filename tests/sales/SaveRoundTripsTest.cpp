// What a bill's save costs on the database server, counted in round trips:
// they, not the statements, set its time over a network. A 50-line bill's
// writes go along with its reads, so its round trips do not grow with its
// lines. Before the lock: the plan's listing, the masters, the definitions
// and the window's work rows, one read each; under it: the keys, the number,
// the party's open item, the bill read back for its stamp, and the commit. A
// new bill's own rows are not looked for, and its voucher is not read back.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "billwise/Plan.h"
#include "platform/db/Connection.h"
#include "platform/db/Statistics.h"
#include "sales/BillSave.h"
#include "shell/WorkingContext.h"
#include "tests/support/InArea.h"

namespace {

constexpr int kLines = 50;

class SaveRoundTrips : public testing_support::InArea<> {
protected:
    document::DocScope Scope() const {
        return {.newId = 1,
                .oldId = Ctx().intOldId,
                .locId = 0,
                .userId = -1,
                .today = kv::Date::FromYmd(2024, 4, 12)};
    }

    sales::SalesBill Bill(long no) {
        sales::SalesBill b;
        b.head.docPref = "RT";
        b.head.docNo = no;
        b.head.docDate = kv::Date::FromYmd(2024, 4, 10);
        b.head.partyId = party;
        b.partyGroupId = 4;
        for (int i = 0; i < kLines; ++i) {
            sales::SalesLine l;
            l.srNo = i + 1;
            l.prdId = products[static_cast<std::size_t>(i)];
            l.qty = 2;
            l.rate = 100;
            l.amount = 200;
            b.lines.push_back(l);
            b.gross += l.amount;
        }
        b.net = b.gross;
        return b;
    }

    // The round trips of one save, its plan's reads included.
    long Save(long no) {
        WorkingContext& c = Ctx();
        const sales::SalesBill b = Bill(no);
        const long before = db::ServerRoundTrips();
        const billwise::Plan plan =
            billwise::AsListed(c.cnMst, c.cnTrn, sales::BillDoc(Scope(), b, party), 1);
        sales::SaveBill({c.cnTrn, c.cnMst, c.cnSet, c.cnWork, 1}, Scope(), b, plan);
        return db::ServerRoundTrips() - before;
    }

    long party = co.addAccount("ACME TRADERS");
    std::vector<long> products = [this] {
        std::vector<long> ids;
        for (int i = 0; i < kLines; ++i) ids.push_back(co.addProduct("Tube " + std::to_string(i)));
        return ids;
    }();
};

TEST_F(SaveRoundTrips, AFiftyLineBillSavesInAHandful) {
    if (!db::UsesServer()) GTEST_SKIP() << "round trips are the server's";
    Save(1);  // the session's statements prepared
    const long trips = Save(2);
    std::printf("round trips of a %d-line bill's save: %ld\n", kLines, trips);
    EXPECT_LE(trips, 15);
    EXPECT_EQ(co.count(kTrn, "SELECT COUNT(*) FROM SPDet"), 2 * kLines);
    EXPECT_EQ(co.count(kTrn, "SELECT COUNT(DISTINCT SPId) FROM SPDet"), 2);
}

}  // namespace
