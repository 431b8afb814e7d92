// The cash and bank books' runs, the cash book's balancing and list, and the
// text and page prints of the ledger, cash and bank books.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "books/BookPrints.h"
#include "books/CashBank.h"
#include "books/Diagnosis.h"
#include "books/Ledger.h"
#include "platform/print/RecordingPrinter.h"
#include "platform/print/TextPageWriter.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"
#include "tests/rules/OpenYear.h"

using kv::Date;
using namespace books;

namespace book_test {

// Control bytes the text prints carry inside their lines. A comparison of a whole line has to
// spell them out where they fall, although they fill no print column.
const std::string kCond = "\x0f", kNorm = "\x12", kWide = "\x0e";

// One File2 line for Voucher. The remark and cheque number default to empty, so a brace list may
// stop after the amount.
struct Line {
    long long actId;
    const char* effect;
    double amt;
    std::string rmk = {}, chqNo = {};
};

// Builds small books in the open year's databases and reads them back. OpBal and Voucher insert
// the source rows, Run turns them into a book in the work database and returns its rows, and Text
// sends such rows through a print routine and returns the bytes as lines. The ids come from the
// shared counter next, so the order of the inserts decides the document numbers a test sees.
class Books : public OpenYear {
protected:
    // SetUp inserts the last four of these accounts; kCash is not among them.
    static constexpr long long kCash = 1, kBank = 102, kParty = 103, kRent = 104, kWages = 105;

    void SetUp() override {
        OpenYear::SetUp();
        for (const auto& [id, name] : std::vector<std::pair<long long, std::string>>{
                 {kBank, "State Bank"}, {kParty, "Shree Traders"}, {kRent, "Rent"}, {kWages, "Wages"}})
            cnMst.Execute("INSERT INTO ActMst (ActId, NewID, ActName) VALUES (?, 1, ?)", {id, name});
        // The prints and the report settings take the company heading from the context, not from
        // an argument, so it is fixed here. The apostrophe in the name matters to the layout
        // settings test, and its 14 letters to the centring test.
        auto& c = Ctx();
        c.strCompName = "Sharma's Steel";
        c.strCompAdd1 = "12 Mill Road";
        c.strCompAdd2 = "";
        c.strCompCity = "Pune";
        c.strCompZip = "411001";
        c.strCompState = "MH";
        c.strCompPhone = "2345";
        c.strCompExtra1 = c.strCompExtra2 = "";
    }

    // The sign of the amount gives the side: -250 comes out of the bank book as a credit of 250,
    // 1000 out of the cash book as a debit. The call also uses up one id, so the first voucher
    // after it is numbered 8 instead of 7.
    void OpBal(long long actId, double amt) {
        cnTrn.Execute(
            "INSERT INTO OpBal (OpBalId, NewId, OldId, SttsId, ActId, OpAmt) VALUES (?, 1, 1, '1', ?, ?)",
            {next++, actId, amt});
    }
    // Inserts a voucher header and its lines. An effect of "1" puts the amount on the debit side
    // and "2" on the credit side, for the header and for each line alike. Nothing checks that the
    // lines add up to amt, which the diagnosis test uses to store vouchers that do not tally.
    long long Voucher(int docId, const Date& date, long long actId, const char* effect, double amt,
                      const std::vector<Line>& lines, const std::string& rmk = "",
                      const std::string& chqNo = "", const std::string& pref = "BR") {
        // The header takes its id before its lines do, and the document number follows from it: id
        // 500 gives 500 - 500 + 7 = 7, id 501 gives 8.
        const long long f1 = next++;
        cnTrn.Execute(
            "INSERT INTO File1 (File1Id, DocId, DocPref, DocNo, NewId, OldId, SttsId, DocDate, ActId, "
            "ActEffect, "
            "DocAmt, DocRmk, ChqNo, DrawnBank) VALUES (?, ?, ?, ?, 1, 1, '2', ?, ?, ?, ?, ?, ?, ?)",
            {f1, std::to_string(docId), pref, f1 - 500 + 7, date, actId, effect, amt, rmk, chqNo, kBank});
        // The lines get rising ids in list order, each pointing back to the header through
        // File1Id.
        for (const auto& l : lines)
            cnTrn.Execute(
                "INSERT INTO File2 (File2Id, File1Id, ActId, ActEffect, Amt, DocRmk, ChqNo, DrawnBank) "
                "VALUES "
                "(?, ?, ?, ?, ?, ?, ?, 0)",
                {next++, f1, l.actId, l.effect, l.amt, l.rmk, l.chqNo});
        return f1;
    }

