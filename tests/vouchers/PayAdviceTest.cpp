// The payment voucher with its settlement: the save of the voucher rows and the
// party's adjustments in one transaction, edits, deletion and the advice rows.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "billwise/BillWise.h"
#include "billwise/BillWiseReports.h"
#include "billwise/BillWiseRows.h"
#include "document/core/DocContext.h"
#include "document/core/DocScope.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "rules/Accounts.h"
#include "rules/StoredStamp.h"
#include "shell/WorkingContext.h"
#include "tests/support/TestCompany.h"
#include "vouchers/PayAdvice.h"

using namespace billwise;
using namespace vouchers;
using testing_support::TestCompany;

namespace {

// Bill() files its items under this document id, and the later-bill test finds its AgA2 rows by
// the same number.
constexpr std::int16_t kPurchase = 170;
// A fixed day keeps results independent of the clock. It lies after the dates the tests give their
// bills (April) and vouchers (10 May).
const kv::Date kToday = kv::Date::FromYmd(2024, 6, 1);

// Takes the scope of the current context and replaces its day with kToday, so listing, saving and
// numbering all work with one date.
document::DocScope Scope() {
    document::DocScope s = document::CurrentDocScope();
    s.today = kToday;
    return s;
}
document::DocFiles Files() { return document::CurrentDocFiles(); }

// Each test gets its own company. co must stay the first member: members are initialised in the
// order they are declared, and party and other are created through it. The group 5 given to them
// comes back as GrpId in the File2 rows.
class PayAdvice : public ::testing::Test {
protected:
    TestCompany co;
    db::Connection& cnMst = Ctx().cnMst;
    db::Connection& cnTrn = Ctx().cnTrn;
    long party = co.addAccount("Kiran Steels", 5);
    long other = co.addAccount("Mehta Alloys", 5);
    // The account the vouchers are paid from. It is written to File1 as ActId, not to File2, which
    // holds the party.
    static constexpr long kCash = 1;

