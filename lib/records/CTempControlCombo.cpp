/*
 * Keeps a three-entry list and its buddy edit in step with one current temperature value.
 * FillModes rebuilds the list and hands over to SelectValue, which finds the entry, stores item
 * and value and updates the buddy; OnSelChange does the same from the user's choice. The buddy is
 * optional, so it is tested before each use.
 */
#include "lib/records/CTempControlCombo.h"

#include "lib/records/CBLine4Texts.h"
#include "platform/core/Text.h"
#include "platform/ui/Edit.h"

// The current item and value stay as they were; only a later selection replaces them.
void CTempControlCombo::ResetContent() {
    platform::ComboBox::ResetContent();
    if (m_pBuddyEdit) {
        m_pBuddyEdit->SetWindowText({});
    }
}

void CTempControlCombo::FillModes(int value) {
    ResetContent();
    CBLine4Texts texts;
    for (int item = 0; item <= 2; ++item) {
        if (texts.SetTempControlItem(item)) {
            SetItemData(AddString(texts.GetTempText()), texts.GetTempValue());
        }
    }
    SelectValue(value);
}

int CTempControlCombo::SelectValue(int value) {
    if (GetCount() == 0) {
        FillModes(value);
        // FillModes has selected the value already.
        return GetCurSel() >= 0 ? 1 : 0;
    }
    // Only the search uses 25: for 37 the entry with data 25 is selected, while the current value
    // and the buddy's text become 37.
    int data = value;
    if (value > 0 && value < 50) {
        data = 25;
    }
    int found = -1;
    for (int i = 0; i < GetCount(); ++i) {
        if (GetItemData(i) == data) {
            found = i;
            break;
        }
    }
    // Nothing has been touched yet, so the old selection, value and buddy text remain.
    if (found < 0) {
        return 0;
    }
    SetCurSel(found);
    m_iCurrentItem = found;
    m_iCurrentValue = value;
    UpdateBuddyEdit(value);
    return 1;
}

int CTempControlCombo::OnSelChange() {
    const int sel = GetCurSel();
    if (sel < 0) {
        return 0;
    }
    const auto value = static_cast<int32_t>(GetItemData(sel));
    if (value == m_iCurrentValue) {
        return 0;
    }
    m_iCurrentItem = sel;
    m_iCurrentValue = value;
    UpdateBuddyEdit(value);
    return 1;
}

void CTempControlCombo::UpdateBuddyEdit(int value) {
    if (!m_pBuddyEdit) {
        return;
    }
    if (IsWindowEnabled() && value != 0 && value != 50) {
        m_pBuddyEdit->EnableWindow(true);
        m_pBuddyEdit->SetWindowText(platform::Format("%d", value));
        // Text set by the program must not look like the user's typing, so the modified mark is
        // cleared.
        if (auto* edit = dynamic_cast<platform::Edit*>(m_pBuddyEdit)) {
            edit->SetModify(false);
        }
    } else {
        m_pBuddyEdit->SetWindowText({});
        m_pBuddyEdit->EnableWindow(false);
    }
}

intptr_t CTempControlCombo::WindowProc(uint32_t msg, uintptr_t wParam, intptr_t lParam) {
    const intptr_t result = platform::ComboBox::WindowProc(msg, wParam, lParam);
    if (msg == platform::WM_ENABLE && m_pBuddyEdit) {
        m_pBuddyEdit->EnableWindow(wParam != 0);
    }
    return result;
}