    // The default dates span the whole year. Day places January to March in the following calendar
    // year, so Day(3, 31) is 31 March 2025 while Day(4, 1) is 1 April 2024.
    std::vector<LedgerRow> Run(BookKind kind, long long actId, const Date& from = Day(4, 1),
                               const Date& to = Day(3, 31)) {
        // RunBook leaves its result in the work database, so the rows are fetched afterwards by
        // the run's id rather than returned.
        RunBook(kind, from, to, static_cast<long>(actId), run, cnTrn, cnMst, Ctx().cnWork, 1, 1);
        return ReadLedgerRun(Ctx().cnWork, run.Id());
    }

    // A text print's bytes, split at CR LF.
    static std::vector<std::string> Text(const std::function<void(print::TextPageWriter&)>& write,
                                         int firstPage = 1) {
        // Each call writes to this same path. The bytes are copied into the returned lines before
        // the next call replaces the file.
        const auto file = std::filesystem::path(Ctx().strAppPath) / "book.txt";
        {
            // The inner block ends the writer's life before the file is opened for reading.
            print::TextPageWriter out(file, firstPage);
            write(out);
            out.Finish(std::nullopt);
        }
        // Binary mode keeps the CR LF pairs as written; a text mode that turned them into LF would
        // leave the split below nothing to find.
        std::ifstream in(file, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        std::vector<std::string> lines;
        std::string all = bytes.str(), sep = "\r\n";
        // Each round steps past the separator, so "a", CR LF, CR LF, "b", CR LF gives "a", "" and
        // "b". An empty file gives no lines at all.
        for (std::size_t at = 0; at < all.size();) {
            const std::size_t end = all.find(sep, at);
            lines.push_back(all.substr(at, end - at));
            at = end + sep.size();
        }
        return lines;
    }
    // Counts matching lines, not matches: a line that holds the part twice counts once.
    static long Count(const std::vector<std::string>& lines, const std::string& part) {
        return std::count_if(lines.begin(), lines.end(),
                             [&](const std::string& l) { return l.find(part) != std::string::npos; });
    }
    static std::string Find(const std::vector<std::string>& lines, const std::string& part) {
        for (const auto& l : lines)
            if (l.find(part) != std::string::npos) return l;
        return "<none>";
    }

    // The same heading serves the bank book tests too, which is why they expect "Bank Ledger of
    // Cash".
    BookHeading heading{"Cash", Day(4, 1), Day(3, 31)};
    report::WorkRun run = LedgerWorkRun();
    // Shared by opening balances, voucher headers and voucher lines, so no id repeats within a
    // test. The 500 is also the base of the document numbers in Voucher.
    long long next = 500;
};

// ---- runs ----

TEST_F(Books, CashBookRowsAreNumberedAndKeepThePrefixAsStored) {
    // A receipt of three contra lines: the heading on the debit side, the lines positive.
    Voucher(67, Day(5, 2), kCash, "1", 600,
            {{kParty, "2", 300, "first"}, {kRent, "2", 200}, {kWages, "2", 100}}, "head", "", " R ");
    // Cash on the line: the header's account, the line's amount on the line's side.
    Voucher(68, Day(5, 1), kParty, "1", 90, {{kCash, "2", 90}});
    // The expected order is by date, not by insertion: the opening row, the voucher of 1 May, the
    // heading of the 2 May receipt and its three details, six rows together.
    const auto rows = Run(BookKind::Cash, kCash);
    ASSERT_EQ(rows.size(), 6u);
    for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i].srNo, static_cast<long>(i + 1));
    // Cash stands on this voucher's line, so the row names the header's account and takes the
    // line's credit of 90. With no opening balance the running balance becomes 0 - 90 = -90.
    EXPECT_EQ(rows[1].particulars, "Shree Traders");
    EXPECT_EQ(rows[1].crAmt, 90);
    EXPECT_EQ(rows[1].balAmt, -90);
    EXPECT_EQ(rows[2].particulars, "(As per following detail)");
    EXPECT_EQ(rows[2].drAmt, 600);
    // The prefix " R " keeps both its blanks in front of the 7.
    EXPECT_EQ(rows[2].docNo, " R 7");
    EXPECT_EQ(rows[2].docGroup, 0) << "the cash book numbers no groups";
    EXPECT_EQ(rows[3].innerCol, 300);
    EXPECT_EQ(rows[3].narration, "first");
    EXPECT_EQ(rows[5].innerCol, 100);
    EXPECT_EQ(rows[5].docInd, "1");
    // A detail row carries the voucher id of its heading, which is what ties the two together.
    EXPECT_EQ(rows[5].trnId, rows[2].trnId);
}

