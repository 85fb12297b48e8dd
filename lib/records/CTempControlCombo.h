#pragma once

#include <cstdint>

#include "platform/ui/ComboBox.h"

// The temperature control list ("Track Ambient" 50, "Entered Values" 25,
// "None" 0) with a buddy edit that shows an entered temperature: enabled
// only while the list is enabled and the value is neither 0 nor 50.
class CTempControlCombo : public platform::ComboBox {
public:
    void SetBuddyEdit(platform::Window* buddy) { m_pBuddyEdit = buddy; }
    platform::Window* GetBuddyEdit() const { return m_pBuddyEdit; }

    // Empties list and buddy, adds the three entries, selects the value.
    void FillModes(int value);
    // Values 1-49 select "Entered Values", 0 "None", 50 "Track Ambient"; any
    // other value needs an item with that data (0 when there is none). An
    // empty list is filled first. The value becomes current and the buddy
    // shows it; 1.
    int SelectValue(int value);
    // 0 when the selected item's value equals the current value; else keeps
    // the new item and value, updates the buddy and returns 1.
    int OnSelChange();
    void UpdateBuddyEdit(int value);
    // Empties the list and the buddy's text.
    void ResetContent();

    int GetCurrentValue() const { return m_iCurrentValue; }
    int GetCurrentItem() const { return m_iCurrentItem; }

protected:
    intptr_t WindowProc(uint32_t msg, uintptr_t wParam, intptr_t lParam) override;

private:
    platform::Window* m_pBuddyEdit = nullptr;
    int32_t m_iCurrentItem = 0;
    int32_t m_iCurrentValue = 50;
};
