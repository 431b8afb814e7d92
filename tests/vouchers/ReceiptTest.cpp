/*
 * Exercises receipts from the check through planning, gathering and saving to reloading, editing
 * and deleting. Rct builds a receipt on top of the fixture's Jv, SaveR plans the bill-wise steps,
 * accepts each listing and saves, and LoadR reads the stored receipt back for comparison or a
 * further edit. The assertions mostly query the tables directly, so they speak of what was stored
 * rather than of the receipt in memory. The plan has to be made from the receipt as it will be
 * saved, because the same steps are passed on to the save.
 */
#include "document/core/DocContext.h"
#include "vouchers/ReceiptVoucher.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/db/Keys.h"
#include "platform/db/Transaction.h"
#include "rules/rows/CrossRefRows.h"
#include "rules/rows/DocumentRows.h"
#include "tests/vouchers/VoucherCompany.h"

namespace {

using namespace vouchers;
using Step = billwise::Step;

class Receipts : public VoucherCompany {
protected:
    // Neither this class nor its base adds account 1, so the test company has to hold it already,
    // as a cash account.
    static constexpr long kCash = 1;
    // Same group as the fixture's State Bank, so the bank a cheque is drawn on differs from the
    // bank that receives the money.
    long drawnOn = co.addAccount("Canara Bank", 3);

    // Jv supplies the header group and the total, so lines of 70 and 30 give a receipt of 100.
    // Effect "1" debits the receiving account and leaves the lines on the credit side. Jv also
    // puts the journal voucher's kind in the head, yet the stored rows are expected under DocId
    // 67, so the kind has to be set on the receipt's own way to the file.
    Receipt Rct(long into, std::vector<VoucherLine> lines, const std::string& chq = "", long drawn = 0) {
        Receipt r{Jv(into, "1", std::move(lines), "R")};
        r.chqNo = chq;
        r.chqDate = Day(5, 9);
        r.drawnBank = drawn;
        return r;
    }
    // The one steps vector links the three calls: the plan creates it, Gather puts the answers in,
    // the save posts them. Returning the listing unchanged accepts what was proposed, and asked
    // counts how often the user would have been questioned.
    void SaveR(Receipt& r, int* asked = nullptr) {
        const document::DocFiles files = document::CurrentDocFiles();
        const document::DocScope scope = document::CurrentDocScope();
        auto steps = PlanReceiptBillWise(files, scope, r);
        billwise::Gather(files.cnMst, files.cnTrn, steps, [&](const billwise::Listing& l) {
            if (asked) ++*asked;
            return std::optional<billwise::AdjResult>(l);
        });
        SaveReceipt(files, scope, r, steps);
    }
    // A missing receipt is recorded as a failure but does not end the test, since a fatal ASSERT
    // cannot be used in a function that returns a value. The empty Receipt avoids dereferencing
    // nothing.
    Receipt LoadR(long key) {
        auto r = LoadReceipt(document::CurrentDocFiles(), key);
        EXPECT_TRUE(r);
        return r ? *r : Receipt{};
    }
};

TEST_F(Receipts, ChecksInOrder) {
    // An into of -1 stands for no account, an empty field means the receipt should pass, and line
    // counts grid rows from 1, with 0 for a refusal that concerns no row.
    struct Case {
        long into;
        std::string chq;
        bool drawn;
        std::vector<VoucherLine> lines;
        std::optional<ReceiptRefusal::Field> field;
        std::string text;
        int line = 0;
    };
    // A cheque number of blanks counts as missing. The receipt with number 445 and no drawn-on
    // bank is refused for the bank account but passes for cash, so that check depends on the
    // receiving account.
    const std::vector<Case> cases = {
        {-1, "", false, {Line(party, 5)}, ReceiptRefusal::Account, "Enter Account name."},
        {bank, "", true, {Line(party, 5)}, ReceiptRefusal::ChqNo, "Enter Cheque No."},
        {bank, "  ", true, {Line(party, 5)}, ReceiptRefusal::ChqNo, "Enter Cheque No."},
        {bank, "445", false, {Line(party, 5)}, ReceiptRefusal::Bank, "Enter Bank Name."},
        {bank, "445", true, {}, ReceiptRefusal::Grid, "Enter atleast one credit transaction."},
        {kCash,
         "445",
         false,
         {Line(party, 5), Line(rent, 0)},
         ReceiptRefusal::Grid,
         "Credit Amount should not be zero.",
         2},
        {kCash, "445", false, {Line(party, 5)}, std::nullopt, ""},
        {bank, "445", true, {Line(party, 5)}, std::nullopt, ""},
    };
    for (const Case& c : cases) {
        Receipt r = Rct(c.into < 0 ? kCash : c.into, c.lines, c.chq, c.drawn ? drawnOn : 0);
        // Jv looks up the header's group, so the receipt is built on cash first and loses its
        // account only here.
        if (c.into < 0) r.v.actId = 0;
        const auto refusal = CheckReceipt(Ctx().cnMst, r);
        // Has to be fatal: *c.field below may be read only when the case expects a refusal.
        ASSERT_EQ(refusal.has_value(), c.field.has_value()) << c.text;
        if (!refusal) continue;
        EXPECT_EQ(refusal->field, *c.field);
        EXPECT_EQ(refusal->text, c.text);
        EXPECT_EQ(refusal->line, c.line);
    }
}

TEST_F(Receipts, CashReceiptKeepsNoCheque) {
    // Typed while the bank was chosen, then the account changed to cash.
    Receipt r = Rct(kCash, {Line(rent, 40)}, "778", drawnOn);
    ASSERT_FALSE(CheckReceipt(Ctx().cnMst, r));
    // Put in again after the check, so that the save meets a filled cheque whatever the check did
    // with it.
    r.chqNo = "778";
    r.drawnBank = drawnOn;
    SaveR(r);
    // The cheque date is expected to become today's, not the 9 May that Rct filled in.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM File1 WHERE File1Id = ? AND DocId = '67' AND ChqNo = '' AND "
                    "DrawnBank = 0 AND ChqDate = ? AND ActEffect = '1' AND DocAmt = 40",
                    {r.v.head.key, kv::Date::Today()}),
              1);
}

