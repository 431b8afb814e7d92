// The product searches: the criteria of the name and code boxes, the three
// windows' results per way of closing, and the searches on all fields.
#include <array>

#include "masters/FrmProductMaster.h"
#include "masters/ProductSearch.h"
#include "masters/frmSrchPrd.h"
#include "shell/WorkingContext.h"
#include "tests/masters/InMasters.h"

using namespace masters;

using namespace ui;

namespace {

// Checks the product searches at two levels: the criterion and the query called directly, and the
// three search windows driven by simulated keys and clicks. Tests seed products, classifications
// and field values through the small insert helpers, run a search and compare the names listed, in
// order. The windows hand their choice back through the shared context, in lngSelPrdId and, for
// the multiple choice, strSelPrdIds. Those values outlast a window, so tests set them to something
// recognisable before checking what closing does.
class ProductSearch : public InMasters {
protected:
    // Ids count up from 1 in each test. Entries left out of parts are 0, which means no
    // classification at that place: {black, 0, mm10} fills the first and the third.
    long Product(const std::string& code, const std::string& name, std::array<long, 5> parts = {}) {
        co.exec(kMst,
                "Insert into PrdMst (PrdId, NewID, PrdName, PrdCode, PrdId1, PrdId2, PrdId3, PrdId4, PrdId5) "
                "values "
                "(?, 1, ?, ?, ?, ?, ?, ?, ?)",
                {++lastPrd_, name, code, parts[0], parts[1], parts[2], parts[3], parts[4]});
        return lastPrd_;
    }
    // Each classification has its own table, so the number goes into the table and column names
    // and must be 1 to 5. All five share one counter, so no two values have the same id and a
    // match in the wrong column cannot look right.
    long Part(int part, const std::string& name) {
        const std::string n = std::to_string(part);
        co.exec(kMst,
                "Insert into PrdMst" + n + " (PrdId" + n + ", NewID, PrdName" + n + ") values (?, 1, ?)",
                {++lastPart_, name});
        return lastPart_;
    }
    void FieldValue(long prdId, long fieldId, const std::string& value) {
        co.exec(kMst, "Insert into PrdDetFld (PrdDetFldId, PrdId, PrdFldId, PrdFldVal) values (?, ?, ?, ?)",
                {++lastDetFld_, prdId, fieldId, value});
    }

    static std::vector<std::string> Names(const ListView& list) {
        std::vector<std::string> names;
        // List items count from 1, and SubItems(1) is the column after the code, which is the
        // item's own text.
        for (int i = 1; i <= list.ListItems.Count(); ++i) names.push_back(list.ListItems(i).SubItems(1));
        return names;
    }
    static std::vector<std::string> Names(const std::vector<ProductRow>& rows) {
        std::vector<std::string> names;
        for (const ProductRow& r : rows) names.push_back(r.name);
        return names;
    }
    // The column in the criterion and the field searched must go together, so both are taken from
    // the same argument.
    std::vector<std::string> ByName(const std::string& typed, SearchField field = SearchField::Name) {
        return Names(
            SearchByName(Ctx().cnMst, 1, field,
                         BuildNameCriterion(field == SearchField::Name ? "PrdName" : "PrdCode", typed)));
    }

    long lastPrd_ = 0, lastPart_ = 0, lastDetFld_ = 100;
};

using V = std::vector<std::string>;

}  // namespace

