// The account vouchers on 8 x 6 and 5 x 6 forms: what ends a job before it
// prints, the pages a form holds, the centred heads and the copy's errors.
// The lines of each kind are golden cases under cases/Vch*.
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/base/Text.h"
#include "platform/ui/Constants.h"
#include "printing/textjobs/VoucherPrint.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"
#include "tests/printing/PrintingCompany.h"

namespace fs = std::filesystem;
using namespace printing_tests;
using printing::VoucherForm;

namespace {

constexpr int kDeposit = 62, kWithdrawal = 63, kReceipt = 67, kPayment = 68, kJournal = 69, kDebitNote = 70,
              kCreditNote = 71;

class VoucherPrint : public PrintingCompany {
protected:
    VoucherPrint() {
        co.exec(kMst,
                "INSERT INTO ActGrpMst (ActGrpId, ActGrpName, ActGrpType, NewID) VALUES (500, 'Cash', "
                "'CASH', 1), "
                "(501, 'Banks', 'BANK', 1)");
        bank = co.addAccount("State Bank of India");
        co.exec(kMst, "UPDATE ActMst SET ActGrpId = 501 WHERE ActId = ?", {bank});
        cash = co.addAccount("Cash in Hand");
        co.exec(kMst, "UPDATE ActMst SET ActGrpId = 500 WHERE ActId = ?", {cash});
        party = co.addAccount("Ravi Traders");
        Ctx().strCompName = "Shree Metals";
        Printer("Office_Epson");
        for (int kind : {kDeposit, kWithdrawal, kReceipt, kPayment, kJournal, kDebitNote, kCreditNote})
            Margins(kind, 0, 0);
    }

    // A voucher of the kind on the account with a line per amount; a deposit
    // gets one 10-rupee note row per amount.
    long Voucher(int kind, long act, const std::vector<double>& amounts, const std::string& chqNo = "7") {
        const long key = nextDoc++;
        const long grp = act == cash ? 500 : act == bank ? 501 : 4;
        double total = 0;
        for (double a : amounts) total += a;
        co.exec(
            kTrn,
            "INSERT INTO File1 (File1Id, DocId, DocPref, DocNo, DocDate, GrpId, ActId, ActEffect, DocAmt, "
            "ChqNo, ChqDate) VALUES (?, ?, 'V/', ?, '2024-06-20', ?, ?, '2', ?, ?, '2024-06-19')",
            {key, std::to_string(kind), key, grp, act, total, chqNo});
        long n = 0;
        for (double a : amounts) {
            ++n;
            if (kind == kDeposit)
                co.exec(kTrn, "INSERT INTO File4 (File4Id, File1Id, Note, Nos) VALUES (?, ?, '10', ?)",
                        {key * 1000 + n, key, a});
            else
                co.exec(
                    kTrn,
                    "INSERT INTO File2 (File2Id, File1Id, ActId, ActEffect, Amt) VALUES (?, ?, ?, '1', ?)",
                    {key * 1000 + n, key, party, a});
        }
        return key;
    }
    std::vector<std::string> Print(VoucherForm form, int kind, long key) {
        jobs.clear();
        if (form == VoucherForm::Form8X6)
            PrintVch8X6(kind, key, ShowNotice);
        else
            PrintVch5X6(kind, key, ShowNotice);
        return jobs.empty() ? std::vector<std::string>{} : SplitLines(jobs.back().second);
    }

