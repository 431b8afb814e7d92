#pragma once
// Draws one form of the runtime with Qt widgets, from the form's layout, and
// keeps the two in step: a change made by code shows in the widgets, and what
// the user does to a widget reaches the runtime as the user's act (ui::input),
// so that key dropping, Validate, Enter as Tab and the rest happen there once.
//
// Every widget of a form refuses the focus on its own (Qt::NoFocus): Qt moves
// the keyboard focus only when the runtime says so, which is how a Validate
// that cancels keeps the focus where it is.
#include <QPointer>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Control.h"
#include "platform/ui/Form.h"

class QAction;
class QKeyEvent;
class QLineEdit;
class QListWidget;
class QMouseEvent;
class QBoxLayout;
class QMdiArea;
class QMenu;
class QTimer;
class QWidget;
class QTreeWidget;

namespace ui {
class ComboBox;
class DatePicker;
class FlexGrid;
class MenuItem;
class ListView;
namespace layout {
struct Node;
}
}  // namespace ui

namespace desktop {

class ViewHost;
struct ControlBinding;

class FormView : public ui::FormObserver, public ui::ControlObserver {
public:
    // mdiArea: the main window's area for a child window, else null.
    FormView(ViewHost& platform, ui::Form& form, QMdiArea* mdiArea);
    ~FormView() override;
    FormView(const FormView&) = delete;
    FormView& operator=(const FormView&) = delete;

    ui::Form& Form() const { return form_; }
    // The window: a top-level window, a child window of the main window's area,
    // or the main window itself.
    QWidget* Window() const { return window_; }
    // The widget that draws the control; null for controls not drawn.
    QWidget* WidgetOf(const ui::Control& control) const;
    // The main window's area that holds the child windows; null for other forms.
    QMdiArea* ChildArea() const { return ownArea_; }
    QAction* ActionOf(const ui::MenuItem& item) const;

    void Show();
    // The main window's frame on the screen, before its load has ended.
    void ShowFrame();
    void Hide();
    // Whether the window is a child window inside the main window's area.
    bool InArea() const { return area_ != nullptr; }
    // A child window drawn as a top-level window before the main window was
    // there moves into the main window's area.
    void MoveInto(QMdiArea* area);
    void Activate();
    void FocusControl(ui::Control* control);
    // Draws at once what code changed and is waiting (grids and lists are redrawn
    // once the running event ends).
    void Flush();
    // The form is gone: no more drawing, no more acts.
    void Detach();
    bool Detached() const { return detached_; }

    void Changed(ui::Control& control, ui::Prop what) override;
    void FormChanged(ui::Form& form, ui::Prop what) override;

    // From the input filter: a key, mouse press or access key aimed at one of
    // the form's widgets (control null: the window itself). True when it was
    // taken; false lets the widget have it.
    bool KeyPressed(ui::Control* control, QKeyEvent& event);
    bool MousePressed(ui::Control* control, QObject* receiver, QMouseEvent& event, bool doubleClick);
    bool MouseReleased(ui::Control* control, QObject* receiver);
    bool AccessKey(QObject* receiver);
    // Alt with a letter: whether the window (the active child window for the
    // main window) has a control with that access key, and acting on it. The
    // window's own keys win over the menu bar's.
    bool HasAccessKey(const QKeyEvent& event);
    bool AccessKeyPressed(const QKeyEvent& event);
    // A date typed into a date box reaches the form when the user leaves the
    // box or presses Enter, not with each key.
    void CommitTypedDate();

    // The user closes the window (its close box).
    void CloseRequested();
    void WindowActivated();

private:
    // Where the keys are, for walks on a real display that check it rather than count keys.
    void dumpFocus();
    using Bound = ControlBinding;
    struct Menus;

    // The window and its layout (FormView.cpp): each control is made, hooked
    // up and drawn by the file of its kind below.
    void build();
    void buildContent(QBoxLayout* root);
    void place(const ui::layout::Node& node, QBoxLayout* into, Qt::Orientation orientation);
    QWidget* make(ui::Control& control, QWidget* parent);
    QWidget* makeWidget(Bound& b, QWidget* parent);
    void connectWidget(Bound& b);

    Bound* find(const ui::Control& control) const;
    void sync(Bound& b, ui::Prop what);
    void syncAll(Bound& b);
    void syncCommon(Bound& b);
    void syncContent(Bound& b);
    void syncSelection(Bound& b);
    void schedule(Bound& b);
    void syncCaption();

    // Runs a user's act on the runtime, showing a run-time error as a box.
    bool act(const std::function<bool()>& fn);
    void ensureActive();
    FormView* accessKeyView();
    FormView* modalInFront();
    void keepInArea();
    ui::Control* labelFieldFor(char letter);

