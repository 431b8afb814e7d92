// The product entry window opened from the tree: codes, the name from the
// classifications, extra fields with their kinds and the weight, suppliers,
// the checks and the save with the reset after it.
#include <functional>

#include "masters/FrmProductAddMaster.h"
#include "masters/FrmProductMaster.h"
#include "masters/ProductEntry.h"
#include "masters/ProductGroups.h"
#include "shell/WorkingContext.h"
#include "shell/mdlTextPrint.h"
#include "tests/masters/InMasters.h"

using namespace masters;

using namespace ui;

namespace {

// Drives the product entry window as a user would and compares both its controls and the rows it
// stores. The constructor seeds one main group, the sub group with code 0101 and a unit; Product
// puts rows under that sub group, and Entry opens the window from the tree, runs a script in it
// and keeps the tree window's flag. A message is announced with expectMsg before the action that
// raises it, and moving the focus is what makes a box check and use its text. Three plain tests
// call the helpers for names, weight and field kinds without a window or a database.
class ProductEntry : public InMasters {
protected:
    ProductEntry() {
        co.exec(kMst,
                "Insert into PrdGrpMn (PrdGrpMnId, NewID, PrdGrpMnName, PrdGrpMnCode) values (1, 1, 'Steel', "
                "'01')");
        co.exec(kMst,
                "Insert into PrdGrpMst (PrdGrpId, NewID, PrdGrpMnId, PrdGrpName, PrdGrpCode) values (1, 1, "
                "1, 'Rods', "
                "'0101')");
        unit_ = co.addUnit("Nos");
        // The code box may be typed over, and number control starts off.
        co.exec(kSys, "Update NewMst set NewRes1 = '00'");
    }

    // The row is made first and then given its sub group and code by a second statement, so the
    // code is stored just as passed. An empty code is allowed, for tests where the code does not
    // matter.
    long Product(const std::string& name, const std::string& code) {
        const long id = co.addProduct(name, unit_);
        co.exec(kMst, "Update PrdMst set PrdGrpId = 1, PrdCode = ? where PrdId = ?", {code, id});
        return id;
    }

    // Opens the window from the tree, on the sub group or on a product to edit,
    // and runs the script in it; the window is closed after it.
    void Entry(std::function<void(FrmProductAddMaster&)> script, long editId = 0) {
        auto& hub = co.open<FrmProductMaster>();
        // An editId of 0 means adding, so the sub group node S 1 is picked; other values pick the
        // node of that product.
        user.pick(hub.TView1.Nodes(editId ? NodeKey('P', editId) : NodeKey('S', 1)));
        // The script has to be registered before the click below: the window is modal, so the
        // script runs while that click is still in progress.
        dialogs.onModal("FrmProductAddMaster", [script](Form& w) {
            script(dynamic_cast<FrmProductAddMaster&>(w));
            // A script may close the window itself, so it is unloaded only if still loaded.
            if (w.Loaded()) w.Unload();
        });
        if (editId) {
            // The password answer is prepared before Edit is clicked; the Add path does without
            // it.
            AnswerPassword();
            user.click(hub.CmdpEdit);
        } else {
            user.click(hub.CmdPAdd);
        }
        // Read once the click has returned, when the window is closed and the flag has its final
        // value. Each call overwrites the result of the one before.
        addOk_ = hub.blnAddOk;
    }

    long unit_ = 0;
    // True means that the window got past its first check, not that a row was written: it can be
    // true with PrdMst still empty.
    bool addOk_ = false;
};

}  // namespace

TEST_F(ProductEntry, CodesContinueTheRunFromTheLowestSerial) {
    struct Case {
        std::vector<const char*> taken;
        const char* next;
    };
    // Serials are the last three digits. The search starts at the lowest one taken and stops at
    // the first gap: 001, 002, 004 give 003, while 005, 006, 008 give 007 and leave 001 to 004
    // alone. With nothing taken it starts at 001, and a run that reaches 999 goes on at 000.
    const Case cases[] = {
        {{"0101001", "0101002", "0101004"}, "0101003"},
        {{"0101005", "0101006", "0101008"}, "0101007"},
        {{}, "0101001"},
        {{"0101998", "0101999"}, "0101000"},
    };
    for (const Case& c : cases) {
        // Each case needs an empty table, as a code left from the case before would change where
        // the run starts.
        co.exec(kMst, "Delete from PrdMst");
        for (const char* code : c.taken) Product(code, code);
        EXPECT_EQ(NextProductCode(Ctx().cnMst, 1, "0101"), c.next) << c.next;
    }
}

