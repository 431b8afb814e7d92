/*
 * Takes the report control left by SendMail, prints it to an .rtf file and opens a mail message
 * with that file. The order is strict: check the name, write the file, then start the mail
 * program, and a failure at one stage ends the run before the next. The window holds only a
 * pointer to the control, so the caller has to keep it alive while the window can still send.
 */
#include "printing/dialogs/FrmEmail.h"

#include "platform/base/Text.h"
#include "platform/office/Mail.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Layout.h"
#include "shell/LibFun01.h"
#include "shell/LibProc01.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"

using namespace ui;

namespace {
constexpr const char* kTitle = "Send Report";
}

FrmEmail::FrmEmail() : Form("FrmEmail") {
    SetCaption(kTitle);
    TxtMessage.SetMultiLine(true);
    TxtMessage.SetTag("NOENTER");
    using namespace layout;
    SetLayout(Column({Field(lblTo, TxtTo), Field(lblCc, TxtCc), Field(lblSubject, TxtSubject),
                      Field(lblMessage, TxtMessage), Item(lblFileName), Item(TxtFileName),
                      Buttons({Item(CmdSend), Item(CmdCancel)})}));
    CmdSend.Click = [this] { CmdSend_Click(); };
    CmdCancel.SetCancel(true);
    CmdCancel.SetCausesValidation(false);
    CmdCancel.Click = [this] { Unload(); };
}

void FrmEmail::Form_Load() {
    Move(1000, 1000, 6990, 5880);
    SetKeyPreview(true);
}

void FrmEmail::Form_KeyPress(int& KeyAscii) { EnterAsTab(ActiveControl(), KeyAscii); }

void FrmEmail::CmdSend_Click() {
    const std::string typed = kv::Trim(TxtFileName.Text());
    const std::string fileName = typed + ".rtf";
    // The typed text is tested rather than fileName, which is never empty once the extension is
    // on. A name the resolver turns down gets the same message.
    const auto file = typed.empty() ? std::nullopt : ResolveOutputFile(fileName);
    if (!file) {
        MsgBox("Enter File Name", vbInformation, "Validation Message");
        TxtFileName.SetFocus();
        return;
    }
    try {
        // Thrown inside the try so that a missing control is reported in the same box as a failed
        // print.
        if (!report_) throw std::runtime_error("No report was handed to this window.");
        report_->Destination = report::Destination::File;
        report_->PrintFileName = file->filename().string();
        report_->PrintReport();
    } catch (const std::exception& e) {
        ShowLibraryInfoBox("(Report) ", e, kTitle);
        return;
    }
    office::MailLauncher& mail = office::CurrentMailLauncher();
    bool attachByHand = false;
    try {
        const std::string handler = mail.mailtoHandler();
        // Decided before compose but shown only after it succeeds; an exception leaves through the
        // catch below, which already names the saved file.
        attachByHand = handler.empty() || office::IsBrowserEntry(handler);
        mail.compose({kv::Trim(TxtTo.Text()), kv::Trim(TxtCc.Text()), kv::Trim(TxtSubject.Text()),
                      kv::Trim(TxtMessage.Text()), *file});
    } catch (const std::exception& e) {
        MsgBox("The report was saved as " + file->string() +
                   ", but the mail program could not be opened: " + e.what(),
               vbExclamation, kTitle);
        return;
    }
    // The generic mailto: handler drops the attachment without a word.
    if (attachByHand)
        MsgBox("No mail program is set up to take the report. Please attach " + file->string() +
                   " to the message by hand.",
               vbInformation, kTitle);
}
