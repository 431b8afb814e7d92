// Debit and credit notes, payments and cash withdrawals on a company's files.
#include <gtest/gtest.h>

#include <algorithm>

#include "document/core/DocContext.h"
#include "document/voucher/Notes.h"
#include "tests/vouchers/VoucherCompany.h"
#include "vouchers/CashWithdrawal.h"
#include "vouchers/Payment.h"
#include "vouchers/ReceiptVoucher.h"

using namespace vouchers;
using testing_support::TestCompany;

namespace {

// Builds debit and credit notes and takes them through planning, gathering and saving without a
// window, so the tests can look at the bill-wise steps as well as at the rows written.
class NotesTest : public VoucherCompany {
protected:
    // Jv puts the header on the kind's side; the document kind is then set to the note's own.
    // Notes made here have the prefix N, and number 1 unless the caller gives another.
    Voucher Note(const NoteKind& k, long header, std::vector<VoucherLine> lines, long no = 1) {
        Voucher v = Jv(header, k.effect, std::move(lines), "N", no);
        v.head.docId = k.docId;
        return v;
    }
    // The same steps go through all three calls: PlanBillWise makes them, Gather fills in the
    // answers, SaveNote writes by them. Each listing is accepted unchanged. The steps are returned
    // so that a test can look at their order, and v gets its key from the save.
    billwise::Plan SaveNoteAsWindow(const NoteKind& k, Voucher& v) {
        const document::DocFiles files = document::CurrentDocFiles();
        const document::DocScope scope = document::CurrentDocScope();
        auto steps = PlanBillWise(files, scope, v);
        billwise::Gather(files.cnMst, files.cnTrn, steps,
                         [](const billwise::Listing& l) { return std::optional<billwise::AdjResult>(l); });
        SaveNote(files, scope, k, v, steps);
        return steps;
    }
};

// Each note is worth 100 + 50 = 150. The header account has to come first in the plan with the
// full 150, followed by the lines on the opposite side; party, party2 and loans make three steps.
TEST_F(NotesTest, EachNoteWritesItsKindAndFixedEffectsAndAdjustsThePartyFirst) {
    struct Case {
        const NoteKind* kind;
        const char *docId, *header, *line, *saved;
    };
    for (const Case& c : {Case{&DebitNote(), "70", "1", "2", "Debit Note Saved."},
                          Case{&CreditNote(), "71", "2", "1", "Credit Note Saved."}}) {
        SCOPED_TRACE(c.docId);
        Voucher v = Note(*c.kind, party, {Line(party2, 100), Line(loans, 50)});
        const auto steps = SaveNoteAsWindow(*c.kind, v);
        ASSERT_EQ(steps.size(), 3u);
        EXPECT_EQ(steps[0].doc.actId, party);
        // For the debit note the header step has side 1 as its own and 2 for the items, and the
        // step of its first line has 2 as its own.
        EXPECT_EQ(steps[0].doc.ownSide, c.header);
        EXPECT_EQ(steps[0].doc.itemSide, c.line);
        EXPECT_DOUBLE_EQ(steps[0].doc.amount, 150);
        EXPECT_EQ(steps[1].doc.actId, party2);
        EXPECT_EQ(steps[1].doc.ownSide, c.line);
        EXPECT_EQ(c.kind->savedText, c.saved);
        EXPECT_EQ(Count("SELECT COUNT(*) FROM File1 WHERE File1Id = ? AND DocId = ? AND ActEffect = ? AND "
                        "DocAmt = 150 AND LinkId = 0",
                        {v.head.key, std::string(c.docId), std::string(c.header)}),
                  1);
        EXPECT_EQ(Count("SELECT COUNT(*) FROM File2 WHERE File1Id = ? AND ActEffect = ?",
                        {v.head.key, std::string(c.line)}),
                  2);
    }
}

// The kinds differ here only in the texts passed in, which is why one voucher can be tried with
// those of the debit and of the credit note.
TEST_F(NotesTest, ChecksUseTheNotesTexts) {
    Voucher v = Note(DebitNote(), party, {});
    v.amount = 10;
    EXPECT_EQ(CheckVoucher(v, DebitNote().texts)->text, "Enter atleast one credit transaction.");
    EXPECT_EQ(CheckVoucher(v, CreditNote().texts)->text, "Enter atleast one debit transaction.");
    v.lines = {Line(rent, 100)};
    v.amount = 90;
    EXPECT_EQ(CheckVoucher(v, DebitNote().texts)->text, "Total Amount is not matching with entered Amout.");
    // 90 + 0 equals the header's 90, so the total passes and the zero line is what gets refused.
    v.lines = {Line(rent, 90), Line(wages, 0)};
    const auto zero = CheckVoucher(v, DebitNote().texts);
    EXPECT_EQ(zero->text, "Credit Amount should not be zero.");
    EXPECT_EQ(zero->title, "Validation Message");
    // The journal voucher keeps its own.
    EXPECT_EQ(CheckVoucher(v)->title, "Validation message");
}

TEST_F(NotesTest, EditReversesTheHeaderOnlyWhenItWasReplaced) {
    Voucher v = Note(DebitNote(), party, {Line(rent, 100), Line(party2, 50)});
    SaveNoteAsWindow(DebitNote(), v);
    Voucher e = *LoadNote(document::CurrentDocFiles(), v.head.key);
    e.lines[0].amount = 120;
    e.amount = 170;
    auto steps = PlanBillWise(document::CurrentDocFiles(), document::CurrentDocScope(), e);
    // A changed amount, 120 + 50 = 170, on the same header account plans no reversal.
    EXPECT_TRUE(std::ranges::none_of(
        steps, [](const billwise::Step& s) { return s.kind == billwise::Step::Reverse; }));
    // With the header moved from party to loans, the old account is reversed before the new one is
    // adjusted. The reversal names party although e.actId no longer does.
    e.actId = loans;
    steps = PlanBillWise(document::CurrentDocFiles(), document::CurrentDocScope(), e);
    ASSERT_GE(steps.size(), 2u);
    EXPECT_EQ(steps[0].kind, billwise::Step::Reverse);
    EXPECT_EQ(steps[0].doc.actId, party);
    EXPECT_EQ(steps[1].kind, billwise::Step::Adjust);
    EXPECT_EQ(steps[1].doc.actId, loans);
    EXPECT_EQ(steps[1].status, 2);
}

// Takes a note stored under kind 137, with a link and a tie row, through load, save and delete.
// The kind has to be kept, the link cleared and the tie row left alone.
TEST_F(NotesTest, NotesIgnoreTiesAndKeepAnOlderKind) {
    // An older debit note, tied as a journal voucher would be.
    Voucher old = Note(DebitNote(), party, {Line(rent, 100)});
    Save(old);
    co.exec(TestCompany::kTrn, "UPDATE File1 SET DocId = '137', LinkId = 3 WHERE File1Id = ?",
            {old.head.key});
    co.exec(
        TestCompany::kTrn,
        "INSERT INTO MdlsDefM (MdlDefMId, MdlId, MdlFrTrnId, EngnId, EngnFrTrnId) VALUES (90, 5, 1, 1, ?)",
        {old.head.key});
    Voucher e = *LoadNote(document::CurrentDocFiles(), old.head.key);
    // The tie row points at this voucher, yet the note is loaded as untied.
    EXPECT_EQ(e.tiedBill, 0);
    e.lines[0].amount = 80;
    e.amount = 80;
    SaveNoteAsWindow(DebitNote(), e);
    // The save is given DebitNote(), whose own kind is 70, and still 137 stays in the row.
    EXPECT_EQ(
        Count("SELECT COUNT(*) FROM File1 WHERE File1Id = ? AND DocId = '137' AND LinkId = 0 AND DocAmt = 80",
              {old.head.key}),
        1);
    const document::DocFiles files = document::CurrentDocFiles();
    const document::DocScope scope = document::CurrentDocScope();
    DeleteNote(files, scope, DebitNote(), e);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM File1 WHERE File1Id = ?", {old.head.key}), 0);
    // The tie row outlives the voucher it points at.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM MdlsDefM WHERE MdlDefMId = 90"), 1);
}

// Numbers are counted by document kind within a prefix: after debit note N1 the next debit note is
// 2, while the credit notes still start at 1.
TEST_F(NotesTest, DebitAndCreditNotesAreNumberedApart) {
    Voucher d = Note(DebitNote(), party, {Line(rent, 10)});
    SaveNoteAsWindow(DebitNote(), d);
    const document::DocFiles files = document::CurrentDocFiles();
    const document::DocScope scope = document::CurrentDocScope();
    EXPECT_EQ(NextVoucherNo(files, scope, kDebitNote, "N"), 2);
    EXPECT_EQ(NextVoucherNo(files, scope, kCreditNote, "N"), 1);
    Voucher c = Note(CreditNote(), party, {Line(rent, 10)});
    SaveNoteAsWindow(CreditNote(), c);
    EXPECT_EQ(c.head.docNo, 1);
}

// Builds payments on the journal voucher's parts and checks or saves them without a window. The
// paying account is the header, and the lines are what it pays for.
class PaymentTest : public VoucherCompany {
protected:
    // Initialised from co, which works because the base class with its company is complete before
    // this member is made.
    long bank2 = co.addAccount("Canara Bank", 3);

