// The unit, packing-method and term lists: their entry windows' checks and
// saves, the in-use guard, the password of the packs, and their reports.
#include "masters/CodeListWindows.h"
#include "platform/report/ReportControl.h"
#include "shell/frmUserMaster.h"
#include "tests/masters/InMasters.h"

using namespace masters;

using namespace ui;

namespace {

// Works the unit, pack and term lists as a user would, then compares the list columns and the
// database rows with what each step should leave. Pick selects a row, InEntry queues a script for
// the entry window, and the following click on New or Edit runs that script before it returns.
// Expected messages are queued in the order they appear. Master rows live in kMst and the open
// year's documents in kTrn, so the in-use checks need rows in both. The report test replaces the
// preview window with a recorder and reads the documents it catches.
class CodeLists : public InMasters {
protected:
    // Runs the script in the entry window the list opens next.
    template <class Entry>
    void InEntry(const char* name, std::function<void(Entry&)> script) {
        // The script is copied into the handler because it runs later, after InEntry has returned.
        // The cast to a reference throws if the window opened under this name is not an Entry.
        dialogs.onModal(name, [script](Form& w) { script(dynamic_cast<Entry&>(w)); });
    }

    // Gives one column from top to bottom in the order shown, so comparing it checks sorting as
    // well as content. Index 0 is the row's own text; higher numbers are its subitems.
    static std::vector<std::string> Column(const ListView& list, int subItem) {
        std::vector<std::string> texts;
        for (int i = 1; i <= list.ListItems.Count(); ++i) {
            const ListItem& item = list.ListItems(i);
            texts.push_back(subItem == 0 ? item.Text() : item.SubItems(subItem));
        }
        return texts;
    }

    void Pick(CodeListWindow& list, const std::string& text, int subItem) {
        for (int i = 1; i <= list.lvwList.ListItems.Count(); ++i) {
            ListItem& item = list.lvwList.ListItems(i);
            if ((subItem == 0 ? item.Text() : item.SubItems(subItem)) == text) return user.pick(item);
        }
        // This records a failure without ending the test, so the steps that follow would act on
        // whatever row was already selected.
        ADD_FAILURE() << "no row " << text;
    }
};

}  // namespace

// Names are compared without regard to case and outer blanks, on leaving the
// box and again at save; the saved box is shown only after the commit.
TEST_F(CodeLists, AUnitNameDifferingOnlyInCaseOrBlanksIsTaken) {
    co.addUnit("KG");
    auto& list = co.open<frmUnitMaster>();
    EXPECT_EQ(Column(list.lvwList, 0), std::vector<std::string>{"KG"});
    InEntry<frmUnitEntry>("frmUnitEntry", [this](frmUnitEntry& e) {
        EXPECT_EQ(e.Caption(), "Add/Edit Unit Entry");
        EXPECT_TRUE(e.Box(0).HasFocus());
        // With blanks trimmed and case ignored this equals KG. Tab triggers the check, which
        // empties the box and keeps the focus in it.
        user.type(e.Box(0), " kg ");
        co.expectMsg("Unit Name already exist");
        user.press(vbKeyTab);
        EXPECT_EQ(e.Box(0).Text(), "");
        EXPECT_TRUE(e.Box(0).HasFocus());
        user.type(e.Box(1), "Kgs");
        // The text is set while the focus is in the other box, so no leaving check sees it and the
        // one at save has to refuse it.
        e.Box(0).SetText(" kg ");
        co.expectMsg("Unit Name already exist");
        user.click(e.cmdSave);
        EXPECT_EQ(e.Box(0).Text(), "");
        // The apostrophe does not reach the table: the name is listed and stored as Kilogram.
        user.type(e.Box(0), "Kilo'gram");
        co.expectMsg("Unit Entry Saved.");
        user.click(e.cmdSave);
    });
    user.click(list.cmdNew);
    EXPECT_EQ(Column(list.lvwList, 0), (std::vector<std::string>{"KG", "Kilogram"}));
    // The query selects UnitId, so the 2 compared here is the new unit's key, not a number of
    // rows. KG came first and holds 1.
    EXPECT_EQ(co.count(kMst, "select UnitId from UnitMst where UnitName = 'Kilogram' and UnitsName = 'Kgs'"),
              2);

    // Edit shows the row and keeps its key.
    Pick(list, "Kilogram", 0);
    InEntry<frmUnitEntry>("frmUnitEntry", [this](frmUnitEntry& e) {
        EXPECT_EQ(e.Box(1).Text(), "Kgs");
        user.type(e.Box(1), "Kgm");
        co.expectMsg("Unit Entry Saved.");
        user.click(e.cmdSave);
    });
    user.click(list.cmdEdit);
    EXPECT_EQ(co.count(kMst, "select count(*) from UnitMst where UnitId = 2 and UnitsName = 'Kgm'"), 1);
}

