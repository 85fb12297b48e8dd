#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialog.h"

namespace dlgtest {

// The texts of combo box `id` in list order; none when it is not a combo.
inline std::vector<std::string> ListTexts(platform::Dialog& d, uint32_t id) {
    std::vector<std::string> texts;
    auto* combo = d.GetDlgItemAs<platform::ComboBox>(id);
    for (int i = 0; combo && i < combo->GetCount(); ++i) {
        texts.push_back(combo->GetLBText(i));
    }
    return texts;
}

inline bool Enabled(platform::Dialog& d, uint32_t id) {
    return d.GetDlgItem(id)->IsWindowEnabled();
}

}  // namespace dlgtest
