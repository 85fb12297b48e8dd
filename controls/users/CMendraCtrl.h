#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "controls/users/IMendraFileRepair.h"
#include "controls/users/QuickInfo.h"
#include "controls/users/_DMendra.h"
#include "lib/settings/CFileHelper.h"
#include "lib/settings/CParamFile.h"
#include "platform/core/Clock.h"
#include "platform/ui/Ui.h"
#include "resources/StringTable.h"

class CGraphPrefsDlg;
class CRecordFile;
class ConfirmConnectDlg;
class InternalRecordingDlg;
class SettingsEditor;

// The users, parameters and settings control. It keeps who is logged in,
// the current settings and parameter sets, and the blocks the analyser
// reported; it formats the parameter-block lines sent to the analyser and
// writes the header lines of each new data-file session. It has no face of
// its own at run time: everything it shows is a modal dialog.
class CMendraCtrl : public _DMendra {
public:
    // OnError codes.
    static constexpr int16_t kNoError = -1000;
    static constexpr int16_t kErrMemoryReset = 1005;
    static constexpr int16_t kErrProbeNotExpected = 1006;
    static constexpr int16_t kErrProbeMissing = 1007;
    static constexpr int16_t kErrControlValues = 1100;
    static constexpr int16_t kErrLedFirmware = 6000;
    // The analyser's record memory: 1023 records of 32 bytes and a checksum
    // that says the memory is intact.
    static constexpr int32_t kMemoryChecksum = 123456;
    static constexpr int kMemoryRecords = 1023;
    static constexpr int kRecordBytes = 32;
    // Oldest firmware that drives an LED(AB) light unit.
    static constexpr float kLedAbFirmware = 1.78f;
    static constexpr int kLightLedAb = 3;
    static constexpr int kClosedSystemChamber = 5;
    static constexpr int kPluginFluorescence = 1;
    static constexpr int kHelpDefaultContext = 10000;
    static constexpr int kAboutPelnoHelp = 10121;
    static constexpr int kAboutProgramHelp = 10004;

    // Builds the parameters log text of a set in place of the parameters
    // editor, which builds it when none is set: control, set, parameter-set
    // index and id.
    using ParamLogBuilder =
        std::function<std::string(CMendraCtrl&, const ParamSet&, int32_t, int32_t)>;

    // Without a repair library, files that fail to load are reported as not
    // repairable.
    CMendraCtrl(_DMendraEvents& events, platform::Ui& ui,
                const platform::Clock& clock = CFileHelper::SystemClock(),
                IMendraFileRepair* repair = nullptr);
    CMendraCtrl(const CMendraCtrl&) = delete;
    CMendraCtrl& operator=(const CMendraCtrl&) = delete;
    ~CMendraCtrl() override;

    // Properties.
    int GetMemoryOK() override { return m_memoryOK; }
    void SetMemoryOK(int newValue) override;
    std::string GetSzAppPath() override { return m_szAppPath; }
    void SetSzAppPath(const std::string& newValue) override;
    int GetPelnoConnected() override { return m_PelnoConnected; }
    void SetPelnoConnected(int newValue) override;
    std::string GetSzUserDir() override { return m_szUserDir; }
    void SetSzUserDir(const std::string& newValue) override;
    int16_t GetIComPort() override { return m_iComPort; }
    void SetIComPort(int16_t newValue) override;
    std::string GetSzUserName() override { return m_szUserName; }
    void SetSzUserName(const std::string& newValue) override;
    std::string GetSzUserFileName() override { return m_szUserFileName; }
    void SetSzUserFileName(const std::string& newValue) override;
    std::string GetSzSetFileName() override { return m_szSetFileName; }
    void SetSzSetFileName(const std::string& newValue) override;
    int16_t GetISetIndex() override { return m_iSetIndex; }
    void SetISetIndex(int16_t newValue) override;
    int16_t GetISetID() override { return m_iSetID; }
    void SetISetID(int16_t newValue) override;
    std::string GetSzUserEmail() override { return m_szUserEmail; }
    void SetSzUserEmail(const std::string& newValue) override;
    std::string GetSzExportFile() override { return m_szExportFile; }
    void SetSzExportFile(const std::string& newValue) override;
    int16_t GetIPluginType() override { return m_iPluginType; }
    void SetIPluginType(int16_t newValue) override;
    int16_t GetIPluginID() override { return m_iPluginID; }
    void SetIPluginID(int16_t newValue) override;
    int16_t GetIPluginIndex() override { return m_iPluginIndex; }
    void SetIPluginIndex(int16_t newValue) override;
    std::string GetSzPluginFileName() override { return m_szPluginFileName; }
    void SetSzPluginFileName(const std::string& newValue) override;
    int16_t GetIPluginPort() override { return m_iPluginPort; }
    void SetIPluginPort(int16_t newValue) override;

