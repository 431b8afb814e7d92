#pragma once
// "Send Report": writes a prepared report into a rich-text file of the program
// folder and hands it, with the typed recipients, subject and text, to the
// desktop's mail client, whose compose window the user sends from. The bill
// print dialog's mail destination would reach it; nothing enables that, so it
// is reached through SendMail alone.
#include "platform/report/ReportControl.h"
#include "platform/ui/Ui.h"

class FrmEmail : public ui::Form {
public:
    FrmEmail();

    // Keeps the caller's prepared report control for the next send.
    void SendMail(report::ReportControl& control) { report_ = &control; }

    KV_CONTROL(ui::Label, lblTo, "To :");
    KV_CONTROL(ui::TextBox, TxtTo);
    KV_CONTROL(ui::Label, lblCc, "Cc :");
    KV_CONTROL(ui::TextBox, TxtCc);
    KV_CONTROL(ui::Label, lblSubject, "Subject :");
    KV_CONTROL(ui::TextBox, TxtSubject);
    KV_CONTROL(ui::Label, lblMessage, "Message :");
    KV_CONTROL(ui::TextBox, TxtMessage);
    KV_CONTROL(ui::Label, lblFileName, "Send this report with following File Name :");
    KV_CONTROL(ui::TextBox, TxtFileName);
    KV_CONTROL(ui::CommandButton, CmdSend, "&Send");
    KV_CONTROL(ui::CommandButton, CmdCancel, "&Cancel");

protected:
    void Form_Load() override;
    void Form_KeyPress(int& KeyAscii) override;

private:
    void CmdSend_Click();

    report::ReportControl* report_ = nullptr;
};
