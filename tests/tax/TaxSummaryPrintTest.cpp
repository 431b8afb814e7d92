// The printed tax summary: its rows, pages and totals in text and window mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/print/RecordingPrinter.h"
#include "platform/print/TextPageWriter.h"
#include "shell/WorkingContext.h"
#include "tax/TaxSummaryPrint.h"
#include "tests/support/TempFolder.h"

namespace {

using tax::TaxLine;
using tax::TaxSummaryPrint;
using tax::TaxSwitches;

// Builds bills from plain tax lines, runs TaxSummaryPrint over them and checks the exact
// characters, page breaks and totals that come out. The text tests go through the fixture's Print,
// which writes a file with TextPageWriter, reads it back line by line and copies the figures into
// totals, so totals holds those of the latest run. The window test hands the same class a
// RecordingPrinter and looks at the recorded drawing operations. The expected offsets are sums of
// column widths, so one changed width moves several checks.
TaxLine SummaryLine(long spId, const char* code, double rate, double value, double tax) {
    TaxLine l;
    l.spId = spId;
    l.docId = 165;
    l.docDate = kv::Date::FromYmd(2024, 5, 2);
    l.docPref = "S/";
    l.docNo = spId;
    l.act1Id = 7;
    l.prdExt5 = code;
    l.qty = 1;
    l.rate = value;
    l.sTax1Rate = rate;
    l.sTax1Val = tax;
    return l;
}

// Columns not named keep the default of TaxSwitches. With NetAmt alone, a row is one control
// character and a single cell 15 characters wide.
TaxSwitches Showing(std::initializer_list<const char*> columns) {
    TaxSwitches s;
    for (const char* c : columns) s.Set(c, 1);
    return s;
}

TaxSwitches Everything() {
    TaxSwitches s;
    s.value.fill(1);
    return s;
}

class SummaryText : public ::testing::Test {
protected:
    std::vector<std::string> Print(std::vector<TaxLine> lines, TaxSwitches shown, int option = 1,
                                   long* max = nullptr) {
        TaxSummaryPrint run(tax::BillsOf(lines), shown, option, kv::Date::FromYmd(2024, 4, 1),
                            kv::Date::FromYmd(2025, 3, 31));
        run.partyName = [this](long) { return party; };
        // Keeps the maximum that the run reports, and ignores it when the caller passed no
        // pointer.
        run.progress = [max](long, long m) {
            if (max) *max = m;
        };
        const auto file = folder.path() / "summary.txt";
        print::TextPageWriter w(file);
        run.Print(w);
        w.Finish(std::nullopt);
        totals = run.Totals();
        // Binary mode keeps the control characters and line ends as written. The carriage return
        // is then taken off by hand, so the checks hold with either line ending.
        std::ifstream in(file, std::ios::binary);
        std::vector<std::string> out;
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            out.push_back(line);
        }
        return out;
    }

    testing_support::TempFolder folder;
    std::string party = "Ram Traders";
    tax::SummaryFigures totals;
};

TEST_F(SummaryText, AFullPageIsSixtyEightLines) {
    Ctx().strCompName = std::string(20, 'N');
    std::vector<TaxLine> lines;
    // Twelve heading lines, 55 rows and the P.T.O. line make 68, so the 56th bill starts page 2.
    // Each bill is 100 + 4 = 104, and 56 of them give the 5824.00 in the totals.
    for (long b = 1; b <= 56; ++b) lines.push_back(SummaryLine(b, "1", 4, 100, 4));
    const auto out = Print(lines, Showing({"NetAmt"}));
    EXPECT_EQ(out[2], std::string(18, ' ') + "\x0e" + std::string(20, 'N'));
    EXPECT_EQ(out[6], "\x12Tax Summery Report.");
    EXPECT_EQ(out[7], "From:01-04-2024  To:31-03-2025" + std::string(30, ' ') + " Page No:- 1");
    EXPECT_EQ(out[12], "\x0f" + std::string(9, ' ') + "104.00");
    // 60 dashes, 8 characters of text and 12 dashes fill the same 80 columns as the closing rule.
    EXPECT_EQ(out[67], "\x12" + std::string(60, '-') + " P.T.O. " + std::string(12, '-'));
    EXPECT_EQ(out[68], "");
    EXPECT_EQ(out[69], "");
    EXPECT_NE(out[68 + 7].find(" Page No:- 2"), std::string::npos);
    // Page 2: its heading, the 56th row, the totals block.
    ASSERT_EQ(out.size(), 68u + 12 + 1 + 3);
    EXPECT_EQ(out.back(), "\x12" + std::string(80, '-'));
    EXPECT_EQ(out[out.size() - 2], "\x0f" + std::string(8, ' ') + "5824.00");
    Ctx().strCompName.clear();
}

