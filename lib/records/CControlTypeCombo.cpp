/*
 * Fills a list with the CO2 modes and keeps the current mode and item in step with the selection.
 * FillModes restores the selection through SelectMode; OnSelChange takes the mode from the item
 * data, never from the text.
 */
#include "lib/records/CControlTypeCombo.h"

#include "lib/records/CBLine4Texts.h"

void CControlTypeCombo::FillModes() {
    ResetContent();
    CBLine4Texts texts;
    for (int item = 0; item <= CBLine4Texts::kLastCO2Item; ++item) {
        if (texts.SetCO2ControlItem(item)) {
            SetItemData(AddString(texts.GetCO2Text()), texts.GetCO2Mode());
        }
    }
    SelectMode(m_iCurrentMode);
}

int CControlTypeCombo::SelectMode(int mode) {
    for (int i = 0; i < GetCount(); ++i) {
        if (GetItemData(i) == mode) {
            SetCurSel(i);
            m_iCurrentItem = i;
            m_iCurrentMode = mode;
            return 1;
        }
    }
    // The selection and the current mode stay as they were.
    return 0;
}

int CControlTypeCombo::OnSelChange() {
    const int sel = GetCurSel();
    if (sel < 0) {
        return 0;
    }
    const auto mode = static_cast<int32_t>(GetItemData(sel));
    if (mode == m_iCurrentMode) {
        return 0;
    }
    m_iCurrentMode = mode;
    m_iCurrentItem = sel;
    return 1;
}
