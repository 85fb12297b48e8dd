#pragma once

#include <cstdint>
#include <string>

// The status display control's interface comes with that control. Until it
// is in the tree, this stand-in carries the members the main window uses, so
// the main window builds with or without the control.
#if __has_include("controls/status/_DVardle.h")
#include "controls/status/_DVardle.h"
#else
// Events of the status display control. The main window implements the sink; the control calls
// it synchronously, so the handler has run when the call returns. Out-parameters are
// references that the control presets before it fires.
class _DVardleEvents {
public:
    virtual ~_DVardleEvents() = default;

    virtual void OnBatteryTimeOutDisabled(int16_t iSecondsLeft) = 0;           // 1
    virtual void GetHelp(int16_t iContext) = 0;                                // 2
    virtual void CheckBatteryShutDown() = 0;                                   // 3
    virtual void ShutDown() = 0;                                               // 4
    virtual void Stop() = 0;                                                   // 5
    virtual void BatteryStatusChange(int16_t iIDX, float fVal) = 0;            // 6
    virtual void GetLogInfo(const std::string& szLogFile, int16_t iMode) = 0;  // 7
};

// Dispatch interface of the status display control. The comment after each member is its
// dispatch identifier; properties are Get/Set pairs. BOOL results and flags are int (TRUE 1).
class _DVardle {
public:
    virtual ~_DVardle() = default;

    virtual std::string GetSzAppPath() = 0;                      // 1
    virtual void SetSzAppPath(const std::string& newValue) = 0;  // 1
    virtual int GetPelnoConnected() = 0;                         // 3
    virtual void SetPelnoConnected(int newValue) = 0;            // 3
    virtual int GetBatteryStatus(int16_t iCurrentBat, float fLeftBat, float fRightBat,
                                 float fTimeRemaining) = 0;                 // 4
    virtual void ZeroDiffBal(int16_t iMode, int16_t iCount) = 0;            // 5
    virtual void WarmUp(float fTemperature) = 0;                            // 6
    virtual void DoMessage(const std::string& szMessage) = 0;               // 7
    virtual void Mode(int16_t iMode) = 0;                                   // 8
    virtual int StartBatteryTimeOutDisable() = 0;                           // 9
    virtual int EndBatteryTimeOutDisable() = 0;                             // 10
    virtual void SetWidth(int16_t iWidth) = 0;                              // 11
    virtual int StatusMode(int16_t iStatusMode) = 0;                        // 12
    virtual int ErrorMode(int16_t iEC) = 0;                                 // 13
    virtual int StatusCode(int16_t iSC) = 0;                                // 14
    virtual int PelnoStatus(int16_t iSC, int16_t iEC, int16_t iMode) = 0;   // 15
    virtual void ToOff(int16_t iReason) = 0;                                // 16
    virtual void DisplayUserName(const std::string& szUserName) = 0;        // 17
    virtual void ShowErrWarnings(int16_t iMode) = 0;                        // 18
    virtual float GetPCBatteryProperties(int16_t iIDX, float fErrVal) = 0;  // 19
    virtual void DoShowBatteryStatus() = 0;                                 // 20
    virtual void DoMessageBox(int16_t iMsgID) = 0;                          // 21
    virtual void SetUserDetails(const std::string& szUserDir, const std::string& szUserName,
                                const std::string& szUserEmail) = 0;  // 22
    virtual int16_t GetPreferredHeight() = 0;                         // 23
};
#endif
