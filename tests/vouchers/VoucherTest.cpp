/*
 * Puts journal vouchers through checking, bill-wise planning, saving, loading, editing and
 * deleting, and reads the tables to see what was stored. A plan sets the voucher in hand against
 * the stored one and gives steps per account, Gather collects the answers, and the save writes
 * voucher, lines and open items. Further tests tie a voucher to a sales bill, number vouchers from
 * two processes at once, and change a voucher through a second set of connections. The head
 * decides between adding and editing, so an edit has to start from a load.
 */
#include "document/core/DocContext.h"
#include "document/voucher/Voucher.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <functional>
#include <limits>

#include "document/core/DocScope.h"
#include "platform/db/Keys.h"
#include "platform/db/Transaction.h"
#include "rules/rows/CrossRefRows.h"
#include "rules/rows/DocumentRows.h"
#include "tests/vouchers/VoucherCompany.h"

namespace {

using namespace vouchers;
using Step = billwise::Step;

class Vouchers : public VoucherCompany {};

TEST_F(Vouchers, ChecksInOrder) {
    // An empty refusal means the voucher should pass. The header amount is given apart from the
    // lines so that the two can disagree, and line counts rows from 1.
    struct Case {
        double header;
        std::vector<double> lines;
        std::string effect, refusal, field = "";
        int line = 0;
    };
    const std::vector<Case> cases = {
        {100, {60, 40}, "2", ""},
        {100, {60}, "2", "Total Amount is not matching with entered Amount.", "txtAmt"},
        {0, {}, "2", "Amount can not be zero.", "txtAmt"},
        {100, {}, "2", "Enter atleast one transaction.", "Fg"},
        {60, {60, 0}, "2", "Debit Amount should not be zero.", "Fg", 2},
        {60, {60, 0}, "1", "Credit Amount should not be zero.", "Fg", 2},
    };
    for (const Case& c : cases) {
        Voucher v = Jv(bank, c.effect, {});
        for (double a : c.lines) v.lines.push_back(Line(rent, a));
        // Jv totalled a voucher without lines, so the amount is set here, matching or not as the
        // case wants.
        v.amount = c.header;
        const auto r = CheckVoucher(v);
        EXPECT_EQ(r ? r->text : "", c.refusal) << c.header;
        EXPECT_EQ(r ? r->field : "", c.field) << c.refusal;
        EXPECT_EQ(r ? r->line : 0, c.line) << c.refusal;
    }
    Voucher noAccount = Jv(bank, "2", {Line(rent, 5)});
    noAccount.actId = 0;
    EXPECT_EQ(CheckVoucher(noAccount)->text, "Enter Account name.");
    EXPECT_EQ(CheckVoucher(noAccount)->field, "txtActCode");
    // The heading names the side of the lines, which is opposite to the header's effect.
    EXPECT_EQ(AmountHeading("1"), "Credit Amount");
    EXPECT_EQ(AmountHeading("2"), "Debit Amount");
}

TEST_F(Vouchers, LineListsLeavePersonsOutAndHeaderLeavesCashOut) {
    const auto code = [&](long id) {
        return co.value(TestCompany::kMst, "SELECT ActUsrCode1 FROM ActMst WHERE ActId = ?", {id}).ToString();
    };
    // The same person is kept out of the line look-up but found for the header, where the leading
    // blank in the code is ignored. A bank is not accepted as the account a person stands under.
    EXPECT_FALSE(masters::FindAccountByCode(Ctx().cnMst, 1, code(person), masters::AllBut(kLineLeavesOut)));
    EXPECT_TRUE(
        masters::FindAccountByCode(Ctx().cnMst, 1, " " + code(person), masters::AllBut(kHeaderLeavesOut)));
    EXPECT_FALSE(masters::FindAccountByCode(Ctx().cnMst, 1, code(bank), masters::AllBut(kUnderLeavesOut)));
    EXPECT_EQ(masters::FindAccountByName(Ctx().cnMst, 1, "rent", masters::AllBut(kLineLeavesOut))->actId,
              rent);
}

TEST_F(Vouchers, BankAndExpensesSaveWithoutBillWise) {
    Voucher v = Jv(bank, "2", {Line(rent, 60), Line(wages, 40)});
    int asked = 0;
    Save(v, &asked);
    // A bank and two expenses carry no open items, so the plan leaves nothing to ask about.
    EXPECT_EQ(asked, 0);
    EXPECT_GT(v.head.key, 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM File1 WHERE DocId = '69' AND ActEffect = '2' AND DocAmt = 100"), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM File2 WHERE File1Id = ? AND ActEffect = '1'", {v.head.key}), 2);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM AgA1"), 0);
    const Voucher back = Load(v.head.key);
    // Line left the group types empty; the load fills them in and keeps the order of the lines.
    EXPECT_EQ(back.lines, (std::vector<VoucherLine>{{rent, 0, "EXPN", 60}, {wages, 0, "EXPN", 40}}));
}

