/*
 * Shows the D4 readings on page 4 and sends the cuvette's outputs to the dialog. DLine4 writes the
 * readings with each line, the status on the first line after a reset, and the labels and enabled
 * outputs when the probe class changes. Both showing and hiding the page reset it, so the next
 * line sets all of these again. In the other direction, Send turns a selection into an action
 * number and a value for the owner's SetD4Value.
 */
#include "controls/diagnostics/CDiagDlgFour.h"

#include "controls/diagnostics/CDiagDlg.h"
#include "resources/dialogs/DiagnosticsDialogs.h"

namespace {

constexpr int kValueIds[] = {
    CDiagDlgFour::IDC_PAR, CDiagDlgFour::IDC_LAMP1_READOUT, CDiagDlgFour::IDC_LAMP2_READOUT,
    CDiagDlgFour::IDC_TEMP_CONTROL_READOUT, CDiagDlgFour::IDC_CUVETTE_TEMPERATURE};

// Selections 1 to 3 send their action with the edit's value; 4 and 5 are
// action 4 with heat or cool.
constexpr std::array<EntrySelection, CDiagEntryPage::kSelections> kOutputs = {{
    {CDiagDlgFour::IDC_LAMP1, CDiagDlgFour::IDC_EDIT_LAMP1, 233, 255, 216},
    {CDiagDlgFour::IDC_LAMP2, CDiagDlgFour::IDC_EDIT_LAMP2, 234, 255, 217},
    {CDiagDlgFour::IDC_TEMP_CONTROL, CDiagDlgFour::IDC_EDIT_TEMP_CONTROL, 235, 255, 218},
    {CDiagDlgFour::IDC_HEAT, 0, 236, 0, 0},
    {CDiagDlgFour::IDC_COOL, 0, 237, 0, 0},
}};

// EnableOutputs walks this list, so an output control left out of it would stay usable with probes
// that take no commands.
constexpr int kOutputIds[] = {
    CDiagDlgFour::IDC_APPLY,
    CDiagDlgFour::IDC_LAMP1,
    CDiagDlgFour::IDC_LAMP2,
    CDiagDlgFour::IDC_TEMP_CONTROL,
    CDiagDlgFour::IDC_HEAT,
    CDiagDlgFour::IDC_COOL,
    CDiagDlgFour::IDC_EDIT_LAMP1,
    CDiagDlgFour::IDC_EDIT_LAMP2,
    CDiagDlgFour::IDC_EDIT_TEMP_CONTROL,
};

constexpr int kHeatAction = 4;

}  // namespace

CDiagDlgFour::CDiagDlgFour(platform::Window& parent, CDiagDlg& owner)
    : CDiagEntryPage(res::dialogs::DiagnosticsPageFour(), parent, owner, IDC_STATUS, kHelpContext,
                     IDC_APPLY, kOutputs, UM_CHECK_CUVETTE_EDIT) {
    SetValues(m_values, kValueIds);
}

bool CDiagDlgFour::OnInitDialog() {
    CDiagPage::OnInitDialog();
    Reset();
    SuppressLeavingChecks(true);
    CheckRadio(1);
    FollowCheckedRadio(true);
    return false;
}

void CDiagDlgFour::Reset() {
    m_iState = 0;
    ResetEntries();
    // With -1 the next line's probe class counts as a change, which writes the label emptied below
    // and sets the outputs again.
    m_iLastProbe = -1;
    SetDlgItemText(IDC_PAR_LABEL, "");
    SetDlgItemText(IDC_HEAT_COOL_TEXT, "");
    ClearValues();
}

void CDiagDlgFour::OnShowPage(bool bShow) {
    Reset();
    // Leaving checks are suppressed while the page is hidden; OnInitDialog does the same until the
    // first show.
    SuppressLeavingChecks(!bShow);
    if (!bShow) {
        return;
    }
    ShowStatus(kWaiting);
    ShowStoredValues();
}

void CDiagDlgFour::EnableOutputs(bool bEnable) {
    for (int id : kOutputIds) {
        if (platform::Window* w = GetDlgItem(static_cast<uint32_t>(id))) {
            w->EnableWindow(bEnable);
        }
    }
}

void CDiagDlgFour::DLine4(float fPARM, float fTCUV, float fLTCN1, float fLTCN2, float fTLCN,
                          int iTPOL, int iProbeClass) {
    float par = fPARM;
    // Class 1 shows twice the raw value and class 2 two hundredths of it, cut to a whole number:
    // raw 1060 shows as 2120 or as 21. Other classes show it unscaled.
    if (iProbeClass == 1) {
        par = fPARM * 2;
    } else if (iProbeClass == 2) {
        par = fPARM * 0.02f;
    }
    Value(IDC_PAR).SetIntValue(static_cast<int>(par), CValueStatic::kInRange);
    Value(IDC_CUVETTE_TEMPERATURE).SetValue(fTCUV * 0.1f, CValueStatic::kInRange);
    Value(IDC_LAMP1_READOUT).SetIntValue(static_cast<int>(fLTCN1), CValueStatic::kInRange);
    Value(IDC_LAMP2_READOUT).SetIntValue(static_cast<int>(fLTCN2), CValueStatic::kInRange);
    Value(IDC_TEMP_CONTROL_READOUT).SetIntValue(static_cast<int>(fTLCN), CValueStatic::kInRange);
    SetDlgItemText(IDC_HEAT_COOL_TEXT, Str(iTPOL == 0 ? 231 : 232));

    if (m_iState == 0) {
        m_iState = 1;
        ShowStatus(kConnected);
    }
    // Runs for the first line after a reset and at a change of class. Class 5 enables the whole
    // output list, Apply included; another class disables it.
    if (iProbeClass != m_iLastProbe) {
        m_iLastProbe = iProbeClass;
        SetDlgItemText(IDC_PROBE_LABEL, "Probe = " + CDiagDlg::ProbeClassText(iProbeClass));
        const char* label = "Uncorrected PAR";
        if (iProbeClass == 1) {
            label = "PAR [Corrected]";
        } else if (iProbeClass == 2) {
            label = "Oxygen [%]";
        }
        SetDlgItemText(IDC_PAR_LABEL, label);
        EnableOutputs(iProbeClass == kAutoCuvette);
    }
    ReleaseApply();
}

void CDiagDlgFour::Send(int iSelection) {
    if (IsFixedSelection(iSelection)) {
        // Heat goes out as action 4 with 255, cool as action 4 with 0.
        Owner().SetD4Value(kHeatAction, iSelection == 4 ? kHeat : kCool);
        return;
    }
    // The selection number is also the action number here, so the order of the first three
    // kOutputs entries must not change.
    Owner().SetD4Value(iSelection, static_cast<float>(GetStoredValue(iSelection)));
}

bool CDiagDlgFour::CancelPasses(bool bLeaving) const {
    return bLeaving;
}
