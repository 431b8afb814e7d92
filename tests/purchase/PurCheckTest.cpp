// The purchase invoice's checks before a save, without its window.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/Constants.h"
#include "purchase/PurCheck.h"
#include "shell/WorkingContext.h"
#include "tests/support/InArea.h"

using namespace purchase;

namespace {

// Tests the checks by starting from a purchase document that passes them and spoiling it in one
// place at a time. Check hands the document to CheckPurInv and returns the first refusal, or
// nothing when the document may be saved. Questions that a user could answer are recorded in a
// shared list and answered yes, so a test can also show that none was put.
class PurCheck : public testing_support::InArea<> {
protected:
    static kv::Date Day(int d) { return kv::Date::FromYmd(2024, 4, d); }

    // The three dates are equal, so moving one by a single day is enough to break a rule. There
    // are two lines so that a refusal can point at the second. Their amounts add up to 200 against
    // a gross of 100, which these checks accept.
    PurDoc Whole() const {
        PurDoc d;
        d.head.docNo = 1;
        d.head.docDate = d.dueDate = d.billDate = Day(10);
        d.head.partyId = party;
        d.purActId = 9;
        d.gross = d.net = 100;
        PurLine l;
        PurLineColumns().SetText(l, col::kPrdId, "7");
        PurLineColumns().SetText(l, col::kQty, "5");
        PurLineColumns().SetText(l, col::kAmount, "100");
        d.lines = {l, l};
        return d;
    }
    document::Check Check(const PurDoc& d, bool docValid = false) {
        return CheckPurInv(Ctx().cnTrn, {.newId = 1, .oldId = Ctx().intOldId}, d, docValid,
                           [this](const document::Refusal& q) {
                               asked.push_back(q);
                               return true;
                           });
    }

    long party = co.addAccount("ACME TRADERS");
    std::vector<document::Refusal> asked;
};

// Where a case spoils two things, it fixes the order of the checks: a missing party is reported
// before a missing number, and a zero gross before a zero net.
TEST_F(PurCheck, EachRefusalNamesItsFieldInOrder) {
    const struct {
        const char* what;
        std::function<void(PurDoc&)> change;
        bool docValid;
        const char* field;
        const char* text;
        // Line numbers count from 1, and 0 means the refusal concerns no particular line. Cases
        // that give no icon expect the information one.
        int line = 0, icon = ui::vbInformation;
    } cases[] = {
        {"no party", [](PurDoc& d) { d.head.partyId = 0, d.head.docNo = 0; }, false, "TxtParty",
         "Please select the Account."},
        {"no number", [](PurDoc& d) { d.head.docNo = 0; }, false, "txtDocNo",
         "Please enter the document number."},
        {"no receipt note", [](PurDoc& d) { d.lines.clear(); }, true, "TxtGRNNo", "Enter DC No."},
        {"no lines", [](PurDoc& d) { d.lines.clear(); }, false, "Fg", "Please select at least one product."},
        {"a second line of no amount",
         [](PurDoc& d) { PurLineColumns().SetText(d.lines[1], col::kAmount, "0"); }, false, "Fg",
         "Total Amount can not be zero.", 2},
        {"a line of no quantity", [](PurDoc& d) { PurLineColumns().SetText(d.lines[0], col::kQty, ""); },
         false, "Fg", "Quantity can not be zero.", 1, ui::vbExclamation},
        {"no gross", [](PurDoc& d) { d.gross = 0, d.net = 0; }, false, "Fg",
         "The gross value of voucher is zero."},
        {"no net", [](PurDoc& d) { d.net = 0; }, false, "Fg", "The net value is zero."},
        {"a date typed as due days", [](PurDoc& d) { d.dueDays = "16122026"; }, false, "TxtDueDays",
         "The due days take the due date beyond the calendar."},
        {"due days back before 1601", [](PurDoc& d) { d.dueDays = "-1000000"; }, false, "TxtDueDays",
         "The due days take the due date beyond the calendar."},
        {"due before the invoice", [](PurDoc& d) { d.dueDate = Day(9); }, false, "DTPDueDate",
         "The due date should be greather than or equal to document date"},
        {"received before the bill", [](PurDoc& d) { d.billDate = Day(11), d.dueDate = Day(11); }, false,
         "dtpDate", "The bill recieved date should not be earlier than bill date.", 0, 0},
        {"no purchase account", [](PurDoc& d) { d.purActId = 0; }, false, "",
         "Please select purchase accout."},
    };
    for (const auto& c : cases) {
        PurDoc d = Whole();
        c.change(d);
        const document::Check r = Check(d, c.docValid);
        // Stops here when nothing was refused, since the lines below read through the result.
        ASSERT_TRUE(r) << c.what;
        EXPECT_EQ(r->field, c.field) << c.what;
        EXPECT_EQ(r->text, c.text) << c.what;
        EXPECT_EQ(r->line, c.line) << c.what;
        EXPECT_EQ(r->icon, c.icon) << c.what;
    }
    EXPECT_FALSE(Check(Whole()));
    // The list gathers questions from all the cases above, so this covers the refused documents as
    // well as the whole one.
    EXPECT_TRUE(asked.empty());
}

// The stored bill INV/7 is matched by " inv/7 ": case and outer spaces do not count, though the
// message quotes the number as typed. A3 in that message is the stored prefix and number joined.
TEST_F(PurCheck, TheSuppliersBillNumberIsRefusedTwiceButNotForItself) {
    co.exec(TestCompany::kTrn,
            "INSERT INTO SP (SPId, DocPref, DocNo, NewID, OldId, DocId, Act1Id, BillNo) "
            "VALUES (900, 'A', 3, 1, ?, 170, ?, 'INV/7')",
            {Ctx().intOldId, party});
    co.exec(TestCompany::kTrn, "INSERT INTO SPDet (SPDetId, SPId, SrNo) VALUES (900, 900, 1)");
    PurDoc d = Whole();
    d.billNo = " inv/7 ";
    const document::Check r = Check(d);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->text, "Bill No.  inv/7  has already entered in purchase Doc No. A3");
    EXPECT_EQ(r->icon, ui::vbExclamation);
    // The document now stands for the stored one itself, with key 900, so its own bill number is
    // no duplicate.
    d.head.isNew = false;
    d.head.key = 900;
    EXPECT_FALSE(Check(d));
}

}  // namespace
