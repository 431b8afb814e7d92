// Two desks (two processes, as two machines) saving sales bills and journal
// vouchers into one company-year at once, both typing the same numbers, each
// waiting only briefly for the other's lock: every save lands or is reported
// as the lock clash, no key or number is given twice, every voucher balances.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>

#include "billwise/Plan.h"
#include "document/voucher/Voucher.h"
#include "platform/db/Error.h"
#include "platform/db/Recordset.h"
#include "sales/BillSave.h"
#include "shell/WorkingContext.h"
#include "tests/support/InArea.h"
#include "tests/support/SecondDesk.h"

namespace {

constexpr int kSaves = 12;  // of each kind, by each desk

// What one desk did: saves that landed, and clashes it was told of and saved again.
struct Tally {
    int bills = 0, vouchers = 0, clashes = 0, otherErrors = 0;
};

class TwoDesksAtOnce : public testing_support::InArea<> {
protected:
    document::DocScope Scope() const {
        return {.newId = 1,
                .oldId = Ctx().intOldId,
                .locId = 0,
                .userId = -1,
                .today = kv::Date::FromYmd(2024, 4, 12)};
    }

    // A bill of one line typed as number 1: a number another desk took gives way to the next.
    sales::SalesBill Bill(int i) const {
        sales::SalesBill b;
        b.head.docPref = "SB";
        b.head.docNo = 1;
        b.head.docDate = kv::Date::FromYmd(2024, 4, 10);
        b.head.partyId = party;
        b.partyGroupId = 4;
        sales::SalesLine l;
        l.srNo = 1;
        l.prdId = product;
        l.qty = i + 1;
        l.rate = 100;
        l.amount = l.qty * l.rate;
        b.lines.push_back(l);
        b.gross = b.net = l.amount;
        return b;
    }
    vouchers::Voucher Journal(int i) const {
        vouchers::Voucher v;
        v.head.docId = vouchers::kJournalVoucher;
        v.head.docPref = "J";
        v.head.docNo = 1;
        v.head.docDate = kv::Date::FromYmd(2024, 5, 10);
        v.actId = bank;
        v.grpId = 3;
        v.effect = "2";
        v.lines = {{rent, 0, "", 60.0 + i}, {wages, 0, "", 40}};
        v.amount = vouchers::VoucherTotal(v);
        return v;
    }

    // One desk's saves, alternating bills and vouchers; a save refused by the
    // lock clash is saved again, as the user does after the notice.
    Tally Work(document::DocFiles f) {
        Tally t;
        const auto save = [&](auto&& once) {
            for (int tries = 0; tries < 1000; ++tries) {
                try {
                    once();
                    return true;
                } catch (const db::Error& e) {
                    if (e.kind() != db::ErrorKind::LockClash) break;
                    ++t.clashes;
                } catch (...) {
                    break;
                }
            }
            ++t.otherErrors;
            return false;
        };
        for (int i = 0; i < kSaves; ++i) {
            t.bills += save([&] {
                const sales::SalesBill b = Bill(i);
                billwise::Plan plan = billwise::PartyPlan(f.cnMst, sales::BillDoc(Scope(), b, party), true);
                billwise::Gather(f.cnMst, f.cnTrn, plan,
                                 [](const billwise::Listing&) { return std::nullopt; });
                sales::SaveBill(f, Scope(), b, plan);
            });
            t.vouchers += save([&] {
                vouchers::Voucher v = Journal(i);
                billwise::Plan plan = vouchers::PlanBillWise(f, Scope(), v);
                billwise::Gather(f.cnMst, f.cnTrn, plan, [](const billwise::Listing& l) { return l; });
                vouchers::SaveVoucher(f, Scope(), v, plan);
            });
        }
        return t;
    }

    long party = co.addAccount("ACME TRADERS");
    long product = co.addProduct("Steel Tubes");
    long bank = co.addAccount("State Bank", 3);
    long rent = co.addAccount("Rent", 8);
    long wages = co.addAccount("Wages", 9);
};

TEST_F(TwoDesksAtOnce, EverySaveLandsOrIsReportedAndNoKeyOrNumberIsGivenTwice) {
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // The other machine: connections of its own; what it did goes back through the pipe.
        Tally t;
        t.otherErrors = 1;
        try {
            testing_support::SecondDesk desk(co);
            desk.trn.SetBusyTimeout(20);
            t = Work(desk.Files());
        } catch (...) {
        }
        (void)!write(pipeEnds[1], &t, sizeof t);
        _exit(0);
    }
    close(pipeEnds[1]);
    WorkingContext& c = Ctx();
    c.cnTrn.SetBusyTimeout(20);
    const Tally ours = Work({c.cnTrn, c.cnMst, c.cnSet, c.cnWork, 1});
    Tally theirs;
    theirs.otherErrors = 1;
    EXPECT_EQ(read(pipeEnds[0], &theirs, sizeof theirs), static_cast<ssize_t>(sizeof theirs));
    close(pipeEnds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));

    // Every save landed in the end; what failed on the way was the lock clash alone.
    for (const Tally& t : {ours, theirs}) {
        EXPECT_EQ(t.otherErrors, 0);
        EXPECT_EQ(t.bills, kSaves);
        EXPECT_EQ(t.vouchers, kSaves);
    }
    std::printf("lock clashes reported: %d and %d\n", ours.clashes, theirs.clashes);

    // Numbers 1 to 2 x kSaves of each series, none twice.
    const auto numbers = [&](const std::string& sql) {
        std::multiset<long> got;
        db::Recordset rs;
        for (rs.Open(c.cnTrn, sql); !rs.Eof(); rs.MoveNext()) got.insert(rs[0].ToLong());
        return got;
    };
    std::multiset<long> all;
    for (long n = 1; n <= 2 * kSaves; ++n) all.insert(n);
    EXPECT_EQ(numbers("SELECT DocNo FROM SP WHERE DocId = 165 AND DocPref = 'SB'"), all);
    EXPECT_EQ(numbers("SELECT DocNo FROM File1 WHERE DocId = '69'"), all);

    // Every voucher, the bills' own and the journals, balances: its header
    // against its lines, debits ("1") equal to credits ("2").
    std::map<long, double> balance;
    db::Recordset rs;
    for (rs.Open(c.cnTrn, "SELECT File1Id, ActEffect, DocAmt FROM File1"); !rs.Eof(); rs.MoveNext())
        balance[rs[0].ToLong()] += (rs[1].ToString() == "1" ? 1 : -1) * rs[2].ToDouble();
    for (rs.Open(c.cnTrn, "SELECT File1Id, ActEffect, Amt FROM File2"); !rs.Eof(); rs.MoveNext())
        balance[rs[0].ToLong()] += (rs[1].ToString() == "1" ? 1 : -1) * rs[2].ToDouble();
    EXPECT_EQ(balance.size(), 4u * kSaves);  // a bill's voucher and a journal a save
    for (const auto& [file1Id, rest] : balance) EXPECT_NEAR(rest, 0, 0.005) << file1Id;

    // Each bill's lines and voucher are its own: one line a bill, one bill voucher each.
    EXPECT_EQ(co.count(kTrn, "SELECT COUNT(*) FROM SPDet"), 2 * kSaves);
    EXPECT_EQ(co.count(kTrn, "SELECT COUNT(DISTINCT SPId) FROM SPDet"), 2 * kSaves);
    EXPECT_EQ(co.count(kTrn,
                       "SELECT COUNT(*) FROM File2 WHERE File1Id IN (SELECT File1Id FROM File1 WHERE "
                       "DocId = '69')"),
              2 * 2 * kSaves);
}

}  // namespace
