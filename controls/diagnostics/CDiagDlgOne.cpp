/*
 * Runs page 1: shows the D1 readings, sets the valves, and opens the stored-zero dialog and the
 * read log. DLine1ZeroSet puts the page in the receiving state with its buttons disabled; the next
 * DLine1Std makes it connected and enables them. Standard lines also feed the log while it runs,
 * and the log can set the valves through SetValvesFromLog. A valve choice leaves the page in
 * Apply, which hands it to the owner's SetD1Valves.
 */
#include "controls/diagnostics/CDiagDlgOne.h"

#include "controls/diagnostics/CDiagDlg.h"
#include "controls/diagnostics/CFlowCheck.h"
#include "platform/core/Text.h"
#include "resources/dialogs/DiagnosticsDialogs.h"

namespace {

constexpr int kValueIds[] = {
    CDiagDlgOne::IDC_TEMPERATURE, CDiagDlgOne::IDC_PRESSURE, CDiagDlgOne::IDC_PRESSURE_DIFF,
    CDiagDlgOne::IDC_CO2_REF,     CDiagDlgOne::IDC_CO2_AN,   CDiagDlgOne::IDC_H2O_REF,
    CDiagDlgOne::IDC_H2O_AN,      CDiagDlgOne::IDC_FLOW_AN,  CDiagDlgOne::IDC_FLOW_REF,
};
constexpr int kPageButtons[] = {CDiagDlgOne::IDC_APPLY, CDiagDlgOne::IDC_STORED_ZEROS,
                                CDiagDlgOne::IDC_RESET_ZEROS, CDiagDlgOne::IDC_LOG};

}  // namespace

CDiagDlgOne::CDiagDlgOne(platform::Window& parent, CDiagDlg& owner)
    : CDiagPage(res::dialogs::DiagnosticsPageOne(), parent, owner, IDC_STATUS, kHelpContext),
      m_storedZeroDlg(&owner, owner) {
    SetValues(m_values, kValueIds);
    SetApplyButton(m_apply, IDC_APPLY);
    OnCommand(IDC_APPLY, platform::BN_CLICKED, [this] { PressApply(); });
    // The range covers IDs 210 to 212, so the three radio buttons must keep consecutive numbers in
    // the order of the valve positions.
    OnCommandRange(IDC_MEASURE, IDC_ZERO, platform::BN_CLICKED,
                   [this](uint32_t) { ReadValveChoice(); });
    OnCommand(IDC_STORED_ZEROS, platform::BN_CLICKED, [this] { OnStoredZeros(); });
    OnCommand(IDC_RESET_ZEROS, platform::BN_CLICKED, [this] { OnResetStoredZeros(); });
    OnCommand(IDC_LOG, platform::BN_CLICKED, [this] { OnLog(); });
    // Ends the page's dialogs along with its window, so that neither stays open over a page that
    // is gone.
    On(platform::WM_DESTROY, [this](uintptr_t, intptr_t) {
        CloseDialogs();
        return intptr_t{0};
    });
}

CDiagDlgOne::~CDiagDlgOne() {
    // May run a second time after WM_DESTROY; it only ends dialogs that still have a window.
    CloseDialogs();
}

bool CDiagDlgOne::OnInitDialog() {
    CDiagPage::OnInitDialog();
    Reset();
    return false;
}

void CDiagDlgOne::Reset() {
    m_iState = kStateWaiting;
    // Mode 0 goes with string 281 written below, so the field and the group's caption agree after
    // a reset.
    m_iShownMode = 0;
    ClearValues();
    SetDlgItemText(IDC_VALVES_GROUP, Str(281));
    m_apply.EnableWindow(false);
}

void CDiagDlgOne::OnShowPage(bool bShow) {
    Reset();
    if (!bShow) {
        return;
    }
    UpdateStatusLine();
    ReadValveChoice();
    if (m_apply.IsWindowEnabled()) {
        m_apply.SetFocus();
    }
}

void CDiagDlgOne::UpdateStatusLine() {
    // Indexed by m_iState, so the order must follow the page states 0, 1 and 2.
    static constexpr uint32_t kText[] = {kWaiting, kGettingStoredZeros, kConnected};
    ShowStatus(kText[m_iState]);
    const bool enable = m_iState == kStateConnected;
    for (int id : kPageButtons) {
        if (platform::Window* w = GetDlgItem(static_cast<uint32_t>(id))) {
            w->EnableWindow(enable);
        }
    }
}