    // A purchase bill of the party: a credit item open to payments.
    BwDoc Bill(long no, double amount, long act = 0) {
        // Saves a bill straight through the adjustment rules, with no voucher rows in File1 to
        // File3. Its own item stands on side "2" and it looks for open items on side "1", where
        // payments stand. A bill made after an advance therefore settles part of that advance.
        BwDoc d;
        d.newId = Ctx().intNewId;
        d.oldId = Ctx().intOldId;
        d.locId = Ctx().intLocId;
        d.actId = act ? act : party;
        d.ownSide = "2";
        d.itemSide = "1";
        d.docId = kPurchase;
        d.docPref = "PB";
        d.docNo = no;
        // The number also sets the date, so bills sort the same way by either: bill 1 falls on 2
        // April, bill 9 on 10 April.
        d.docDate = d.dueDate = kv::Date::FromYmd(2024, 4, 1).AddDays(static_cast<int>(no));
        d.amount = amount;
        db::Transaction t(cnTrn);
        SaveAdjustment(cnMst, cnTrn, d, ListAdjustment(cnMst, cnTrn, d, 1));
        t.Commit();
        return d;
    }
    // The number is only a proposal. Saving may move docNo on when it is taken, and it fills
    // head.key, so tests must read both from the voucher after the save.
    PayVoucher Voucher(double amount, long no = 1, long act = 0) {
        PayVoucher v;
        v.head.docPref = "PV";
        v.head.docNo = no;
        v.head.docDate = kv::Date::FromYmd(2024, 5, 10);
        v.head.partyId = act ? act : party;
        v.amount = amount;
        v.payById = kCash;
        v.narration = "Bills of April";
        return v;
    }
    // Lists as "Show" does (or as a loaded voucher does) and saves.
    AdjResult Save(PayVoucher& v, int status) {
        // Status 1 lists as for a new document, 2 as for a loaded one with its existing
        // adjustments. An edit that moves to another party uses 1, because that party's bills are
        // listed afresh. The list must be made before the save, which takes it as input.
        AdjResult l = ListAdjustment(cnMst, cnTrn, AdviceDoc(Scope(), v, v.head.partyId, kToday), status);
        l.total = v.amount;
        // A check result that converts to true is a refusal, so false means the allocation is
        // accepted.
        EXPECT_FALSE(CheckAdjustment(l));
        SavePayAdvice(Files(), Scope(), v, l);
        return l;
    }
    long long Trn(const std::string& sql, const db::Params& p = {}) {
        return co.count(TestCompany::kTrn, sql, p);
    }
    // Amount of the voucher's own open item on side "1", or -1 when there is none, so that a
    // missing item can't be mistaken for an item of zero.
    double OwnItem(const PayVoucher& v, long act = 0) {
        const std::int64_t id =
            FindOwnItem(cnTrn, KeyOf(AdviceDoc(Scope(), v, act ? act : v.head.partyId, kToday)), "1");
        return id ? ItemAmount(cnTrn, id) : -1;
    }
};

TEST_F(PayAdvice, PaymentSettlesBillsAndKeepsTheRestOnAccount) {
    Bill(1, 400);
    Bill(2, 300);
    PayVoucher v = Voucher(1000);
    // This list is only for inspection, since Save makes its own. The 1000 covers both bills in
    // full, 400 + 300 = 700, and leaves 300.
    const AdjResult l = ListAdjustment(cnMst, cnTrn, AdviceDoc(Scope(), v, party, kToday), 1);
    ASSERT_EQ(l.rows.size(), 2u);
    EXPECT_EQ(AdjustedTotal(l), 700);
    EXPECT_EQ(Unadjusted(l), 300) << "On A/c";

    Save(v, 1);
    ASSERT_GT(v.head.key, 0);
    // The header row carries the paying account on side '2'. The party stands on side '1' in File2
    // and File3, so the two sides of the entry balance at 1000.
    EXPECT_EQ(
        Trn("SELECT COUNT(*) FROM File1 WHERE File1Id = ? AND DocId = '68' AND ActId = 1 AND ActEffect = '2' "
            "AND DocAmt = 1000 AND DocPref = 'PV' AND DocNo = 1 AND DocTime = '00:00'",
            {v.head.key}),
        1);
    EXPECT_EQ(
        Trn("SELECT COUNT(*) FROM File2 WHERE File1Id = ? AND ActId = ? AND GrpId = 5 AND ActEffect = '1' "
            "AND Amt = 1000",
            {v.head.key, party}),
        1);
    EXPECT_EQ(
        Trn("SELECT COUNT(*) FROM File3 WHERE File1Id = ? AND PersId = ? AND ActEffect = '1' AND Amt = 1000",
            {v.head.key, party}),
        1);
    // One adjustment row for each bill settled. DocAmt repeats the whole voucher amount in both;
    // it is not the part adjusted.
    EXPECT_EQ(Trn("SELECT COUNT(*) FROM AgA2 WHERE DocId = 68 AND DocAmt = 1000"), 2);
    // The own item holds just the part the voucher did not adjust itself: 1000 - 700 = 300.
    EXPECT_EQ(OwnItem(v), 300);

    // The pending report shows the payment's own item whole, with what is left open.
    Ctx().cnWork.Execute("DELETE FROM TmpBW");
    PendingCriteria c;
    c.actId = party;
    c.asOn = kv::Date::FromYmd(2024, 6, 30);
    c.today = kToday;
    // The result is 3 although a single row is found under TmpBWId 1 below, so don't read it as
    // the number of pending bills.
    EXPECT_EQ(FillPendingBills(cnTrn, Ctx().cnWork, 1, c), 3);
    db::Recordset rs;
    rs.Open(Ctx().cnWork, "SELECT DocType, DocAmt, BalAmt FROM TmpBW WHERE TmpBWId = 1");
    ASSERT_FALSE(rs.Eof()) << "the two bills are settled: only the payment is pending";
    EXPECT_EQ(rs["DocType"].ToString(), "Paynt");
    EXPECT_EQ(rs["DocAmt"].ToDouble(), 1000);
    EXPECT_EQ(rs["BalAmt"].ToDouble(), 300);
    rs.MoveNext();
    EXPECT_TRUE(rs.Eof());
}

TEST_F(PayAdvice, RefusalsNameTheFieldToFix) {
    const PayVoucher ready = Voucher(500);
    AdjResult onAccount;
    onAccount.total = 500;
    // The unspoilt voucher must pass first. Each case below then changes one thing, so its refusal
    // can have no other cause.
    EXPECT_FALSE(CheckPayAdvice(ready, onAccount));
    AdjResult over = onAccount;
    // The row stays within its own bill, 600 of 700, but exceeds the voucher's 500. That isolates
    // the check against the voucher amount; its refusal names no field because no single control
    // is at fault.
    over.rows.push_back({.amount = 700, .adjusted = 600});
    struct Case {
        PayVoucher v;
        AdjResult adj;
        std::string field, text;
    };
    PayVoucher noParty = ready, noAmount = ready, noPayBy = ready;
    noParty.head.partyId = 0;
    noAmount.amount = 0;
    noPayBy.payById = 0;
    for (const Case& c : std::vector<Case>{
             {noParty, onAccount, "cmbAct", "Please select the Account properly"},
             {noAmount, onAccount, "txtAmount", "Amount should not be zero."},
             {noPayBy, onAccount, "cmbActName", "Please select the Account Name"},
             {ready, over, "", "Amount is not adjusted properly"},
         }) {
        const document::Check r = CheckPayAdvice(c.v, c.adj);
        ASSERT_TRUE(r) << c.text;
        EXPECT_EQ(r->field, c.field);
        EXPECT_EQ(r->text, c.text);
        EXPECT_EQ(r->title, "Validation Message");
    }
}

TEST_F(PayAdvice, NumberTakenMeanwhileGoesToTheNext) {
    // Both vouchers propose number 1, as two desks would that opened the window at the same time.
    PayVoucher first = Voucher(100), second = Voucher(200);
    EXPECT_EQ(NextAdviceNo(Files(), Scope(), "pv "), 1);
    Save(first, 1);
    Save(second, 1);
    // Save takes the voucher by reference, so the number really used is visible here: 1 was taken
    // by first, and second received 2.
    EXPECT_EQ(second.head.docNo, 2);
    EXPECT_EQ(NextAdviceNo(Files(), Scope(), " Pv"), 3) << "the prefix is compared trimmed and in any case";
    EXPECT_EQ(FindAdvice(Files(), Scope(), "pv", 2), second.head.key);
    EXPECT_EQ(LatestAdvicePrefix(Files(), Scope()), "PV");
}

TEST_F(PayAdvice, EditOnAnotherPartyGivesTheOldPartyItsBillsBack) {
    const BwDoc b = Bill(1, 400);
    Bill(2, 250, other);
    PayVoucher v = Voucher(400);
    Save(v, 1);
    EXPECT_EQ(BillPending(cnTrn, FindOwnItem(cnTrn, KeyOf(b), "2")), 0);

    // The loaded copy carries the key of the saved voucher. That makes the next save an edit and
    // not a second voucher.
    PayVoucher edit = *LoadPayAdvice(Files(), v.head.key);
    edit.head.partyId = other;
    edit.amount = 250;
    Save(edit, 1);
    // The 400 settled for the old party is open again, and the new party's bill of 250 is settled
    // instead.
    EXPECT_EQ(BillPending(cnTrn, FindOwnItem(cnTrn, KeyOf(b), "2")), 400);
    EXPECT_EQ(Trn("SELECT COUNT(*) FROM AgA2 WHERE DocId = 68 AND ActId = ?", {party}), 0);
    EXPECT_EQ(Trn("SELECT COUNT(*) FROM AgA2 WHERE DocId = 68 AND ActId = ? AND AdjAmt = 250", {other}), 1);
    // The old party line was replaced: a leftover line would make this 2.
    EXPECT_EQ(Trn("SELECT COUNT(*) FROM File2 WHERE File1Id = ?", {v.head.key}), 1);
    EXPECT_EQ(Trn("SELECT COUNT(*) FROM File3 WHERE File1Id = ? AND PersId = ?", {v.head.key, other}), 1);
    EXPECT_EQ(edit.head.docNo, 1) << "an edit keeps its number";
}

TEST_F(PayAdvice, SamePartyEditKeepsWhatLaterBillsSettledAgainstIt) {
    PayVoucher v = Voucher(700);
    Save(v, 1);
    EXPECT_EQ(OwnItem(v), 700) << "nothing open: all on account";
    const BwDoc later = Bill(9, 200);  // settles 200 of the advance

    PayVoucher edit = *LoadPayAdvice(Files(), v.head.key);
    edit.amount = 600;
    const AdjResult l = Save(edit, 2);
    // adjBy is what other documents have settled against this voucher, here the 200 of bill 9.
    EXPECT_EQ(l.adjBy, 200);
    // The own item ignores what later bills took, so it is the full 600. What is still pending
    // deducts it: 600 - 200 = 400.
    EXPECT_EQ(OwnItem(edit), 600);
    EXPECT_EQ(BillPending(cnTrn, FindOwnItem(cnTrn, KeyOf(AdviceDoc(Scope(), edit, party, kToday)), "1")),
              400);
    EXPECT_EQ(Trn("SELECT COUNT(*) FROM AgA2 WHERE DocId = ? AND DocNo = 9 AND AdjAmt = 200", {kPurchase}), 1)
        << "the later bill keeps its adjustment";
}

TEST_F(PayAdvice, VoucherDeletedByAnotherDeskIsNotSaved) {
    PayVoucher v = Voucher(100);
    Save(v, 1);
    PayVoucher edit = *LoadPayAdvice(Files(), v.head.key);
    // Only the header goes. The File2 row of the first save stays, which is why one row is still
    // expected after the refused save.
    co.exec(TestCompany::kTrn, "DELETE FROM File1");
    edit.amount = 150;
    // Listed outside the expectation, so the exception can only come from SavePayAdvice and not
    // from the listing.
    const AdjResult l = ListAdjustment(cnMst, cnTrn, AdviceDoc(Scope(), edit, party, kToday), 2);
    EXPECT_THROW(SavePayAdvice(Files(), Scope(), edit, l), document::DocumentGone);
    EXPECT_EQ(Trn("SELECT COUNT(*) FROM File2 WHERE Amt = 150"), 0);
    EXPECT_EQ(Trn("SELECT COUNT(*) FROM File2"), 1) << "the failed save rolled back";
}

TEST_F(PayAdvice, AnEditAnotherDeskOutdatedOrWhoseCommissionEntryItDeletedIsRefused) {
    PayVoucher v = Voucher(500);
    Save(v, 1);
    co.exec(TestCompany::kTrn,
            "INSERT INTO CommEnt (CommEntId, CommDate, Commission) VALUES (7, '2024-05-01', 450)");
    // The link row ties the two documents: MdlFrTrnId is the commission entry 7, EngnFrTrnId the
    // voucher. It is what makes the loaded voucher report FromCommission().
    co.exec(
        TestCompany::kTrn,
        "INSERT INTO MdlsDefM (MdlDefMId, MdlId, MdlFrTrnId, EngnId, EngnFrTrnId) VALUES (3, 17, 7, 1, ?)",
        {v.head.key});
    const auto amountSaved = [&] {
        return co.value(TestCompany::kTrn, "SELECT Amt FROM File2 WHERE File1Id = ?", {v.head.key})
            .ToDouble();
    };
    struct Case {
        const char* name;
        const char* otherDesk;  // what another desk did after the voucher was loaded
    };
    for (const Case& c : {Case{"voucher saved", "UPDATE File1 SET DocRmk = 'B''s narration'"},
                          Case{"commission entry deleted", "DELETE FROM CommEnt WHERE CommEntId = 7"}}) {
        // Loaded afresh for each case. The first case leaves File1 changed, and a copy loaded
        // before that would be refused for the wrong reason in the second.
        PayVoucher edit = *LoadPayAdvice(Files(), v.head.key);
        ASSERT_TRUE(edit.FromCommission()) << c.name;
        co.exec(TestCompany::kTrn, c.otherDesk);
        edit.amount = 520;
        EXPECT_THROW(Save(edit, 2), DocumentChanged) << c.name;
        EXPECT_EQ(amountSaved(), 500) << c.name;
        // The refusal must not leave a transaction open on the shared connection, or the next save
        // would run inside it.
        EXPECT_EQ(cnTrn.TransLevel(), 0) << c.name;
    }
    // The other desk's narration survives, so neither refused save wrote the header.
    EXPECT_EQ(co.value(TestCompany::kTrn, "SELECT DocRmk FROM File1").ToString(), "B's narration");
}

TEST_F(PayAdvice, DeletingACommissionVoucherRemovesItsEntry) {
    PayVoucher v = Voucher(500);
    Save(v, 1);
    co.exec(TestCompany::kTrn,
            "INSERT INTO CommEnt (CommEntId, CommDate, Commission) VALUES (7, '2024-05-01', 450)");
    co.exec(
        TestCompany::kTrn,
        "INSERT INTO MdlsDefM (MdlDefMId, MdlId, MdlFrTrnId, EngnId, EngnFrTrnId) VALUES (3, 17, 7, 1, ?)",
        {v.head.key});
    PayVoucher loaded = *LoadPayAdvice(Files(), v.head.key);
    EXPECT_TRUE(loaded.FromCommission());
    // The commission date is held as day/month/year text: 2024-05-01 reads 01/05/2024.
    EXPECT_EQ(loaded.commDate, "01/05/2024");

    loaded.amount = 520;
    Save(loaded, 2);
    // Saving the voucher writes its amount through to the entry, 450 becoming 520.
    EXPECT_EQ(co.value(TestCompany::kTrn, "SELECT Commission FROM CommEnt WHERE CommEntId = 7").ToDouble(),
              520);

    // The delete uses the object just saved, without loading it again. It must clear the voucher
    // rows, the adjustment items, the link and the commission entry together.
    DeletePayAdvice(Files(), Scope(), loaded);
    for (const char* table : {"File1", "File2", "File3", "AgA1", "AgA2", "MdlsDefM", "CommEnt"})
        EXPECT_EQ(Trn(std::string("SELECT COUNT(*) FROM ") + table), 0) << table;
}

TEST_F(PayAdvice, ReceiptLayoutCreditsThePartyAndSettlesItsDebits) {
    // A payment's document is already a debit of the party, so it serves as the sale once its id
    // and prefix are changed.
    BwDoc sale = AdviceDoc(Scope(), Voucher(600, 1, other), other, kToday);
    sale.docId = 165;  // a sales bill: a debit of the party, open to receipts
    sale.docPref = "SB";
    {
        db::Transaction t(cnTrn);
        SaveAdjustment(cnMst, cnTrn, sale, ListAdjustment(cnMst, cnTrn, sale, 1));
        t.Commit();
    }
    PayVoucher r = Voucher(600, 1, other);
    // The document id alone turns the layout round: the paying account moves to side '1' and the
    // party to side '2'.
    r.head.docId = kReceiptVoucher;
    r.chqNo = "778899";
    r.drawnBank = 5;
    Save(r, 1);
    EXPECT_EQ(Trn("SELECT COUNT(*) FROM File1 WHERE DocId = '67' AND ActEffect = '1' AND ChqNo = '778899' "
                  "AND DrawnBank = 5"),
              1);
    EXPECT_EQ(Trn("SELECT COUNT(*) FROM File2 WHERE ActId = ? AND ActEffect = '2'", {other}), 1);
    EXPECT_EQ(Trn("SELECT COUNT(*) FROM AgA2 WHERE DocId = 67 AND ActEffect = '2' AND AdjAmt = 600"), 1);
    EXPECT_EQ(NextAdviceNo(Files(), Scope(), "PV"), 1) << "the payment series is a series of its own";
    EXPECT_EQ(NextAdviceNo(Files(), Scope(), "PV", kReceiptVoucher), 2);
}

TEST_F(PayAdvice, AdviceRowsListTheBillsSettled) {
    // The other party has no bills, so this voucher stays wholly on account.
    PayVoucher bare = Voucher(100, 5, other);
    Save(bare, 1);
    // One work run serves both fills. Each fill returns the id its rows are stored under, and the
    // queries must filter by it.
    report::WorkRun advice = AdviceWorkRun();
    const long empty = FillAdviceRows(Files(), Scope(), bare, advice);
    db::Recordset none;
    none.Open(Ctx().cnWork, "SELECT COUNT(*) FROM BWAdjR WHERE BWAdjRId = ?", {empty});
    EXPECT_EQ(none[0].ToLong(), 0) << "an advice without adjustments has no bill rows";

    Bill(1, 400);
    Bill(2, 300);
    PayVoucher v = Voucher(1000, 6);
    // Spaces around the prefix must not reach the advice, whose VchPref is expected as "PV".
    v.head.docPref = " PV ";
    Save(v, 1);
    const long run = FillAdviceRows(Files(), Scope(), v, advice);
    db::Recordset rs;
    rs.Open(Ctx().cnWork, "SELECT * FROM BWAdjR WHERE BWAdjRId = ? ORDER BY BillNo", {run});
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(rs["AdvType"].ToString(), "Reciept");
    EXPECT_EQ(rs["VchPref"].ToString(), "PV");
    EXPECT_EQ(rs["VchNo"].ToLong(), 6);
    EXPECT_EQ(rs["VchAmt"].ToDouble(), 1000);
    EXPECT_EQ(rs["BillPref"].ToString(), "PB");
    EXPECT_EQ(rs["BillAmt"].ToDouble(), 400);
    EXPECT_EQ(rs["AdjAmt"].ToDouble(), 400);
    rs.MoveNext();
    EXPECT_EQ(rs["AdjAmt"].ToDouble(), 300);
}

}  // namespace

