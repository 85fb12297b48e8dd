/*
 * Edits the settings of the fluorescence calculations, which are kept as numbered parameter sets
 * in m_params. Run takes the type and the lock and opens the box, and ShowType fills the fields
 * from the set that EditedSet gives. CheckField tests a field when it is left and again on
 * Confirm, and puts a good value into m_params at once. The total line is worked out from the
 * stored set or, during typing, from a copy. Cancel does not put back values already stored;
 * m_bChanged tells that a value was changed.
 */
#include "controls/fluorescence/CCalcOptionsDlg.h"

#include <algorithm>

#include "platform/core/Text.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Messages.h"
#include "resources/GlimmetStrings.h"
#include "resources/dialogs/GlimmetCalcDialogs.h"

namespace {

using namespace res::dialogs;

constexpr uint32_t kDurationWarning = 31910;
constexpr uint32_t kPulseWarning = 31911;
constexpr uint32_t kIntensityWarning = 31912;
constexpr uint32_t kRecoveryWarning = 31913;

// These two fields are stored in tenths of a second and shown with one decimal. The recovery time
// is left out because it is kept in whole seconds.
bool IsTimeField(uint32_t id) {
    return id == IDC_CO_DURATION || id == IDC_CO_PULSE_WIDTH;
}

}  // namespace

// The limits are in seconds, while m_params holds tenths. Sets 2 and 3 are the timed ones, whose
// intensity, pulse width and recovery can be edited; for the others ShowType blanks and disables
// those fields.
CCalcOptionsDlg::Limits CCalcOptionsDlg::LimitsOf(int set) {
    switch (set) {
        case 2:
        case 3:
            return {1.0f, 7.0f, true};
        case 4:
            return {2.0f, 120.0f, false};
        default:
            return {1.0f, 4.0f, false};
    }
}

// The parent is used to reach the host for the parser, so it must not be null.
CCalcOptionsDlg::CCalcOptionsDlg(platform::Window* parent)
    : CFieldCheckDialog(CalcOptions(), parent, kCheckFieldMessage, IDC_CO_OK, IDC_CO_CANCEL,
                        {IDC_CO_DURATION, IDC_CO_INTENSITY, IDC_CO_PULSE_WIDTH, IDC_CO_RECOVERY}),
      m_parser(parent->GetUi()->GetHost(), res::GlimmetStringTable()) {}

int CCalcOptionsDlg::Run(const std::string& helpPath, int lock, int type) {
    m_szHelpPath = helpPath;
    m_bLock = lock;
    m_iPhase = kNoPhase;
    // A type outside 0 to 5 opens as type 0, for example -1 or 6. These members have to be set
    // before DoModal, since OnInitDialog reads them.
    m_iType = type >= 0 && type <= 5 ? type : 0;
    SetHelpContext(helpPath, kHelpContext);
    return DoModal();
}

bool CCalcOptionsDlg::OnInitDialog() {
    platform::Dialog::OnInitDialog();
    m_bChanged = 0;
    m_bValidating = 0;
    m_typeCombo.SubclassDlgItem(IDC_CO_CALC_TYPE, *this);
    m_typeCombo.Fill(m_iType);
    ShowType(m_iType);
    // A lock of 1 fixes the type but leaves the parameter fields open to editing.
    m_typeCombo.EnableWindow(m_bLock != 1);
    return true;
}

// Settles the type and phase first and fills the fields afterwards, then brings the total up to
// date as the last step. It serves the opening of the box, a new choice in the list and a click on
// a phase button.
void CCalcOptionsDlg::ShowType(int type) {
    m_iType = type;
    const bool paired = type == 5;
    if (paired) {
        // A phase already chosen is kept, because a click on a phase button sets m_iPhase and then
        // comes back through here. Only kNoPhase turns into 3.
        if (m_iPhase == kNoPhase) {
            m_iPhase = 3;
        }
        CheckRadioButton(IDC_CO_PHASE_PSII, IDC_CO_PHASE_FOPRIME,
                         m_iPhase == 3 ? IDC_CO_PHASE_PSII : IDC_CO_PHASE_FOPRIME);
    } else {
        m_iPhase = kNoPhase;
        CheckDlgButton(IDC_CO_PHASE_PSII, 0);
        CheckDlgButton(IDC_CO_PHASE_FOPRIME, 0);
    }
    for (uint32_t id : {IDC_CO_PHASE_PSII, IDC_CO_PHASE_FOPRIME}) {
        GetDlgItem(id)->ShowWindow(paired ? platform::SW_SHOW : platform::SW_HIDE);
        GetDlgItem(id)->EnableWindow(paired);
    }
    if (type > 5) {
        m_iType = 0;
        m_typeCombo.Select(0);
    }
    ShowField(IDC_CO_DURATION);
    GetDlgItem(IDC_CO_DURATION)->EnableWindow(true);
    // For a set that is not timed just the texts are cleared; the values in m_params stay as they
    // are.
    const bool timed = LimitsOf(EditedSet()).timed;
    for (uint32_t id : {IDC_CO_INTENSITY, IDC_CO_PULSE_WIDTH, IDC_CO_RECOVERY}) {
        GetDlgItem(id)->EnableWindow(timed);
        if (timed) {
            ShowField(id);
        } else {
            SetDlgItemText(id, "");
        }
    }
    SetDlgItemText(IDC_CO_RECOVERY_LABEL, "Recovery Time (seconds)");
    RefreshTotal();
}