void CDiagDlgOne::DLine1Std(int iZMode, float fRMH, float fAMH, float fRMC, float fAMC, float fALT,
                            float fATMP, float fPDIFF, float fAFlow, float fRFlow) {
    // Raw tenths: 573 becomes 57.3, within 50 to 65.
    const float temperature = fALT * 0.1f;
    Value(IDC_TEMPERATURE)
        .SetValue(temperature, temperature >= 50 && temperature <= 65 ? CValueStatic::kInRange
                                                                      : CValueStatic::kOutOfRange);
    // The limits are checked on the uncut value while the display drops the fraction: 1060.4 shows
    // as 1060 but is out of range.
    Value(IDC_PRESSURE)
        .SetIntValue(static_cast<int>(fATMP), fATMP >= 0 && fATMP <= 1060
                                                  ? CValueStatic::kInRange
                                                  : CValueStatic::kOutOfRange);
    // Raw hundredths: 2050 becomes 20.5, within 5 to 45.
    const float difference = fPDIFF * 0.01f;
    Value(IDC_PRESSURE_DIFF)
        .SetValue(difference, difference >= 5 && difference <= 45 ? CValueStatic::kInRange
                                                                  : CValueStatic::kOutOfRange);
    Value(IDC_CO2_AN).SetIntValue(static_cast<int>(fAMC), CValueStatic::kInRange);
    Value(IDC_CO2_REF).SetIntValue(static_cast<int>(fRMC), CValueStatic::kInRange);
    Value(IDC_H2O_AN).SetIntValue(static_cast<int>(fAMH), CValueStatic::kInRange);
    Value(IDC_H2O_REF).SetIntValue(static_cast<int>(fRMH), CValueStatic::kInRange);
    Value(IDC_FLOW_AN).SetIntValue(static_cast<int>(fAFlow), CFlowCheck::Check(fAFlow));
    Value(IDC_FLOW_REF).SetIntValue(static_cast<int>(fRFlow), CFlowCheck::Check(fRFlow));

    ShowZeroMode(iZMode);
    if (m_iState != kStateConnected) {
        m_iState = kStateConnected;
        UpdateStatusLine();
    }
    // The pointer is set only while the log runs. The log takes each reference value before its
    // analyser value, and the temperature already scaled.
    if (m_pLogDlg) {
        m_pLogDlg->AddReading(iZMode, fRMC, fAMC, fRMH, fAMH, fRFlow, fAFlow, temperature);
    }
    ReleaseApply();
}

void CDiagDlgOne::DLine1ZeroSet(int idx, float fRZH, float fAZH, float fRZC, float fAZC, int iDay,
                                int iMonth, int iHour) {
    // The state changes before the index is checked, so a line with an index outside 1 to kSets
    // still disables the buttons; only its values are dropped.
    m_iState = kStateReceivingZeros;
    UpdateStatusLine();
    if (idx < 1 || idx > CStoredZeroDlg::kSets) {
        return;
    }
    m_storedZeroDlg.SetZeroSet(idx, fRZH, fAZH, fRZC, fAZC, iDay, iMonth, iHour);
    // Puts the plain caption back while zeros arrive; the next standard line with a mode above 0
    // names the valves again.
    ShowZeroMode(-1);
}

void CDiagDlgOne::ShowZeroMode(int iMode) {
    // A run of lines with the same mode writes the caption and the summary once.
    if (iMode == m_iShownMode) {
        return;
    }
    std::string text;
    switch (iMode) {
        case -1:
        case 0:
            text = Str(281);
            break;
        case CDiagDlg::kMeasure:
            text = Str(277);
            break;
        case CDiagDlg::kDiffBal:
            text = Str(279);
            break;
        case CDiagDlg::kZero:
            text = Str(278);
            break;
        default:
            text = Str(276);
            break;
    }
    // Modes above 0 are set into the pattern of string 280, which must take just the one string
    // passed; 0 and negative modes show their text alone.
    SetDlgItemText(IDC_VALVES_GROUP,
                   iMode > 0 ? platform::Format(Str(280).c_str(), text.c_str()) : text);
    // Stored before the owner is called, so that GetShownMode already gives the new mode during
    // UpdateSummary.
    m_iShownMode = iMode;
    if (iMode > 0) {
        Owner().UpdateSummary();
    }
}