TEST_F(Books, BankBookPaymentOpensIntoItsLines) {
    OpBal(kBank, -250);
    // Longer than the 254 characters the book's narration holds, so the test below sees it cut.
    const std::string longRemark(300, 'n');
    Voucher(68, Day(6, 1), kBank, "2", 5000,
            {{kParty, "1", 2000, "to party", "C1"}, {kRent, "1", 2000, "x", "C2"}, {kWages, "1", 1000}},
            longRemark, "774");
    Voucher(67, Day(6, 2), kParty, "2", 1000, {{kBank, "1", 1000}}, "from header");
    const auto rows = Run(BookKind::Bank, kBank);
    // The opening row, the payment's heading, its three lines and the receipt of 2 June.
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[0].crAmt, 250);
    // The opening row shows its 250 as a credit but no balance of its own. The running balance
    // still starts from it: -250 - 5000 = -5250, and the receipt then brings it to -4250.
    EXPECT_EQ(rows[0].balAmt, 0);
    EXPECT_EQ(rows[1].crAmt, 5000);
    EXPECT_EQ(rows[1].balAmt, -5250);
    EXPECT_EQ(rows[1].narration.size(), 254u);
    EXPECT_EQ(rows[1].docNo, "BR8");
    EXPECT_EQ(rows[1].docType, "PMNT");
    // Debit lines under a credit heading come out negative, the opposite of the cash receipt
    // above, whose credit lines are positive. They add up to the heading's 5000.
    EXPECT_EQ((std::vector<double>{rows[2].innerCol, rows[3].innerCol, rows[4].innerCol}),
              (std::vector<double>{-2000, -2000, -1000}));
    EXPECT_EQ(rows[2].narration, "to party");
    EXPECT_EQ(rows[2].chNo, "C1");
    // This line was stored with remark "x" and cheque "C2", yet its row shows neither; the first
    // detail row keeps both of its own.
    EXPECT_EQ(rows[3].narration, "");
    EXPECT_EQ(rows[3].chNo, "");
    EXPECT_EQ(rows[3].docInd, "1");
    EXPECT_EQ(rows[5].particulars, "Shree Traders");
    EXPECT_EQ(rows[5].drAmt, 1000);
    // The bank's line has no remark of its own, so the row shows the header's.
    EXPECT_EQ(rows[5].narration, "from header");
    EXPECT_EQ(rows[5].balAmt, -4250);
    for (const auto& r : rows) EXPECT_EQ(r.interest, 0);
}

// ---- balancing ----

