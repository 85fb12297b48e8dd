/*
 * Edits the measuring system of a parameter set on copies of its values. SetValues fills the
 * copies before the dialog runs, Refresh derives which controls are open from the probe, chamber
 * and light type, and GetValues hands the copies back. iPARType carries both the source and the
 * value of PAR, so the check box and the edit are two views of one number. Enabling comes before
 * ShowField throughout, because a disabled edit is shown blank. The flow controls also depend on
 * the air supply and are refreshed when it is switched.
 */
#include "controls/users/ParamDlgBLine2.h"

#include "lib/records/CBLine2Texts.h"
#include "lib/records/CBLine4Texts.h"
#include "lib/settings/CHqvFile.h"
#include "platform/core/Text.h"
#include "platform/ui/Edit.h"
#include "resources/dialogs/MendraDialogs.h"

namespace {

constexpr uint32_t kIdsIntFormat = 19001;
constexpr uint32_t kIdsReal2Format = 19002;
constexpr uint32_t kIdsReal0Format = 19003;
constexpr uint32_t kIdsEnergyFactorError = 71;
constexpr uint32_t kIdsPARTypeError = 227;
constexpr uint32_t kIdsFlowError = 246;

// The PAR value that unchecking "Use Sensor" starts from.
constexpr int16_t kEnteredPARStart = 10;

// Both callers pass the definition's ProbeBaseType, not the iProbeType of the parameter set.
bool IsCuvetteProbe(int probeType) {
    return CBLine2Texts().IsCuvetteProbe(probeType) != 0;
}

}  // namespace

ParamDlgBLine2::ParamDlgBLine2(platform::Window* parent)
    : CParamDialog(res::dialogs::SystemSetup(), parent, kCheckMessage, kHelpContext) {
    OnCommand(kIdAirSupply, platform::BN_CLICKED, [this] { OnAirSupply(); });
    OnCommand(kIdUseSensor, platform::BN_CLICKED, [this] { OnUseSensor(); });
}

// Has to run before the dialog opens, since OnInitDialog shows these members. The list matches the
// one in GetValues; a value added to only one of them would be lost or overwritten with its
// default.
void ParamDlgBLine2::SetValues(const ParamSet& set) {
    iProbeType = set.iProbeType;
    iLTCal = set.iLTCal;
    fTrans = set.fTrans;
    fRB = set.fRB;
    iPARType = set.iPARType;
    iLightType = set.iLightType;
    fRSFract = set.fRSFract;
    probeDefinition = set.probeDefinition;
    iPumpMode = set.iPumpMode;
    fFlow = set.fFlow;
    iSampleFlow = set.iSampleFlow;
    iAVBit = set.iAVBit;
    iRecTimeStore = set.iRecTimeStore;
    fLAR = set.fLAR;
}

// Writes just the values that SetValues took; the rest of the set stays untouched.
void ParamDlgBLine2::GetValues(ParamSet& set) const {
    set.iProbeType = iProbeType;
    set.iLTCal = iLTCal;
    set.fTrans = fTrans;
    set.fRB = fRB;
    set.iPARType = iPARType;
    set.iLightType = iLightType;
    set.fRSFract = fRSFract;
    set.probeDefinition = probeDefinition;
    set.iPumpMode = iPumpMode;
    set.fFlow = fFlow;
    set.iSampleFlow = iSampleFlow;
    set.iAVBit = iAVBit;
    set.iRecTimeStore = iRecTimeStore;
    set.fLAR = fLAR;
}

// Decoded afresh from the raw bytes on each call, so there is no second copy to keep in step.
ProbeDefinition ParamDlgBLine2::Definition() const {
    return ProbeDefinition::Read(probeDefinition.data());
}

const std::vector<uint32_t>& ParamDlgBLine2::CheckOrder() const {
    static const std::vector<uint32_t> order = {kIdPARValue, kIdEnergyFactor, kIdFlow};
    return order;
}

