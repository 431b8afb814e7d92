/*
 * Builds the About window: title, description and an Ok button that is the default button and
 * unloads the window.
 */
#include "shell/frmAbout.h"

#include "platform/ui/Layout.h"

frmAbout::frmAbout() : ui::Form("frmAbout") {
    SetCaption("About Kestravon");
    Move(1200, 1000, 9060, 7095);
    SetLayout(ui::layout::Column({ui::layout::Item(lblTitle), ui::layout::Item(lblText),
                                  ui::layout::Buttons({ui::layout::Item(cmdOk)})}));
    cmdOk.SetDefault(true);
    cmdOk.Click = [this] { Unload(); };
}