TEST_F(Books, BalancingClosesEachPeriodAndTheLast) {
    // The balance runs 1000, 1500 after 1 May, 1300 after 2 May and 1200 after 3 May.
    OpBal(kCash, 1000);
    Voucher(67, Day(5, 1), kCash, "1", 500, {{kParty, "2", 500}});
    Voucher(68, Day(5, 2), kCash, "2", 200, {{kRent, "1", 200}});
    Voucher(68, Day(5, 3), kCash, "2", 100, {{kRent, "1", 100}});
    const auto rows = Run(BookKind::Cash, kCash);
    const auto kinds = [&](Balancing b) {
        std::string k;
        // The kind indexes the letters, so the expected strings depend on the order of its values:
        // 0 is R for a book row, 1 is C for a closing, and 2 and 3 are the b and B that follow a
        // closing when another period comes.
        for (const BookStep& s : BalancedSteps(rows, b)) k += "RCbB"[s.kind];
        return k;
    };
    // The opening row closes no period of its own but joins the first day. Each later day is
    // preceded by a closing and the two steps after it, while the last closing ends the book with
    // nothing brought forward.
    EXPECT_EQ(kinds(Balancing::Daily), "RRCbBRCbBRC");
    // The three vouchers fall in May, so one closing at the end is enough.
    EXPECT_EQ(kinds(Balancing::Monthly), "RRRRC");
    const auto steps = BalancedSteps(rows, Balancing::Daily);
    // Index 2 is the first closing, after the opening row and 1 May: 1000 + 500.
    EXPECT_EQ(steps[2].balance, 1500);
    EXPECT_EQ(steps.back().balance, 1200);

    // The texts: a debit of 1500 carried to the credit side, brought to the debit side.
    const auto text =
        Text([&](print::TextPageWriter& out) { WriteCashText(out, rows, heading, Balancing::Daily); });
    EXPECT_EQ(Find(text, "Closing Balance C/F"), kCond + std::string(23, ' ') + kNorm +
                                                     "Closing Balance C/F      " + std::string(11, ' ') +
                                                     std::string(14, ' ') + " " + "    1500.00 Cr");
    EXPECT_EQ(Find(text, "Opening Balance B/F"), kCond + std::string(23, ' ') + kNorm +
                                                     "Opening Balance B/F      " + std::string(11, ' ') +
                                                     "     1500.00Dr" + " " + std::string(14, ' '));
    // One closing for each of the three days with vouchers; the days between them add none.
    EXPECT_EQ(Count(text, "Closing Balance C/F"), 3);
    EXPECT_EQ(Find(text, "Daily Cash Ledger of "), "  Daily Cash Ledger of Cash");
}

TEST_F(Books, ABookWithoutVouchersClosesOnItsOpeningBalance) {
    OpBal(kCash, 700);
    // The run gives the opening row alone, and the list adds a closing line and a total line to
    // it.
    const auto rows = Run(BookKind::Cash, kCash);
    const auto lines = CashListLines(rows, Balancing::Monthly);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].cells[kCashParticulars], "Opening Balance");
    EXPECT_EQ(lines[0].boldCells, (std::vector<int>{kCashParticulars, kCashInner, kCashDebit, kCashCredit}));
    EXPECT_EQ(lines[1].cells[kCashParticulars], "Closing Balance C/F");
    // A debit balance of 700 is carried to the credit column, so it reads Cr here. The list leaves
    // out the decimals that the text print below shows.
    EXPECT_EQ(lines[1].cells[kCashCredit], "700 Cr");
    EXPECT_EQ(lines[1].redCells, (std::vector<int>{kCashCredit}));
    EXPECT_EQ(lines[2].cells[kCashInner], "Period Total");
    // The period totals leave out both the opening balance and the carried closing, so a book
    // without vouchers totals zero on each side.
    EXPECT_EQ(lines[2].cells[kCashDebit], "0");
    EXPECT_EQ(lines[2].cells[kCashCredit], "0");
    const auto text =
        Text([&](print::TextPageWriter& out) { WriteCashText(out, rows, heading, Balancing::Monthly); });
    EXPECT_NE(Find(text, "Closing Balance C/F").find("700.00 Cr"), std::string::npos);
}