// Any id other than the first three reads the recovery time, so pass one of the four field ids.
int16_t CCalcOptionsDlg::Stored(uint32_t id) const {
    const KflCalcParams& p = m_params[static_cast<size_t>(EditedSet())];
    switch (id) {
        case IDC_CO_DURATION:
            return p.Duration;
        case IDC_CO_INTENSITY:
            return p.Intensity;
        case IDC_CO_PULSE_WIDTH:
            return p.PulseWidth;
        default:
            return p.RecoveryTime;
    }
}

// A stored 35 appears as 3.5 in a time field and as 35 in the others. The modify flag is cleared
// because Escape uses it to tell a field with unsaved typing from one that shows its stored value.
void CCalcOptionsDlg::ShowField(uint32_t id) {
    const int16_t v = Stored(id);
    SetDlgItemText(
        id, IsTimeField(id) ? platform::Format("%0.1f", v * 0.1) : platform::Format("%d", v));
    if (auto* edit = GetDlgItemAs<platform::Edit>(id)) {
        edit->SetModify(false);
    }
}

void CCalcOptionsDlg::Store(uint32_t id, int16_t value) {
    const int set = EditedSet();
    // Sets 2 and 3 share their settings, so a change to either is written to both. For any other
    // set the two entries are equal, such as {4, 4}, and the second pass writes the same value
    // again.
    for (int s : {set, set == 2 ? 3 : set == 3 ? 2 : set}) {
        KflCalcParams& p = m_params[static_cast<size_t>(s)];
        switch (id) {
            case IDC_CO_DURATION:
                p.Duration = value;
                break;
            case IDC_CO_INTENSITY:
                p.Intensity = value;
                break;
            case IDC_CO_PULSE_WIDTH:
                p.PulseWidth = value;
                break;
            default:
                p.RecoveryTime = value;
                break;
        }
    }
}

std::string CCalcOptionsDlg::TotalText(const KflCalcParams& shown) const {
    // Duration and pulse width are tenths and the recovery time whole seconds: 30 and 8 give 3.8
    // seconds, and a recovery of 20 makes it 23.8 for the types that add it.
    const double seconds = (shown.Duration + shown.PulseWidth) * 0.1;
    switch (m_iType) {
        case 0:
        case 1:
            return platform::Format("Total Duration = %0.1f seconds", seconds);
        case 2:
        case 3:
            return platform::Format("Total Duration = %0.1f seconds\r\n%0.1fs @ %d µmol/m²/s ",
                                    seconds + shown.RecoveryTime, shown.PulseWidth * 0.1,
                                    shown.Intensity);
        case 4:
            return platform::Format("Total Duration = %0.1f seconds", seconds + shown.RecoveryTime);
        case 5: {
            // The argument may be the copy made during typing, so while phase 3 is edited it takes
            // the place of the stored set 3 in the text.
            const KflCalcParams& psii = m_iPhase == 3 ? shown : m_params[3];
            const KflCalcParams& foPrime = m_params[4];
            return platform::Format(
                "phiPSR\r\n\tphiPSII = %0.1f seconds [%0.1fs @ %d µmol/m²/s]\r\n\tFo Prime = "
                "%0.1f seconds",
                (psii.Duration + psii.PulseWidth) * 0.1, psii.PulseWidth * 0.1, psii.Intensity,
                (foPrime.Duration + foPrime.PulseWidth) * 0.1);
        }
        default:
            return "Error";
    }
}