TEST_F(CodeLists, AUnitTheOpenYearUsesIsNotDeleted) {
    const std::string earlier = AddEarlierYear();
    const long nos = co.addUnit("Nos");
    const long box = co.addUnit("Box");
    co.exec(kTrn, "Insert into SPDet (SPDetId, SPId, UnitId) values (1, 1, ?)", {nos});
    // Box is used only in the earlier year's file, while Nos is used in the open year's. The two
    // units therefore differ just in which year refers to them.
    co.exec(earlier, "Insert into SF2 (SF2Id, SF1Id, UnitId) values (1, 1, ?)", {box});
    auto& list = co.open<frmUnitMaster>();
    Pick(list, "Nos", 0);
    co.expectMsg("Can't Delete. Some Tranactions are using this entry.");
    user.click(list.cmdDelete);
    EXPECT_EQ(dialogs.lastBox().Title, "Validation Message");

    // An earlier year's use does not count; the Delete key deletes as the button does.
    Pick(list, "Box", 0);
    co.expectMsg("Are you sure to delete the entry?", vbYes);
    user.press(vbKeyDelete);
    EXPECT_EQ(Column(list.lvwList, 0), std::vector<std::string>{"Nos"});

    co.exec(kTrn, "Delete from SPDet");
    co.expectMsg("Are you sure to delete the entry?", vbYes);
    // The second message follows the confirmation in the same click, because deleting Nos leaves
    // the list empty. Nos needs no Pick, being the one row left.
    co.expectMsg("There is no record in the Unit master");
    user.click(list.cmdDelete);
    EXPECT_FALSE(list.cmdEdit.Enabled());
    EXPECT_FALSE(list.cmdDelete.Enabled());
}

