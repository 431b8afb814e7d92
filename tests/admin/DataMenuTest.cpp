// The data management window walked from the main window's menu.
#include <gtest/gtest.h>

#include "admin/AdminForms.h"
#include "admin/frmData.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/Menu.h"
#include "shell/MDIKest.h"
#include "shell/Passwords.h"
#include "shell/frmEdtDelPass.h"
#include "tests/support/InArea.h"

using namespace ui;

namespace {

// A utility window of another area, standing in for it here.
class StubWindow : public Form {
public:
    explicit StubWindow(std::string name) : Form(std::move(name)) {}
};

void RegisterStubs() {
    // The capture copies each name into a string of its own, so a factory can run long after the
    // loop and builds a new StubWindow at each call.
    for (const char* name : {"frmDelDat", "frmImport"})
        RegisterForm(name, [n = std::string(name)] { return std::make_shared<StubWindow>(n); });
}

class DataMenu : public testing_support::InArea<RegisterAdminForms, RegisterStubs> {
protected:
    // With no where clause the hash goes into every NewMst row, so Edit#1 is accepted whichever
    // row is read.
    DataMenu() { co.exec(kSys, "UPDATE NewMst SET EdtDelPass = ?", {HashPassword("Edit#1")}); }
    frmData& Open() {
        user.menu(*MainWindow().Menu("mnuDatMng1"));
        return Get<frmData>("frmData");
    }
    // The password box answered with the text; counts how often it was asked.
    void AnswerPassword(const std::string& text) {
        // The text is captured by value because the handler runs only when the box opens, after
        // this call has returned. A later call with another text changes the answer, while asked
        // keeps its count.
        dialogs.onModal("frmEdtDelPass", [this, text](Form& form) {
            ++asked;
            auto& d = dynamic_cast<frmEdtDelPass&>(form);
            user.type(d.txtPassword, text);
            user.click(d.cmdOK);
        });
    }
    // Compares names over the loaded windows: 0 means the window did not open, 1 after two clicks
    // means the second reused it.
    static int LoadedCopies(const std::string& name) {
        int n = 0;
        for (Form* f : LoadedForms()) n += f->Name() == name;
        return n;
    }
    int asked = 0;
};

TEST_F(DataMenu, OpensFromTheMenuWithItsButtonsAndPlace) {
    frmData& f = Open();
    EXPECT_EQ(f.Caption(), "Data management");
    EXPECT_EQ(f.Width(), 8925);
    EXPECT_EQ(f.Height(), 6120);
    EXPECT_EQ(f.Left(), 2500);
    EXPECT_EQ(f.Top(), 0);
    EXPECT_EQ(f.w.Caption(), "&5. Update rates in GRN from PO");
    // In a caption & marks the access key and && stands for one visible ampersand; the comparison
    // is with the stored text.
    EXPECT_EQ(f.cmdCNCorEnt.Caption(), "&13. Check && correct entries");
    // Registered windows wake their buttons; the others stay asleep.
    EXPECT_TRUE(f.cmd1.Enabled());
    EXPECT_TRUE(f.cmd4.Enabled());
    EXPECT_TRUE(f.cmd8.Enabled());
    EXPECT_TRUE(f.cmdRecal.Enabled());
    EXPECT_FALSE(f.cmd2.Enabled());
    // A second choice of the menu brings the one window forward.
    user.menu(*MainWindow().Menu("mnuDatMng1"));
    EXPECT_EQ(LoadedCopies("frmData"), 1);
}

TEST_F(DataMenu, AButtonOpensItsWindowOnceAndItOutlivesTheMenu) {
    frmData& f = Open();
    user.click(f.cmd1);
    EXPECT_TRUE(GetForm("frmImport").Visible());
    user.click(f.cmd1);
    EXPECT_EQ(LoadedCopies("frmImport"), 1);
    user.click(f.cmdClose);
    EXPECT_FALSE(f.Loaded());
    EXPECT_TRUE(GetForm("frmImport").Visible());
}

TEST_F(DataMenu, DeleteDataAsksThePasswordOnEveryClick) {
    frmData& f = Open();
    AnswerPassword("wrong");
    co.expectMsg("Sorry your passward for Edit / Delete is not correct!");
    user.click(f.cmd8);
    EXPECT_EQ(LoadedCopies("frmDelDat"), 0);
    EXPECT_TRUE(f.Visible());

    AnswerPassword("Edit#1");
    user.click(f.cmd8);
    // One box for the wrong text and one for the right. The handler stays set, so the third click
    // below is answered too and brings asked to 3 although the window is already open: an accepted
    // password is not remembered.
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(GetForm("frmDelDat").Visible());

    user.click(f.cmd8);
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(LoadedCopies("frmDelDat"), 1);
}

}  // namespace