TEST_F(SummaryText, EveryColumnOfPurchaseAllAndTheCutTexts) {
    party = std::string(31, 'P');
    TaxLine l = SummaryLine(1, "1", 4, 100, 4);
    l.docPref = "PUR/2024/";
    l.docNo = 7;
    const auto out = Print({l}, Everything(), 2);
    const std::string& row = out[12];
    // One control character comes before the 373 columns, so cells start at index 1. The date
    // takes 12, the document number 8, the party's bill number 8 and the name 30: PUR/2024/7 loses
    // its last two characters and the name of 31 loses one.
    ASSERT_EQ(row.size(), 1u + 373);
    EXPECT_EQ(row.substr(1, 12), "02-May-2024 ");
    EXPECT_EQ(row.substr(13, 8), "PUR/2024");
    EXPECT_EQ(row.substr(29, 30), std::string(30, 'P'));
    // Purchase All only shows the party's bill number.
    EXPECT_EQ(Print({l}, Everything(), 1)[12].size(), 1u + 373 - 8);
}

TEST_F(SummaryText, FiguresOfTheSummaryItsOwn) {
    TaxLine a = SummaryLine(1, "1", 5, 100, 5);
    a.edRate = 16;
    TaxLine b = SummaryLine(2, "2", 4, 200, 8);
    b.edRate = 16;
    TaxLine c = SummaryLine(2, "2", 2, 50, 1);
    c.edRate = 16;  // the bill's last line gives its rate
    const auto out = Print({a, b, c}, Everything());
    // Bill 2 has two lines at 16 but counts once: 16 + 16 = 32, not 48.
    EXPECT_EQ(totals.exRate, 32);
    EXPECT_EQ(totals.vatOthBas, 100);
    EXPECT_EQ(totals.vatOthVal, 5);
    EXPECT_EQ(totals.cstBas, 50);  // CST at 2 only
    EXPECT_EQ(totals.cstVal, 1);
    // The line of 200 at 4 % is missing from the CST figures but still counts in the net, which
    // comes to 364.
    EXPECT_EQ(totals.netAmt, 105 + 208 + 51);
    EXPECT_EQ(totals.serBas + totals.serVal, 0);
    const std::string& tot = out[out.size() - 2];
    // Option 1 has no column for the party's bill number, so the offset passes the control
    // character, date, document number, name and one figure of 15.
    EXPECT_EQ(tot.substr(1 + 12 + 8 + 30 + 15, 15), std::string(10, ' ') + "32.00");
}

TEST_F(SummaryText, NoBillsNoRow) {
    long max = 0;
    const auto out = Print({}, Showing({"NetAmt"}), 1, &max);
    // max starts at 0, so the 1 shows that the callback ran even without bills.
    EXPECT_EQ(max, 1);
    ASSERT_EQ(out.size(), 12u + 3);
    // The totals line is the middle one of the three that follow the 12 heading lines.
    EXPECT_EQ(out[13], "\x0f" + std::string(11, ' ') + "0.00");
}

TEST(SummaryWindow, CellsPagesAndTotalsOnThePrinter) {
    std::vector<TaxLine> lines;
    // 80 bills of 104 do not fit on one page, and their total of 8320.00 has to land on page 2.
    for (long b = 1; b <= 80; ++b) lines.push_back(SummaryLine(b, "1", 4, 100, 4));
    TaxSummaryPrint run(tax::BillsOf(lines), Showing({"DocDate", "BillNo", "NetAmt"}), 1,
                        kv::Date::FromYmd(2024, 4, 1), kv::Date::FromYmd(2025, 3, 31));
    run.partyName = [](long) { return std::string("Ram Traders"); };
    print::RecordingPrinter prn;
    run.Print(prn);
    const auto& ops = prn.ops();
    const auto text = [&](const std::string& t) {
        // The first match wins, so a text that repeats, such as the date, is checked where it was
        // first drawn.
        return std::find_if(ops.begin(), ops.end(), [&](const auto& op) { return op.text == t; });
    };
    const auto date = text("02-05-2024");
    ASSERT_NE(date, ops.end());
    EXPECT_EQ(date->x, 360);
    EXPECT_EQ(text("S/1")->x, 360 + 1270);
    const auto pto = text(" P.T.O. ");
    ASSERT_NE(pto, ops.end());
    EXPECT_EQ(pto->x, 10550);
    const auto total = text("8320.00");
    ASSERT_NE(total, ops.end());
    EXPECT_TRUE(total->font.bold);
    EXPECT_EQ(total->page, 2);
    bool page1 = false, page2 = false;
    for (const auto& op : ops) {
        page1 = page1 || (op.page == 1 && op.text.find("Page No:-1") != std::string::npos);
        page2 = page2 || (op.page == 2 && op.text.find("Page No:-2") != std::string::npos);
    }
    EXPECT_TRUE(page1 && page2);
    // Print ends the document by itself here, as the test makes no finishing call.
    EXPECT_EQ(prn.DocumentsEnded(), 1);
}

}  // namespace