TEST_F(ProductSearch, CriteriaOfTheNameAndCodeBoxes) {
    Product("0101001", "Rod");
    Product("0101002", "Brown Rope");
    Product("0102001", "Screw");
    Product("0102002", "AB");
    Product("0201001", "ABC");
    Product("0201002", "Green Pipe");
    Product("0202001", "sheet");
    Product("0202002", "Hex O'Ring");
    co.exec(
        kMst,
        "Insert into PrdMst (PrdId, NewID, PrdName, PrdCode) values (90, 2, 'Rod of another company', '9')");
    // Sorted without regard to case, which puts "sheet" after "Screw". The product of company 2
    // must not turn up in any result.
    const V all{"AB", "ABC", "Brown Rope", "Green Pipe", "Hex O'Ring", "Rod", "Screw", "sheet"};
    const struct {
        const char* typed;
        V names;
    } cases[] = {
        {"", all},
        {"*", all},
        {"??", all},
        {"*ro", {"Brown Rope", "Rod"}},
        {"ro", {"Rod"}},
        {"??ee", {"Green Pipe", "sheet"}},
        {"ab", {"AB", "ABC"}},
        // The trailing blank counts in the length compared: only "AB" itself.
        {"ab ", {"AB"}},
        // An apostrophe that got past the keys is searched for like any character.
        {"*o'r", {"Hex O'Ring"}},
        {"*'", {"Hex O'Ring"}},
    };
    for (const auto& c : cases) EXPECT_EQ(ByName(c.typed), c.names) << '"' << c.typed << '"';

    // A "?" counts only in front of the text; after a letter the criterion is marked invalid.
    EXPECT_FALSE(BuildNameCriterion("PrdName", "a?b").valid);
    EXPECT_FALSE(BuildNameCriterion("PrdName", "?a?").valid);
    // Code searches list in code order.
    EXPECT_EQ(ByName("02", SearchField::Code), (V{"ABC", "Green Pipe", "sheet", "Hex O'Ring"}));
    // Skipping two characters compares the third and fourth digits: 0102001, 0102002, 0202001 and
    // 0202002 have 02 there.
    EXPECT_EQ(ByName("??02", SearchField::Code), (V{"Screw", "AB", "sheet", "Hex O'Ring"}));
}

TEST_F(ProductSearch, TheTypingRuleRefusesMisplacedWildcards) {
    auto& f = co.open<frmSrchPrd>();
    const struct {
        const char* keys;
        const char* shown;
    } cases[] = {
        {"*ro", "*ro"},   {"ro*", "ro"}, {"?*", "?"},    {"*?", "*"},
        {"??ee", "??ee"}, {"a'b", "ab"}, {"a?b", "a?b"},
    };
    // Refused keys are dropped and the rest stays: a star is taken only as the first character and
    // does not mix with "?". "a?b" can be typed, and is refused later when the search is started.
    for (const auto& c : cases) {
        f.txtPrdName.SetText("");
        user.type(f.txtPrdName, c.keys);
        EXPECT_EQ(f.txtPrdName.Text(), c.shown) << c.keys;
    }
    // Text pasted before the star leaves only Backspace and Enter.
    f.txtPrdName.SetText("ab*c");
    user.type(f.txtPrdName, "d");
    EXPECT_EQ(f.txtPrdName.Text(), "ab*c");
    // Removing the character behind the star works, so the user can get out of a text that accepts
    // no other letters.
    user.press(vbKeyBack);
    EXPECT_EQ(f.txtPrdName.Text(), "ab*");
}