TEST_F(Books, CashListDetailLinesHandTheirHeadingsVoucher) {
    const long long f1 =
        Voucher(67, Day(5, 2), kCash, "1", 600, {{kParty, "2", 400, "", "Q1"}, {kRent, "2", 200}});
    const auto lines = CashListLines(Run(BookKind::Cash, kCash), Balancing::Daily);
    // opening, heading, detail, its cheque line, detail, closing, total
    ASSERT_EQ(lines.size(), 7u);
    // The positive inner amount of a receipt's line is marked Dr.
    EXPECT_EQ(lines[2].cells[kCashInner], "400Dr");
    // The detail line holds the id and document type of its heading, so the voucher can be found
    // from either line.
    EXPECT_EQ(lines[2].cells[kCashTrnId], std::to_string(f1));
    EXPECT_EQ(lines[2].cells[kCashDocId], "67");
    EXPECT_EQ(lines[3].cells[kCashParticulars], "  Ch.No. Q1");
    // The cheque line holds a blank instead of an id, so it leads to no voucher.
    EXPECT_EQ(lines[3].cells[kCashTrnId], " ");
    // The total takes the heading's 600 once; the details of 400 and 200 are not added to it
    // again.
    EXPECT_EQ(lines[6].cells[kCashDebit], "600");
}

// ---- the ledger's text ----

class LedgerText : public Books {
protected:
    // Makes n vouchers behind an opening row, without a database, so the page arithmetic can be
    // worked out by hand. Each voucher debits 10 and the opening 50, so voucher k has the balance
    // 50 + 10k. The narration goes to the first voucher alone.
    std::vector<LedgerRow> Rows(int n, const std::string& narration = "") {
        std::vector<LedgerRow> rows;
        // The docInd value "0" marks the opening row; the vouchers below have a blank there. Its
        // balance is left unset, and the print leaves that column empty.
        LedgerRow opening{.srNo = 1, .docDate = Day(4, 1), .docInd = "0", .particulars = "Opening Balance"};
        opening.drAmt = 50;
        rows.push_back(opening);
        for (int i = 0; i < n; ++i)
            rows.push_back({.srNo = i + 2,
                            .docDate = Day(5, 1),
                            .docNo = "J" + std::to_string(i + 1),
                            .docType = "JV",
                            .docInd = " ",
                            .particulars = "Rent",
                            .narration = i == 0 ? narration : "",
                            .drAmt = 10,
                            .balAmt = 50 + 10.0 * (i + 1)});
        return rows;
    }
};

TEST_F(LedgerText, PagesBreakAfterTheirCountedLinesWithRunningTotals) {
    // The opening row and 199 vouchers: 200 single rows.
    const auto rows = Rows(199);
    // The last argument is the number of lines a page takes before its break block: 10 header
    // lines and 53 rows on the first page, 8 and 55 on later ones, 63 either way.
    const auto text = Text([&](print::TextPageWriter& out) { WriteLedgerText(out, rows, heading, 63); });
    // Gives the index of the first line holding the part, or the number of lines when there is
    // none.
    const auto at = [&](const std::string& part) {
        return std::find_if(text.begin(), text.end(),
                            [&](const auto& l) { return l.find(part) != std::string::npos; }) -
               text.begin();
    };
    // 10 header lines, 53 rows, then the break block.
    EXPECT_EQ(at("Page No : 1"), 10 + 53 + 4);
    // The first page's 53 rows are the opening row and vouchers J1 to J52, so the totals below are
    // 52 x 10 = 520, and 570 with the opening 50.
    EXPECT_NE(text[10 + 52].find("J52"), std::string::npos);
    EXPECT_EQ(text[10 + 53 + 1], "           Page Total without opening balance :      520.00         0.00");
    EXPECT_EQ(text[10 + 53 + 2], "              Page Total with opening balance :      570.00         0.00");
    EXPECT_EQ(text[10 + 53 + 4], std::string(67, ' ') + "Page No : 1");
    // The second page: 8 header lines and 55 rows.
    EXPECT_EQ(at("Page No : 2"), 10 + 53 + 6 + 8 + 55 + 4);
    EXPECT_EQ(text.back().substr(0, 2), kCond + kWide);
    // The period total is the 199 vouchers at 10 each; the grand total adds the opening 50.
    EXPECT_EQ(Find(text, "Period Total:"),
              kCond + kWide + R"(                       Period Total:      1990.00          0.00)");
    EXPECT_EQ(Find(text, "Grand Total:"),
              kCond + kWide + R"(                        Grand Total:      2040.00          0.00)");
    EXPECT_EQ(Count(text, "Page Total without opening balance :      1990.00"), 1) << "the end block";
    // The opening row: its amount, no balance.
    EXPECT_EQ(text[10], kCond + " 01/04/24 " + std::string(8, ' ') + std::string(5, ' ') + kNorm +
                            "Opening Balance          " + kCond + std::string(13, ' ') + kNorm +
                            "       50.00" + " " + std::string(12, ' ') + kCond + std::string(15, ' '));
}