TEST_F(Vouchers, PartyHeaderIsListedOnceBeforeAnyWrite) {
    Voucher v = Jv(party, "2", {Line(rent, 100)});
    const document::DocFiles files = document::CurrentDocFiles();
    const document::DocScope scope = document::CurrentDocScope();
    auto steps = PlanBillWise(files, scope, v);
    // Only the party in the header needs a step; the expense line adds none. Status 1 belongs to a
    // new voucher, where an edit has 2.
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].status, 1);
    int asked = 0;
    billwise::Gather(files.cnMst, files.cnTrn, steps, [&](const billwise::Listing& l) {
        ++asked;
        // Counted inside the callback, so it shows that the question comes while the voucher is
        // still unwritten.
        EXPECT_EQ(Count("SELECT COUNT(*) FROM File1"), 0);
        return std::optional<billwise::AdjResult>(l);
    });
    EXPECT_EQ(asked, 1);
    SaveVoucher(files, scope, v, steps);
    // Credit on account: the party's own open item, under the final number and key.
    EXPECT_EQ(
        Count("SELECT COUNT(*) FROM AgA1 WHERE ActId = ? AND DocAmt = 100 AND DocNo = 1 AND File1Id = ?",
              {party, v.head.key}),
        1);
}

TEST_F(Vouchers, ClosingTheAdjustmentKeepsTheWholeAmountOnAccount) {
    Voucher debit = Jv(party, "1", {Line(rent, 100)});  // an open debit of 100 on the party
    Save(debit);
    Voucher v = Jv(party, "2", {Line(rent, 60)});
    const document::DocFiles files = document::CurrentDocFiles();
    const document::DocScope scope = document::CurrentDocScope();
    auto steps = PlanBillWise(files, scope, v);
    // An empty answer stands for closing the adjustment. The save then posts all 60 as an open
    // item of the party, and AgA2 stays empty although the debit of 100 was there to settle.
    billwise::Gather(files.cnMst, files.cnTrn, steps, [](const billwise::Listing&) { return std::nullopt; });
    SaveVoucher(files, scope, v, steps);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM AgA1 WHERE ActId = ? AND File1Id = ? AND DocAmt = 60",
                    {party, v.head.key}),
              1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM AgA2"), 0);
}

TEST_F(Vouchers, LinesOfOneAccountPostAsOne) {
    Voucher v = Jv(bank, "1", {Line(party, 30), Line(party, 20)});
    int asked = 0;
    Save(v, &asked);
    // The two lines of the party become one question, while File2 keeps both rows. The open items
    // add up to 30 + 20 = 50.
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM File2 WHERE File1Id = ?", {v.head.key}), 2);
    EXPECT_DOUBLE_EQ(
        co.value(TestCompany::kTrn, "SELECT SUM(DocAmt) FROM AgA1 WHERE ActId = ?", {party}).ToDouble(), 50);
}