void CCalcOptionsDlg::RefreshTotal() {
    SetDlgItemText(IDC_CO_TOTAL, TotalText(m_params[static_cast<size_t>(EditedSet())]));
}

void CCalcOptionsDlg::RefreshTotalWhileTyping() {
    // Works on a copy, so half-typed text does not get into m_params; that is left to CheckField.
    KflCalcParams copy = m_params[static_cast<size_t>(EditedSet())];
    const Limits limits = LimitsOf(EditedSet());
    auto tenths = [this](uint32_t id, float lo, float hi) {
        const std::string text = GetDlgItemText(id);
        // Text that fails the check is pulled to the nearest limit: a 9 typed where 1 to 4 is
        // allowed counts as 4.0, or 40 tenths.
        float v = m_parser.CheckFloat(text, hi, lo, 0, 0) == CValueParser::kGood
                      ? m_parser.GetFloat(text)
                      : std::clamp(m_parser.GetFloat(text), lo, hi);
        return static_cast<int16_t>(v * 10.0f);
    };
    copy.Duration = tenths(IDC_CO_DURATION, limits.durationMin, limits.durationMax);
    if (limits.timed) {
        copy.PulseWidth = tenths(IDC_CO_PULSE_WIDTH, kPulseMin, kPulseMax);
        const std::string text = GetDlgItemText(IDC_CO_INTENSITY);
        int32_t v = 0;
        // The intensity is not pulled to a limit: text that fails the check leaves the stored
        // value in the copy.
        if (m_parser.CheckInt(text, kIntensityMax, kIntensityMin, 0, 0, &v) ==
            CValueParser::kGood) {
            copy.Intensity = static_cast<int16_t>(v);
        }
    }
    SetDlgItemText(IDC_CO_TOTAL, TotalText(copy));
}

// Gives 1 when the field may be left and 0 when it still needs attention, which also stops
// Confirm.
int CCalcOptionsDlg::CheckField(uint32_t id, bool fromFocusLoss) {
    const int focus = FocusId();
    // A bad value must not hold back someone on the way to Cancel. When the focus has gone to OK,
    // the check is left to Confirm, which goes through all four fields itself.
    if (focus == static_cast<int>(IDC_CO_CANCEL) ||
        (fromFocusLoss && focus == static_cast<int>(IDC_CO_OK))) {
        return 1;
    }
    const Limits limits = LimitsOf(EditedSet());
    if (id != IDC_CO_DURATION && !limits.timed) {
        return 1;
    }
    const std::string text = GetDlgItemText(id);
    int result = CValueParser::kBad;
    int16_t value = 0;
    switch (id) {
        case IDC_CO_DURATION:
        case IDC_CO_PULSE_WIDTH: {
            const bool duration = id == IDC_CO_DURATION;
            result = m_parser.CheckFloat(text, duration ? limits.durationMax : kPulseMax,
                                         duration ? limits.durationMin : kPulseMin,
                                         duration ? kDurationWarning : kPulseWarning, 1);
            // Tenths of a second, toward zero; nudged so that 3.0 is 30.
            value = static_cast<int16_t>(m_parser.GetFloat(text) * 10.0f + 1e-4f);
            break;
        }
        default: {
            const bool intensity = id == IDC_CO_INTENSITY;
            int32_t v = 0;
            result = m_parser.CheckInt(text, intensity ? kIntensityMax : kRecoveryMax,
                                       intensity ? kIntensityMin : kRecoveryMin,
                                       intensity ? kIntensityWarning : kRecoveryWarning, 1, &v);
            value = static_cast<int16_t>(m_parser.GetInt(text));
            break;
        }
    }
    if (result == CValueParser::kGood) {
        // The comparison keeps m_bChanged at its old value when a field is left with the value it
        // already had.
        if (value != Stored(id)) {
            Store(id, value);
            m_bChanged = 1;
        }
        if (auto* edit = GetDlgItemAs<platform::Edit>(id)) {
            edit->SetModify(false);
        }
        RefreshTotal();
        return 1;
    }
    // After kWarnedCancel the stored value comes back into the field. After any other failure the
    // typed text stays and the focus returns to it for correction.
    if (result == CValueParser::kWarnedCancel) {
        ShowField(id);
        RefreshTotal();
    } else {
        GotoDlgCtrl(GetDlgItem(id));
    }
    return 0;
}

