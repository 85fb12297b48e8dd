#pragma once

#include <cstdint>
#include <string>

// Events of the soil respiration chamber control. The main window implements the sink; the
// control calls it synchronously, so the handler has run when the call returns. Out-parameters
// are references that the control presets before it fires.
class _DBrevikEvents {
public:
    virtual ~_DBrevikEvents() = default;

    virtual void AlarmLine(int16_t iHigh) = 0;  // 1
    virtual void ForceZero() = 0;               // 2
    virtual void RequestTreatmentEditor(const std::string& szTrtFile, int16_t iIDX,
                                        int16_t iID) = 0;  // 3
    virtual void GkqCycle(int16_t iStart) = 0;             // 4
    virtual void GetQuickCheck(int16_t iFileType, std::string& szTabrixName, int32_t& iResult,
                               int32_t& iFileChanged, int16_t iEditorType,
                               int16_t iEditorSpecific) = 0;  // 5
};

// Dispatch interface of the soil respiration chamber control. The comment after each member is
// its dispatch identifier; properties are Get/Set pairs. BOOL results and flags are int (TRUE
// 1).
class _DBrevik {
public:
    virtual ~_DBrevik() = default;

    virtual std::string GetSzAppPath() = 0;                      // 1
    virtual void SetSzAppPath(const std::string& newValue) = 0;  // 1
    virtual int GetPelnoConnected() = 0;                         // 2
    virtual void SetPelnoConnected(int newValue) = 0;            // 2
    virtual std::string GetSzUserDir() = 0;                      // 3
    virtual void SetSzUserDir(const std::string& newValue) = 0;  // 3
    virtual void GetTime(int16_t iDay, int16_t iMonth, int16_t iHour, int16_t iMin,
                         int16_t iSec) = 0;  // 4
    virtual void GkqValues(int16_t iProbeType, float fRCO2, float fRMB, float fPAR, float fTC,
                           float fATMP, int16_t iSC) = 0;                                   // 5
    virtual void PelnoMode(int16_t iMode) = 0;                                              // 6
    virtual void SetFileInfo(const std::string& szSetFile, int16_t iIDX, int16_t iID) = 0;  // 7
    virtual void ProbeMode(int16_t iProbeMode) = 0;                                         // 8
    virtual int PelnoInfoGeneral(int16_t iPlnType, int16_t iSN, float fPromVer, int16_t iDataFreq,
                                 const std::string& szUserName,
                                 const std::string& szEmail) = 0;                          // 9
    virtual int EnterGKQMode(int16_t iEnter) = 0;                                          // 10
    virtual void NewTrtInfo(const std::string& szTrtFile, int16_t iIDX, int16_t iID) = 0;  // 11
    virtual int GkqRecordOptionsForSet(const std::string& szSetFile, int16_t iIDX,
                                       int16_t iID) = 0;  // 12
    virtual void GetHelp(int16_t iMode) = 0;              // 13
    virtual void AboutBox() = 0;                          // -552
};
