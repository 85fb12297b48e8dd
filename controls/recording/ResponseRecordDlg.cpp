/*
 * Runs a modal settings dialog whose public members are both its input and its result. On opening,
 * the members are copied into the controls. From then on, combo, button and edit handlers write
 * each accepted change straight back to the members and raise bModified, so the members may
 * already differ from the input when the person cancels. When the plugin type is 1, a rule fixes
 * the light type and the PAR source, and the handlers for those two controls then refuse changes.
 * Typed fields are checked one at a time, and OK closes the dialog only once they all pass.
 */
#include "controls/recording/ResponseRecordDlg.h"

#include "controls/recording/CRecordingCtrl.h"
#include "platform/core/Text.h"
#include "platform/ui/Button.h"
#include "platform/ui/SpinButton.h"
#include "resources/RecordingDialogStrings.h"
#include "resources/dialogs/ResponseEditorDialogs.h"

using platform::Format;

namespace {

constexpr const char* kAddOnRuleMessage =
    "Response Recording Options.\r\nLight Type must be LED and 'Use Sensor' must be enabled when "
    "using a KFL.\r\n[Settings have been changed.]";

}  // namespace

// The parent is dereferenced for its UI host, so it must not be null. The four field ids listed
// here are repeated in OnInitDialog and DoOK; a further typed field also needs a case in both
// ShowField and CheckField.
ResponseRecordDlg::ResponseRecordDlg(platform::Window* parent)
    : CFieldCheckDialog(res::dialogs::ResponseControlSettings(), parent, UM_CHECK_FIELD, kIdOK,
                        kIdCancel, {kIdRepeat, kIdInterval, kIdZeroSettle, kIdSteadyPn}),
      m_parser(parent->GetUi()->GetHost(), res::RecordingDialogStringTable()) {}

// Works with or without a window: the members are set either way, and the controls only when the
// dialog is open. For any plugin type other than 1 nothing is touched and both flags come back
// false.
ResponseRecordDlg::AddOnRule ResponseRecordDlg::ApplyAddOnRule(bool withMessage) {
    AddOnRule rule;
    if (iPluginType != 1) {
        return rule;
    }
    rule.applies = true;
    // Compared before the two assignments below, which would otherwise hide the difference. With
    // PAREntered 0 and LightType 2 this gives true and LightType becomes 1; a second call then
    // finds nothing to change and shows no message.
    rule.changed = PAREntered != 0 || LightType != 1;
    PAREntered = 0;
    LightType = 1;
    if (IsWindow()) {
        CheckDlgButton(kIdUseSensor, platform::BST_CHECKED);
        if (platform::Window* box = GetDlgItem(kIdUseSensor)) {
            box->EnableWindow(false);
        }
        m_LightList.Fill(-1, -1, LightType);
        m_LightList.EnableWindow(false);
    }
    if (rule.changed) {
        bModified = 1;
        if (withMessage) {
            GetUi()->GetHost().MessageBox(kAddOnRuleMessage, CRecordingCtrl::kCaption,
                                          platform::MB_OK);
        }
    }
    return rule;
}

bool ResponseRecordDlg::OnInitDialog() {
    platform::Dialog::OnInitDialog();
    SetHelpContext(szHelpFile, kHelpContext);
    // The combos are attached before anything fills them; ApplyAddOnRule already uses m_LightList
    // as soon as the window exists.
    m_CO2List.SubclassDlgItem(kIdCO2Control, *this);
    m_H2OList.SubclassDlgItem(kIdH2OControl, *this);
    m_LightList.SubclassDlgItem(kIdLightType, *this);
    m_TempList.SubclassDlgItem(kIdTempControl, *this);

    if (platform::Window* plugin = GetDlgItem(kIdPlugin)) {
        if (iPluginType == 1) {
            plugin->SetWindowText(bPluginEditable ? "KFL Options" : "KFL Mode");
            plugin->ShowWindow(platform::SW_SHOW);
            plugin->EnableWindow(bPluginEditable != 0);
        } else {
            plugin->ShowWindow(platform::SW_HIDE);
            plugin->EnableWindow(false);
        }
    }
    m_CO2List.FillModes();
    m_CO2List.SelectMode(CO2ControlType);
    m_H2OList.FillModes();
    m_H2OList.SelectMode(H2OControlType);

    // Cleared before the rule runs, not after, so that a change forced by the rule still counts as
    // a modification when the dialog closes with OK.
    bModified = 0;
    m_bRuleApplies = ApplyAddOnRule(true).applies;
    if (!m_bRuleApplies) {
        // The box is the inverse of the member: PAREntered 0 means the sensor is used, so the box
        // is checked.
        CheckDlgButton(kIdUseSensor,
                       PAREntered == 0 ? platform::BST_CHECKED : platform::BST_UNCHECKED);
        FillLightList();
    }
    m_TempList.FillModes(TempControl);
    CheckRadioButton(kIdAutomatic, kIdManual, Automatic == 1 ? kIdAutomatic : kIdManual);

    if (auto* spin = GetDlgItemAs<platform::SpinButton>(kIdRepeatSpin)) {
        spin->SetBuddy(GetDlgItem(kIdRepeat));
        // The same limits, 1 to 200, are given to CheckInt in CheckField; change both together.
        spin->SetRange(1, 200);
        spin->SetPos(RepeatsPerLevel);
    }
    for (uint32_t id : {kIdRepeat, kIdZeroSettle, kIdInterval, kIdSteadyPn}) {
        ShowField(id);
    }
    CheckDlgButton(kIdUseSteadyPn,
                   UseSteadyPn == 1 ? platform::BST_CHECKED : platform::BST_UNCHECKED);
    EnableSteadyPn();
    return true;
}

