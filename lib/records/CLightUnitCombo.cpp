/*
 * Fills a drop-down list with light sources and reads the choice back. The signs of the probe and
 * chamber type decide which of two lists Fill builds, and each entry carries its code as item
 * data. GetLightType returns that code instead of the entry's position.
 */
#include "lib/records/CLightUnitCombo.h"

#include "lib/records/CBLine2Texts.h"

int CLightUnitCombo::Fill(int probeType, int chamberType, int currentValue) {
    ResetContent();
    if (probeType < 0 || chamberType < 0) {
        // The light unit: manual when the value is negative, else ambient or
        // the automatic light unit.
        if (currentValue < 0) {
            SetItemData(AddString("Manual Light Unit"), -1);
            SetCurSel(0);
            EnableWindow(false);
            return 1;
        }
        SetItemData(AddString("Ambient"), 0);
        SetItemData(AddString("Auto. Light Unit"), 1);
        SetCurSel(currentValue > 0 ? 1 : 0);
        EnableWindow(true);
        return 1;
    }
    if (currentValue < 0) {
        SetItemData(AddString("ERROR"), currentValue);
        EnableWindow(false);
        return 0;
    }
    CBLine2Texts texts;
    if (!texts.IsCuvetteProbe(probeType)) {
        // Without a cuvette probe there is nothing to choose: the list stays empty and disabled,
        // yet this counts as success.
        EnableWindow(false);
        return 1;
    }
    EnableWindow(true);
    for (int lightType = 0; lightType <= 3; ++lightType) {
        if (texts.IsLightTypeAllowed(probeType, chamberType, lightType)) {
            SetItemData(AddString(texts.GetLightTypeText(lightType, 0)), lightType);
        }
    }
    for (int i = 0; i < GetCount(); ++i) {
        if (GetItemData(i) == currentValue) {
            SetCurSel(i);
            return 1;
        }
    }
    SetCurSel(-1);
    return 0;
}

int CLightUnitCombo::GetLightType() const {
    const int sel = GetCurSel();
    // The manual entry's code is also -1, so this result alone does not tell it from an empty
    // selection.
    return sel >= 0 ? static_cast<int>(GetItemData(sel)) : -1;
}