TEST_F(Vouchers, EditStepsReverseBeforeTheyAdjust) {
    Voucher v = Jv(party, "2", {Line(party2, 70), Line(rent, 30)});
    Save(v);
    const document::DocFiles files = document::CurrentDocFiles();
    const document::DocScope scope = document::CurrentDocScope();

    Voucher switched = Load(v.head.key);
    // Turning the header from credit to debit also turns the lines from debit to credit, so both
    // parties have to be taken off their old side and posted on the new one.
    switched.effect = "1";
    auto steps = PlanBillWise(files, scope, switched);
    // Two steps for each of the two parties and none for the expense. The reversals are not all
    // put first: the header's party is dealt with before the line's.
    ASSERT_EQ(steps.size(), 4u);
    EXPECT_EQ(steps[0].kind, Step::Reverse);
    EXPECT_EQ(steps[0].doc.actId, party);
    EXPECT_EQ(steps[1].status, 2);
    EXPECT_EQ(steps[2].kind, Step::Reverse);
    EXPECT_EQ(steps[2].doc.actId, party2);
    EXPECT_EQ(steps[3].status, 2);
    Save(switched);
    EXPECT_EQ(
        Count("SELECT COUNT(*) FROM AgA1 WHERE ActId = ? AND ActEffect = '1' AND DocAmt = 100", {party}), 1);

    Voucher removed = Load(v.head.key);
    // The total stays at 100 and only party2's line disappears, so its step is a bare reversal.
    // The stored voucher is by now the switched one, and the plan is made against that.
    removed.lines = {Line(rent, 100)};
    steps = PlanBillWise(files, scope, removed);
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[1].kind, Step::Reverse);
    EXPECT_EQ(steps[1].doc.actId, party2);
    Save(removed);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM AgA1 WHERE ActId = ?", {party2}), 0);
}

TEST_F(Vouchers, LoweredBelowOthersAdjustmentsGivesBackWithoutAsking) {
    Voucher v = Jv(bank, "1", {Line(party, 100)});  // the party credited 100 on account
    Save(v);
    // Another document settles 80 of it.
    billwise::BwDoc other;
    other.newId = Ctx().intNewId;
    other.oldId = Ctx().intOldId;
    other.actId = party;
    // A debit that looks for items on the credit side, where the voucher above left its 100.
    other.ownSide = "1";
    other.itemSide = "2";
    other.docId = 165;
    other.docPref = "S";
    other.docNo = 1;
    other.docDate = other.dueDate = Day(6, 1);
    other.amount = 80;
    {
        auto l = billwise::ListAdjustment(Ctx().cnMst, Ctx().cnTrn, other, 1);
        // SaveAdjustment is called inside a transaction that the caller opens and commits.
        db::Transaction t(Ctx().cnTrn);
        billwise::SaveAdjustment(Ctx().cnMst, Ctx().cnTrn, other, l);
        t.Commit();
    }
    Voucher lower = Load(v.head.key);
    // The credit drops to 50 while 80 of it is already used, so 30 has to be released from the
    // other document's settlement. That leaves the user no choice to make, and AgA2 should add up
    // to 50.
    lower.lines[0].amount = 50;
    lower.amount = 50;
    int asked = 0;
    Save(lower, &asked);
    EXPECT_EQ(asked, 0);
    EXPECT_DOUBLE_EQ(co.value(TestCompany::kTrn, "SELECT SUM(AdjAmt) FROM AgA2").ToDouble(), 50);
}

TEST_F(Vouchers, PersonalLinePostsTheUnderAccountAndSettlesThePerson) {
    // A personal line names the person first and then the account the person stands under.
    Voucher v = Jv(bank, "2", {{person, loans, "PERS", 25}});
    Save(v);
    // The amount is posted to the under-account, while File3 and the open item carry the person.
    // The load joins the two again into one line, as the last check shows.
    EXPECT_EQ(
        Count("SELECT COUNT(*) FROM File2 WHERE File1Id = ? AND ActId = ? AND Amt = 25", {v.head.key, loans}),
        1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM File3 WHERE File1Id = ? AND PersId = ? AND ActEffect = '1'",
                    {v.head.key, person}),
              1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM AgA1 WHERE ActId = ?", {person}), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM AgA1 WHERE ActId = ?", {loans}), 0);
    EXPECT_EQ(Load(v.head.key).lines, (std::vector<VoucherLine>{{person, loans, "PERS", 25}}));
}