TEST_F(Receipts, BankReceiptSettlesPartyLinesOnly) {
    Receipt r = Rct(bank, {Line(party, 70), Line(rent, 30)}, "000123", drawnOn);
    int asked = 0;
    SaveR(r, &asked);
    EXPECT_EQ(asked, 1);  // the party; neither the bank nor the expense
    EXPECT_EQ(Count("SELECT COUNT(*) FROM File1 WHERE File1Id = ? AND DocId = '67' AND ActEffect = '1' AND "
                    "DocAmt = 100 AND ChqNo = '000123' AND DrawnBank = ? AND LinkId = 0",
                    {r.v.head.key, drawnOn}),
              1);
    // Each line has its own File2 row, on the side opposite to the header's '1'.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM File2 WHERE File1Id = ? AND ActEffect = '2'", {r.v.head.key}), 2);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM AgA1 WHERE ActId = ? AND DocAmt = 70", {party}), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM AgA1 WHERE ActId = ?", {bank}), 0);

    const Receipt back = LoadR(r.v.head.key);
    EXPECT_EQ(back.chqNo, "000123");
    EXPECT_EQ(back.chqDate, Day(5, 9));
    EXPECT_EQ(back.drawnBank, drawnOn);
    EXPECT_EQ(back.v.lines.size(), 2u);
}