// Only the selection passed to the list changes here. LightType keeps its value, so switching the
// sensor back on selects the earlier light again.
void ResponseRecordDlg::FillLightList() {
    // Entered PAR values mean a light unit set by hand.
    m_LightList.Fill(-1, -1, PAREntered == 1 ? -1 : LightType);
}

// The edit needs both conditions, the check box only automatic mode. With UseSteadyPn 1 and
// Automatic 0 both are disabled, but UseSteadyPn stays 1 and takes effect again on return to
// automatic.
void ResponseRecordDlg::EnableSteadyPn() {
    const bool automatic = Automatic == 1;
    if (platform::Window* edit = GetDlgItem(kIdSteadyPn)) {
        edit->EnableWindow(UseSteadyPn == 1 && automatic);
    }
    if (platform::Window* box = GetDlgItem(kIdUseSteadyPn)) {
        box->EnableWindow(automatic);
    }
}

void ResponseRecordDlg::ShowField(uint32_t id) {
    // This table entry serves as a printf-style format for a single double, so its text must keep
    // exactly one matching conversion.
    const std::string& twoPlaces = res::RecordingDialogStringTable().Get(19002);
    switch (id) {
        case kIdRepeat:
            SetDlgItemText(id, Format("%d", RepeatsPerLevel));
            break;
        case kIdInterval:
            SetDlgItemText(id, Format(twoPlaces.c_str(), static_cast<double>(RecordInterval)));
            break;
        case kIdZeroSettle:
            SetDlgItemText(id, Format(twoPlaces.c_str(), static_cast<double>(ZeroSettleTime)));
            break;
        case kIdSteadyPn:
            SetDlgItemText(id, Format(twoPlaces.c_str(), static_cast<double>(SteadyPnValue)));
            break;
        default:
            break;
    }
}

// Returns 1 when the text is accepted and stored, 0 when it is refused; a refused value never
// reaches the member. An id without a case counts as accepted.
int ResponseRecordDlg::CheckField(uint32_t id, bool) {
    const std::string text = GetDlgItemText(id);
    int result = CValueParser::kGood;
    // Takes the minimum first, while CheckFloat expects the maximum first. For the interval,
    // accepted values run from 1.6 to 3600.
    auto takeFloat = [&](float& stored, float minimum, float maximum, uint32_t messageId) {
        result = m_parser.CheckFloat(text, maximum, minimum, messageId, 1);
        if (result == CValueParser::kGood) {
            const float value = m_parser.GetFloat(text);
            // Accepting an unchanged value, such as 10 while 10 is stored, leaves bModified alone.
            if (value != stored) {
                stored = value;
                bModified = 1;
            }
        }
    };
    switch (id) {
        case kIdInterval:
            takeFloat(RecordInterval, 1.6f, 3600.0f, 302);
            break;
        case kIdZeroSettle:
            takeFloat(ZeroSettleTime, 45.0f, 3600.0f, 300);
            break;
        case kIdSteadyPn:
            takeFloat(SteadyPnValue, 0.2f, 2.0f, 243);
            break;
        case kIdRepeat: {
            int32_t value = 0;
            result = m_parser.CheckInt(text, 200, 1, 301, 1, &value);
            if (result == CValueParser::kGood && value != RepeatsPerLevel) {
                RepeatsPerLevel = value;
                bModified = 1;
            }
            break;
        }
        default:
            return 1;
    }
    if (result == CValueParser::kGood) {
        return 1;
    }
    // After a warning answered with cancel, the stored value replaces the refused text. Otherwise
    // the text stays and the focus goes back to the field for correction.
    if (result == CValueParser::kWarnedCancel) {
        ShowField(id);
    } else {
        GotoDlgCtrl(GetDlgItem(id));
    }
    return 0;
}