    // The header goes on side 2, so the paying account is credited and the lines are debited. The
    // cheque date is 2 June whatever the voucher's own date.
    Payment Pay(long from, std::string chq, std::vector<VoucherLine> lines, long no = 1) {
        Payment p;
        p.v = Jv(from, "2", std::move(lines), "P", no);
        p.v.chqNo = std::move(chq);
        p.v.chqDate = Day(6, 2);
        return p;
    }
    // bankName turns up in the text of a refused cheque, so it has to fit the header account p was
    // built with.
    void SavePay(Payment& p, const std::string& bankName = "State Bank") {
        const document::DocFiles files = document::CurrentDocFiles();
        const document::DocScope scope = document::CurrentDocScope();
        auto steps = PlanPayment(files, scope, p);
        billwise::Gather(files.cnMst, files.cnTrn, steps,
                         [](const billwise::Listing& l) { return std::optional<billwise::AdjResult>(l); });
        SavePayment(files, scope, p, steps, bankName);
    }
    // p is taken by plain reference because the check can change the voucher, as it does with the
    // cheque of a cash payment.
    std::optional<VoucherRefusal> Check(Payment& p, const std::string& bankName = "State Bank") {
        return CheckPayment(document::CurrentDocFiles(), document::CurrentDocScope(), p.v, bankName);
    }
};

TEST_F(PaymentTest, ChequeRules) {
    Payment issued = Pay(bank, "123456", {Line(rent, 10)}, 7);
    // Number 7, prefix P and this date are what the refusal quotes below.
    issued.v.head.docDate = Day(6, 2);
    SavePay(issued);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM File1 WHERE File1Id = ? AND DocId = '68' AND ChqNo = '123456' AND "
                    "ActEffect = '2'",
                    {issued.v.head.key}),
              1);

    Payment dup = Pay(bank, "123456", {Line(rent, 5)}, 8);
    const auto r = Check(dup);
    ASSERT_TRUE(r);
    EXPECT_EQ(
        r->text,
        "The cheque number 123456 of bank State Bank has already been issued in payment voucher P7 dated "
        "02-Jun-2024");
    EXPECT_EQ(r->title, "Cheque already issued");

    // A voucher read back with its key is not held against itself; otherwise a payment by cheque
    // could not be edited and saved again.
    Payment own = *LoadPayment(document::CurrentDocFiles(), issued.v.head.key);
    EXPECT_EQ(own.v.chqNo, "123456");
    EXPECT_FALSE(Check(own));
    // Cheque numbers are compared within one bank account, so the second bank may use the same
    // number.
    Payment other = Pay(bank2, "123456", {Line(rent, 5)}, 8);
    EXPECT_FALSE(Check(other, "Canara Bank"));

    Payment noCheque = Pay(bank, "", {Line(rent, 5)}, 8);
    EXPECT_EQ(Check(noCheque)->text, "Enter Cheque No.");
    Payment blanks = Pay(bank, "   ", {Line(rent, 5)}, 8);
    EXPECT_FALSE(Check(blanks));

    // The group is set by hand to make this a cash payment. The check then empties the cheque
    // number and puts in today's date instead of asking for a cheque.
    Payment cash = Pay(1, "123456", {Line(rent, 5)}, 8);
    cash.v.grpId = 2;
    EXPECT_FALSE(Check(cash, "Cash"));
    EXPECT_EQ(cash.v.chqNo, "");
    EXPECT_EQ(cash.v.chqDate, kv::Date::Today());

    Payment none = Pay(bank, "9", {}, 8);
    EXPECT_EQ(Check(none)->text, "Enter atleast one debit transaction.");
    // Now both the account and the lines are missing and the account is named, so it is looked at
    // before the lines.
    none.v.actId = 0;
    EXPECT_EQ(Check(none)->text, "Enter Account name.");
}

