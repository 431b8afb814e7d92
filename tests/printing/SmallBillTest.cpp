// Quotations and the other small bills on 8 x 6 and 6 x 6 stationery: what
// ends a job before it prints, the copy's errors and the widest serials. The
// lines of each kind are golden cases under cases/Bill*.
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/ui/Constants.h"
#include "printing/textjobs/SmallBillPrint.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"
#include "tests/printing/PrintingCompany.h"

namespace fs = std::filesystem;
using namespace printing_tests;

namespace {

constexpr int kQuotationKind = 77;

class SmallBill : public PrintingCompany {
protected:
    SmallBill() {
        party = Party("Kaveri Engineering Works", "Plot 4", "MIDC", "Pune");
        product = Product("Brass Hex Bolt M10", "P1");
        Ctx().strCompName = "Shree Metals";
        Printer("Office_Epson");
        Margins(kQuotationKind, 0, 0);
    }
    long Quotation(int lines) {
        std::vector<DocLine> rows;
        for (int i = 0; i < lines; ++i) rows.push_back({.prdId = product, .qty = 1, .rate = 2});
        return Document(kQuotationKind, party, rows);
    }
    using Entry = void (*)(int, long, const Tell&);
    static constexpr Entry kEntries[] = {PrintBill8X6, PrintBill6X6};

    long party = 0, product = 0;
};

TEST_F(SmallBill, WithoutMarginsNothingIsPrinted) {
    const long key = Quotation(1);
    co.exec(kFrmt, "DELETE FROM Frmt1 WHERE DocId = ?", {kQuotationKind});
    for (Entry print : kEntries) {
        co.expectMsg("Printing format margin is not defined.");
        print(kQuotationKind, key, ShowNotice);
        EXPECT_EQ(dialogs.lastBox().Title, "Validation Message");
    }
    EXPECT_TRUE(jobs.empty());
    EXPECT_FALSE(fs::exists(co.path("Bill8X6.txt")));
    EXPECT_FALSE(fs::exists(co.path("Bill6X6.txt")));
}

// A quotation deleted since it was shown ends the job unsent, and the error
// goes to the dialog; a kind with no layout sends an empty file.
TEST_F(SmallBill, AGoneDocumentEndsTheJobAndAnUnknownKindPrintsEmpty) {
    for (Entry print : kEntries) EXPECT_THROW(print(kQuotationKind, 999, ShowNotice), std::exception);
    EXPECT_TRUE(jobs.empty());

    Margins(5, 0, 0);
    const long key = Quotation(1);
    for (Entry print : kEntries) print(5, key, ShowNotice);
    ASSERT_EQ(jobs.size(), 2u);
    EXPECT_EQ(jobs[0].second, "");
    EXPECT_EQ(jobs[1].second, "");
}

TEST_F(SmallBill, CopyErrorsAreNamed) {
    const long key = Quotation(1);
    refuse = true;
    for (Entry print : kEntries) {
        co.expectMsg("Invalid Printer Name.");
        print(kQuotationKind, key, ShowNotice);
        EXPECT_EQ(dialogs.lastBox().Title, "Message");
        EXPECT_EQ(dialogs.lastBox().Icon, ui::vbCritical);
    }
}

// Serials run to three digits right in their column, on pages of 36 lines.
TEST_F(SmallBill, SerialsUpTo999StayInTheirColumn) {
    const long key = Quotation(999);
    PrintBill6X6(kQuotationKind, key, ShowNotice);
    ASSERT_EQ(jobs.size(), 1u);
    const auto lines = SplitLines(jobs[0].second);
    EXPECT_EQ(lines.size() % 36, 0u);
    bool first = false, last = false;
    for (const std::string& l : lines) {
        first = first || l.starts_with("\x0F    1 Brass Hex Bolt M10");
        last = last || l.starts_with("\x0F  999 Brass Hex Bolt M10");
    }
    EXPECT_TRUE(first);
    EXPECT_TRUE(last);
}

}  // namespace
