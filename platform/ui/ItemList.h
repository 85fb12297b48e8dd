#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/core/Text.h"

// The entries of a list box or of a combo box's list: Item has a text, and
// 'cur' is the index of the current entry (-1: none).
namespace platform::itemlist {

// Where text goes in a list sorted without regard to case: after the
// entries equal to it.
template <class Item>
int SortedPlace(const std::vector<Item>& items, const std::string& text) {
    int index = 0;
    while (index < static_cast<int>(items.size()) &&
           CompareNoCase(items[static_cast<size_t>(index)].text, text) <= 0) {
        ++index;
    }
    return index;
}

// Inserts item at index (at the end when index is out of range); the current
// entry stays the same entry. Returns where it went.
template <class Item>
int Insert(std::vector<Item>& items, int& cur, int index, Item item) {
    if (index < 0 || index > static_cast<int>(items.size())) {
        index = static_cast<int>(items.size());
    }
    items.insert(items.begin() + index, std::move(item));
    if (cur >= index) {
        ++cur;
    }
    return index;
}

// Removes the entry at a valid index; the current entry stays the same entry,
// or none when it was this one. True when it was.
template <class Item>
bool Erase(std::vector<Item>& items, int& cur, int index) {
    items.erase(items.begin() + index);
    if (cur == index) {
        cur = -1;
        return true;
    }
    if (cur > index) {
        --cur;
    }
    return false;
}

// The first entry after startAfter (-1: from the start), going round, whose
// text begins with text (prefix) or equals it, without regard to case; -1
// when none does.
template <class Item>
int Find(const std::vector<Item>& items, int startAfter, const std::string& text, bool prefix) {
    const int n = static_cast<int>(items.size());
    for (int step = 1; step <= n; ++step) {
        const int i = (startAfter + step + n) % n;
        const std::string& t = items[static_cast<size_t>(i)].text;
        if (prefix ? t.size() >= text.size() && EqualsNoCase(t.substr(0, text.size()), text)
                   : EqualsNoCase(t, text)) {
            return i;
        }
    }
    return -1;
}

}  // namespace platform::itemlist
