#pragma once

#include <cstdint>
#include <string>

#include "lib/settings/INameList.h"
#include "platform/ui/ComboBox.h"

// A combo box as the name list the settings files fill.
class ComboNameList : public INameList {
public:
    explicit ComboNameList(platform::ComboBox& combo);

    void ResetContent() override;
    int AddString(const std::string& text) override;
    void SetItemData(int item, int32_t data) override;
    void SetCurSel(int item) override;

private:
    platform::ComboBox& m_combo;
};