TEST_F(LedgerText, SelectedPagesStartAtTheirHeaderWithTotalsFromTheFirstRow) {
    const auto rows = Rows(199);
    // Printing from page 3 still counts the rows of the pages left out. The page total with the
    // opening is therefore that of rows 1 to 163: 50 + 162 x 10 = 1670.
    const auto text = Text([&](print::TextPageWriter& out) { WriteLedgerText(out, rows, heading, 63); }, 3);
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text[0], "");
    EXPECT_EQ(text[3], "  Ledger of Cash");
    EXPECT_EQ(Find(text, "Page No :"), std::string(67, ' ') + "Page No : 3");
    // Rows 1 to 163 are on pages 1 to 3: 53 + 55 + 55.
    EXPECT_NE(Find(text, "Page Total with opening balance :").find("1670.00"), std::string::npos);
    // The 200 rows fill four pages, so a start at page 9 writes an empty file.
    EXPECT_TRUE(Text([&](print::TextPageWriter& out) { WriteLedgerText(out, rows, heading, 63); }, 9).empty())
        << "a page beyond the last";
}

TEST_F(LedgerText, NarrationsGoInPiecesAndARowOnTheLastLineCountsInItsPage) {
    // 90 characters, printed in pieces of 42, 42 and 6.
    const std::string narration = std::string(42, 'a') + std::string(42, 'b') + "cccccc";
    auto rows = Rows(53, narration);
    // Rows gives the narration to the first voucher; the swap moves it to row 53, the last that
    // fits on the page. The row stays on page 1, and its three narration lines follow on page 2
    // after the 8 header lines that start at index 69.
    std::swap(rows[1].narration, rows[52].narration);  // the 53rd row fills page 1
    const auto text = Text([&](print::TextPageWriter& out) { WriteLedgerText(out, rows, heading, 63); });
    EXPECT_EQ(text[63], kNorm + std::string(80, '-'));
    EXPECT_NE(text[64].find("520.00"), std::string::npos) << "the row counts in its page";
    EXPECT_EQ(text[69 + 8], kCond + std::string(23, ' ') + std::string(42, 'a'));
    EXPECT_EQ(text[69 + 9], kCond + std::string(23, ' ') + std::string(42, 'b'));
    EXPECT_EQ(text[69 + 10], kCond + std::string(23, ' ') + "cccccc");
}

TEST_F(LedgerText, ALongCompanyNameHasNoLeadingBlanks) {
    Ctx().strCompName = std::string(40, 'N');
    const auto text = Text([&](print::TextPageWriter& out) { WriteLedgerText(out, Rows(1), heading, 63); });
    // The name prints at double width, so 40 letters take the full 80 columns and leave nothing to
    // centre. The 14 letters of the shorter name take 28, which leaves (80 - 28) / 2 = 26 blanks
    // in front.
    EXPECT_EQ(text[1], kWide + std::string(40, 'N'));
    Ctx().strCompName = "Sharma's Steel";
    const auto shorter =
        Text([&](print::TextPageWriter& out) { WriteLedgerText(out, Rows(1), heading, 63); });
    EXPECT_EQ(shorter[1], std::string(26, ' ') + kWide + "Sharma's Steel");
}

