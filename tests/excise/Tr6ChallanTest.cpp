// The TR-6 challan's unit: its checks, the voucher and PLA row of a save, an
// edit and a delete, and two desks depositing at once.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "document/core/DocContext.h"
#include "document/core/DocScope.h"
#include "excise/Tr6Challan.h"
#include "tests/excise/ExciseCompany.h"

namespace {

using excise::kPlaEduCessAccount;
using excise::kPlaExciseAccount;
using excise::kPlaOtherAccount;

// Exercises the challan rules without a window. Challan builds a voucher in memory, CheckTr6
// judges it, and SaveTr6, LoadTr6 and DeleteTr6 carry it to and from the company's files, where
// plain SQL reads the rows back. A save writes into the voucher it is given: the key it was stored
// under and, if the number was taken, a new number. Tests therefore go on with the same object
// after Save. The last test runs the same saves from two processes at once on the same files.
class Tr6Challan : public ExciseCompany {
protected:
    long he() const { return excise::HeCessAccount(Ctx().cnMst); }
    // The header's effect is "2", while the save stores the deposit lines in File2 with effect
    // '1'. The paying account's group is looked up in ActMst, so a test passes just the account.
    vouchers::Voucher Challan(std::vector<std::pair<long, double>> lines, long payBy = 1,
                              const std::string& prefix = "TR", long no = 1) {
        vouchers::Voucher v;
        v.head.docPref = prefix;
        v.head.docNo = no;
        v.head.docDate = Day(5, 10);
        v.actId = payBy;
        v.grpId = static_cast<long>(
            co.value(kMst, "SELECT ActGrpId FROM ActMst WHERE ActId = ?", {payBy}).ToLong());
        v.effect = "2";
        for (const auto& [act, amount] : lines) v.lines.push_back({act, 0, "", amount});
        // Has to follow the loop, since the total is taken from the lines: 1000, 0, 0 and 50 give
        // 1050.
        v.amount = vouchers::VoucherTotal(v);
        return v;
    }
    // A voucher with a key from an earlier save or load is written as an edit of that record; a
    // fresh one is stored as new.
    void Save(vouchers::Voucher& v) {
        excise::SaveTr6(document::CurrentDocFiles(), document::CurrentDocScope(), v, he());
    }
    // One string lets a single comparison cover the row: "1/1/1000.0/0.0/0.0/0.0" is PLAId 1,
    // deposit number 1 and 1000 of excise. A NULL in any of the six columns makes the whole string
    // NULL, so a match also shows that all are filled.
    std::string PlaOf(long file1Id) {
        return co
            .value(kTrn,
                   "SELECT PLAId || '/' || PLASrNo || '/' || CrAmtEX || '/' || CrAmtET || '/' || CrAmtHe || "
                   "'/' || DrAmtEX FROM PLA WHERE File1Id = ?",
                   {file1Id})
            .ToString();
    }
    std::optional<std::string> Refused(const vouchers::Voucher& v) {
        const auto r = excise::CheckTr6(Ctx().cnMst, v, he());
        return r ? std::optional(r->text) : std::nullopt;
    }
};

TEST_F(Tr6Challan, NewChallanStartsWithTheFourDepositAccounts) {
    std::vector<long> ids;
    for (const auto& a : excise::Tr6DefaultAccounts(Ctx().cnMst)) ids.push_back(a.actId);
    // Checked first, because a lookup that gave 0 could otherwise agree with a 0 in the list.
    ASSERT_GT(he(), 0);
    EXPECT_EQ(ids, (std::vector<long>{kPlaExciseAccount, kPlaEduCessAccount, he(), kPlaOtherAccount}));
}

// Each refused case satisfies the checks before the one it breaks. The voucher without lines has
// no amount either, yet gets the text about the missing transaction, which shows that check comes
// first.
TEST_F(Tr6Challan, ChecksInOrder) {
    const long h = he();
    const std::vector<std::pair<vouchers::Voucher, std::optional<std::string>>> cases = {
        {Challan({{kPlaExciseAccount, 100}}, 0), "Enter Account name."},
        {Challan({{kPlaExciseAccount, 100}}, bank), "Enter Cheque No."},
        {Challan({}), "Enter atleast one debit transaction."},
        {Challan({{kPlaOtherAccount, 100}}), "Enter amount for atleast one entry."},
        // An HE cess deposit alone is refused as well.
        {Challan({{kPlaExciseAccount, 0}, {kPlaEduCessAccount, 0}, {h, 100}}),
         "Enter amount for atleast one entry."},
        // By account, not by line: the education cess on the first line passes.
        {Challan({{kPlaEduCessAccount, 20}, {h, 0}}), std::nullopt},
        {Challan({{kPlaExciseAccount, 100}}), std::nullopt},
    };
    for (const auto& [v, text] : cases) EXPECT_EQ(Refused(v), text) << (text ? *text : "passes");
    // The same voucher as the second case above; the cheque number is the one difference, so
    // nothing else about paying from the bank was refused.
    auto byCheque = Challan({{kPlaExciseAccount, 100}}, bank);
    byCheque.chqNo = "004512";
    EXPECT_EQ(Refused(byCheque), std::nullopt);
}

TEST_F(Tr6Challan, SaveWritesTheVoucherAndItsPlaRowByAccount) {
    auto v = Challan({{kPlaExciseAccount, 1000}, {kPlaEduCessAccount, 0}, {he(), 0}, {kPlaOtherAccount, 50}});
    Save(v);
    EXPECT_EQ(co.value(kTrn, "SELECT DocId || '/' || ActEffect || '/' || DocAmt FROM File1 WHERE File1Id = ?",
                       {v.head.key})
                  .ToString(),
              "176/2/1050.0");
    EXPECT_EQ(
        co.count(kTrn, "SELECT count(*) FROM File2 WHERE File1Id = ? AND ActEffect = '1'", {v.head.key}), 4);
    // Lines without an amount are stored too: two of the four rows are the cesses at zero.
    EXPECT_EQ(co.count(kTrn, "SELECT count(*) FROM File2 WHERE File1Id = ? AND Amt = 0", {v.head.key}), 2);
    // The 50 on the other account counts in the voucher's 1050 but appears in none of these PLA
    // columns.
    EXPECT_EQ(PlaOf(v.head.key), "1/1/1000.0/0.0/0.0/0.0");

    // The first line emptied: the education cess stays education cess.
    auto w = Challan({{kPlaEduCessAccount, 20}, {he(), 5}, {kPlaOtherAccount, 0}}, 1, "TR", 2);
    Save(w);
    // Filling the columns by line position would have put the 20 under CrAmtEX.
    EXPECT_EQ(PlaOf(w.head.key), "2/2/0.0/20.0/5.0/0.0");
}

TEST_F(Tr6Challan, ATakenNumberGivesWayAndAnEditKeepsThePlaRow) {
    auto first = Challan({{kPlaExciseAccount, 100}});
    Save(first);
    auto second = Challan({{kPlaExciseAccount, 200}});  // typed with the same number
    Save(second);
    // The new number comes back in the caller's voucher, not just in the file.
    EXPECT_EQ(second.head.docNo, 2);
    EXPECT_EQ(PlaOf(second.head.key), "2/2/200.0/0.0/0.0/0.0");

    auto edited = *excise::LoadTr6(document::CurrentDocFiles(), first.head.key);
    edited.lines = {{kPlaExciseAccount, 0, "", 150}, {kPlaEduCessAccount, 0, "", 3}};
    Save(edited);
    // The amounts follow the replaced lines, 150 and 3, while PLAId and deposit number stay 1/1.
    EXPECT_EQ(PlaOf(first.head.key), "1/1/150.0/3.0/0.0/0.0");
    EXPECT_EQ(co.count(kTrn, "SELECT count(*) FROM PLA"), 2);

    // Deleted meanwhile on another desk: the edit is refused, nothing written.
    co.exec(kTrn, "DELETE FROM File1 WHERE File1Id = ?", {first.head.key});
    // Just the File1 row was taken away, and its absence is enough to refuse the save.
    EXPECT_THROW(Save(edited), document::DocumentGone);
}

TEST_F(Tr6Challan, DeleteRemovesEveryRowAndTheLatestDepositNumberComesBack) {
    auto first = Challan({{kPlaExciseAccount, 100}});
    Save(first);
    auto second = Challan({{kPlaExciseAccount, 200}}, 1, "TR", 2);
    Save(second);
    excise::DeleteTr6(document::CurrentDocFiles(), document::CurrentDocScope(), second);
    for (const char* table : {"File1", "File2", "File3", "PLA"})
        EXPECT_EQ(co.count(kTrn, std::string("SELECT count(*) FROM ") + table + " WHERE File1Id = ?",
                           {second.head.key}),
                  0)
            << table;
    EXPECT_EQ(PlaOf(first.head.key), "1/1/100.0/0.0/0.0/0.0");
    auto third = Challan({{kPlaExciseAccount, 300}}, 1, "TR", 2);
    Save(third);
    // Deposit number 2 was the highest when its challan was deleted, so the next save takes it
    // again and leaves no gap.
    EXPECT_EQ(co.value(kTrn, "SELECT PLASrNo FROM PLA WHERE File1Id = ?", {third.head.key}).ToLong(), 2);
    // The voucher still holds the key of its deleted record, so a repeated delete is refused
    // although challan number 2 is in use again.
    EXPECT_THROW(excise::DeleteTr6(document::CurrentDocFiles(), document::CurrentDocScope(), second),
                 document::DocumentGone);
}

// Two desks save 25 challans each at once: every number and deposit number once.
TEST_F(Tr6Challan, TwoDesksDepositingAtOnceNumberEachChallanOnce) {
    const long h = he();
    // Both desks ask for numbers 1 to 25, so they collide on purpose and SaveTr6 has to move the
    // later one on.
    const auto desk = [&](db::Connection& trn, db::Connection& mst, db::Connection& set,
                          db::Connection& work) {
        const document::DocScope scope = document::CurrentDocScope();
        for (int i = 0; i < 25; ++i) {
            auto v = Challan({{kPlaExciseAccount, 100}, {kPlaEduCessAccount, 2}}, 1, "TR", i + 1);
            // The same challan is tried until its save returns. A clashing attempt that left rows
            // behind would push the counts below past 50.
            for (;;) {
                try {
                    excise::SaveTr6({trn, mst, set, work, 1}, scope, v, h);
                    break;
                } catch (const db::Error& e) {
                    // Any other error ends the desk: it becomes exit code 1 in the child and a
                    // failed EXPECT_NO_THROW in the parent.
                    if (e.kind() != db::ErrorKind::LockClash) throw;
                }
            }
        }
    };
    const auto open = [&](db::Connection& cn, const std::string& path) {
        cn.Open(path);
        cn.SetBusyTimeout(2000);
    };
    // The second desk is a separate process that opens its own four connections for the saves, so
    // the two meet at the files' locks as two machines would.
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        int code = 0;
        try {
            db::Connection mst, trn, set, work;
            open(mst, co.path(kMst).string());
            open(trn, co.path(kTrn).string());
            open(set, co.path(kSet).string());
            open(work, Ctx().strWorkPath);
            desk(trn, mst, set, work);
        } catch (...) {
            code = 1;
        }
        // Leaves without unwinding into the fixture or test runner copied by the fork, which would
        // otherwise carry on with the remaining tests a second time.
        _exit(code);
    }
    auto& c = Ctx();
    c.cnTrn.SetBusyTimeout(2000);
    // An EXPECT, not an ASSERT, so that a failure here still reaches waitpid and the child is
    // collected.
    EXPECT_NO_THROW(desk(c.cnTrn, c.cnMst, c.cnSet, c.cnWork));
    int status = 0;
    waitpid(pid, &status, 0);
    // The exit status has a meaning only after a normal exit; a child ended by a signal fails on
    // the first half.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // Count, distinct count, lowest and highest together rule out both duplicates and gaps: 50
    // different numbers between 1 and 50 use each one once.
    EXPECT_EQ(
        co.value(kTrn,
                 "SELECT count(*) || '/' || count(DISTINCT DocNo) || '/' || min(DocNo) || '/' || max(DocNo) "
                 "FROM File1 WHERE DocId = '176'")
            .ToString(),
        "50/50/1/50");
    EXPECT_EQ(co.value(kTrn,
                       "SELECT count(*) || '/' || count(DISTINCT PLASrNo) || '/' || min(PLASrNo) || '/' || "
                       "max(PLASrNo) FROM PLA p JOIN File1 f ON f.File1Id = p.File1Id")
                  .ToString(),
              "50/50/1/50");
}

}  // namespace
