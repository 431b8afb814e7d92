/*
 * Holds a tree of nodes with its selection, and handles keyboard moves through it. The collection
 * owns the nodes in all_, in the order they were added, while roots_ and each node's children_
 * hold plain pointers in display order; both must change together. A change is stored first and
 * then reported through the owning view's nodeChanged(). Moves made by the user go through the
 * same setters as program code and then fire the click or check events, which the setters
 * themselves do not fire.
 */
#include "platform/ui/TreeView.h"

#include <algorithm>

#include "platform/ui/Form.h"

namespace ui {

// ---- Node ----

int Node::Index() const {
    // A one-based position in the order of adding, not of display. Removing earlier nodes lowers
    // it.
    const auto& all = owner_->Nodes.all_;
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i].get() == this) return static_cast<int>(i) + 1;
    return 0;
}

void Node::SetText(std::string text) {
    text_ = std::move(text);
    owner_->nodeChanged(Prop::Cells);
}

const std::vector<Node*>& Node::siblings() const {
    return parent_ ? parent_->children_ : owner_->Nodes.roots_;
}

Node* Node::Child() const { return children_.empty() ? nullptr : children_.front(); }

Node* Node::Next() const {
    const auto& s = siblings();
    auto it = std::find(s.begin(), s.end(), this);
    return (it == s.end() || it + 1 == s.end()) ? nullptr : *(it + 1);
}

Node* Node::Previous() const {
    const auto& s = siblings();
    auto it = std::find(s.begin(), s.end(), this);
    return (it == s.end() || it == s.begin()) ? nullptr : *(it - 1);
}

Node* Node::FirstSibling() const { return siblings().front(); }
Node* Node::LastSibling() const { return siblings().back(); }

Node* Node::Root() const {
    const Node* n = this;
    while (n->parent_) n = n->parent_;
    return const_cast<Node*>(n);
}

// Root A, child B and grandchild C give A\B\C.
std::string Node::FullPath() const { return parent_ ? parent_->FullPath() + "\\" + text_ : text_; }

void Node::SetExpanded(bool expanded) {
    if (expanded_ == expanded) return;
    expanded_ = expanded;
    owner_->nodeChanged(Prop::Items);
    Fire(expanded ? owner_->Expand : owner_->Collapse, *this);
}

void Node::SetChecked(bool checked) {
    checked_ = checked;
    owner_->nodeChanged(Prop::Cells);
}

bool Node::Selected() const { return owner_->selected_ == this; }

// Deselecting a node that is not the selected one leaves the selection alone.
void Node::SetSelected(bool selected) {
    if (selected)
        owner_->SetSelectedItem(this);
    else if (Selected())
        owner_->SetSelectedItem(nullptr);
}

void Node::SetBold(bool bold) {
    bold_ = bold;
    owner_->nodeChanged(Prop::Style);
}

// ---- Nodes ----

Node& Nodes::Add(std::string key, std::string text) {
    // Empty keys are exempt, so many nodes can go without one; Find() never returns them.
    if (!key.empty() && Find(key)) throw Error(errKeyNotUnique, "Key is not unique in collection");
    std::unique_ptr<Node> node(new Node(owner_, std::move(key), std::move(text)));
    Node& added = *node;
    place(std::move(node), nullptr, tvwLast);
    return added;
}

Node& Nodes::Add(std::string_view relative, int relationship, std::string key, std::string text) {
    return Add((*this)(relative), relationship, std::move(key), std::move(text));
}

Node& Nodes::Add(Node& relative, int relationship, std::string key, std::string text) {
    if (relationship < tvwFirst || relationship > tvwChild)
        throw Error(errInvalidPropertyValue, "Invalid property value");
    if (!key.empty() && Find(key)) throw Error(errKeyNotUnique, "Key is not unique in collection");
    std::unique_ptr<Node> node(new Node(owner_, std::move(key), std::move(text)));
    Node& added = *node;
    place(std::move(node), &relative, relationship);
    return added;
}

// Links the node among its siblings and then hands ownership to all_. With siblings A, B, C,
// relative B and new node X, tvwNext gives A, B, X, C and the last branch gives A, X, B, C;
// tvwFirst and tvwLast use the ends of that level. tvwChild appends under B, and without a
// relative the node becomes the last root.
void Nodes::place(std::unique_ptr<Node> node, Node* relative, int relationship) {
    Node* raw = node.get();
    std::vector<Node*>* list = &roots_;
    auto at = roots_.end();
    if (relative) {
        if (relationship == tvwChild) {
            raw->parent_ = relative;
            list = &relative->children_;
            at = list->end();
        } else {
            raw->parent_ = relative->parent_;
            list = raw->parent_ ? &raw->parent_->children_ : &roots_;
            auto pos = std::find(list->begin(), list->end(), relative);
            if (relationship == tvwFirst)
                at = list->begin();
            else if (relationship == tvwLast)
                at = list->end();
            else if (relationship == tvwNext)
                at = pos + 1;
            else
                at = pos;
        }
    }
    list->insert(at, raw);
    // Growing all_ moves the pointers, not the nodes, so references returned by Add stay valid.
    all_.push_back(std::move(node));
    owner_->nodeChanged(Prop::Items);
}

int Nodes::Count() const { return static_cast<int>(all_.size()); }

