/*
 * Builds a bare main window whose Exit item asks for confirmation before unloading it.
 */
#include "app/MainStandIn.h"

using namespace ui;

frmMainStandIn::frmMainStandIn() : Form("MDIKest") {
    SetMDIForm(true);
    mnuWind.SetWindowList(true);
    mnuExit.Click = [this] { mnuExit_Click(); };
}

void frmMainStandIn::Form_Load() {
    SetCaption("Kestravon 2.3.2");
    StatusBar2.AddPanel({}, 3600);
    StatusBar2.AddPanel({}, 3600);
    StatusBar2.AddPanel("User: Not log in", 3600);
    StatusBar2.AddPanel({}, 900, sbrNum);
    StatusBar2.AddPanel({}, 900, sbrCaps);
}

void frmMainStandIn::mnuExit_Click() {
    // Any answer but Yes, including a box closed without choosing, leaves the window open.
    if (MsgBox("Are you sure you want to Exit?", vbYesNo + vbQuestion, "Confirmation question.") != vbYes) return;
    Unload();
}