    // About dialogs and the received blocks.
    int AboutPelnoApp(const std::string& szAppName, const std::string& szDescription,
                      int16_t iMajVer, int16_t iMinVer, int16_t iBetaVer) override;
    int AboutPelno(int32_t iCheckSum, int32_t iRecPtr, int16_t iFreeRec,
                   const std::string& szPelnoTime, int16_t iPLNSN, int16_t iPLNType,
                   float fEpromVer) override;
    void QInfoB1(int16_t iZType, int16_t iAVBit, int16_t iSampleFlow, int16_t iPumpMode,
                 int16_t iRecTimeStore) override;
    void DoQuickInfo() override;
    void QInfoB3(float fDeltaCool, float fMaxCool, float fMaxQ, float fRadX, float fFlowZero,
                 float fFlowX, float fPARX) override;
    void QInfoB4(float fLAR, float fFlow, float fControlC, float fControlH, float fControlT,
                 float fControlP, int16_t iCType, int16_t iHType) override;
    void QInfoB5(float fLowC, float fLowH, float fHighC, float fHighH, float fCDiff, float fHDiff,
                 float fCalCO2, float fCalH2O) override;
    void QInfoB8(int32_t iCheckSum, int32_t iRecPtr, int16_t iFreeRec, float fPROMVER, int16_t iSN,
                 int16_t iPLNType, int16_t iDATAFREQ) override;
    void QInfoB7(float fRSFACC, float fRSFACH, float fASFACC, float fASFACH, float fdefaultRSFACC,
                 float fdefaultRSFACH, float fdefaultASFACC, float fdefaultASFACH) override;
    void QInfoB2(int16_t iProbeType, int16_t iProbeConnected, int16_t iLTCal, float fTrans,
                 float fRB, int16_t iPARType, int16_t iLightType, float fRSFract) override;
    void ToOff(int16_t iReason) override;
    void PlnSysTime(const std::string& szPlnSysTime) override;
    void PelnoStatus(int16_t iPELNOMode, int16_t iRecordingIDX, int16_t iPluginState) override;

    // Editors, login and dialogs that later work fills in; until then they
    // report that nothing was done.
    int DoParametersEditors(int16_t iMode) override;
    int DoUserLogin(const std::string& szPelnoUserList) override;
    int DoUserLoginEx(const std::string& szPelnoUserList, int16_t a_AutoLogin) override;
    int DoSettingsEditor() override;
    int DoPreferences(const std::string& szUserFileName, int16_t iMode) override;
    int DoGraphPreferences(const std::string& szSetFileName, int16_t iIDX, int16_t iID,
                           int16_t iMode, int16_t iVarIDX) override;
    int16_t DoConnectionConfirmation(int16_t iComPort, int16_t iError, int16_t bPluginError,
                                     int16_t iPluginPort, int16_t iPluginError) override;
    int DoSplash() override;
    int DoInternalRecordingOptions() override;
    void DoRefreshSettingsEditor(int16_t iMode, const std::string& szFile, int16_t iIDX,
                                 int16_t iID) override;

    // Parameter-block lines.
    std::string GetNextBLine(int16_t iParamIDX) override;
    std::string FormatBLine2(int16_t iProbeType, int16_t iLTCal, float fTrans, float fRB,
                             int16_t iPARType, int16_t iLightType, float fRSFract) override;
    std::string FormatBLine4(float fLAR, float fFlow, int16_t iControlC, int16_t iControlH,
                             int16_t iControlT, int16_t iControlP, int16_t iCType,
                             int16_t iHType) override;
    std::string FormatRestorableBLine4(int16_t bSave, float fLAR, float fFlow, int16_t iControlC,
                                       int16_t iControlH, int16_t iControlT, int16_t iControlP,
                                       int16_t iCType, int16_t iHType) override;
    std::string FormatBLine6(int16_t iDay, int16_t iMonth, int16_t i2DigitYear, int16_t iHour,
                             int16_t iMin) override;
    int PrepareB3ForRecording(int16_t iLightType) override;
    float GetTransForRecording(int16_t iLightType) override;
    std::string GetPreparedB3ForRecording() override { return m_szPreparedB3; }

    // Data-file header lines and log details.
    int WriteFileHeaderInfo(const std::string& szTabrixName, int16_t iMode) override;
    int WriteControlValues() override;
    int WriteControlValuesB2() override;
    int WriteSystemSettings() override;
    int DoPlaceHolderRecording(int16_t iModeReason) override;
    int16_t WritePluginFileHeaderInfo(const std::string& szTabrixName, int16_t iPluginType,
                                      const std::string& szPluginInfo, int16_t iMode) override;
    int16_t SavePluginData(const std::string& szPluginData, int16_t iPluginType) override;
    int GetLogDetails(const std::string& szLogFile, int16_t iMode) override;

