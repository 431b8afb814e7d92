#include <gtest/gtest.h>

#include <fstream>

#include "platform/print/PrintSystem.h"
#include "platform/print/RecordingPrinter.h"
#include "tests/support/TempFolder.h"

using Kind = print::RecordingPrinter::Op::Kind;

TEST(Printer, PositionsFollowTheTextsAndPages) {
    print::RecordingPrinter p;
    p.SetFontSize(10);
    p.SetFontBold(true);
    EXPECT_DOUBLE_EQ(p.TextWidth("To,"), 360);
    EXPECT_DOUBLE_EQ(p.TextHeight(), 240);
    p.SetCurrentX(1440);
    p.SetCurrentY(720);
    p.Print("To,");
    EXPECT_DOUBLE_EQ(p.CurrentX(), 0);
    EXPECT_DOUBLE_EQ(p.CurrentY(), 960);
    p.PrintSameLine("A");
    p.PrintSameLine("B");
    EXPECT_DOUBLE_EQ(p.CurrentX(), 240);
    p.Print();
    EXPECT_DOUBLE_EQ(p.CurrentY(), 1200);
    p.Line(360, 1200, 11520, 1200);
    p.NewPage();
    EXPECT_EQ(p.Page(), 2);
    EXPECT_DOUBLE_EQ(p.CurrentY(), 0);
    p.Print("Page two");
    p.EndDoc();
    EXPECT_EQ(p.Page(), 1);

    const auto& ops = p.ops();
    ASSERT_EQ(ops.size(), 7u);
    EXPECT_EQ(ops[0].text, "To,");
    EXPECT_DOUBLE_EQ(ops[0].x, 1440);
    EXPECT_DOUBLE_EQ(ops[0].y, 720);
    EXPECT_TRUE(ops[0].font.bold);
    EXPECT_DOUBLE_EQ(ops[2].x, 120);  // "B" after "A"
    EXPECT_EQ(ops[3].kind, Kind::Line);
    EXPECT_EQ(ops[4].kind, Kind::NewPage);
    EXPECT_EQ(p.TextsOfPage(2), std::vector<std::string>{"Page two"});
    EXPECT_EQ(ops[6].kind, Kind::EndDoc);
}

TEST(RawPrint, Lpt1IsTheDefaultQueueAndTheFileGoesUnchanged) {
    testing_support::TempFolder folder;
    const std::string bytes = std::string("\x0e") + "KESTRAVON\r\n\x0f" + "lines\x12\r\n";
    std::ofstream(folder / "Bill.txt", std::ios::binary) << bytes;

    std::vector<std::pair<std::string, std::string>> jobs;
    print::PrintSystem system;
    system.sendRaw = [&](const std::filesystem::path& file, const std::string& queue) {
        std::ifstream in(file, std::ios::binary);
        jobs.emplace_back(queue, std::string(std::istreambuf_iterator<char>(in), {}));
    };
    print::ScopedPrintSystem scoped(system);
    for (const char* name : {"LPT1", "lpt1 ", " Lpt1:", "Office_Epson "})
        print::SendRawFile(folder / "Bill.txt", name);
    ASSERT_EQ(jobs.size(), 4u);
    EXPECT_EQ(jobs[0].first, "");
    EXPECT_EQ(jobs[1].first, "");
    EXPECT_EQ(jobs[2].first, "");
    EXPECT_EQ(jobs[3].first, "Office_Epson");
    EXPECT_EQ(jobs[3].second, bytes);
}

// No scheduler runs here, or it has no such queue: either way an error comes
// back at once, for a named queue and for the default one.
TEST(RawPrint, AQueueThatIsNotThereIsAnErrorNotAWait) {
    testing_support::TempFolder folder;
    std::ofstream(folder / "Bill.txt") << "text\n";
    print::ScopedPrintSystem scoped(print::CupsPrintSystem());
    std::vector<std::string> queues = {"Kestravon_No_Such_Queue"};
    if (print::DefaultPrinterName().empty()) queues.push_back("LPT1");
    for (const auto& queue : queues) {
        try {
            print::SendRawFile(folder / "Bill.txt", queue);
            ADD_FAILURE() << queue << " was printed";
        } catch (const print::Error& e) {
            EXPECT_TRUE(e.kind() == print::ErrorKind::NoSuchPrinter ||
                        e.kind() == print::ErrorKind::Unreachable)
                << e.description();
            EXPECT_FALSE(e.description().empty());
        }
    }
    for (const auto& name : print::InstalledPrinters()) EXPECT_NE(name, "Kestravon_No_Such_Queue");
    EXPECT_THROW(print::SendRawFile(folder / "Missing.txt", "LPT1"), print::Error);
}