// Tie writes the bill and the link by hand. It needs the key of a saved voucher, so it comes after
// Save, and before the Load that is meant to see the tie.
class TiedVouchers : public Vouchers {
protected:
    // A sales bill with one line of that value and the voucher tied to it.
    long Tie(Voucher& v, int kind, double lineValue, double disc = 0) {
        auto& cn = Ctx().cnTrn;
        db::Transaction t(cn);
        rows::SP sp;
        sp.SPId = rows::NewKey<rows::SP>(cn);
        sp.DocPref = "A";
        sp.DocNo = 12;
        sp.NewID = 1;
        sp.OldId = Ctx().intOldId;
        sp.DocId = 165;
        // A discount as large as the line's value brings the base for the surcharge down to 0.
        sp.DiscVal = disc;
        // The 9 in rate and value serves as a marker: if it is still there afterwards, the bill
        // was left alone.
        sp.SurRate = 9;
        sp.SurVal = 9;
        sp.LinkId = 1;
        rows::Insert(cn, sp);
        rows::SPDet d;
        d.SPDetId = rows::NewKey<rows::SPDet>(cn);
        d.SPId = sp.SPId;
        d.SrNo = 1;
        d.Qty = 1;
        d.Rate = lineValue;
        rows::Insert(cn, d);
        rows::MdlsDefM m;
        m.MdlDefMId = rows::NewKey<rows::MdlsDefM>(cn);
        m.MdlFrTrnId = sp.SPId;
        m.EngnId = 1;
        m.EngnFrTrnId = v.head.key;
        rows::Insert(cn, m);
        // The link needs both parts: MdlsDefM gives the bill, and LinkId gives the kind of tie, on
        // which it depends what a save or delete changes on the bill.
        cn.Execute("UPDATE File1 SET LinkId = ? WHERE File1Id = ?", {kind, v.head.key});
        t.Commit();
        return sp.SPId;
    }
    // A placeholder can bind a value but not a column name, so the column is joined into the text
    // and has to be a literal from the tests.
    double Bill(const char* column, long sp) {
        return co.value(TestCompany::kTrn, std::string("SELECT ") + column + " FROM SP WHERE SPId = ?", {sp})
            .ToDouble();
    }
};

TEST_F(TiedVouchers, SurchargeFollowsTheVoucher) {
    Voucher v = Jv(bank, "1", {Line(rent, 10)});
    Save(v);
    const long sp = Tie(v, 3, 1000);
    Voucher e = Load(v.head.key);
    EXPECT_EQ(e.tiedBillText, "A12");
    // The header amount does not follow the lines by itself, and CheckVoucher wants the two to
    // agree, so both are set.
    e.lines[0].amount = e.amount = 25;
    Save(e);
    // 25 on a base of 1000 is 2.5 percent, which replaces the marker of 9.
    EXPECT_DOUBLE_EQ(Bill("SurRate", sp), 2.5);

    // 12.35 on 1000 is 1.235 percent, given as 1.24 with two decimals.
    EXPECT_DOUBLE_EQ(*TiedSurcharge(Ctx().cnTrn, sp, 12.35), 1.24);
    Ctx().cnTrn.Execute("UPDATE SPDet SET Rate = 1234.01 WHERE SPId = ?", {sp});
    EXPECT_DOUBLE_EQ(*TiedSurcharge(Ctx().cnTrn, sp, 12.35), 1.0);  // the base counts 1235
}

TEST_F(TiedVouchers, BaseOfZeroSavesTheVoucherAndLeavesTheBill) {
    Voucher v = Jv(bank, "1", {Line(rent, 10)});
    Save(v);
    // A line of 100 less a discount of 100 leaves a base of 0, on which no rate can be worked out.
    const long sp = Tie(v, 4, 100, 100);
    Voucher e = Load(v.head.key);
    e.lines[0].amount = e.amount = 20;
    Save(e);
    // The bill keeps its marker, while the voucher's new amount of 20 is stored all the same.
    EXPECT_DOUBLE_EQ(Bill("SurVal", sp), 9);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM File1 WHERE DocAmt = 20"), 1);
}

