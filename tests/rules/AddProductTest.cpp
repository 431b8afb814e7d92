/*
 * Drives four ways of getting a product into the master: AddPrd, AddPrd1, AddNewPrd and
 * FindOrAddPrd. The tests queue the answers first, a sub-group for the picker and a button for a
 * message box, then make the call and read PrdMst and its part tables back through the test
 * company. Those answers must stand before the call, as the dialogs come up inside it. A returned
 * id of 0 means that no product was added or found, and several tests then count rows to see that
 * nothing was left behind.
 */
#include "rules/AddProduct.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "platform/ui/Constants.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "rules/RulesForms.h"
#include "rules/frmQASelPrdGrp.h"
#include "tests/rules/OpenYear.h"

using testing_support::TestCompany;

namespace {

// A document window's product list.
class LineForm : public ui::Form {
public:
    LineForm() : Form("LineForm") {}
    KV_CONTROL(ui::ComboBox, CboPrd);
};

class AddProduct : public OpenYear {
protected:
    void SetUp() override {
        OpenYear::SetUp();
        RegisterRulesForms();
        // Ids and names sort differently: Sheets is 1 but Bars comes first by name. The third
        // group belongs to NewID 2 and must not be offered.
        cnMst.Execute(
            "INSERT INTO PrdGrpMst (PrdGrpId, NewID, PrdGrpMnId, PrdGrpName, PrdGrpCode) VALUES "
            "(1, 1, 1, 'Sheets', '0101'), (2, 1, 1, 'Bars', '0102'), (3, 2, 1, 'Another company', '0101')");
    }

    // The picker is answered with the sub-group of that name, after check has
    // looked at it as it opened.
    void pickGroup(const std::string& name, std::function<void(frmQASelPrdGrp&)> check = {}) {
        // The handler runs later, inside the call under test, so it holds name and check by value.
        // With an empty name the picker's own selection stands and OK is clicked on it.
        dialogs.onModal("frmQASelPrdGrp", [this, name, check](ui::Form& f) {
            auto& picker = dynamic_cast<frmQASelPrdGrp&>(f);
            if (check) check(picker);
            if (!name.empty()) co.user.choose(picker.CboGroup, name);
            co.user.click(picker.cmdOk);
        });
    }
    void closePicker() {
        dialogs.onModal("frmQASelPrdGrp", [this](ui::Form& f) { co.user.close(f); });
    }

