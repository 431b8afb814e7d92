#pragma once
// A window shows its document state: each part of the state table is the
// list of the window's controls for it, enabled as the state offers.
#include <initializer_list>
#include <vector>

#include "docs/DocState.h"

namespace ui {
class Control;
}

namespace docs {

struct PartControls {
    DocPart part;
    std::vector<ui::Control*> controls;
};

void ShowState(DocState state, std::initializer_list<PartControls> parts);

}  // namespace docs
