/*
 * Checks the printing layer from three sides: where a Printer puts texts and how its position
 * moves, how SendRawFile picks a queue and passes a file on, and how TextPageWriter builds a text
 * file page by page. No test needs a real printer: a RecordingPrinter keeps its operations in a
 * list, and a ScopedPrintSystem puts a recording or failing sendRaw behind SendRawFile and
 * TextPageWriter::Finish. The writer's tests go from Line and BreakPage to Finish, then compare
 * the bytes left in the folder.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/print/PrintSystem.h"
#include "platform/print/RecordingPrinter.h"
#include "platform/print/TextPageWriter.h"
#include "tests/support/TempFolder.h"

using Kind = print::RecordingPrinter::Op::Kind;

TEST(Printer, PositionsFollowTheTextsAndPages) {
    print::RecordingPrinter p;
    p.SetFontSize(10);
    p.SetFontBold(true);
    // Three characters at 120 each; the line height of 240 is what Print adds to the vertical
    // position below, 720 to 960.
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
    // Without a text, Print just ends the line that PrintSameLine left open, from 960 to 1200.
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
    // Four texts, the line, the page break and the end of the document: the empty Print moved the
    // position but recorded nothing, so the indexes below skip it.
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
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // SendRawFile needs them. Binary mode keeps the CR LF pairs as written.
    std::ofstream(folder / "Bill.txt", std::ios::binary) << bytes;

    std::vector<std::pair<std::string, std::string>> jobs;
    print::PrintSystem system;
    system.sendRaw = [&](const std::filesystem::path& file, const std::string& queue) {
        std::ifstream in(file, std::ios::binary);
        jobs.emplace_back(queue, std::string(std::istreambuf_iterator<char>(in), {}));
    };
    print::ScopedPrintSystem scoped(system);
    // Case, outer blanks and a trailing colon do not matter for LPT1, which reaches sendRaw as an
    // empty queue name. Another name is only trimmed.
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
    // LPT1 stands for the default queue, so it is tried only where there is none. With a default
    // printer set up, this test would put a page on paper.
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

namespace {

std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct Jobs {
    std::vector<std::pair<std::string, std::string>> sent;  // queue, bytes
    print::PrintSystem System() {
        print::PrintSystem system;
        // The file is read during the call, so the record holds what was sent even if the file is
        // renamed or replaced later. The lambda points at this Jobs object, which must therefore
        // outlive the returned system.
        system.sendRaw = [this](const std::filesystem::path& file, const std::string& queue) {
            sent.emplace_back(queue, ReadAll(file));
        };
        return system;
    }
};

}  // namespace

TEST(TextPageWriter, WritesSingleBytesWithCrLfAndKeepsTheControlBytes) {
    // Pairs of UTF-8 input and expected bytes. The literals are split after the last escape
    // because a hex escape takes in any hex digit that follows, and the "B" of "Bold" is one.
    const std::pair<const char*, const char*> cases[] = {
        {"Plain", "Plain"},
        {"\x0e\x0f\x12"
         "Bold",
         "\x0e\x0f\x12"
         "Bold"},
        {"Caf\xc3\xa9", "Caf\xe9"},     // Latin-1 stays one byte
        {"\xe2\x82\xb9 10", "? 10"},    // the rupee sign is beyond it
        {"a\xf0\x9f\x98\x80z", "a?z"},  // one "?" per character, widths kept
        {"bad\xc3", "bad?"},            // a broken sequence
    };
    for (const auto& [text, bytes] : cases) EXPECT_EQ(print::TextPageWriter::Encode(text), bytes) << text;

    testing_support::TempFolder folder;
    {
        // The inner block destroys the writer before the folder is counted, so anything it had
        // left behind would show.
        print::TextPageWriter w(folder / "Ledger.txt");
        w.Line(
            "\x0f"
            "Caf\xc3\xa9");
        w.Line("");
        w.Finish(std::nullopt);
    }
    EXPECT_EQ(ReadAll(folder / "Ledger.txt"),
              "\x0f"
              "Caf\xe9\r\n\r\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1)
        << "no file left over";
}

TEST(TextPageWriter, CountsPagesCallsItsHooksAndSkipsPagesBeforeTheFirst) {
    testing_support::TempFolder folder;
    // The second argument is the first page to print: page 1 runs in full, hooks and line count
    // included, but none of it reaches the file.
    print::TextPageWriter w(folder / "Ledger.txt", 2);
    std::vector<std::string> calls;
    w.onPageHead = [&](print::TextPageWriter& o) {
        calls.push_back("head " + std::to_string(o.Page()));
        o.Line("Page " + std::to_string(o.Page()));
    };
    w.onPageBreak = [&](print::TextPageWriter& o) {
        calls.push_back("foot " + std::to_string(o.Page()));
        o.Line("--");
    };
    w.Begin();
    w.Line("one");
    // The heading written by the hook counts as a line, so "one" is the second.
    EXPECT_EQ(w.LinesOnPage(), 2);
    EXPECT_FALSE(w.Printing());
    w.BreakPage();
    EXPECT_EQ(w.Page(), 2);
    EXPECT_EQ(w.LinesOnPage(), 1);
    EXPECT_TRUE(w.Printing());
    w.Line("two");
    w.Finish(std::nullopt);
    // BreakPage runs the foot of the old page before the head of the new one. Finish adds no foot
    // for the last page.
    EXPECT_EQ(calls, (std::vector<std::string>{"head 1", "foot 1", "head 2"}));
    EXPECT_EQ(ReadAll(folder / "Ledger.txt"), "Page 2\r\ntwo\r\n");
}

TEST(TextPageWriter, TwoPrintsAtOnceEachSendTheirOwnBytesThenReplaceTheTarget) {
    testing_support::TempFolder folder;
    std::ofstream(folder / "Ledger.txt") << "an older print\n";
    Jobs jobs;
    print::ScopedPrintSystem scoped(jobs.System());
    // Both writers are open on one target and their lines are interleaved, so a shared working
    // file would mix the two texts.
    print::TextPageWriter first(folder / "Ledger.txt"), second(folder / "Ledger.txt");
    first.Line("desk one");
    second.Line("desk two");
    first.Line("desk one again");
    second.Finish(std::string("Office_Epson"));
    // The target holds the print that finished last: first desk two's, then desk one's once that
    // is finished too.
    EXPECT_EQ(ReadAll(folder / "Ledger.txt"), "desk two\r\n");
    first.Finish(std::string("LPT1"));
    ASSERT_EQ(jobs.sent.size(), 2u);
    EXPECT_EQ(jobs.sent[0], (std::pair<std::string, std::string>{"Office_Epson", "desk two\r\n"}));
    EXPECT_EQ(jobs.sent[1], (std::pair<std::string, std::string>{"", "desk one\r\ndesk one again\r\n"}));
    EXPECT_EQ(ReadAll(folder / "Ledger.txt"), "desk one\r\ndesk one again\r\n");
}

TEST(TextPageWriter, AFailedSendLeavesTheFileUnderItsNameAndAnUnfinishedPrintLeavesNothing) {
    testing_support::TempFolder folder;
    print::PrintSystem failing;
    failing.sendRaw = [](const std::filesystem::path&, const std::string&) {
        throw print::Error(print::ErrorKind::NoSuchPrinter, "The printer 'Old' does not exist.");
    };
    print::ScopedPrintSystem scoped(failing);
    {
        print::TextPageWriter w(folder / "Ledger.txt");
        w.Line("kept");
        // The error reaches the caller, yet the text is already complete under its own name and
        // can be printed again.
        EXPECT_THROW(w.Finish(std::string("Old")), print::Error);
    }
    EXPECT_EQ(ReadAll(folder / "Ledger.txt"), "kept\r\n");
    {
        print::TextPageWriter w(folder / "Other.txt");
        // Without Finish the destructor discards the text, so the count below finds Ledger.txt
        // alone.
        w.Line("dropped");
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
}
