// Tab and Enter move through every window as it reads on the screen: no
// window's own tab indexes may pull a control out of its place in the layout.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/Forms.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Runtime.h"
#include "platform/ui/Ui.h"

using namespace ui;

namespace {

std::string Named(const Control* c) {
    return c->Index() >= 0 ? c->Name() + "(" + std::to_string(c->Index()) + ")" : c->Name();
}

}  // namespace

TEST(TabOrder, EveryWindowTabsAsItsLayoutReads) {
    app::RegisterForms();
    std::vector<std::string> names;
    for (const auto& [name, factory] : Runtime::Get().factories) names.push_back(name);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        std::shared_ptr<Form> f = Runtime::Get().factories[name]();
        if (!f->Layout()) continue;
        const auto stop = [](Control* c) { return InputAccess::focusable(*c) && c->TabStop(); };
        std::vector<std::string> screen, tab;
        std::vector<Control*> placed;
        for (Control* c : layout::Placed(*f->Layout()))
            if (stop(c) && std::find(placed.begin(), placed.end(), c) == placed.end()) {
                placed.push_back(c);
                screen.push_back(Named(c));
            }
        for (Control* c : f->TabOrder())
            if (std::find(placed.begin(), placed.end(), c) != placed.end()) tab.push_back(Named(c));
        EXPECT_EQ(tab, screen);
    }
    ResetForms();
}
