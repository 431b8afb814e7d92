// The product tree: its build, the group windows and their codes, the three
// deletions with the all-years check, and the windows it opens by name.
#include <algorithm>
#include <map>

#include "masters/FrmMGroupAddMaster.h"
#include "masters/FrmProductMaster.h"
#include "masters/MasterKeys.h"
#include "masters/ProductGroups.h"
#include "shell/WorkingContext.h"
#include "tests/masters/InMasters.h"

using namespace masters;

using namespace ui;

namespace {

// Stands in for a window of a later area, opened by name.
class StandIn : public Form {
public:
    explicit StandIn(std::string name) : Form(std::move(name)) {}
};

// A name that is already registered is left alone, so the call can be repeated for one test after
// another and a window registered earlier under that name keeps its place. The lambda copies only
// the pointer, which is enough because it points to a string literal that lives for the whole run.
void RegisterStandIns() {
    for (const char* name : {"FrmProductAddMaster", "frmPrdTax", "frmPrdRate"})
        if (!IsFormRegistered(name)) RegisterForm(name, [name] { return std::make_shared<StandIn>(name); });
}

// The helpers write rows straight into the tables, not through the windows. A test must therefore
// insert its rows before Open(), or call PopTView() afterwards, or the tree will not hold the
// nodes it wants to pick.
class ProductTree : public InMasters {
protected:
    // The names must be known before a test clicks a button that opens one of these windows, so
    // they are registered while the fixture is built.
    ProductTree() { RegisterStandIns(); }

    FrmProductMaster& Open() { return co.open<FrmProductMaster>(); }

    // The id comes from a counter that is raised before use: the first group gets 1, and ids go on
    // rising even when a test empties the table in between. NewID is fixed at 1, the company whose
    // rows the tree shows.
    long Main(const std::string& name, const std::string& code) {
        co.exec(kMst,
                "Insert into PrdGrpMn (PrdGrpMnId, NewID, PrdGrpMnName, PrdGrpMnCode) values (?, 1, ?, ?)",
                {++lastMain_, name, code});
        return lastMain_;
    }
    // Sub groups have their own counter, so a sub group and a main group can share a number. Only
    // the kind letter in the node key keeps them apart.
    long Sub(long mainId, const std::string& name, const std::string& code) {
        co.exec(kMst,
                "Insert into PrdGrpMst (PrdGrpId, NewID, PrdGrpMnId, PrdGrpName, PrdGrpCode) values (?, 1, "
                "?, ?, ?)",
                {++lastSub_, mainId, name, code});
        return lastSub_;
    }
    // The product is made first and then hung under its sub group by the update. Its code is not
    // set here; a test that depends on PrdCode writes it itself.
    long Product(long subId, const std::string& name) {
        const long id = co.addProduct(name);
        co.exec(kMst, "Update PrdMst set PrdGrpId = ? where PrdId = ?", {subId, id});
        return id;
    }

    // The key joins the kind letter and the id, as in 'P305' with its quotes for product 305. The
    // kind is G for a main group, S for a sub group and P for a product.
    Node& At(FrmProductMaster& f, char kind, long id) { return f.TView1.Nodes(NodeKey(kind, id)); }

    // The handler has to be in place before the click, because the modal window opens and is
    // answered inside that click. An empty expectCode skips the check of the code the window
    // proposes.
    void AddMain(FrmProductMaster& f, const std::string& name, const std::string& expectCode = "") {
        dialogs.onModal("FrmMGroupAddMaster", [this, name, expectCode](Form& w) {
            auto& m = dynamic_cast<FrmMGroupAddMaster&>(w);
            if (!expectCode.empty()) {
                EXPECT_EQ(m.txtCode.Text(), expectCode);
            }
            user.type(m.TxtName, name);
            user.click(m.CmdSave);
            // A refused save leaves the window open, and Cancel then ends the modal call. After a
            // good save the window is gone and Cancel must not be clicked.
            if (m.Visible()) user.click(m.CmdCancel);
        });
        user.click(f.CmdMAdd);
    }

