// The text print frame and the stock documents' three text layouts: margins,
// the document check, the folder and file, the queue, and each layout's lines
// and pages.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "document/print/PrintFormats.h"
#include "platform/ui/Constants.h"
#include "printing/dialogs/StockDocReport.h"
#include "printing/textjobs/StockDocLayouts.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"
#include "tests/printing/PrintingCompany.h"

namespace fs = std::filesystem;
using namespace printing_tests;

namespace {

constexpr int kDcProcess = 130;

class TextJobs : public PrintingCompany {
protected:
    // Stores no margins. A test that expects no margin message has to call Margins first.
    TextJobs() {
        nos = co.addUnit("NOS");
        kgs = co.addUnit("KGS");
        party = Party("Ramesh Job Works", "Plot 7, MIDC,", "Bhosari", "Pune");
        rod = Product("Brass Rod", "BR-10");
        nut = Product("Steel Nut", "SN-6");
        Ctx().strCompName = "Shree Metals";
        Ctx().strCompCity = "Pune";
    }
    // Prints the document through the layout of the code and gives the print file's lines.
    std::vector<std::string> Print(int code, long key, const char* file) {
        // The document goes in hand first because the layout is passed only its code. The lines
        // are read from the company's folder, so the result is meaningful only while the print
        // folder leads there.
        InHand(kDcProcess, key);
        EXPECT_TRUE(printing::PrintStockDocText(code, ShowNotice));
        return SplitLines(ReadBytes(co.path(file)));
    }
    std::vector<DocLine> Lines(int count, double qty = 2, double rate = 10) {
        // The fields are given by position: product, quantity, rate, unit, second quantity, second
        // unit, remark. With the defaults each line is worth 2 x 10 = 20.
        return std::vector<DocLine>(static_cast<std::size_t>(count), DocLine{rod, qty, rate, nos, 0, 0, ""});
    }

