#pragma once

#include <cstdint>

#include "platform/ui/ComboBox.h"

// The CO2 control type list: item data are the modes 1 to 3; reports whether
// the person's choice really changed the mode.
class CControlTypeCombo : public platform::ComboBox {
public:
    // Empties the list, adds the three modes and selects the current one.
    void FillModes();
    // 1 when an item carries the mode (it is selected and becomes current);
    // 0 when the list is empty or has no such item.
    int SelectMode(int mode);
    // 1 when the selected item's mode differs from the current one (it
    // becomes current), else 0.
    int OnSelChange();

    int GetCurrentMode() const { return m_iCurrentMode; }
    int GetCurrentItem() const { return m_iCurrentItem; }

private:
    int32_t m_iCurrentMode = 1;
    int32_t m_iCurrentItem = 0;
};