namespace {

// One desk: saves its vouchers on connections of its own, each proposing the
// number both desks saw at the start; a bill the other desk settled first is
// listed again and the save tried again, as the user would.
int SaveAsADesk(const std::filesystem::path& mst, const std::filesystem::path& trn, long party,
                int vouchers) {
    db::Connection cnMst, cnTrn;
    cnMst.Open(mst);
    cnTrn.Open(trn);
    // Lets a desk wait for the other's lock. A lock error would otherwise end in the catch-all and
    // count as a failure.
    cnTrn.SetBusyTimeout(20000);
    for (int i = 0; i < vouchers; ++i) {
        for (int attempt = 0;; ++attempt) {
            // Voucher and list are built anew in each attempt, so nothing of the failed save is
            // carried over and a bill settled meanwhile drops out.
            PayVoucher v;
            v.head.docPref = "PV";
            v.head.docNo = 1;
            v.head.docDate = kv::Date::FromYmd(2024, 5, 10);
            v.head.partyId = party;
            v.amount = 100;
            v.payById = 1;
            try {
                const AdjResult l = ListAdjustment(cnMst, cnTrn, AdviceDoc(Scope(), v, party, kToday), 1);
                // The braces take the transaction connection first and the master second, the
                // reverse of ListAdjustment's arguments.
                SavePayAdvice({cnTrn, cnMst, Ctx().cnSet, Ctx().cnWork}, Scope(), v, l);
                break;
            } catch (const SaveClash&) {
                // attempt starts at 0, so the desk gives up at its 52nd clash on one voucher.
                if (attempt > 50) return 2;
            } catch (...) {
                // No exception may leave the child, where it would unwind into the copied test
                // body.
                return 3;
            }
        }
    }
    return 0;
}

}  // namespace