    db::Value product(std::int64_t prdId, const std::string& column) {
        return co.value(TestCompany::kMst, "SELECT " + column + " FROM PrdMst WHERE PrdId = ?",
                        {static_cast<long long>(prdId)});
    }
    long long rows(const std::string& table) {
        return co.count(TestCompany::kMst, "SELECT COUNT(*) FROM " + table);
    }
    std::string partName(int n, std::int64_t partId) {
        // Part n has its own table and columns: for 3 this reads PrdName3 from PrdMst3 by PrdId3.
        const std::string k = std::to_string(n);
        return co
            .value(TestCompany::kMst, "SELECT PrdName" + k + " FROM PrdMst" + k + " WHERE PrdId" + k + " = ?",
                   {static_cast<long long>(partId)})
            .ToString();
    }
};

constexpr const char* kNoSubGroup =
    "There is no product sub group. Add a sub group in the product master first; the product is not added.";

TEST_F(AddProduct, NamePartsOfFortyCharactersAreCutFromTheNameAsTyped) {
    std::string long250;
    // Forty each of A to F and ten of G. Five parts hold 200 characters, so F and G are lost from
    // the parts and from PrdName alike.
    for (int i = 0; i < 250; ++i) long250 += static_cast<char>('A' + i / 40);
    struct Case {
        std::string name;
        std::array<std::string, 5> parts;  // "" where the name has no such part
        std::string prdName;
    };
    const Case cases[] = {
        {std::string(40, 'p'), {std::string(40, 'p')}, std::string(40, 'p')},
        {std::string(40, 'q') + "r", {std::string(40, 'q'), "r"}, std::string(40, 'q') + "r"},
        {long250,
         {std::string(40, 'A'), std::string(40, 'B'), std::string(40, 'C'), std::string(40, 'D'),
          std::string(40, 'E')},
         long250.substr(0, 200)},
    };
    for (const auto& c : cases) {
        pickGroup("Sheets");
        const std::int64_t prdId = AddPrd(c.name, 1, 1, cnMst);
        ASSERT_GT(prdId, 0) << c.name;
        EXPECT_EQ(product(prdId, "PrdName").ToString(), c.prdName);
        for (int n = 1; n <= 5; ++n) {
            const std::int64_t partId = product(prdId, "PrdId" + std::to_string(n)).ToLong();
            if (c.parts[n - 1].empty()) {
                // A part the name does not reach is stored as id 0.
                EXPECT_EQ(partId, 0) << c.name.size() << " characters, part " << n;
            } else {
                EXPECT_EQ(partName(n, partId), c.parts[n - 1]) << c.name.size() << " characters, part " << n;
            }
        }
    }
    // The 250 characters were cut without a message.
    EXPECT_TRUE(dialogs.boxes().empty());
}

// Parts are found by their trimmed capitals, so "steel rod" and "Brass rod "
// take the parts that exist and add none.
TEST_F(AddProduct, AnExistingPartIsReusedWhateverItsCaseAndBlanks) {
    cnMst.Execute(
        "INSERT INTO PrdMst1 (PrdId1, NewID, PrdName1) VALUES (4, 1, 'STEEL ROD'), (7, 1, 'BRASS ROD')");
    const std::pair<std::string, long> cases[] = {{"steel rod", 4}, {"Brass rod ", 7}};
    for (const auto& [name, part] : cases) {
        pickGroup("Bars");
        const std::int64_t prdId = AddPrd(name, 1, 1, cnMst);
        EXPECT_EQ(product(prdId, "PrdId1").ToLong(), part) << name;
        // The product keeps the name as typed, trailing blank included, although its part is the
        // stored one in capitals.
        EXPECT_EQ(product(prdId, "PrdName").ToString(), name);
    }
    EXPECT_EQ(rows("PrdMst1"), 2);
}

TEST_F(AddProduct, TheProductTakesTheChosenSubGroupAndTheCompanysNumberControl) {
    // Of these values only "01" turns the number control on; "1" alone does not.
    const std::pair<const char*, const char*> cases[] = {{"01", "1"}, {"", "0"}, {"1", "0"}, {"00", "0"}};
    int n = 0;
    for (const auto& [newRes1, noCtrl] : cases) {
        co.exec(TestCompany::kSys, "UPDATE NewMst SET NewRes1 = ? WHERE NewId = 1", {newRes1});
        // The picker offers the company's sub-groups by name, and after the
        // first product it shows the choice made last.
        const bool first = n == 0;
        pickGroup(first ? "Sheets" : "", [first](frmQASelPrdGrp& picker) {
            EXPECT_EQ(picker.Caption(), "Form1");
            EXPECT_EQ(picker.lblGroup.Caption(), "Select product sub group for newly added product.");
            ASSERT_EQ(picker.CboGroup.ListCount(), 2);
            EXPECT_EQ(picker.CboGroup.List(0), "Bars");
            // Bars is first by name and stands selected at first; later passes find Sheets, which
            // the first pass chose.
            EXPECT_EQ(picker.CboGroup.List(picker.CboGroup.ListIndex()), first ? "Bars" : "Sheets");
        });
        const std::int64_t prdId = AddPrd("Plate " + std::to_string(++n), 1, 1, cnMst);
        ASSERT_GT(prdId, 0);
        EXPECT_EQ(product(prdId, "PrdNoCtrl").ToString(), noCtrl) << "NewRes1 \"" << newRes1 << "\"";
        EXPECT_EQ(product(prdId, "Prdtype").ToString(), "3");
        EXPECT_EQ(product(prdId, "PrdUnit1Id").ToLong(), 1);
        // Sheets on each pass: picked on the first, then accepted as it stood.
        EXPECT_EQ(product(prdId, "PrdGrpId").ToLong(), 1);
        EXPECT_EQ(product(prdId, "NewID").ToLong(), 1);
    }
    // The picker is gone once it has answered: it holds up no log out.
    EXPECT_FALSE(ui::GetForm("frmQASelPrdGrp").Loaded());
}

TEST_F(AddProduct, WithoutASubGroupNothingIsAdded) {
    closePicker();
    co.expectMsg("No product sub group was chosen, so the product is not added.");
    EXPECT_EQ(AddPrd("Angle 40x40", 1, 1, cnMst), 0);

    // The group of the other company stays in the table, so the message shows that it does not
    // count.
    cnMst.Execute("DELETE FROM PrdGrpMst WHERE NewID = 1");
    co.expectMsg(kNoSubGroup);
    EXPECT_EQ(AddPrd("Angle 40x40", 1, 1, cnMst), 0);
    EXPECT_EQ(dialogs.lastBox().Title, "Informtive message");
    EXPECT_EQ(rows("PrdMst"), 0);
    EXPECT_EQ(rows("PrdMst1"), 0);
}

TEST_F(AddProduct, AFailedSaveWritesNoPartAndSaysWhyAfterTheRollback) {
    // A hundred characters need three parts, of 40, 40 and 20, so the save fails for want of
    // PrdMst3 while PrdMst1 and PrdMst2 are still there to be written.
    cnMst.Execute("DROP TABLE PrdMst3");
    pickGroup("Sheets");
    co.expectMsgContaining("Adding product in master: ");
    EXPECT_EQ(AddPrd(std::string(100, 'x'), 1, 1, cnMst), 0);
    EXPECT_EQ(dialogs.lastBox().Title, "Informtive message");
    EXPECT_EQ(dialogs.lastBox().Icon, ui::vbExclamation);
    // Counts are not negative, so a sum of 0 means that each table is empty.
    EXPECT_EQ(rows("PrdMst1") + rows("PrdMst2") + rows("PrdMst"), 0);
}

TEST_F(AddProduct, TheProductBoxFindsTheNameOrAsksToAddIt) {
    const long existing = co.addProduct("Sheet 4mm");
    // Blanks around the name and its case do not count in the search, and a blank name gives 0
    // without a question.
    EXPECT_EQ(FindOrAddPrd(" sheet 4MM ", cnMst), existing);
    EXPECT_EQ(FindOrAddPrd("  ", cnMst), 0);
    EXPECT_TRUE(dialogs.boxes().empty());

    const std::string question =
        "The following product not found in master.\nRod 8mm\n\nDo you want to add in master?";
    co.expectMsg(question, ui::vbNo);
    EXPECT_EQ(FindOrAddPrd("Rod 8mm", cnMst), 0);
    EXPECT_EQ(dialogs.lastBox().Title, "Confirmation question");
    EXPECT_EQ(dialogs.lastBox().Buttons, ui::vbYesNo);
    EXPECT_EQ(rows("PrdMst"), 1);

    co.expectMsg(question, ui::vbYes);
    pickGroup("Bars");
    const std::int64_t added = FindOrAddPrd("Rod 8mm", cnMst);
    EXPECT_GT(added, existing);
    EXPECT_EQ(product(added, "PrdGrpId").ToLong(), 2);
    // No answer is queued this time: the name must be found, in capitals, without a question.
    EXPECT_EQ(FindOrAddPrd("ROD 8MM", cnMst), added);
}

TEST_F(AddProduct, OnlyAUserWithTheProductMasterRightAdds) {
    Ctx().intUserId = 7;
    const std::string refusal = "You have no rights for Product Master, so the product can not be added.";
    co.expectMsg(refusal);
    EXPECT_EQ(FindOrAddPrd("Pipe 2in", cnMst), 0);
    co.expectMsg(refusal);
    // AddPrd checks the right itself, for callers that do not come through FindOrAddPrd.
    EXPECT_EQ(AddPrd("Pipe 2in", 1, 1, cnMst), 0);

    const std::string section = ui::MDIForm()->Caption();
    // Row 1 denies the right in company 1 and row 2 grants it in company 2. The main window's
    // caption serves as both SecCd and MdlName.
    co.exec(TestCompany::kSec,
            "INSERT INTO UserRights (UserRightsId, NewId, UserId, SecCd, MdlName, MenuName, Rights) VALUES "
            "(1, 1, 7, ?, ?, 'mnuPrdMst2', '0'), (2, 2, 7, ?, ?, 'mnuPrdMst2', '1')",
            {section, section, section, section});
    co.expectMsg(refusal);  // refused here, granted only in another company
    EXPECT_EQ(FindOrAddPrd("Pipe 2in", cnMst), 0);

    co.exec(TestCompany::kSec, "UPDATE UserRights SET Rights = '1' WHERE UserRightsId = 1");
    co.expectMsgContaining("The following product not found in master.", ui::vbYes);
    pickGroup("Sheets");
    EXPECT_GT(FindOrAddPrd("Pipe 2in", cnMst), 0);
}

TEST_F(AddProduct, AddNewPrdAsksItsOwnQuestionAndFillsTheCallersList) {
    // Unit 3 is expected below though it is neither first inserted nor first by name: the lowest
    // id is taken.
    cnMst.Execute(
        "INSERT INTO UnitMst (UnitId, UnitName, UnitsName) VALUES (5, 'Kilogram', 'Kg'), (3, 'Nos', 'No')");
    const long existing = co.addProduct("Sheet 4mm");
    auto line = ui::New<LineForm>();
    EXPECT_EQ(AddNewPrd(cnMst, 1, "", " SHEET 4mm", line->CboPrd), existing);
    EXPECT_TRUE(dialogs.boxes().empty());

    const std::string question = "Product not found in the master.\nDo you want to add new product?";
    co.expectMsg(question, ui::vbNo);
    EXPECT_EQ(AddNewPrd(cnMst, 1, "", "Hex bolt M8 long enough to need two name parts here", line->CboPrd),
              0);
    EXPECT_EQ(dialogs.lastBox().Title, ui::AppTitle());
    EXPECT_EQ(rows("PrdMst"), 1);

    co.expectMsg(question, ui::vbYes);
    // 51 characters, so AddPrd would cut it in two after the 40th; AddNewPrd keeps it whole in
    // part 1.
    const std::string name = "Hex bolt M8 long enough to need two name parts here";
    const std::int64_t prdId = AddNewPrd(cnMst, 1, "HB8", name, line->CboPrd);
    ASSERT_GT(prdId, 0);
    EXPECT_EQ(product(prdId, "PrdName").ToString(), name);
    EXPECT_EQ(product(prdId, "PrdCode").ToString(), "HB8");
    EXPECT_EQ(product(prdId, "Prdtype").ToString(), "1");
    EXPECT_EQ(product(prdId, "PrdUnit1Id").ToLong(), 3);
    EXPECT_EQ(product(prdId, "PrdGrpId").ToLong(), 1);
    EXPECT_EQ(product(prdId, "PrdNoCtrl").ToString(), "0");
    EXPECT_EQ(partName(1, product(prdId, "PrdId1").ToLong()), name);  // one part, not cut
    EXPECT_EQ(product(prdId, "PrdId2").ToLong(), 0);
    // The master has two products by now but the list just one: the new product is appended and
    // the list is not reloaded, nor did the earlier find add to it.
    ASSERT_EQ(line->CboPrd.ListCount(), 1);
    EXPECT_EQ(line->CboPrd.List(0), name);
}

TEST_F(AddProduct, TheOlderVariantTakesTheFirstSubGroupWithoutAsking) {
    // Over 40 characters, yet it stays in one part. Group 1 is the first by id, not by name, and
    // is taken without the picker.
    const std::string name = std::string(45, 'w');
    const std::int64_t prdId = AddPrd1(name, 1, 1, cnMst);
    ASSERT_GT(prdId, 0);
    EXPECT_EQ(product(prdId, "PrdGrpId").ToLong(), 1);
    EXPECT_EQ(product(prdId, "PrdNoCtrl").ToString(), "0");
    EXPECT_EQ(partName(1, product(prdId, "PrdId1").ToLong()), name);
    EXPECT_EQ(product(prdId, "PrdId2").ToLong(), 0);
    EXPECT_TRUE(dialogs.boxes().empty());
}

}  // namespace