void ResponseRecordDlg::DoOK() {
    if (CheckFields({kIdInterval, kIdRepeat, kIdZeroSettle, kIdSteadyPn})) {
        EndDialog(platform::IDOK);
    }
}

void ResponseRecordDlg::OnAutomatic(int automatic) {
    if (automatic != Automatic) {
        Automatic = automatic;
        bModified = 1;
    }
    EnableSteadyPn();
}

void ResponseRecordDlg::OnUseSteadyPn() {
    const int use = IsDlgButtonChecked(kIdUseSteadyPn) == platform::BST_CHECKED ? 1 : 0;
    // Steady Pn works only in automatic mode, so turning it on also selects that mode, in the
    // radio buttons and in the member. Turning it off leaves the mode as it is.
    if (use == 1) {
        CheckRadioButton(kIdAutomatic, kIdManual, kIdAutomatic);
        if (Automatic != 1) {
            Automatic = 1;
            bModified = 1;
        }
    }
    if (use != UseSteadyPn) {
        UseSteadyPn = use;
        bModified = 1;
    }
    EnableSteadyPn();
}

void ResponseRecordDlg::OnUseSensor() {
    if (m_bRuleApplies) {
        // Puts the check mark back, since the rule requires the sensor whatever was clicked.
        CheckDlgButton(kIdUseSensor, platform::BST_CHECKED);
        return;
    }
    const int entered = IsDlgButtonChecked(kIdUseSensor) == platform::BST_CHECKED ? 0 : 1;
    if (entered != PAREntered) {
        PAREntered = entered;
        bModified = 1;
    }
    FillLightList();
}

void ResponseRecordDlg::OnLightType() {
    if (m_bRuleApplies) {
        return;
    }
    const int light = m_LightList.GetLightType();
    // A negative result names no light unit and must not overwrite LightType.
    if (light >= 0 && light != LightType) {
        LightType = light;
        bModified = 1;
    }
}

void ResponseRecordDlg::OnPlugin() {
    // Both the settings and the response editor must have plugin type 1, because the ids and file
    // passed on belong to the editor's module.
    if (pControl != nullptr && iPluginType == iEditorPluginType && iPluginType == 1) {
        // Edit type 3: response curve.
        pControl->EditPluginOptions(iPluginType, 3, iPluginID, iPluginIDX, szPluginFile);
    }
}

// The low word is the control id and the high word the notification: 0x00010104 splits into id 260
// and code 1, a CO2 selection change. Anything without a case goes to the base class, including OK
// and Cancel, whose ids it received in the constructor.
bool ResponseRecordDlg::OnCommandMessage(uintptr_t wParam, intptr_t lParam) {
    const uint32_t id = platform::LoWord(wParam);
    const uint32_t code = platform::HiWord(wParam);
    if (code == platform::CBN_SELCHANGE) {
        switch (id) {
            case kIdCO2Control:
                if (m_CO2List.OnSelChange()) {
                    CO2ControlType = m_CO2List.GetCurrentMode();
                    bModified = 1;
                }
                return true;
            case kIdH2OControl:
                if (m_H2OList.OnSelChange()) {
                    H2OControlType = m_H2OList.GetCurrentMode();
                    bModified = 1;
                }
                return true;
            case kIdTempControl:
                if (m_TempList.OnSelChange()) {
                    TempControl = m_TempList.GetCurrentValue();
                    bModified = 1;
                }
                return true;
            case kIdLightType:
                OnLightType();
                return true;
            default:
                break;
        }
    }
    if (code == platform::BN_CLICKED) {
        switch (id) {
            case kIdHelp:
                WinHelp(szHelpFile, kHelpContext, platform::HELP_CONTEXT);
                return true;
            case kIdAutomatic:
                OnAutomatic(1);
                return true;
            case kIdManual:
                OnAutomatic(0);
                return true;
            case kIdUseSteadyPn:
                OnUseSteadyPn();
                return true;
            case kIdUseSensor:
                OnUseSensor();
                return true;
            case kIdPlugin:
                OnPlugin();
                return true;
            default:
                break;
        }
    }
    return CFieldCheckDialog::OnCommandMessage(wParam, lParam);
}