TEST_F(Receipts, RemovedPartyIsReversedBeforeTheOthersAreAdjusted) {
    Receipt r = Rct(bank, {Line(party, 70), Line(party2, 30)}, "1", drawnOn);
    SaveR(r);
    Receipt e = LoadR(r.v.head.key);
    // Only the lines change here. The DocAmt of 70 expected below is 50 + 20, so it has to come
    // from a fresh total and not from the amount loaded with the receipt.
    e.v.lines = {Line(party2, 50), Line(rent, 20)};
    const auto steps = PlanReceiptBillWise(document::CurrentDocFiles(), document::CurrentDocScope(), e);
    // The party that lost its line is reversed with status 3, party2 going from 30 to 50 is
    // adjusted with status 2, and the expense needs no step. This plan is only looked at; SaveR
    // makes its own.
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[0].kind, Step::Reverse);
    EXPECT_EQ(steps[0].doc.actId, party);
    EXPECT_EQ(steps[0].status, 3);
    EXPECT_EQ(steps[1].kind, Step::Adjust);
    EXPECT_EQ(steps[1].doc.actId, party2);
    EXPECT_EQ(steps[1].status, 2);
    SaveR(e);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM AgA1 WHERE ActId = ?", {party}), 0);
    EXPECT_EQ(
        Count("SELECT COUNT(*) FROM File1 WHERE File1Id = ? AND DocAmt = 70 AND ChqNo = '1'", {r.v.head.key}),
        1);
}

TEST_F(Receipts, TiedBillReceivesTheTotalAndLosesItOnDelete) {
    Receipt r = Rct(kCash, {Line(rent, 10)});
    SaveR(r);
    auto& cn = Ctx().cnTrn;
    long spId = 0;
    {
        // The keys are drawn and the rows inserted in one transaction, so the bill and its tie are
        // committed together.
        db::Transaction t(cn);
        rows::SP sp;
        sp.SPId = spId = rows::NewKey<rows::SP>(cn);
        sp.DocPref = "A";
        sp.DocNo = 12;
        sp.NewID = 1;
        sp.OldId = Ctx().intOldId;
        sp.DocId = 165;
        sp.AmtRct = 10;
        rows::Insert(cn, sp);
        rows::MdlsDefM m;
        m.MdlDefMId = rows::NewKey<rows::MdlsDefM>(cn);
        // The tie that the load reports as tiedBill: the bill's key on one side, the receipt's
        // File1 key on the other.
        m.MdlFrTrnId = spId;
        m.EngnId = 1;
        m.EngnFrTrnId = r.v.head.key;
        rows::Insert(cn, m);
        t.Commit();
    }
    const auto amtRct = [&] {
        return co.value(TestCompany::kTrn, "SELECT AmtRct FROM SP WHERE SPId = ?", {spId}).ToDouble();
    };
    // Loaded after the tie is written, because r was built before it and knows nothing of the
    // bill.
    Receipt e = LoadR(r.v.head.key);
    EXPECT_EQ(e.v.tiedBill, spId);
    // A receipt shows a blank between prefix and number, where a journal voucher's text for the
    // same bill is "A12".
    EXPECT_EQ(e.v.tiedBillText, "A 12");
    e.v.lines[0].amount = 26.5;
    SaveR(e);
    // The bill began with 10 and now holds the new total of the single line, although v.amount was
    // not set by hand.
    EXPECT_DOUBLE_EQ(amtRct(), 26.5);

    const document::DocFiles files = document::CurrentDocFiles();
    const document::DocScope scope = document::CurrentDocScope();
    DeleteReceipt(files, scope, LoadR(r.v.head.key));
    // Zero, not the 10 the bill was inserted with.
    EXPECT_DOUBLE_EQ(amtRct(), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM MdlsDefM WHERE EngnFrTrnId = ?", {r.v.head.key}), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM File1 WHERE File1Id = ?", {r.v.head.key}), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM File2 WHERE File1Id = ?", {r.v.head.key}), 0);
}