    long nos = 0, kgs = 0, party = 0, rod = 0, nut = 0;
};

// ---- the frame ----

TEST_F(TextJobs, WithoutMarginsTheMessageComesOnceAndThePrintStartsAtItsTitle) {
    const long key = Document(kDcProcess, party, Lines(1));
    // One message is queued for one print. Unlike a deleted document, missing margins do not end
    // the job.
    co.expectMsg("You have not define top and bottom margin for this document.");
    const auto lines = Print(document::kJobWorkChallan, key, "WIPChallan.txt");
    EXPECT_EQ(dialogs.lastBox().Title, "Validation Mesasge");
    EXPECT_EQ(dialogs.lastBox().Icon, ui::vbInformation);
    ASSERT_EQ(lines.size(), 61u);
    // The first line already holds the title's control bytes, so no blank lines were put above it.
    EXPECT_EQ(lines.front().substr(0, 2), "\x0F\x0E");
    // A real blank line: SplitLines adds none for the closing CR LF.
    EXPECT_EQ(lines.back(), "");
    ASSERT_EQ(jobs.size(), 1u);
}

TEST_F(TextJobs, ADeletedDocumentShowsTheBoxAndMakesNoFileAndNoJob) {
    Margins(kDcProcess, 0, 0);
    co.expectMsg("Bill is deleted by somebody.");
    // No document has been stored, so key 99 finds nothing. The margins above keep their own
    // message out of this test.
    InHand(kDcProcess, 99);
    PrintGDNFP(ShowNotice);
    EXPECT_EQ(dialogs.lastBox().Title, "Message");
    EXPECT_EQ(dialogs.lastBox().Icon, ui::vbExclamation);
    EXPECT_FALSE(fs::exists(co.path("WIPGDNFP.txt")));
    EXPECT_TRUE(jobs.empty());
}

TEST_F(TextJobs, AnEarlierFileIsReplacedAndTheQueueFollowsThePrinterSetting) {
    Margins(kDcProcess, 0, 0);
    const long key = Document(kDcProcess, party, Lines(1));
    {
        std::ofstream old(co.path("WIPGDNFP.txt"), std::ios::binary);
        // Longer than the new print can be: 72 lines of 80 with their CR LF come to 5904 bytes.
        // Were the old file written over in place, x's would remain after the last line. The block
        // closes the stream before the print opens the file.
        old << std::string(10000, 'x');
    }
    struct Case {
        const char* stored;
        const char* queue;
    };
    // "lpt1 " is the default port as stored; a printer not installed goes there too.
    for (const Case& c :
         {Case{"lpt1 ", ""}, {"office_epson", "office_epson"}, {"Removed Laser", ""}, {"", ""}}) {
        Printer(c.stored);
        // Cleared so that the first job is the one this setting produced.
        jobs.clear();
        const auto lines = Print(document::kDispatchForProcessing, key, "WIPGDNFP.txt");
        ASSERT_EQ(jobs.size(), 1u) << c.stored;
        EXPECT_EQ(jobs[0].first, c.queue) << c.stored;
        EXPECT_EQ(lines.size(), 72u);
        EXPECT_EQ(jobs[0].second, ReadBytes(co.path("WIPGDNFP.txt")));
    }
}

TEST_F(TextJobs, ABlankPrintFolderIsTheProgramFolderAndAMissingOneIsMade) {
    Margins(kDcProcess, 0, 0);
    const long key = Document(kDcProcess, party, Lines(1));
    Ctx().strLocFldr = "  ";
    Print(document::kDispatchForProcessing, key, "WIPGDNFP.txt");
    // The job writes the folder it settled on back into the context, so the blanks are gone
    // afterwards.
    EXPECT_EQ(fs::path(Ctx().strLocFldr), Ctx().strAppPath);

    // Two levels are missing, prints and desk2, and both have to be made.
    const fs::path away = co.path("prints") / "desk2";
    Ctx().strLocFldr = away.string();
    InHand(kDcProcess, key);
    // Called directly, because Print would look for the file in the company's folder and not in
    // this one.
    PrintGDNFP(ShowNotice);
    EXPECT_TRUE(fs::exists(away / "WIPGDNFP.txt"));
    EXPECT_EQ(jobs.size(), 2u);
}

// A failing step shows its code's box and the job goes on to the copy; a copy
// the printer refuses is reported, and the file stays.
TEST_F(TextJobs, AFailingStepIsReportedAndTheJobGoesOn) {
    Margins(kDcProcess, 0, 0);
    // No document with key 1 exists yet. It is not missed, because the check handed to Run below
    // returns true without looking.
    InHand(kDcProcess, 1);
    document::TextPrintJob job(document::FrameOf(document::Module::Challan),
                               document::CurrentJobPlace(ShowNotice));
    // The box joins the step's code and the text of the exception.
    co.expectMsg("(Printing head) 5 no paper Kestravon");
    job.Run([](document::TextPrintJob&) { return true; },
            [](document::TextPrintJob& j) {
                j.Line("first");
                // Step catches the exception itself, so the lines before and after are both
                // printed and the failed step adds none.
                j.Step(document::kStepHead, [] { throw std::runtime_error("no paper"); });
                j.Line("last");
            });
    EXPECT_EQ(dialogs.lastBox().Title, "Information message");
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].second, "first\r\nlast\r\n");

    // Set only now, so that the job above could still be recorded.
    refuse = true;
    const long key = Document(kDcProcess, party, Lines(1));
    InHand(kDcProcess, key);
    co.expectMsg("Invalid Printer Name.");
    PrintGDNFP(ShowNotice);
    // The file is finished before it is sent, so all its 72 lines are there although the printer
    // refused it.
    EXPECT_EQ(SplitLines(ReadBytes(co.path("WIPGDNFP.txt"))).size(), 72u);
}

// Leading blanks are skipped and reading stops at the first character that is not a digit: "58xyz"
// gives 58. Without a digit at the start, as in "A58" or an empty name, the code is 0.
TEST_F(TextJobs, FormatCodesAreTheLeadingDigits) {
    for (const auto& [name, code] : std::initializer_list<std::pair<const char*, int>>{
             {"58xyz", 58}, {"A58", 0}, {"", 0}, {" 64 ", 64}, {"62", 62}, {"9", 9}})
        EXPECT_EQ(document::FormatCode(name), code) << name;
    TextFormat(kDcProcess, "64abc");
    EXPECT_EQ(document::TextFormatCode(Ctx().cnSet, Ctx().intNewId, kDcProcess, ShowNotice), 64);
    // Kind 125 has no stored format, which also gives 0.
    EXPECT_EQ(document::TextFormatCode(Ctx().cnSet, Ctx().intNewId, 125, ShowNotice), 0);
    // A code without a layout returns false and sends nothing, so the caller can tell it from a
    // finished print.
    EXPECT_FALSE(printing::PrintStockDocText(59, ShowNotice));
    EXPECT_TRUE(jobs.empty());
}