TEST_F(ProductSearch, OneProductIsChosenByOkOrEnterAndNoneByCancel) {
    const long rod = Product("1", "Rod");
    const long rope = Product("2", "Brown Rope");
    Product("3", "Screw");
    auto& c = Ctx();

    // Enter in the box searches and moves to the list; Enter there chooses.
    auto& f = co.open<frmSrchPrd>();
    EXPECT_EQ(f.Caption(), "Search Product");
    user.type(f.txtPrdName, "*ro");
    user.press(vbKeyReturn);
    EXPECT_EQ(Names(f.lvwPrd), (V{"Brown Rope", "Rod"}));
    EXPECT_EQ(ActiveControl(), &f.lvwPrd);
    // The list opens on its first row, "Brown Rope", so one step down reaches "Rod".
    user.press(vbKeyDown);
    user.press(vbKeyReturn);
    EXPECT_FALSE(f.Loaded());
    EXPECT_EQ(c.lngSelPrdId, rod);

    // A double click does nothing; Ok takes the highlighted row.
    auto& g = co.open<frmSrchPrd>();
    user.type(g.txtPrdName, "*ro");
    user.press(vbKeyReturn);
    user.dblClick(g.lvwPrd);
    EXPECT_TRUE(g.Loaded());
    // The id is still the one chosen in the window before, which shows that the double click wrote
    // nothing.
    EXPECT_EQ(c.lngSelPrdId, rod);
    // The highlight was not moved, so Ok takes the first row.
    user.click(g.cmdOk);
    EXPECT_EQ(c.lngSelPrdId, rope);

    // A "?" after a letter is refused: the focus and the list stay.
    auto& h = co.open<frmSrchPrd>();
    user.type(h.txtPrdName, "*ro");
    user.press(vbKeyReturn);
    h.txtPrdName.SetText("");
    co.expectMsg("Selection Criteria string is not correct.");
    user.type(h.txtPrdName, "a?b");
    user.press(vbKeyReturn);
    EXPECT_EQ(ActiveControl(), &h.txtPrdName);
    EXPECT_EQ(Names(h.lvwPrd), (V{"Brown Rope", "Rod"}));

    // Cancel and Escape give 0, and so does the close box.
    user.press(vbKeyEscape);
    EXPECT_FALSE(h.Loaded());
    EXPECT_EQ(c.lngSelPrdId, 0);
    for (int way = 0; way < 2; ++way) {
        // A value other than 0 is put in first, so that the 0 checked below must come from closing
        // the window.
        c.lngSelPrdId = 7;
        auto& w = co.open<frmSrchPrd>();
        if (way == 0)
            user.click(w.cmdCancel);
        else
            user.close(w);
        EXPECT_FALSE(w.Loaded());
        EXPECT_EQ(c.lngSelPrdId, 0) << way;
    }
}

TEST_F(ProductSearch, TheCodeSearchKeepsTheOrderOfAClickedHeading) {
    Product("1", "Zinc Rod");
    Product("2", "Alloy Rod");
    auto& f = co.open<frmSrchPrd>();
    // The second option moves the search to the code box and switches the name box off.
    user.click(f.optPrdSel(1));
    EXPECT_FALSE(f.txtPrdName.Enabled());
    user.type(f.txtPrdCode, "*");
    user.press(vbKeyReturn);
    EXPECT_EQ(Names(f.lvwPrd), (V{"Zinc Rod", "Alloy Rod"}));
    // Column 2 is the name. The first search came in code order, 1 then 2; after this click the
    // rows stand by name, and the repeated search must keep that.
    user.clickColumn(f.lvwPrd, 2);
    // The click took the focus to the list, and Enter starts a search only from the box.
    user.focus(f.txtPrdCode);
    user.press(vbKeyReturn);
    EXPECT_EQ(Names(f.lvwPrd), (V{"Alloy Rod", "Zinc Rod"}));
}

TEST_F(ProductSearch, ClassificationsListProductsHavingAnyOfThem) {
    const long bright = Part(1, "Bright"), black = Part(1, "Black");
    const long mm10 = Part(3, "10 mm");
    Product("A1", "Bright Bar", {bright});
    Product("B1", "Black Bar 10", {black, 0, mm10});
    Product("C1", "Black Bar 12", {black});
    auto& f = co.open<frmSrchPrdAll>();
    EXPECT_EQ(f.lbl1.Caption(), "Classification 1");
    // Nothing is listed yet, so there is no product for Ok to take.
    EXPECT_FALSE(f.cmdOk.Enabled());

    // Show before any choice lists every product.
    user.click(f.cmdShow1);
    EXPECT_EQ(Names(f.lvwPrd), (V{"Black Bar 10", "Black Bar 12", "Bright Bar"}));

    // The trailing blank and the different case still find their values. A product needs just one
    // of the two: "Bright Bar" has the first, "Black Bar 10" the third, and "Black Bar 12" has
    // neither.
    user.type(f.cmbPrd1, "bright ");
    user.type(f.cmbPrd3, "10 MM");
    user.click(f.cmdShow1);
    EXPECT_EQ(Names(f.lvwPrd), (V{"Black Bar 10", "Bright Bar"}));

    // An unknown text keeps the focus; cleared again, Show is off.
    co.expectMsg("Classification 2 not found.");
    user.type(f.cmbPrd2, "Nothing");
    user.press(vbKeyTab);
    EXPECT_EQ(ActiveControl(), &f.cmbPrd2);
    f.cmbPrd2.SetText("");
    // SetText alone does not make a box take its new text. Each box is therefore entered and then
    // left, the last one by moving on to box 4.
    for (ComboBox* c : {&f.cmbPrd1, &f.cmbPrd3}) {
        c->SetText("");
        user.focus(*c);
    }
    user.focus(f.cmbPrd4);
    EXPECT_FALSE(f.cmdShow1.Enabled());
}