TEST_F(PayAdvice, TwoDesksSavingAtOnceLoseNothing) {
    constexpr int kEach = 8;
    // Sixteen bills of 100 for sixteen vouchers of 100: each voucher must settle exactly one bill,
    // so a bill used twice or missed shows up in the counts.
    for (int b = 1; b <= 2 * kEach; ++b) Bill(b, 100);
    std::vector<pid_t> desks;
    for (int d = 0; d < 2; ++d) {
        const pid_t pid = fork();
        // _exit ends the child without running destructors or exit handlers, so it can't tear down
        // the company that the parent is still using.
        if (pid == 0)
            _exit(SaveAsADesk(co.path(TestCompany::kMst), co.path(TestCompany::kTrn), party, kEach));
        desks.push_back(pid);
    }
    for (const pid_t pid : desks) {
        int status = -1;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    EXPECT_EQ(Trn("SELECT COUNT(DISTINCT DocNo) FROM File1 WHERE DocId = '68'"), 2 * kEach);
    // Sixteen different numbers with 16 as the highest mean that the series has neither duplicates
    // nor gaps.
    EXPECT_EQ(Trn("SELECT MAX(DocNo) FROM File1 WHERE DocId = '68'"), 2 * kEach);
    EXPECT_EQ(Trn("SELECT COUNT(*) FROM File2"), 2 * kEach);
    EXPECT_EQ(Trn("SELECT COUNT(*) FROM AgA2 WHERE DocId = 68 AND AdjAmt = 100"), 2 * kEach);
    EXPECT_EQ(Trn("SELECT COUNT(DISTINCT AgA1Id) FROM AgA2"), 2 * kEach) << "every bill settled once";
}