Node& Nodes::operator()(int index) const {
    if (index < 1 || index > Count()) throw Error(errIndexOutOfBounds, "Index out of bounds");
    return *all_[index - 1];
}

Node& Nodes::operator()(std::string_view key) const {
    Node* node = Find(key);
    if (!node) throw Error(errElementNotFound, "Element not found");
    return *node;
}

Node* Nodes::Find(std::string_view key) const {
    if (key.empty()) return nullptr;
    for (const auto& n : all_)
        if (n->key_ == key) return n.get();
    return nullptr;
}

void Nodes::Remove(std::string_view key) {
    Node& node = (*this)(key);
    std::vector<Node*> gone{&node};
    // The list grows while it is walked, so this goes by index; it ends up holding the node and
    // its whole subtree.
    for (size_t i = 0; i < gone.size(); ++i)
        for (Node* child : gone[i]->children_) gone.push_back(child);
    auto& siblings = node.parent_ ? node.parent_->children_ : roots_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), &node));
    // Must come before the nodes are freed. The field is cleared directly, so no Prop::Selection
    // notice goes out.
    if (std::find(gone.begin(), gone.end(), owner_->selected_) != gone.end()) owner_->selected_ = nullptr;
    // Frees the subtree; the reference node dangles from here on.
    std::erase_if(all_, [&](const std::unique_ptr<Node>& n) {
        return std::find(gone.begin(), gone.end(), n.get()) != gone.end();
    });
    owner_->nodeChanged(Prop::Items);
}

void Nodes::Clear() {
    // Plain pointers go before all_ frees the nodes they refer to.
    owner_->selected_ = nullptr;
    roots_.clear();
    all_.clear();
    owner_->nodeChanged(Prop::Items);
}

// ---- TreeView ----

TreeView::TreeView(Form* form, std::string name, int index)
    : Control(form, ControlKind::TreeView, std::move(name), index) {}

void TreeView::nodeChanged(Prop what) {
    touch();
    notify(what);
}

void TreeView::SetSelectedItem(Node* node) {
    touch();
    // Selecting the same node again does not reopen ancestors closed since.
    if (selected_ == node) return;
    selected_ = node;
    // A selected node is shown: its ancestors open, without events.
    for (Node* p = node ? node->parent_ : nullptr; p; p = p->parent_) p->expanded_ = true;
    notify(Prop::Selection);
}

void TreeView::SetCheckboxes(bool on) {
    touch();
    checkboxes_ = on;
    notify(Prop::Style);
}
void TreeView::SetHideSelection(bool on) {
    touch();
    hideSelection_ = on;
    notify(Prop::Style);
}
void TreeView::SetLineStyle(int style) {
    touch();
    lineStyle_ = style;
    notify(Prop::Style);
}

std::vector<Node*> TreeView::VisibleNodes() const {
    touch();
    std::vector<Node*> out;
    // A lambda cannot name itself, so it is passed to itself. Children follow their parent
    // directly, and those of a closed node are skipped.
    auto walk = [&](auto&& self, const std::vector<Node*>& level) -> void {
        for (Node* n : level) {
            out.push_back(n);
            if (n->expanded_) self(self, n->children_);
        }
    };
    walk(walk, Nodes.roots_);
    return out;
}

void TreeView::userSelect(Node* node) {
    SetSelectedItem(node);
    if (node) Fire(NodeClick, *node);
}

void TreeView::keyDownDefault(int keyCode, int) {
    std::vector<Node*> shown = VisibleNodes();
    if (shown.empty()) return;
    auto it = std::find(shown.begin(), shown.end(), selected_);
    // The index is -1 when nothing is selected or the selected node is inside a closed one: Down
    // and Home then go to the first shown node, End to the last, and Up does nothing.
    int i = it == shown.end() ? -1 : static_cast<int>(it - shown.begin());
    int n = static_cast<int>(shown.size());
    switch (keyCode) {
        case vbKeyDown:
            if (i + 1 < n) userSelect(shown[i + 1]);
            break;
        case vbKeyUp:
            if (i > 0) userSelect(shown[i - 1]);
            break;
        case vbKeyHome:
            if (i != 0) userSelect(shown[0]);
            break;
        case vbKeyEnd:
            if (i != n - 1) userSelect(shown[n - 1]);
            break;
        case vbKeyLeft:
            // Left closes an open node first and moves to the parent on the next press; a leaf or
            // closed node goes up at once.
            if (!selected_) break;
            if (selected_->expanded_ && selected_->Children() > 0)
                selected_->SetExpanded(false);
            else if (selected_->parent_)
                userSelect(selected_->parent_);
            break;
        case vbKeyRight:
            // Right opens a closed node, and on an open one steps to its first child.
            if (!selected_ || selected_->Children() == 0) break;
            if (!selected_->expanded_)
                selected_->SetExpanded(true);
            else
                userSelect(selected_->Child());
            break;
        default:
            break;
    }
}

void TreeView::charDefault(int keyAscii) {
    if (keyAscii != vbKeySpace || !checkboxes_ || !selected_) return;
    // The new state is stored before NodeCheck fires, so the handler reads it.
    selected_->SetChecked(!selected_->Checked());
    Fire(NodeCheck, *selected_);
}

}  // namespace ui