// With the run full up to 999 the next serial comes round to 000, which is taken too, so the check
// at save has to stop it. The insert pads the serial by cutting the last three characters: i = 7
// gives '007' and the code 0101007, and i = 123 gives '00123', cut to '123'.
TEST_F(ProductEntry, AGeneratedCodeAlreadyTakenStopsTheSave) {
    // Every serial from 000 to 999 is taken.
    co.exec(
        kMst,
        "with recursive n(i) as (select 0 union all select i + 1 from n where i < 999) insert into PrdMst "
        "(PrdId, NewID, PrdName, PrdCode, PrdGrpId) select i + 1, 1, 'P' || i, '0101' || substr('00' || i, "
        "-3), 1 from n");
    co.exec(kMst, "Insert into PrdMst1 (PrdId1, NewID, PrdName1) values (1, 1, 'Bar')");
    Entry([&](FrmProductAddMaster& f) {
        EXPECT_EQ(f.txtCode.Text(), "0101000");
        user.type(f.cmbPrd1, "bar");
        // Leaving the classification box looks its text up and builds the name, so "bar" becomes
        // "Bar", as spelled in the master. Without this move the name would still be empty at the
        // save.
        user.focus(f.txtSpec);
        EXPECT_EQ(f.TxtName.Text(), "Bar");
        co.expectMsg("This code already exists.");
        user.click(f.CmdSave);
    });
    EXPECT_FALSE(addOk_);
    // The count is that of the seeded rows, so the refused save added none.
    EXPECT_EQ(co.count(kMst, "select count(*) from PrdMst"), 1000);
}

TEST(ProductNames, AreTheClassificationsJoinedByDashes) {
    EXPECT_EQ(ProductNameOf({"A", "", "C", "", "E"}), "A-C-E");
    // Each later part that is filled brings its own dash in front, whether or not something
    // precedes it. A lone second part therefore gives "-B", while empty parts add no dash.
    EXPECT_EQ(ProductNameOf({"", "B", "", "", ""}), "-B");
    EXPECT_EQ(ProductNameOf({"", "", "", "", ""}), "");
}

TEST(ProductWeight, IsWrittenAsAUserReadsIt) {
    // Fields 3, 4 and 5 are the factors, 1000 x 100 x 10 = 1000000, and field 8 receives the
    // result. Type 2 writes that product as it is, and type 1 gives 78.5 for it, which is the
    // product times 0.0000785. Types 3 and 0 write "0" and do not leave the value blank.
    std::vector<ProductFieldValue> fields{{.fieldId = 3, .value = "1000"},
                                          {.fieldId = 4, .value = "100"},
                                          {.fieldId = 5, .value = "10"},
                                          {.fieldId = 8}};
    const std::pair<long, const char*> cases[] = {{1, "78.5"}, {2, "1000000"}, {3, "0"}, {0, "0"}};
    for (auto [type, weight] : cases) {
        ASSERT_TRUE(PutWeight(fields, type));
        // The index 3 is the position of field 8 in the list, not a field number. The same list
        // serves every case, so each call must replace the value written by the one before.
        EXPECT_EQ(fields[3].value, weight) << type;
    }
    // Without a weight field nothing is written.
    fields.pop_back();
    // The field removed above is number 8, so there is no place for the result and the call
    // reports false.
    EXPECT_FALSE(PutWeight(fields, 1));
    // In binary floating point the sum is 0.30000000000000004; the text must not show that tail.
    EXPECT_EQ(PlainNumber(0.1 + 0.2), "0.3");
}