    long bank = 0, cash = 0, party = 0;
};

TEST_F(VoucherPrint, WithoutMarginsOrVoucherNothingIsPrinted) {
    const long key = Voucher(kJournal, party, {10});
    co.exec(kFrmt, "DELETE FROM Frmt1 WHERE DocId = ?", {kJournal});
    for (VoucherForm form : {VoucherForm::Form8X6, VoucherForm::Form5X6}) {
        co.expectMsg("Please define settings of Voucher printing.");
        EXPECT_TRUE(Print(form, kJournal, key).empty());
        EXPECT_EQ(dialogs.lastBox().Title, "Validation message.");
    }
    EXPECT_FALSE(fs::exists(co.path("RptJVWP.txt")));
    EXPECT_FALSE(fs::exists(co.path("RptJVWP5.txt")));

    // No voucher, a deposit without its notes, a kind with no layout: nothing, no box.
    const long bare = Voucher(kPayment, bank, {});
    co.exec(kTrn, "UPDATE File1 SET DocId = '62' WHERE File1Id = ?", {bare});
    Margins(65, 0, 0);
    const std::size_t boxes = dialogs.boxes().size();
    for (VoucherForm form : {VoucherForm::Form8X6, VoucherForm::Form5X6}) {
        EXPECT_TRUE(Print(form, kReceipt, 999).empty());
        EXPECT_TRUE(Print(form, kDeposit, bare).empty());
        EXPECT_TRUE(Print(form, 65, bare).empty());
    }
    EXPECT_EQ(dialogs.boxes().size(), boxes);
    EXPECT_FALSE(fs::exists(co.path("RptRVWP.txt")));
    EXPECT_FALSE(fs::exists(co.path("RptCD5.txt")));
}

// A failing read ends the job with nothing sent and goes to the dialog's box;
// the 8 x 6 payment shows its own box instead.
TEST_F(VoucherPrint, AFailureBeforeTheSendEndsTheJob) {
    const long journal = Voucher(kJournal, party, {5});
    const long payment = Voucher(kPayment, bank, {5});
    co.exec(kTrn, "DROP TABLE File2");
    EXPECT_THROW(PrintVch5X6(kJournal, journal, ShowNotice), std::exception);
    // The engine names the missing table in its own case.
    co.expectMsgContaining("");
    EXPECT_NO_THROW(PrintVch8X6(kPayment, payment, ShowNotice));
    EXPECT_EQ(dialogs.lastBox().Title, "Error");
    EXPECT_NE(kv::ToLower(dialogs.lastBox().Prompt).find("file2"), std::string::npos)
        << dialogs.lastBox().Prompt;
    EXPECT_TRUE(jobs.empty());
    EXPECT_FALSE(fs::exists(co.path("RptJVWP5.txt")));
}

// Rows a page holds with both margins 0: the first page, then a continuation
// page with its B/F line. Exactly full pages break on no further row; one row
// more breaks, and every page keeps its 36 lines.
TEST_F(VoucherPrint, PagesHoldTheirRowsAndStay36LinesLong) {
    struct Case {
        VoucherForm form;
        int kind;
        long act;
        int first, next;  // rows of the first page, of a continuation page with its B/F line
    };
    const auto F8 = VoucherForm::Form8X6, F5 = VoucherForm::Form5X6;
    for (const Case& c : {Case{F8, kReceipt, bank, 12, 16}, Case{F8, kReceipt, cash, 11, 16},
                          Case{F5, kReceipt, cash, 12, 16}, Case{F8, kPayment, cash, 12, 16},
                          Case{F5, kPayment, bank, 12, 16}, Case{F8, kJournal, party, 16, 18},
                          Case{F5, kJournal, party, 16, 18}, Case{F8, kDebitNote, party, 9, 15},
                          Case{F5, kCreditNote, party, 9, 15}}) {
        const std::string label =
            std::to_string(c.kind) + (c.form == F8 ? " 8x6 " : " 5x6 ") + std::to_string(c.act);
        // The journal's own account is its first row.
        const int own = c.kind == kJournal ? 1 : 0;
        const auto rows = [&](int n) { return std::vector<double>(static_cast<std::size_t>(n - own), 1.0); };
        auto lines = Print(c.form, c.kind, Voucher(c.kind, c.act, rows(c.first)));
        EXPECT_EQ(lines.size(), 36u) << label;
        lines = Print(c.form, c.kind, Voucher(c.kind, c.act, rows(c.first + 1)));
        ASSERT_EQ(lines.size(), 72u) << label;
        EXPECT_NE(lines[35].find("Page No 1"), std::string::npos) << label;
        EXPECT_NE(std::string(lines[36 -
                                    (c.kind == kJournal     ? 10
                                     : c.kind >= kDebitNote ? 13
                                                            : 12) +
                                    1])
                      .find("C/F  "),
                  std::string::npos)
            << label;
        lines = Print(c.form, c.kind, Voucher(c.kind, c.act, rows(c.first + c.next - 1)));
        EXPECT_EQ(lines.size(), 72u) << label;
        lines = Print(c.form, c.kind, Voucher(c.kind, c.act, rows(c.first + c.next)));
        ASSERT_EQ(lines.size(), 108u) << label;
        EXPECT_NE(lines[71].find("Page No 2"), std::string::npos) << label;
    }
    // The deposit holds 14 rows and has no break: a 15th runs the form long.
    EXPECT_EQ(Print(F8, kDeposit, Voucher(kDeposit, bank, std::vector<double>(14, 1.0))).size(), 36u);
    EXPECT_EQ(Print(F5, kDeposit, Voucher(kDeposit, bank, std::vector<double>(15, 1.0))).size(), 37u);
    // Margins that leave no room for a row: no break, no fill, the form runs long.
    Margins(kReceipt, 20, 10);
    EXPECT_EQ(Print(F8, kReceipt, Voucher(kReceipt, bank, {1, 2, 3})).size(), 30u + 7 + 2 + 3 + 3 + 12);
}

TEST_F(VoucherPrint, NamesAndTitlesAreCentredByTheirPrintedWidth) {
    struct Case {
        VoucherForm form;
        int length, blanks;
    };
    const long key = Voucher(kJournal, party, {5});
    for (const Case& c : {Case{VoucherForm::Form8X6, 65, 1}, Case{VoucherForm::Form8X6, 66, 0},
                          Case{VoucherForm::Form5X6, 40, 1}, Case{VoucherForm::Form5X6, 41, 0},
                          Case{VoucherForm::Form8X6, 12, 33}, Case{VoucherForm::Form5X6, 12, 18}}) {
        Ctx().strCompName = std::string(static_cast<std::size_t>(c.length), 'M');
        const auto lines = Print(c.form, kJournal, key);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines[0], "\x12" + std::string(static_cast<std::size_t>(c.blanks), ' ') + "\x0E\x0F" +
                                Ctx().strCompName + "\x12")
            << c.length;
    }
    EXPECT_EQ(Ctx().strCompName, "MMMMMMMMMMMM");  // printing leaves the heading as it was
}

