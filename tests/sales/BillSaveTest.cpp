// Saving a gathered sales bill in one transaction: its voucher by the posting
// definition in force, the settlement of the party's items, the number
// another desk took meanwhile, and nothing left behind by a failure.
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>

#include "billwise/BillWise.h"
#include "sales/BillSave.h"
#include "sales/BillVoucher.h"
#include "tests/sales/InSales.h"

using namespace sales;
using namespace sales::col;

class BillSave : public InSales {
protected:
    // Today is a fixed day, so the results do not depend on when the tests run.
    document::DocScope Scope() const {
        return {.newId = 1, .oldId = Ctx().intOldId, .locId = 0, .userId = -1, .today = Day(2024, 4, 12)};
    }

    // The bill goes in by const reference and the saved one comes back with its keys and final
    // number. The caller's bill stays as typed, which the tests on taken numbers and retries
    // depend on. Without a plan no bill-wise items are settled.
    SalesBill Save(const SalesBill& b, const billwise::Plan& bw = {}) {
        auto& c = Ctx();
        return SaveBill({c.cnTrn, c.cnMst, c.cnSet, c.cnWork, 1}, Scope(), b, bw);
    }

    // A posting definition of the kind from the day, sending VAT to vatAct.
    void Define(long id, const kv::Date& from, long vatAct, int docId = kSalesInvoice) {
        co.exec(kSet, "INSERT INTO TaxSet1 (TaxSet1Id, NewId, OldId, TaxDt, DocId) VALUES (?, 1, ?, ?, ?)",
                {id, Ctx().intOldId, from.ToIso(), docId});
        // The type '1' here has to match the tax code of the line in VatBill; that match is what
        // sends the VAT to vatAct. One id serves as the key of both rows and as the link between
        // them.
        co.exec(kSet,
                "INSERT INTO TaxSet2 (TaxSet2Id, TaxSet1Id, ValType, STaxType, ValActId) VALUES (?, ?, 2, "
                "'1', ?)",
                {id, id, vatAct});
    }

    // Goods of 999.60 with VAT of 124.95 on them, rounded to 1125.00.
    SalesBill VatBill(double roundOff) {
        // The gross is 999.60 + 124.95 = 1124.55. A round-off of 0.45 brings the net to 1125.00,
        // while -0.35 makes it 1124.20.
        SalesBill b = Bill(kSalesInvoice, "INV", 1);
        SalesLine l = Line(1, product, 1, 999.60);
        l.taxCode = "1";
        l.taxVal = 124.95;
        l.amount = 1124.55;
        b.lines.push_back(l);
        b.gross = 1124.55;
        b.roundOff = roundOff;
        b.net = 1124.55 + roundOff;
        return b;
    }

    // Effect "1" is a debit and "2" a credit. The tag, read from ChqNo, tells the parts apart:
    // empty for sales, "7" for VAT, "17" for the round-off.
    struct VLine {
        long actId;
        std::string effect;
        double amt;
        std::string tag;
    };
    std::vector<VLine> Lines(long file1Id) {
        db::Recordset rs;
        // Ordered by key, because the tests address the lines by position: sales first, then VAT,
        // then round-off.
        rs.Open(Ctx().cnTrn,
                "SELECT ActId, ActEffect, Amt, ChqNo FROM File2 WHERE File1Id = ? ORDER BY File2Id",
                {file1Id});
        std::vector<VLine> out;
        for (; !rs.Eof(); rs.MoveNext())
            out.push_back(
                {static_cast<long>(rs[0].ToLong()), rs[1].ToString(), rs[2].ToDouble(), rs[3].ToString()});
        return out;
    }

    // The header's debit less every line's credit, debits counted back.
    double Imbalance(long file1Id) {
        // For the bill of 1125.00 this is 1125 - 999.60 - 124.95 - 0.45 = 0. With a round-off of
        // -0.35 the debit is added back: 1124.20 + 0.35 - 999.60 - 124.95 = 0.
        double sum = co.value(kTrn, "SELECT DocAmt FROM File1 WHERE File1Id = ?", {file1Id}).ToDouble();
        for (const VLine& l : Lines(file1Id)) sum += l.effect == "1" ? l.amt : -l.amt;
        // Rounded to two decimals so that binary remainders do not spoil the exact comparison with
        // 0.
        return std::round(sum * 100) / 100;
    }
};