TEST_F(TiedVouchers, DeleteUndoesTheTie) {
    // Names the bill column to look at for each kind and its value after the delete. Kinds 4, 5
    // and 3 clear SurVal, LinkId and SurRate in turn; kind 1 leaves the rate at 9.
    struct Case {
        int kind;
        const char* column;
        double after;
    };
    for (const Case& c :
         {Case{4, "SurVal", 0}, Case{5, "LinkId", 0}, Case{3, "SurRate", 0}, Case{1, "SurRate", 9}}) {
        // The kind doubles as the voucher number, giving T 4, T 5, T 3 and T 1.
        Voucher v = Jv(party, "2", {Line(rent, 10)}, "T", c.kind);
        Save(v);
        const long sp = Tie(v, c.kind, 100);
        const document::DocFiles files = document::CurrentDocFiles();
        const document::DocScope scope = document::CurrentDocScope();
        // Loaded again because v was built before the tie existed.
        DeleteVoucher(files, scope, Load(v.head.key));
        EXPECT_DOUBLE_EQ(Bill(c.column, sp), c.after) << c.kind;
        EXPECT_EQ(Count("SELECT COUNT(*) FROM File1 WHERE File1Id = ?", {v.head.key}), 0);
        EXPECT_EQ(Count("SELECT COUNT(*) FROM File2 WHERE File1Id = ?", {v.head.key}), 0);
        EXPECT_EQ(Count("SELECT COUNT(*) FROM MdlsDefM WHERE EngnFrTrnId = ?", {v.head.key}), 0);
    }
    // The party in the header got open items in each round, so this shows that the deletes took
    // them back as well.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM AgA1"), 0);
}

TEST_F(Vouchers, TakenNumberGivesWaySilently) {
    Voucher first = Jv(bank, "2", {Line(rent, 10)}, "j", 1);
    Save(first);
    // "j", "J " and, further down, " j" and "J" all count as one prefix: neither case nor blanks
    // matter, so number 1 is already taken.
    Voucher second = Jv(bank, "2", {Line(rent, 10)}, "J ", 1);
    // Later than the 10 May that Jv sets, which makes this voucher the one that supplies the
    // default prefix.
    second.head.docDate = Day(6, 1);
    Save(second);
    EXPECT_EQ(second.head.docNo, 2);
    EXPECT_EQ(NextVoucherNo(document::CurrentDocFiles(), document::CurrentDocScope(), kJournalVoucher, " j"),
              3);
    EXPECT_EQ(FindVoucher(document::CurrentDocFiles(), document::CurrentDocScope(), kJournalVoucher, "J", 2),
              second.head.key);
    // The prefix comes back as it was stored, with its trailing blank.
    EXPECT_EQ(DefaultVoucherPrefix(document::CurrentDocFiles(), document::CurrentDocScope(), kJournalVoucher),
              "J ");  // the latest-dated
}

TEST_F(Vouchers, FailedSaveWritesNothingAndKeepsTheKeys) {
    // Another connection holds the write lock.
    db::Connection other;
    other.Open(co.path(TestCompany::kTrn));
    other.BeginTrans();
    // The lock is not released until after the save has failed, so a longer wait would only slow
    // the test.
    Ctx().cnTrn.SetBusyTimeout(50);
    Voucher v = Jv(party, "2", {Line(rent, 10)}, "J", 7);
    const document::DocFiles files = document::CurrentDocFiles();
    const document::DocScope scope = document::CurrentDocScope();
    auto steps = PlanBillWise(files, scope, v);
    // Filled in directly instead of through Gather. Listing has to get by while the other
    // connection holds the write lock, so that the failure comes from the save.
    steps[0].result = billwise::ListAdjustment(files.cnMst, files.cnTrn, steps[0].doc, 1);
    try {
        SaveVoucher(files, scope, v, steps);
        FAIL() << "the lock is held";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.kind(), db::ErrorKind::LockClash);
    }
    other.RollbackTrans();
    // A failed save must not leave a key or a changed number in the voucher, or a second try would
    // take it for something already stored.
    EXPECT_EQ(v.head.key, 0);
    EXPECT_EQ(v.head.docNo, 7);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM File1") + Count("SELECT COUNT(*) FROM AgA1"), 0);
}

