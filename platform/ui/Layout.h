#pragma once
// How a form arranges its controls, so that one renderer can draw every form:
// rows of label and field, frames, tabs, a grid filling the width, a bar of
// buttons. Sizes a control has in twips are honoured; the rest is left to the
// renderer.
#include <initializer_list>
#include <string>
#include <vector>

namespace ui {
class Control;
}

namespace ui::layout {

enum class Kind {
    Column,   // children top to bottom
    Row,      // children left to right
    Field,    // a label and its field on one line
    Item,     // one control at its natural or given size
    Fill,     // one control taking the width (and the height left over)
    Frame,    // a frame (or picture) holding a column of children
    Tabs,     // a tab strip; each child is one page
    Buttons,  // a bar of buttons, right-aligned
    Stretch,  // empty space that takes what is left
};

struct Node {
    Kind kind = Kind::Column;
    Control* control = nullptr;  // the control of Item, Fill, Frame, Tabs; the field of Field
    Control* label = nullptr;    // the label of Field
    std::vector<Node> children;
};

Node Column(std::initializer_list<Node> children);
Node Row(std::initializer_list<Node> children);
Node Field(Control& label, Control& field);
Node Item(Control& control);
Node Fill(Control& control);
Node Framed(Control& frame, std::initializer_list<Node> children);
// One child per page, in page order.
Node Tabbed(Control& tabStrip, std::initializer_list<Node> pages);
Node Buttons(std::initializer_list<Node> buttons);
Node Stretch();

// The controls a layout places, in order.
std::vector<Control*> Placed(const Node& node);

}  // namespace ui::layout