TEST_F(TextJobs, PaperSizeIsAWholeNumber) {
    EXPECT_EQ(GetPaperSize(1, ShowNotice), 0);
    // The size is stored as text and comes back as a number; before this row the answer is 0.
    co.exec(kSet, "INSERT INTO PrintSet (PrintSetId, NewID, PrintName, Pprsize) VALUES (1, 1, '', '9')");
    EXPECT_EQ(GetPaperSize(1, ShowNotice), 9);
}

// ---- the job-work challan ----

TEST_F(TextJobs, TheJobWorkChallanPrintsTheFirstLineOnly) {
    Margins(kDcProcess, 2, 3);
    // 60 characters, of which the last ten are digits, so a cut at 50 leaves only the letters.
    Ctx().strCompName = std::string(50, 'C') + "0123456789";
    const long key = Document(kDcProcess, party,
                              {{rod, 12.5, 10, nos, 0, 0, "Turning"},
                               {nut, 7, 3, nos, 0, 0, "Plating"},
                               {nut, 9, 4, nos, 0, 0, "Grinding"}});
    const auto lines = Print(document::kJobWorkChallan, key, "WIPChallan.txt");
    // The form's 61 lines do not change; the top and bottom margins are added around them.
    ASSERT_EQ(lines.size(), 2u + 61u + 3u);
    const std::string text = ReadBytes(co.path("WIPChallan.txt"));
    EXPECT_NE(text.find("| Brass Rod "), std::string::npos);
    EXPECT_EQ(text.find("Steel Nut"), std::string::npos);
    EXPECT_EQ(text.find("Plating"), std::string::npos);
    // Items 4 and 4a: 12.5 and 125; item 6 the first line's remark.
    EXPECT_EQ(lines[2 + 7 + 8].substr(68, 5), "12.5 ");
    // The amount, 12.5 x 10. The blank after 125 shows that no decimals are printed.
    EXPECT_EQ(lines[2 + 7 + 10].substr(68, 4), "125 ");
    EXPECT_EQ(lines[2 + 7 + 14].substr(68, 8), "Turning ");
    // 3 x 0.1 is 0.3, never its binary neighbour.
    const long tenths = Document(kDcProcess, party, {{rod, 3, 0.1, nos, 0, 0, ""}});
    EXPECT_EQ(Print(document::kJobWorkChallan, tenths, "WIPChallan.txt")[2 + 7 + 10].substr(68, 4), "0.3 ");
    // H5: the company name cut at 50.
    EXPECT_EQ(lines[2 + 4],
              "\x12" + std::string("Name and address of") + std::string(11, ' ') + std::string(50, 'C'));
}

TEST_F(TextJobs, ThePartyLineGoesOnFromItsSeventiethCharacter) {
    Margins(kDcProcess, 0, 0);
    // 69 characters just fill the first row and leave the second empty; 75 carry six over.
    for (const int length : {69, 75}) {
        // The name, a blank, "A", a blank and "B".
        const std::string name(static_cast<std::size_t>(length - 4), 'N');
        const std::string line = name + " A B";
        const std::string rest = line.size() > 69 ? line.substr(69) : "";
        // The second address is empty and must not leave a double blank in the line.
        const long p = Party(name, "A", "", "B");
        const long key = Document(kDcProcess, p, Lines(1));
        const auto lines = Print(document::kJobWorkChallan, key, "WIPChallan.txt");
        EXPECT_EQ(lines[7 + 16], "\x0F" + std::string("7. Factory/Place of processing/manufacturing") +
                                     std::string(21, ' ') + "| " + line.substr(0, 69) + " ")
            << length;
        // Both rows fill 70 places after the bar: 69 characters and a blank above, the rest padded
        // to 70 below.
        EXPECT_EQ(lines[7 + 17],
                  "\x0F" + std::string(65, ' ') + "| " + rest + std::string(70 - rest.size(), ' '))
            << length;
    }
    // The file still holds the longer case. Its name has 71 letters, so two of them go over with "
    // A B".
    EXPECT_EQ(SplitLines(ReadBytes(co.path("WIPChallan.txt")))[7 + 17].substr(68, 6), "NN A B");
}

