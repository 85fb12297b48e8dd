/*
 * Scales the raw D2 readings for display and sends the chosen probe class to the owning dialog.
 * Showing or hiding the page resets it, and the first DLine2 after that marks it connected and
 * enables Apply. Apply latches its button through CDiagPage, and the next D2 line releases it. The
 * probe class of the line also decides the scaling and the labels of two of the readings.
 */
#include "controls/diagnostics/CDiagDlgTwo.h"

#include "controls/diagnostics/CAdCountCheck.h"
#include "controls/diagnostics/CDiagDlg.h"
#include "platform/core/Text.h"
#include "resources/dialogs/DiagnosticsDialogs.h"

namespace {

// Paired by position with the five elements of m_values; SetValues stops at the shorter list, so
// the two must grow together.
constexpr int kValueIds[] = {CDiagDlgTwo::IDC_AMBIENT, CDiagDlgTwo::IDC_BLENDER,
                             CDiagDlgTwo::IDC_RADIATION, CDiagDlgTwo::IDC_CUVETTE_AIR,
                             CDiagDlgTwo::IDC_LEAF};
// The probe class whose sensor measures humidity and temperature.
constexpr int kClosedSystemSensor = 1;

// Takes the scaled value and has an upper limit only: a raw 805 becomes 80.5 and is out of range.
int TemperatureState(float value) {
    return value <= 80 ? CValueStatic::kInRange : CValueStatic::kOutOfRange;
}

}  // namespace

CDiagDlgTwo::CDiagDlgTwo(platform::Window& parent, CDiagDlg& owner)
    : CDiagPage(res::dialogs::DiagnosticsPageTwo(), parent, owner, IDC_STATUS, kHelpContext) {
    SetValues(m_values, kValueIds);
    SetApplyButton(m_apply, IDC_APPLY);
    OnCommand(IDC_APPLY, platform::BN_CLICKED, [this] { PressApply(); });
    OnCommandRange(IDC_FIRST_PROBE, IDC_LAST_PROBE, platform::BN_CLICKED,
                   [this](uint32_t) { ReadProbeChoice(); });
}

bool CDiagDlgTwo::OnInitDialog() {
    CDiagPage::OnInitDialog();
    Reset();
    return false;
}

// Leaves the radio buttons alone, so a choice outlives hiding the page; ReadProbeChoice picks it
// up again on the next show.
void CDiagDlgTwo::Reset() {
    m_iState = 0;
    m_iProbeChoice = 4;
    m_iLastCuvetteState = -1;
    // -1 differs from the classes 0 to 5, so the next line with one of them refreshes the labels
    // and the summary.
    m_iLastProbe = -1;
    ClearValues();
    SetDlgItemText(IDC_RADIATION_LABEL, "");
    SetDlgItemText(IDC_CUVETTE_STATE, "");
    m_apply.EnableWindow(false);
}

void CDiagDlgTwo::OnShowPage(bool bShow) {
    Reset();
    if (!bShow) {
        return;
    }
    ShowStatus(kWaiting);
    ReadProbeChoice();
}

void CDiagDlgTwo::ReadProbeChoice() {
    const uint32_t checked = GetCheckedRadioButton(IDC_FIRST_PROBE, IDC_LAST_PROBE);
    // No button checked: fall back to class 4, which is button 244.
    if (checked == 0) {
        m_iProbeChoice = 4;
        CheckRadioButton(IDC_FIRST_PROBE, IDC_LAST_PROBE, IDC_FIRST_PROBE + 4);
    } else {
        m_iProbeChoice = static_cast<int>(checked - IDC_FIRST_PROBE);
    }
    m_apply.SetCaption(Strings(), CDiagDlg::ProbeClassText(m_iProbeChoice));
}

// True makes PressApply latch the button, which stays so until a D2 line arrives.
bool CDiagDlgTwo::Apply() {
    ReadProbeChoice();
    Owner().SetD2Probe(m_iProbeChoice);
    return true;
}

void CDiagDlgTwo::DLine2(float fTAMB, float fTCUV, float fTLEAF, float fTBLENDER, float fRAD,
                         int iHQVState, int iProbe) {
    const float ambient = fTAMB * 0.1f;
    Value(IDC_AMBIENT).SetValue(ambient, TemperatureState(ambient));
    const float cuvette = fTCUV * 0.1f;
    Value(IDC_CUVETTE_AIR).SetValue(cuvette, TemperatureState(cuvette));
    // Class 1 sends a count where 1023 stands for 125, so 512 shows about 62.6; the other classes
    // send tenths, so 253 shows 25.3.
    const float leafFactor = iProbe == kClosedSystemSensor ? 125.0f / 1023.0f : 0.1f;
    Value(IDC_LEAF).SetValue(fTLEAF * leafFactor, CValueStatic::kInRange);
    const float blender = fTBLENDER * 0.1f;
    Value(IDC_BLENDER)
        .SetValue(blender, blender >= 0 && blender <= 50 ? CValueStatic::kInRange
                                                         : CValueStatic::kOutOfRange);
    if (iProbe == kClosedSystemSensor) {
        // Here 1023 stands for 250, so a count of 205 shows about 50.1.
        Value(IDC_RADIATION).SetValue(fRAD * 250.0f / 1023.0f, CValueStatic::kInRange);
    } else {
        const int count = static_cast<int>(fRAD);
        Value(IDC_RADIATION).SetIntValue(count, CAdCountCheck::Check(count));
    }

    if (iProbe != m_iLastProbe) {
        // Stored before UpdateSummary, so that GetLastProbeClass already gives the new class
        // there.
        m_iLastProbe = iProbe;
        const std::string text = CDiagDlg::ProbeClassText(iProbe);
        // String 282 serves as the format, so it needs one place for a string argument.
        SetDlgItemText(IDC_PROBE_GROUP, platform::Format(Str(282).c_str(), text.c_str()));
        const bool sensor = iProbe == kClosedSystemSensor;
        SetDlgItemText(IDC_RADIATION_LABEL, sensor ? "Relative Humidity (%)" : "Radiation Sensor");
        SetDlgItemText(IDC_LEAF_LABEL, sensor ? "Temperature" : "Leaf / Sensor Base");
        // Follows the line's class only while no button is checked, so the person's choice is not
        // overwritten.
        if (GetCheckedRadioButton(IDC_FIRST_PROBE, IDC_LAST_PROBE) == 0 && iProbe >= 0 &&
            iProbe <= 5) {
            CheckRadioButton(IDC_FIRST_PROBE, IDC_LAST_PROBE,
                             static_cast<uint32_t>(IDC_FIRST_PROBE + iProbe));
        }
        Owner().UpdateSummary();
    }

    uint32_t stateText = 225;
    switch (iHQVState) {
        case 0:
            stateText = 204;
            break;
        case 1:
            stateText = 205;
            break;
        case 2:
            stateText = 206;
            break;
        default:
            break;
    }
    // Compares the raw values, before the factor 0.1: three readings of exactly 80 (shown as 8.0)
    // override the text chosen from iHQVState.
    if (fTAMB == kNoCuvette && fTCUV == kNoCuvette && fTLEAF == kNoCuvette) {
        stateText = 207;
    }
    m_iLastCuvetteState = iHQVState;
    SetDlgItemText(IDC_CUVETTE_STATE, Str(stateText));

    // Once per connection: ShowStatus lengthens a text that is already there, so calling it for
    // each line would make the status grow.
    if (m_iState != 1) {
        m_iState = 1;
        ShowStatus(kConnected);
        m_apply.EnableWindow(true);
    }
    ReleaseApply();
}