    // GoogleTest builds a new fixture object for each test, so both counters start from zero again
    // and the ids in a test can be foretold.
    long lastMain_ = 0, lastSub_ = 0;
};

// The names come back in the order of this list, not sorted. A caller must write its expected
// names in the same order or sort both sides before comparing.
std::vector<std::string> Enabled(FrmProductMaster& f) {
    std::vector<std::string> on;
    for (CommandButton* b :
         {&f.CmdMAdd, &f.CmdMEdit, &f.CmdMDelete, &f.CmdAdd, &f.CmdEdit, &f.CmdDelete, &f.CmdPAdd,
          &f.CmdpEdit, &f.CmdpDelete, &f.CmdRate, &f.CmdTax, &f.cmdSearch, &f.CmdPrint, &f.CmdClose})
        if (b->Enabled()) on.push_back(b->Name());
    return on;
}

}  // namespace

TEST(ProductCodes, TheRunStartsAtTheLowestAndWrapsAfterTheLast) {
    // Both ends are included, so run(0, 99) holds 100 serials and leaves no two-digit number free.
    const auto run = [](long from, long to) {
        std::vector<long> v;
        for (long i = from; i <= to; ++i) v.push_back(i);
        return v;
    };
    struct Case {
        std::vector<long> serials;
        int digits;
        std::string code;
    };
    // The search starts at the lowest serial in use: {1, 2, 4} gives 03, but {3, 4} gives 05 and
    // does not go back to 01. The digits set both the padding and the wrap: after 99 comes 00 with
    // two digits, after 999 comes 000 with three. With 0 to 99 all in use the answer is still 00,
    // so a result is not proof that the code is free.
    const std::vector<Case> cases{
        {{}, 2, "01"},         {{1, 2, 4}, 2, "03"}, {{3, 4}, 2, "05"},       {run(1, 99), 2, "00"},
        {run(0, 99), 2, "00"}, {{}, 3, "001"},       {run(1, 999), 3, "000"}, {{7, 9}, 3, "008"},
    };
    for (const Case& c : cases) EXPECT_EQ(NextSerial(c.serials, c.digits), c.code) << c.serials.size();
}

TEST_F(ProductTree, AnEmptyCompanyShowsNoTreeAndOnlyTheFourButtonsThatNeedNone) {
    auto& f = Open();
    EXPECT_FALSE(f.TView1.Enabled());
    // Not even the root node G is made when there is no main group.
    EXPECT_EQ(f.TView1.Nodes.Count(), 0);
    EXPECT_EQ(f.lblMnGr.Caption(), "Total Main Groups = 0");
    EXPECT_EQ(f.lblSubGr.Caption(), "Total Sub Groups = 0");
    EXPECT_EQ(f.lblPrd.Caption(), "Total Products = 0");
    EXPECT_EQ(Enabled(f), (std::vector<std::string>{"CmdMAdd", "cmdSearch", "CmdPrint", "CmdClose"}));
}