bool ParamDlgBLine2::OnInitDialog() {
    // Shows the fields and clears the flags; the refresh may then set
    // modified through the values it forces.
    CParamDialog::OnInitDialog();
    Refresh();
    m_bOK = 0;
    m_bValidating = 0;
    return true;
}

// PAR is settled before the flow, because the flow's availability is worked out from iPARType,
// which this method may change.
void ParamDlgBLine2::Refresh() {
    const ProbeDefinition definition = Definition();
    CHqvFile hqv(m_AppPath);
    hqv.SetProbeType(iProbeType);
    SetDlgItemText(kIdProbeType, platform::Format("Probe Type [ %s ]", hqv.m_ProbeName.c_str()));

    if (IsCuvetteProbe(definition.ProbeBaseType)) {
        const std::string light = CBLine2Texts().GetLightTypeText(iLightType, 0);
        SetDlgItemText(kIdLightType, platform::Format("Light Type [ %s ]", light.c_str()));
    } else {
        SetDlgItemText(kIdLightType, "Light Type [ None ]");
    }

    // Probe types 0 and 4 to 7 lock the PAR controls; types 1 to 3 and those from 8 up leave them
    // open.
    const bool parProbe = !(iProbeType == 0 || (iProbeType >= 4 && iProbeType <= 7));
    ShowPARSection(parProbe ? 1 : 0);

    // A manual cuvette: the light unit decides where PAR comes from.
    if (definition.ProbeBaseType == 3) {
        // Chamber types 3 and 4 with light type 1 force PAR from the sensor. Another light type
        // except 0 forces an entered value: a stored 0 becomes 10, while a stored 250 is kept.
        // With light type 0 the section stays as set above.
        const bool autoCuvette = definition.ChamberType == 3 || definition.ChamberType == 4;
        if (autoCuvette && iLightType == 1) {
            if (iPARType != 0) {
                iPARType = 0;
                // A forced value counts as a change, so that the caller takes it back after OK.
                m_bModified = 1;
            }
            ShowPARSection(1);
        } else if (iLightType != 0) {
            if (iPARType == 0) {
                iPARType = kEnteredPARStart;
                m_bModified = 1;
            }
            // This call disables both controls and blanks the edit. The edit is then opened again
            // by itself, and ShowField has to run once more to bring its number back.
            ShowPARSection(0);
            GetDlgItem(kIdUseSensor)->EnableWindow(false);
            GetDlgItem(kIdPARValue)->EnableWindow(true);
            ShowField(kIdPARValue);
        }
    }

    RefreshFlowAndAirSupply();

    GetDlgItem(kIdEnergyFactor)->EnableWindow(IsCuvetteProbe(definition.ProbeBaseType));
    ShowField(kIdEnergyFactor);
}

void ParamDlgBLine2::ShowPARSection(int bFlag) {
    CheckDlgButton(kIdUseSensor, iPARType == 0 ? 1 : 0);
    // The edit opens only for an entered PAR; with the sensor in use it stays closed even when the
    // section is open.
    GetDlgItem(kIdPARValue)->EnableWindow(iPARType != 0 && bFlag == 1);
    GetDlgItem(kIdUseSensor)->EnableWindow(bFlag == 1);
    ShowField(kIdPARValue);
}

void ParamDlgBLine2::RefreshFlowAndAirSupply() {
    const ProbeDefinition definition = Definition();
    CHqvFile hqv(m_AppPath);
    const int probeClass = hqv.GetProbeClass(definition.ProbeBaseType, definition.ChamberType);
    // The flow can be edited when the control table allows it for this probe class, air supply and
    // PAR source, and never for base type 5.
    const bool flow = CBLine4Texts().IsControlAvailable(probeClass, iPumpMode, iPARType, 1,
                                                        CBLine4Texts::kFlow, 0) != 0 &&
                      definition.ProbeBaseType != 5;
    GetDlgItem(kIdFlow)->EnableWindow(flow);
    ShowField(kIdFlow);

    // Open and closed chambers run without the internal air supply.
    const bool supplied = definition.ProbeBaseType != 4 && definition.ProbeBaseType != 5;
    // ShowAirSupply returns the mode in force, which may differ from the one passed in, so it is
    // stored back.
    iPumpMode = static_cast<int16_t>(ShowAirSupply(kIdAirSupply, supplied, iPumpMode));
}

