/*
 * Edits the control types and set points of the cuvette environment on copies of a parameter set's
 * values. SetValues must run before the dialog opens, because Refresh uses the probe class, pump
 * mode and PAR type to decide which controls are enabled. ShowField writes the copies into the
 * fields, CheckField takes typed values back within their ranges, and the list handlers store a
 * choice at once. The pump mode also sets the upper flow limit, and the H2O type sets the range of
 * its set point. GetValues then hands the results to a parameter set.
 */
#include "controls/users/ParamDlgBLine4.h"

#include <string>

#include "lib/settings/CHqvFile.h"
#include "platform/core/Text.h"
#include "platform/ui/Edit.h"
#include "resources/dialogs/MendraDialogs.h"

namespace {

constexpr uint32_t kIdsIntFormat = 19001;
constexpr uint32_t kIdsReal0Format = 19003;
constexpr uint32_t kIdsTempError = 232;
constexpr uint32_t kIdsCO2Error = 233;
constexpr uint32_t kIdsH2OPercentError = 234;
constexpr uint32_t kIdsPARError = 235;
constexpr uint32_t kIdsH2OMbError = 236;
constexpr uint32_t kIdsFlowError = 246;

constexpr int kClosedChamber = 5;

// H2O types 0 and 1 are set in percent, 2 to 4 in mb.
bool IsPercentType(int type) {
    return type <= 1;
}
// CheckField uses this as the upper bound and ShowField uses it to bring a value down, so both
// follow the same limit: type 1 gives 100, type 2 gives 75.
int32_t MaxH2O(int type) {
    return IsPercentType(type) ? 100 : 75;
}

}  // namespace

ParamDlgBLine4::ParamDlgBLine4(platform::Window* parent)
    : CParamDialog(res::dialogs::CuvetteEnvironment(), parent, kCheckMessage, kHelpContext) {
    OnCommand(kIdAirSupply, platform::BN_CLICKED, [this] { OnAirSupply(); });
    OnCommand(kIdCO2Type, platform::CBN_SELCHANGE, [this] { OnCO2Type(); });
    OnCommand(kIdH2OType, platform::CBN_SELCHANGE, [this] { OnH2OType(); });
    OnCommand(kIdTempType, platform::CBN_SELCHANGE, [this] { OnTempType(); });
}

void ParamDlgBLine4::SetValues(const ParamSet& set) {
    fLAR = set.fLAR;
    fFlow = set.fFlow;
    iControlC = set.iControlC;
    iControlH = set.iControlH;
    iControlT = set.iControlT;
    iControlP = set.iControlP;
    iCType = set.iCType;
    iHType = set.iHType;
    m_iPumpMode = set.iPumpMode;
    m_iSampleFlow = set.iSampleFlow;
    m_iPARType = set.iPARType;
    // The definition is stored as a block inside the set and is read here only for its probe type,
    // probe class and maximum PAR, the last being the upper bound for the PAR set point.
    const ProbeDefinition d = ProbeDefinition::Read(set.probeDefinition.data());
    m_iProbeType = d.ProbeBaseType;
    m_iProbeClass = CHqvFile(std::string()).GetProbeClass(d.ProbeBaseType, d.ChamberType);
    m_iMaxPAR = d.fMaxQ;
}

// The sample flow, PAR type and probe values only steer the checks and the enabling, so they are
// not written back. The control types and pump mode are narrowed to the 16-bit fields of the set.
void ParamDlgBLine4::GetValues(ParamSet& set) const {
    set.fLAR = fLAR;
    set.fFlow = fFlow;
    set.iControlC = iControlC;
    set.iControlH = iControlH;
    set.iControlT = iControlT;
    set.iControlP = iControlP;
    set.iCType = static_cast<int16_t>(iCType);
    set.iHType = static_cast<int16_t>(iHType);
    set.iPumpMode = static_cast<int16_t>(m_iPumpMode);
}

