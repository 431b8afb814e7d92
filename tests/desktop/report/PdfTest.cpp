/*
 * Runs the sample report to a PDF file through the Qt print system, has the external pdftotext
 * program turn it into text and looks there for known lines. The fixture starts one offscreen
 * QGuiApplication for the suite, and the helper waits for its child process before reading the
 * result.
 */
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

#include <QGuiApplication>
#include <algorithm>
#include <cstdlib>

#include "desktop/report/QtPrinting.h"
#include "platform/print/PrintSystem.h"
#include "tests/platform/report/ReportFixture.h"

extern char** environ;

namespace {

class PdfTest : public ReportTest {
protected:
    static void SetUpTestSuite() {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        // QGuiApplication keeps referring to argc and argv for as long as it lives, so both are
        // static like the application itself.
        static int argc = 1;
        static char name[] = "test_desktop_report";
        static char* argv[] = {name, nullptr};
        static QGuiApplication* app = new QGuiApplication(argc, argv);
        (void)app;
    }
};

// The text pdftotext finds in a PDF, page by page.
std::string PdfText(const std::filesystem::path& pdf) {
    const std::string in = pdf.string(), out = pdf.string() + ".txt";
    const char* args[] = {"pdftotext", "-layout", in.c_str(), out.c_str(), nullptr};
    pid_t pid = 0;
    // posix_spawnp returns an error number, not -1. The text handed back then fails the searches
    // and shows up in the first one's message.
    if (posix_spawnp(&pid, "pdftotext", nullptr, nullptr, const_cast<char**>(args), environ) != 0)
        return "(no pdftotext)";
    int status = 0;
    waitpid(pid, &status, 0);
    std::ifstream text(out);
    return std::string(std::istreambuf_iterator<char>(text), {});
}

}  // namespace

TEST_F(PdfTest, SampleExportsToAPdfThatOpens) {
    print::ScopedPrintSystem keep(print::CurrentPrintSystem());
    desktop::InstallQtPrinting();
    report::ReportControl cr;
    SetUpSample(cr);
    cr.Destination = report::Destination::File;
    cr.PrintFileName = "Sample.pdf";
    cr.PrintReport();

    const std::string text = PdfText(folder / "Sample.pdf");
    EXPECT_NE(text.find("Sai's Engineering Works"), std::string::npos) << text;
    EXPECT_NE(text.find("Sales from 01-04-2024"), std::string::npos);
    EXPECT_NE(text.find("1,23,456.79"), std::string::npos);
    EXPECT_NE(text.find("Grand total"), std::string::npos);
    // pdftotext ends each page with a form feed, so two pages give two.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\f'), 2) << "two pages";
}
