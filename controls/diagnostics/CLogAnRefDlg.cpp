/*
 * Feeds analyser and reference readings into a list and lets the user ask for another valve
 * position. AddReading counts lines to decide when a reading starts a new row, and compares the
 * reported mode with m_iValveMode. A choice in the valve box goes to the page passed to RunModal,
 * but m_iValveMode changes only when a reading reports the new position.
 */
#include "controls/diagnostics/CLogAnRefDlg.h"

#include "controls/diagnostics/CDiagDlg.h"
#include "controls/diagnostics/CDiagDlgOne.h"
#include "resources/dialogs/DiagnosticsDialogs.h"

CLogAnRefDlg::CLogAnRefDlg(platform::Window* pParent)
    : Dialog(res::dialogs::LoggingAnRefReads(), pParent) {
    OnCommand(IDC_HELP_BUTTON, platform::BN_CLICKED, [this] {
        if (platform::Window* parent = GetOwner()) {
            parent->SendMessage(CDiagDlg::UM_DIAG_HELP, kHelpContext, 0);
        }
    });
    OnCommand(IDC_INTERVAL, platform::CBN_SELCHANGE, [this] { OnIntervalChosen(); });
    OnCommand(IDC_VALVES, platform::CBN_SELCHANGE, [this] { OnValvesChosen(); });
}

int CLogAnRefDlg::RunModal(int iValveMode, CDiagDlgOne* pPage) {
    // Both members must be set before DoModal, because OnInitDialog reads m_iValveMode to
    // preselect the valve position.
    m_iValveMode = iValveMode;
    m_pPage = pPage;
    return DoModal();
}

void CLogAnRefDlg::DoDataExchange(platform::DataExchange& dx) {
    platform::DDX_Control(dx, IDC_LIST, m_list);
    platform::DDX_Control(dx, IDC_VALVES, m_valves);
    platform::DDX_Control(dx, IDC_INTERVAL, m_interval);
}

bool CLogAnRefDlg::OnInitDialog() {
    const bool bFocus = Dialog::OnInitDialog();
    if (auto* owner = dynamic_cast<CDiagDlg*>(GetOwner())) {
        m_list.SetClock(&owner->GetClock());
    }
    m_interval.ResetContent();
    m_interval.AddString("Log every 1  Minute");
    m_interval.AddString("Log every 2 Minutes");
    m_interval.SetCurSel(0);
    m_iLinesPerRow = kOneMinute;
    m_list.SetupColumns(kOneMinute, false);
    // 100 exceeds both intervals (37 and 75), so the first reading after opening starts a row at
    // once.
    m_iLineCounter = 100;
    ShowModeText();
    m_valves.ResetContent();
    const struct {
        const char* text;
        int position;
    } kValves[] = {{"Valves to Zero", 3}, {"Valves to DB", 2}, {"Valves to Measure", 1}};
    for (const auto& v : kValves) {
        const int i = m_valves.AddString(v.text);
        // The position travels as item data, so the order of the entries is free to differ from
        // the position numbers.
        m_valves.SetItemData(i, v.position);
        if (v.position == m_iValveMode) {
            m_valves.SetCurSel(i);
        }
    }
    return bFocus;
}

void CLogAnRefDlg::ShowModeText() {
    const auto* owner = dynamic_cast<const CDiagDlg*>(GetOwner());
    std::string text = "???";
    if (owner && m_iValveMode >= 1 && m_iValveMode <= 3) {
        // Indexed by mode less one: mode 2 takes string 279 and mode 3 takes 278, so the ids do
        // not run in mode order.
        static constexpr uint32_t kModeText[] = {277, 279, 278};
        text = owner->Strings().Get(kModeText[m_iValveMode - 1]);
    }
    SetDlgItemText(IDC_MODE_TEXT, text + " Mode");
}

void CLogAnRefDlg::OnIntervalChosen() {
    m_iLinesPerRow = m_interval.GetCurSel() == 1 ? kTwoMinutes : kOneMinute;
    m_list.SetRowInterval(m_iLinesPerRow);
}

void CLogAnRefDlg::OnValvesChosen() {
    const int sel = m_valves.GetCurSel();
    if (sel < 0) {
        return;
    }
    const int position = static_cast<int>(m_valves.GetItemData(sel));
    if (position == m_iValveMode || !m_pPage) {
        return;
    }
    if (m_pPage->SetValvesFromLog(position)) {
        // Until the analyser reports another position.
        m_valves.EnableWindow(false);
    }
}

void CLogAnRefDlg::AddReading(int iMode, float fRefCO2, float fAnCO2, float fRefH2O, float fAnH2O,
                              float fRefFlow, float fAnFlow, float fTemperature) {
    if (!IsWindow()) {
        return;
    }
    bool bNewRow = false;
    // The counter is reset and then incremented below, so after a new row it stands at 1. With 37
    // lines per row, the test next succeeds 38 readings later.
    if (m_iLineCounter > m_iLinesPerRow) {
        m_iLineCounter = 0;
        bNewRow = true;
    }
    m_list.AddReading(iMode, fRefCO2, fAnCO2, fRefH2O, fAnH2O, fRefFlow, fAnFlow, fTemperature,
                      bNewRow, {}, {});
    ++m_iLineCounter;
    if (iMode != m_iValveMode) {
        m_iValveMode = iMode;
        ShowModeText();
        // A mode change restarts the interval, and the valve box, disabled while a request was
        // pending, opens again.
        m_iLineCounter = 0;
        m_valves.EnableWindow(true);
    }
}
