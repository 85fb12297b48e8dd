/*
 * Switches one text window between three texts by means of tabs. Setup supplies the text window
 * and its layout, SetTexts stores the texts, and OnSelChange records the chosen tab; the last two
 * end in ShowSelected, which writes to the window only while the control is enabled. Texts set
 * while it is disabled are kept and appear on Enable(1).
 */
#include "controls/users/CDetailsTabCtrl.h"

void CDetailsTabCtrl::Setup(platform::Window* textWindow, int mode, int offset) {
    m_pText = textWindow;
    m_iMode = mode;
    m_iOffset = offset;
    ResetTabs();
}

void CDetailsTabCtrl::SetTexts(const std::string& name, const std::string& description,
                               const std::string& details, const std::string& suffix) {
    m_szName = name;
    m_szDescription = description;
    m_szDetails = details;
    m_szSuffix = suffix;
    ShowSelected();
}

void CDetailsTabCtrl::Enable(int flag) {
    if (flag == m_bEnabled) {
        return;
    }
    m_bEnabled = flag;
    if (flag == 1) {
        ResetTabs();
        ShowSelected();
        return;
    }
    DeleteAllItems();
    if (m_pText) {
        m_pText->SetWindowText("");
    }
}

void CDetailsTabCtrl::OnSelChange() {
    const int sel = GetCurSel();
    if (sel >= 0) {
        m_iSelected = sel;
    }
    ShowSelected();
}

std::string CDetailsTabCtrl::SelectedText() const {
    switch (m_iSelected) {
        case kTabName:
            return m_szName;
        case kTabDesc:
            return m_szDescription;
        default:
            return m_szSuffix.empty() ? m_szDetails : m_szDetails + "\r\n" + m_szSuffix;
    }
}

void CDetailsTabCtrl::ResetTabs() {
    DeleteAllItems();
    InsertItem(kTabName, "Name");
    InsertItem(kTabDesc, "Desc");
    InsertItem(kTabDetails, "Details");
    // Modes 0 to 2 open on Details and any other mode on Name; a rebuild drops the person's
    // earlier choice of tab.
    m_iSelected = (m_iMode >= 0 && m_iMode <= 2) ? kTabDetails : kTabName;
    SetCurSel(m_iSelected);
    if (!m_pText) {
        return;
    }
    // The text window lies over the tab control's body, below the tabs.
    const platform::Rect tab = GetWindowRect();
    const platform::Rect client = GetClientRect();
    // Leaves 3 units free at each side: a client width of 200 gives a text window 194 wide.
    m_pText->MoveWindow(tab.left + 3, tab.top + m_iOffset + kItemHeight, client.Width() - 6,
                        client.Height() - kItemHeight - 8);
    m_pText->ShowWindow(platform::SW_SHOW);
}

void CDetailsTabCtrl::ShowSelected() {
    if (m_pText && m_bEnabled == 1) {
        m_pText->SetWindowText(SelectedText());
    }
}