    // Small members.
    int Recording(int16_t iRecording) override;
    int UserLoggedIn() override { return m_bLoggedIn; }
    std::string GetParamFileName() override { return m_szParamFile; }
    int16_t GetParamIDX() override { return static_cast<int16_t>(m_iParamIndex); }
    int16_t GetParamID() override { return static_cast<int16_t>(m_iParamID); }
    void GetHelp(int16_t iContext) override { ShowHelp(iContext); }
    float GetParameterValue(int16_t iParamIDX, float fErrVal) override;
    int16_t PelnoProbeMode() override { return m_CurrentParams.iProbeType; }
    void DoParametersDetails() override;
    std::string GetHelpFileName(int16_t iHelpFile) override;
    int16_t CanLEDTune() override;
    int16_t CheckPelnoProbeStatus(int16_t iB2ProbeType, int16_t iB2ProbeConnected) override;
    int16_t CheckPelnoProbeStatusCode(int16_t iB2ProbeType, int16_t iPelnoStatusCode) override;
    void AboutBox() override;

    // Operations of the control's own dialogs.
    void FireSetBLine1(const std::string& szLine);
    void FireSetBLine6(const std::string& szLine);
    void FireStartParameterBlockTransfer(int16_t iLEDTuneRequired);
    void FireResetPelnoMemory();
    // Block 1 of the current parameter set with another internal recording
    // interval, sent at once (when connected); what the analyser now runs
    // becomes the set's interval (StoreRecordingInterval).
    void SendInternalRecordingBLine1(int32_t iInterval);
    // The internal recording interval goes into the current parameter set
    // and into its entry of the parameters file, so that the block 1 of the
    // next transfer (after a login or a new connection) keeps the analyser
    // recording as it was left.
    void StoreRecordingInterval(int32_t iInterval);
    void FireEnterOfflineWorkMode() { m_events.EnterOfflineWorkMode(); }
    void FireRequestDataUpdate() { m_events.RequestDataUpdate(); }
    void FireDoRecordOptionsForSet(const std::string& szSetFile, int16_t iSetIDX, int16_t iSetID,
                                   int16_t iPluginType, int16_t iPluginID, int16_t iPluginIDX,
                                   const std::string& szPluginFile);
    void FireDoGkqRecordOptionsForSet(const std::string& szSetFile, int16_t iIDX, int16_t iID);
    void FireRequestTreatmentEditor(const std::string& szTrtFile, int16_t iIDX, int16_t iID);
    void FireDoRequestResponseEditor(const std::string& szRspFile, int16_t iIDX, int16_t iID,
                                     int16_t iPluginType, int16_t iPluginIDX, int16_t iPluginID,
                                     const std::string& szPluginFile);
    void FireDoRequestBatchRespEditor(const std::string& szRsbFile, int16_t iPluginType,
                                      int16_t iPluginIDX, int16_t iPluginID,
                                      const std::string& szPluginFile);
    void FireDoEditPluginOptions(int16_t iPluginType, int16_t iEditOption, std::string& szFile,
                                 int32_t& iID, int32_t& iIDX, int32_t& iResult,
                                 const std::string& szUserDir, int bCallerValues);
    std::string QueryPluginLog(int16_t iPluginType, const std::string& szPluginFile,
                               int16_t iPluginID, int16_t iPluginIDX);
    void ShowAboutInstrument();
    std::string GetHelpPath() const;
    void ShowHelp(int iContext);
    void SetUserDir(const std::string& szText) { m_szUserDir = szText; }
    void SetUserFileName(const std::string& szText) { m_szUserFileName = szText; }
    void SetUserName(const std::string& szText) { m_szUserName = szText; }
    void SetUserEmail(const std::string& szText) { m_szUserEmail = szText; }
    std::string GetUserName() const { return m_szUserName; }
    std::string GetUserEmail() const { return m_szUserEmail; }
    void SetCurrentSet(const std::string& szFile, int16_t iIndex, int16_t iID);
    void SetParamFile(const std::string& szFile, int32_t iIndex, int32_t iID);
    void SetPlugin(int bFlag, const std::string& szFile, int16_t iIndex, int16_t iID);
    int TakeUserSet(const std::string& szUserFile);

    // 1 when the checksum says the memory is intact and the record pointer
    // agrees with the free records.
    static int CheckMemory(int32_t iCheckSum, int32_t iRecPtr, int16_t iFreeRec);