// ---- the processing challan ----

// The pages of a print: every page 72 lines while the margins leave room.
std::vector<std::vector<std::string>> Pages(const std::vector<std::string>& lines) {
    // The last page is shorter when the lines do not divide by 72, so callers that index into a
    // page check the total first.
    std::vector<std::vector<std::string>> pages;
    for (std::size_t i = 0; i < lines.size(); i += 72)
        pages.emplace_back(lines.begin() + static_cast<long>(i),
                           lines.begin() + static_cast<long>(std::min(lines.size(), i + 72)));
    return pages;
}

// Where a line starting with the text stands: page and line, 1-based.
std::pair<int, int> Find(const std::vector<std::string>& lines, const std::string& start) {
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].rfind(start, 0) == 0)
            return {static_cast<int>(i / 72) + 1, static_cast<int>(i % 72) + 1};
    return {0, 0};
}

TEST_F(TextJobs, TheProcessingChallanBreaksItsPagesAndPlacesItsBlocks) {
    // The searched texts include the control byte and the leading blanks, so they match only at
    // the start of their own line.
    const std::string total = "\x12" + std::string(58, ' ') + "Total";
    const std::string closing = "\x12" + std::string("Expected duration");
    const std::string partTwo = "\x12" + std::string(35, ' ') + "(PART II)";
    const std::string serial47 = "\x12" + std::string("   47 ");
    struct Case {
        int lines, top, bottom, pages;
        std::pair<int, int> total, closing, partTwo;  // page and line
    };
    // The places follow from a head of 19 lines and one line between the last item and the total.
    // A page takes 72 less both margins less 20 items: 46 with 3 and 3, 25 with 20 and 7. In the
    // last case 60 items make 25, 25 and 10, so the total on page 3 stands at 20 + 19 + 10 + 2 =
    // 51.
    const Case cases[] = {
        // 46 lines a page with margins 3 and 3; the 47th opens page 2 under its head.
        {47, 3, 3, 2, {2, 25}, {2, 26}, {2, 34}},
        // The page is full after 46: page 2 is its head, then the total.
        {46, 3, 3, 2, {2, 24}, {2, 25}, {2, 33}},
        // 25 + 40 > 60: the total stays, closing and Part II go on.
        {40, 3, 3, 2, {1, 64}, {2, 23}, {2, 31}},
        // 25 + 15 + 10 = 50: one page; 16 lines move Part II.
        {15, 3, 3, 1, {1, 39}, {1, 40}, {1, 48}},
        {16, 3, 3, 2, {1, 40}, {1, 41}, {2, 23}},
        // No margins: 52 lines a page.
        {53, 0, 0, 2, {2, 22}, {2, 23}, {2, 31}},
        // Margins of 27 in all still make pages of 72.
        {60, 20, 7, 4, {3, 51}, {3, 52}, {4, 40}},
    };
    for (const Case& c : cases) {
        // Replaces the margins of the case before; each case also gets a document of its own.
        Margins(kDcProcess, c.top, c.bottom);
        const long key = Document(kDcProcess, party, Lines(c.lines));
        const auto lines = Print(document::kProcessingChallan, key, "WIPGDNFPChallan.txt");
        const std::string what = std::to_string(c.lines) + " lines, margins " + std::to_string(c.top) + "+" +
                                 std::to_string(c.bottom);
        ASSERT_EQ(lines.size(), static_cast<std::size_t>(72 * c.pages)) << what;
        EXPECT_EQ(Find(lines, total), c.total) << what;
        EXPECT_EQ(Find(lines, closing), c.closing) << what;
        EXPECT_EQ(Find(lines, partTwo), c.partTwo) << what;
        for (const auto& page : Pages(lines)) {
            // Each page begins with its head directly after the top margin, the later pages too.
            EXPECT_EQ(page[static_cast<std::size_t>(c.top)].substr(0, 2), "\x0E\x0F") << what;
            // Counts up from the foot of the page. With a bottom margin of 0 nothing is checked.
            for (int b = 0; b < c.bottom; ++b) EXPECT_EQ(page[71 - static_cast<std::size_t>(b)], "") << what;
        }
        if (c.lines == 47) {
            EXPECT_EQ(Find(lines, serial47), std::make_pair(2, 23)) << what;
        }
    }
}

