/*
 * Keeps the state of one user's session with the instrument and runs the dialogs that work on it,
 * passing requests to the host through m_events. A login goes from the user file to the settings
 * file to the parameters file, and LoadParameterSet leaves the result in m_CurrentParams and the
 * add-on fields, which most later operations read. Lines and commands meant for the analyser go
 * out only while m_PelnoConnected is set. Most files are loaded afresh for each operation, so a
 * change is written over what the disk holds at that moment.
 */
#include "controls/users/CMendraCtrl.h"

#include <cstring>

#include "controls/users/CLoginSplashDlg.h"
#include "controls/users/CMendraFileRepair.h"
#include "controls/users/ConfirmConnectDlg.h"
#include "controls/users/InternalRecordingDlg.h"
#include "controls/users/Preferences.h"
#include "controls/users/SettingsEditor.h"
#include "controls/users/UserLoginDlg.h"
#include "lib/settings/CFileHelper.h"
#include "lib/settings/CHqvFile.h"
#include "lib/settings/CParamFile.h"
#include "lib/settings/CSetFile.h"
#include "lib/settings/CUserFile.h"
#include "platform/core/Text.h"
#include "resources/MendraDialogStrings.h"
#include "resources/MendraEditorStrings.h"
#include "resources/MendraInfoStrings.h"
#include "resources/MendraLoginStrings.h"
#include "resources/SharedStrings.h"
#include "resources/dialogs/MendraInfoDialogs.h"