// A check made before the save is not enough with two desks at work, so SavePayment has to look
// for the cheque once more itself.
TEST_F(PaymentTest, ASecondDeskSavingTheSameChequeWritesNothing) {
    Payment first = Pay(bank, "555", {Line(rent, 10)}, 1);
    Payment second = Pay(bank, "555", {Line(wages, 20)}, 2);
    // Both desks pass the check before either saves.
    EXPECT_FALSE(Check(first));
    EXPECT_FALSE(Check(second));
    SavePay(first);
    const long long before = Count("SELECT COUNT(*) FROM File1");
    const document::DocFiles files = document::CurrentDocFiles();
    const document::DocScope scope = document::CurrentDocScope();
    const auto steps = PlanPayment(files, scope, second);
    try {
        SavePayment(files, scope, second, steps, "State Bank");
        FAIL() << "saved a cheque issued meanwhile";
    } catch (const ChequeAlreadyIssued& e) {
        // rfind from position 0 asks whether the text begins this way, leaving out the voucher
        // number and date that follow.
        EXPECT_EQ(std::string(e.what()).rfind("The cheque number 555 of bank State Bank", 0), 0u);
    }
    EXPECT_EQ(Count("SELECT COUNT(*) FROM File1"), before);
    // The refused save adds no row to File1 and gives the voucher no key.
    EXPECT_EQ(second.v.head.key, 0);
}

