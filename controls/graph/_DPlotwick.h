#pragma once

#include <cstdint>
#include <string>

// Events of the graph control. The main window implements the sink; the control calls it
// synchronously, so the handler has run when the call returns. Out-parameters are references
// that the control presets before it fires.
class _DPlotwickEvents {
public:
    virtual ~_DPlotwickEvents() = default;

    virtual void GraphModeToggled(int16_t iGraphMode) = 0;  // 1
    virtual void RequestGraphPreferences() = 0;             // 2
    virtual void NewGraphFont(int16_t iFontIDX) = 0;        // 3
    virtual void GetPluginGraphParams(int16_t iPluginType, int16_t& iVarIdx, int16_t& iMax,
                                      int16_t& iMin, int16_t& iDefaultMax, int16_t& iDefaultMin,
                                      std::string& szShort, std::string& szLong,
                                      std::string& szUnits) = 0;  // 4
};

// Dispatch interface of the graph control. The comment after each member is its dispatch
// identifier; properties are Get/Set pairs. BOOL results and flags are int (TRUE 1).
class _DPlotwick {
public:
    virtual ~_DPlotwick() = default;

    virtual std::string GetSzAppPath() = 0;                      // 1
    virtual void SetSzAppPath(const std::string& newValue) = 0;  // 1
    virtual void PelnoMode(int16_t iMode) = 0;                   // 2
    virtual void DataFrequency(float fDataFreq) = 0;             // 3
    virtual void RecordTaken(int16_t iType) = 0;                 // 4
    virtual void MeasuredVariables(float fCO2R, float fCO2D, float fH2OR, float fH2OD,
                                   float fPAR) = 0;  // 5
    virtual void CalculatedVariables(float fPN, float fCi, float fTrans, float fLeafTemp, float fGS,
                                     float fVPD) = 0;  // 6
    virtual int LoadSetGraphPref(const std::string& szSetFileName, int16_t iIndex, int16_t iID,
                                 int16_t iPluginType) = 0;                            // 7
    virtual void ResetGraph() = 0;                                                    // 8
    virtual void ToggleGraphMode() = 0;                                               // 9
    virtual int16_t GetGraphMode() = 0;                                               // 10
    virtual void GraphToDump(int16_t iExpectedTotal) = 0;                             // 11
    virtual void DumpComplete() = 0;                                                  // 12
    virtual void Refresh() = 0;                                                       // -550
    virtual void RecordingMode(int16_t iMode) = 0;                                    // 13
    virtual void DrawRecordBlockEnd(int16_t iType) = 0;                               // 14
    virtual void PluginVariables(int16_t iPluginType, float fVar1, float fVar2) = 0;  // 15
    virtual int16_t LEDTuning(int16_t iAction, int16_t iCount, int16_t iType, float fAD,
                              float fPAR_LEDA, float fLEDB, float fLEDC, int16_t iProbePresent,
                              int16_t iStatusCode) = 0;  // 16
    virtual int16_t GetPosition(int16_t iPosition, int16_t& psLeft, int16_t& psTop,
                                int16_t& psRight, int16_t& psBottom) = 0;  // 17
    virtual int16_t GetCurVar() = 0;                                       // 18
};
