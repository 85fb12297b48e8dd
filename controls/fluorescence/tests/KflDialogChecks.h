/*
 * Lets dialog tests read a combo box's texts and whether a control is enabled. A missing list
 * gives no texts, but Enabled needs the control to exist.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialog.h"

namespace glimmettest {

// The texts of a dialog's list, in order.
inline std::vector<std::string> Items(platform::Dialog& d, uint32_t id) {
    std::vector<std::string> items;
    auto* list = d.GetDlgItemAs<platform::ComboBox>(id);
    for (int i = 0; list != nullptr && i < list->GetCount(); ++i) {
        items.push_back(list->GetLBText(i));
    }
    return items;
}

inline bool Enabled(platform::Dialog& d, uint32_t id) {
    return d.GetDlgItem(id)->IsWindowEnabled();
}

}  // namespace glimmettest
