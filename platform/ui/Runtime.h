#pragma once
// Internal to platform/ui: the state the runtime keeps for all forms.
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Text.h"
#include "platform/ui/Form.h"

namespace ui {

class Platform;
class FlexGrid;
class ListView;
class ListItem;
class TreeView;
class Node;

using NameLess = kv::ILess;

struct Runtime {
    std::map<std::string, FormFactory, NameLess> factories;
    std::map<std::type_index, std::string> typeNames;  // classes registered with Register<T>
    std::map<std::string, std::shared_ptr<Form>, NameLess> defaults;
    std::vector<Form*> loaded;                 // load order
    std::vector<std::shared_ptr<Form>> owned;  // loaded forms the runtime keeps alive
    std::vector<std::shared_ptr<Form>> dead;   // unloaded, released when the outermost event ends
    std::vector<Form*> zorder;                 // shown forms, most recently activated last
    Form* active = nullptr;
    Control* focused = nullptr;   // the control that has the focus
    Control* lostFrom = nullptr;  // the focused control that was hidden or disabled
    int depth = 0;                // events running
    bool validating = false;
    std::deque<std::pair<int, int>> keys;  // synthetic keys waiting
    Platform* platform = nullptr;
    std::string appTitle;
    bool ended = false;  // End was called

    static Runtime& Get();

    // Form lifecycle helpers used by Form and the input layer.
    void formLoaded(Form* form);
    void formUnloaded(Form* form);
    void formShown(Form* form);
    void formHidden(Form* form);
    void activate(Form* form);
    void releaseDead();
    // Moves the focus inside the form; Validate of the control losing it when the
    // control gaining it causes validation.
    bool moveFocus(Form* form, Control* target);
    // The control lost the focus: its LostFocus, then, when the focus moved on
    // inside the form, the grid whose open editor it is closes that editor.
    void lostFocus(Control* control, bool withinForm);
    // Next control in tab order that can take the focus.
    Control* nextTabStop(Form* form, Control* from, bool backward) const;
    void drainKeys();
    // A window whose focused control was hidden or disabled during the event gets
    // the focus on the next control in tab order that takes it.
    void settleFocus();
    // A form going away: it leaves every list without events.
    void forget(Form* form);
    void reset();
};

// One event: synthetic keys are delivered when it ends, dead forms released when
// the outermost one ends.
struct EventScope {
    EventScope();
    ~EventScope();
    EventScope(const EventScope&) = delete;
    EventScope& operator=(const EventScope&) = delete;
};

// Lets the runtime reach the protected event and default handling of controls and forms.
struct InputAccess {
    static bool focusable(const Control& c) { return c.focusable(); }
    static void keyDownDefault(Control& c, int keyCode, int shift) { c.keyDownDefault(keyCode, shift); }
    static void charDefault(Control& c, int ascii) { c.charDefault(ascii); }
    static void userClick(Control& c) { c.userClick(); }
    static void focusGained(Control& c) { c.focusGained(); }
    static void formKeyDown(Form& f, int& k, int s) { f.Form_KeyDown(k, s); }
    static void formKeyUp(Form& f, int& k, int s) { f.Form_KeyUp(k, s); }
    static void formKeyPress(Form& f, int& a) { f.Form_KeyPress(a); }
    static void formActivate(Form& f) { f.Form_Activate(); }
    static void formDeactivate(Form& f) { f.Form_Deactivate(); }
    static void setActive(Form& f, Control* c) { f.active_ = c; }
    static CommandButton* defaultButton(const Form& f, bool cancel) { return f.defaultButton(cancel); }
    static void gridMoveTo(FlexGrid& grid, int row, int col);
    // The entry grid whose open editor the control is; null for any other control.
    static FlexGrid* editingGrid(const Control& c);
    // An entry grid: Enter moves by its column table rather than clicking a default button.
    static bool isEntryGrid(const Control& c);
    static bool editorKeyDown(FlexGrid& grid, int keyCode);
    static void editorChar(const FlexGrid& grid, int& keyAscii);
    static void editorLeft(FlexGrid& grid, const Control& editor, bool withinForm);
    static void listSelect(ListView& list, ListItem* item);
    // The list view whose label editor is open, for keys to go to the editor.
    static ListView* editingList(Control& c);
    static void listEditorKey(ListView& list, int keyCode, int ascii);
    static void listEndEdit(ListView& list, bool keep, std::string text);
    static void treeSelect(TreeView& tree, Node* node);
};

}  // namespace ui
