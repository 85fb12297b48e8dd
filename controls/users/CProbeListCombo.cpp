/*
 * Lists the probe types that CHqvFile accepts and finds them again by item data rather than by
 * position.
 */
#include "controls/users/CProbeListCombo.h"

#include "lib/settings/CHqvFile.h"

int CProbeListCombo::FillProbeTypes(const std::string& folder, int selectedType) {
    m_szFolder = folder;
    m_iSelectedType = selectedType;
    CHqvFile hqv(folder);
    ResetContent();
    // Codes 0 to 8 are tried, and the first one refused ends the list, even if a later code would
    // be accepted.
    for (int type = 0; type < kMaxProbeTypes && hqv.SetProbeType(type) == 1; ++type) {
        SetItemData(AddString(hqv.m_ProbeName), type);
    }
    SelectType(selectedType);
    return 1;
}

void CProbeListCombo::SelectType(int type) {
    for (int i = 0; i < GetCount(); ++i) {
        if (GetItemData(i) == type) {
            SetCurSel(i);
            m_iSelectedType = type;
            return;
        }
    }
}

int CProbeListCombo::GetSelectedType() const {
    return static_cast<int>(GetItemData(GetCurSel()));
}
