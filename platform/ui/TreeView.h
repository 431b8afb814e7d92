#pragma once
// The tree view: keyed nodes under one another, expanded, checked, selected.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Control.h"

namespace ui {

class TreeView;
class Nodes;

class Node {
public:
    int Index() const;  // from 1, in the order the nodes were added
    const std::string& Key() const { return key_; }
    const std::string& Text() const { return text_; }
    void SetText(std::string text);
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }

    Node* Parent() const { return parent_; }
    Node* Child() const;  // the first child
    int Children() const { return static_cast<int>(children_.size()); }
    const std::vector<Node*>& ChildNodes() const { return children_; }
    Node* Next() const;
    Node* Previous() const;
    Node* FirstSibling() const;
    Node* LastSibling() const;
    Node* Root() const;
    std::string FullPath() const;  // texts from the root joined by "\"

    bool Expanded() const { return expanded_; }
    void SetExpanded(bool expanded);  // fires Expand or Collapse on a change
    bool Checked() const { return checked_; }
    void SetChecked(bool checked);  // from code: no NodeCheck
    bool Selected() const;
    void SetSelected(bool selected);  // from code: no NodeClick
    bool Bold() const { return bold_; }
    void SetBold(bool bold);
    TreeView& Owner() const { return *owner_; }

private:
    friend class Nodes;
    friend class TreeView;
    Node(TreeView* owner, std::string key, std::string text)
        : owner_(owner), key_(std::move(key)), text_(std::move(text)) {}
    const std::vector<Node*>& siblings() const;
    TreeView* owner_;
    std::string key_, text_, tag_;
    Node* parent_ = nullptr;
    std::vector<Node*> children_;
    bool expanded_ = false, checked_ = false, bold_ = false;
};

class Nodes {
public:
    // A node at the top level, after the others.
    Node& Add(std::string key, std::string text);
    // A node placed relative to another (by key): tvwChild as its last child,
    // tvwFirst/tvwLast among its siblings, tvwNext/tvwPrevious beside it.
    Node& Add(std::string_view relative, int relationship, std::string key, std::string text);
    Node& Add(Node& relative, int relationship, std::string key, std::string text);
    int Count() const;
    Node& operator()(int index) const;             // from 1
    Node& operator()(std::string_view key) const;  // error 35601 when absent
    Node* Find(std::string_view key) const;
    // Removes the node with everything under it.
    void Remove(std::string_view key);
    void Clear();

private:
    friend class TreeView;
    friend class Node;
    explicit Nodes(TreeView* owner) : owner_(owner) {}
    void place(std::unique_ptr<Node> node, Node* relative, int relationship);
    TreeView* owner_;
    std::vector<std::unique_ptr<Node>> all_;  // in the order added
    std::vector<Node*> roots_;
};

class TreeView : public Control {
public:
    TreeView(Form* form, std::string name, int index = -1);

    ::ui::Nodes Nodes{this};

    Node* SelectedItem() const { return selected_; }
    void SetSelectedItem(Node* node);  // from code: no NodeClick
    bool Checkboxes() const { return checkboxes_; }
    void SetCheckboxes(bool on);
    bool HideSelection() const { return hideSelection_; }
    void SetHideSelection(bool on);
    int LineStyle() const { return lineStyle_; }
    void SetLineStyle(int style);
    // Nodes shown with every ancestor expanded, top to bottom.
    std::vector<Node*> VisibleNodes() const;

    std::function<void(Node& node)> NodeClick;
    std::function<void(Node& node)> NodeCheck;
    std::function<void(Node& node)> Expand;
    std::function<void(Node& node)> Collapse;

protected:
    bool focusable() const override { return true; }
    void keyDownDefault(int keyCode, int shift) override;
    void charDefault(int keyAscii) override;

private:
    friend class Node;
    friend class ::ui::Nodes;
    friend struct InputAccess;
    void nodeChanged(Prop what);
    void userSelect(Node* node);
    Node* selected_ = nullptr;
    bool checkboxes_ = false, hideSelection_ = true;
    int lineStyle_ = 0;
};

}  // namespace ui