// The voucher's head says its kind and whether it is new: a loaded voucher
// carries its kind, and an edit that lost its key is refused, never added anew.
TEST_F(Vouchers, KindAndNewComeFromTheHead) {
    Voucher v = Jv(bank, "2", {Line(rent, 10)}, "C", 3);
    // Replaces the kind that Jv sets, so the stored 71 can only have come from the head.
    v.head.docId = 71;
    Save(v);
    EXPECT_EQ(
        co.value(TestCompany::kTrn, "SELECT DocId FROM File1 WHERE File1Id = ?", {v.head.key}).ToString(),
        "71");
    Voucher e = Load(v.head.key);
    EXPECT_EQ(e.head.docId, 71);
    EXPECT_FALSE(e.head.isNew);
    // The key now says nothing is stored while isNew still says otherwise, and the flag has to
    // win.
    e.head.key = 0;
    const document::DocFiles files = document::CurrentDocFiles();
    const document::DocScope scope = document::CurrentDocScope();
    // The plan may be empty, since a bank and an expense call for no steps.
    EXPECT_THROW(SaveVoucher(files, scope, e, {}), document::DocumentGone);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM File1"), 1);
}

TEST_F(Vouchers, EditOfAVoucherDeletedElsewhereIsReported) {
    Voucher v = Jv(bank, "2", {Line(rent, 10)});
    Save(v);
    Voucher e = Load(v.head.key);
    // Only the header row is removed. The voucher's single File2 row stays behind and would show
    // whether the refused edit had touched the lines.
    co.exec(TestCompany::kTrn, "DELETE FROM File1");
    const document::DocFiles files = document::CurrentDocFiles();
    const document::DocScope scope = document::CurrentDocScope();
    EXPECT_THROW(SaveVoucher(files, scope, e, {}), document::DocumentGone);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM File2"), 1);  // nothing of the edit stayed
}

TEST_F(Vouchers, TwoDesksNumberFiftyVouchersWithoutLoss) {
    const auto saveMany = [&](db::Connection cnMst, db::Connection cnTrn) {
        const document::DocFiles files{cnTrn, cnMst, Ctx().cnSet, Ctx().cnWork};
        const document::DocScope scope = document::CurrentDocScope();
        for (int i = 0; i < 25; ++i) {
            // The number is read before the save begins, so the other desk may take it in between.
            // The save then has to move on to a free number rather than fail or store it twice.
            Voucher v = Jv(bank, "2", {Line(rent, 10), Line(wages, 5)}, "J",
                           NextVoucherNo(files, scope, kJournalVoucher, "J"));
            SaveVoucher(files, scope, v, {});
        }
    };
    std::vector<pid_t> children;
    for (int desk = 0; desk < 2; ++desk) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            int code = 0;
            // No exception may leave the child, or it would run on into the parent's tests. It is
            // turned into exit code 1, which the parent checks.
            try {
                db::Connection mst, trn;
                mst.Open(co.path(TestCompany::kMst));
                // Each child writes through its own connection, so the two compete for the lock as
                // separate programs do.
                trn.Open(co.path(TestCompany::kTrn));
                // Long enough to wait out the other desk's saves instead of giving up with a
                // clash.
                trn.SetBusyTimeout(20000);
                saveMany(mst, trn);
            } catch (...) {
                code = 1;
            }
            // _exit skips the exit handlers and buffered output that the child inherited from the
            // test program.
            _exit(code);
        }
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        int status = 0;
        waitpid(pid, &status, 0);
        // The exit code means something only after a normal exit, so a child ended by a signal
        // also counts as a failure.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    // Two desks with 25 vouchers each make 50 different numbers. The highest being 50 as well
    // means that none was skipped, and two lines per voucher make 100 rows.
    EXPECT_EQ(Count("SELECT COUNT(DISTINCT DocNo) FROM File1 WHERE DocPref = 'J'"), 50);
    EXPECT_EQ(Count("SELECT MAX(DocNo) FROM File1"), 50);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM File2"), 100);
}

}  // namespace