TEST_F(VoucherPrint, AWithdrawalAfterAnotherVoucherShowsItsOwnHead) {
    const long journal = Voucher(kJournal, party, {5});
    const long withdrawal = Voucher(kWithdrawal, bank, {});
    co.exec(kTrn, "UPDATE File1 SET DocPref = 'CW/', DocDate = '2024-07-02', DocAmt = 900 WHERE File1Id = ?",
            {withdrawal});
    Print(VoucherForm::Form8X6, kJournal, journal);
    const auto lines = Print(VoucherForm::Form8X6, kWithdrawal, withdrawal);
    ASSERT_EQ(lines.size(), 20u);
    EXPECT_NE(lines[4].find("CASH WITHDRAWAL"), std::string::npos);
    const std::string number = "CW/" + std::to_string(withdrawal);
    EXPECT_EQ(lines[6], "     No.:    " + number + std::string(15 - number.size(), ' ') +
                            std::string(33, ' ') + " Date: 02/07/2024");
    EXPECT_EQ(lines[10], std::string(10, ' ') + "Rupees Nine Hundred");
}

TEST_F(VoucherPrint, CopyErrorsAreNamed) {
    const long key = Voucher(kJournal, party, {5});
    // A printer that is not installed goes to the default queue.
    Printer("Removed Laser");
    Print(VoucherForm::Form8X6, kJournal, key);
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].first, "");

    struct Case {
        print::ErrorKind kind;
        const char *text, *title;
    };
    for (const Case& c : {Case{print::ErrorKind::NoSuchPrinter, "Invalid Printer Name.", "Message"},
                          Case{print::ErrorKind::Unreachable, "Network Error.", "Message"},
                          Case{print::ErrorKind::Failed, "57\nout of paper", "Error"}}) {
        print::PrintSystem failing = print::CurrentPrintSystem();
        failing.sendRaw = [&c](const fs::path&, const std::string&) {
            throw print::Error(c.kind, "out of paper");
        };
        print::ScopedPrintSystem scoped(failing);
        co.expectMsg(c.text);
        Print(VoucherForm::Form5X6, kJournal, key);
        EXPECT_EQ(dialogs.lastBox().Title, c.title);
        EXPECT_EQ(dialogs.lastBox().Icon, ui::vbCritical);
        // The print file stays for the next job to replace.
        EXPECT_TRUE(fs::exists(co.path("RptJVWP5.txt")));
    }
}

}  // namespace