// The pack list asks the edit/delete password for Edit and Delete, and its
// Delete key asks it as well.
TEST_F(CodeLists, PacksAskThePasswordAndAreDeletedEvenWhenUsed) {
    co.exec(kMst,
            "Insert into PackMst (TypeId, PackType) values (1, 'Wooden Box'), (2, 'Bag'), (3, 'Carton')");
    // PackId 1 is the Wooden Box, which is deleted further down in spite of this row; packs have
    // no in-use check like that of units.
    co.exec(kTrn, "Insert into SPDet (SPDetId, SPId, PackId) values (1, 1, 1)");
    auto& list = co.open<frmPackMaster>();
    EXPECT_EQ(Column(list.lvwList, 0), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(Column(list.lvwList, 1), (std::vector<std::string>{"Bag", "Carton", "Wooden Box"}));
    // Sorting moves the numbers with their rows.
    user.clickColumn(list.lvwList, 3);
    // The numbers were given in name order: Bag 1, Carton 2, Wooden Box 3. Reading 3, 1, 2
    // therefore means Wooden Box, Bag, Carton, the order of their TypeIds 1, 2, 3.
    EXPECT_EQ(Column(list.lvwList, 0), (std::vector<std::string>{"3", "1", "2"}));

    Pick(list, "Wooden Box", 1);
    AnswerPassword("wrong");
    co.expectMsg("Sorry your passward for Edit / Delete is not correct!");
    user.press(vbKeyDelete);
    EXPECT_EQ(co.count(kMst, "select count(*) from PackMst"), 3);

    // The refused try leaves Wooden Box selected, so the key can be pressed again without another
    // Pick.
    AnswerPassword();
    co.expectMsg("Are you sure to delete the entry?", vbYes);
    user.press(vbKeyDelete);
    EXPECT_EQ(Column(list.lvwList, 1), (std::vector<std::string>{"Bag", "Carton"}));

    // A taken name stays in its box, and Cancel leaves without the check.
    Pick(list, "Bag", 1);
    AnswerPassword();
    InEntry<frmPackEntry>("frmPackEntry", [this](frmPackEntry& e) {
        EXPECT_EQ(e.Box(0).Text(), "Bag");
        user.type(e.Box(0), "carton ");
        co.expectMsg("Pack Method already exist");
        user.press(vbKeyTab);
        EXPECT_EQ(e.Box(0).Text(), "carton ");
        user.click(e.cmdCancel);
    });
    user.click(list.cmdEdit);
    EXPECT_EQ(co.count(kMst, "select count(*) from PackMst where PackType = 'Bag'"), 1);
}

TEST_F(CodeLists, TermsSaveAndAreGuardedByTheOpenYearsDocuments) {
    co.expectMsg("There is no record in the Term master");
    auto& list = co.open<frmTermMaster>();
    ASSERT_FALSE(list.cmdEdit.Enabled());
    for (const char* term : {"Freight extra", "Payment in 30 days"}) {
        InEntry<frmTermEntry>("frmTermEntry", [this, term](frmTermEntry& e) {
            // The empty name is refused and the window stays open, so the same script can go on to
            // type the term and save it.
            co.expectMsg("Enter Term Name.");
            user.click(e.cmdSave);
            user.type(e.Box(0), term);
            co.expectMsg("Term Entry Saved.");
            user.click(e.cmdSave);
        });
        user.click(list.cmdNew);
    }
    EXPECT_EQ(Column(list.lvwList, 1), (std::vector<std::string>{"Freight extra", "Payment in 30 days"}));
    // TermId 1 is Freight extra, the first term saved into a list that was empty.
    co.exec(kTrn, "Insert into SPTerm (SPTermId, SPId, TermId) values (1, 1, 1)");
    Pick(list, "Freight extra", 1);
    co.expectMsg("Can't Delete. Some Tranactions are using this entry.");
    user.click(list.cmdDelete);
}

namespace {

// While it lives, previews are recorded here instead of shown; docs and options share their index.
// The handler keeps a pointer to this object, so it must stay in place until the destructor
// removes the handler.
struct Previewed {
    std::vector<report::Document> docs;
    std::vector<report::WindowOptions> options;
    Previewed() {
        report::SetPreviewWindow([this](const report::Document& d, const report::WindowOptions& o) {
            docs.push_back(d);
            options.push_back(o);
        });
    }
    ~Previewed() { report::SetPreviewWindow({}); }
};

}  // namespace

// The report windows hand over the company heading as formula values and the
// master file, and nothing else.
TEST_F(CodeLists, ReportsListTheRowsUnderTheCompanysHeading) {
    const report::ReportSettings s = CodeListReportSettings();
    EXPECT_EQ(s.Formulas.at(1), "CompName= 'Shree Metals'");
    EXPECT_EQ(s.Formulas.size(), 5u);
    // The first nine characters are the label with its equals sign and blank; the value after them
    // is left open.
    EXPECT_EQ(s.Formulas.at(5).substr(0, 9), "CompPin= ");
    EXPECT_EQ(s.DataFiles.at(0), co.path(kMst).string());
    EXPECT_TRUE(s.Password.empty());

    Previewed preview;
    co.addUnit("Kilogram");
    auto& list = co.open<frmUnitMaster>();
    user.click(list.cmdPrint);
    auto& rpt = Get<RptUnitMst>("RptUnitMst");
    ASSERT_TRUE(rpt.Visible());
    user.click(rpt.output.optFile);
    // Choosing file output without a name is refused and the window stays open. The single
    // document counted below shows that this try produced none.
    co.expectMsg("Please enter correct file name.");
    user.click(rpt.cmdOk);
    user.click(rpt.output.optScreen);
    user.click(rpt.cmdOk);
    ASSERT_EQ(preview.docs.size(), 1u);
    EXPECT_EQ(preview.options[0].title, "Unit Master Report");
    const std::string text = report::ToText(preview.docs[0]);
    EXPECT_NE(text.find("Shree Metals"), std::string::npos);
    EXPECT_NE(text.find("Kilogram"), std::string::npos);
    // Closing the list also unloads the report window it opened.
    user.click(list.cmdClose);
    EXPECT_FALSE(rpt.Loaded());

    // The user master prints the term list under its own caption.
    co.exec(kMst, "Insert into TermMst (TermId, TermName) values (1, 'Freight extra')");
    // Here the report window opens modally inside the Print click, so the script must close it for
    // the click to return. It picks no output and relies on the default reaching the preview.
    dialogs.onModal("RptTermMst", [this](Form& w) {
        auto& r = dynamic_cast<RptTermMst&>(w);
        user.click(r.cmdOk);
        user.click(r.cmdClose);
    });
    co.expectMsg("There is no record in the User master");
    auto& users = co.open<frmUserMaster>();
    user.click(users.cmdPrint);
    ASSERT_EQ(preview.docs.size(), 2u);
    EXPECT_EQ(preview.options[1].title, "User Master Report");
    EXPECT_NE(report::ToText(preview.docs[1]).find("Freight extra"), std::string::npos);
}