// The type lists are missing here because their handlers store the choice directly; only the
// fields with typed numbers need a check.
const std::vector<uint32_t>& ParamDlgBLine4::CheckOrder() const {
    static const std::vector<uint32_t> order = {kIdCO2, kIdH2O, kIdFlow, kIdPAR, kIdTemperature};
    return order;
}

int ParamDlgBLine4::Available(int kind, int extra) const {
    return m_Texts.IsControlAvailable(m_iProbeClass, m_iPumpMode, m_iPARType, 1, kind, extra);
}

bool ParamDlgBLine4::OnInitDialog() {
    m_CO2Combo.SubclassDlgItem(kIdCO2Type, *this);
    m_H2OCombo.SubclassDlgItem(kIdH2OType, *this);
    m_TempCombo.SubclassDlgItem(kIdTempType, *this);
    // The list shows its temperature in this edit field, so the two must be connected before
    // Refresh fills the list.
    m_TempCombo.SetBuddyEdit(GetDlgItem(kIdTemperature));
    CParamDialog::OnInitDialog();
    Refresh();
    return true;
}

void ParamDlgBLine4::Refresh() {
    // Each field is enabled or disabled before ShowField runs, because ShowField leaves a disabled
    // field empty. In the other order the text would follow the old state.
    GetDlgItem(kIdPAR)->EnableWindow(Available(CBLine4Texts::kPAR, 0) != 0);
    ShowField(kIdPAR);

    GetDlgItem(kIdFlow)->EnableWindow(Available(CBLine4Texts::kFlow, 1) != 0 &&
                                      m_iProbeType != kClosedChamber);
    ShowField(kIdFlow);

    // The buddy edit follows the list's enabling, so enable first.
    const bool temperature = Available(CBLine4Texts::kTemperature, 1) != 0;
    m_TempCombo.EnableWindow(temperature);
    if (temperature) {
        m_TempCombo.FillModes(iControlT);
    } else {
        m_TempCombo.ResetContent();
    }

    const bool gases = Available(CBLine4Texts::kCO2AndH2O, 1) != 0;
    if (gases) {
        m_CO2Combo.FillModes();
        m_CO2Combo.SelectMode(iCType);
        m_H2OCombo.FillModes();
        m_H2OCombo.SelectMode(iHType);
    } else {
        m_CO2Combo.ResetContent();
        m_H2OCombo.ResetContent();
    }
    // The set points and their lists are switched together, and before the two ShowField calls
    // below that depend on it.
    for (uint32_t id : {kIdCO2, kIdCO2Type, kIdH2O, kIdH2OType}) {
        GetDlgItem(id)->EnableWindow(gases);
    }
    ShowField(kIdCO2);
    ShowField(kIdH2O);

    // A closed chamber runs without the internal air supply.
    m_iPumpMode = ShowAirSupply(kIdAirSupply, m_iProbeType != kClosedChamber, m_iPumpMode);
}

void ParamDlgBLine4::OnAirSupply() {
    const int32_t state = IsDlgButtonChecked(kIdAirSupply) ? 1 : 0;
    if (state != m_iPumpMode) {
        m_iPumpMode = state;
        m_bModified = 1;
        const float maximum = m_Texts.GetMaxFlow(m_iPumpMode);
        // A flow above the limit of the new pump mode is lowered at once. If the limit were 700, a
        // flow of 800 would become 700, while 600 would stay.
        if (maximum < fFlow) {
            fFlow = maximum;
            ShowField(kIdFlow);
            MessageBox("Flow has been set to maximum for current PumpMode", {}, platform::MB_OK);
        }
    }
    // Available takes the pump mode into account, so the controls that can be used may differ
    // after the switch.
    Refresh();
}

void ParamDlgBLine4::OnCO2Type() {
    if (m_CO2Combo.OnSelChange()) {
        iCType = m_CO2Combo.GetCurrentMode();
        m_bModified = 1;
    }
}

