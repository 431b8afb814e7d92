#pragma once
// The user interface platform of tests: every message box is recorded and
// answered from the test's script, a box the script did not expect fails the
// test with its text, and a modal window is driven by the script registered
// under its name. Installs itself for its lifetime and starts and ends with no
// form loaded.
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/ui/Constants.h"
#include "platform/ui/Dialogs.h"

namespace ui {
class Form;
}

namespace testing_support {

class ScriptedDialogs : public ui::Platform {
public:
    ScriptedDialogs();
    ~ScriptedDialogs() override;
    ScriptedDialogs(const ScriptedDialogs&) = delete;
    ScriptedDialogs& operator=(const ScriptedDialogs&) = delete;

    // The next box must show exactly this text; it is answered with answer.
    void expectMsg(std::string prompt, int answer = ui::vbOK);
    // The next box must contain this text.
    void expectMsgContaining(std::string fragment, int answer = ui::vbOK);
    // Runs for every box as it is shown, before it is answered.
    void onEveryBox(std::function<void(const ui::MsgBoxRequest&)> check) { everyBox_ = std::move(check); }
    // Every box shown, in order.
    const std::vector<ui::MsgBoxRequest>& boxes() const { return boxes_; }
    // Forgets the boxes shown so far, such as those of a fixture's set-up.
    void clearBoxes() { boxes_.clear(); }
    const ui::MsgBoxRequest& lastBox() const;

    // The next input box is answered with text, or cancelled.
    void expectInput(std::string text);
    void expectInputCancelled();

    // The next common dialog of this kind is answered by fill (false: cancelled).
    void expectDialog(ui::CommonDialogKind kind, std::function<bool(ui::CommonDialogRequest&)> fill);
    void expectFile(ui::CommonDialogKind kind, std::string fileName);

    // Drives the modal window of that name each time it is shown modally; the
    // script ends by closing it as a user would.
    void onModal(std::string formName, std::function<void(ui::Form&)> script);

    int MsgBox(const ui::MsgBoxRequest& request) override;
    bool InputBox(const ui::InputBoxRequest& request, std::string& answer) override;
    bool CommonDialog(ui::CommonDialogRequest& request) override;
    void RunModal(ui::Form& form) override;

private:
    struct Expected {
        std::string text;
        bool exact;
        int answer;
    };
    struct ExpectedDialog {
        ui::CommonDialogKind kind;
        std::function<bool(ui::CommonDialogRequest&)> fill;
    };
    std::deque<Expected> msgs_;
    std::vector<ui::MsgBoxRequest> boxes_;
    std::deque<std::pair<bool, std::string>> inputs_;
    std::deque<ExpectedDialog> dialogs_;
    std::map<std::string, std::function<void(ui::Form&)>> modal_;
    std::function<void(const ui::MsgBoxRequest&)> everyBox_;
};

}  // namespace testing_support
