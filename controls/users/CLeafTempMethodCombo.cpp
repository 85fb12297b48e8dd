/*
 * Fills a combo box with the leaf temperature methods that a probe and chamber allow, and keeps
 * track of the one in force. Fill rebuilds the list from CBLine2Texts and then hands over to
 * SelectMethod, which falls back to an allowed method when the wanted one is not in the list.
 */
#include "controls/users/CLeafTempMethodCombo.h"

#include "lib/records/CBLine2Texts.h"

int CLeafTempMethodCombo::Fill(int probeType, int currentMethod, int chamberType,
                               int chamberBaseType) {
    ResetContent();
    if (probeType < 1 || probeType > 3) {
        EnableWindow(false);
        return 1;
    }
    EnableWindow(true);
    CBLine2Texts texts;
    // The method goes in as item data because filtering shifts positions: with only 0 and 2
    // allowed, method 2 is the second entry.
    for (int method = 0; method <= 2; ++method) {
        if (texts.IsLeafTempMethodAllowed(probeType, chamberType, chamberBaseType, method)) {
            SetItemData(AddString(texts.GetLeafTempMethodText(method)), method);
        }
    }
    SelectMethod(currentMethod, probeType, chamberType, chamberBaseType);
    return 1;
}

int CLeafTempMethodCombo::SelectMethod(int method, int probeType, int chamberType,
                                       int chamberBaseType) {
    auto select = [this](int m) {
        for (int i = 0; i < GetCount(); ++i) {
            if (GetItemData(i) == m) {
                SetCurSel(i);
                return true;
            }
        }
        return false;
    };
    if (select(method)) {
        m_iCurrentMethod = method;
        return method;
    }
    const int allowed =
        CBLine2Texts().GetAllowedLeafTempMethod(probeType, method, chamberType, chamberBaseType);
    m_iCurrentMethod = allowed;
    // The allowed method is kept and returned even when the list has no entry for it; the box then
    // shows no selection.
    if (!select(allowed)) {
        SetCurSel(-1);
    }
    return allowed;
}