void ParamDlgBLine2::OnAirSupply() {
    const int16_t state = IsDlgButtonChecked(kIdAirSupply) ? 1 : 0;
    if (state != iPumpMode) {
        // The flow is not lowered here: OK's flow check applies the new
        // maximum.
        iPumpMode = state;
        m_bModified = 1;
        RefreshFlowAndAirSupply();
    }
}

void ParamDlgBLine2::OnUseSensor() {
    const bool sensor = IsDlgButtonChecked(kIdUseSensor) != 0;
    // Switching to the sensor overwrites the entered PAR with 0, so 250 is not remembered and
    // switching back starts from 10.
    iPARType = sensor ? 0 : kEnteredPARStart;
    GetDlgItem(kIdPARValue)->EnableWindow(!sensor);
    m_bModified = 1;
    ShowField(kIdPARValue);
}

void ParamDlgBLine2::ShowField(uint32_t id) {
    auto* edit = GetDlgItemAs<platform::Edit>(id);
    if (!edit) {
        return;
    }
    std::string text;
    // A disabled edit falls through with an empty text, so a value that does not apply is not
    // shown.
    if (edit->IsWindowEnabled()) {
        switch (id) {
            case kIdPARValue:
                text = platform::Format(Strings().Get(kIdsIntFormat).c_str(), iPARType);
                break;
            case kIdEnergyFactor:
                text = platform::Format(Strings().Get(kIdsReal2Format).c_str(),
                                        static_cast<double>(fTrans));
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
    // Text written by the program must not count as typed by the user.
    edit->SetModify(false);
}

void ParamDlgBLine2::FillDisabledEmpty(uint32_t id) {
    auto* edit = GetDlgItemAs<platform::Edit>(id);
    if (!edit || edit->IsWindowEnabled() || !edit->GetWindowText().empty()) {
        return;
    }
    // ShowField blanks a disabled edit, and an empty text is no number to check. The energy factor
    // is absent here because CheckField passes it unchecked while it is disabled.
    if (id == kIdPARValue) {
        edit->SetWindowText(platform::Format(Strings().Get(kIdsIntFormat).c_str(), iPARType));
    } else if (id == kIdFlow) {
        edit->SetWindowText(
            platform::Format(Strings().Get(kIdsReal2Format).c_str(), static_cast<double>(fFlow)));
    }
}

int ParamDlgBLine2::CheckField(uint32_t id, int afterFocusLoss) {
    // OK checks the energy factor only while it can be edited.
    if (id == kIdEnergyFactor && afterFocusLoss == 0 && !GetDlgItem(id)->IsWindowEnabled()) {
        return 1;
    }
    if (afterFocusLoss == 0) {
        FillDisabledEmpty(id);
    }
    switch (id) {
        case kIdPARValue: {
            // CheckIntField works on a 32-bit value, so the 16-bit member goes through a local;
            // the upper limit of 9999 fits back into it.
            int32_t value = iPARType;
            const int result =
                iPARType == 0 ? CheckIntField(id, afterFocusLoss, value, 0, 0, kIdsPARTypeError)
                              : CheckIntField(id, afterFocusLoss, value, 1, 9999, kIdsPARTypeError);
            iPARType = static_cast<int16_t>(value);
            return result;
        }
        case kIdEnergyFactor:
            return CheckFloatField(id, afterFocusLoss, fTrans, 0.1f, 0.4f, kIdsEnergyFactorError);
        case kIdFlow:
            // The cuvette flow has to exceed the sample flow by at least 50: a sample flow of 700
            // gives a minimum of 750. The maximum follows the current air supply mode.
            return CheckFloatField(id, afterFocusLoss, fFlow, static_cast<float>(iSampleFlow + 50),
                                   CBLine4Texts().GetMaxFlow(iPumpMode), kIdsFlowError);
        default:
            return 1;
    }
}
