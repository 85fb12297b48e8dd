/*
 * Lets the person choose a gas and either type its value or tick a source that replaces the typed
 * value. Clicks update the gas or a tick box flag and then refresh which controls are enabled.
 * Typed text reaches the value members only through the field check, which stores it once the
 * parser accepts it, so they hold the last good value throughout. OK runs that check for the
 * selected gas and closes the dialog only if it passes.
 */
#include "controls/calibration/CalibrationDlg.h"

#include "controls/calibration/FieldRefusal.h"
#include "platform/core/Text.h"
#include "resources/dialogs/ZerovaDialogs.h"

namespace {

constexpr uint32_t kHelpCalibrationType = 35100;
constexpr uint32_t kHelpCO2 = 35110;
constexpr uint32_t kHelpH2O = 35210;

// The parent is dereferenced while the dialog is being constructed, so it must not be null.
platform::Host& HostOf(platform::Window* parent) {
    return parent->GetUi()->GetHost();
}

}  // namespace

CalibrationDlg::CalibrationDlg(platform::Window* parent, const res::StringTable& strings)
    : CFieldCheckDialog(res::dialogs::ZerovaCalibrationType(), parent, UM_CHECK_CALIB_VALUE,
                        platform::IDOK, platform::IDCANCEL, {kIdCO2Value, kIdH2OValue}),
      m_strings(strings),
      m_parser(HostOf(parent), strings) {}

bool CalibrationDlg::OnInitDialog() {
    platform::Dialog::OnInitDialog();
    // The selection starts at CO2 whatever the caller left in this member; the flags and values,
    // by contrast, are taken over as set.
    m_iGas = kGasCO2;
    CheckRadioButton(kIdCO2, kIdH2O, kIdCO2);
    CheckDlgButton(kIdInternal, m_bInternal ? platform::BST_CHECKED : platform::BST_UNCHECKED);
    CheckDlgButton(kIdVapourCalibrator,
                   m_bVapourCalibrator ? platform::BST_CHECKED : platform::BST_UNCHECKED);
    ShowValue(kIdCO2Value);
    ShowValue(kIdH2OValue);
    UpdateEnabling();
    // The enabling put the focus where the person types.
    return false;
}

// Writes the stored value back into its field, both at the start and when a refused entry is
// dropped.
void CalibrationDlg::ShowValue(uint32_t id) {
    if (id == kIdCO2Value) {
        SetDlgItemText(id, platform::Format(m_strings.Get(19001).c_str(), m_iCO2Value));
    } else {
        SetDlgItemText(
            id, platform::Format(m_strings.Get(19002).c_str(), static_cast<double>(m_fH2OValue)));
    }
}

// A value field is open only while its gas is selected and its replacement source is not ticked.
// With H2O selected and the vapour calibrator ticked, for example, both value fields are disabled
// and only that tick box stays available.
void CalibrationDlg::UpdateEnabling() {
    const bool co2 = m_iGas == kGasCO2;
    auto enable = [this](uint32_t id, bool on) {
        if (platform::Window* w = GetDlgItem(id)) {
            w->EnableWindow(on);
        }
    };
    enable(kIdCO2Value, co2 && !m_bInternal);
    enable(kIdH2OValue, !co2 && !m_bVapourCalibrator);
    enable(kIdVapourCalibrator, !co2);
    enable(kIdInternal, co2);
    if (platform::Window* edit = GetDlgItem(co2 ? kIdCO2Value : kIdH2OValue)) {
        edit->SetFocus();
    }
}

void CalibrationDlg::OnGasClicked() {
    if (IsDlgButtonChecked(kIdH2O) == platform::BST_CHECKED) {
        m_iGas = kGasH2O;
    } else {
        // If neither button is checked, CO2 is selected visibly as well, so that screen and member
        // agree.
        if (IsDlgButtonChecked(kIdCO2) != platform::BST_CHECKED) {
            CheckRadioButton(kIdCO2, kIdH2O, kIdCO2);
        }
        m_iGas = kGasCO2;
    }
    UpdateEnabling();
}

int CalibrationDlg::CheckField(uint32_t id, bool /*afterFocusLoss*/) {
    const bool co2 = id == kIdCO2Value;
    // A ticked source makes the typed value irrelevant, so the field passes without being read and
    // the stored value stays as it was.
    if (co2 ? m_bInternal : m_bVapourCalibrator) {
        return true;
    }
    const std::string text = GetDlgItemText(id);
    // Both checks take the upper limit before the lower one.
    const int result = co2 ? m_parser.CheckInt(text, kCO2Max, kCO2Min, 209, 1)
                           : m_parser.CheckFloat(text, kH2OMax, kH2OMin, 210, 1);
    if (result == CValueParser::kGood) {
        if (co2) {
            m_iCO2Value = m_parser.GetInt(text);
        } else {
            m_fH2OValue = m_parser.GetFloat(text);
        }
        return true;
    }
    // The member has not been touched at this point, so the callback can restore the last accepted
    // value.
    return calib::RefuseField(*this, result, id, [this, id] { ShowValue(id); });
}

void CalibrationDlg::OnOK() {
    // Only the selected gas is checked, so text left in the other field cannot keep the dialog
    // open.
    if (CheckFields({m_iGas == kGasH2O ? kIdH2OValue : kIdCO2Value})) {
        EndDialog(platform::IDOK);
    }
}

bool CalibrationDlg::OnCommandMessage(uintptr_t wParam, intptr_t lParam) {
    const uint32_t id = platform::LoWord(wParam);
    const uint32_t code = platform::HiWord(wParam);
    if (code == platform::BN_CLICKED) {
        switch (id) {
            case kIdCO2:
            case kIdH2O:
                OnGasClicked();
                return true;
            case kIdInternal:
            case kIdVapourCalibrator: {
                const int state = IsDlgButtonChecked(id);
                // Any state other than these two leaves the flag unchanged.
                if (state == platform::BST_CHECKED || state == platform::BST_UNCHECKED) {
                    (id == kIdInternal ? m_bInternal : m_bVapourCalibrator) =
                        state == platform::BST_CHECKED;
                }
                UpdateEnabling();
                return true;
            }
            case kIdHelp:
                WinHelp(m_szHelpFile, m_iGas == kGasH2O   ? kHelpH2O
                                      : m_iGas == kGasCO2 ? kHelpCO2
                                                          : kHelpCalibrationType);
                return true;
            default:
                break;
        }
    }
    return CFieldCheckDialog::OnCommandMessage(wParam, lParam);
}