TEST_F(BillSave, VoucherSendsVatToTheLedgerInForceAndTheRoundOffToItsAccount) {
    const long vatAct = co.addAccount("Output VAT", 10);
    Define(1, Day(2024, 4, 1), vatAct);
    struct Case {
        double roundOff;
        std::string roundEffect;
        double sales;
    };
    // The sign of the round-off picks the side: 0.45 is credited and -0.35 debited, with the
    // amount stored as positive both times. The sales line stays at 999.60 in both cases.
    for (const Case& c : {Case{0.45, "2", 999.60}, Case{-0.35, "1", 999.60}}) {
        // Frees number 1 of the INV series, so that the second case starts as a new bill like the
        // first.
        co.exec(kTrn, "DELETE FROM SP");
        const SalesBill saved = Save(VatBill(c.roundOff));
        const long f1 = saved.keys.file1Id;
        ASSERT_GT(f1, 0);
        // The party is on the voucher header as the debit, not among the lines, which is why three
        // lines make up the whole credit side.
        EXPECT_EQ(
            co.value(kTrn, "SELECT ActId || '/' || ActEffect FROM File1 WHERE File1Id = ?", {f1}).ToString(),
            std::to_string(party) + "/1");
        const auto lines = Lines(f1);
        ASSERT_EQ(lines.size(), 3u) << c.roundOff;
        EXPECT_EQ(lines[0].actId, kSalesAccount);
        EXPECT_NEAR(lines[0].amt, c.sales, 0.001);
        EXPECT_EQ(lines[0].tag, "");
        EXPECT_EQ(lines[1].actId, vatAct);
        EXPECT_NEAR(lines[1].amt, 124.95, 0.001);
        EXPECT_EQ(lines[1].tag, "7");
        EXPECT_EQ(lines[2].actId, document::kRoundOffAccount);
        EXPECT_EQ(lines[2].effect, c.roundEffect);
        EXPECT_NEAR(lines[2].amt, std::fabs(c.roundOff), 0.001);
        EXPECT_EQ(lines[2].tag, "17");
        EXPECT_EQ(Imbalance(f1), 0);
    }
}

// The day of a definition counts as in force: 1 October already takes the October ledger and 30
// September still the April one. On 31 March no definition applies yet.
TEST_F(BillSave, DefinitionInForceIsTheLatestOnOrBeforeTheBillDate) {
    const long april = co.addAccount("VAT April", 10), october = co.addAccount("VAT October", 10);
    Define(1, Day(2024, 4, 1), april);
    Define(2, Day(2024, 10, 1), october);
    struct Case {
        kv::Date date;
        long vatAct;  // 0: stays in the sales line
    };
    const Case cases[] = {{Day(2024, 9, 30), april}, {Day(2024, 10, 1), october}, {Day(2024, 3, 31), 0}};
    for (const Case& c : cases) {
        SalesBill b = VatBill(0.45);
        b.head.docDate = c.date;
        // Only the plan is made and nothing is saved, so the cases need no clearing up between
        // them.
        document::VoucherPlan p = PlanBillVoucher(Ctx().cnSet, Scope(), b);
        EXPECT_EQ(p.Part(Posting::Vat).actId, c.vatAct) << c.date.ToIso();
    }
}

TEST_F(BillSave, RoundOffTakenOffTheSalesLineAlwaysGetsItsLine) {
    // No definition: the VAT stays in the sales line, the round-off on 26.
    const SalesBill saved = Save(VatBill(0.45));
    // The sales line holds 1125.00 - 0.45 = 1124.55, VAT included, and the round-off makes up the
    // rest.
    const auto lines = Lines(saved.keys.file1Id);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NEAR(lines[0].amt, 1124.55, 0.001);
    EXPECT_EQ(lines[1].actId, document::kRoundOffAccount);
    EXPECT_EQ(Imbalance(saved.keys.file1Id), 0);
}

// Twice 500.10 is 1000.20, less 0.20 gives 1000.00. The round-off gets no line here and is already
// contained in the net on the sales line, unlike the VAT bill above.
TEST_F(BillSave, BillWithoutComponentsIsOneSalesLineOfTheNet) {
    SalesBill b = Bill(kSalesInvoice, "INV", 1);
    b.lines.push_back(Line(1, product, 2, 500.10));
    b.roundOff = -0.2;
    b.net = 1000.00;
    const SalesBill saved = Save(b);
    const auto lines = Lines(saved.keys.file1Id);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NEAR(lines[0].amt, 1000.00, 0.001);
}