TEST_F(ProductSearch, WithoutACaptionsRowTheLabelsKeepTheirNames) {
    co.exec(kMst, "Delete from PrdCaption");
    auto& f = co.open<frmSrchPrdAll>();
    // The labels run from 1 to 5, and without a stored row they show the captions of the form
    // itself.
    EXPECT_EQ((V{f.lbl1.Caption(), f.lbl2.Caption(), f.lbl3.Caption(), f.lbl4.Caption(), f.lbl5.Caption()}),
              (V{"Unit", "Type", "Min Level", "Record", "Max Level"}));
}

TEST_F(ProductSearch, ExtraFieldValuesMatchInAnyCaseButUntrimmed) {
    const long rack = Product("1", "Rack Bolt");
    const long spaced = Product("2", "Spaced Bolt");
    Product("3", "Bare Bolt");
    // Fields 1 (Location) and 3 (Length) of the delivered ones.
    FieldValue(rack, 1, "Shelf A");
    FieldValue(rack, 3, "10");
    // The blank at the end is the difference under test: the search below must not find this value
    // for "shelf a".
    FieldValue(spaced, 1, "Shelf A ");
    auto& f = co.open<frmSrchPrdAll>();
    ASSERT_GE(f.Fg.Rows(), 3);
    EXPECT_EQ(f.Fg.TextMatrix(1, ProductSearchWindow::colField), "Location");
    EXPECT_EQ(f.Fg.TextMatrix(2, ProductSearchWindow::colField), "Length");

    // No value: one row per extra-field value; products without any are not listed.
    user.click(f.cmdShow2);
    // "Rack Bolt" has values in two fields and appears twice; "Bare Bolt" has none and is missing.
    EXPECT_EQ(Names(f.lvwPrd), (V{"Rack Bolt", "Rack Bolt", "Spaced Bolt"}));

    user.cell(f.Fg, 1, ProductSearchWindow::colValue);
    user.keys("shelf a\r");
    user.cell(f.Fg, 2, ProductSearchWindow::colValue);
    user.keys("10\r");
    // Enter on the grid moves on to its Show.
    user.press(vbKeyReturn);
    EXPECT_EQ(ActiveControl(), &f.cmdShow2);
    user.click(f.cmdShow2);
    // One row for each value that matches, 'Shelf A' and '10', so the same product is listed
    // twice. "Spaced Bolt" fails on its trailing blank.
    EXPECT_EQ(Names(f.lvwPrd), (V{"Rack Bolt", "Rack Bolt"}));

    // A value with an apostrophe is only a value.
    f.Fg.SetTextMatrix(1, ProductSearchWindow::colValue, "x' or 'a'='a");
    f.Fg.SetTextMatrix(2, ProductSearchWindow::colValue, "");
    user.click(f.cmdShow2);
    // If the text were read as part of the query, its last comparison would be true and every
    // value would be listed; as a plain value it matches nothing.
    EXPECT_EQ(f.lvwPrd.ListItems.Count(), 0);
    // An empty result also clears the current product, so Ok has nothing left to hand back.
    EXPECT_EQ(f.CurrentProduct(), 0);
    EXPECT_FALSE(f.cmdOk.Enabled());
}