// A note plans its header account first, but a payment leaves it out: the bank gives no step and
// neither does rent, so party alone is left.
TEST_F(PaymentTest, OnlyLinesTakePartInTheBillWiseAdjustment) {
    Payment p = Pay(bank, "1", {Line(party, 100), Line(rent, 20)});
    const auto steps = PlanPayment(document::CurrentDocFiles(), document::CurrentDocScope(), p);
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].doc.actId, party);
    EXPECT_EQ(steps[0].doc.ownSide, "1");
    SavePay(p);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM File2 WHERE File1Id = ? AND ActEffect = '1'", {p.v.head.key}), 2);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM File1 WHERE File1Id = ? AND DocAmt = 120", {p.v.head.key}), 1);
}

// A payment tied to a CommEnt row carries its changes over to it: the amount at a save, the row
// itself at a delete.
TEST_F(PaymentTest, CommissionEntryFollowsTheVoucher) {
    Payment p = Pay(bank, "77", {Line(rent, 100)});
    SavePay(p);
    co.exec(TestCompany::kTrn, "INSERT INTO CommEnt (CommEntId, CommDate, Commission) VALUES (5, ?, 100)",
            {Day(6, 1)});
    // MdlFrTrnId 5 points at the CommEnt row above and EngnFrTrnId at the voucher. Both rows must
    // be in before LoadPayment, which reads the tie.
    co.exec(
        TestCompany::kTrn,
        "INSERT INTO MdlsDefM (MdlDefMId, MdlId, MdlFrTrnId, EngnId, EngnFrTrnId) VALUES (91, 17, 5, 1, ?)",
        {p.v.head.key});
    Payment e = *LoadPayment(document::CurrentDocFiles(), p.v.head.key);
    EXPECT_TRUE(e.tie.FromCommission());
    EXPECT_EQ(e.tie.commDate, "01/06/2024");
    EXPECT_EQ(e.v.tiedBill, 0);
    e.v.lines[0].amount = 140;
    SavePay(e);
    EXPECT_DOUBLE_EQ(
        co.value(TestCompany::kTrn, "SELECT Commission FROM CommEnt WHERE CommEntId = 5").ToDouble(), 140);
    const document::DocFiles files = document::CurrentDocFiles();
    const document::DocScope scope = document::CurrentDocScope();
    // Unlike the older note above, a payment deleted takes its tie row along.
    DeletePayment(files, scope, *LoadPayment(files, p.v.head.key));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM CommEnt"), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM MdlsDefM WHERE MdlDefMId = 91"), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM File1 WHERE File1Id = ?", {p.v.head.key}), 0);
}

// Without a row the preset is empty text. The row for kind 70 has to be passed over; the one for
// 68, the payment voucher's kind, supplies the text.
TEST_F(PaymentTest, PresetNarrationOfTheKind) {
    const db::Connection& cnSet = Ctx().cnSet;
    EXPECT_EQ(PresetNarration(cnSet, Ctx().intNewId, kPaymentVoucher), "");
    co.exec(TestCompany::kSet,
            "INSERT INTO NarrSet (NarrSetId, NewId, DocId, Narration) VALUES (1, ?, 70, 'x')",
            {Ctx().intNewId});
    co.exec(TestCompany::kSet,
            "INSERT INTO NarrSet (NarrSetId, NewId, DocId, Narration) VALUES (2, ?, 68, 'Paid by cheque')",
            {Ctx().intNewId});
    EXPECT_EQ(PresetNarration(cnSet, Ctx().intNewId, kPaymentVoucher), "Paid by cheque");
}

