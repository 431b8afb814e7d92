/*
 * Runs the steps of a menu item one after the other and then shows the item's window unless a step
 * already did. Steps either write hand-over fields in Ctx() or act on the window, which Target
 * finds or creates when first needed. A ShowForms step picks an entry form at run time and comes
 * back into RunMenuAction with that form's own steps. A step that does not fit its window throws
 * std::logic_error.
 */
#include "shell/MenuDispatch.h"

#include <memory>
#include <stdexcept>
#include <string>

#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "shell/EntryFormChoice.h"
#include "shell/EntryWindow.h"
#include "shell/LibFun01.h"
#include "shell/UnitBoxes.h"
#include "shell/WorkingContext.h"

namespace {

constexpr std::string_view kFirstLine = "Dorvane library detected following error.";

// Opens the entry form chosen for the menu.
void ShowMenuForms(const db::Connection& cnSetting, std::string_view menuName) {
    // When no form is chosen nothing opens. Library errors end in a box here, while the
    // std::logic_error of a step that does not fit goes on to the caller. A ui::Error is wrapped
    // in a db::Error because the box takes that type.
    try {
        if (const EntryFormOpening* f = ChosenEntryForm(cnSetting, menuName))
            RunMenuAction(f->form, f->open, f->steps);
    } catch (const db::Error& e) {
        ShowLibraryErrorBox(kFirstLine, e, false, "Dorvane internal error (ShowForms)");
    } catch (const ui::Error& e) {
        ShowLibraryErrorBox(kFirstLine, db::Error(db::ErrorKind::Other, e.Description(), "Kestravon.Ui"),
                            false, "Dorvane internal error (ShowForms)");
    }
}

// The window an action works on, made when a step first needs it.
class Target {
public:
    Target(std::string_view window, MenuOpen open) : window_(window), open_(open) {}

    // Later calls return the same form, so the steps of one action share one window, and NewCopy
    // makes a single copy per action. Whether it is a child window is set only before it is
    // loaded; an open window keeps its state.
    ui::Form& form() {
        if (form_) return *form_;
        if (window_.empty()) throw std::logic_error("a menu step needs a window");
        if (open_ == MenuOpen::NewCopy) {
            copy_ = ui::NewForm(window_);
            form_ = copy_.get();
        } else {
            form_ = &ui::GetForm(window_);
        }
        if (!form_->Loaded()) form_->SetMDIChild(open_ != MenuOpen::TopLevel);
        return *form_;
    }

    // The form has to implement EntryWindow as well; the cast gives null when it does not.
    EntryWindow& entry() {
        auto* e = dynamic_cast<EntryWindow*>(&form());
        if (!e) throw std::logic_error(std::string(window_) + " takes nothing from the menu");
        return *e;
    }

    template <class T>
    T& control(const MenuStep& s) {
        // A missing control and one of another type both give null here and so end in the same
        // error.
        auto* c = dynamic_cast<T*>(form().FindControl(s.target, s.index));
        if (!c) throw std::logic_error(std::string(window_) + " has no control " + std::string(s.target));
        return *c;
    }

private:
    std::string_view window_;
    MenuOpen open_;
    ui::Form* form_ = nullptr;
    std::shared_ptr<ui::Form> copy_;  // a new copy until it is loaded and the runtime keeps it
};

// Tries one control type after the other, since the caption is set through the concrete type. The
// text is moved only in the branch that matches, which returns at once.
void SetControlCaption(ui::Control& c, std::string caption) {
    if (auto* o = dynamic_cast<ui::OptionButton*>(&c)) return o->SetCaption(std::move(caption));
    if (auto* k = dynamic_cast<ui::CheckBox*>(&c)) return k->SetCaption(std::move(caption));
    if (auto* l = dynamic_cast<ui::Label*>(&c)) return l->SetCaption(std::move(caption));
    if (auto* f = dynamic_cast<ui::Frame*>(&c)) return f->SetCaption(std::move(caption));
    if (auto* b = dynamic_cast<ui::CommandButton*>(&c)) return b->SetCaption(std::move(caption));
    throw std::logic_error(c.Name() + " has no caption");
}

}  // namespace

void RunMenuAction(std::string_view window, MenuOpen open, const std::vector<MenuStep>& steps) {
    auto& ctx = Ctx();
    // Nothing is created yet, so an action with an empty window works as long as none of its steps
    // asks for the form.
    Target t(window, open);
    // A renaming item shows only the window its choice loads.
    bool shown = open == MenuOpen::Rename && ui::GetForm(window).Loaded();
    for (const MenuStep& s : steps) {
        switch (s.kind) {
            case MenuStep::CurDocId:
                // The field has 16 bits, so the table's value must lie between -32768 and 32767 to
                // arrive unchanged.
                ctx.intCurDocId = static_cast<std::int16_t>(s.value);
                break;
            case MenuStep::PdnDocId:
                ctx.intPdnDocId = static_cast<std::int16_t>(s.value);
                break;
            case MenuStep::TaxRegKind:
                ctx.intTaxRegKind = static_cast<std::int16_t>(s.value);
                break;
            case MenuStep::CurDocIdOfEntryForm:
                ctx.intCurDocId = static_cast<std::int16_t>(GetEntryForm(ctx.cnSet, ctx.cnDatSet, s.text));
                break;
            case MenuStep::ShowForms:
                // The nested run may set intCurDocId itself, and steps after this one then see the
                // new value.
                ShowMenuForms(ctx.cnSet, s.text);
                break;
            case MenuStep::Member:
                if (!t.entry().SetMember(s.target, s.value))
                    throw std::logic_error(std::string(window) + " has no member " + std::string(s.target));
                break;
            case MenuStep::AssignId:
                t.entry().AssignId(static_cast<int>(s.value));
                break;
            case MenuStep::AssignCurDocId:
                // Reads the field as earlier steps left it: a CurDocId step with 7 before this one
                // makes it AssignId(7), so the two must not change places.
                t.entry().AssignId(ctx.intCurDocId);
                break;
            case MenuStep::Call:
                if (!t.entry().Call(s.target, s.value, s.value2))
                    throw std::logic_error(std::string(window) + " has no method " + std::string(s.target));
                break;
            case MenuStep::Caption:
                t.form().SetCaption(std::string(s.text));
                break;
            case MenuStep::Show:
                t.form().Show();
                // Keeps the window from being shown a second time at the end, so steps after this
                // one, such as Focus, act on a window already on screen.
                shown = true;
                break;
            case MenuStep::Hide:
                t.control<ui::Control>(s).SetVisible(false);
                break;
            case MenuStep::Tag:
                t.control<ui::Control>(s).SetTag(std::string(s.text));
                break;
            case MenuStep::NoSelection:
                t.control<ui::ComboBox>(s).SetListIndex(-1);
                break;
            case MenuStep::Text:
                t.control<ui::EditBase>(s).SetText(std::string(s.text));
                break;
            case MenuStep::ControlCaption:
                SetControlCaption(t.control<ui::Control>(s), std::string(s.text));
                break;
            case MenuStep::Focus:
                t.control<ui::Control>(s).SetFocus();
                break;
        }
    }
    // Showing the one copy again brings it to the front.
    if (!window.empty() && !shown) t.form().Show();
}