TEST(ProductFieldKinds, RefuseAtEnterAndAtSave) {
    struct Case {
        const char *kind, *text, *atEnter, *atSave;
    };
    // A null means the text is accepted at that point. The two checks differ: two blanks pass kind
    // 1 at Enter but are refused at save, and -1 under kind 2 gets a different message at each.
    // Zero passes kind 2 and fails kind 3, and kind 4 takes a negative number.
    const Case cases[] = {
        {"0", "", nullptr, nullptr},
        {"1", "", "Blank Value is not allowded.", "Blank Value is not allowded."},
        {"1", "  ", nullptr, "Blank Value is not allowded."},
        {"2", "-1", "Value less than zero is not allowded.", "Value can not be zero."},
        {"2", "0", nullptr, nullptr},
        {"3", "0", "Value less than or equal to zero or blank is not allowded.",
         "Value can not be Less than or equal to zero or blank."},
        {"3", "", "Value less than or equal to zero or blank is not allowded.",
         "Value can not be Less than or equal to zero or blank."},
        {"4", "-5", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        const char* enter = FieldEnterFault(c.kind, c.text);
        const char* save = FieldSaveFault(c.kind, c.text);
        // EXPECT_STREQ tells a null from an empty string, so nulls on both sides are turned into
        // "" first.
        EXPECT_STREQ(enter ? enter : "", c.atEnter ? c.atEnter : "") << c.kind << " '" << c.text << "'";
        EXPECT_STREQ(save ? save : "", c.atSave ? c.atSave : "") << c.kind << " '" << c.text << "'";
    }
}

TEST_F(ProductEntry, ClassificationsFindGrowAndNameTheProduct) {
    co.exec(kMst, "Insert into PrdMst1 (PrdId1, NewID, PrdName1) values (7, 1, 'Steel')");
    Entry([&](FrmProductAddMaster& f) {
        user.type(f.cmbPrd1, "STEEL");
        // Going straight from box 1 to box 3 leaves box 2 empty, which the name then skips: Steel
        // and Round give "Steel-Round".
        user.focus(f.cmbPrd3);
        EXPECT_EQ(f.cmbPrd1.Text(), "Steel");
        // A value not in the list is added at once when the user says so.
        co.expectMsg("Classification 3 not found in the master.\nDo you want to add new one?", vbYes);
        user.type(f.cmbPrd3, "Round");
        user.focus(f.cmbPrd5);
        // The question comes when box 5 is left, two steps further down, so the answer has to be
        // waiting by then.
        co.expectMsg("Classification 5 not found in the master.\nDo you want to add new one?", vbNo);
        user.type(f.cmbPrd5, "Bright");
        user.focus(f.TxtName);
        // Answering No empties the box, which also keeps "Bright" out of the name.
        EXPECT_EQ(f.cmbPrd5.Text(), "");
        EXPECT_EQ(f.TxtName.Text(), "Steel-Round");
        // Typing stops at 40 characters; a longer pasted text is kept whole in
        // the box and stored cut to 40.
        user.focus(f.cmbPrd4);
        user.keys(std::string(45, 'k'));
        EXPECT_EQ(f.cmbPrd4.Text(), std::string(40, 'k'));
        // SetText puts the text in without key presses, as a paste does, so the limit applied
        // while typing is not met.
        f.cmbPrd4.SetText(std::string(45, 'p'));
        co.expectMsg("Classification 4 not found in the master.\nDo you want to add new one?", vbYes);
        user.focus(f.TxtName);
        EXPECT_EQ(f.cmbPrd4.Text(), std::string(45, 'p'));
        // A value just added stands last in the list, and list indexes start at 0.
        EXPECT_EQ(f.cmbPrd4.List(f.cmbPrd4.ListCount() - 1), std::string(40, 'p'));
        EXPECT_EQ(co.value(kMst, "select PrdName4 from PrdMst4").ToString(), std::string(40, 'p'));
        // Leaving the first box empty is refused under its caption.
        user.focus(f.cmbPrd1);
        // Five backspaces for the five letters of "Steel"; the number has to follow the seeded
        // name.
        user.type(f.cmbPrd1, std::string(5, '\b'));
        co.expectMsg("Enter Classification 1 of the product.");
        // SetFocus returns false when the box being left refuses to let go, and the focus then
        // stays in box 1.
        EXPECT_FALSE(f.cmbPrd2.SetFocus());
        EXPECT_EQ(ActiveControl(), &f.cmbPrd1);
    });
    // The added value stays though nothing was saved.
    EXPECT_EQ(co.count(kMst, "select count(*) from PrdMst3 where PrdName3 = 'Round' and NewID = 1"), 1);
    // The No for "Bright" left its master empty, unlike the Yes for "Round".
    EXPECT_EQ(co.count(kMst, "select count(*) from PrdMst5"), 0);
    EXPECT_EQ(co.count(kMst, "select count(*) from PrdMst"), 0);
}

TEST_F(ProductEntry, WithoutCaptionsTheFormsCaptionsAreAsked) {
    co.exec(kMst, "Delete from PrdCaption");
    Entry([&](FrmProductAddMaster& f) {
        EXPECT_EQ(f.lbl1.Caption(), "Unit");
        // Save's second check names the caption, and the tree learns the first check passed.
        user.type(f.TxtName, "Rod");
        co.expectMsg("Please select Unit of the product.");
        user.click(f.CmdSave);
        EXPECT_EQ(ActiveControl(), &f.cmbPrd1);
        // Leaving the box and saving use different words for the same missing value, and both put
        // the label's text in the message.
        co.expectMsg("Enter Unit of the product.");
        EXPECT_FALSE(f.cmbPrd2.SetFocus());
    });
    EXPECT_TRUE(addOk_);
    EXPECT_EQ(co.count(kMst, "select count(*) from PrdMst"), 0);
}

TEST_F(ProductEntry, ANameTakenApartFromCaseAndBlanksIsRefused) {
    Product("Steel Rod", "");
    Entry([&](FrmProductAddMaster& f) {
        // The typed name differs from the stored "Steel Rod" in case and in its outer blanks, and
        // it still counts as the same name.
        user.type(f.TxtName, " steel rod ");
        co.expectMsg("This name already exists.");
        user.click(f.CmdSave);
        EXPECT_EQ(ActiveControl(), &f.TxtName);
    });
    // The name check comes before the flag is set, so here the tree is told nothing, in contrast
    // to a save stopped at the missing classification.
    EXPECT_FALSE(addOk_);
}

TEST_F(ProductEntry, ExtraFieldsAreCheckedByKindAndGiveTheWeight) {
    // Fields 3 and 4 get kinds 2 and 3, so row 2 refuses negative values and row 3 also refuses
    // zero and blank.
    co.exec(kMst, "Update PrdFld set PrdFldValId = 2 where PrdFldId = 3");
    co.exec(kMst, "Update PrdFld set PrdFldValId = 3 where PrdFldId = 4");
    co.exec(kMst, "Insert into PrdMst1 (PrdId1, NewID, PrdName1) values (1, 1, 'Bar')");
    Entry([&](FrmProductAddMaster& f) {
        // Rows follow the company's fields: 1, 3, 4, 5, 6, 7, 8, 9, 10.
        ASSERT_EQ(f.Fg.Rows(), 10);
        ASSERT_EQ(f.Fg.TextMatrix(2, FrmProductAddMaster::fgFldId), "3");
        user.choose(f.CmbPrdType, "Steel");
        // The type counts as taken once its box is left; the weight worked out further down
        // depends on it.
        user.focus(f.TxtName);
        EXPECT_EQ(f.TypeIdTaken(), 1);

        user.cell(f.Fg, 2, FrmProductAddMaster::fgValue);
        co.expectMsg("Value less than zero is not allowded.");
        user.keys("-1\r");
        EXPECT_EQ(dialogs.boxes().back().Title, "Validaiton Message");
        // A refused value keeps the editor open in its cell, so Escape is needed before another
        // cell can be used.
        EXPECT_EQ(f.Fg.OpenEditor(), &f.cmbVal);
        user.press(vbKeyEscape);

        user.cell(f.Fg, 3, FrmProductAddMaster::fgValue);
        // Typing 5 and taking it back leaves the editor open with a blank text, which kind 3
        // refuses at Enter.
        user.keys("5");
        user.press(vbKeyBack);
        co.expectMsg("Value less than or equal to zero or blank is not allowded.");
        user.keys("\r");
        user.press(vbKeyEscape);

        const std::pair<int, const char*> dims[] = {{2, "1000"}, {3, "100"}, {4, "10"}};
        for (auto [row, value] : dims) {
            user.cell(f.Fg, row, FrmProductAddMaster::fgValue);
            // Numbers not yet allowed are offered; No still takes them.
            co.expectMsg("Value for field not found.\nDo you want add new one?", row == 2 ? vbYes : vbNo);
            user.keys(std::string(value) + "\r");
        }
        // Row 7 fills itself from the three dimensions just entered: 1000 x 100 x 10 under type
        // Steel gives 78.5. Leaving the type box after choosing Volume works it out again from the
        // same cells.
        EXPECT_EQ(f.Fg.TextMatrix(7, FrmProductAddMaster::fgValue), "78.5");
        user.choose(f.CmbPrdType, "Volume");
        user.focus(f.TxtName);
        EXPECT_EQ(f.Fg.TextMatrix(7, FrmProductAddMaster::fgValue), "1000000");
    });
    EXPECT_EQ(co.count(kMst, "select count(*) from PrdFldValMst where PrdFldId = 3 and PrdFldVal = '1000'"),
              1);
    // One row in all: the Yes for 1000 stored it as an allowed value, while the No for 100 and for
    // 10 used the number in the grid without storing it.
    EXPECT_EQ(co.count(kMst, "select count(*) from PrdFldValMst"), 1);
}

TEST_F(ProductEntry, SaveWritesEveryFieldAndLeavesTheWindowAdding) {
    co.exec(kMst, "Insert into PrdMst1 (PrdId1, NewID, PrdName1) values (1, 1, 'Bar')");
    const long id = Product("Bar", "0101001");
    // The first two characters hold the type, the next two the decimals of quantity and rate, and
    // the rest is kept on saving. Type Other with decimals 2 and 3 therefore turns 0100XYZ into
    // 0323XYZ.
    co.exec(kMst, "Update PrdMst set PrdExt1 = '0100XYZ', PrdId1 = 1 where PrdId = ?", {id});
    const long fields = co.count(kMst, "select count(*) from PrdFld where NewID = 1");
    Entry(
        [&](FrmProductAddMaster& f) {
            EXPECT_EQ(f.TxtName.Text(), "Bar");
            EXPECT_EQ(f.cmbPrd1.Text(), "Bar");
            user.choose(f.CmbPrdType, "Other");
            user.focus(f.txtDecimalQty);
            user.type(f.txtDecimalQty, "2");
            user.type(f.txtDecimalRate, "3");
            user.click(f.CmdSave);
            // The window now adds: the next save is a new product.
            EXPECT_EQ(f.txtCode.Text(), "0101002");
            EXPECT_EQ(f.TxtName.Text(), "");
            user.type(f.cmbPrd1, "bar");
            user.focus(f.txtSpec);
            // The classification alone would give the name "Bar", which the first product already
            // has, so the second one needs its own name to be saved.
            user.type(f.TxtName, "Bar Two");
            user.click(f.CmdSave);
        },
        id);
    EXPECT_TRUE(addOk_);
    EXPECT_EQ(co.value(kMst, "select PrdExt1 from PrdMst where PrdId = ?", {id}).ToString(), "0323XYZ");
    EXPECT_EQ(co.count(kMst, "select count(*) from PrdMst"), 2);
    const long second = co.value(kMst, "select PrdId from PrdMst where PrdName = 'Bar Two'").ToLong();
    EXPECT_EQ(co.value(kMst, "select PrdCode from PrdMst where PrdId = ?", {second}).ToString(), "0101002");
    // A product saved after a reset takes the first type: the box then shows none.
    EXPECT_EQ(co.value(kMst, "select PrdExt1 from PrdMst where PrdId = ?", {second}).ToString(), "0100");
    // One row per field, empty values included; the type visited wrote the weight.
    EXPECT_EQ(co.count(kMst, "select count(*) from PrdDetFld where PrdId = ?", {id}), fields);
    EXPECT_EQ(
        co.value(kMst, "select PrdFldVal from PrdDetFld where PrdId = ? and PrdFldId = 8", {id}).ToString(),
        "0");
    // The type box was not visited for the second product, so its weight stayed empty like its
    // other fields, while the first product has "0" there.
    EXPECT_EQ(co.count(kMst, "select count(*) from PrdDetFld where PrdId = ? and PrdFldVal = ''", {second}),
              fields);
}

TEST_F(ProductEntry, EverySaveGivesTheDetailRowsNewKeys) {
    const long id = Product("Bar", "");
    ProductRecord p = *LoadProduct(Ctx().cnMst, 1, id);
    p.sources.push_back({.date = kv::Date::FromYmd(2024, 4, 1), .actId = co.addAccount("Alpha")});
    SaveProduct(Ctx().cnMst, 1, p);
    // The highest keys after the first save are the mark that the second save must pass.
    const long firstMax = co.value(kMst, "select max(PrdDetFldId) from PrdDetFld").ToLong();
    const long firstSource = co.value(kMst, "select PrdSourceId from PrdSource").ToLong();
    SaveProduct(Ctx().cnMst, 1, p);
    EXPECT_EQ(co.count(kMst, "select count(*) from PrdDetFld where PrdDetFldId <= ?", {firstMax}), 0);
    // Together with the count of 0 above, this shows that the old rows were replaced: none keeps
    // its key and none is left over beside the new ones.
    EXPECT_EQ(co.count(kMst, "select count(*) from PrdDetFld"), static_cast<long>(p.fields.size()));
    EXPECT_GT(co.value(kMst, "select PrdSourceId from PrdSource").ToLong(), firstSource);
    // Only the first ten characters, the date itself, are compared, so a time stored behind it
    // would not matter.
    EXPECT_EQ(co.value(kMst, "select PrdSourceDt from PrdSource").ToString().substr(0, 10), "2024-04-01");
}

TEST_F(ProductEntry, ANewProductTakesTheTypeItsBoxShows) {
    co.exec(kMst, "Insert into PrdMst1 (PrdId1, NewID, PrdName1) values (1, 1, 'Bar')");
    Entry([&](FrmProductAddMaster& f) {
        EXPECT_EQ(f.CmbPrdType.Text(), "Other");
        user.type(f.cmbPrd1, "bar");
        user.focus(f.txtSpec);
        user.click(f.CmdSave);
    });
    // Type 3 with no decimals gives 0300. The type is also stored in a column of its own, and the
    // two must agree.
    EXPECT_EQ(co.value(kMst, "select PrdExt1 from PrdMst").ToString(), "0300");
    EXPECT_EQ(co.value(kMst, "select Prdtype from PrdMst").ToString(), "3");
}

TEST_F(ProductEntry, NumberControlStaysWhileTheYearHasRegisterEntries) {
    co.exec(kMst, "Insert into PrdMst1 (PrdId1, NewID, PrdName1) values (1, 1, 'Bar')");
    const long id = Product("Bar", "0101001");
    co.exec(kMst, "Update PrdMst set PrdNoCtrl = '1', PrdId1 = 1 where PrdId = ?", {id});
    // A register without movements of the product leaves the control free.
    Entry(
        [&](FrmProductAddMaster& f) {
            user.tick(f.ChEnbCtrl, false);
            user.click(f.CmdSave);
        },
        id);
    EXPECT_EQ(co.value(kMst, "select PrdNoCtrl from PrdMst where PrdId = ?", {id}).ToString(), "0");
    // The save above really cleared the control, so it has to be set again before the refusal can
    // be tried.
    co.exec(kMst, "Update PrdMst set PrdNoCtrl = '1' where PrdId = ?", {id});
    co.exec(kTrn, "Insert into PrdEnt (PrdEntId, PrdId) values (1, ?)", {id});
    // The movement names only its register entry, and the entry names the product; the two rows
    // together tie the movement to this product.
    co.exec(kTrn, "Insert into PrdEntDet (PrdEntDetId, PrdEntId) values (5, 1)");
    Entry(
        [&](FrmProductAddMaster& f) {
            user.tick(f.ChEnbCtrl, false);
            co.expectMsg("Transactions found for product. Can not remove Product Control.");
            user.click(f.CmdSave);
        },
        id);
    EXPECT_EQ(co.value(kMst, "select PrdNoCtrl from PrdMst where PrdId = ?", {id}).ToString(), "1");
}

TEST_F(ProductEntry, SuppliersAreDatedPartiesAndAClearedDateTakesTheRowOut) {
    co.exec(kMst, "Insert into PrdMst1 (PrdId1, NewID, PrdName1) values (1, 1, 'Bar')");
    co.exec(kMst,
            "Insert into ActGrpMst (ActGrpId, ActGrpName, ActGrpType, NewID) values (40, 'Suppliers', "
            "'SUPL', 1)");
    // This account belongs to a group of type SUPL. Its code SUP1 is refused further down, while
    // accounts made in the default group of addAccount are accepted.
    const long supl = co.addAccount("Only Supplier", 40);
    co.exec(kMst, "Update ActMst set ActUsrCode1 = 'SUP1' where ActId = ?", {supl});
    const std::string names[] = {"Alpha", "Beta", "Gamma"};
    for (const std::string& n : names) {
        const long a = co.addAccount(n);
        // The code is the first letter of the name, A, B or G, which is what the loop below types
        // into the code column.
        co.exec(kMst, "Update ActMst set ActUsrCode1 = ? where ActId = ?", {n.substr(0, 1), a});
    }
    Entry([&](FrmProductAddMaster& f) {
        using F = FrmProductAddMaster;
        user.cell(f.fgSource, 1, F::srcCode);
        co.expectMsg("Please enter the date.");
        // A row needs its date first: the key raises the message and no editor opens.
        user.keys("A");
        EXPECT_EQ(f.fgSource.OpenEditor(), nullptr);

        user.cell(f.fgSource, 1, F::srcDate);
        user.keys(" ");
        user.date(f.dtpDate, kv::Date::FromYmd(2024, 4, 1));
        user.press(vbKeyReturn);
        EXPECT_EQ(f.fgSource.TextMatrix(1, F::srcDate), "01/Apr/2024");
        // Dating the last row adds an empty one below it: heading, row 1 and the new row make 3.
        EXPECT_EQ(f.fgSource.Rows(), 3);
        // A dated row names its party before another row is taken.
        co.expectMsg("Enter Account Name.");
        user.cell(f.fgSource, 2, F::srcDate);
        EXPECT_EQ(f.fgSource.Row(), 1);
        user.cell(f.fgSource, 1, F::srcCode);
        co.expectMsg("Account Name not found.");
        user.keys("SUP1\r");
        // The unknown code leaves its editor open, so it is closed before the loop starts again on
        // the same cell.
        user.press(vbKeyEscape);
        for (int r = 1; r <= 3; ++r) {
            // Row 1 already has its date of 1 April; the other rows take whatever date the picker
            // offers.
            if (r > 1) {
                user.cell(f.fgSource, r, F::srcDate);
                user.keys(" ");
                user.press(vbKeyReturn);
            }
            user.cell(f.fgSource, r, F::srcCode);
            user.keys(names[r - 1].substr(0, 1) + "\r");
            EXPECT_EQ(f.fgSource.TextMatrix(r, F::srcName), names[r - 1]);
        }
        ASSERT_EQ(f.fgSource.Rows(), 5);
        user.cell(f.fgSource, 2, F::srcDate);
        user.keys(" ");
        // Delete clears the date inside the picker, and Enter then takes out the whole row with
        // its party. Beta goes, the rows fall from 5 to 4, and Gamma moves up and is numbered 2.
        user.press(vbKeyDelete);
        user.press(vbKeyReturn);
        ASSERT_EQ(f.fgSource.Rows(), 4);
        EXPECT_EQ(f.fgSource.TextMatrix(1, 0), "1");
        EXPECT_EQ(f.fgSource.TextMatrix(2, 0), "2");
        EXPECT_EQ(f.fgSource.TextMatrix(2, F::srcName), "Gamma");
        user.type(f.cmbPrd1, "bar");
        user.focus(f.txtSpec);
        user.click(f.CmdSave);
    });
    // The empty row at the end of the grid is not stored, so just Alpha and Gamma remain.
    EXPECT_EQ(co.count(kMst, "select count(*) from PrdSource"), 2);
    EXPECT_EQ(
        co.value(kMst,
                 "select PrdSourceDt from PrdSource join ActMst on ActMst.ActId = PrdSource.ActId where "
                 "ActName = 'Alpha'")
            .ToString()
            .substr(0, 10),
        "2024-04-01");
    EXPECT_EQ(
        co.count(kMst,
                 "select count(*) from PrdSource join ActMst on ActMst.ActId = PrdSource.ActId where ActName "
                 "in ('Alpha', 'Gamma') and PrdSourceDt is not null"),
        2);
}

TEST_F(ProductEntry, CompanyOptionsLockTheCodeAndSetNumberControl) {
    for (const char* res : {"11", "00"}) {
        // The options are set before the window opens, since the test reads their effect right
        // after opening. The first character locks the code box and the second ticks number
        // control.
        co.exec(kSys, "Update NewMst set NewRes1 = ?", {std::string(res)});
        Entry([&](FrmProductAddMaster& f) {
            EXPECT_EQ(f.txtCode.Locked(), res[0] == '1') << res;
            EXPECT_EQ(f.ChEnbCtrl.Value() == vbChecked, res[1] == '1') << res;
        });
    }
}

TEST_F(ProductEntry, AnotherSubGroupGivesItsCodeWhenAddingOnly) {
    co.exec(kMst,
            "Insert into PrdGrpMst (PrdGrpId, NewID, PrdGrpMnId, PrdGrpName, PrdGrpCode) values (2, 1, 1, "
            "'Tubes', "
            "'0102')");
    Product("Tube", "0102001");
    const long rod = Product("Rod", "0101001");
    co.exec(kMst, "Insert into PrdMst1 (PrdId1, NewID, PrdName1) values (1, 1, 'Rod')");
    co.exec(kMst, "Update PrdMst set PrdId1 = 1 where PrdId = ?", {rod});
    Entry([&](FrmProductAddMaster& f) {
        EXPECT_EQ(f.txtCode.Text(), "0101002");
        user.choose(f.CboGroup, "Tubes");
        user.focus(f.TxtName);
        // Tubes already has 0102001, so leaving the group box brings the next code of that sub
        // group.
        EXPECT_EQ(f.txtCode.Text(), "0102002");
    });
    Entry(
        [&](FrmProductAddMaster& f) {
            user.choose(f.CboGroup, "Tubes");
            user.focus(f.TxtName);
            // A product being edited keeps its code even when it is moved to another sub group.
            EXPECT_EQ(f.txtCode.Text(), "0101001");
        },
        rod);
}

TEST_F(ProductEntry, AFailedSaveWritesNothingAndKeepsTheWindowsContents) {
    co.exec(kMst, "Insert into PrdMst1 (PrdId1, NewID, PrdName1) values (1, 1, 'Bar')");
    // Without this table the save fails on the suppliers, although the product itself is valid.
    co.exec(kMst, "Drop table PrdSource");
    Entry([&](FrmProductAddMaster& f) {
        user.type(f.cmbPrd1, "bar");
        user.focus(f.txtSpec);
        co.expectMsgContaining(testing_support::MissingTableWords("PrdSource"));
        user.click(f.CmdSave);
        // A good save empties the window; after a failed one the entries stay, so the user can try
        // again without typing them anew.
        EXPECT_EQ(f.TxtName.Text(), "Bar");
        EXPECT_EQ(f.txtCode.Text(), "0101001");
    });
    // No product and no field rows are left, so the save is all or nothing.
    EXPECT_EQ(co.count(kMst, "select count(*) from PrdMst"), 0);
    EXPECT_EQ(co.count(kMst, "select count(*) from PrdDetFld"), 0);
}

TEST_F(ProductEntry, AddFromAProductStartsInItsSubGroup) {
    Product("Rod", "0101001");
    auto& hub = co.open<FrmProductMaster>();
    // Entry picks the sub group when adding, so this test opens the window itself. The key relies
    // on the first product having id 1.
    user.pick(hub.TView1.Nodes(NodeKey('P', 1)));
    dialogs.onModal("FrmProductAddMaster", [&](Form& w) {
        auto& f = dynamic_cast<FrmProductAddMaster&>(w);
        EXPECT_EQ(f.cboMGroup.Text(), "Steel");
        EXPECT_EQ(f.CboGroup.Text(), "Rods");
        EXPECT_EQ(f.txtCode.Text(), "0101002");
        EXPECT_EQ(f.CboType.Text(), "Finished");
        EXPECT_EQ(f.CboUnit.Text(), "Nos");
        user.type(f.TxtMinLvl, "5");
        user.focus(f.txtMaxLvl);
        co.expectMsg("Maximum level can not be less than minimum level.");
        // The minimum is 5 and the maximum was left as the window opened with it, which counts as
        // lower, so the focus may not leave that box.
        EXPECT_FALSE(f.TxtRecord.SetFocus());
        w.Unload();
    });
    user.click(hub.CmdPAdd);
}