namespace {

// Desk B: the files on connections of its own.
struct OtherDesk {
    db::Connection cnMst, cnTrn;
    explicit OtherDesk(testing_support::TestCompany& co) {
        cnMst.Open(co.path(testing_support::TestCompany::kMst).string());
        cnTrn.Open(co.path(testing_support::TestCompany::kTrn).string());
    }
    // Only the transaction and master files are this desk's own; the settings and work connections
    // are those of the first desk.
    document::DocFiles Files() { return {cnTrn, cnMst, Ctx().cnSet, Ctx().cnWork}; }
};

}  // namespace

TEST_F(Vouchers, AStaleDeleteRemovesTheVoucherAsStoredAndAStaleEditIsRefused) {
    Voucher v = Jv(bank, "2", {Line(party, 100)});
    Save(v);
    // Kept from before desk B's change, so it still names the first party and goes stale below.
    const Voucher deskA = Load(v.head.key);
    OtherDesk other(co);
    const document::DocFiles deskB = other.Files();
    const document::DocScope scope = document::CurrentDocScope();

    // Desk B moves the line to another party.
    Voucher moved = *LoadVoucher(deskB, v.head.key);
    moved.lines = {Line(party2, 100)};
    auto steps = PlanBillWise(deskB, scope, moved);
    billwise::Gather(deskB.cnMst, deskB.cnTrn, steps,
                     [](const billwise::Listing& l) { return std::optional(l); });
    SaveVoucher(deskB, scope, moved, steps);
    ASSERT_EQ(Count("SELECT COUNT(*) FROM AgA1 WHERE ActId = ?", {party2}), 1);

    // Desk A's edit of what it loaded is refused as a clash; nothing changes.
    Voucher edit = deskA;
    edit.remark = "A";
    const document::DocFiles ours = document::CurrentDocFiles();
    try {
        SaveVoucher(ours, scope, edit, {});
        ADD_FAILURE() << "stale edit saved";
    } catch (const db::Error& e) {
        // A stale edit is reported with the same kind of error as a held write lock.
        EXPECT_EQ(e.kind(), db::ErrorKind::LockClash);
    }
    EXPECT_EQ(Count("SELECT COUNT(*) FROM File2 WHERE ActId = ?", {party2}), 1);

    // The copy in hand names party, while the stored line and open item belong to party2. The
    // tables can only end up empty if the delete goes by what is stored.
    DeleteVoucher(ours, scope, deskA);
    for (const char* t : {"File1", "File2", "AgA1", "AgA2"})
        EXPECT_EQ(Count(std::string("SELECT COUNT(*) FROM ") + t), 0) << t;
    // Desk B holds the newest copy, but the voucher itself is gone, and that is what it is told.
    EXPECT_THROW(DeleteVoucher(deskB, scope, moved), document::DocumentGone);
}

TEST_F(Vouchers, NonFiniteAndAbsurdAmountsAreRefused) {
    const double nan = std::nan(""), inf = std::numeric_limits<double>::infinity();
    // NaN compares false with any number, so a plain test for zero or less would let it pass.
    for (double a : {nan, inf, -inf, 1e40, -5.0}) {
        Voucher header = Jv(bank, "2", {Line(rent, 100)});
        header.amount = a;
        EXPECT_EQ(CheckVoucher(header)->field, "txtAmt") << a;
        Voucher line = Jv(bank, "2", {Line(rent, 100), Line(wages, a)});
        // Jv's total would take in the bad line, so the header is set to a good amount and the
        // refusal has to come from the lines.
        line.amount = 100;
        const auto r = CheckVoucher(line);
        ASSERT_TRUE(r) << a;
        // Either the line itself or the mismatch with the header may be named, so only some field
        // is asked for.
        EXPECT_NE(r->field, "") << a;
    }
    // Thirteen digits before the point and two after still pass, so the limit must not be drawn
    // below this.
    Voucher big = Jv(bank, "2", {Line(rent, 9999999999999.99)});
    EXPECT_FALSE(CheckVoucher(big));
}

