/*
 * Shows the supply voltages and the power source from the D5 lines on page 5. DLine5 rewrites the
 * four readings with each line, but writes the source text and the status only on a change.
 * OnShowPage clears what was remembered of both, so the first line after a show brings them up to
 * date.
 */
#include "controls/diagnostics/CDiagDlgFive.h"

#include "controls/diagnostics/CDiagDlg.h"
#include "resources/dialogs/DiagnosticsDialogs.h"

namespace {

constexpr int kValueIds[] = {CDiagDlgFive::IDC_BOARD, CDiagDlgFive::IDC_CUVETTE,
                             CDiagDlgFive::IDC_LEFT, CDiagDlgFive::IDC_RIGHT};

int VoltageState(float volts) {
    // Both limits count as in range; a NaN fails the comparisons and shows as out of range.
    return volts >= 10.5f && volts <= 15.0f ? CValueStatic::kInRange : CValueStatic::kOutOfRange;
}

}  // namespace

CDiagDlgFive::CDiagDlgFive(platform::Window& parent, CDiagDlg& owner)
    : CDiagPage(res::dialogs::DiagnosticsPageFive(), parent, owner, IDC_STATUS, kHelpContext) {
    SetValues(m_values, kValueIds);
}

bool CDiagDlgFive::OnInitDialog() {
    CDiagPage::OnInitDialog();
    return false;
}

void CDiagDlgFive::OnShowPage(bool bShow) {
    m_iState = 0;
    m_iLastSource = -1;
    if (bShow) {
        ShowStatus(kWaiting);
    }
}

void CDiagDlgFive::DLine5(float fBOARDV, float fHQVV, float fLBATV, float fRBATV, int iGKQBAT) {
    const struct {
        int id;
        float raw;
    } kVoltages[] = {
        {IDC_BOARD, fBOARDV}, {IDC_LEFT, fLBATV}, {IDC_RIGHT, fRBATV}, {IDC_CUVETTE, fHQVV}};
    for (const auto& v : kVoltages) {
        // Raw values are tenths of a volt: 124 becomes 12.4, in range, and 98 becomes 9.8, out of
        // range.
        const float volts = v.raw * 0.1f;
        Value(v.id).SetValue(volts, VoltageState(volts));
    }
    if (iGKQBAT != m_iLastSource) {
        m_iLastSource = iGKQBAT;
        uint32_t text = 241;
        if (iGKQBAT >= 1 && iGKQBAT <= 3) {
            // Sources 1 to 3 take strings 238 to 240; other numbers keep 241.
            text = static_cast<uint32_t>(237 + iGKQBAT);
        }
        SetDlgItemText(IDC_SOURCE, Str(text));
    }
    if (m_iState == 0) {
        m_iState = 1;
        ShowStatus(kConnected);
    }
}
