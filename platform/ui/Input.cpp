/*
 * Carries out a user's acts on the forms: keys, clicks, choices and closings. The functions in
 * namespace input hand their work to Act, which runs it, delivers the keys that handlers queued,
 * settles the focus and turns a failure into a message box and a false result. Key and Char lead
 * to Deliver, which offers one key to a label editor, menu shortcuts, Tab and the default buttons
 * before the form and the focused control get it. SendKey adds to the Runtime's key queue, which
 * drainKeys empties through the same Deliver. Runtime's active form and focused control are the
 * state they share, and handlers may change both at any step.
 */
#include "platform/ui/Input.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Runtime.h"
#include "platform/ui/TreeView.h"

namespace ui {

namespace {

// The character a key makes, as KeyPress receives it; 0 for keys that make none.
int AsciiOf(int keyCode, int shift) {
    if (shift & vbAltMask) return 0;
    if (keyCode >= vbKeyA && keyCode <= vbKeyA + 25) {
        // Ctrl with a letter makes a control character counted from 1: Ctrl+A gives 1, Ctrl+C
        // gives 3.
        if (shift & vbCtrlMask) return keyCode - vbKeyA + 1;
        // A letter's key code is its capital in ASCII, so without Shift 32 is added: 65 ('A')
        // becomes 97 ('a').
        return (shift & vbShiftMask) ? keyCode : keyCode + 32;
    }
    if (shift & vbCtrlMask) return 0;
    // Shifted digits and punctuation keys end up as 0 here; Char does not depend on this, since it
    // passes its own character to Deliver.
    if (keyCode >= vbKey0 && keyCode <= vbKey0 + 9 && !(shift & vbShiftMask)) return keyCode;
    if (keyCode == vbKeyReturn || keyCode == vbKeyEscape || keyCode == vbKeyBack || keyCode == vbKeySpace)
        return keyCode;
    return 0;
}

// The key that types a character on a US keyboard, with its shift state.
void KeyOf(char c, int& keyCode, int& shift) {
    shift = 0;
    // The character functions need a value in unsigned char's range; a negative char would be
    // undefined behaviour.
    unsigned char u = static_cast<unsigned char>(c);
    if (std::isalpha(u)) {
        keyCode = std::toupper(u);
        if (std::isupper(u)) shift = vbShiftMask;
        return;
    }
    if (std::isdigit(u) || c == ' ') {
        keyCode = u;
        return;
    }
    // plain, shifted and codes run in parallel, so an entry added to one needs its partner at the
    // same place in the others. '?' stands at index 5 of shifted, which gives codes[5], 191, with
    // Shift. In shiftedDigits the index is the digit itself: '$' stands at 4, the key of 4.
    static const char plain[] = ";=,-./`[\\]'";
    static const char shifted[] = ":+<_>?~{|}\"";
    static const int codes[] = {186, 187, 188, 189, 190, 191, 192, 219, 220, 221, 222};
    static const char shiftedDigits[] = ")!@#$%^&*(";
    // strchr also finds the terminating zero, so without the test of c a zero character would
    // index codes one past its end.
    if (const char* p = std::strchr(plain, c); p && c) {
        keyCode = codes[p - plain];
    } else if (const char* q = std::strchr(shifted, c); q && c) {
        keyCode = codes[q - shifted];
        shift = vbShiftMask;
    } else if (const char* d = std::strchr(shiftedDigits, c); d && c) {
        keyCode = vbKey0 + static_cast<int>(d - shiftedDigits);
        shift = vbShiftMask;
    } else {
        // With key code 0 Deliver fires no KeyDown or KeyUp on the control but still passes the
        // character on.
        keyCode = 0;
    }
}

// The form's own menu is searched before the main window's, and the first match in control order
// wins. A hidden or disabled item is passed over, so a later item with the same shortcut can still
// answer.
MenuItem* FindShortcut(Form* form, int keyCode, int shift) {
    auto search = [&](Form* f) -> MenuItem* {
        // Lets the result of MDIForm() be passed on without a test of its own.
        if (!f) return nullptr;
        for (Control* c : f->Controls()) {
            if (c->Kind() != ControlKind::Menu) continue;
            auto* m = static_cast<MenuItem*>(c);
            if (m->MatchesShortcut(keyCode, shift) && m->EffectiveVisible() && m->EffectiveEnabled())
                return m;
        }
        return nullptr;
    };
    if (MenuItem* m = search(form)) return m;
    // A child window shares the main window's menu bar.
    if (form->MDIChild()) return search(MDIForm());
    return nullptr;
}

// Ctrl+F6 and Ctrl+Tab bring the next child window of the main window to the
// front (with Shift the one before), Ctrl+F4 closes the active one, as in any
// program with child windows. A modal window keeps its keys.
bool ChildWindowKey(int keyCode, int shift) {
    Form* f = Runtime::Get().active;
    // With Shift taken out, exactly Ctrl must be left, so a combination with Alt is not taken
    // here.
    if (!f || !f->MDIChild() || f->IsModal() || (shift & ~vbShiftMask) != vbCtrlMask) return false;
    if (keyCode == vbKeyF4 && shift == vbCtrlMask) {
        // The key counts as used whatever Unload answers, so a window that stays open does not get
        // Ctrl+F4 as a key as well.
        f->Unload(vbFormControlMenu);
        return true;
    }
    if (keyCode != vbKeyF1 + 5 && keyCode != vbKeyTab) return false;  // F6
    const std::vector<Form*> list = WindowList();
    const auto at = std::find(list.begin(), list.end(), f);
    if (at == list.end()) return false;
    const auto n = static_cast<std::ptrdiff_t>(list.size());
    // A step back is written as n - 1 forward, which keeps the remainder from going negative: from
    // place 0 of 3 windows, (0 + 2) % 3 is 2, the last.
    const std::ptrdiff_t step = (shift & vbShiftMask) ? n - 1 : 1;
    Form* next = list[static_cast<size_t>((at - list.begin() + step) % n)];
    if (next != f) Runtime::Get().activate(next);
    return true;
}

// One key as the focused control of the active form receives it.
bool Deliver(int keyCode, int shift, int ascii, bool withUp) {
    Runtime& rt = Runtime::Get();
    Form* f = rt.active;
    if (!f) return false;
    // A focused control that belongs to another form is not used; c is then null and the active
    // form takes the keys itself.
    Control* c = rt.focused && rt.focused->Parent() == f ? rt.focused : nullptr;

    // An open label editor takes the keys; Tab ends it and moves on.
    if (ListView* list = c ? InputAccess::editingList(*c) : nullptr) {
        InputAccess::listEditorKey(*list, keyCode, ascii);
        if (keyCode != vbKeyTab) return true;
    }
    // A shortcut comes before the form's and the control's KeyDown, so neither sees a key that
    // chose a menu item.
    if (MenuItem* m = FindShortcut(f, keyCode, shift)) {
        Fire(m->Click);
        return true;
    }
    // Tab is used up here even when there is no next stop or the focus move is refused, and raises
    // no KeyDown. With Ctrl or Alt it goes on as an ordinary key.
    if (keyCode == vbKeyTab && !(shift & (vbCtrlMask | vbAltMask))) {
        if (Control* next = rt.nextTabStop(f, c, shift & vbShiftMask)) rt.moveFocus(f, next);
        return true;
    }
    // Enter on an open list chooses the item it highlights: the first when none
    // is chosen. (Esc on a list shown on screen is the list's own: it never gets here.)
    if (shift == 0 && c && c->Kind() == ControlKind::ComboBox && static_cast<ComboBox*>(c)->DroppedDown()) {
        auto* combo = static_cast<ComboBox*>(c);
        // Only a list without a choice is changed. Either way Enter then carries on through the
        // steps below.
        if (keyCode == vbKeyReturn && combo->Style() == vbComboDropdownList && combo->ListIndex() < 0 &&
            combo->ListCount() > 0) {
            combo->SetListIndex(0);
            if (rt.active != f || rt.focused != c) return true;  // its Click moved on
        }
    }
    bool onButton = c && c->Kind() == ControlKind::CommandButton;
    // Enter in a multi-line text box must reach the box rather than press the form's default
    // button.
    bool multiLine = c && c->Kind() == ControlKind::TextBox && static_cast<TextBox*>(c)->MultiLine();
    // Enter on a button presses it and is no key of the form's: a window's Enter
    // as Tab would otherwise reach the window the press opened.
    if (keyCode == vbKeyReturn && onButton && shift == 0) {
        InputAccess::charDefault(*c, vbKeyReturn);
        return true;
    }
    // Enter and Escape in a grid's cell editor end the edit; Enter on an entry
    // grid moves by its columns.
    FlexGrid* site = c ? InputAccess::editingGrid(*c) : nullptr;
    bool ownsEnter = site || (c && InputAccess::isEntryGrid(*c));
    if (keyCode == vbKeyReturn && !onButton && !multiLine && !ownsEnter && shift == 0) {
        // A form without a default button lets Enter go on as an ordinary key; Escape below works
        // the same way with the cancel button.
        if (CommandButton* b = InputAccess::defaultButton(*f, false)) {
            Fire(b->Click);
            return true;
        }
    }
    if (keyCode == vbKeyEscape && shift == 0 && !site) {
        if (CommandButton* b = InputAccess::defaultButton(*f, true)) {
            Fire(b->Click);
            return true;
        }
    }
    // Without a focused control the form itself receives the keys.
    bool preview = f->KeyPreview() || !c;
    // A working copy: each step tests kc again, so a handler that sets it to 0 stops the steps
    // after it, while keyCode keeps the real key for KeyUp.
    int kc = keyCode;
    if (preview) InputAccess::formKeyDown(*f, kc, shift);
    if (kc && c) Fire(c->KeyDown, kc, shift);
    // The KeyDown handlers may have closed the editor, hence the second look at editingGrid. A key
    // the editor uses is cleared together with its character, so no KeyPress follows.
    if (kc && site && InputAccess::editingGrid(*c) == site && shift == 0 &&
        InputAccess::editorKeyDown(*site, kc))
        kc = 0, ascii = 0;
    if (kc && c) InputAccess::keyDownDefault(*c, kc, shift);
    // A date picker makes no character of Enter: windows move on from it on KeyDown.
    if (ascii == vbKeyReturn && c && c->Kind() == ControlKind::DatePicker) ascii = 0;
    // KeyPress depends on ascii alone: a KeyDown handler that set the key code to 0 has not
    // cancelled the character. Setting a to 0 in a KeyPress handler does stop the steps after it.
    if (ascii) {
        int a = ascii;
        if (preview) InputAccess::formKeyPress(*f, a);
        if (a && c) Fire(c->KeyPress, a);
        if (a && site && InputAccess::editingGrid(*c) == site) InputAccess::editorChar(*site, a);
        if (a && c) InputAccess::charDefault(*c, a);
        // Space chooses the option that has the keys.
        if (a == vbKeySpace && c && c->Kind() == ControlKind::OptionButton &&
            !static_cast<OptionButton*>(c)->Value())
            static_cast<OptionButton*>(c)->SetValue(true);
    }
    if (withUp) {
        int ku = keyCode;
        // The handlers above may have unloaded the form, so it is asked again before KeyUp; the
        // control is likewise tested for a parent.
        if (preview && f->Loaded()) InputAccess::formKeyUp(*f, ku, shift);
        if (ku && c && c->Parent()) Fire(c->KeyUp, ku, shift);
    }
    return true;
}

// A failure no handler trapped ends the user's act with a box, not the program:
// the next act starts on a sound runtime.
void ReportUntrapped(const std::exception& e) {
    std::string text = e.what();
    if (const auto* u = dynamic_cast<const Error*>(&e))
        text = "Run-time error '" + std::to_string(u->Number()) + "':\n\n" + u->Description();
    // Keys still queued came from the failed act; left in place, they would be delivered at the
    // end of the next one.
    Runtime::Get().keys.clear();
    MsgBox(text, vbCritical);
}

// Runs one act as an event and returns its result, which the keys delivered afterwards do not
// change. The second drain delivers keys queued while the focus settled. The drains stand inside
// the try, so a failure in a queued key's handler is reported too and makes the act return false.
template <class F>
bool Act(F&& act) {
    EventScope scope;
    try {
        bool done = act();
        Runtime& rt = Runtime::Get();
        rt.drainKeys();
        rt.settleFocus();
        rt.drainKeys();
        return done;
    } catch (const std::exception& e) {
        ReportUntrapped(e);
        return false;
    }
}

// The false of a refused move must be passed on: callers stop there and leave the control
// untouched.
bool FocusFor(Control& control) {
    if (!control.CanFocus()) return false;
    return Runtime::Get().moveFocus(control.Parent(), &control);
}

// For controls that are used without taking the focus, such as tab strips and toolbars: their form
// comes to the front and no focus move is asked for.
bool ActivateFor(Control& control) {
    if (!control.IsUsable()) return false;
    Runtime::Get().activate(control.Parent());
    return true;
}

}  // namespace

void InputAccess::gridMoveTo(FlexGrid& grid, int row, int col) { grid.moveTo(row, col); }
void InputAccess::listSelect(ListView& list, ListItem* item) { list.select(item); }

// Doubles as the test for an open label editor: null for other kinds of control and for a list
// with no item in edit.
ListView* InputAccess::editingList(Control& c) {
    if (c.Kind() != ControlKind::ListView) return nullptr;
    auto& list = static_cast<ListView&>(c);
    return list.EditingItem() ? &list : nullptr;
}

// Enter and Tab keep the typed text and Escape drops it. Another key counts only by its character,
// so one that makes none has no effect on the editor.
void InputAccess::listEditorKey(ListView& list, int keyCode, int ascii) {
    if (keyCode == vbKeyReturn || keyCode == vbKeyTab)
        list.endLabelEdit(true, list.EditText());
    else if (keyCode == vbKeyEscape)
        list.endLabelEdit(false, list.EditText());
    else if (ascii)
        list.editorChar(ascii);
}

void InputAccess::listEndEdit(ListView& list, bool keep, std::string text) {
    list.endLabelEdit(keep, std::move(text));
}
void InputAccess::treeSelect(TreeView& tree, Node* node) { tree.userSelect(node); }

void Runtime::drainKeys() {
    // A handler that keeps sending keys for ever is a fault of the window.
    int guard = 0;
    // The queue is tested afresh each time round, because a delivered key's handlers may queue
    // more.
    while (!keys.empty()) {
        if (++guard > 10000) {
            // Emptied before the throw, so that the runaway keys do not start again with the next
            // act.
            keys.clear();
            throw std::logic_error("synthetic keys keep coming");
        }
        // Copied and removed before delivery, since handlers may add to the queue meanwhile and a
        // key whose handler throws must not be delivered twice.
        auto [keyCode, shift] = keys.front();
        keys.pop_front();
        // Queued keys go straight to Deliver and not through ChildWindowKey, so a sent Ctrl+F6
        // does not switch windows.
        Deliver(keyCode, shift, AsciiOf(keyCode, shift), false);
    }
}

void SendKey(int keyCode, int shift) {
    Runtime& rt = Runtime::Get();
    rt.keys.emplace_back(keyCode, shift);
    // Within a running event the key just waits for that event's end. Outside one, an empty act is
    // run so that its closing drain delivers the key at once.
    if (rt.depth == 0) Act([] { return true; });
}

void MoveOnEnter(const Control* active, int keyCode, bool datePickersOnly) {
    if (keyCode != vbKeyReturn || !active) return;
    if (active->Tag() == "NOENTER") return;
    if (datePickersOnly && active->Kind() != ControlKind::DatePicker) return;
    // Queued rather than moved directly, so a KeyDown handler that calls this finishes before the
    // focus leaves its control.
    SendKey(vbKeyTab);
}

namespace {

// Other kinds give an empty caption, which leaves these three as the controls an access key can
// find.
std::string CaptionOf(const Control& c) {
    switch (c.Kind()) {
        case ControlKind::CommandButton:
            return static_cast<const CommandButton&>(c).Caption();
        case ControlKind::CheckBox:
            return static_cast<const CheckBox&>(c).Caption();
        case ControlKind::OptionButton:
            return static_cast<const OptionButton&>(c).Caption();
        default:
            return {};
    }
}

}  // namespace

// The letter is compared as a capital, so 's' and 'S' find the same control; with two matches the
// first usable one in control order wins.
Control* AccessKeyTarget(Form& form, char letter) {
    const char want = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    if (!want) return nullptr;
    for (Control* c : form.Controls())
        if (c->IsUsable() && AccessKeyOf(CaptionOf(*c)) == want) return c;
    return nullptr;
}

namespace input {

// An exception from the code ends in the message box and does not reach the caller, who gets no
// result either.
void Run(const std::function<void()>& act) {
    Act([&] {
        act();
        return true;
    });
}

bool Key(int keyCode, int shift) {
    return Act([&] {
        // Asked first, or Ctrl+Tab and Ctrl+F4 would arrive in the child window as ordinary keys.
        if (ChildWindowKey(keyCode, shift)) return true;
        return Deliver(keyCode, shift, AsciiOf(keyCode, shift), true);
    });
}

bool Char(char c) {
    // Control characters go by their key, so a line feed arrives as Enter with character 13, not
    // 10.
    if (c == '\n' || c == '\r') return Key(vbKeyReturn);
    if (c == '\t') return Key(vbKeyTab);
    if (c == '\b') return Key(vbKeyBack);
    int keyCode = 0, shift = 0;
    KeyOf(c, keyCode, shift);
    // The cast keeps bytes above 127 positive: byte 0xE9 arrives as 233.
    return Act([&] { return Deliver(keyCode, shift, static_cast<unsigned char>(c), true); });
}

// Stops at the first character that could not be delivered; those before it stay typed. Empty text
// gives true.
bool Type(const std::string& text) {
    for (char c : text)
        if (!Char(c)) return false;
    return true;
}

bool Focus(Control& control) {
    return Act([&] { return FocusFor(control); });
}

bool Click(Control& control) {
    return Act([&] {
        if (!control.IsUsable()) return false;
        if (InputAccess::focusable(control)) {
            // The focus moves before the click, so a Validate that refuses the move also prevents
            // the click.
            if (!FocusFor(control)) return false;
        } else {
            Runtime::Get().activate(control.Parent());
        }
        InputAccess::userClick(control);
        return true;
    });
}

bool DblClick(Control& control) {
    return Act([&] {
        if (!control.IsUsable()) return false;
        if (InputAccess::focusable(control) && !FocusFor(control)) return false;
        // Unlike Click, this does not bring forward the form of a control that takes no focus.
        Fire(control.DblClick);
        return true;
    });
}

bool Choose(ComboBox& combo, int index) {
    return Act([&] {
        // The index is tested before the focus moves, so a bad one has no side effect.
        if (index < 0 || index >= combo.ListCount() || !FocusFor(combo)) return false;
        combo.SetListIndex(index);
        combo.SetDroppedDown(false);
        return true;
    });
}

bool Choose(ListBox& list, int index) {
    return Act([&] {
        if (index < 0 || index >= list.ListCount() || !FocusFor(list)) return false;
        list.SetListIndex(index);
        return true;
    });
}

bool DropDown(ComboBox& combo) {
    return Act([&] {
        if (!FocusFor(combo)) return false;
        combo.SetDroppedDown(true);
        return true;
    });
}

bool SetDate(DatePicker& picker, kv::Date date) {
    return Act([&] {
        // The focus moves before the range is tested, so a date out of range returns false with
        // the picker focused. The limits compare days only: a time of day on the last allowed date
        // passes, and SetValue gets it with the time.
        if (!FocusFor(picker) || date.DateOnly() < picker.MinDate() || date.DateOnly() > picker.MaxDate())
            return false;
        picker.SetValue(date);
        return true;
    });
}

bool ClickCell(FlexGrid& grid, int row, int col) {
    return Act([&] {
        if (row < 0 || row >= grid.Rows() || col < 0 || col >= grid.Cols()) return false;
        if (!FocusFor(grid)) return false;
        // A refusal that kept the focus in the grid's open editor keeps the cell too.
        if (grid.OpenEditor() && grid.OpenEditor()->HasFocus()) return false;
        // A click on a fixed cell does not move the current cell.
        if (row >= grid.FixedRows() && col >= grid.FixedCols()) InputAccess::gridMoveTo(grid, row, col);
        Fire(grid.Click);
        return true;
    });
}

bool ClickItem(ListItem& item) {
    ListView& list = item.Owner();
    return Act([&] {
        if (!FocusFor(list)) return false;
        // The selection comes first, so that the handlers of both events find the clicked item
        // selected.
        InputAccess::listSelect(list, &item);
        Fire(list.ItemClick, item);
        Fire(list.Click);
        return true;
    });
}

bool CheckItem(ListItem& item, bool checked) {
    ListView& list = item.Owner();
    return Act([&] {
        if (!list.Checkboxes() || !FocusFor(list)) return false;
        // The event marks a change: an item already in the wanted state fires nothing and still
        // returns true.
        if (item.Checked() != checked) {
            item.SetChecked(checked);
            Fire(list.ItemCheck, item);
        }
        return true;
    });
}

bool EndLabelEdit(ListView& list, const std::string& text, bool keep) {
    return Act([&] {
        if (!list.EditingItem()) return false;
        InputAccess::listEndEdit(list, keep, text);
        return true;
    });
}

bool ClickColumn(ListView& list, int column) {
    return Act([&] {
        // Column headers count from 1, unlike grid columns, which start at 0.
        if (column < 1 || column > list.ColumnHeaders.Count() || !FocusFor(list)) return false;
        Fire(list.ColumnClick, list.ColumnHeaders(column));
        return true;
    });
}

bool ClickNode(Node& node) {
    TreeView& tree = node.Owner();
    return Act([&] {
        if (!FocusFor(tree)) return false;
        InputAccess::treeSelect(tree, &node);
        Fire(tree.Click);
        return true;
    });
}

bool CheckNode(Node& node, bool checked) {
    TreeView& tree = node.Owner();
    return Act([&] {
        if (!tree.Checkboxes() || !FocusFor(tree)) return false;
        // As with list items, only a real change fires the event.
        if (node.Checked() != checked) {
            node.SetChecked(checked);
            Fire(tree.NodeCheck, node);
        }
        return true;
    });
}

bool ToggleNode(Node& node) {
    TreeView& tree = node.Owner();
    return Act([&] {
        // A node without children has nothing to open or close.
        if (node.Children() == 0 || !FocusFor(tree)) return false;
        node.SetExpanded(!node.Expanded());
        return true;
    });
}

bool ChooseTab(TabStrip& tabs, int page) {
    return Act([&] {
        // Pages count from 0, while toolbar buttons count from 1.
        if (page < 0 || page >= tabs.Tabs() || !tabs.TabVisible(page) || !tabs.TabEnabled(page)) return false;
        if (!ActivateFor(tabs)) return false;
        tabs.SetTab(page);
        return true;
    });
}

bool ClickButton(Toolbar& bar, int index) {
    return Act([&] {
        // The form is activated before the button's own state is tested, so a disabled button
        // still brings its window forward.
        if (index < 1 || index > bar.ButtonCount() || !ActivateFor(bar)) return false;
        const Toolbar::Button& b = bar.Buttons(index);
        if (!b.Enabled || !b.Visible || b.Separator) return false;
        Fire(bar.ButtonClick, b);
        return true;
    });
}

bool ChooseMenu(MenuItem& item) {
    return Act([&] {
        Form* f = item.Parent();
        // The item's form is not activated, only required to be loaded and visible.
        if (!f || !f->Loaded() || !f->Visible()) return false;
        if (item.IsSeparator() || !item.EffectiveVisible() || !item.EffectiveEnabled()) return false;
        Fire(item.Click);
        return true;
    });
}

bool ActivateWindow(Form& form) {
    return Act([&] {
        if (!form.Loaded() || !form.Visible()) return false;
        Runtime::Get().activate(&form);
        return true;
    });
}

bool Close(Form& form) {
    return Act([&] {
        if (!form.Loaded()) return false;
        // Passes on Unload's answer, where ChildWindowKey ignores it.
        return form.Unload(vbFormControlMenu);
    });
}

bool AccessKey(Form& form, char letter) {
    Control* target = AccessKeyTarget(form, letter);
    if (!target) return false;
    // The key counts as used even when the click is refused, so the menu bar does not get it too.
    Click(*target);
    return true;
}

}  // namespace input
}  // namespace ui