TEST_F(ProductSearch, ASupplierIsFoundByNameOrCodeAndMustBeOfAPartyGroup) {
    const long shah = co.addAccount("Shah Traders", 4);
    co.exec(kMst, "Update ActMst set ActUsrCode1 = 'ST1' where ActId = ?", {shah});
    // Accounts of group 6 are not offered as a source, while those of group 4 are.
    co.addAccount("Scrap Sales", 6);
    const long bolt = Product("1", "Bolt");
    Product("2", "Nut");
    co.exec(kMst, "Insert into PrdSource (PrdSourceId, PrdId, ActId) values (1, ?, ?)", {bolt, shah});
    auto& f = co.open<frmSrchPrdAll>();
    bool offered = false;
    for (int i = 0; i < f.cmbPrdSrc.ListCount(); ++i) {
        EXPECT_NE(f.cmbPrdSrc.List(i), "Scrap Sales");
        offered = offered || f.cmbPrdSrc.List(i) == "Shah Traders";
    }
    EXPECT_TRUE(offered);

    user.type(f.cmbPrdSrc, " shah traders");
    // Leaving the box does all the work: it corrects the spelling, fills in the code, keeps the
    // account id in the Tag and runs the search without a click on Show.
    user.press(vbKeyTab);
    EXPECT_EQ(f.cmbPrdSrc.Text(), "Shah Traders");
    EXPECT_EQ(f.txtPrdSrc.Text(), "ST1");
    EXPECT_EQ(f.txtPrdSrc.Tag(), std::to_string(shah));
    EXPECT_EQ(Names(f.lvwPrd), (V{"Bolt"}));

    co.expectMsg("Source Name not found.");
    f.cmbPrdSrc.SetText("");
    user.type(f.cmbPrdSrc, "Scrap Sales");
    user.press(vbKeyTab);
    EXPECT_EQ(ActiveControl(), &f.cmbPrdSrc);
    // The refused name started no search, so the list still shows the result for the earlier
    // source.
    EXPECT_EQ(Names(f.lvwPrd), (V{"Bolt"}));

    // An unknown code lets the focus go and changes nothing.
    f.cmbPrdSrc.SetText("Shah Traders");
    co.expectMsg("Source Code not found.");
    f.txtPrdSrc.SetText("");
    user.type(f.txtPrdSrc, "ZZ");
    user.press(vbKeyTab);
    EXPECT_NE(ActiveControl(), &f.txtPrdSrc);
    // The Tag holds the account the search goes by, and the unknown code leaves it as it was. An
    // unknown name keeps the focus, while an unknown code does not.
    EXPECT_EQ(f.txtPrdSrc.Tag(), std::to_string(shah));
}

TEST_F(ProductSearch, TheCurrentProductMovesOnClicksAndListedKeysOnly) {
    const long a = Product("A1", "Angle");
    const long b = Product("B1", "Beam");
    const long c = Product("C1", "Channel");
    auto& ctx = Ctx();
    auto& f = co.open<frmSrchPrdAll>();
    user.click(f.cmdShow1);
    // A search makes its first row the current product without a click.
    EXPECT_EQ(f.CurrentProduct(), a);
    user.pick(f.lvwPrd.ListItems(2));
    EXPECT_EQ(f.CurrentProduct(), b);
    user.press(vbKeyUp);
    EXPECT_EQ(f.CurrentProduct(), a);
    // A letter jumps the highlight, not the current product.
    user.keys("c");
    EXPECT_EQ(f.lvwPrd.SelectedItem()->Text(), "C1");
    EXPECT_EQ(f.CurrentProduct(), a);
    user.click(f.cmdOk);
    // Ok hands back the current product, Angle, although the highlight stands on Channel after the
    // letter key.
    EXPECT_EQ(ctx.lngSelPrdId, a);

    // Enter and a double click take the highlighted row.
    auto& g = co.open<frmSrchPrdAll>();
    user.click(g.cmdShow1);
    user.focus(g.lvwPrd);
    // The letter moves only the highlight, and Enter then takes Channel, the row under it, where
    // Ok would have taken the current product.
    user.keys("c\r");
    EXPECT_EQ(ctx.lngSelPrdId, c);
    auto& h = co.open<frmSrchPrdAll>();
    user.click(h.cmdShow1);
    user.focus(h.lvwPrd);
    user.keys("b");
    user.dblClick(h.lvwPrd);
    EXPECT_FALSE(h.Loaded());
    EXPECT_EQ(ctx.lngSelPrdId, b);
}