// Draw gives a withdrawal that passes the check, so a test need spoil just the field it is about.
class WithdrawalTest : public VoucherCompany {
protected:
    Withdrawal Draw(double amount, std::string chq = "1001") {
        Withdrawal w;
        w.head.docPref = "W";
        w.head.docNo = 1;
        w.head.docDate = Day(7, 1);
        w.bankId = bank;
        w.grpId = 3;
        w.amount = amount;
        w.chqNo = std::move(chq);
        return w;
    }
};

// Follows one withdrawal through a first save, a change of amount and the delete. The bank is in
// the File1 header on side 2, cash in a single File2 line on side 1.
TEST_F(WithdrawalTest, CreditsTheBankAndDebitsCashWithANewLineAtEverySave) {
    const document::DocFiles files = document::CurrentDocFiles();
    const document::DocScope scope = document::CurrentDocScope();
    Withdrawal w = Draw(500);
    SaveWithdrawal(files, scope, w);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM File1 WHERE File1Id = ? AND DocId = '63' AND ActId = ? AND "
                    "ActEffect = '2' AND DocAmt = 500 AND ChqNo = '1001'",
                    {w.head.key, bank}),
              1);
    // Reads w.amount when called, so setting that to 300 further down makes it look for the
    // rewritten line.
    const auto line = [&] {
        return co
            .value(
                TestCompany::kTrn,
                "SELECT File2Id FROM File2 WHERE File1Id = ? AND ActId = 1 AND GrpId = 2 AND ActEffect = '1' "
                "AND Amt = ?",
                {w.head.key, w.amount})
            .ToLong();
    };
    const long long first = line();
    EXPECT_GT(first, 0);
    Withdrawal e = *LoadWithdrawal(files, w.head.key);
    e.amount = 300;
    SaveWithdrawal(files, scope, e);
    w.amount = 300;
    EXPECT_EQ(Count("SELECT COUNT(*) FROM File1 WHERE File1Id = ? AND DocAmt = 300", {w.head.key}), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM File2 WHERE File1Id = ?", {w.head.key}), 1);
    // The cash line gets a new File2Id at the second save, so an id must not be kept across saves.
    // The check for more than 0 is needed besides, since a 0 would differ from first as well.
    EXPECT_NE(line(), first);
    EXPECT_GT(line(), 0);

    co.exec(TestCompany::kTrn, "INSERT INTO File4 (File4Id, File1Id) VALUES (1, ?)", {w.head.key});
    DeleteWithdrawal(files, w.head.key);
    for (const char* t : {"File1", "File2", "File4"})
        EXPECT_EQ(Count(std::string("SELECT COUNT(*) FROM ") + t + " WHERE File1Id = ?", {w.head.key}), 0)
            << t;
}

TEST_F(WithdrawalTest, RefusalsAndBankLookUps) {
    struct Case {
        Withdrawal w;
        const char* text;
    };
    Withdrawal noBank = Draw(10);
    noBank.bankId = 0;
    for (const Case& c : {Case{Draw(10, ""), "Enter Cheque No."}, Case{noBank, "Enter Account name."},
                          Case{Draw(0), "Amount can not be zero."}}) {
        const auto r = CheckWithdrawal(c.w);
        ASSERT_TRUE(r) << c.text;
        EXPECT_EQ(r->text, c.text);
    }
    EXPECT_FALSE(CheckWithdrawal(Draw(10)));

    const db::Connection& cnMst = Ctx().cnMst;
    const int newId = Ctx().intNewId;
    EXPECT_EQ(masters::FindAccountByCode(cnMst, newId, "c1", masters::Only(masters::kBankOnly))->actId, bank);
    ASSERT_TRUE(masters::FindAccountByCode(cnMst, newId, "CASH",
                                           masters::kAnyKind));  // the code exists, as a cash account
    EXPECT_FALSE(masters::FindAccountByCode(cnMst, newId, "CASH", masters::Only(masters::kBankOnly)));
    EXPECT_FALSE(masters::FindAccountByName(cnMst, newId, "Cash", masters::Only(masters::kBankOnly)));
    EXPECT_FALSE(masters::FindAccountByCode(cnMst, newId, "C3",
                                            masters::Only(masters::kBankOnly)));  // an expense account
    for (const masters::AccountRef& a : masters::Accounts(cnMst, newId, masters::Only(masters::kBankOnly)))
        EXPECT_EQ(a.grpType, "BANK");
    // The loop above would pass on an empty list, so the list is also required to hold something.
    EXPECT_FALSE(masters::Accounts(cnMst, newId, masters::Only(masters::kBankOnly)).empty());
}

}  // namespace