    // Labels, buttons, check and option buttons, frames, pictures, lines, shapes (ViewPlain.cpp).
    QWidget* makePlain(Bound& b, QWidget* parent);
    void connectPlain(Bound& b);
    void syncPlainContent(Bound& b);

    // Text boxes and the text of an editable combo box (ViewText.cpp).
    QWidget* makeText(Bound& b, QWidget* parent);
    void connectEditSelection(ui::Control& c, QLineEdit* edit);
    void syncEdit(Bound& b);
    void editSelectionFromWidget(Bound& b);
    // Ctrl+C, Ctrl+X and Ctrl+V in a text box, after its events saw them.
    void clipboardKey(ui::Control* focused, QKeyEvent& event);

    // Combo boxes and list boxes (ViewChoice.cpp).
    QWidget* makeChoice(Bound& b, QWidget* parent);
    void connectCombo(Bound& b);
    void connectListBox(Bound& b);
    void syncComboContent(Bound& b);
    void syncListBoxContent(Bound& b);
    void syncChoiceSelection(Bound& b);
    // The list of the focused combo box that its window dropped on focus: shown
    // under the box without taking the keys, or hidden.
    void syncPeek();
    bool peekShown() const;
    // F4, Alt+Down, Esc and Enter on a combo box; true when the key was taken.
    bool comboKey(ui::ComboBox& combo, QKeyEvent& event, bool ctrlAlt);
    bool comboPressed(ui::ComboBox& combo, QObject* receiver, bool doubleClick);

    // Date pickers (ViewDate.cpp).
    QWidget* makeDate(QWidget* parent);
    void connectDate(Bound& b);
    void syncDateContent(Bound& b);
    // The focused date box's cursor back on its first section, the day.
    void dateFromDay();
    // A key in a date box the runtime has seen: what the box does with it.
    bool dateKey(ui::DatePicker& picker, QKeyEvent& event, bool printable);

    // Flex grids and the editors over their cells (ViewGrid.cpp).
    QWidget* makeGrid(QWidget* parent);
    void connectGrid(Bound& b);
    void syncGrid(Bound& b);
    void syncGridCurrent(Bound& b);
    void placeEditors(Bound& grid);
    bool gridPressed(ui::FlexGrid& grid, QObject* receiver, QMouseEvent& event, bool doubleClick);

    // List views and tree views (ViewLists.cpp).
    QWidget* makeList(QWidget* parent);
    QWidget* makeTree(QWidget* parent);
    void connectList(Bound& b);
    void connectTree(Bound& b);
    void syncListView(Bound& b);
    void syncLabelEditor(ui::ListView& lv, QTreeWidget& tree);
    void syncTreeView(Bound& b);
    void syncTreeSelection(Bound& b);

    // Menus, toolbars, status bars, tab strips and progress bars (ViewBars.cpp).
    QWidget* makeBar(Bound& b, QWidget* parent);
    void connectTabs(Bound& b);
    void syncBarContent(Bound& b);
    void syncStatusBar(Bound& b);
    void refreshLockPanels();
    void syncToolbar(Bound& b);
    void buildMenus(QWidget* menuBarHost);
    void addMenu(QMenu* into, ui::MenuItem& item);
    void fillWindowList(QMenu* menu, ui::MenuItem& item);
    void syncMenu(ui::MenuItem& item);

    ViewHost& platform_;
    ui::Form& form_;
    QMdiArea* area_ = nullptr;  // where a child window lives
    QPointer<QWidget> window_;
    QMdiArea* ownArea_ = nullptr;  // the main window's own area
    std::map<const ui::Control*, std::unique_ptr<Bound>> bound_;
    std::map<const ui::MenuItem*, QAction*> actions_;
    std::vector<ui::Control*> editors_;  // grid editors: drawn over their grid
    QPointer<QListWidget> peek_;         // a dropped list that leaves the keys to its box
    QTimer* flushTimer_ = nullptr;
    QTimer* clockTimer_ = nullptr;
    int syncing_ = 0;                         // widget changes made from the model
    ui::Control* typedDate_ = nullptr;        // a date box whose typed date waits
    bool keepingDate_ = false;                // a key the date box edits itself
    const ui::Control* dropAsked_ = nullptr;  // a combo whose list the user opened
    int dateSection_ = -1;                    // the date box's section when its last digit came
    QString monthDigits_;                     // digits typed into a month shown by its name
    bool detached_ = false;
    bool shown_ = false;
    bool sized_ = false;  // the window has had its first size
};

// The text a control's widget shows, for tests and checks: the line edit's text,
// the label's, the current item of a list, the date as shown.
QString ShownText(QWidget* widget);

// Shows a run-time error the way the runtime's errors are shown to a user.
void ShowRunTimeError(long number, const std::string& description);

}  // namespace desktop