// ---- the bank book's text and page ----

TEST_F(Books, BankTextTotalsWithAndWithoutTheOpening) {
    OpBal(kBank, 10000);
    Voucher(67, Day(5, 1), kBank, "1", 1000, {{kParty, "2", 1000}});
    Voucher(68, Day(5, 2), kBank, "2", 400, {{kRent, "1", 400}});
    // The opening 10000, plus 1000 received and less 400 paid, ends at 10600 on the debit side.
    const auto rows = Run(BookKind::Bank, kBank);
    const auto text = Text([&](print::TextPageWriter& out) { PrintBankText(out, rows, heading); });
    // The end block is checked from the last line backwards, so these positions hold whatever the
    // number of header lines and rows.
    EXPECT_EQ(text[text.size() - 6], kNorm + std::string(80, '-'));
    EXPECT_EQ(text[text.size() - 5],
              "         Page Total without opening balance :      1000.00        400.00");
    // The opening balance joins the debit side alone: 10000 + 1000 = 11000, while the credit stays
    // at 400.
    EXPECT_EQ(text[text.size() - 4],
              "            Page Total with opening balance :     11000.00        400.00");
    EXPECT_EQ(text[text.size() - 2],
              kCond + kWide + "                       Period Total:      1000.00        400.00");
    EXPECT_EQ(text[text.size() - 1],
              kCond + kWide + "                        Grand Total:     11000.00        400.00");
    EXPECT_NE(text[text.size() - 7].find(kCond + "     10600.00Dr"), std::string::npos);
    EXPECT_EQ(Find(text, "Bank Ledger of "), "  Bank Ledger of Cash");
}

TEST_F(Books, ACreditBalancePrintsItsSideInEachForm) {
    Voucher(68, Day(5, 2), kBank, "2", 250, {{kRent, "1", 250}});
    // With no opening balance, the payment of 250 takes the bank to -250. The text print writes it
    // with two decimals and no blank before Cr, the page print without decimals and with one.
    const auto rows = Run(BookKind::Bank, kBank);
    const auto text = Text([&](print::TextPageWriter& out) { PrintBankText(out, rows, heading); });
    EXPECT_NE(Find(text, "PMNT").find("250.00Cr"), std::string::npos);
    print::RecordingPrinter prn;
    PrintBankWindow(prn, rows, heading, 1, ShowNotice);
    const auto texts = prn.TextsOfPage(1);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "250 Cr"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "PAge total with opening balance :"), texts.end());
    EXPECT_EQ(prn.DocumentsEnded(), 1);
}

// ---- the page prints ----

TEST_F(LedgerText, PagePrintCountsItsPrintedPages) {
    // 120 vouchers at 10 each make a period total of 1200, with the opening 50 left out.
    const auto rows = Rows(120);
    print::RecordingPrinter twice;
    PrintLedgerWindow(twice, rows, heading, 1, ShowNotice);
    // The second print goes to the same printer and must start its totals again; a total carried
    // over from the first would show 2400.00 here.
    PrintLedgerWindow(twice, rows, heading, 1, ShowNotice);
    std::vector<std::string> periodic;
    const auto& ops = twice.ops();
    // The amount is the operation recorded right after its label. The loop stops one short of the
    // end so that a next operation exists.
    for (std::size_t i = 0; i + 1 < ops.size(); ++i)
        if (ops[i].text == "Periodic Total :") periodic.push_back(ops[i + 1].text);
    EXPECT_EQ(periodic, (std::vector<std::string>{"1200.00", "1200.00"}));
    EXPECT_TRUE(std::any_of(ops.begin(), ops.end(), [](const auto& op) {
        return op.text == "Page total with opening balanc";
    })) << "the label cut to 30";

    print::RecordingPrinter all, fromTwo;
    PrintLedgerWindow(all, rows, heading, 1, ShowNotice);
    PrintLedgerWindow(fromTwo, rows, heading, 2, ShowNotice);
    // Without this check, two empty pages would compare as equal below and the test would prove
    // nothing.
    ASSERT_GT(all.TextsOfPage(2).size(), 0u);
    EXPECT_EQ(fromTwo.TextsOfPage(1), all.TextsOfPage(2)) << "the second printed page comes first";
    EXPECT_EQ(fromTwo.DocumentsEnded(), 1);
}

