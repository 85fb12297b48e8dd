// The members of the control's dispatch interface, and the work-mode choice
// of the measurement that the control starts on its own.
#include "controls/fluorescence/CAboutKflDlg.h"
#include "controls/fluorescence/CGlimmetCtrl.h"
#include "lib/settings/CFileHelper.h"
#include "platform/ui/Dialog.h"
#include "resources/dialogs/GlimmetDialogs.h"

void CGlimmetCtrl::SetSzAppPath(const std::string& newValue) {
    m_szAppPath = newValue;
    m_bModified = true;
}

std::string CGlimmetCtrl::GetHelpPath() const {
    return CFileHelper::JoinPath(m_szAppPath, "Help/Glimmet.hlp");
}

void CGlimmetCtrl::GetHelp(int16_t /*iContext*/) {
    WinHelp(GetHelpPath(), kHelpContext);
}

void CGlimmetCtrl::AboutBox() {
    platform::Dialog about(res::dialogs::AboutGlimmetControl(), GetTopLevelParent());
    about.DoModal();
}

int16_t CGlimmetCtrl::GetHeight() {
    return m_bExpanded ? kHeightExpanded : kHeightCollapsed;
}

int16_t CGlimmetCtrl::Connected() {
    return m_port.IsOpen() ? 1 : 0;
}

int16_t CGlimmetCtrl::GetGraphingParams(int16_t iVarIdx, int16_t& iMax, int16_t& iMin,
                                        int16_t& iDefaultMax, int16_t& iDefaultMin,
                                        std::string& szShort, std::string& szLong,
                                        std::string& szUnits) {
    // The control's one graph variable: the average fluorescence.
    if (iVarIdx != 13) {
        return 0;
    }
    iMax = 4000;
    iMin = 0;
    iDefaultMax = 300;
    iDefaultMin = 0;
    szShort = "Fa";
    szLong = "Fluorescence Ave.";
    szUnits.clear();
    return 1;
}

int CGlimmetCtrl::ExchangeGlmData(int16_t iCurrentPAR, int16_t iPARSet, float fPn,
                                  int16_t& piCurrentFs) {
    piCurrentFs = static_cast<int16_t>(m_trace.GetBlockAverage());
    m_iCurrentPar = iCurrentPAR;
    if (iPARSet != m_iParSetPoint) {
        m_iParSetPoint = iPARSet;
        // Without adaptation the record takes Fs under light, Fo in the dark.
        if (m_module.GetStatusMode() != CKflModule::kStatusTuning &&
            m_module.GetCode() != CKflModule::kCodeTuning && m_iAdaptationType == 0) {
            m_definition.OnRecordCalc = iPARSet != 0 ? kFluorTypeFs : kFluorTypeFo;
            m_bFullRepaint = 1;
            m_bNameDirty = 1;
            RepaintControl();
        }
    }
    m_fPn = fPn;
    return 1;
}

int16_t CGlimmetCtrl::DoGlmMenuItem(int16_t iWantedAction) {
    switch (iWantedAction) {
        case 1000:
            return m_module.GetStatusMode() == CKflModule::kStatusIdle ? 1 : 7;
        case 1002: {
            CAboutKflDlg about(this);
            if (m_port.IsOpen() && m_module.IsOnline()) {
                about.m_szText = m_module.FirmwareText(0);
            }
            about.DoModal();
            return 1;
        }
        case 1003:
            // The graphs start again: the live trace (the Pn plot comes
            // with the plot itself).
            m_trace.Reset();
            m_bFullRepaint = 1;
            RepaintControl();
            return 1;
        default:
            return 7;
    }
}

int16_t CGlimmetCtrl::GetMaxSaturatingPulse(float& pfMaxPulse) {
    pfMaxPulse = static_cast<float>(m_calcParams[kFluorTypeFvFm].Intensity);
    return 1;
}

std::string CGlimmetCtrl::GenerateLogInfo(const std::string& /*szKFLFileName*/, int16_t /*iID*/,
                                          int16_t /*iIDX*/) {
    const bool online = m_port.IsOpen() && m_module.IsOnline();
    return (online ? m_module.FirmwareText(0) : std::string("OFFLINE")) + "\r\n";
}

int32_t CGlimmetCtrl::PluginStatus(int32_t /*iContext*/) {
    return m_iStatusWord;
}

// --- members of the control's later parts ----------------------------------
// Records and work modes, the light unit's tuning and test mode, and the
// module definitions come with the control's later parts. Until then each
// member answers as it does while no module is online and changes nothing;
// the editors that a person opens say that they are not there yet.

int CGlimmetCtrl::EnterTestMode() {
    return 0;
}

int16_t CGlimmetCtrl::LoadKFLFile(std::string& /*szKFLFile*/, int16_t& /*idx*/, int32_t& /*id*/,
                                  int16_t bEdit, const std::string& /*szUserDir*/) {
    if (bEdit == 1) {
        NotAvailable("The KFL parameters editor");
    }
    return 0;
}

int CGlimmetCtrl::TakeRecord(int16_t /*sType*/, int16_t /*sPhase*/) {
    return 0;
}

int CGlimmetCtrl::WorkMode(int16_t /*bStart*/, int16_t /*iWorkMode*/) {
    return 0;
}

void CGlimmetCtrl::RequestedGLMunctionCompleted(int16_t /*iRequestedFunction*/,
                                                int16_t /*iPluginAction*/, int16_t /*bStatus*/) {}