void CDiagDlgOne::ReadValveChoice() {
    const uint32_t checked = GetCheckedRadioButton(IDC_MEASURE, IDC_ZERO);
    // With no button checked, the zero position is chosen and its button checked, so the choice
    // stays within 1 to 3 and can index kChoiceText below.
    if (checked == 0) {
        m_iValveChoice = CDiagDlg::kZero;
        CheckRadioButton(IDC_MEASURE, IDC_ZERO, IDC_ZERO);
    } else {
        // Button 211 gives 211 - 210 + 1 = 2, the position kDiffBal.
        m_iValveChoice = static_cast<int>(checked - IDC_MEASURE) + 1;
    }
    static constexpr uint32_t kChoiceText[] = {222, 223, 224};
    m_apply.SetCaption(Strings(), Str(kChoiceText[m_iValveChoice - 1]));
}

bool CDiagDlgOne::Apply() {
    // Read again here, so that a button checked in code by SetValvesFromLog counts like a clicked
    // one.
    ReadValveChoice();
    Owner().SetD1Valves(m_iValveChoice);
    return true;
}

// Checks the radio button and then presses Apply, so the log's choice takes the same path as the
// user's: position 2 checks button 211, which ReadValveChoice turns back into 2. Returns 0 and
// changes nothing without an open log or with a position outside 1 to 3; 1 says that Apply was
// pressed, not that the valves moved.
int CDiagDlgOne::SetValvesFromLog(int iPosition) {
    if (!m_pLogDlg || !m_pLogDlg->IsWindow() || iPosition < CDiagDlg::kMeasure ||
        iPosition > CDiagDlg::kZero) {
        return 0;
    }
    CheckRadioButton(IDC_MEASURE, IDC_ZERO, static_cast<uint32_t>(IDC_MEASURE + iPosition - 1));
    m_iShownMode = iPosition;
    UpdateStatusLine();
    PressApply();
    return 1;
}

// Lists all sets, received or not, with the C values before the H values, the reverse of
// SetZeroSet's order. Values are rounded, not cut as on the page, and day 5, month 3, hour 14
// reads 05:03:14.
std::string CDiagDlgOne::FormatStoredZeros() const {
    std::string text = "\r\nStored Zeros\r\nIDX\tCr\tCa\tHr\tHa\tDD:MM:HH\r\n";
    for (int k = 1; k <= CStoredZeroDlg::kSets; ++k) {
        const StoredZeroSet& s = m_storedZeroDlg.GetZeroSet(k);
        text += platform::Format("%d\t%.0f\t%.0f\t%.0f\t%.0f\t%02d:%02d:%02d\r\n", k,
                                 static_cast<double>(s.fRZC), static_cast<double>(s.fAZC),
                                 static_cast<double>(s.fRZH), static_cast<double>(s.fAZH), s.iDay,
                                 s.iMonth, s.iHour);
    }
    return text;
}

void CDiagDlgOne::OnStoredZeros() {
    if (m_storedZeroDlg.IsWindow()) {
        return;
    }
    m_storedZeroDlg.RunModal();
}

void CDiagDlgOne::OnResetStoredZeros() {
    if (platform::Window* w = GetDlgItem(IDC_RESET_ZEROS)) {
        w->EnableWindow(false);
    }
    // Comes last because a confirmed reset ends the dialog. The button stays off until
    // UpdateStatusLine next runs in the connected state.
    Owner().ResetStoredZeros();
}

void CDiagDlgOne::OnLog() {
    if (m_pLogDlg) {
        return;
    }
    m_pLogDlg = std::make_shared<CLogAnRefDlg>(&Owner());
    // The page can be destroyed while the modal run is going on. This second reference keeps the
    // log alive until RunModal returns, and the token tells whether the page still exists.
    const std::shared_ptr<CLogAnRefDlg> run = m_pLogDlg;
    const std::weak_ptr<void> alive = AliveToken();
    run->RunModal(m_iShownMode, this);
    // Once the page is gone its member must not be touched; the local reference then frees the
    // log.
    if (!alive.expired()) {
        m_pLogDlg.reset();
    }
}

// Leaves m_pLogDlg set, as OnLog clears it after the run has returned.
void CDiagDlgOne::CloseDialogs() {
    if (m_storedZeroDlg.IsWindow()) {
        m_storedZeroDlg.EndDialog(platform::IDCANCEL);
    }
    if (m_pLogDlg && m_pLogDlg->IsWindow()) {
        m_pLogDlg->EndDialog(platform::IDCANCEL);
    }
}
