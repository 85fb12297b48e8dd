#include "controls/users/CMendraCtrl.h"

#include <cstring>

#include "controls/users/CUnrepairableFiles.h"
#include "lib/settings/CHqvFile.h"
#include "lib/settings/CUserFile.h"
#include "platform/core/Text.h"
#include "resources/MendraDialogStrings.h"
#include "resources/MendraInfoStrings.h"
#include "resources/SharedStrings.h"
#include "resources/dialogs/MendraInfoDialogs.h"

namespace {

// Block 7 travels in the parameter record as eight little-endian reals.
float ReadFloat(const uint8_t* p) {
    const uint32_t bits = static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                          (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
    float value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

res::StringTable MakeStrings() {
    res::StringTable table;
    for (auto block : res::SharedStringBlocks()) {
        table.AddBlock(block);
    }
    table.AddBlock(res::MendraDialogStrings());
    table.AddBlock(res::MendraInfoStrings());
    return table;
}

}  // namespace

CMendraCtrl::CMendraCtrl(_DMendraEvents& events, platform::Ui& ui, const platform::Clock& clock,
                         IMendraFileRepair* repair)
    : m_events(events),
      m_ui(ui),
      m_clock(clock),
      m_pRepair(repair),
      m_strings(MakeStrings()),
      m_szInstrumentTime("Time not received"),
      m_QuickInfo(ui, *this) {
    if (m_pRepair == nullptr) {
        m_pOwnRepair = std::make_unique<CUnrepairableFiles>(ui.GetHost());
        m_pRepair = m_pOwnRepair.get();
    }

    // The defaults of a fresh parameters file are in force until a set loads,
    // and the quick information shows them until the analyser reports.
    CParamFile defaults(ui.GetHost(), clock);
    m_CurrentParams = defaults.current;
    const ParamSet& p = m_CurrentParams;
    m_QuickInfo.m_B1 = {p.iZType, p.iAVBit, p.iSampleFlow, p.iPumpMode, p.iRecTimeStore};
    m_QuickInfo.m_B2 = {p.iProbeType, p.iLTCal,     p.fTrans,  p.fRB,
                        p.iPARType,   p.iLightType, p.fRSFract};
    m_QuickInfo.m_B3 = CurrentDefinition();
    m_QuickInfo.m_B4 = {p.fLAR,      p.fFlow,     p.iControlC, p.iControlH,
                        p.iControlT, p.iControlP, p.iCType,    p.iHType};
    m_QuickInfo.m_B5 = {p.fLowC,  p.fLowH,  p.fHighC,  p.fHighH,
                        p.fCDiff, p.fHDiff, p.fCalCO2, p.fCalH2O};
    for (size_t i = 0; i < m_QuickInfo.m_B7.factors.size(); ++i) {
        m_QuickInfo.m_B7.factors[i] = ReadFloat(p.reserved524.data() + i * 4);
    }
    m_QuickInfo.m_B8 = {};

    int analyserPort = 0;
    int addOnPort = 0;
    CUserFile::GetDefaultComPorts(analyserPort, addOnPort);
    m_iComPort = static_cast<int16_t>(analyserPort);
    m_iPluginPort = static_cast<int16_t>(addOnPort);
}

CMendraCtrl::~CMendraCtrl() {
    if (m_QuickInfo.IsModalRunning()) {
        m_QuickInfo.EndDialog(platform::IDCANCEL);
    }
}

ProbeDefinition CMendraCtrl::CurrentDefinition() const {
    return ProbeDefinition::Read(m_CurrentParams.probeDefinition.data());
}

void CMendraCtrl::SetCurrentParams(const ParamSet& params) {
    m_CurrentParams = params;
    m_QuickInfo.m_B3 = CurrentDefinition();
}

// Properties.

void CMendraCtrl::SetMemoryOK(int newValue) {
    m_memoryOK = newValue;
    SetModifiedFlag();
}

void CMendraCtrl::SetSzAppPath(const std::string& newValue) {
    m_szAppPath = newValue;
    SetModifiedFlag();
}

void CMendraCtrl::SetPelnoConnected(int newValue) {
    m_PelnoConnected = newValue;
    SetModifiedFlag();
}

void CMendraCtrl::SetSzUserDir(const std::string& newValue) {
    m_szUserDir = newValue;
    SetModifiedFlag();
}

void CMendraCtrl::SetIComPort(int16_t newValue) {
    m_iComPort = newValue;
    SetModifiedFlag();
}

void CMendraCtrl::SetSzUserName(const std::string& newValue) {
    m_szUserName = newValue;
    SetModifiedFlag();
}

void CMendraCtrl::SetSzUserFileName(const std::string& newValue) {
    m_szUserFileName = newValue;
    SetModifiedFlag();
}

void CMendraCtrl::SetSzSetFileName(const std::string& newValue) {
    m_szSetFileName = newValue;
    SetModifiedFlag();
}

void CMendraCtrl::SetISetIndex(int16_t newValue) {
    m_iSetIndex = newValue;
    SetModifiedFlag();
}

void CMendraCtrl::SetISetID(int16_t newValue) {
    m_iSetID = newValue;
    SetModifiedFlag();
}

void CMendraCtrl::SetSzUserEmail(const std::string& newValue) {
    m_szUserEmail = newValue;
    SetModifiedFlag();
}

void CMendraCtrl::SetSzExportFile(const std::string& newValue) {
    m_szExportFile = newValue;
    SetModifiedFlag();
    // Before a login there is no user file to keep it in.
    if (m_szUserFileName.empty()) {
        return;
    }
    CUserFile user(GetHost(), m_clock);
    if (user.Load(m_szUserFileName, 0) != 1) {
        return;
    }
    user.SetExportFile(newValue);
    user.DoSave(m_szUserFileName);
}

void CMendraCtrl::SetIPluginType(int16_t newValue) {
    m_iPluginType = newValue;
    SetModifiedFlag();
}

void CMendraCtrl::SetIPluginID(int16_t newValue) {
    m_iPluginID = newValue;
    SetModifiedFlag();
}

void CMendraCtrl::SetIPluginIndex(int16_t newValue) {
    m_iPluginIndex = newValue;
    SetModifiedFlag();
}

void CMendraCtrl::SetSzPluginFileName(const std::string& newValue) {
    m_szPluginFileName = newValue;
    SetModifiedFlag();
}

void CMendraCtrl::SetIPluginPort(int16_t newValue) {
    m_iPluginPort = newValue;
    SetModifiedFlag();
}

// Editors, login and dialogs not part of this build yet.

int CMendraCtrl::DoParametersEditors(int16_t /*iMode*/) {
    return 0;
}

int CMendraCtrl::DoUserLogin(const std::string& /*szPelnoUserList*/) {
    m_bLoggedIn = 0;
    return 0;
}

int CMendraCtrl::DoUserLoginEx(const std::string& /*szPelnoUserList*/, int16_t /*a_AutoLogin*/) {
    m_bLoggedIn = 0;
    return 0;
}

int CMendraCtrl::DoSettingsEditor() {
    // Never while recording; the editor itself is not part of this build.
    return 0;
}

int CMendraCtrl::DoPreferences(const std::string& /*szUserFileName*/, int16_t /*iMode*/) {
    return 0;
}

int CMendraCtrl::DoGraphPreferences(const std::string& /*szSetFileName*/, int16_t /*iIDX*/,
                                    int16_t /*iID*/, int16_t /*iMode*/, int16_t /*iVarIDX*/) {
    return 0;
}

int16_t CMendraCtrl::DoConnectionConfirmation(int16_t /*iComPort*/, int16_t /*iError*/,
                                              int16_t /*bPluginError*/, int16_t /*iPluginPort*/,
                                              int16_t /*iPluginError*/) {
    return 0;
}

int CMendraCtrl::DoSplash() {
    return 0;
}

int CMendraCtrl::DoInternalRecordingOptions() {
    return 0;
}

void CMendraCtrl::DoRefreshSettingsEditor(int16_t /*iMode*/, const std::string& /*szFile*/,
                                          int16_t /*iIDX*/, int16_t /*iID*/) {}

// Small members.

int CMendraCtrl::Recording(int16_t iRecording) {
    if (iRecording != 0) {
        m_bRecording = 1;
    } else {
        m_bRecording = 0;
        m_szPreparedB3.clear();
    }
    return 1;
}

float CMendraCtrl::GetParameterValue(int16_t iParamIDX, float fErrVal) {
    const ProbeDefinition d = CurrentDefinition();
    switch (iParamIDX) {
        case 24:
            return m_CurrentParams.iPARType;
        case 25:
            return m_CurrentParams.iLightType;
        case 36:
            return static_cast<float>(d.ProbeBaseType);
        case 37:
            return static_cast<float>(d.ChamberType);
        case 38:
            return static_cast<float>(d.ChamberBaseType);
        case 44:
            return static_cast<float>(m_CurrentParams.iControlT);
        default:
            return fErrVal;
    }
}

void CMendraCtrl::DoParametersDetails() {
    m_pRepair->ShowPrmDetails(m_szParamFile, m_CurrentParams, m_szAppPath);
}

std::string CMendraCtrl::GetHelpPath() const {
    return CFileHelper::JoinPath(m_szAppPath, "Help/Pelno2.hlp");
}

std::string CMendraCtrl::GetHelpFileName(int16_t /*iHelpFile*/) {
    return GetHelpPath();
}

void CMendraCtrl::ShowHelp(int iContext) {
    const int context = iContext == -1 ? kHelpDefaultContext : iContext;
    GetHost().Help(GetHelpPath(), platform::HELP_CONTEXT, static_cast<uint32_t>(context));
}

int16_t CMendraCtrl::CanLEDTune() {
    return static_cast<int16_t>(CHqvFile::IsLedLightUnit(CurrentDefinition()));
}

int16_t CMendraCtrl::CheckPelnoProbeStatus(int16_t iB2ProbeType, int16_t iB2ProbeConnected) {
    // A chamber or cuvette must be present; a probe that has none must not
    // report one.
    if ((iB2ProbeType == 3 || iB2ProbeType == 4 || iB2ProbeType == 5) && iB2ProbeConnected == 0) {
        return kErrProbeMissing;
    }
    if ((iB2ProbeType == 0 || iB2ProbeType == 1 || iB2ProbeType == 2) && iB2ProbeConnected == 1) {
        return kErrProbeNotExpected;
    }
    return kNoError;
}

int16_t CMendraCtrl::CheckPelnoProbeStatusCode(int16_t /*iB2ProbeType*/, int16_t iPelnoStatusCode) {
    switch (iPelnoStatusCode) {
        case 75:
            return kErrProbeNotExpected;
        case 76:
            return kErrProbeMissing;
        default:
            return kNoError;
    }
}

void CMendraCtrl::AboutBox() {
    platform::Dialog dlg(res::dialogs::AboutMendraControl(), m_ui);
    dlg.DoModal();
}

// Operations of the control's own dialogs.

void CMendraCtrl::FireSetBLine1(const std::string& szLine) {
    if (m_PelnoConnected) {
        m_events.SetBLine1(szLine);
    }
}

void CMendraCtrl::FireSetBLine6(const std::string& szLine) {
    if (m_PelnoConnected) {
        m_events.SetBLine6(szLine);
    }
}

void CMendraCtrl::FireStartParameterBlockTransfer(int16_t iLEDTuneRequired) {
    if (m_PelnoConnected) {
        m_events.StartParameterBlockTransfer(iLEDTuneRequired);
    }
}

void CMendraCtrl::FireResetPelnoMemory() {
    if (m_PelnoConnected) {
        m_events.ResetPelnoMemory();
    }
}

void CMendraCtrl::FireDoRecordOptionsForSet(const std::string& szSetFile, int16_t iSetIDX,
                                            int16_t iSetID, int16_t iPluginType, int16_t iPluginID,
                                            int16_t iPluginIDX, const std::string& szPluginFile) {
    m_events.DoRecordOptionsForSet(szSetFile, iSetIDX, iSetID, iPluginType, iPluginID, iPluginIDX,
                                   szPluginFile);
}

void CMendraCtrl::FireDoGkqRecordOptionsForSet(const std::string& szSetFile, int16_t iIDX,
                                               int16_t iID) {
    m_events.DoGkqRecordOptionsForSet(szSetFile, iIDX, iID);
}

void CMendraCtrl::FireRequestTreatmentEditor(const std::string& szTrtFile, int16_t iIDX,
                                             int16_t iID) {
    m_events.RequestTreatmentEditor(szTrtFile, iIDX, iID);
}

void CMendraCtrl::FireDoRequestResponseEditor(const std::string& szRspFile, int16_t iIDX,
                                              int16_t iID, int16_t iPluginType, int16_t iPluginIDX,
                                              int16_t iPluginID, const std::string& szPluginFile) {
    m_events.DoRequestResponseEditor(szRspFile, iIDX, iID, iPluginType, iPluginIDX, iPluginID,
                                     szPluginFile);
}

void CMendraCtrl::FireDoRequestBatchRespEditor(const std::string& szRsbFile, int16_t iPluginType,
                                               int16_t iPluginIDX, int16_t iPluginID,
                                               const std::string& szPluginFile) {
    m_events.DoRequestBatchRespEditor(szRsbFile, iPluginType, iPluginIDX, iPluginID, szPluginFile);
}

void CMendraCtrl::FireDoEditPluginOptions(int16_t iPluginType, int16_t iEditOption,
                                          std::string& szFile, int32_t& iID, int32_t& iIDX,
                                          int32_t& iResult, const std::string& szUserDir,
                                          int bCallerValues) {
    if (bCallerValues == 0) {
        if (iPluginType != m_iPluginType) {
            return;
        }
        szFile = m_szPluginFileName;
        iID = m_iPluginID;
        iIDX = m_iPluginIndex;
    }
    m_events.DoEditPluginOptions(iPluginType, iEditOption, szFile, iID, iIDX, iResult, szUserDir);
}

std::string CMendraCtrl::QueryPluginLog(int16_t iPluginType, const std::string& szPluginFile,
                                        int16_t iPluginID, int16_t iPluginIDX) {
    std::string result;
    m_events.GetPluginLog(iPluginType, szPluginFile, iPluginID, iPluginIDX, result);
    return result;
}

void CMendraCtrl::ShowAboutInstrument() {
    if (!m_PelnoConnected) {
        GetHost().MessageBox(Str(288), m_ui.AppTitle(), platform::MB_OK);
        return;
    }
    const ReceivedBlock8& b8 = m_QuickInfo.m_B8;
    AboutPelno(b8.iCheckSum, b8.iRecPtr, b8.iFreeRec, m_szInstrumentTime, b8.iSN, b8.iPLNType,
               b8.fPROMVER);
}

void CMendraCtrl::SetCurrentSet(const std::string& szFile, int16_t iIndex, int16_t iID) {
    m_szSetFileName = szFile;
    m_iSetIndex = iIndex;
    m_iSetID = iID;
}

void CMendraCtrl::SetParamFile(const std::string& szFile, int32_t iIndex, int32_t iID) {
    m_szParamFile = szFile;
    m_iParamIndex = iIndex;
    m_iParamID = iID;
}

void CMendraCtrl::SetPlugin(int bFlag, const std::string& szFile, int16_t iIndex, int16_t iID) {
    m_iPluginType = 0;
    m_szPluginFileName.clear();
    m_iPluginIndex = 0;
    m_iPluginID = 0;
    if (bFlag == 1) {
        m_iPluginType = kPluginFluorescence;
        m_szPluginFileName = szFile;
        m_iPluginIndex = iIndex;
        m_iPluginID = iID;
    }
}

int CMendraCtrl::TakeUserSet(const std::string& szUserFile) {
    CUserFile user(GetHost(), m_clock);
    if (user.Load(szUserFile, 0) != 1) {
        return 0;
    }
    m_szSetFileName = user.m_SetFile;
    m_iSetIndex = static_cast<int16_t>(user.m_Block3.SetIndex);
    m_iSetID = static_cast<int16_t>(user.m_Block3.SetId);
    return 1;
}
