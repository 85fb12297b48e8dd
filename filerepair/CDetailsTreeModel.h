#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The nodes of a details tree before they go into the tree control: each a
// text, whether it heads a branch (the control shows its button even before
// a child comes), whether it is expanded, and its children in order.
class CDetailsTreeModel {
public:
    using Node = size_t;
    // The parent of a top-level node.
    static constexpr Node kTop = static_cast<Node>(-1);

    struct Item {
        std::string text;
        bool group = false;
        bool expanded = false;
        Node parent = kTop;
        std::vector<Node> children;
    };

    void Clear();
    // A node as the last child of parent.
    Node Add(Node parent, std::string text, bool group);
    // A node right after a child of parent (at the end when after is not one).
    Node InsertAfter(Node parent, Node after, std::string text, bool group);
    void Expand(Node node);

    bool Empty() const { return m_Items.empty(); }
    size_t Size() const { return m_Items.size(); }
    const Item& At(Node node) const { return m_Items.at(node); }
    const std::vector<Node>& TopNodes() const { return m_Top; }
    const std::vector<Node>& ChildrenOf(Node parent) const;

    // One line a node, depth first: two spaces a level, then "- " for an
    // expanded node, "+ " for a collapsed one that has (or heads) children,
    // two spaces for a leaf, then the text.
    std::string Dump() const;

private:
    std::vector<Node>& Siblings(Node parent);

    std::vector<Item> m_Items;
    std::vector<Node> m_Top;
};