TEST_F(Receipts, TakenNumberGivesWay) {
    Receipt a = Rct(kCash, {Line(rent, 10)});
    Receipt b = Rct(kCash, {Line(rent, 20)});
    SaveR(a);
    SaveR(b);
    // Both receipts asked for number 1. The second finds it taken, moves on to 2, and the save
    // writes that number back into b.
    EXPECT_EQ(a.v.head.docNo, 1);
    EXPECT_EQ(b.v.head.docNo, 2);
    // A journal voucher's number is not a receipt's.
    EXPECT_EQ(FindVoucher(document::CurrentDocFiles(), document::CurrentDocScope(), kJournalVoucher, "R", 1),
              0);
}

TEST_F(Receipts, PrintModeIsCharacter42OfTheKindsSettings) {
    EXPECT_EQ(ReceiptPrintMode(Ctx().cnSet, Ctx().intNewId), 0);  // no row
    struct Case {
        std::string set1;
        int mode;
    };
    // The 41 leading characters put the mode at index 41. Settings after it are ignored, as the
    // eight trailing zeros show, while a letter in that place or a string of only 30 characters
    // gives 0.
    for (const Case& c :
         {Case{std::string(41, '0') + "3" + std::string(8, '0'), 3}, Case{std::string(41, '1') + "7", 7},
          Case{std::string(41, '1') + "X", 0}, Case{std::string(30, '1'), 0}}) {
        // Each turn inserts the same two row keys, so the rows of the turn before have to go
        // first.
        co.exec(TestCompany::kSet, "DELETE FROM DocSet");
        co.exec(TestCompany::kSet, "INSERT INTO DocSet (DocSetId, NewId, DocId, Set1) VALUES (1, ?, 67, ?)",
                {Ctx().intNewId, c.set1});
        // A row of another kind with mode 2, which no case expects, so reading the wrong kind's
        // settings would show.
        co.exec(TestCompany::kSet, "INSERT INTO DocSet (DocSetId, NewId, DocId, Set1) VALUES (2, ?, 69, ?)",
                {Ctx().intNewId, std::string(41, '1') + "2"});
        EXPECT_EQ(ReceiptPrintMode(Ctx().cnSet, Ctx().intNewId), c.mode) << c.set1;
    }
}

TEST_F(Receipts, ListsAndLookUpsKeepToTheirGroupTypes) {
    const auto cb = masters::Accounts(Ctx().cnMst, Ctx().intNewId, masters::Only(masters::kCashAndBank));
    // Tested from both sides: nothing of another group type is listed, and the three known
    // accounts are not missing.
    for (const masters::AccountRef& a : cb) EXPECT_TRUE(a.grpType == "CASH" || a.grpType == "BANK") << a.name;
    for (const char* name : {"Cash", "State Bank", "Canara Bank"})
        EXPECT_TRUE(std::ranges::any_of(cb, [&](const masters::AccountRef& a) { return a.name == name; }))
            << name;
    // The blanks around the code do not count.
    EXPECT_TRUE(masters::FindAccountByCode(Ctx().cnMst, Ctx().intNewId, " cash ",
                                           masters::Only(masters::kCashAndBank)));
    // The group filter applies to look-ups as well as to lists, so the cash account is not found
    // among banks.
    EXPECT_FALSE(
        masters::FindAccountByCode(Ctx().cnMst, Ctx().intNewId, "CASH", masters::Only(masters::kBankOnly)));
    EXPECT_FALSE(masters::FindAccountByName(Ctx().cnMst, Ctx().intNewId, "Rent",
                                            masters::Only(masters::kCashAndBank)));
    // The stored name is "Canara Bank", so case does not matter in a look-up by name.
    EXPECT_EQ(masters::FindAccountByName(Ctx().cnMst, Ctx().intNewId, "canara bank",
                                         masters::Only(masters::kBankOnly))
                  ->actId,
              drawnOn);
    // A name carrying quotes is only data.
    EXPECT_FALSE(masters::FindAccountByName(Ctx().cnMst, Ctx().intNewId, "x' OR '1'='1",
                                            masters::Only(masters::kBankOnly)));
}

}  // namespace