TEST_F(Books, LedgerLayoutSettingsCarryTheTitleAsAValue) {
    const auto s = LedgerReportSettings(heading, 42);
    // The 42 is the run id, which limits the layout to that run's rows in the work database.
    EXPECT_EQ(s.SelectionFormula, "{ActLedg.ActLedgId} = 42");
    // The apostrophe in the name goes into the quoted value as it stands, neither doubled nor
    // dropped.
    EXPECT_EQ(s.Formulas.at(0), "CompName = 'Sharma's Steel'");
    EXPECT_EQ(s.Formulas.at(6), "RptTitle = 'Ledger of Cash from 01-Apr-2024 to 31-Mar-2025'");
    EXPECT_EQ(s.DataFiles.at(0), Ctx().strWorkPath);
}

// ---- the diagnosis ----

TEST_F(Books, DiagnosisMarksVouchersWhoseLinesDoNotMakeTheirAmount) {
    // With no vouchers there is nothing to disagree, so the totals count as agreeing.
    EXPECT_TRUE(TallyVoucherAmts(cnTrn, cnMst, 1, 1).vouchers.empty());
    EXPECT_TRUE(TallyVoucherAmts(cnTrn, cnMst, 1, 1).totalsAgree) << "no vouchers: the total line alone";
    // A credit header of 100 with a credit line of 10 and debit lines of 110 agrees.
    Voucher(69, Day(5, 1), kParty, "2", 100, {{kRent, "2", 10}, {kWages, "1", 60}, {kBank, "1", 50}});
    Voucher(69, Day(5, 2), kParty, "2", 100, {});                                       // no lines
    Voucher(69, Day(5, 3), kParty, "1", 100.004, {{kRent, "2", 100}});                  // a third decimal
    Voucher(69, Day(5, 4), kParty, "1", 0.3, {{kRent, "2", 0.1}, {kWages, "2", 0.2}});  // float residue
    // The line net is taken on the side opposite the header, and the difference is that net less
    // the header's amount. The first voucher gives 110 - 10 = 100 and no difference, the second 0
    // - 100 = -100.
    const TallyResult t = TallyVoucherAmts(cnTrn, cnMst, 1, 1);
    ASSERT_EQ(t.vouchers.size(), 4u);
    EXPECT_TRUE(t.vouchers[0].agrees);
    EXPECT_EQ(t.vouchers[0].lineNet, 100);
    EXPECT_EQ(t.vouchers[0].accountName, "Shree Traders");
    EXPECT_EQ(t.vouchers[0].docNo, "BR7");
    EXPECT_FALSE(t.vouchers[1].agrees);
    EXPECT_EQ(t.vouchers[1].difference, -100);
    // The difference of 0.004 would vanish at two decimals but still counts as a mismatch, while
    // the tiny binary remainder of 0.1 + 0.2 against 0.3 does not.
    EXPECT_FALSE(t.vouchers[2].agrees);
    EXPECT_TRUE(t.vouchers[3].agrees);
    EXPECT_FALSE(t.totalsAgree);
    // The sum of the differences: 0 - 100 - 0.004, with the last voucher adding next to nothing.
    EXPECT_NEAR(t.differences, -100.004, 1e-9);
}

}  // namespace book_test
