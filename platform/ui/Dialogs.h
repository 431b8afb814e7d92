#pragma once
// Message boxes, input boxes and the common dialogs, with the inputs and results
// the window code expects, and the platform that shows them: Qt in the desktop
// program, a script in tests.
#include <string>

namespace ui {

class Form;
class Control;

struct MsgBoxRequest {
    std::string Prompt;
    std::string Title;
    int Buttons = 0;        // vbOKOnly ... vbRetryCancel
    int Icon = 0;           // 0, vbCritical, vbQuestion, vbExclamation, vbInformation
    int DefaultButton = 1;  // 1 to 3
};

struct InputBoxRequest {
    std::string Prompt;
    std::string Title;
    std::string Default;
};

enum class CommonDialogKind { Open, Save, Color, Font, Printer, Folder };

// What a common dialog is given and, when the user confirms, what it hands back.
struct CommonDialogRequest {
    CommonDialogKind Kind = CommonDialogKind::Open;
    std::string DialogTitle, FileName, FileTitle, Filter, InitDir, DefaultExt;
    int FilterIndex = 1;
    long Flags = 0;
    long Color = 0;
    std::string FontName;
    double FontSize = 0;
    bool FontBold = false, FontItalic = false, FontUnderline = false;
    std::string PrinterName;
    int Copies = 1;
    int Orientation = 1;
};

// What needs a real user interface. Notifications default to nothing.
class Platform {
public:
    virtual ~Platform() = default;
    virtual int MsgBox(const MsgBoxRequest& request) = 0;
    // False when cancelled.
    virtual bool InputBox(const InputBoxRequest& request, std::string& answer) = 0;
    // False when cancelled; on true the request holds the choice.
    virtual bool CommonDialog(CommonDialogRequest& request) = 0;
    // Runs until the form is hidden or unloaded.
    virtual void RunModal(Form& form) = 0;

    virtual void FormLoaded(Form&) {}
    virtual void FormShown(Form&) {}
    virtual void FormHidden(Form&) {}
    virtual void FormUnloaded(Form&) {}
    virtual void FormActivated(Form&) {}
    virtual void FocusChanged(Form&, Control*) {}
    // The program is to end as soon as the running event returns.
    virtual void EndProgram() {}
};

// The platform in use; none is the default, and then every box raises an error.
void SetPlatform(Platform* platform);
Platform* CurrentPlatform();

// Ends the program once the running event returns (the End statement); the
// caller returns at once after it.
void End();
// Whether End was called since the last ResetForms.
bool Ended();

// The title a box shows when it is given none.
void SetAppTitle(std::string title);
const std::string& AppTitle();

// buttons adds one button set, one icon and one default button
// (vbYesNo + vbQuestion + vbDefaultButton2). Returns vbOK, vbYes, vbNo ...
int MsgBox(const std::string& prompt, int buttons = 0);
int MsgBox(const std::string& prompt, int buttons, const std::string& title);
// The typed text, or the empty text when cancelled.
std::string InputBox(const std::string& prompt, const std::string& title = {},
                     const std::string& defaultText = {});
// A chosen folder, or the empty text when cancelled.
std::string BrowseForFolder(const std::string& title, const std::string& initialFolder = {});

}  // namespace ui
