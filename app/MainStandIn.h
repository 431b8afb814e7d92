#pragma once
// A plain main window that stands in until the shell's own main window is
// registered: caption, the Main menu with Exit, the window list and the status
// bar with its five panels.
#include "platform/ui/Ui.h"

class frmMainStandIn : public ui::Form {
public:
    frmMainStandIn();

    ui::MenuItem mnuMain0{this, "mnuMain0", "&Main  "};
    ui::MenuItem mnuExit{mnuMain0, "mnuExit", "E&xit", "Ctrl+Q"};
    ui::MenuItem mnuWind{this, "mnuWind", "&Window"};
    ui::StatusBar StatusBar2{this, "StatusBar2"};

protected:
    void Form_Load() override;

private:
    void mnuExit_Click();
};
