/*
 * Builds the tree of nodes that describes how a form's controls are arranged, and lists the
 * controls in it. The builders go through Make, which copies the child nodes, so calls can be
 * nested in one expression. Controls are held by plain pointer and must outlive the tree.
 */
#include "platform/ui/Layout.h"

namespace ui::layout {

namespace {

Node Make(Kind kind, Control* control, std::initializer_list<Node> children) {
    Node n;
    n.kind = kind;
    n.control = control;
    n.children.assign(children.begin(), children.end());
    return n;
}

// Goes depth first, a label before its field and a container before its children; the null
// pointers of rows, columns and stretches add nothing.
void Collect(const Node& node, std::vector<Control*>& out) {
    if (node.label) out.push_back(node.label);
    if (node.control) out.push_back(node.control);
    for (const Node& child : node.children) Collect(child, out);
}

}  // namespace

Node Column(std::initializer_list<Node> children) { return Make(Kind::Column, nullptr, children); }
Node Row(std::initializer_list<Node> children) { return Make(Kind::Row, nullptr, children); }

Node Field(Control& label, Control& field) {
    Node n = Make(Kind::Field, &field, {});
    n.label = &label;
    return n;
}

Node Item(Control& control) { return Make(Kind::Item, &control, {}); }
Node Fill(Control& control) { return Make(Kind::Fill, &control, {}); }
Node Framed(Control& frame, std::initializer_list<Node> children) {
    return Make(Kind::Frame, &frame, children);
}
Node Tabbed(Control& tabStrip, std::initializer_list<Node> pages) {
    return Make(Kind::Tabs, &tabStrip, pages);
}
Node Buttons(std::initializer_list<Node> buttons) { return Make(Kind::Buttons, nullptr, buttons); }
Node Stretch() { return Make(Kind::Stretch, nullptr, {}); }

std::vector<Control*> Placed(const Node& node) {
    std::vector<Control*> out;
    Collect(node, out);
    return out;
}

}  // namespace ui::layout