TEST_F(ProductSearch, AProductChosenFromTheHubIsSelectedInTheTree) {
    co.exec(
        kMst,
        "Insert into PrdGrpMn (PrdGrpMnId, NewID, PrdGrpMnName, PrdGrpMnCode) values (1, 1, 'Steel', '01')");
    co.exec(kMst,
            "Insert into PrdGrpMst (PrdGrpId, NewID, PrdGrpMnId, PrdGrpName, PrdGrpCode) values (1, 1, 1, "
            "'Rods', "
            "'0101')");
    const long rod = Product("0101001", "Bright Rod");
    // No condition is needed, as the table holds one product. It has to be in a sub group to have
    // its place in the tree.
    co.exec(kMst, "Update PrdMst set PrdGrpId = 1");
    auto& hub = co.open<FrmProductMaster>();
    // Set up before the click on Search, which does not return until this script has closed the
    // window.
    dialogs.onModal("frmSrchPrdAll", [this](Form& w) {
        auto& f = dynamic_cast<frmSrchPrdAll&>(w);
        user.type(f.txtPrdName, "*rod");
        user.press(vbKeyReturn);
        user.click(f.cmdOk);
    });
    user.click(hub.cmdSearch);
    // The next line reads the selected node, so the test stops here if there is none.
    ASSERT_NE(hub.TView1.SelectedItem(), nullptr);
    EXPECT_EQ(hub.TView1.SelectedItem()->Key(), NodeKey('P', rod));
}

