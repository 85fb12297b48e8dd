/*
 * Fills a list with the H2O modes and warns when a choice moves between the percentage and
 * millibar groups. FillModes and SelectMode set the mode without a warning; only OnSelChange,
 * which compares the selected item's data with the kept mode, leads to one.
 */
#include "lib/records/CH2OControlCombo.h"

#include "lib/records/CBLine4Texts.h"
#include "resources/SharedStrings.h"

namespace {

constexpr uint32_t kIdsMbToPercent = 20927;
constexpr uint32_t kIdsPercentToMb = 20928;

bool IsPercentMode(int mode) {
    return mode == 0 || mode == 1;
}

}  // namespace

void CH2OControlCombo::FillModes() {
    ResetContent();
    CBLine4Texts texts;
    for (int item = 0; item <= CBLine4Texts::kLastH2OItem; ++item) {
        if (texts.SetH2OControlItem(item)) {
            SetItemData(AddString(texts.GetH2OText()), texts.GetH2OMode());
        }
    }
    SelectMode(m_iCurrentMode);
}

void CH2OControlCombo::SelectMode(int mode) {
    int found = -1;
    for (int i = 0; i < GetCount(); ++i) {
        if (GetItemData(i) == mode) {
            found = i;
            break;
        }
    }
    // With no match this passes -1, and the mode is kept all the same, so a later FillModes can
    // select it.
    SetCurSel(found);
    m_iCurrentMode = mode;
    m_iCurrentItem = found;
}

int CH2OControlCombo::OnSelChange() {
    const int sel = GetCurSel();
    if (sel < 0) {
        return 0;
    }
    const auto mode = static_cast<int32_t>(GetItemData(sel));
    if (mode == m_iCurrentMode) {
        return 0;
    }
    // Called before the new mode is stored, as it needs both. The box has only OK and can't stop
    // the change.
    WarnUnitChange(m_iCurrentMode, mode);
    m_iCurrentMode = mode;
    m_iCurrentItem = sel;
    return 1;
}

void CH2OControlCombo::WarnUnitChange(int oldMode, int newMode) {
    // From 1 to 3 crosses the groups and warns with string 20928; from 2 to 4 stays in millibar
    // and is silent.
    if (oldMode < 0 || oldMode > 4 || newMode < 0 || newMode > 4 ||
        IsPercentMode(oldMode) == IsPercentMode(newMode)) {
        return;
    }
    const uint32_t id = IsPercentMode(oldMode) ? kIdsPercentToMb : kIdsMbToPercent;
    MessageBox(res::SharedStringTable().Get(id), {}, platform::MB_OK | platform::MB_ICONWARNING);
}