// A resave has to reuse the voucher and the keys of the lines that remain, and not delete and
// write everything anew.
TEST_F(BillSave, ResaveKeepsTheLinesStillDueAndDropsTheOthers) {
    const long vatAct = co.addAccount("Output VAT", 10);
    Define(1, Day(2024, 4, 1), vatAct);
    SalesBill saved = Save(VatBill(0.45));
    const long f1 = saved.keys.file1Id;
    // The keys are joined in order, with the round-off line last. If they were 1,2,3, cutting at
    // the last comma below leaves 1,2, the two lines that must survive.
    const auto keysBefore = co.value(kTrn,
                                     "SELECT group_concat(File2Id) FROM (SELECT File2Id FROM File2 WHERE "
                                     "File1Id = ? ORDER BY File2Id)",
                                     {f1})
                                .ToString();

    saved.roundOff = 0;  // edited: the round-off goes, the VAT stays
    // The net has to change along with the round-off: 999.60 + 124.95 = 1124.55, or the voucher
    // would not balance.
    saved.net = 1124.55;
    saved = Save(saved);
    EXPECT_EQ(saved.keys.file1Id, f1);
    const auto lines = Lines(f1);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NEAR(lines[0].amt, 999.60, 0.001);
    EXPECT_EQ(lines[1].actId, vatAct);
    // Account 26 is the round-off account. Leaving it out compares just the sales and VAT keys;
    // that the round-off line is gone is shown by the count of two above.
    EXPECT_EQ(co.value(kTrn,
                       "SELECT group_concat(File2Id) FROM (SELECT File2Id FROM File2 WHERE File1Id = ? AND "
                       "ActId <> 26 ORDER BY File2Id)",
                       {f1})
                  .ToString(),
              keysBefore.substr(0, keysBefore.rfind(',')));
    EXPECT_EQ(Imbalance(f1), 0);
    EXPECT_EQ(Count(kTrn, "SELECT count(*) FROM SP"), 1);
}

TEST_F(BillSave, NumberTakenMeanwhileMovesOnAndTheTypedBillStays) {
    SalesBill first = VatBill(0.45);
    Save(first);
    // The same unsaved bill goes in again, so its number 1 is found taken and the copy that comes
    // back carries 2. The typed bill still says 1 and still counts as new.
    const SalesBill second = Save(first);  // proposed the same number on another desk
    EXPECT_EQ(second.head.docNo, 2);
    EXPECT_EQ(first.head.docNo, 1);
    EXPECT_TRUE(first.head.isNew);
    EXPECT_EQ(Count(kTrn, "SELECT count(DISTINCT DocNo) FROM SP WHERE DocPref = 'INV'"), 2);
    // The voucher has to take the number finally given, not the one proposed.
    EXPECT_EQ(Count(kTrn, "SELECT count(*) FROM File1 WHERE DocNo = 2"), 1);
}

// A proforma has no effect on accounts or stock: the same bill that otherwise makes a voucher
// leaves the other tables empty.
TEST_F(BillSave, ProformaWritesTheBillAndItsLinesOnly) {
    SalesBill b = VatBill(0.45);
    b.head.docId = kProforma;
    Save(b);
    EXPECT_EQ(Count(kTrn, "SELECT count(*) FROM SP"), 1);
    EXPECT_EQ(Count(kTrn, "SELECT count(*) FROM SPDet"), 1);
    for (const char* table : {"File1", "File2", "SF1", "SF2", "MdlsDefM", "AgA1", "Ex1"})
        EXPECT_EQ(Count(kTrn, std::string("SELECT count(*) FROM ") + table), 0) << table;
}

TEST_F(BillSave, FailureInTheVoucherLeavesNoRow) {
    // The trigger aborts any insert of a voucher line, so the save fails partway. Whatever the
    // transaction had written by then has to go again.
    co.exec(kTrn,
            "CREATE TRIGGER fail_voucher BEFORE INSERT ON File2 BEGIN SELECT RAISE(ABORT, 'disk'); END");
    EXPECT_ANY_THROW(Save(VatBill(0.45)));
    for (const char* table : {"SP", "SPDet", "SF1", "SF2", "File1", "Ex1"})
        EXPECT_EQ(Count(kTrn, std::string("SELECT count(*) FROM ") + table), 0) << table;
}

// The saved bill carries the key of a row that no longer exists. The save must refuse it and not
// quietly write it as a new bill.
TEST_F(BillSave, EditedBillDeletedMeanwhileIsRefused) {
    SalesBill saved = Save(VatBill(0.45));
    co.exec(kTrn, "DELETE FROM SP");
    EXPECT_THROW(Save(saved), document::DocumentGone);
}

