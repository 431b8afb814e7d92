// The standard and excise bill layouts: what ends a job before it prints, and
// the two blocks no bill prints. Their lines are golden cases under
// cases/BillDb* and cases/WIPBill*.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/ui/Constants.h"
#include "printing/textjobs/PlainBillPrint.h"
#include "shell/UnitBoxes.h"
#include "tests/printing/PrintingCompany.h"

namespace fs = std::filesystem;
using namespace printing_tests;

namespace {

class PlainBill : public PrintingCompany {
protected:
    // Stores one bill of kind 7 and no margins for it; the first test depends on that for its
    // second message.
    PlainBill() {
        const long party = Party("Kaveri Engineering Works", "Plot 4", "MIDC", "Pune");
        key = Document(7, party, {{.prdId = Product("Brass Hex Bolt M10", "P1"), .qty = 2, .rate = 5}});
    }
    long key = 0;
};

TEST_F(PlainBill, AGoneBillOrMissingMarginsPrintNothing) {
    co.expectMsg("Bill is deleted by somebody.");
    // Keys count up from 1 in each fixture, so 999 belongs to no document.
    PrintBillDb(7, 999, ShowNotice);
    EXPECT_EQ(dialogs.lastBox().Title, "Message");
    EXPECT_EQ(dialogs.lastBox().Icon, ui::vbExclamation);

    co.expectMsg("Please define Print format for this document.");
    PrintWIPBill(7, key, ShowNotice);
    EXPECT_EQ(dialogs.lastBox().Title, "Validation Mesasge");
    EXPECT_TRUE(jobs.empty());
    // With neither file made, both jobs are known to have ended before they began writing, not
    // merely before sending.
    EXPECT_FALSE(fs::exists(co.path("pur.txt")));
    EXPECT_FALSE(fs::exists(co.path("WIPBill.txt")));

    // The standard bill reads no margins; both go to the default queue.
    Margins(7, 0, 0);
    // Margins of 0 and 0 are enough for the excise bill: the row has to exist, its values may be
    // zero.
    PrintBillDb(7, key, ShowNotice);
    PrintWIPBill(7, key, ShowNotice);
    ASSERT_EQ(jobs.size(), 2u);
    EXPECT_EQ(jobs[0].first, "");
    EXPECT_EQ(jobs[1].first, "");
}

// The blocks are called directly with a company built here, so no document, margins or printer
// take part.
TEST_F(PlainBill, TheHeadingAndCertificateBlocks) {
    printing::PlainBillCompany company{.name = "Shree Metals",
                                       .add1 = "Gat 112",
                                       .add2 = "Chakan",
                                       .city = "Pune",
                                       .zip = "410501",
                                       .state = "Maharashtra",
                                       .phone = "020-2765",
                                       .extra1 = "India",
                                       .extra2 = "Fax 2766"};
    const std::vector<std::string> heading = printing::CompanyHeadingBlock(company);
    ASSERT_EQ(heading.size(), 5u);
    // A hex escape takes as many hex digits as follow. It ends after 0E here because S is not one;
    // a name starting with A to F or a digit would need the literal split in two.
    EXPECT_EQ(heading[1], std::string(28, ' ') + "\x0EShree Metals");
    // The line is centred in 80 columns: 33 blanks, 14 characters of address, 33 blanks.
    EXPECT_EQ(heading[2], std::string(33, ' ') + "Gat 112 Chakan" + std::string(33, ' '));
    // Also 80 wide: 11 + 58 + 11.
    EXPECT_EQ(heading[3], std::string(11, ' ') +
                              "Pune-410501, Maharashtra, India. Phone: 020-2765, Fax 2766" +
                              std::string(11, ' '));
    const std::vector<std::string> certificate = printing::SalesTaxCertificate(company);
    ASSERT_EQ(certificate.size(), 8u);
    // The name ends at column 80: 68 blanks and 12 characters.
    EXPECT_EQ(certificate[0], std::string(68, ' ') + "Shree Metals");
    EXPECT_EQ(certificate[5],
              "\x0F Subject to Pune Jurisdiction only.\x12" + std::string(35, ' ') + "Signature");
    EXPECT_EQ(certificate[6], std::string(80, '-'));
    EXPECT_EQ(certificate[7], "");
}

}  // namespace
