// The bills' text layouts: the excise invoice and the labour-charges bill on
// 72-line pages, and the tax invoice sheet by sheet.
#include <gtest/gtest.h>

#include "platform/base/Text.h"
#include "platform/ui/Constants.h"
#include "printing/textjobs/BillTextLayouts.h"
#include "shell/LibFun01.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"
#include "shell/mdlTextPrint.h"
#include "tests/printing/PrintingCompany.h"

using namespace printing_tests;

namespace {

constexpr int kSalesBill = 165;
// Opens the tax invoice's lines and counts as a character, so offsets are one more than the
// visible column: the first 26 characters are this one, three blanks and a field of 22.
const std::string kC15 = "\x0F";

class BillText : public PrintingCompany {
protected:
    BillText() {
        nos = co.addUnit("NOS");
        kgs = co.addUnit("KGS");
        party = Party("Kirloskar Pumps", "Plot 9, MIDC", "Bhosari", "Pune");
        co.exec(kMst, "UPDATE ActDet SET CSTNo = 'CST-1', MCountry = 'V-77', ExRng = 'R-3' WHERE ActId = ?",
                {party});
        disc = Product("Brake Disc", "BD-1");
        Classes(disc, "Disc 300 mm", "D300", "Cast iron");
        Ctx().strCompName = "Shree Metals";
    }
    // Uses the product's key as the key in the three name tables too, so call it once for a
    // product. The excise layout prints the first name after "Name :", the second after "Item
    // Code:" and the third on a line of its own.
    void Classes(long prdId, const std::string& c1, const std::string& c2, const std::string& c3) {
        co.exec(kMst, "INSERT INTO PrdMst1 (PrdId1, PrdName1) VALUES (?, ?)", {prdId, c1});
        co.exec(kMst, "INSERT INTO PrdMst2 (PrdId2, PrdName2) VALUES (?, ?)", {prdId, c2});
        co.exec(kMst, "INSERT INTO PrdMst3 (PrdId3, PrdName3) VALUES (?, ?)", {prdId, c3});
        co.exec(kMst, "UPDATE PrdMst SET PrdId1 = ?, PrdId2 = ?, PrdId3 = ? WHERE PrdId = ?",
                {prdId, prdId, prdId, prdId});
    }
    // Field 9 is where the tax invoice reads the factor that multiplies the rate and is divided
    // out of the amount again. The product's key serves as the row's key, so call it once for a
    // product.
    void Factor(long prdId, const std::string& value) {
        co.exec(kMst, "INSERT INTO PrdDetFld (PrdDetFldId, PrdId, PrdFldId, PrdFldVal) VALUES (?, ?, 9, ?)",
                {prdId, prdId, value});
    }
    // Makes the given number of identical lines, so totals are easy multiples; 0 gives a bill with
    // no lines at all. A unit of 0 stands for NOS.
    long Bill(int lines, double qty = 2, double rate = 10, long unit = 0) {
        const long key =
            Document(kSalesBill, party,
                     std::vector<DocLine>(static_cast<std::size_t>(lines),
                                          DocLine{disc, qty, rate, unit ? unit : nos, 0, 0, ""}));
        co.exec(kTrn, "UPDATE SP SET DocPref = 'EX', DocNo = 7 WHERE SPId = ?", {key});
        return key;
    }
    std::vector<std::string> Excise(long key, int code = printing::kExciseInvoice) {
        InHand(kSalesBill, key);
        PrintWIPSales(code, ShowNotice);
        return SplitLines(ReadBytes(co.path("WIPSalesBill.txt")));
    }
    static int IndexOf(const std::vector<std::string>& lines, const std::string& start, int from = 0) {
        for (int i = from; i < static_cast<int>(lines.size()); ++i)
            if (lines[static_cast<std::size_t>(i)].rfind(start, 0) == 0) return i;
        return -1;
    }

