// The masters' items of the main window's menu.
#include "masters/frmActMst.h"
#include "masters/frmActMstRp.h"
#include "platform/ui/Menu.h"
#include "shell/MDIKest.h"
#include "tests/masters/InMasters.h"

using namespace masters;

using namespace ui;

namespace {
// Picks the masters' menu items and checks that each opens its window as an MDI child and that a
// second pick reaches the same form. The account list report is opened directly and its two
// buttons are tried.
class MastersMenu : public InMasters {};
}  // namespace

TEST_F(MastersMenu, ItemsAppearAndOpenTheirWindowOnce) {
    struct Item {
        // emptyList is the message shown when the window opens on an empty list; nullptr means
        // none is expected.
        const char *menu, *caption, *window, *emptyList;
    };
    const Item items[] = {
        {"mnuActMst2", "&Accounts Master", "frmActMst", nullptr},
        {"mnuActGrpMst2", "Account Group Master", "frmActGrpMst", nullptr},
        {"mnuUNitMst2", "Unit Of Measurement Master", "frmUnitMaster",
         "There is no record in the Unit master"},
        {"mnuPackMst2", "Packing Method Master", "frmPackMaster",
         "There is no record in the Pack Type master"},
        {"mnuTermMst2", "&Quotation Terms Master", "frmTermMaster", "There is no record in the Term master"},
    };
    for (const Item& item : items) {
        MenuItem* m = MainWindow().Menu(item.menu);
        ASSERT_NE(m, nullptr) << item.menu;
        EXPECT_EQ(m->Caption(), item.caption);
        // Announced before the click, because the message appears while the window opens.
        if (item.emptyList) co.expectMsg(item.emptyList);
        user.menu(*m);
        Form& f = GetForm(item.window);
        EXPECT_TRUE(f.Visible()) << item.window;
        EXPECT_TRUE(f.MDIChild()) << item.window;
        user.menu(*m);
        // Comparing addresses shows that the second pick reused the form.
        EXPECT_EQ(&GetForm(item.window), &f);
    }
    EXPECT_EQ(Get<frmActMst>("frmActMst").Caption(), "Account Master");
}

// The account list report has no report yet: its OK does nothing.
TEST_F(MastersMenu, TheAccountListReportWindowOnlyCloses) {
    // Drops boxes recorded earlier, so the check after OK sees just what OK itself shows.
    dialogs.clearBoxes();
    auto& f = co.open<frmActMstRp>();
    EXPECT_EQ(f.Caption(), "Account Master Report");
    user.click(f.cmdOk);
    EXPECT_TRUE(f.Visible());
    EXPECT_TRUE(dialogs.boxes().empty());
    user.click(f.cmdClose);
    EXPECT_FALSE(f.Loaded());
}
