/*
 * Shows the D3 flow readings on page 3 and sends its five outputs through the owner's SetD3Flow.
 * Showing the page resets it to waiting with Apply disabled, and the first D3 line then marks it
 * connected and enables Apply. Hiding changes nothing here, because the reset is done at the next
 * show. The readings come in through DLine3, while Send passes on the value stored for a
 * selection.
 */
#include "controls/diagnostics/CDiagDlgThree.h"

#include "controls/diagnostics/CDiagDlg.h"
#include "controls/diagnostics/CFlowCheck.h"
#include "resources/dialogs/DiagnosticsDialogs.h"

namespace {

constexpr int kValueIds[] = {
    CDiagDlgThree::IDC_AN_FLOW,        CDiagDlgThree::IDC_REF_FLOW,
    CDiagDlgThree::IDC_SAMPLE_DRIVE,   CDiagDlgThree::IDC_FORWARDING_FLOW,
    CDiagDlgThree::IDC_CUVETTE_FLOW,   CDiagDlgThree::IDC_FLOW_MEASURED,
    CDiagDlgThree::IDC_FLOW_REQUESTED, CDiagDlgThree::IDC_FLOW_CONTROL,
    CDiagDlgThree::IDC_CO2_CONTROL,    CDiagDlgThree::IDC_H2O_CONTROL,
};

// The number each output sends is its selection.
constexpr std::array<EntrySelection, CDiagEntryPage::kSelections> kOutputs = {{
    {CDiagDlgThree::IDC_ANALYSER_CONTROL, CDiagDlgThree::IDC_EDIT_ANALYSER, 226, 255, 208},
    {CDiagDlgThree::IDC_CUVETTE_FLOW_SET, CDiagDlgThree::IDC_EDIT_FLOW, 228, 470, 213},
    {CDiagDlgThree::IDC_CUVETTE_CONTROL, CDiagDlgThree::IDC_EDIT_CUVETTE, 227, 120, 214},
    {CDiagDlgThree::IDC_CO2, CDiagDlgThree::IDC_EDIT_CO2, 229, 255, 212},
    {CDiagDlgThree::IDC_H2O, CDiagDlgThree::IDC_EDIT_H2O, 230, 255, 215},
}};

// Cuts towards zero: 99.9 gives 99 and -0.5 gives 0. The value must fit an int, as the conversion
// is undefined otherwise.
int Whole(float value) {
    return static_cast<int>(value);
}

// The forwarding flow must exceed the cuvette's by 100 (near the limit: 90).
int ForwardingState(float fForwarding, float fCuvette) {
    // With a cuvette flow of 300, 400 and above is in range, 390 up to 400 is near the limits, and
    // less is out of range.
    if (fForwarding >= fCuvette + 100) {
        return CValueStatic::kInRange;
    }
    if (fForwarding >= fCuvette + 90) {
        return CValueStatic::kNearLimits;
    }
    return CValueStatic::kOutOfRange;
}

}  // namespace

CDiagDlgThree::CDiagDlgThree(platform::Window& parent, CDiagDlg& owner)
    : CDiagEntryPage(res::dialogs::DiagnosticsPageThree(), parent, owner, IDC_STATUS, kHelpContext,
                     IDC_APPLY, kOutputs, UM_CHECK_FLOW_EDIT) {
    SetValues(m_values, kValueIds);
}

bool CDiagDlgThree::OnInitDialog() {
    CDiagPage::OnInitDialog();
    Reset();
    CheckRadio(1);
    return false;
}

void CDiagDlgThree::Reset() {
    ResetEntries();
    // State 0 makes the next D3 line write the connected status and enable Apply, which is
    // disabled below until then.
    m_iState = 0;
    ClearValues();
    ApplyButton().EnableWindow(false);
}

void CDiagDlgThree::OnShowPage(bool bShow) {
    if (!bShow) {
        return;
    }
    Reset();
    ShowStoredValues();
    ShowStatus(kWaiting);
    FollowCheckedRadio(true);
}

void CDiagDlgThree::DLine3(float fANFlow, float fRFlow, float fSamDrv, float fFFlow, float fCFlow,
                           float fFlow, float fFlowSet, float fFlowCN, float fCO2CN, float fMBCN) {
    Value(IDC_AN_FLOW).SetIntValue(Whole(fANFlow), CFlowCheck::Check(fANFlow));
    Value(IDC_REF_FLOW).SetIntValue(Whole(fRFlow), CFlowCheck::Check(fRFlow));
    Value(IDC_SAMPLE_DRIVE).SetIntValue(Whole(fSamDrv), CValueStatic::kInRange);
    // The line carries half the forwarding flow: 250 stands for 500. The doubled value is both
    // shown and compared with the cuvette flow, and the comparison uses it uncut, so 399.8 against
    // 300 shows as 399 and is near the limits.
    const float forwarding = fFFlow * 2;
    Value(IDC_FORWARDING_FLOW).SetIntValue(Whole(forwarding), ForwardingState(forwarding, fCFlow));
    Value(IDC_CUVETTE_FLOW).SetIntValue(Whole(fCFlow), CValueStatic::kInRange);
    Value(IDC_FLOW_MEASURED).SetIntValue(Whole(fFlow), CValueStatic::kInRange);
    Value(IDC_FLOW_REQUESTED).SetIntValue(Whole(fFlowSet), CValueStatic::kInRange);
    Value(IDC_FLOW_CONTROL).SetIntValue(Whole(fFlowCN), CValueStatic::kInRange);
    Value(IDC_CO2_CONTROL).SetIntValue(Whole(fCO2CN), CValueStatic::kInRange);
    Value(IDC_H2O_CONTROL).SetIntValue(Whole(fMBCN), CValueStatic::kInRange);
    // Only the first line after a reset gets here; later lines leave the status alone.
    if (m_iState == 0) {
        m_iState = 1;
        ShowStatus(kConnected);
        ApplyButton().EnableWindow(true);
    }
    ReleaseApply();
}

void CDiagDlgThree::Send(int iSelection) {
    // Selections count through kOutputs, so reordering that table would send a value to another
    // output: 2 is the cuvette flow and 3 the cuvette control.
    Owner().SetD3Flow(iSelection, static_cast<float>(GetStoredValue(iSelection)));
}

bool CDiagDlgThree::CancelPasses(bool /*bLeaving*/) const {
    // Passes a cancel whether or not the page is being left, unlike page 4, which passes it only
    // on leaving.
    return true;
}
