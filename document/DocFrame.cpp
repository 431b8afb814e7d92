/*
 * Passes keys to the Enter-as-Tab helpers, closes the series walk on unload and shows state
 * changes on the controls. SetState stores the state before it calls the hooks, so they already
 * read the new one from docState.
 */
#include "document/DocFrame.h"

#include "platform/ui/Dialogs.h"
#include "shell/LibProc01.h"

DocFrame::DocFrame(std::string formName, series::SeriesSetup walk)
    : Form(std::move(formName)), walk_(std::move(walk)) {}

void DocFrame::Form_KeyPress(int& KeyAscii) { EnterAsTab(ActiveControl(), KeyAscii); }
void DocFrame::Form_KeyDown(int& KeyCode, int) { EnterAsTabDate(ActiveControl(), KeyCode); }
void DocFrame::Form_Unload(int&) { walk_.Close(); }

void DocFrame::SetState(State s) {
    docState = s;
    document::DocControls c = FrameControls();
    StateControls(c);
    // Has to come before ShowState, or it would enable again what the state disables.
    if (openOnEntry_ && document::Entering(s)) EnableControls(*this);
    document::ShowState(s, c);
    StateShown(s);
}

void DocFrame::CloseAsked(const std::string& question, int buttons, const std::optional<std::string>& title) {
    const int answer = title ? ui::MsgBox(question, buttons, *title) : ui::MsgBox(question, buttons);
    if (answer == ui::vbYes) Unload();
}