TEST_F(BillSave, DebtorsBillOpensItsItemAndAChangedPartyGivesItsOwnBack) {
    // Whether items are kept depends on the account: the party takes them, cash does not.
    EXPECT_TRUE(billwise::TakesBillWise(Ctx().cnMst, party));
    EXPECT_FALSE(billwise::TakesBillWise(Ctx().cnMst, 1));  // Cash

    SalesBill b = VatBill(0.45);
    // The plan is made before the save, when the bill has no voucher key yet. The check below
    // finds the saved key on the item, so the save fills it in.
    const billwise::Plan bw = billwise::AsListed(Ctx().cnMst, Ctx().cnTrn, BillDoc(Scope(), b, party), 1);
    SalesBill saved = Save(b, bw);
    EXPECT_EQ(Count(kTrn, "SELECT count(*) FROM AgA1 WHERE ActId = ? AND File1Id = ? AND DocAmt = 1125",
                    {party, saved.keys.file1Id}),
              1);

    // Moved to a cash party: the debtor's item goes, nothing opens for cash.
    const long debtor = saved.head.partyId;
    // The old party is remembered before this line overwrites it, because the reversal has to name
    // the account that holds the item.
    saved.head.partyId = 1;
    billwise::Plan reverse;
    billwise::AddReverse(reverse, BillDoc(Scope(), saved, debtor));
    Save(saved, reverse);
    EXPECT_EQ(Count(kTrn, "SELECT count(*) FROM AgA1"), 0);
}

