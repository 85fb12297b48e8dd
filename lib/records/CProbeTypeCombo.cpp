/*
 * Fills a drop-down list with the chambers that fit a probe type and selects the current one. Fill
 * tries the built-in chamber ids against CHqvFile and, on request, adds custom entries from the
 * file. SelectChamber then looks for the current chamber by item data. If it has no entry, the
 * first one is selected and m_iCurrentChamberType follows it.
 */
#include "lib/records/CProbeTypeCombo.h"

#include "lib/settings/CHqvFile.h"
#include "platform/core/Text.h"

namespace {

constexpr int kLastBuiltInChamber = 26;

}  // namespace

int CProbeTypeCombo::SelectChamber(int chamberType) {
    for (int i = 0; i < GetCount(); ++i) {
        if (GetItemData(i) == chamberType) {
            SetCurSel(i);
            return i;
        }
    }
    return -1;
}

int CProbeTypeCombo::Fill(const std::string& folder, int probeType, int currentChamberType,
                          int bWithCustom) {
    m_szFolder = folder;
    m_iProbeType = probeType;
    m_iCurrentChamberType = currentChamberType;
    ResetContent();
    if (currentChamberType == -1) {
        EnableWindow(false);
        return 1;
    }
    // Probe types 1 to 5 and 7 go on; others leave an empty, disabled list and still give 1.
    if (probeType < 1 || probeType > 7 || probeType == 6) {
        EnableWindow(false);
        return 1;
    }
    CHqvFile hqv(folder);
    for (int chamber = 0; chamber <= kLastBuiltInChamber; ++chamber) {
        if (hqv.SetChamberType(probeType, chamber, -1, 1) == 0) {
            SetItemData(AddString(hqv.m_ChamberName), chamber);
        }
    }
    if (bWithCustom) {
        if (hqv.Load() == 1) {
            while (hqv.ReadNextEntry() > 0) {
                const ProbeDefinition& entry = hqv.m_Definition;
                if (entry.ProbeBaseType == probeType) {
                    SetItemData(AddString(platform::Format("[CC] %s", entry.Name.c_str())),
                                entry.ChamberType);
                }
            }
        }
        // Asked with probe type 0 instead of probeType, and also when loading the file failed.
        if (hqv.SetChamberType(0, kUndefinedCustom, -1, 1) == 0) {
            SetItemData(AddString(hqv.m_ChamberName), kUndefinedCustom);
        }
        // A replaced chamber still gives 1 here; comparing GetCurrentChamberType with the value
        // passed in shows the change.
        if (SelectChamber(currentChamberType) < 0 && GetCount() > 0) {
            SetCurSel(0);
            m_iCurrentChamberType = static_cast<int32_t>(GetItemData(0));
        }
        EnableWindow(true);
        return 1;
    }
    if (SelectChamber(currentChamberType) >= 0) {
        EnableWindow(true);
        return 1;
    }
    if (GetCount() > 0) {
        SetCurSel(0);
        m_iCurrentChamberType = static_cast<int32_t>(GetItemData(0));
    }
    return 0;
}

int CProbeTypeCombo::RemoveUndefinedCustom() {
    for (int i = 0; i < GetCount(); ++i) {
        if (GetItemData(i) == kUndefinedCustom) {
            // Taken before the deletion, while index i still means this entry.
            const bool wasSelected = GetCurSel() == i;
            DeleteString(i);
            if (wasSelected) {
                SetCurSel(0);
                return 1;
            }
            return 0;
        }
    }
    return 0;
}
