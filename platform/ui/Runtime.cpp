#include "platform/ui/Runtime.h"

#include <algorithm>
#include <exception>

#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"

namespace ui {

Runtime& Runtime::Get() {
    static Runtime runtime;
    return runtime;
}

void Runtime::formLoaded(Form* form) {
    loaded.push_back(form);
    if (auto self = form->weak_from_this().lock()) owned.push_back(std::move(self));
    if (platform) platform->FormLoaded(*form);
}

void Runtime::formUnloaded(Form* form) {
    std::erase(loaded, form);
    std::erase(zorder, form);
    if (active == form) active = nullptr;
    if (focused && focused->Parent() == form) focused = nullptr;
    for (auto it = owned.begin(); it != owned.end(); ++it)
        if (it->get() == form) {
            dead.push_back(std::move(*it));
            owned.erase(it);
            break;
        }
    // The shared copy is made afresh the next time it is asked for.
    for (auto it = defaults.begin(); it != defaults.end(); ++it)
        if (it->second.get() == form) {
            dead.push_back(std::move(it->second));
            defaults.erase(it);
            break;
        }
    if (platform) platform->FormUnloaded(*form);
}

void Runtime::formShown(Form* form) {
    if (std::find(zorder.begin(), zorder.end(), form) == zorder.end()) zorder.push_back(form);
    form->notify(Prop::Visible);
    if (platform) platform->FormShown(*form);
}

void Runtime::formHidden(Form* form) {
    std::erase(zorder, form);
    if (active == form) {
        if (focused && focused->Parent() == form) {
            Control* lost = focused;
            focused = nullptr;
            lostFocus(lost, false);
        }
        active = nullptr;
        InputAccess::formDeactivate(*form);
        // The window shown last before it comes to the front.
        if (!zorder.empty()) activate(zorder.back());
    }
    form->notify(Prop::Visible);
    if (platform) platform->FormHidden(*form);
}

void Runtime::activate(Form* form) {
    if (!form || !form->Loaded() || !form->Visible()) return;
    std::erase(zorder, form);
    zorder.push_back(form);
    if (active == form) return;
    Form* old = active;
    if (old) {
        if (focused && focused->Parent() == old) {
            Control* lost = focused;
            focused = nullptr;
            lostFocus(lost, false);
        }
        InputAccess::formDeactivate(*old);
    }
    active = form;
    if (platform) platform->FormActivated(*form);
    InputAccess::formActivate(*form);
    if (active != form || focused) return;  // its Activate moved on or placed the focus itself
    Control* target = form->ActiveControl();
    if (!target || !target->CanFocus()) target = nextTabStop(form, nullptr, false);
    InputAccess::setActive(*form, target);
    if (target) {
        focused = target;
        InputAccess::focusGained(*target);
        if (target->GotFocus) target->GotFocus();
        if (platform) platform->FocusChanged(*form, target);
    }
}

bool Runtime::moveFocus(Form* form, Control* target) {
    if (!target->CanFocus()) return false;
    if (active != form) {
        InputAccess::setActive(*form, target);
        activate(form);
        return focused == target;
    }
    Control* old = focused;
    if (old == target) return true;
    if (old && !validating && target->CausesValidation() && old->Validate) {
        validating = true;
        bool cancel = false;
        try {
            old->Validate(cancel);
        } catch (...) {
            validating = false;
            throw;
        }
        validating = false;
        if (cancel) return false;
        if (focused != old) return true;  // Validate moved the focus itself
    }
    if (old) {
        focused = nullptr;
        lostFocus(old, true);
        if (focused) return true;  // LostFocus sent the focus elsewhere
    }
    if (!target->CanFocus()) return true;
    InputAccess::setActive(*form, target);
    focused = target;
    InputAccess::focusGained(*target);
    if (target->GotFocus) target->GotFocus();
    if (platform) platform->FocusChanged(*form, target);
    return true;
}

void Runtime::lostFocus(Control* control, bool withinForm) {
    // A list left by Tab, an access key or a click closes, as the box loses the keys.
    if (control->Kind() == ControlKind::ComboBox) static_cast<ComboBox*>(control)->SetDroppedDown(false);
    Fire(control->LostFocus);
    if (FlexGrid* grid = InputAccess::editingGrid(*control))
        InputAccess::editorLeft(*grid, *control, withinForm);
}

Control* Runtime::nextTabStop(Form* form, Control* from, bool backward) const {
    std::vector<Control*> order = form->TabOrder();
    auto takes = [&](Control* c) {
        if (!c->TabStop() || !c->CanFocus()) return false;
        // An option group is one stop: its chosen button, or its first when none is chosen.
        if (c->Kind() == ControlKind::OptionButton && !static_cast<OptionButton*>(c)->Value()) {
            Control* first = nullptr;
            for (Control* o : order) {
                if (o->Kind() != ControlKind::OptionButton || o->Container() != c->Container() ||
                    o->ContainerPage() != c->ContainerPage() || !o->CanFocus())
                    continue;
                if (static_cast<OptionButton*>(o)->Value()) return false;
                if (!first) first = o;
            }
            return first == c;
        }
        return true;
    };
    int n = static_cast<int>(order.size());
    if (n == 0) return nullptr;
    auto it = std::find(order.begin(), order.end(), from);
    int start = it == order.end() ? (backward ? 0 : n - 1) : static_cast<int>(it - order.begin());
    for (int step = 1; step <= n; ++step) {
        int i = backward ? (start - step + n * 2) % n : (start + step) % n;
        if (takes(order[i])) return order[i];
    }
    return nullptr;
}

void Runtime::releaseDead() {
    std::vector<std::shared_ptr<Form>> gone;
    gone.swap(dead);
}

void Runtime::forget(Form* form) {
    std::erase(loaded, form);
    std::erase(zorder, form);
    if (active == form) active = nullptr;
    if (focused && focused->Parent() == form) focused = nullptr;
}

void Runtime::reset() {
    keys.clear();
    active = nullptr;
    focused = nullptr;
    zorder.clear();
    loaded.clear();
    validating = false;
    ended = false;
    depth = 0;
    auto a = std::move(owned);
    auto b = std::move(dead);
    auto c = std::move(defaults);
    owned.clear();
    dead.clear();
    defaults.clear();
}

EventScope::EventScope() {
    Runtime& rt = Runtime::Get();
    if (rt.depth == 0) rt.releaseDead();
    ++rt.depth;
}

EventScope::~EventScope() {
    Runtime& rt = Runtime::Get();
    if (std::uncaught_exceptions() > 0) rt.keys.clear();
    --rt.depth;
}

}  // namespace ui