TEST_F(TextJobs, TheProcessingTotalAddsTheUnroundedAmounts) {
    Margins(kDcProcess, 0, 0);
    const long key = Document(kDcProcess, party, Lines(3, 1, 0.004));
    const auto lines = Print(document::kProcessingChallan, key, "WIPGDNFPChallan.txt");
    // Each amount is 0.004 and prints as 0.00. The three together are 0.012, printed as 0.01;
    // adding the rounded amounts would give 0.00.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(lines[19 + static_cast<std::size_t>(i)].substr(70), "      0.00");
    EXPECT_EQ(lines[23].substr(70), "      0.01");
}

// ---- the dispatch for processing ----

TEST_F(TextJobs, TheDispatchForProcessingFillsItsFormAndFitsItsNumbers) {
    Margins(kDcProcess, 5, 5);  // the margins do not move this form
    auto ten = Lines(10);
    // The three special lines are worth 123456.75, 1234567.5 and 123456789, chosen to overfill the
    // amount column in different ways. The other seven keep the defaults.
    ten[0] = {rod, 100, 1234.5675, nos, 250, kgs, ""};
    ten[1] = {nut, 1000, 1234.5675, kgs, 0, 0, ""};
    ten[2] = {nut, 1000, 123456.789, kgs, 0, 0, ""};
    const long key = Document(kDcProcess, party, ten, "Return within 30 days");
    const auto lines = Print(document::kDispatchForProcessing, key, "WIPGDNFP.txt");
    ASSERT_EQ(lines.size(), 72u);
    // Twelve blank lines stand at the top, not five, and the length stays 72.
    for (int i = 0; i < 12; ++i) EXPECT_EQ(lines[static_cast<std::size_t>(i)], "");
    // The two address parts are joined without a blank between them, and the stored date
    // 2024-06-20 is printed with the day first.
    EXPECT_EQ(lines[13], std::string(13, ' ') + "Plot 7, MIDC,Bhosari" + std::string(17, ' ') +
                             "Challan Date: 20-06-2024 ");
    EXPECT_EQ(lines[20].substr(0, 5), "  1  ");
    EXPECT_EQ(lines[29].substr(0, 4), " 10 ");
    EXPECT_EQ(lines[34], "REMARK : - Return within 30 days" + std::string(39, ' '));
    // "100 NOS" with a blank each side; "1000 KGS" fills 8 of 9.
    EXPECT_EQ(lines[20].substr(37, 9), " 100 NOS ");
    EXPECT_EQ(lines[20].substr(46, 9), "   250   ");
    EXPECT_EQ(lines[20].substr(55, 10), "KGS       ");
    EXPECT_EQ(lines[21].substr(37, 8), "1000 KGS");
    // Numbers lose decimals to fit: 123456.75 is 123456.7, 1234567.5 is 1234567;
    // a whole part wider than its column prints whole.
    EXPECT_EQ(lines[20].substr(65), "1234.56123456.7");
    // This row's quantity takes 8 places where the row above has 9, so all that follows stands one
    // place further left and the rate begins at 64 instead of 65.
    EXPECT_EQ(lines[21].substr(64), "1234.561234567 ");
    // Seven places of 123456.789 would end in the decimal point, so the point goes too and a blank
    // fills its place. The amount has nine digits and runs past its column of eight.
    EXPECT_EQ(lines[22].substr(64), "123456 123456789");
    for (const auto& l : lines)
        for (const char ch : l) EXPECT_GE(static_cast<unsigned char>(ch), 32u);

    const long fifty = Document(kDcProcess, party, Lines(50));
    // Fifty items are too many for the form; the print grows to 76 lines instead of dropping items
    // or starting a second page of 72.
    EXPECT_EQ(Print(document::kDispatchForProcessing, fifty, "WIPGDNFP.txt").size(), 76u);
}

}  // namespace
