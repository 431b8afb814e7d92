#pragma once
// The runtime's platform on Qt: message boxes, the input box, the common
// dialogs, modal windows in a local event loop, and one FormView for every
// shown form. One filter on the application sends the user's keys and clicks
// on the forms' widgets to the view that draws them.
#include <QObject>

#include <map>
#include <memory>
#include <vector>

#include "desktop/render/ViewHost.h"
#include "platform/ui/Dialogs.h"

class QEventLoop;
class QMdiArea;
class QWidget;

namespace desktop {

class FormView;

class QtPlatform : public ui::Platform, public ViewHost {
public:
    // Installs itself as the runtime's platform; a QApplication must exist.
    QtPlatform();
    ~QtPlatform() override;
    QtPlatform(const QtPlatform&) = delete;
    QtPlatform& operator=(const QtPlatform&) = delete;

    int MsgBox(const ui::MsgBoxRequest& request) override;
    bool InputBox(const ui::InputBoxRequest& request, std::string& answer) override;
    bool CommonDialog(ui::CommonDialogRequest& request) override;
    void RunModal(ui::Form& form) override;

    void FormLoaded(ui::Form& form) override;
    void FormShown(ui::Form& form) override;
    void FormHidden(ui::Form& form) override;
    void FormUnloaded(ui::Form& form) override;
    void FormActivated(ui::Form& form) override;
    void FocusChanged(ui::Form& form, ui::Control* control) override;
    void EndProgram() override;

    // The view of a shown form, else null.
    FormView* View(const ui::Form& form) const override;
    // The main window's area for child windows, when the main window is shown.
    QMdiArea* MdiArea() const;
    // The window dialogs belong to.
    QWidget* DialogParent() const;
    // The main window, which owns the top-level windows; null before it shows.
    QWidget* MainWindow() const override;
    // Draws every change waiting.
    void Flush() override;
    // Hands every date typed and not yet taken to its form.
    void CommitTypedDates() override;
    // Whether the application ends when the main window is unloaded (on by default).
    void SetQuitWithMainWindow(bool on) { quitWithMain_ = on; }

private:
    class InputFilter;
    FormView* mainView() const;
    // Puts the main window's frame on the screen before a window that belongs
    // to it: while its load runs, or for a child window once it is loaded.
    void showMainFrame(bool forChild);
    // Child windows drawn before the main window existed move into its area.
    void adoptChildWindows();
    std::map<const ui::Form*, std::unique_ptr<FormView>> views_;
    std::vector<std::unique_ptr<FormView>> gone_;  // unloaded, deleted once their events end
    std::vector<std::pair<const ui::Form*, QEventLoop*>> modal_;
    std::unique_ptr<InputFilter> filter_;
    bool quitWithMain_ = true;
};

}  // namespace desktop