void ParamDlgBLine4::OnH2OType() {
    // The list warns itself when the set point's unit changes.
    if (!m_H2OCombo.OnSelChange()) {
        return;
    }
    m_bModified = 1;
    const int32_t newType = m_H2OCombo.GetCurrentMode();
    // Needs the old iHType, which is why the new type is stored only at the end. Going from type 1
    // to 2 changes the unit and lowers the limit from 100 to 75, so a set point of 90 no longer
    // fits. Going from 2 to 3 changes neither, and the focus stays.
    if (IsPercentType(iHType) != IsPercentType(newType)) {
        // The set point is checked against its new range when the person
        // leaves it.
        FocusDrop();
        FocusMove(kIdH2O);
    }
    iHType = newType;
}

void ParamDlgBLine4::OnTempType() {
    if (m_TempCombo.OnSelChange()) {
        m_bModified = 1;
        iControlT = m_TempCombo.GetCurrentValue();
    }
}

void ParamDlgBLine4::ShowField(uint32_t id) {
    if (id == kIdTemperature) {
        // The list shows its value in its buddy edit.
        m_TempCombo.SelectValue(iControlT);
        return;
    }
    auto* edit = GetDlgItemAs<platform::Edit>(id);
    if (!edit) {
        return;
    }
    // Outside a check the value is shown as it is, even above the limit. During a check with type
    // 2, a stored 90 becomes 75, so the field ends up with a value that can pass.
    if (id == kIdH2O && m_bCheckingH2O && iControlH > MaxH2O(iHType)) {
        iControlH = MaxH2O(iHType);
    }
    std::string text;
    // A disabled field keeps the empty text, which SkipDisabledEmpty looks for when the fields are
    // checked.
    if (edit->IsWindowEnabled()) {
        const std::string& intFormat = Strings().Get(kIdsIntFormat);
        switch (id) {
            case kIdCO2:
                text = platform::Format(intFormat.c_str(), iControlC);
                break;
            case kIdH2O:
                text = platform::Format(intFormat.c_str(), iControlH);
                break;
            case kIdPAR:
                text = platform::Format(intFormat.c_str(), iControlP);
                break;
            case kIdFlow:
                text = platform::Format(Strings().Get(kIdsReal0Format).c_str(),
                                        static_cast<double>(fFlow));
                break;
            default:
                return;
        }
    }
    edit->SetWindowText(text);
    edit->SetModify(false);
}

bool ParamDlgBLine4::SkipDisabledEmpty(uint32_t id) const {
    const platform::Window* field = GetDlgItem(id);
    return field && !field->IsWindowEnabled() && field->GetWindowText().empty();
}

int ParamDlgBLine4::CheckField(uint32_t id, int afterFocusLoss) {
    // Must come first: an empty field holds no number, and a disabled one cannot be corrected by
    // the person.
    if (SkipDisabledEmpty(id)) {
        return 1;
    }
    switch (id) {
        case kIdCO2:
            return CheckIntField(id, afterFocusLoss, iControlC, 0, 2500, kIdsCO2Error);
        case kIdH2O: {
            // The flag is set only around this call, so that ShowField lowers the value just when
            // it is called from within the check. It has to be cleared again, or a later Refresh
            // would change the set point too.
            m_bCheckingH2O = true;
            const int result =
                CheckIntField(id, afterFocusLoss, iControlH, 0, MaxH2O(iHType),
                              IsPercentType(iHType) ? kIdsH2OPercentError : kIdsH2OMbError);
            m_bCheckingH2O = false;
            return result;
        }
        case kIdFlow:
            // The cuvette flow has to exceed the sample flow by at least 50: a sample flow of 100
            // gives a lower bound of 150. The upper bound depends on the pump mode.
            return CheckFloatField(id, afterFocusLoss, fFlow,
                                   static_cast<float>(m_iSampleFlow + 50),
                                   m_Texts.GetMaxFlow(m_iPumpMode), kIdsFlowError);
        case kIdPAR:
            return CheckIntField(id, afterFocusLoss, iControlP, 0, m_iMaxPAR, kIdsPARError);
        case kIdTemperature:
            return CheckIntField(id, afterFocusLoss, iControlT, 1, 49, kIdsTempError);
        default:
            return 1;
    }
}
