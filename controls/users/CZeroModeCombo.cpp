/*
 * Builds the list of zero modes and looks the selection up by item data, since position and mode
 * can differ.
 */
#include "controls/users/CZeroModeCombo.h"

#include "lib/records/CBLine1Texts.h"

int CZeroModeCombo::FillZeroModes(int selectedMode, int bWithSuppress, int bWithoutStoredDiffBal) {
    ResetContent();
    CBLine1Texts texts;
    for (int mode = 0; mode <= 3; ++mode) {
        // With both flags 1 the modes listed are 0, 1, 3 and 4; mode 2 then has no entry to
        // select.
        if (mode == 2 && bWithSuppress == 1 && bWithoutStoredDiffBal == 1) {
            continue;
        }
        SetItemData(AddString(texts.GetZeroTypeText(mode, 0)), mode);
    }
    if (bWithSuppress == 1) {
        SetItemData(AddString(texts.GetZeroTypeText(4, 0)), 4);
    }
    int found = -1;
    for (int i = 0; i < GetCount(); ++i) {
        if (GetItemData(i) == selectedMode) {
            found = i;
            break;
        }
    }
    SetCurSel(found);
    return 1;
}