int16_t CGlimmetCtrl::EditKFLOptions(int16_t iEditType, int32_t& /*iID*/, int32_t& /*iIDX*/,
                                     std::string& /*bszFileName*/,
                                     const std::string& /*szUserDir*/) {
    const bool known = iEditType == 0 || iEditType == 1 || (iEditType >= 50 && iEditType <= 54);
    if (!known) {
        return 0;
    }
    NotAvailable("The KFL options editor");
    return 300;  // nothing changed or saved
}

int16_t CGlimmetCtrl::EpromOK(float /*fPromVer*/) {
    return 0;
}

int16_t CGlimmetCtrl::EnableStatus(int16_t /*iEnableState*/, int16_t /*iEnableAction*/) {
    return 1;
}

std::string CGlimmetCtrl::GetFileHeaders(int16_t /*iType*/) {
    return std::string();
}

int16_t CGlimmetCtrl::GetDarkAdaptation(int16_t /*bStart*/, int16_t /*bBatchLevelStart*/,
                                        int16_t& /*psRelevant*/, int16_t& /*psType*/,
                                        int32_t& /*plDuration*/, int32_t& /*plRecover*/) {
    return 0;
}

int16_t CGlimmetCtrl::ActionRequired(int16_t /*iAction*/, int16_t /*bStart*/, int16_t& psRecAction,
                                     int16_t& psRecPhase) {
    psRecAction = CKflModule::kCodeNone;
    psRecPhase = CKflModule::kCodeNone;
    return 0;
}

int16_t CGlimmetCtrl::RecordingMode(int16_t /*iPelnoRecordingMode*/) {
    return 0;
}

int16_t CGlimmetCtrl::KFLTune(int16_t /*sTask*/, int16_t /*sCount*/, float /*fAD*/, float /*fPAR*/,
                              float /*fTAMB*/) {
    return 101;
}

int16_t CGlimmetCtrl::AdaptationOver(int16_t& psAdaptation, int16_t& psFullDisable) {
    psAdaptation = 0;
    psFullDisable = 0;
    return 1;
}

double CGlimmetCtrl::GetRecoveryTime(int16_t /*iKFLAction*/, int16_t /*iRecordType*/,
                                     int16_t /*iRecordPhase*/, int16_t /*bPre*/) {
    return 0.0;
}

int16_t CGlimmetCtrl::CalcNeedsPARInhibit(int16_t /*sRecord*/, int16_t /*sPhase*/) {
    return 0;
}

int16_t CGlimmetCtrl::CalcNeedsZeroPAR(int16_t /*sRecord*/, int16_t /*sPhase*/) {
    return 0;
}

// --- the measurement the work mode takes ------------------------------------

int CGlimmetCtrl::MapKindForAdaptation(int type, int kind) {
    // Under far-red light adaptation the light-adapted kinds take their place.
    if (type == 2 && kind == kFluorTypePsii) {
        return kFluorTypeLaPsii;
    }
    if (type == 2 && kind == kFluorTypeFoPrime) {
        return kFluorTypeLaFoPrime;
    }
    return kind;
}

int CGlimmetCtrl::ResolveRecordKind(int kind, int phase) {
    switch (kind) {
        case kFluorTypeFo:
        case kFluorTypeFs:
        case kFluorTypeFvFm:
        case kFluorTypePsii:
        case kFluorTypeFoPrime:
        case kFluorTypeLaPsii:
        case kFluorTypeLaFoPrime:
            return kind;
        case kFluorTypePaired:
            m_module.SetMeasurement(kFluorTypePaired, phase, phase == kFluorTypePsii ? 1 : 0);
            return kFluorTypePaired;
        case 199:
            break;
        case 1001:
            return m_definition.AfterAdaptationCalc;
        case 1003:
            return MapKindForAdaptation(m_iAdaptationType, m_definition.AfterAdaptationCalc);
        default:
            return CKflModule::kCodeNone;
    }
    if (m_iRecordingMode != -1) {
        return MapKindForAdaptation(m_iAdaptationType, m_definition.OnRecordCalc);
    }
    const int last = m_module.GetLastResultKind();
    switch (m_module.GetAdaptationState()) {
        case CKflModule::kAdaptDark:
            return kFluorTypeFvFm;
        case CKflModule::kAdaptLight:
            return kFluorTypeLaFoPrime;
        case CKflModule::kAdaptNone:
        case CKflModule::kAdaptNotRequired:
            if (m_iAdaptationType == 1 || m_iAdaptationType == 2) {
                return last == kFluorTypeFvFm || last == kFluorTypeFoPrime
                           ? MapKindForAdaptation(m_iAdaptationType, kFluorTypePsii)
                           : last;
            }
            if (last != CKflModule::kCodeNone) {
                return last;
            }
            if (m_iAdaptationType != 0) {
                return kFluorTypeFs;
            }
            return m_iParSetPoint > 0 ? kFluorTypeFs : kFluorTypeFo;
        default:
            return last;
    }
}

void CGlimmetCtrl::OnEnterWorkModePrompt() {
    const int kind = ResolveRecordKind(199, CKflModule::kCodeNone);
    if (kind == CKflModule::kCodeNone) {
        return;
    }
    // A host that does not answer refuses: nothing starts unless it says 1.
    int32_t result = 0;
    std::string message;
    m_events.RequestEnterWorkMode(2, 1, CKflModule::kCodeNone, CKflModule::kCodeNone, result,
                                  message);
    if (result == 1) {
        RunMeasurementStart(kind, 0);
    }
}