// Whoever hands the save a voucher, it stores no account the masters lack and
// no amount a column cannot carry; nothing is written then.
TEST_F(Vouchers, TheSaveRefusesMissingAccountsAndAmountsNoColumnCarries) {
    // Adding an account and deleting it gives a key that was real but that the masters no longer
    // hold.
    const long gone = co.addAccount("Closed Account", 10);
    co.exec(TestCompany::kMst, "DELETE FROM ActMst WHERE ActId = ?", {gone});
    const double inf = std::numeric_limits<double>::infinity();
    // spoil damages a voucher that is otherwise good, and field and line say where the refusal has
    // to point. Without a text, only the place is compared.
    struct Case {
        const char* name;
        std::function<void(Voucher&)> spoil;
        const char* field;
        int line;
        const char* text = nullptr;  // the window's, where it says the same
    };
    const Case cases[] = {
        {"header account gone", [&](Voucher& v) { v.actId = gone; }, "txtActCode", 0},
        // Below nothing: the party's ledger would take it and its open items not.
        {"amount negative",
         [](Voucher& v) {
             // -100 and -50 add up to -150, so header and lines agree and only the sign is wrong.
             v.amount = -150;
             v.lines[0].amount = -100;
             v.lines[1].amount = -50;
         },
         "txtAmt", 0, "Amount can not be zero."},
        {"lines of nothing",
         [](Voucher& v) {
             v.amount = 0;
             v.lines[0].amount = v.lines[1].amount = 0;
         },
         "txtAmt", 0, "Amount can not be zero."},
        {"one line negative",
         [](Voucher& v) {
             v.amount = 50;
             v.lines[0].amount = -50;
             v.lines[1].amount = 100;
         },
         "Fg", 1, "Debit Amount should not be zero."},
        {"no header account", [](Voucher& v) { v.actId = 0; }, "txtActCode", 0},
        {"line account gone", [&](Voucher& v) { v.lines[1].actId = gone; }, "Fg", 2},
        {"person's under-account gone",
         [&](Voucher& v) {
             // The person exists and the account underneath does not, so checking the line's first
             // account alone would miss it.
             v.lines[1] = {person, gone, "PERS", v.lines[1].amount};
         },
         "Fg", 2},
        {"header amount NaN", [](Voucher& v) { v.amount = std::nan(""); }, "txtAmt", 0},
        {"line amount infinite", [&](Voucher& v) { v.lines[0].amount = inf; }, "Fg", 1},
        {"line amount 1e300", [](Voucher& v) { v.lines[1].amount = 1e300; }, "Fg", 2},
    };
    for (const Case& c : cases) {
        // Built anew for each case, because spoil changes the voucher in place.
        Voucher v = Jv(bank, "2", {Line(rent, 100), Line(wages, 50)});
        c.spoil(v);
        try {
            // Goes to the save without CheckVoucher and with an empty plan, so the save has to
            // make these checks itself, before it writes.
            SaveVoucher(document::CurrentDocFiles(), document::CurrentDocScope(), v, {});
            ADD_FAILURE() << c.name << ": saved";
        } catch (const document::Refused& e) {
            EXPECT_EQ(e.refusal().field, c.field) << c.name;
            EXPECT_EQ(e.refusal().line, c.line) << c.name;
            if (c.text) {
                EXPECT_EQ(e.refusal().text, c.text) << c.name;
            }
        }
        EXPECT_EQ(Count("SELECT COUNT(*) FROM File1") + Count("SELECT COUNT(*) FROM File2"), 0) << c.name;
    }
}
