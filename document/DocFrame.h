#pragma once
// The frame under every document window: the window state and the controls
// that follow it, Enter as Tab, the series walk of the number row (closed
// with the window), Close after its question, and the save runner. A frame
// names its own controls (the windows keep their controls' names) and gives
// them through FrameControls; a window adds its own through StateControls.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "document/DocState.h"
#include "document/DocStateView.h"
#include "document/SaveRunner.h"
#include "platform/ui/Form.h"
#include "rules/SeriesWalk.h"

class DocFrame : public ui::Form {
public:
    using State = document::DocState;

    // The window's state; a new document is one being added.
    State docState = State::Idle;
    State CurrentState() const { return docState; }
    bool SeriesOpen() const { return walk_.IsOpen(); }

protected:
    // A window without a series of numbers gives no walk.
    explicit DocFrame(std::string formName, series::SeriesSetup walk = {});

    // Enter moves on as Tab does (on a date picker as the key goes down).
    void Form_KeyPress(int& KeyAscii) override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_Unload(int& Cancel) override;

    // The controls of FrameControls and StateControls follow the state, then StateShown.
    void SetState(State s);
    // Unloads the window when the question is answered Yes; no title: the program's.
    void CloseAsked(const std::string& question, int buttons, const std::optional<std::string>& title);

    // ---- the hooks ----
    // The frame's number row, buttons and header; none for a window that sets its buttons itself.
    virtual document::DocControls FrameControls() { return {}; }
    // Controls of the window that follow the state as the frame's do.
    virtual void StateControls(document::DocControls&) {}
    // After the state was shown: what else follows it.
    virtual void StateShown(State) {}

    // Every control of the window is enabled before an entering state is shown.
    bool openOnEntry_ = false;
    series::SeriesWalk walk_;
};