namespace {

// Block 7 travels in the parameter record as eight little-endian reals.
float ReadFloat(const uint8_t* p) {
    // The bytes are put together by shifting, so the result does not depend on the byte order of
    // the machine. The bytes 00 00 80 3F give 0x3F800000, which is 1.0. The copy through memcpy
    // moves the bits into a float without breaking the aliasing rules.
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
    table.AddBlock(res::MendraLoginStrings());
    table.AddBlock(res::MendraEditorStrings());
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
    // Without a repair object from the caller the control makes and owns one; m_pRepair is valid
    // either way. The lambda reads m_szAppPath at the time of the call, so a path set by a later
    // login is the one used. A repair object passed in stays the caller's and must outlive its use
    // here.
    if (m_pRepair == nullptr) {
        m_pOwnRepair = std::make_unique<CMendraFileRepair>(ui, [this] { return m_szAppPath; });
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
    // CurrentDefinition decodes the probe definition out of m_CurrentParams, so the defaults must
    // already have been copied there.
    m_QuickInfo.m_B3 = CurrentDefinition();
    m_QuickInfo.m_B4 = {p.fLAR,      p.fFlow,     p.iControlC, p.iControlH,
                        p.iControlT, p.iControlP, p.iCType,    p.iHType};
    m_QuickInfo.m_B5 = {p.fLowC,  p.fLowH,  p.fHighC,  p.fHighH,
                        p.fCDiff, p.fHDiff, p.fCalCO2, p.fCalH2O};
    // Each factor takes four bytes of the record: factor 0 is read from bytes 0 to 3, factor 3
    // from bytes 12 to 15.
    for (size_t i = 0; i < m_QuickInfo.m_B7.factors.size(); ++i) {
        m_QuickInfo.m_B7.factors[i] = ReadFloat(p.reserved524.data() + i * 4);
    }
    // The default parameters have nothing to offer for block 8, so it starts out zeroed.
    m_QuickInfo.m_B8 = {};

    int analyserPort = 0;
    int addOnPort = 0;
    CUserFile::GetDefaultComPorts(analyserPort, addOnPort);
    m_iComPort = static_cast<int16_t>(analyserPort);
    m_iPluginPort = static_cast<int16_t>(addOnPort);
}

CMendraCtrl::~CMendraCtrl() {
    // A dialog may still be inside its modal loop when the control goes away, and these dialogs
    // were given a reference to it. Each one still running is therefore ended as cancelled. The
    // settings editor is also marked as no longer in use, whether or not its loop is running.
    if (m_pSettingsEditor) {
        m_pSettingsEditor->m_bInUse = 0;
        if (m_pSettingsEditor->IsModalRunning()) {
            m_pSettingsEditor->EndDialog(platform::IDCANCEL);
        }
    }
    if (m_pConfirmDlg && m_pConfirmDlg->IsModalRunning()) {
        m_pConfirmDlg->EndDialog(platform::IDCANCEL);
    }
    if (m_QuickInfo.IsModalRunning()) {
        m_QuickInfo.EndDialog(platform::IDCANCEL);
    }
}

ProbeDefinition CMendraCtrl::CurrentDefinition() const {
    return ProbeDefinition::Read(m_CurrentParams.probeDefinition.data());
}

void CMendraCtrl::SetCurrentParams(const ParamSet& params) {
    m_CurrentParams = params;
    // The quick information holds its own decoded copy of the probe definition, so it has to
    // follow every change of the parameters. Its other blocks are left as they are.
    m_QuickInfo.m_B3 = CurrentDefinition();
}

// Properties.

void CMendraCtrl::SetMemoryOK(int newValue) {
    // The property setters store the value and raise the modified flag. Members such as
    // SetCurrentSet and RunLogin write the same kind of fields directly and leave the flag alone.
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
    // A confirmation dialog waiting in DoConnectionConfirmation has lost its purpose once the
    // connection stands, so it is told to close. Clearing the flag does not touch the dialog.
    if (newValue != 0 && m_pConfirmDlg && m_pConfirmDlg->IsModalRunning()) {
        m_pConfirmDlg->CloseOnConnect();
    }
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
    // The user file is loaded before it is saved so that its other contents are kept. When it
    // can't be loaded, the new value stays in the property alone.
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

// Login; the editor runs live beside the control, in their own file.

int CMendraCtrl::DoUserLogin(const std::string& szPelnoUserList) {
    return RunLogin(szPelnoUserList, 0);
}

int CMendraCtrl::DoUserLoginEx(const std::string& szPelnoUserList, int16_t a_AutoLogin) {
    return RunLogin(szPelnoUserList, a_AutoLogin != 0 ? 1 : 0);
}

int CMendraCtrl::DoPreferences(const std::string& szUserFileName, int16_t iMode) {
    return RunPreferences(szUserFileName, iMode, m_iPluginType);
}

int16_t CMendraCtrl::DoConnectionConfirmation(int16_t iComPort, int16_t iError,
                                              int16_t bPluginError, int16_t iPluginPort,
                                              int16_t iPluginError) {
    constexpr int16_t kNothingToDo = 500;
    // The dialog is kept in a member while it runs, so that a second call arriving during the
    // modal loop, or SetPelnoConnected, can reach it.
    if (!m_pConfirmDlg) {
        m_pConfirmDlg = std::make_unique<ConfirmConnectDlg>(*this);
    }
    if (bPluginError == 0) {
        m_pConfirmDlg->SetPortError(iComPort, iError);
    } else {
        m_pConfirmDlg->SetAddOnError(m_iPluginType, iPluginPort, iPluginError);
    }
    // A dialog already on screen takes the new error and stays the one the
    // first caller waits for.
    if (m_pConfirmDlg->IsWindow()) {
        m_pConfirmDlg->UpdateTexts();
        return kNothingToDo;
    }
    // This blocks until the dialog closes. The result is copied out before the dialog is
    // destroyed, and the next call builds a new one.
    const int result = m_pConfirmDlg->DoModal();
    m_pConfirmDlg.reset();
    switch (result) {
        case ConfirmConnectDlg::kWorkOffline:
        case ConfirmConnectDlg::kRetryAnalyser:
        case ConfirmConnectDlg::kRetryAddOn:
        case ConfirmConnectDlg::kContinueWithout:
        case ConfirmConnectDlg::kConnected:
            return static_cast<int16_t>(result);
        case ConfirmConnectDlg::kComPortAnalyser:
        case ConfirmConnectDlg::kComPortAddOn: {
            // RunPreferences overwrites both port members on OK, so the old values must be taken
            // first to see which one the user changed.
            const int16_t analyserPort = m_iComPort;
            const int16_t addOnPort = m_iPluginPort;
            if (RunPreferences(m_szUserFileName, 0, m_iPluginType) != 1) {
                return kNothingToDo;
            }
            // The add-on answer is given only when an add-on is present and its port alone
            // changed. Starting from ports 3 and 4, a change to 3 and 5 returns kComPortAddOn,
            // while 6 and 5 returns kComPortAnalyser. Accepting the preferences with both ports
            // unchanged also returns kComPortAnalyser.
            if (m_iComPort != analyserPort || m_iPluginType == 0 || m_iPluginPort == addOnPort) {
                return ConfirmConnectDlg::kComPortAnalyser;
            }
            return ConfirmConnectDlg::kComPortAddOn;
        }
        // Any other way of closing the dialog, cancelling included, counts as nothing to do.
        default:
            return kNothingToDo;
    }
}

int CMendraCtrl::DoSplash() {
    CLoginSplashDlg dlg(*this);
    return dlg.DoModal() == CLoginSplashDlg::kLogin ? 1 : 0;
}

int CMendraCtrl::DoInternalRecordingOptions() {
    // The dialog object is made on first use and kept, so its inputs are set again below on each
    // call; otherwise it would show the state of the last run.
    if (!m_pInternalRecording) {
        m_pInternalRecording = std::make_unique<InternalRecordingDlg>(*this);
    }
    InternalRecordingDlg& dlg = *m_pInternalRecording;
    dlg.m_bConnected = m_PelnoConnected;
    dlg.m_iInterval = m_CurrentParams.iRecTimeStore;
    dlg.m_bMayAct = 1;
    dlg.m_HelpFile = GetHelpPath();
    const ReceivedBlock8& b8 = m_QuickInfo.m_B8;
    dlg.SetMemoryStatus(CheckMemory(b8.iCheckSum, b8.iRecPtr, b8.iFreeRec), b8.iFreeRec);
    // Leaving without OK drops the interval and the transfer request held in the dialog. An
    // interval already sent through SendInternalRecordingBLine1 stays stored.
    if (dlg.DoModal() != platform::IDOK) {
        return 0;
    }
    if (dlg.m_bModified == 1) {
        StoreRecordingInterval(dlg.m_iInterval);
    }
    if (dlg.m_bTransfer == 1) {
        m_events.DoStartDataDump();
    }
    return 1;
}

// Small members.

int CMendraCtrl::Recording(int16_t iRecording) {
    // Any nonzero value starts recording. Stopping also discards the prepared B3 text, so it can't
    // be carried into the next recording.
    if (iRecording != 0) {
        m_bRecording = 1;
    } else {
        m_bRecording = 0;
        m_szPreparedB3.clear();
    }
    return 1;
}

float CMendraCtrl::GetParameterValue(int16_t iParamIDX, float fErrVal) {
    // The values come from the current parameter set, not from the blocks the analyser reported.
    // An index without a case gives back the caller's fErrVal, so the caller should choose a value
    // that can't be mistaken for a real one.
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
    // The value -1 asks for the default help page; other numbers are passed on as the help context
    // unchanged.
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
    // Probe types outside 0 to 5 pass both tests. Type 4 with 0 connected gives kErrProbeMissing,
    // type 2 with 1 connected gives kErrProbeNotExpected, and type 4 with 1 is in order.
    if ((iB2ProbeType == 0 || iB2ProbeType == 1 || iB2ProbeType == 2) && iB2ProbeConnected == 1) {
        return kErrProbeNotExpected;
    }
    return kNoError;
}

int16_t CMendraCtrl::CheckPelnoProbeStatusCode(int16_t /*iB2ProbeType*/, int16_t iPelnoStatusCode) {
    // Here the analyser has already judged the probe, so its status code alone decides and the
    // probe type is not consulted.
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
    // Without a connection the line is dropped silently, and the caller gets no sign of it.
    if (m_PelnoConnected) {
        m_events.SetBLine1(szLine);
    }
}

void CMendraCtrl::SendInternalRecordingBLine1(int32_t iInterval) {
    // Leaving here also skips the storing below, so an interval that could not be sent does not
    // reach the parameters.
    if (!m_PelnoConnected) {
        return;
    }
    // The line carries the other settings of the block along with the interval, so they are filled
    // in from the current parameters and only the interval is new.
    const ParamSet& p = m_CurrentParams;
    FireSetBLine1(platform::Format(Str(30305).c_str(), p.iZType, p.iAVBit, p.iSampleFlow,
                                   p.iPumpMode, iInterval));
    // The analyser records at this interval from now on, whatever the
    // dialog ends with.
    StoreRecordingInterval(iInterval);
}

void CMendraCtrl::StoreRecordingInterval(int32_t iInterval) {
    const auto interval = static_cast<int16_t>(iInterval);
    // The copy in memory is updated first and keeps the new interval even when there is no
    // parameters file or its entry can't be loaded.
    m_CurrentParams.iRecTimeStore = interval;
    if (m_szParamFile.empty() || CFileHelper::FileExists(m_szParamFile, 0) != 1) {
        return;
    }
    // Only this field of the entry as the file holds it: edits of the entry
    // that were not saved stay unsaved.
    CParamFile file(GetHost(), m_clock);
    file.path = m_szParamFile;
    // Index and ID together name the entry that SetParamFile recorded. If the entry already holds
    // this interval, the file is not written again.
    if (file.Load(m_iParamIndex, m_iParamID, 0) != 1 || file.current.iRecTimeStore == interval) {
        return;
    }
    file.current.iRecTimeStore = interval;
    file.DoSave();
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
    // With bCallerValues at 0 the request is about the current add-on, so its file, ID and index
    // overwrite the caller's variables. If the type is not the current one, the method returns
    // without raising the event and leaves iResult untouched. With any other flag value the
    // caller's own values go to the host.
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
    // The host fills the text in through the event; if it puts nothing there, the caller gets an
    // empty string.
    std::string result;
    m_events.GetPluginLog(iPluginType, szPluginFile, iPluginID, iPluginIDX, result);
    return result;
}

void CMendraCtrl::ShowAboutInstrument() {
    if (!m_PelnoConnected) {
        GetHost().MessageBox(Str(288), m_ui.AppTitle(), platform::MB_OK);
        return;
    }
    // The figures are those held in block 8 of the quick information, which the constructor sets
    // to zero, together with the last instrument time.
    const ReceivedBlock8& b8 = m_QuickInfo.m_B8;
    AboutPelno(b8.iCheckSum, b8.iRecPtr, b8.iFreeRec, m_szInstrumentTime, b8.iSN, b8.iPLNType,
               b8.fPROMVER);
}

void CMendraCtrl::SetCurrentSet(const std::string& szFile, int16_t iIndex, int16_t iID) {
    // Only the members change here. The choice reaches the user file when SaveCurrentSetToUserFile
    // is called.
    m_szSetFileName = szFile;
    m_iSetIndex = iIndex;
    m_iSetID = iID;
}

void CMendraCtrl::SetParamFile(const std::string& szFile, int32_t iIndex, int32_t iID) {
    // These three name the entry that StoreRecordingInterval writes to, so they must match the
    // parameters in m_CurrentParams.
    m_szParamFile = szFile;
    m_iParamIndex = iIndex;
    m_iParamID = iID;
}

void CMendraCtrl::SetPlugin(int bFlag, const std::string& szFile, int16_t iIndex, int16_t iID) {
    // Everything is cleared first, so a flag other than 1 means no add-on and leaves nothing of
    // the previous one. The add-on's port is not part of this and keeps its value.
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
    // A user file that can't be loaded returns 0 before any member is touched, so the current set
    // stays in force.
    if (user.Load(szUserFile, 0) != 1) {
        return 0;
    }
    m_szSetFileName = user.m_SetFile;
    m_iSetIndex = static_cast<int16_t>(user.m_Block3.SetIndex);
    m_iSetID = static_cast<int16_t>(user.m_Block3.SetId);
    return 1;
}

// Login and the current parameter set.

int CMendraCtrl::RunLogin(const std::string& szListFolder, int bAutoLogin) {
    // The login state is dropped before the dialog opens, so cancelling leaves the control logged
    // out even if a user was logged in before.
    m_bLoggedIn = 0;
    const int32_t addOnBefore = m_iPluginType;
    // The folder becomes the application path at once, because the help path is built from it and
    // may be needed while the dialog is open. It stays in place after a cancelled login.
    m_szAppPath = szListFolder;
    UserLoginDlg dlg(*this, szListFolder, m_szAppPath);
    dlg.SetAutoLogin(bAutoLogin);
    if (dlg.DoModal() != platform::IDOK) {
        return 0;
    }
    m_szUserFileName = dlg.GetUserFile();
    m_szUserDir = dlg.GetUserDir();

    CUserFile user(GetHost(), m_clock);
    // The dialog only names the user file; its contents are read here. On failure the user's
    // names, folder and analyser port are cleared, so that later calls don't work with a file that
    // could not be read.
    if (user.Load(m_szUserFileName, 0) != 1) {
        GetHost().MessageBox("Failed to load User File.", m_ui.AppTitle(), platform::MB_OK);
        m_szUserFileName.clear();
        m_szUserDir.clear();
        m_szUserName.clear();
        m_iComPort = 0;
        return 0;
    }
    m_iComPort = user.m_Block1.AnalyserPort;
    m_iPluginPort = user.m_Block1.AddOnPort;
    m_szUserEmail = user.m_Block1.Email;
    m_szExportFile = user.m_ExportFile;
    m_szSetFileName = user.m_SetFile;
    m_iSetIndex = static_cast<int16_t>(user.m_Block3.SetIndex);
    m_iSetID = static_cast<int16_t>(user.m_Block3.SetId);
    m_szUserName = dlg.GetUserName();

    CSetFile set(GetHost(), m_clock);
    if (set.GetDetails(m_szSetFileName, m_iSetIndex, m_iSetID, 0, 1) != 1) {
        GetHost().MessageBox("Failed to load Settings File", m_ui.AppTitle(), platform::MB_OK);
        return 0;
    }
    // The settings file may report a path of its own, which then replaces the one from the user
    // file. An empty path keeps the old name.
    if (!set.m_Path.empty()) {
        m_szSetFileName = set.m_Path;
    }
    // Index and ID are taken back from the loaded set, so the members describe the set actually in
    // use and not merely the one asked for.
    m_iSetIndex = static_cast<int16_t>(set.m_Set.Index);
    m_iSetID = static_cast<int16_t>(set.m_Set.Id);
    if (LoadParameterSet(set.m_Set.Params.Path, set.m_Set.Params.Index, set.m_Set.Params.Id,
                         addOnBefore, nullptr) != 1) {
        return 0;
    }
    // Reached only after the user file, the set and its parameters have all loaded.
    m_bLoggedIn = 1;
    return 1;
}

int CMendraCtrl::LoadParameterSet(const std::string& szFile, int32_t iIndex, int32_t iID,
                                  int32_t reference, int* pChanged) {
    CParamFile params(GetHost(), m_clock);
    params.path = szFile;
    // A failure returns before anything is stored, so the previous parameters and add-on remain
    // current.
    if (params.LoadOrDefault(iIndex, iID, 0, 1) != 1) {
        GetHost().MessageBox("Failed to load ParametersFile", m_ui.AppTitle(), platform::MB_OK);
        return 0;
    }
    SetCurrentParams(params.current);
    // The index and ID come from the loaded entry rather than from the arguments, so a later save
    // addresses the entry that is in force.
    SetParamFile(szFile, params.current.index, params.current.id);
    m_iPluginType = static_cast<int16_t>(params.current.addOnType);
    // The add-on belongs to the parameter set. With type 0 its file, ID and index are cleared, so
    // none of them survives from the set before.
    if (m_iPluginType != 0) {
        m_szPluginFileName = params.current.addOnFile.Get();
        m_iPluginID = static_cast<int16_t>(params.current.addOnId);
        m_iPluginIndex = static_cast<int16_t>(params.current.addOnIndex);
    } else {
        m_szPluginFileName.clear();
        m_iPluginID = 0;
        m_iPluginIndex = 0;
    }
    if (m_iPluginID != reference && pChanged != nullptr) {
        *pChanged = 1;
    }
    return 1;
}

int CMendraCtrl::RunPreferences(const std::string& szUserFile, int iMode, int iAddOnType) {
    // A missing user file or a mode other than 0 returns 0 without opening the dialog, the same
    // answer as a cancelled one.
    if (CFileHelper::FileExists(szUserFile, 0) != 1 || iMode != 0) {
        return 0;
    }
    Preferences dlg(*this);
    dlg.SetUserFile(szUserFile);
    dlg.SetHelpFile(GetHelpPath());
    dlg.SetAddOn(iAddOnType, iAddOnType != 0 ? 1 : 0);
    if (dlg.DoModal() != platform::IDOK) {
        return 0;
    }
    // The accepted ports are copied into the members, where DoConnectionConfirmation compares them
    // with the earlier values.
    m_iComPort = static_cast<int16_t>(dlg.GetAnalyserPort());
    m_iPluginPort = static_cast<int16_t>(dlg.GetAddOnPort());
    return 1;
}

int CMendraCtrl::SaveCurrentSetToUserFile() {
    CUserFile user(GetHost(), m_clock);
    // Loading first keeps the rest of the user file as it is; only the reference to the set is
    // replaced. A return of 0 means the file could not be loaded, otherwise the result is that of
    // the save.
    if (user.Load(m_szUserFileName, 0) != 1) {
        return 0;
    }
    // The ID goes before the index here, the reverse of the order in SetCurrentSet.
    user.SetSetFile(m_szSetFileName, m_iSetID, m_iSetIndex);
    return user.DoSave(m_szUserFileName);
}
