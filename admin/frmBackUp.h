#pragma once
// The backup and restore windows of the Utilities menu and their wait window.
#include <string>

#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"

// The wait window shown while the files are copied.
class frmMsg : public ui::Form {
public:
    frmMsg();
    KV_CONTROL(ui::Label, Label1);
};

// What the two windows share: a folder chosen through the folder dialog, never
// the program folder, and one button that runs the copy.
class DataCopyWindow : public ui::Form {
public:
    DataCopyWindow(std::string name, std::string caption, std::string heading, std::string button);

    KV_CONTROL(ui::Label, Label1);
    KV_CONTROL(ui::TextBox, Dir1);
    KV_CONTROL(ui::CommandButton, cmdBrowse, "Bro&wse...");
    KV_CONTROL(ui::CommandButton, cmdBackUp);
    KV_CONTROL(ui::CommandButton, cmdCancel, "&Cancel");

protected:
    void Form_KeyPress(int& KeyAscii) override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    // The chosen folder, or empty after a box saying why there is none.
    std::string ChosenFolder();
    void ShowWait(const std::string& line);
    void HideWait();
    void ShowFailure(const std::string& what);

    virtual void RunCopy() = 0;

private:
    void cmdBrowse_Click();
};

class frmBackUp : public DataCopyWindow {
public:
    frmBackUp();

protected:
    void RunCopy() override;
};

class frmRestore : public DataCopyWindow {
public:
    frmRestore();

protected:
    void RunCopy() override;
};