    long nos = 0, kgs = 0, party = 0, disc = 0;
};

// ---- the excise invoice and the labour-charges bill ----

TEST_F(BillText, TheItemAreaIsWhatTheMarginsLeaveOfA72LinePage) {
    struct Case {
        bool margins;
        int top, bottom, area;
    };
    // The area is 41 less both margins: 41 - 3 - 2 = 36. With no margins on file the user gets a
    // message and the print goes on with 0 and 0, which leaves the full 41.
    for (const Case& c : {Case{true, 3, 2, 36}, Case{false, 0, 0, 41}}) {
        co.exec(kFrmt, "DELETE FROM Frmt1");
        if (c.margins)
            Margins(kSalesBill, c.top, c.bottom);
        else
            co.expectMsg("You have not define Print format for this document.");
        const auto lines = Excise(Bill(1));
        ASSERT_EQ(lines.size(), 72u) << c.area;
        EXPECT_EQ(lines[static_cast<std::size_t>(c.top)].rfind("Orignal (White)", 0), 0u);
        // Fifteen head lines follow the top margin, then the captions take two lines and the area
        // begins. Without margins: captions at 15, area 17 to 57, rule at 58, totals at 59.
        const int captions = c.top + 15;
        EXPECT_EQ(lines[static_cast<std::size_t>(captions)].substr(0, 15), "S.NoParticulars");
        EXPECT_EQ(lines[static_cast<std::size_t>(captions + 2 + c.area)], std::string(80, '-')) << c.area;
        EXPECT_EQ(lines[static_cast<std::size_t>(captions + 3 + c.area)].rfind("Total", 0), 0u) << c.area;
        EXPECT_EQ(lines.back(), c.bottom ? "" : std::string(80, '-'));
        ASSERT_EQ(jobs.size(), 1u);
        jobs.clear();
    }
}

TEST_F(BillText, OneDiscountedLinePutsEveryLineInTheDiscountForm) {
    Margins(kSalesBill, 0, 0);
    const long plain = Bill(2);
    const auto without = Excise(plain);
    EXPECT_EQ(without[17],
              " 1  Name : Disc 300 mm                  2.00 NOS       10.00               20.00");
    EXPECT_EQ(without[16].find("D.Rate"), std::string::npos);

    const long key = Bill(2);
    // The discount is set on the second line alone, yet the first must change form too and show
    // 0%, so that both fit the same columns. The second line's amount becomes 20 - 1 = 19.00, five
    // print lines further down.
    co.exec(kTrn, "UPDATE SPDet SET Disc1Rate = 5, Disc1Val = 1 WHERE SPId = ? AND SrNo = 2", {key});
    const auto with = Excise(key);
    EXPECT_NE(with[15].find("D.Rat"), std::string::npos);
    EXPECT_EQ(with[17], " 1  Name : Disc 300 mm                  2.00 NOS        10.00   0%         20.00");
    EXPECT_EQ(with[22], " 2  Name : Disc 300 mm                  2.00 NOS        10.00   5%         19.00");
    EXPECT_EQ(with[17].size(), 80u);
}

TEST_F(BillText, ALongNameRunsOnIn30CharacterPiecesAndEveryItemHasItsFourLines) {
    Margins(kSalesBill, 0, 0);
    const long key = Bill(1);
    const std::string name(68, 'x');  // "Name : " and 68: 75 characters
    co.exec(kMst, "UPDATE PrdMst1 SET PrdName1 = ?", {name});
    const auto lines = Excise(key);
    // Four columns go to the serial number, then 30 to the text. "Name : " uses 7 of them, so the
    // pieces take 23, 30 and 15 characters of the name, and the last is padded to the full 30.
    EXPECT_EQ(lines[17].substr(4, 30), "Name : " + name.substr(0, 23));
    EXPECT_EQ(lines[18], "    " + name.substr(23, 30));
    EXPECT_EQ(lines[19], "    " + name.substr(53) + std::string(15, ' '));
    EXPECT_EQ(lines[20], "    " + AlignText(30, "Item Code: D300", kAlignLeft));
    EXPECT_EQ(lines[21], "    " + AlignText(30, "Cast iron", kAlignLeft));
    EXPECT_EQ(lines[22], "    " + AlignText(30, "No. of Pkgs: 0.00", kAlignLeft));
    EXPECT_EQ(lines[23], "    " + AlignText(30, "Method : ", kAlignLeft));
}

TEST_F(BillText, ABillLongerThanItsAreaEndsEachFullPageWithTheTotalsSoFar) {
    Margins(kSalesBill, 0, 0);
    const auto lines = Excise(Bill(9));  // 45 item lines in an area of 41
    // Each item takes five print lines, and 41 is eight items and one line more, so the ninth item
    // is cut after its main line and its other four lines open the area of page two.
    ASSERT_EQ(lines.size(), 144u);
    // The ninth item's main line ends the area: nine items begun.
    EXPECT_EQ(lines[59].rfind("Total", 0), 0u);
    EXPECT_NE(lines[59].find("18.00"), std::string::npos);
    EXPECT_NE(lines[59].find("180.00"), std::string::npos);
    for (int i = 61; i < 68; ++i) EXPECT_EQ(lines[static_cast<std::size_t>(i)], "") << i;
    EXPECT_EQ(lines[69].rfind("Date & Time of Preparation of Invoice: ", 0), 0u);
    EXPECT_EQ(lines[72].rfind("Orignal (White)", 0), 0u);
    EXPECT_EQ(lines[72 + 17], "    " + AlignText(30, "Item Code: D300", kAlignLeft));
    EXPECT_EQ(lines[72 + 59].rfind("Total", 0), 0u);
    EXPECT_NE(lines[72 + 59].find("180.00"), std::string::npos);
}

TEST_F(BillText, ALastItemFillingTheAreaExactlyGetsAFurtherPage) {
    Margins(kSalesBill, 1, 0);  // an area of 40: eight items of five lines
    const auto lines = Excise(Bill(8));
    // The full first page is treated as one to be continued, although no item is left, so the
    // final footer lands on page two.
    ASSERT_EQ(lines.size(), 144u);
    EXPECT_EQ(lines[1 + 17 + 40 + 1].rfind("Total", 0), 0u);
    EXPECT_EQ(lines[1 + 17 + 40 + 4], "");  // the continued page's empty lines
    // The further page: a head, an empty area, the final footer.
    for (int i = 72 + 18; i < 72 + 18 + 40; ++i) EXPECT_EQ(lines[static_cast<std::size_t>(i)], "") << i;
    EXPECT_EQ(lines[72 + 18 + 41].rfind("Total", 0), 0u);
    EXPECT_EQ(lines[72 + 18 + 43].rfind("Ex_Duty Payable Rs: ", 0), 0u);
}

TEST_F(BillText, TheExciseFooterAddsDutiesCessesVatAddOtherAndRoundOff) {
    Margins(kSalesBill, 0, 0);
    const long key = Bill(1, 10, 100);  // 1000.00
    // 1000 + 125 + 2.50 + 1.25 = 1128.75 is the subtotal. With 141.09 tax, 1.50 added and 0.34
    // rounded off it comes to 1271.00, so leaving out or doubling one item shows in the net.
    co.exec(kTrn,
            "UPDATE SPDet SET EDRate = 12.5, EDVal = 125, ECessRate = 2, ECessVal = 2.5, HECessRate = 1, "
            "HECessVal = 1.25, STax1Rate = 12.5, STax1Val = 141.09 WHERE SPId = ?",
            {key});
    co.exec(kTrn, "UPDATE SP SET AddOthVal = 1.5, RoundUp = -0.34 WHERE SPId = ?", {key});
    const auto lines = Excise(key);
    const int first = IndexOf(lines, "Ex_Duty Payable Rs: Rupees One Hundred Twenty-F");
    ASSERT_GT(first, 0);
    // The footer's right half starts at column 50: a caption of 15 and an amount of 15. The left
    // 49 columns carry the amounts in words, so the two halves are checked apart.
    const auto label = [&](int i) { return lines[static_cast<std::size_t>(first + i)].substr(50); };
    EXPECT_EQ(label(0), AlignText(15, "Ex Duty 12.5%", kAlignLeft) + "         125.00");
    EXPECT_EQ(label(1), AlignText(15, "ECess 2%", kAlignLeft) + "           2.50");
    EXPECT_EQ(label(3), AlignText(15, "Sub Tot", kAlignLeft) + "        1128.75");
    EXPECT_EQ(label(4), AlignText(15, "VAT 12.5%", kAlignLeft) + "         141.09");
    EXPECT_EQ(label(5), AlignText(15, "TCS 01.03%", kAlignLeft) + "           1.50");
    EXPECT_EQ(label(6), AlignText(15, "Net Amt", kAlignLeft) + "        1271.00");
    const std::string words = "Invoice Value Rs: " + AmtInWords(1271, 0) + " Only.";
    EXPECT_EQ(lines[static_cast<std::size_t>(first + 4)].substr(0, 49), words.substr(0, 49));
    EXPECT_EQ(lines[static_cast<std::size_t>(first + 5)].substr(0, 49),
              AlignText(49, words.substr(49), kAlignLeft));
}

// The tax line names the tax the lines carry.
TEST_F(BillText, TheExciseFooterNamesTheLinesTax) {
    Margins(kSalesBill, 0, 0);
    const long key = Bill(1, 10, 100);
    // PrdExt5 on the line names the tax: 2 is CST, 1 is VAT, and an empty value also prints as
    // VAT. The rate drops needless zeros: 12.5%, but 4%.
    const struct {
        const char* kind;
        double rate;
        const char* label;
    } cases[] = {{"2", 2, "CST 2%"}, {"1", 4, "VAT 4%"}, {"", 12.5, "VAT 12.5%"}};
    for (const auto& c : cases) {
        co.exec(kTrn, "UPDATE SPDet SET STax1Rate = ?, STax1Val = 20, PrdExt5 = ? WHERE SPId = ?",
                {c.rate, c.kind, key});
        const auto lines = Excise(key);
        const int first = IndexOf(lines, "Ex_Duty Payable Rs: ");
        ASSERT_GT(first, 0);
        EXPECT_EQ(lines[static_cast<std::size_t>(first + 4)].substr(50),
                  AlignText(15, c.label, kAlignLeft) + "          20.00")
            << c.kind;
    }
}

TEST_F(BillText, TheLabourChargesBillHasAShorterHeadAndNetsLinesAndRoundOff) {
    Margins(kSalesBill, 0, 0);
    const long key = Bill(1, 1, 10);
    // Tax and duty are put on the line to show that this bill leaves them out: the net is 10 for
    // the line and 2 for the round-off, 12.00 in figures and words.
    co.exec(kTrn, "UPDATE SPDet SET STax1Val = 50, EDVal = 20 WHERE SPId = ?", {key});
    co.exec(kTrn, "UPDATE SP SET RoundUp = 2, DocRmk = 'Job 41' WHERE SPId = ?", {key});
    const auto lines = Excise(key, printing::kLabourCharges);
    ASSERT_EQ(lines.size(), 16u + 41 + 14);  // the area is that of the excise page
    for (int i = 0; i < 7; ++i) EXPECT_EQ(lines[static_cast<std::size_t>(i)], "");
    EXPECT_EQ(lines[8].substr(0, 14), "Customer Name.");
    EXPECT_EQ(lines[14].substr(0, 15), "S.NoParticulars");
    const int labour = IndexOf(lines, "\x0ELABOUR CHARGES ONLY.");
    EXPECT_EQ(labour, 16 + 41);
    // The words fit piece 1: no second words line.
    EXPECT_EQ(lines[static_cast<std::size_t>(labour + 4)].substr(0, 49),
              AlignText(49, "Invoice Value Rs: Rupees Twelve Only.", kAlignLeft));
    EXPECT_EQ(lines[static_cast<std::size_t>(labour + 5)], "");
    EXPECT_EQ(lines[static_cast<std::size_t>(labour + 6)].substr(50),
              AlignText(15, "Net Amt", kAlignLeft) + "          12.00");
    EXPECT_EQ(lines[static_cast<std::size_t>(labour + 8)].substr(0, 7), "Job 41 ");
}

// Words too long for the three pieces run on in the room the footer has, never cut off.
TEST_F(BillText, AmountWordsPastThreePiecesAreNotDropped) {
    Margins(kSalesBill, 0, 0);
    const double big = 73737373737.73;
    const auto joined = [](const std::vector<std::string>& lines, int from, int count) {
        std::string s;
        for (int i = from; i < from + count; ++i) s += lines[static_cast<std::size_t>(i)].substr(0, 49);
        return s;
    };
    const auto fourPieces = [](const std::string& words) {
        // Makes sure the words really pass 3 x 49 = 147 characters; with shorter ones the test
        // would pass without a fourth piece being needed.
        EXPECT_GT(words.size(), 3u * 49) << words;
        return AlignText(4 * 49, words, kAlignLeft);
    };

    long key = Bill(1, 1, big);
    co.exec(kTrn, "UPDATE SPDet SET EDVal = ? WHERE SPId = ?", {big, key});
    auto lines = Excise(key);
    const int first = IndexOf(lines, "Ex_Duty Payable Rs: ");
    ASSERT_GT(first, 0);
    EXPECT_EQ(joined(lines, first, 4), fourPieces("Ex_Duty Payable Rs: " + AmtInWords(big, 0) + " Only."));
    // The fourth duty piece shares its line with the subtotal, and the invoice words start on the
    // very next one, so there is no room for a fifth.
    EXPECT_EQ(lines[static_cast<std::size_t>(first + 3)].substr(50, 7), "Sub Tot");
    EXPECT_EQ(joined(lines, first + 4, 4),
              fourPieces("Invoice Value Rs: " + AmtInWords(big + big, 0) + " Only."));
    EXPECT_EQ(lines[static_cast<std::size_t>(first + 8)], std::string(80, '-'));

    key = Bill(1, 1, big);
    co.exec(kTrn, "UPDATE SP SET DocRmk = 'Job 41' WHERE SPId = ?", {key});
    lines = Excise(key, printing::kLabourCharges);
    const int labour = IndexOf(lines, "\x0ELABOUR CHARGES ONLY.");
    ASSERT_GT(labour, 0);
    EXPECT_EQ(joined(lines, labour + 4, 4), fourPieces("Invoice Value Rs: " + AmtInWords(big, 0) + " Only."));
    // The remarks keep the place they have with short words, eight lines after the labour caption;
    // the longer words may not push them down.
    EXPECT_EQ(lines[static_cast<std::size_t>(labour + 8)].substr(0, 7), "Job 41 ");
}

// ---- the tax invoice ----

class TaxInvoice : public BillText {
protected:
    // The question comes between two sheets, so a bill of three sheets asks twice. Sheets of an
    // earlier call stay in jobs and would come back first, so clear it before a second call in one
    // test.
    std::vector<std::vector<std::string>> Sheets(long key, int questions) {
        for (int i = 0; i < questions; ++i)
            co.expectMsg("Please load next page.\rPress ok to continue when ready?");
        InHand(kSalesBill, key);
        PrintSalBill(ShowNotice);
        std::vector<std::vector<std::string>> sheets;
        for (const auto& job : jobs) sheets.push_back(SplitLines(job.second));
        return sheets;
    }
};

TEST_F(TaxInvoice, OneLineEndsSheetOneInsideTheFooterAndSheetTwoCloses) {
    Margins(kSalesBill, 0, 0);
    const auto sheets = Sheets(Bill(1), 1);
    ASSERT_EQ(sheets.size(), 2u);
    EXPECT_EQ(dialogs.lastBox().Title, "Question");
    const auto& one = sheets[0];
    // The area between head and carried-forward line has 22 rows. One item and the first 21 footer
    // lines fill it, and the remaining 7 of the 28 footer lines go to sheet two.
    ASSERT_EQ(one.size(), 13u + 22 + 1 + 21);
    EXPECT_EQ(one[0],
              kC15 + AlignText(42, "FROPERATIONS", kAlignLeft) + AlignText(30, "TAX INVOICE", kAlignCenter));
    EXPECT_EQ(one[13 + 1], kC15 + "   Duty Paid");
    EXPECT_NE(one[13 + 22].find("CARRIED FORWARD AMOUNT"), std::string::npos);
    EXPECT_EQ(one.back(), "");
    const auto& two = sheets[1];
    // On the last sheet the left-over footer lines and the empty ones make 21 together, here 7 +
    // 14, so the closing lines keep their place on the paper.
    ASSERT_EQ(two.size(), 13u + 7 + 14 + 18);
    EXPECT_EQ(two[13], kC15);  // footer line 22
    EXPECT_EQ(two[13 + 1].rfind(kC15 + std::string(47, ' ') + " Brought Forward Amount :", 0), 0u);
    EXPECT_EQ(two[13 + 4].rfind(kC15 + "   2002 is in force", 0), 0u);
    EXPECT_EQ(two[13 + 7 + 14].rfind(kC15 + "   Issue of Invoice Date ", 0), 0u);
    EXPECT_EQ(ReadBytes(co.path("SalBill.txt")), jobs[1].second);
}

TEST_F(TaxInvoice, TwentyTwoLinesTakeThreeSheets) {
    Margins(kSalesBill, 1, 2);
    const auto sheets = Sheets(Bill(22), 2);
    ASSERT_EQ(sheets.size(), 3u);
    EXPECT_EQ(sheets[0][0], "");
    EXPECT_NE(sheets[0][1 + 13 + 22].find("CARRIED FORWARD AMOUNT"), std::string::npos);
    EXPECT_NE(sheets[1][1 + 13 + 22].find("CARRIED FORWARD AMOUNT"), std::string::npos);
    // Lines 23 to 28 of the footer, then 15 empty lines, the closing lines and the margin.
    ASSERT_EQ(sheets[2].size(), 1u + 13 + 6 + 15 + 18 + 2);
    EXPECT_EQ(sheets[2][1 + 13].rfind(kC15 + std::string(47, ' ') + " Brought Forward Amount :", 0), 0u);
}

TEST_F(TaxInvoice, TheRateCarriesTheFactorAndDutyShare) {
    Margins(kSalesBill, 0, 0);
    const long bolt = Product("Hex Bolt", "HB");
    Factor(bolt, "2");
    const long key = Bill(1, 4, 50, kgs);
    co.exec(
        kTrn,
        "UPDATE SPDet SET EDRate = 10, ECessVal = 4, HECessVal = 0, Disc1Rate = 1, PrdId = ? WHERE SPId = ?",
        {bolt, key});
    // The cess share is taken from the line's value, which is 0 here, so the rate carries just the
    // 10% duty: 50 * 1.10 = 55.
    const long plain = Bill(1, 0, 50, kgs);
    co.exec(kTrn, "UPDATE SPDet SET EDRate = 10 WHERE SPId = ?", {plain});
    const auto factored = Sheets(key, 1)[0];
    // d = 10 + 100 * 4 / 200 = 12; rate = 2 * 50 * 1.12 + 1 = 113 per TM; amount 113 * 4 / 2.
    EXPECT_EQ(factored[13],
              kC15 + "1  " + AlignText(28, "Hex Bolt", kAlignLeft) + " " + AlignText(13, "HB", kAlignLeft) +
                  " 100  " + AlignText(21, "4.000", kAlignRight) + " KG " +
                  AlignText(14, "113.0000/TM", kAlignRight) + " " + AlignText(17, "226.00", kAlignRight));
    // The basic-rate sum: 2 x 50.
    EXPECT_EQ(factored[13 + 7].substr(0, 26), kC15 + "   " + AlignText(22, "100.0000", kAlignRight));
    jobs.clear();
    // No factor and no quantity: the excise rate alone, and nothing to the basic-rate sum.
    const auto bare = Sheets(plain, 1)[0];
    EXPECT_NE(bare[13].find("55.0000/TM"), std::string::npos);
    EXPECT_NE(bare[13].find(AlignText(21, "0.000", kAlignRight)), std::string::npos);
    EXPECT_EQ(bare[13 + 7].substr(0, 26), kC15 + "   " + AlignText(22, "0.0000", kAlignRight));
}

TEST_F(TaxInvoice, TheDeliveryOrderDateIsTheBillsOwn) {
    Margins(kSalesBill, 0, 0);
    const long dated = Bill(22);
    co.exec(kTrn, "UPDATE SP SET DCNo = 'DO-5', DCDate = '2024-06-03' WHERE SPId = ?", {dated});
    const auto sheets = Sheets(dated, 2);
    EXPECT_EQ(sheets[1][13 + 18].substr(0, 75), kC15 + "   " + AlignText(28, "Delivery Order", kAlignLeft) +
                                                    " " + AlignText(15, "DO-5", kAlignLeft) + " " +
                                                    AlignText(26, "DATE : 03/06/24", kAlignLeft));
}

TEST_F(TaxInvoice, LongWordsSplitAtTheHundredthCharacter) {
    Margins(kSalesBill, 0, 0);
    const long key = Bill(1, 1, 77777777.77);
    const std::string w = AmtInWords(77777777.77, 0);
    ASSERT_GT(w.size(), 100u);
    const auto closing = Sheets(key, 1)[1];
    const std::string upper = kv::ToUpper(w);
    // The first six characters, "Rupees", keep their case and the rest is in capitals. The cut
    // counts them too: 6 + 94 make the 100 of the first line, and " ONLY" follows the remainder on
    // the second.
    EXPECT_EQ(closing[13 + 7 + 14 + 2], kC15 + "   " + w.substr(0, 6) + upper.substr(6, 94));
    EXPECT_EQ(closing[13 + 7 + 14 + 3],
              kC15 + "   " + AlignText(100, upper.substr(100) + " ONLY", kAlignLeft));
}

TEST_F(TaxInvoice, ABillWithoutLinesIsDeleted) {
    Margins(kSalesBill, 0, 0);
    // A bill without lines is taken for one deleted meanwhile: the user is told, and no sheet, not
    // even an empty one, reaches the printer.
    const long key = Bill(0);
    co.expectMsg("Bill is deleted by somebody.");
    InHand(kSalesBill, key);
    PrintSalBill(ShowNotice);
    EXPECT_TRUE(jobs.empty());
}

}  // namespace
