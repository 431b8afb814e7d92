/*
 * Answers the dialogs of code under test from a script, so that nothing waits for a user. The test
 * queues its expectations first; each dialog shown is then checked against the front of its own
 * queue, so order counts within message boxes, input boxes and common dialogs, but not between
 * them. Modal windows are looked up by form name instead. A mismatch is recorded as a non-fatal
 * failure and given a fallback answer, so the code under test runs on, and the destructor reports
 * what is left in the queues.
 */
#include "tests/support/ScriptedDialogs.h"

#include <gtest/gtest.h>

#include "platform/ui/Form.h"

namespace testing_support {

namespace {

const char* ButtonsName(int buttons) {
    static const char* names[] = {"OKOnly",      "OKCancel", "AbortRetryIgnore",
                                  "YesNoCancel", "YesNo",    "RetryCancel"};
    // An index outside the table gives "?", so a failure text can be built for any value: 4 gives
    // "YesNo", 6 gives "?".
    return buttons >= 0 && buttons <= 5 ? names[buttons] : "?";
}

bool Offers(int buttons, int answer) {
    switch (buttons) {
        case ui::vbOKOnly:
            return answer == ui::vbOK;
        case ui::vbOKCancel:
            return answer == ui::vbOK || answer == ui::vbCancel;
        case ui::vbAbortRetryIgnore:
            return answer == ui::vbAbort || answer == ui::vbRetry || answer == ui::vbIgnore;
        case ui::vbYesNoCancel:
            return answer == ui::vbYes || answer == ui::vbNo || answer == ui::vbCancel;
        case ui::vbYesNo:
            return answer == ui::vbYes || answer == ui::vbNo;
        case ui::vbRetryCancel:
            return answer == ui::vbRetry || answer == ui::vbCancel;
    }
    // An unknown button set offers nothing, so MsgBox fails whatever answer was scripted for it.
    return false;
}

// What an unexpected box is taken to answer: the way out that changes least.
int Safest(int buttons) {
    switch (buttons) {
        case ui::vbYesNo:
            return ui::vbNo;
        case ui::vbAbortRetryIgnore:
            return ui::vbAbort;
        case ui::vbOKOnly:
            return ui::vbOK;
        default:
            return ui::vbCancel;
    }
}

}  // namespace

ScriptedDialogs::ScriptedDialogs() {
    ui::ResetForms();
    ui::SetPlatform(this);
}

// Leftover modal scripts are not reported: onModal permits a window, it does not demand one.
ScriptedDialogs::~ScriptedDialogs() {
    for (const Expected& e : msgs_) ADD_FAILURE() << "Expected message box never shown: \"" << e.text << "\"";
    for (const auto& i : inputs_)
        ADD_FAILURE() << "Expected input box never shown (answer \"" << i.second << "\")";
    if (!dialogs_.empty()) ADD_FAILURE() << dialogs_.size() << " expected common dialog(s) never shown";
    ui::ResetForms();
    ui::SetPlatform(nullptr);
}

void ScriptedDialogs::expectMsg(std::string prompt, int answer) {
    msgs_.push_back({std::move(prompt), true, answer});
}

void ScriptedDialogs::expectMsgContaining(std::string fragment, int answer) {
    msgs_.push_back({std::move(fragment), false, answer});
}

const ui::MsgBoxRequest& ScriptedDialogs::lastBox() const {
    // Static, because the caller gets a reference and the test goes on after the failure.
    static const ui::MsgBoxRequest none;
    if (boxes_.empty()) {
        ADD_FAILURE() << "No message box was shown";
        return none;
    }
    // The reference holds only until the next box is recorded or clearBoxes is called.
    return boxes_.back();
}

void ScriptedDialogs::expectInput(std::string text) { inputs_.emplace_back(true, std::move(text)); }
void ScriptedDialogs::expectInputCancelled() { inputs_.emplace_back(false, std::string()); }

void ScriptedDialogs::expectDialog(ui::CommonDialogKind kind,
                                   std::function<bool(ui::CommonDialogRequest&)> fill) {
    dialogs_.push_back({kind, std::move(fill)});
}

void ScriptedDialogs::expectFile(ui::CommonDialogKind kind, std::string fileName) {
    // The name is captured by value, since the dialog is shown after this call has returned.
    expectDialog(kind, [fileName](ui::CommonDialogRequest& r) {
        r.FileName = fileName;
        return true;
    });
}

void ScriptedDialogs::onModal(std::string formName, std::function<void(ui::Form&)> script) {
    // A second script for the same name replaces the first.
    modal_[std::move(formName)] = std::move(script);
}

int ScriptedDialogs::MsgBox(const ui::MsgBoxRequest& request) {
    boxes_.push_back(request);
    if (everyBox_) everyBox_(request);
    // With the text "saved", a box saying "File saved." matches a containing expectation but not
    // an exact one.
    bool matches = !msgs_.empty() &&
                   (msgs_.front().exact ? request.Prompt == msgs_.front().text
                                        : request.Prompt.find(msgs_.front().text) != std::string::npos);
    // The expectation stays queued on a mismatch, so a later box can still meet it; otherwise the
    // destructor reports it too.
    if (!matches) {
        ADD_FAILURE() << "Unexpected message box: \"" << request.Prompt << "\" titled \"" << request.Title
                      << "\" (" << ButtonsName(request.Buttons) << ", icon " << request.Icon << ")"
                      << (msgs_.empty() ? std::string() : "; expected \"" + msgs_.front().text + "\"");
        return Safest(request.Buttons);
    }
    int answer = msgs_.front().answer;
    // Taken off before the answer is checked: the box did appear, so a wrong answer is not also
    // reported as never shown.
    msgs_.pop_front();
    if (!Offers(request.Buttons, answer)) {
        ADD_FAILURE() << "Answer " << answer << " is not a button of the box \"" << request.Prompt << "\" ("
                      << ButtonsName(request.Buttons) << ")";
        return Safest(request.Buttons);
    }
    return answer;
}

bool ScriptedDialogs::InputBox(const ui::InputBoxRequest& request, std::string& answer) {
    if (inputs_.empty()) {
        ADD_FAILURE() << "Unexpected input box: \"" << request.Prompt << "\"";
        return false;
    }
    // A copy, so the text outlives the entry removed next.
    auto [given, text] = inputs_.front();
    inputs_.pop_front();
    answer = text;
    return given;
}

bool ScriptedDialogs::CommonDialog(ui::CommonDialogRequest& request) {
    // Only the front entry is compared; one of the right kind further back does not match, and the
    // front one stays queued.
    if (dialogs_.empty() || dialogs_.front().kind != request.Kind) {
        ADD_FAILURE() << "Unexpected common dialog \"" << request.DialogTitle << "\" of kind "
                      << static_cast<int>(request.Kind);
        return false;
    }
    // Moved out before the entry goes, so fill can itself queue further dialogs.
    auto fill = std::move(dialogs_.front().fill);
    dialogs_.pop_front();
    return fill(request);
}

void ScriptedDialogs::RunModal(ui::Form& form) {
    auto it = modal_.find(form.Name());
    if (it == modal_.end()) {
        ADD_FAILURE() << "Unexpected modal window " << form.Name() << " (\"" << form.Caption() << "\")";
    } else {
        // The entry is kept, so the same script runs again at the next showing.
        it->second(form);
        if (form.Loaded() && form.Visible())
            ADD_FAILURE() << "The script left the modal window " << form.Name() << " open";
    }
    // Back to the caller as when the window closes.
    if (form.Loaded() && form.Visible() && !form.Unload(ui::vbFormControlMenu)) form.Hide();
}

}  // namespace testing_support