// Stops at the first field that fails, with the fields before it already stored. m_bValidating is
// cleared on that path because the box stays open.
void CCalcOptionsDlg::Confirm() {
    m_bValidating = 1;
    for (uint32_t id : {IDC_CO_PULSE_WIDTH, IDC_CO_DURATION, IDC_CO_INTENSITY, IDC_CO_RECOVERY}) {
        if (CheckField(id, 0) == 0) {
            m_bValidating = 0;
            return;
        }
    }
    EndDialog(platform::IDOK);
}

void CCalcOptionsDlg::Cancel() {
    m_bValidating = 1;
    EndDialog(platform::IDCANCEL);
}

bool CCalcOptionsDlg::OnCommandMessage(uintptr_t wParam, intptr_t lParam) {
    const uint32_t id = platform::LoWord(wParam);
    const uint32_t code = platform::HiWord(wParam);
    switch (id) {
        case IDC_CO_DURATION:
        case IDC_CO_INTENSITY:
        case IDC_CO_PULSE_WIDTH:
        case IDC_CO_RECOVERY:
            if (code == platform::EN_KILLFOCUS) {
                return CFieldCheckDialog::OnCommandMessage(wParam, lParam);
            } else if (code == platform::EN_CHANGE && id != IDC_CO_RECOVERY) {
                RefreshTotalWhileTyping();
            }
            return true;
        case IDC_CO_CALC_TYPE:
            if (code == platform::CBN_SELCHANGE) {
                ShowType(m_typeCombo.GetSelectedCode());
            }
            return true;
        default:
            break;
    }
    if (code != platform::BN_CLICKED) {
        return platform::Dialog::OnCommandMessage(wParam, lParam);
    }
    switch (id) {
        case IDC_CO_PHASE_PSII:
        case IDC_CO_PHASE_FOPRIME:
            if (m_iType == 5) {
                m_iPhase = id == IDC_CO_PHASE_PSII ? 3 : 4;
                // Showing type 5 again loads the fields and the total for the phase just chosen.
                ShowType(5);
            }
            return true;
        case IDC_CO_OK:
        case platform::IDOK:
            Confirm();
            return true;
        case IDC_CO_CANCEL:
        case platform::IDCANCEL:
            Cancel();
            return true;
        case IDC_CO_HELP:
            WinHelp(m_szHelpPath, kHelpContext);
            return true;
        default:
            return platform::Dialog::OnCommandMessage(wParam, lParam);
    }
}

bool CCalcOptionsDlg::PreTranslateMessage(platform::Msg& msg) {
    if (msg.message != platform::WM_KEYDOWN) {
        return platform::Dialog::PreTranslateMessage(msg);
    }
    const int focus = FocusId();
    // While the type list is open, Return and Escape belong to the list; without this they would
    // confirm or cancel the whole box. IsWindow comes first because the combo is attached only in
    // OnInitDialog.
    const bool dropped = m_typeCombo.IsWindow() && m_typeCombo.GetDroppedState();
    switch (msg.wParam) {
        case platform::VK_F1:
            WinHelp(m_szHelpPath, kHelpContext);
            return true;
        case platform::VK_RETURN:
            if (dropped) {
                return platform::Dialog::PreTranslateMessage(msg);
            }
            // Return follows the focus on Help and Cancel; from anywhere else, the edit fields
            // included, it confirms.
            if (focus == static_cast<int>(IDC_CO_HELP)) {
                WinHelp(m_szHelpPath, kHelpContext);
            } else if (focus == static_cast<int>(IDC_CO_CANCEL)) {
                Cancel();
            } else {
                Confirm();
            }
            return true;
        case platform::VK_ESCAPE: {
            if (dropped) {
                return platform::Dialog::PreTranslateMessage(msg);
            }
            auto* edit = dynamic_cast<platform::Edit*>(GetFocus());
            // The first Escape in a field with unsaved typing brings back the stored value and
            // keeps the box open. ShowField clears the modify flag, so a second Escape goes on to
            // Cancel. If the focus is not on an edit field, the cast gives null and the box is
            // cancelled at once.
            if (edit != nullptr && edit->GetModify() &&
                (focus == static_cast<int>(IDC_CO_DURATION) ||
                 focus == static_cast<int>(IDC_CO_INTENSITY) ||
                 focus == static_cast<int>(IDC_CO_PULSE_WIDTH))) {
                ShowField(static_cast<uint32_t>(focus));
                RefreshTotal();
                return true;
            }
            Cancel();
            return true;
        }
        default:
            return platform::Dialog::PreTranslateMessage(msg);
    }
}