    // State for the control's own parts and its tests.
    const ParamSet& GetCurrentParams() const { return m_CurrentParams; }
    // A parameter set has been loaded: it becomes the one in force.
    void SetCurrentParams(const ParamSet& params);
    void SetParamLogBuilder(ParamLogBuilder builder) { m_paramLogBuilder = std::move(builder); }
    int IsRecording() const { return m_bRecording; }
    const std::string& GetDataFileName() const { return m_szDataFileName; }
    const std::string& GetInstrumentTime() const { return m_szInstrumentTime; }
    QuickInfo& GetQuickInfo() { return m_QuickInfo; }
    const res::StringTable& Strings() const { return m_strings; }
    platform::Ui& GetUi() const { return m_ui; }
    platform::Host& GetHost() const { return m_ui.GetHost(); }
    IMendraFileRepair& GetFileRepair() { return *m_pRepair; }
    const platform::Clock& GetClock() const { return m_clock; }

    // Login and the current parameter set.
    int RunLogin(const std::string& szListFolder, int bAutoLogin);
    // 1 when the entry loaded and is in force; *pChanged is set when the
    // add-on id differs from reference.
    int LoadParameterSet(const std::string& szFile, int32_t iIndex, int32_t iID, int32_t reference,
                         int* pChanged);
    // The preferences of a user file; TRUE after OK with the ports taken.
    int RunPreferences(const std::string& szUserFile, int iMode, int iAddOnType);
    // Keeps the current set in the user file; the file is written only when
    // it loaded, so that a damaged one is never replaced by defaults.
    int SaveCurrentSetToUserFile();
    // The editor runs: 1 (IDOK) after the parameters editor took its set and
    // entry, its result otherwise (2 when the entry it chose cannot load).
    int RunParametersEditor(int iMode);
    // TRUE when the settings editor ended with OK and its set is in force;
    // FALSE at once while another run goes on.
    int RunSettingsEditor(int bTransferAllowed);
    // Fills the graph preferences' add-on variables from the add-on (type 1
    // only); 0 for type 1, otherwise type - 1.
    int QueryPluginGraphParams(int16_t iPluginType, CGraphPrefsDlg& prefs);
    // The settings editor while one exists, else nullptr.
    SettingsEditor* GetSettingsEditor() const { return m_pSettingsEditor.get(); }
    // The connection confirmation while it runs, else nullptr.
    ConfirmConnectDlg* GetConfirmDialog() const { return m_pConfirmDlg.get(); }
    // The internal recording dialog once it has been run, else nullptr.
    InternalRecordingDlg* GetInternalRecordingDialog() const { return m_pInternalRecording.get(); }

private:
    const std::string& Str(uint32_t id) const { return m_strings.Get(id); }
    void SetModifiedFlag() { m_bModified = 1; }
    ProbeDefinition CurrentDefinition() const;
    std::string FormatBLine3(const ProbeDefinition& d) const;
    // One open-write-close cycle on the data file: every text must be
    // written for a 1.
    int AppendToDataFile(std::initializer_list<std::string> lines);
    static int WriteAll(CRecordFile& file, std::initializer_list<std::string> lines);
    std::string GeneralLine() const;
    std::string ProbeInfoLines() const;
    std::string ControlB4Line() const;
    std::string ControlB2Line() const;

    _DMendraEvents& m_events;
    platform::Ui& m_ui;
    const platform::Clock& m_clock;
    std::unique_ptr<IMendraFileRepair> m_pOwnRepair;
    std::unique_ptr<ConfirmConnectDlg> m_pConfirmDlg;
    std::unique_ptr<SettingsEditor> m_pSettingsEditor;
    std::unique_ptr<InternalRecordingDlg> m_pInternalRecording;
    IMendraFileRepair* m_pRepair = nullptr;
    res::StringTable m_strings;
    ParamLogBuilder m_paramLogBuilder;
    int m_bModified = 0;

    // In the order of the control's state.
    ParamSet m_CurrentParams;
    int m_memoryOK = 0;
    std::string m_szAppPath;
    int m_PelnoConnected = 0;
    std::string m_szUserDir;
    int16_t m_iComPort = 0;
    std::string m_szUserName;
    std::string m_szUserFileName;
    std::string m_szSetFileName;
    int16_t m_iSetIndex = 0;
    int16_t m_iSetID = 0;
    std::string m_szUserEmail;
    std::string m_szExportFile;
    int16_t m_iPluginType = 0;
    int16_t m_iPluginID = 0;
    int16_t m_iPluginIndex = 0;
    std::string m_szPluginFileName;
    int16_t m_iPluginPort = 0;
    std::string m_szInstrumentTime;
    QuickInfo m_QuickInfo;
    std::string m_szParamFile;
    std::string m_szPreparedB3;
    int m_bLoggedIn = 0;
    int m_bRecording = 0;
    std::string m_szDataFileName;
    int32_t m_iParamIndex = 0;
    int32_t m_iParamID = 0;
    int m_bSavedB4 = 0;
    ReceivedBlock4 m_SavedB4;
};