TEST_F(ProductSearch, TheMultiWindowHandsBackTheTickedRowsInListOrder) {
    const long z = Product("001", "Zinc Plate");
    const long a = Product("002", "Angle");
    const long m = Product("003", "Mesh");
    auto& c = Ctx();
    // Joins ids with commas and no blanks, in the order given. Here z, a and m are 1, 2 and 3, so
    // name order gives "2,3,1" and code order "1,2,3".
    const auto ids = [](std::initializer_list<long> l) {
        std::string s;
        for (long id : l) s += (s.empty() ? "" : ",") + std::to_string(id);
        return s;
    };

    // Select All ticks the rows of every search; Ok gives them in list order.
    auto& f = co.open<frmSrchMultiPrd>();
    EXPECT_EQ(f.ChSelAll.Value(), vbUnchecked);
    // Ticked before anything is listed, so the rows can get their ticks only from the search that
    // follows.
    user.tick(f.ChSelAll);
    user.click(f.cmdShow1);
    for (int i = 1; i <= 3; ++i) EXPECT_TRUE(f.lvwPrd.ListItems(i).Checked());
    user.pick(f.lvwPrd.ListItems(3));
    user.click(f.cmdOk);
    EXPECT_EQ(c.strSelPrdIds, ids({a, m, z}));
    // The highlighted row is handed back next to the ticked ones; row 3 by name is "Zinc Plate".
    EXPECT_EQ(c.lngSelPrdId, z);

    // In code order after a click on its heading; a new search drops the ticks.
    auto& g = co.open<frmSrchMultiPrd>();
    user.click(g.cmdShow1);
    user.clickColumn(g.lvwPrd, 1);
    for (int i = 1; i <= 3; ++i) user.check(g.lvwPrd.ListItems(i));
    user.click(g.cmdOk);
    EXPECT_EQ(c.strSelPrdIds, ids({z, a, m}));

    auto& h = co.open<frmSrchMultiPrd>();
    user.click(h.cmdShow1);
    user.check(h.lvwPrd.ListItems(1));
    user.type(h.txtPrdName, "*");
    user.press(vbKeyReturn);
    // Select All is off in this window, so the fresh rows come without ticks, the first one
    // included.
    for (int i = 1; i <= 3; ++i) EXPECT_FALSE(h.lvwPrd.ListItems(i).Checked());
    c.strSelPrdIds = "old";
    user.click(h.cmdOk);
    // Ok with nothing ticked writes an empty list and does not leave the old one.
    EXPECT_EQ(c.strSelPrdIds, "");

    // Cancel and the close box empty both; a double click leaves the list as it was.
    for (int way = 0; way < 2; ++way) {
        auto& k = co.open<frmSrchMultiPrd>();
        c.strSelPrdIds = "old";
        c.lngSelPrdId = 7;
        if (way == 0)
            user.click(k.cmdCancel);
        else
            user.close(k);
        EXPECT_EQ(c.strSelPrdIds, "") << way;
        EXPECT_EQ(c.lngSelPrdId, 0) << way;
    }
    auto& d = co.open<frmSrchMultiPrd>();
    user.click(d.cmdShow1);
    user.check(d.lvwPrd.ListItems(1));
    user.pick(d.lvwPrd.ListItems(2));
    c.strSelPrdIds = "old";
    user.dblClick(d.lvwPrd);
    EXPECT_FALSE(d.Loaded());
    // A double click chooses the one row under it. The tick on row 1 does not count, the list of
    // ids is not touched, and row 2 by name is "Mesh".
    EXPECT_EQ(c.strSelPrdIds, "old");
    EXPECT_EQ(c.lngSelPrdId, m);
}

TEST_F(ProductSearch, EnterInTheMultiGridGoesBetweenARowsCells) {
    auto& f = co.open<frmSrchMultiPrd>();
    user.cell(f.Fg, 1, ProductSearchWindow::colField);
    user.press(vbKeyReturn);
    // Enter goes from the field cell to the value cell and back within the row. It stays in the
    // grid, unlike in the single-choice window, where Enter moves on to Show.
    EXPECT_EQ(f.Fg.Col(), ProductSearchWindow::colValue);
    user.press(vbKeyReturn);
    EXPECT_EQ(f.Fg.Col(), ProductSearchWindow::colField);
    EXPECT_EQ(ActiveControl(), &f.Fg);
}

// More products than a 16-bit count holds are all listed.
TEST_F(ProductSearch, LargeSearchesListEveryProduct) {
    // 33000 lies above 32767, the highest signed 16-bit number, so a count kept in that size could
    // not hold it.
    co.exec(kMst,
            "With recursive n(i) as (select 1 union all select i + 1 from n where i < 33000) "
            "Insert into PrdMst (PrdId, NewID, PrdName, PrdCode) select i, 1, 'P' || i, '' from n");
    EXPECT_EQ(SearchByName(Ctx().cnMst, 1, SearchField::Name, BuildNameCriterion("PrdName", "")).size(),
              33000u);
}

// A search that fails shows its error and leaves the list as it was.
TEST_F(ProductSearch, AFailingSearchKeepsTheList) {
    Product("1", "Bolt");
    auto& f = co.open<frmSrchPrdAll>();
    // Fills the list before the table is dropped, so there is something to keep when the next
    // search fails.
    user.click(f.cmdShow1);
    co.exec(kMst, "Drop table PrdDetFld");
    co.expectMsgContaining("(Search Product) ");
    user.click(f.cmdShow2);
    EXPECT_EQ(Names(f.lvwPrd), (V{"Bolt"}));
    // The row is still listed and can be chosen, so Ok has to stay on.
    EXPECT_TRUE(f.cmdOk.Enabled());
}
