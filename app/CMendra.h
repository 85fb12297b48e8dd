/*
 * Holds the control behind the _DMendra interface and lets the rest of the program call it through
 * plain C++ types. The proxy starts empty; Attach hands it a control, the forwarding members can
 * then reach it, and Detach destroys it again. The one piece of state declared here is the owning
 * pointer, and presence is judged from that pointer alone. CControlSite supplies the base through
 * which the presence question can be asked without knowing the control's interface.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/CControlSite.h"
#include "controls/users/_DMendra.h"

// The main window's proxy of the users, parameters and settings control: it owns the control,
// keeps its place in the main dialog and forwards each member to the dispatch interface.
// Without a control every member returns its failure value (FALSE, 0, an empty text, or the
// error value the caller passes).
class CMendra : public CControlSite {
public:
    // A new proxy has a null control_, so IsPresent is false until Attach receives a non-null
    // pointer.
    CMendra() = default;

    // Takes ownership by move, so the caller's pointer is null afterwards. A control held before
    // is destroyed by the assignment, and raw pointers obtained from GetControl before that
    // dangle. Passing null leaves the proxy empty, as Detach does.
    void Attach(std::unique_ptr<_DMendra> control) { control_ = std::move(control); }
    // Destroys the control right away, because control_ is its sole owner. The pointer is already
    // null while the control's destructor runs, so a call back into IsPresent at that moment gives
    // false. A second Detach does nothing.
    void Detach() { control_.reset(); }
    // Lends the pointer without giving up ownership: callers must not delete it, must expect null,
    // and must not keep it past the next Attach or Detach.
    _DMendra* GetControl() const { return control_.get(); }
    // Tells whether a control is held, not whether it is in a usable state.
    bool IsPresent() const override { return control_ != nullptr; }

    void SetSzAppPath(const std::string& newValue);
    void SetPelnoConnected(int newValue);
    // Texts are returned by value, so the caller's copy stays valid after Detach. An empty text
    // may simply mean there is no control; IsPresent tells the two cases apart.
    std::string GetSzUserDir();
    int16_t GetIComPort();
    std::string GetSzUserName();
    std::string GetSzUserFileName();
    std::string GetSzSetFileName();
    void SetSzSetFileName(const std::string& newValue);
    int16_t GetISetIndex();
    // The parameter is 16 bits wide and a wider argument is narrowed at the call without an error:
    // 40000 would arrive as -25536.
    void SetISetIndex(int16_t newValue);
    int16_t GetISetID();
    void SetISetID(int16_t newValue);
    std::string GetSzUserEmail();
    std::string GetSzExportFile();
    void SetSzExportFile(const std::string& newValue);
    int16_t GetIPluginType();
    int16_t GetIPluginID();
    int16_t GetIPluginIndex();
    std::string GetSzPluginFileName();
    int16_t GetIPluginPort();
    int AboutPelnoApp(const std::string& szAppName, const std::string& szDescription,
                      int16_t iMajVer, int16_t iMinVer, int16_t iBetaVer);
    int AboutPelno(int32_t iCheckSum, int32_t iRecPtr, int16_t iFreeRec,
                   const std::string& szPelnoTime, int16_t iPLNSN, int16_t iPLNType,
                   float fEpromVer);
    void QInfoB1(int16_t iZType, int16_t iAVBit, int16_t iSampleFlow, int16_t iPumpMode,
                 int16_t iRecTimeStore);
    void DoQuickInfo();
    void QInfoB3(float fDeltaCool, float fMaxCool, float fMaxQ, float fRadX, float fFlowZero,
                 float fFlowX, float fPARX);
    void QInfoB4(float fLAR, float fFlow, float fControlC, float fControlH, float fControlT,
                 float fControlP, int16_t iCType, int16_t iHType);
    void QInfoB5(float fLowC, float fLowH, float fHighC, float fHighH, float fCDiff, float fHDiff,
                 float fCalCO2, float fCalH2O);
    void QInfoB8(int32_t iCheckSum, int32_t iRecPtr, int16_t iFreeRec, float fPROMVER, int16_t iSN,
                 int16_t iPLNType, int16_t iDATAFREQ);
    void QInfoB7(float fRSFACC, float fRSFACH, float fASFACC, float fASFACH, float fdefaultRSFACC,
                 float fdefaultRSFACH, float fdefaultASFACC, float fdefaultASFACH);
    int DoParametersEditors(int16_t iMode);
    int DoUserLogin(const std::string& szPelnoUserList);
    std::string GetNextBLine(int16_t iParamIDX);
    void ToOff(int16_t iReason);
    int WriteFileHeaderInfo(const std::string& szTabrixName, int16_t iMode);
    int WriteControlValues();
    int Recording(int16_t iRecording);
    int WriteSystemSettings();
    int DoPlaceHolderRecording(int16_t iModeReason);
    int DoSettingsEditor();
    int DoPreferences(const std::string& szUserFileName, int16_t iMode);
    int DoGraphPreferences(const std::string& szSetFileName, int16_t iIDX, int16_t iID,
                           int16_t iMode, int16_t iVarIDX);
    int UserLoggedIn();
    int16_t DoConnectionConfirmation(int16_t iComPort, int16_t iError, int16_t bPluginError,
                                     int16_t iPluginPort, int16_t iPluginError);
    void QInfoB2(int16_t iProbeType, int16_t iProbeConnected, int16_t iLTCal, float fTrans,
                 float fRB, int16_t iPARType, int16_t iLightType, float fRSFract);
    std::string GetParamFileName();
    int16_t GetParamIDX();
    void GetHelp(int16_t iContext);
    // fErrVal comes back when there is no control, so pass a number that cannot be a real
    // parameter value; otherwise the failure looks like a reading.
    float GetParameterValue(int16_t iParamIDX, float fErrVal);
    int DoInternalRecordingOptions();
    int WriteControlValuesB2();
    int16_t PelnoProbeMode();
    void DoRefreshSettingsEditor(int16_t iMode, const std::string& szFile, int16_t iIDX,
                                 int16_t iID);
    // Takes the arguments of QInfoB2 in the same order but without iProbeConnected. Copying a
    // QInfoB2 argument list shifts the values by one place.
    std::string FormatBLine2(int16_t iProbeType, int16_t iLTCal, float fTrans, float fRB,
                             int16_t iPARType, int16_t iLightType, float fRSFract);
    // The four control values are int16_t here but float in QInfoB4, so a float passed in loses
    // its fraction: 25.7 arrives as 25.
    std::string FormatBLine4(float fLAR, float fFlow, int16_t iControlC, int16_t iControlH,
                             int16_t iControlT, int16_t iControlP, int16_t iCType, int16_t iHType);
    int PrepareB3ForRecording(int16_t iLightType);
    std::string GetPreparedB3ForRecording();
    int16_t GetParamID();
    void DoParametersDetails();
    void PlnSysTime(const std::string& szPlnSysTime);
    int GetLogDetails(const std::string& szLogFile, int16_t iMode);
    int16_t SavePluginData(const std::string& szPluginData, int16_t iPluginType);
    int16_t CanLEDTune();
    int16_t WritePluginFileHeaderInfo(const std::string& szTabrixName, int16_t iPluginType,
                                      const std::string& szPluginInfo, int16_t iMode);
    // The list is that of FormatBLine4 with bSave put in front, which moves each of the other
    // arguments one place on.
    std::string FormatRestorableBLine4(int16_t bSave, float fLAR, float fFlow, int16_t iControlC,
                                       int16_t iControlH, int16_t iControlT, int16_t iControlP,
                                       int16_t iCType, int16_t iHType);
    // The order is day, month, year, hour, minute. The five share one type, so the compiler does
    // not notice two that are swapped.
    std::string FormatBLine6(int16_t iDay, int16_t iMonth, int16_t i2DigitYear, int16_t iHour,
                             int16_t iMin);
    int16_t CheckPelnoProbeStatus(int16_t iB2ProbeType, int16_t iB2ProbeConnected);
    int16_t CheckPelnoProbeStatusCode(int16_t iB2ProbeType, int16_t iPelnoStatusCode);
    void PelnoStatus(int16_t iPELNOMode, int16_t iRecordingIDX, int16_t iPluginState);
    int DoUserLoginEx(const std::string& szPelnoUserList, int16_t a_AutoLogin);

private:
    // Sole owner of the control, which is therefore destroyed together with the proxy. The
    // unique_ptr also makes the proxy non-copyable, so two proxies can never delete the same
    // control.
    std::unique_ptr<_DMendra> control_;
};
