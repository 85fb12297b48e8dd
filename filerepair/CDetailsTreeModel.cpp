/*
 * Builds a tree in memory and prints it as indented text. The items lie in one flat vector and a
 * node is its index there, while order and nesting live only in lists of such indices, one for
 * each item and one for the top level. Adding goes through a single insertion routine, and
 * printing walks the lists depth first.
 */
#include "filerepair/CDetailsTreeModel.h"

#include <algorithm>
#include <utility>

void CDetailsTreeModel::Clear() {
    m_Items.clear();
    m_Top.clear();
}

std::vector<CDetailsTreeModel::Node>& CDetailsTreeModel::Siblings(Node parent) {
    // at() throws std::out_of_range for a node that does not exist.
    return parent == kTop ? m_Top : m_Items.at(parent).children;
}

const std::vector<CDetailsTreeModel::Node>& CDetailsTreeModel::ChildrenOf(Node parent) const {
    return parent == kTop ? m_Top : m_Items.at(parent).children;
}

CDetailsTreeModel::Node CDetailsTreeModel::Add(Node parent, std::string text, bool group) {
    // kTop is not the index of an item, so the search for it fails and the node goes to the end.
    return InsertAfter(parent, kTop, std::move(text), group);
}

CDetailsTreeModel::Node CDetailsTreeModel::InsertAfter(Node parent, Node after, std::string text,
                                                       bool group) {
    // The index stays valid until Clear, as items are not removed singly.
    const Node node = m_Items.size();
    Item item;
    item.text = std::move(text);
    item.group = group;
    item.parent = parent;
    m_Items.push_back(std::move(item));
    // Taken after the new item: adding it may move the items.
    std::vector<Node>& siblings = Siblings(parent);
    auto at = std::find(siblings.begin(), siblings.end(), after);
    // With children 3 and 5, inserting node 7 after 3 gives 3, 7, 5.
    siblings.insert(at == siblings.end() ? siblings.end() : std::next(at), node);
    return node;
}

void CDetailsTreeModel::Expand(Node node) {
    // The top level itself is always open.
    if (node == kTop) {
        return;
    }
    m_Items.at(node).expanded = true;
}

std::string CDetailsTreeModel::Dump() const {
    std::string out;
    // A named type, so that it can call itself for the children.
    struct Walk {
        const CDetailsTreeModel& model;
        std::string& out;
        void operator()(Node node, size_t depth) const {
            const Item& item = model.At(node);
            out.append(2 * depth, ' ');
            if (item.expanded) {
                out += "- ";
            } else if (item.group || !item.children.empty()) {
                out += "+ ";
            } else {
                out += "  ";
            }
            out += item.text;
            out += '\n';
            for (Node child : item.children) {
                (*this)(child, depth + 1);
            }
        }
    };
    const Walk walk{*this, out};
    for (Node top : m_Top) {
        walk(top, 0);
    }
    return out;
}
