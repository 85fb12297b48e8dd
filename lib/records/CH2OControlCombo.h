#pragma once

#include <cstdint>

#include "platform/ui/ComboBox.h"

// The H2O control type list: item data are the modes 0 to 4 (in the list's
// order 1, 2, 0, 3, 4). A change between a percentage mode (0, 1) and a
// millibar mode (2-4) warns that the set point's unit changes.
class CH2OControlCombo : public platform::ComboBox {
public:
    void FillModes();
    // Selects the item carrying the mode; keeps mode and item (-1 when none).
    void SelectMode(int mode);
    // 0 when the mode did not change; else warns about a unit change, keeps
    // the new mode and returns 1.
    int OnSelChange();
    void WarnUnitChange(int oldMode, int newMode);

    int GetCurrentMode() const { return m_iCurrentMode; }
    int GetCurrentItem() const { return m_iCurrentItem; }

private:
    int32_t m_iCurrentItem = -1;
    int32_t m_iCurrentMode = 0;
};