TEST_F(ProductTree, TheTreeHoldsEachLevelInNameOrderWithItsCounts) {
    // Groups and products are inserted against their name order, Steel before Brass and Rod 8mm
    // before Rod 6mm, so a tree sorted by id would fail the test.
    const long steel = Main("Steel", "01"), brass = Main("Brass", "02");
    const long rods = Sub(steel, "Rods", "0101"), bars = Sub(steel, "Bars", "0102");
    Sub(brass, "Sheets", "0201");
    const long p1 = Product(rods, "Rod 8mm"), p2 = Product(rods, "Rod 6mm");
    Product(bars, "Bar 10");
    // This main group belongs to company 2. It must be missing both from the count of main groups
    // and from the keys below.
    co.exec(kMst, "Insert into PrdGrpMn (PrdGrpMnId, NewID, PrdGrpMnName) values (99, 2, 'Other company')");
    auto& f = Open();
    EXPECT_EQ(f.lblMnGr.Caption(), "Total Main Groups = 2");
    EXPECT_EQ(f.lblSubGr.Caption(), "Total Sub Groups = 3");
    EXPECT_EQ(f.lblPrd.Caption(), "Total Products = 3");
    std::vector<std::string> keys;
    for (int i = 1; i <= f.TView1.Nodes.Count(); ++i) keys.push_back(f.TView1.Nodes(i).Key());
    // Read by index from 1, the nodes run depth first: a group is followed by its whole branch
    // before the next group starts. 'S3' is Sheets, the third sub group made, and 'P3' is Bar 10,
    // the third product.
    EXPECT_EQ(keys, (std::vector<std::string>{"G", NodeKey('G', brass), "'S3'", NodeKey('G', steel),
                                              NodeKey('S', bars), "'P3'", NodeKey('S', rods),
                                              NodeKey('P', p2), NodeKey('P', p1)}));
    // NodeKind and NodeId take a key apart again. The root's key is the bare letter G, without an
    // id, and yields an empty kind, so it is not mistaken for a main group.
    EXPECT_EQ(NodeKind("'P305'"), "P");
    EXPECT_EQ(NodeId("'P305'"), 305);
    EXPECT_EQ(NodeKind("G"), "");

    // Going down the tree, the Add buttons of the levels above stay on, while Edit and Delete are
    // on only for the level of the selected node. Rate and Tax need a product.
    const std::map<std::string, std::vector<std::string>> states{
        {"G", {"CmdMAdd"}},
        {NodeKey('G', steel), {"CmdMAdd", "CmdMEdit", "CmdMDelete", "CmdAdd"}},
        {NodeKey('S', rods), {"CmdMAdd", "CmdAdd", "CmdEdit", "CmdDelete", "CmdPAdd"}},
        {NodeKey('P', p1), {"CmdMAdd", "CmdAdd", "CmdPAdd", "CmdpEdit", "CmdpDelete", "CmdRate", "CmdTax"}},
    };
    for (const auto& [key, on] : states) {
        user.pick(f.TView1.Nodes(key));
        auto expected = on;
        for (const char* always : {"cmdSearch", "CmdPrint", "CmdClose"}) expected.push_back(always);
        auto shown = Enabled(f);
        // Enabled() answers in button order and the expected names are grouped by node, so both
        // lists are sorted before they are compared.
        std::sort(shown.begin(), shown.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(shown, expected) << key;
    }
}

TEST_F(ProductTree, ProductCodesFollowTheirSubGroupCode) {
    const long s = Sub(Main("Steel", "01"), "Rods", "0101");
    // With no product code under 0101 yet, the serial starts at 001 and is appended to the sub
    // group's code.
    EXPECT_EQ(NextProductCode(Ctx().cnMst, 1, "0101"), "0101001");
    // All three products are put in the same sub group, one of them with a code that begins with
    // 0102. This shows that the serial is counted by the beginning of the code and not by the
    // group the product hangs under.
    for (const char* code : {"0101004", "0101005", "0102001"})
        co.exec(kMst, "Update PrdMst set PrdCode = ? where PrdId = ?", {code, Product(s, code)});
    // Serials 004 and 005 are in use, so the run starts at 4 and the next is 006. For 0102 only
    // 001 is in use, which gives 002.
    EXPECT_EQ(NextProductCode(Ctx().cnMst, 1, "0101"), "0101006");
    EXPECT_EQ(NextProductCode(Ctx().cnMst, 1, "0102"), "0102002");
}

TEST_F(ProductTree, MainGroupCodesFillTheFirstGapAfterTheLowest) {
    struct Case {
        std::vector<std::string> codes;
        std::string next;
    };
    // The list runs from 00 to 99, with a zero put before the single digits. upTo99 leaves out its
    // first entry, 00.
    std::vector<std::string> all;
    for (int i = 0; i < 100; ++i) all.push_back((i < 10 ? "0" : "") + std::to_string(i));
    std::vector<std::string> upTo99(all.begin() + 1, all.end());
    // The order of the cases matters: the last one leaves main groups 01 to 99 in the table, and
    // the refused save below builds on them.
    const std::vector<Case> cases{
        {{"01", "02", "04"}, "03"}, {{"03", "04"}, "05"}, {{}, "01"}, {upTo99, "00"}};
    for (const Case& c : cases) {
        co.exec(kMst, "Delete from PrdGrpMn");
        for (const auto& code : c.codes) Main("G" + code, code);
        EXPECT_EQ(NextMainCode(Ctx().cnMst, 1), c.next);
    }
    // Every code used: the proposed one is taken and the save refused.
    Main("G00", "00");
    auto& f = Open();
    // The proposed code wraps to 00 although 00 is in use, so it is the check at saving that keeps
    // codes unique. AddMain then leaves the window by Cancel.
    co.expectMsg("This Code already exists.");
    AddMain(f, "One too many", "00");
    EXPECT_EQ(co.count(kMst, "select count(*) from PrdGrpMn"), 100);
}

TEST_F(ProductTree, SubGroupCodesCountWithinTheirMainCode) {
    const long seven = Main("Seven", "07");
    const long eight = Main("Eight", "08");
    Sub(eight, "Eight one", "0801");
    Sub(eight, "Eight two", "0802");
    auto& f = Open();
    // The first pass must propose 0701 although 0801 and 0802 exist. The second finds the 0701
    // just saved and must propose 0702.
    for (const std::string expect : {"0701", "0702"}) {
        user.pick(At(f, 'G', seven));
        // Capturing expect by reference is enough, because the window opens and closes within the
        // click on CmdAdd, before this pass of the loop ends.
        dialogs.onModal("frmAddPrdGrp", [&](Form& w) {
            auto& g = dynamic_cast<frmAddPrdGrp&>(w);
            EXPECT_EQ(g.txtCode.Text(), expect);
            EXPECT_EQ(g.CboGroup.Text(), "Seven");
            user.type(g.TxtName, "Sub " + expect);
            user.click(g.CmdSave);
        });
        user.click(f.CmdAdd);
    }
    EXPECT_EQ(co.count(kMst, "select count(*) from PrdGrpMst where PrdGrpMnId = ? and PrdGrpCode like '07%'",
                       {seven}),
              2);
    // Two sub groups of Eight and two of Seven make 4. The label also shows that the tree window
    // counted again after the saves.
    EXPECT_EQ(f.lblSubGr.Caption(), "Total Sub Groups = 4");
}

TEST_F(ProductTree, GroupNamesAreUniqueTrimmedAndWithoutRegardToCase) {
    const long m = Main("Steel", "01");
    Sub(m, "Rods", "0101");
    const long brass = Main("Brass", "02");
    auto& f = Open();
    co.expectMsg("This name already exists.");
    // The spaces around the name and its small letters must not hide that it is the Steel already
    // stored.
    AddMain(f, "  steel ");
    EXPECT_EQ(co.count(kMst, "select count(*) from PrdGrpMn"), 2);

    // A sub group name is taken across main groups; long texts are cut.
    user.pick(At(f, 'G', brass));
    // One opening of the window serves two saves. The first is refused and leaves it open, so the
    // name can be replaced and saved again.
    dialogs.onModal("frmAddPrdGrp", [&](Form& w) {
        auto& g = dynamic_cast<frmAddPrdGrp&>(w);
        // Rods stands under Steel while the new sub group goes under Brass, yet RODS is refused.
        co.expectMsg("This name already exists.");
        user.type(g.TxtName, "RODS");
        user.click(g.CmdSave);
        g.TxtName.SetText(std::string(250, 'x'));
        g.TxtRemark.SetText(std::string(60, 'r'));
        user.click(g.CmdSave);
    });
    user.click(f.CmdAdd);
    // The name of 250 characters is stored with 200 and the remark of 60 with 50.
    EXPECT_EQ(co.value(kMst,
                       "select length(PrdGrpName) || '/' || length(PrdGrpRmk) from PrdGrpMst where "
                       "PrdGrpMnId = ?",
                       {brass})
                  .ToString(),
              "200/50");

    // On edit the row's own name does not count; Escape leaves without a rebuild.
    user.pick(At(f, 'G', m));
    dialogs.onModal("FrmMGroupAddMaster", [&](Form& w) {
        auto& g = dynamic_cast<FrmMGroupAddMaster&>(w);
        EXPECT_EQ(g.TxtName.Text(), "Steel");
        EXPECT_EQ(g.txtCode.Text(), "01");
        // Apart from case this is the name the row already has, so the save would be refused if
        // the row were compared with itself.
        g.TxtName.SetText("STEEL");
        user.click(g.CmdSave);
    });
    user.click(f.CmdMEdit);
    EXPECT_EQ(co.value(kMst, "select PrdGrpMnName from PrdGrpMn where PrdGrpMnId = ?", {m}).ToString(),
              "STEEL");
    dialogs.onModal("FrmMGroupAddMaster", [&](Form&) { user.press(vbKeyEscape); });
    user.click(f.CmdMAdd);
    EXPECT_FALSE(f.blnAddOk);
}

// A node's kind has to come from its key and not from its caption, so Edit and Delete must work on
// a main group that is called Group.
TEST_F(ProductTree, AMainGroupNamedGroupIsLikeAnyOther) {
    const long g = Main("Group", "01");
    auto& f = Open();
    user.pick(At(f, 'G', g));
    dialogs.onModal("FrmMGroupAddMaster", [&](Form& w) {
        auto& m = dynamic_cast<FrmMGroupAddMaster&>(w);
        m.TxtRemark.SetText("kept");
        user.click(m.CmdSave);
    });
    user.click(f.CmdMEdit);
    EXPECT_EQ(co.value(kMst, "select PrdGrpMnRmk from PrdGrpMn").ToString(), "kept");
    user.pick(At(f, 'G', g));
    co.expectMsg("Are you sure you want to delete?", vbYes);
    user.click(f.CmdMDelete);
    EXPECT_EQ(co.count(kMst, "select count(*) from PrdGrpMn"), 0);
    // The last main group is gone, so the tree is disabled just as for an empty company.
    EXPECT_FALSE(f.TView1.Enabled());
}

// Only the refusals are expected here, not the question whether to delete. Steel is held by its
// sub group Rods, and Rods by its product.
TEST_F(ProductTree, AGroupThatHoldsRowsIsRefusedBeforeAnyQuestion) {
    const long m = Main("Steel", "01");
    const long s = Sub(m, "Rods", "0101");
    Product(s, "Rod");
    auto& f = Open();
    user.pick(At(f, 'G', m));
    co.expectMsg(" There are some Sub Group under these Group, therefore it can't be delete");
    user.click(f.CmdMDelete);
    user.pick(At(f, 'S', s));
    co.expectMsg(" There are some Product under these Group, therefore it can't be delete");
    user.click(f.CmdDelete);
    EXPECT_EQ(co.count(kMst, "select count(*) from PrdGrpMst"), 1);
    EXPECT_EQ(co.count(kMst, "select count(*) from PrdGrpMn"), 1);
}

TEST_F(ProductTree, AfterASubGroupIsDeletedTheKindMustBeChosenAgain) {
    const long m = Main("Steel", "01");
    const long s = Sub(m, "Rods", "0101");
    auto& f = Open();
    user.pick(At(f, 'S', s));
    co.expectMsg("Are you sure you want to delete?", vbYes);
    user.click(f.CmdDelete);
    // The addresses are compared: after the delete the selected node must be the very node that
    // the parent's key finds.
    EXPECT_EQ(f.TView1.SelectedItem(), &At(f, 'G', m));
    EXPECT_TRUE(f.CmdMEdit.Enabled());
    // Selecting the parent does not count as choosing it. CmdMEdit is enabled, but its click is
    // answered with this message until the user picks the node.
    co.expectMsg("Select Main Group For Edit");
    user.click(f.CmdMEdit);
    // Picking the node that is already selected is enough to make Edit open its window.
    user.pick(At(f, 'G', m));
    dialogs.onModal("FrmMGroupAddMaster",
                    [&](Form& w) { user.click(dynamic_cast<FrmMGroupAddMaster&>(w).CmdCancel); });
    user.click(f.CmdMEdit);
}

TEST_F(ProductTree, AProductUsedInAnyYearStays) {
    const long s = Sub(Main("Steel", "01"), "Rods", "0101");
    const long used = Product(s, "Used rod");
    // The sale is written to the earlier year only. The open year knows nothing of the product, so
    // a check of that year alone would let the delete through.
    const std::string earlier = AddEarlierYear();
    co.exec(earlier, "Insert into SP (SPId, NewId, OldId) values (1, 1, 2)");
    co.exec(earlier, "Insert into SPDet (SPDetId, SPId, PrdId) values (1, 1, ?)", {used});
    auto& f = Open();
    user.pick(At(f, 'P', used));
    co.expectMsg("There are some transactions for this product, therefore it can not be deleted.");
    user.click(f.CmdpDelete);
    EXPECT_EQ(co.count(kMst, "select count(*) from PrdMst where PrdId = ?", {used}), 1);

    // Stock lines and the opening stock of the open year count as well.
    const long stocked = Product(s, "Stocked rod");
    co.exec(kTrn, "Insert into OpStk (OpStkId, NewID, OldId, PrdId) values (1, 1, 1, ?)", {stocked});
    // This product was added after the window had opened, so the tree must be filled again before
    // its node can be picked.
    f.PopTView();
    user.pick(At(f, 'P', stocked));
    co.expectMsg("There are some transactions for this product, therefore it can not be deleted.");
    user.click(f.CmdpDelete);
    EXPECT_EQ(co.count(kMst, "select count(*) from PrdMst where PrdId = ?", {stocked}), 1);
}

// The check needs an answer from the files of all years. When one cannot be read, use of the
// product cannot be ruled out, and the delete stops before its question.
TEST_F(ProductTree, AYearFileThatCannotBeReadDeletesNothing) {
    const long s = Sub(Main("Steel", "01"), "Rods", "0101");
    const long p = Product(s, "Rod");
    for (const std::string name : {"Gone.sdb", "../M1.sdb", "M1.sdb"}) {
        // Each pass lists one other file as year 2, so the row of the pass before has to go first.
        co.exec(kSys, "Delete from OldMst where OldId = 2");
        co.exec(kSys,
                "Insert into OldMst (OldId, NewId, OldFrDt, OldToDt, DbName) values (2, 1, '2003-04-01', "
                "'2004-03-31', ?)",
                {name});
        auto& f = Open();
        user.pick(At(f, 'P', p));
        // The message repeats the name exactly as it is stored, folder part included.
        co.expectMsg("File " + name + " not found");
        user.click(f.CmdpDelete);
        EXPECT_EQ(co.count(kMst, "select count(*) from PrdMst where PrdId = ?", {p}), 1) << name;
    }
}

TEST_F(ProductTree, AnUnusedProductGoesWithItsDetailsAndItsIdIsNotGivenAgain) {
    const long s = Sub(Main("Steel", "01"), "Rods", "0101");
    const long keep = Product(s, "Kept rod");
    const long p = Product(s, "Spare rod");
    co.exec(kMst, "Insert into PrdDetFld (PrdDetFldId, PrdId, PrdFldId) values (1, ?, 1)", {p});
    co.exec(kMst, "Insert into PrdSource (PrdSourceId, PrdId, ActId) values (1, ?, 31)", {p});
    co.exec(kMst,
            "Insert into PrdTax (PrdTaxId, NewID, PrdId, PrdTaxDate, TaxId, PrdTaxRate) values (1, 1, ?, "
            "'2024-04-01', 2, 4)",
            {p});
    // The earlier year can be read and does not use the product, so the check has to pass for both
    // years before the question comes.
    AddEarlierYear();
    auto& f = Open();
    user.pick(At(f, 'P', p));
    co.expectMsg("Are you sure you want to delete?", vbYes);
    user.click(f.CmdpDelete);
    EXPECT_EQ(co.count(kMst, "select count(*) from PrdMst where PrdId = ?", {p}), 0);
    EXPECT_EQ(co.count(kMst, "select count(*) from PrdDetFld"), 0);
    EXPECT_EQ(co.count(kMst, "select count(*) from PrdSource"), 0);
    // The tax row outlives its product: the delete clears PrdDetFld and PrdSource but leaves
    // PrdTax alone.
    EXPECT_EQ(co.count(kMst, "select count(*) from PrdTax"), 1);
    // The selection moves up to the sub group that held the product, and the remembered kind is
    // emptied, so a node must be picked again before the next Edit or Delete.
    EXPECT_EQ(f.TView1.SelectedItem(), &At(f, 'S', s));
    EXPECT_EQ(f.RememberedKind(), "");
    EXPECT_TRUE(f.TView1.Nodes.Find(NodeKey('P', keep)));
    // The deleted product had the highest id. Taking the highest id left in the table plus one
    // would hand out the same number again.
    EXPECT_GT(co.addProduct("New rod"), p);
}

TEST_F(ProductTree, EditTaxAndRateAskThePasswordAndDeleteDoesNot) {
    const long s = Sub(Main("Steel", "01"), "Rods", "0101");
    const long p = Product(s, "Rod");
    auto& f = Open();
    user.pick(At(f, 'P', p));
    // Each button is clicked twice: a wrong password brings only the message, the right one opens
    // the window.
    for (CommandButton* b : {&f.CmdpEdit, &f.CmdTax, &f.CmdRate}) {
        AnswerPassword("wrong");
        co.expectMsg("Sorry your passward for Edit / Delete is not correct!");
        user.click(*b);
        AnswerPassword();
        // Cleared so that the id checked below can only have been set by this click.
        f.intId = 0;
        std::string opened;
        // All three names get a handler, and the one that runs leaves its name in opened. The test
        // asks that a window opens, not which one belongs to which button.
        for (const char* name : {"FrmProductAddMaster", "frmPrdTax", "frmPrdRate"})
            dialogs.onModal(name, [&opened, name](Form& w) {
                opened = name;
                w.Unload();
            });
        user.click(*b);
        EXPECT_FALSE(opened.empty()) << b->Name();
        EXPECT_EQ(f.intId, p);
    }
    // No password answer is prepared, so the question must follow the click directly. The No
    // leaves the product in place.
    co.expectMsg("Are you sure you want to delete?", vbNo);
    user.click(f.CmdpDelete);
}

TEST_F(ProductTree, ASearchedProductIsSelectedUnderItsGroups) {
    const long m = Main("Steel", "01");
    const long s = Sub(m, "Rods", "0101");
    Product(s, "Rod A");
    // Ids are not held to 16 bits.
    const long p = 40000;
    co.exec(kMst, "Update PrdMst set PrdId = ? where PrdId = ?", {p, Product(s, "Rod B")});
    auto& f = Open();
    // The search window hands its choice over through lngSelPrdId in the shared context. The
    // handler plays the user's part by setting it and closing the window.
    dialogs.onModal("frmSrchPrdAll", [&](Form& w) {
        Ctx().lngSelPrdId = static_cast<std::int32_t>(p);
        w.Unload();
    });
    user.click(f.cmdSearch);
    // Stops the test here if nothing is selected, since the next line goes through the pointer.
    ASSERT_NE(f.TView1.SelectedItem(), nullptr);
    EXPECT_EQ(f.TView1.SelectedItem()->Key(), NodeKey('P', p));
    EXPECT_TRUE(At(f, 'S', s).Expanded());
    EXPECT_TRUE(At(f, 'G', m).Expanded());
}

TEST_F(ProductTree, EscapeAsksBeforeTheWindowCloses) {
    auto& f = Open();
    // Escape and CmdClose lead to the same question. No keeps the window on the screen, Yes
    // unloads it.
    co.expectMsg("Are you sure to Quit?", vbNo);
    user.press(vbKeyEscape);
    EXPECT_TRUE(f.Visible());
    co.expectMsg("Are you sure to Quit?", vbYes);
    user.click(f.CmdClose);
    EXPECT_FALSE(f.Loaded());
}

// A statement that fails midway takes back what the delete had done.
TEST_F(ProductTree, AFailedProductDeleteLeavesEveryRow) {
    const long s = Sub(Main("Steel", "01"), "Rods", "0101");
    const long p = Product(s, "Rod");
    co.exec(kMst, "Insert into PrdDetFld (PrdDetFldId, PrdId, PrdFldId) values (1, ?, 1)", {p});
    // Without this table the delete fails after the user has said Yes, so the question comes first
    // and the database's error second.
    co.exec(kMst, "Drop table PrdSource");
    auto& f = Open();
    user.pick(At(f, 'P', p));
    co.expectMsg("Are you sure you want to delete?", vbYes);
    co.expectMsgContaining(testing_support::MissingTableWords("PrdSource"));
    user.click(f.CmdpDelete);
    // The detail row and the product must both still be there, and the tree must still show the
    // product's node.
    EXPECT_EQ(co.count(kMst, "select count(*) from PrdDetFld"), 1);
    EXPECT_EQ(co.count(kMst, "select count(*) from PrdMst where PrdId = ?", {p}), 1);
    EXPECT_TRUE(f.TView1.Nodes.Find(NodeKey('P', p)));
}