// Two desks save into one file at once: every number once, every bill whole.
TEST_F(BillSave, TwoDesksSaveTwoHundredBillsWithoutLoss) {
    // Saves a hundred bills and retries each one until it is stored. A heldAt that matches no
    // index, such as -1, means the desk does not wait for the other.
    const auto desk = [&](db::Connection& mst, db::Connection& trn, db::Connection& set, db::Connection& work,
                          int heldAt, int waitFd, int* clashes) {
        for (int i = 0; i < 100; ++i) {
            SalesBill b = Bill(kSalesInvoice, "INV", i + 1);  // both desks propose the same numbers
            b.lines = {Line(1, product, 2, 50), Line(2, product, 1, 25)};
            b.net = 125;
            // The flag lives outside the retries of one bill, so the wait happens on the first try
            // only.
            for (bool held = false;;) {
                try {
                    // Made afresh for each try, since the other desk may have changed the party's
                    // items in between.
                    const billwise::Plan bw = billwise::AsListed(mst, trn, BillDoc(Scope(), b, party), 1);
                    if (i == heldAt && !held) {
                        // The adjustment step stays open until the other desk has saved.
                        held = true;
                        char c = 0;
                        // A negative result, such as an interrupted call, is tried again. A byte
                        // ends the wait, and so does the end of the pipe if the other process has
                        // gone.
                        while (read(waitFd, &c, 1) < 0) {
                        }
                    }
                    SaveBill({trn, mst, set, work, 1}, Scope(), b, bw);
                    break;
                } catch (const db::Error& e) {
                    // Only a lock clash is worth another try; any other error leaves the loop and
                    // fails the desk.
                    if (e.kind() != db::ErrorKind::LockClash) throw;
                    ++*clashes;  // the typed bill stays as it was; saved again
                }
            }
        }
    };
    const auto open = [&](db::Connection& cn, const std::string& path, int busyMs) {
        cn.Open(path);
        cn.SetBusyTimeout(busyMs);
    };
    int done[2];
    ASSERT_EQ(pipe(done), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    // The child is the second desk. SQLite connections must not be carried across a fork, so it
    // opens its own on the same files.
    if (pid == 0) {
        close(done[0]);
        int code = 0;
        try {
            db::Connection mst, trn, set, work;
            open(mst, co.path(kMst).string(), 2000);
            open(trn, co.path(kTrn).string(), 2000);
            open(set, co.path(kSet).string(), 2000);
            open(work, Ctx().strWorkPath, 2000);
            int clashes = 0;
            // Runs through without waiting; its longer busy timeout lets it sit out short locks of
            // the other desk.
            desk(mst, trn, set, work, -1, -1, &clashes);
        } catch (...) {
            code = 1;
        }
        const char c = 'B';
        // Sent after success and failure alike, as the parent waits for it in the middle of its
        // run.
        if (write(done[1], &c, 1) != 1) code = 2;
        // Leaves at once without running the destructors of inherited objects or the rest of the
        // test program, which belong to the parent.
        _exit(code);
    }
    // The parent gives up its own writing end; otherwise its read could not see the end of the
    // pipe if the child died.
    close(done[1]);
    auto& c = Ctx();
    c.cnTrn.SetBusyTimeout(1);  // this desk meets the other's lock and retries
    int clashes = 0;
    // At index 30 this desk has stored 30 bills and the other finishes its 100 during the wait, so
    // 130 numbers are gone. The bill proposing 31 has to move on to 131, with a plan made before
    // those saves.
    EXPECT_NO_THROW(desk(c.cnMst, c.cnTrn, c.cnSet, c.cnWork, 30, done[0], &clashes));
    close(done[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    // An exit code of 0 means the child saved its hundred bills and got its byte written.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    c.cnTrn.SetBusyTimeout(5000);

    // 200 rows with 200 different numbers between 1 and 200 leave room for neither a gap nor a
    // duplicate.
    EXPECT_EQ(co.value(kTrn,
                       "SELECT count(*) || '/' || count(DISTINCT DocNo) || '/' || min(DocNo) || '/' || "
                       "max(DocNo) FROM SP WHERE DocPref = 'INV'")
                  .ToString(),
              "200/200/1/200");
    // Each bill has two lines, hence 400 rows for the lines and their stock and excise entries.
    // The 400 links are two a bill, one to the voucher and one to the stock entry.
    for (const auto& [sql, whole] : std::vector<std::pair<const char*, long long>>{
             {"SELECT count(*) FROM SPDet", 400},
             {"SELECT count(*) FROM SF2", 400},
             {"SELECT count(*) FROM Ex1", 400},
             {"SELECT count(*) FROM File1", 200},
             {"SELECT count(*) FROM MdlsDefM", 400},
             {"SELECT count(*) FROM AgA1", 200},
             // the voucher, the stock and the item carry the number the bill was saved under
             {"SELECT count(*) FROM SP s JOIN MdlsDefM m ON m.MdlFrTrnId = s.SPId AND m.EngnId = 1 JOIN "
              "File1 f "
              "ON f.File1Id = m.EngnFrTrnId JOIN AgA1 a ON a.File1Id = f.File1Id WHERE f.DocNo = s.DocNo AND "
              "a.DocNo = s.DocNo",
              200},
             {"SELECT count(*) FROM SP s JOIN SF1 k ON k.SF1Id = (SELECT EngnFrTrnId FROM MdlsDefM WHERE "
              "MdlFrTrnId = s.SPId AND EngnId = 2) WHERE k.DocNo = s.DocNo",
              200},
             {"SELECT count(*) FROM File1 f WHERE abs(f.DocAmt - (SELECT total(CASE WHEN ActEffect = '2' "
              "THEN Amt "
              "ELSE -Amt END) FROM File2 WHERE File1Id = f.File1Id)) < 0.005",
              200}})
        EXPECT_EQ(Count(kTrn, sql), whole) << sql;
    // Recorded but not checked, as the number of clashes depends on timing.
    RecordProperty("lockClashesRetried", clashes);
}

// The excise bill numbers on from the trading sales invoices of its prefix;
// other kinds keep their own run.
TEST_F(BillSave, ATakenNumberMovesPastTheTradingInvoicesOfTheSeries) {
    // Numbers 1 to 3 of prefix S are taken by kind 2, with a line row for each invoice.
    for (long no : {1, 2, 3}) {
        co.exec(kTrn,
                "INSERT INTO SP (SPId, NewId, OldId, DocId, DocPref, DocNo) VALUES (?, 1, ?, 2, 'S', ?)",
                {100 + no, Ctx().intOldId, no});
        co.exec(kTrn, "INSERT INTO SPDet (SPDetId, SPId) VALUES (?, ?)", {100 + no, 100 + no});
    }
    // Proposes 3, which no bill of its own kind has, yet it must become 4 because the trading
    // invoices share the run.
    SalesBill b = Bill(kSalesInvoice, "S", 3);
    b.lines.push_back(Line(1, product, 2, 500));
    b.net = b.gross = 1000;
    EXPECT_EQ(Save(b).head.docNo, 4);
    // Kind 228 with the same prefix keeps its 1, although both a trading invoice S 1 and the
    // excise bill S 4 are there.
    SalesBill other = Bill(228, "S", 1);
    other.lines.push_back(Line(1, product, 2, 500));
    other.net = other.gross = 1000;
    EXPECT_EQ(Save(other).head.docNo, 1);
}
