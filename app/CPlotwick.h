#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/CControlSite.h"
#include "controls/graph/_DPlotwick.h"

// The main window's proxy of the graph control: it owns the control, keeps its place in the
// main dialog and forwards each member to the dispatch interface. Without a control every
// member returns its failure value (FALSE, 0, an empty text, or the error value the caller
// passes).
class CPlotwick : public CControlSite {
public:
    CPlotwick() = default;

    void Attach(std::unique_ptr<_DPlotwick> control) { control_ = std::move(control); }
    void Detach() { control_.reset(); }
    _DPlotwick* GetControl() const { return control_.get(); }
    bool IsPresent() const override { return control_ != nullptr; }

    void SetSzAppPath(const std::string& newValue);
    void PelnoMode(int16_t iMode);
    void DataFrequency(float fDataFreq);
    void RecordTaken(int16_t iType);
    void MeasuredVariables(float fCO2R, float fCO2D, float fH2OR, float fH2OD, float fPAR);
    void CalculatedVariables(float fPN, float fCi, float fTrans, float fLeafTemp, float fGS,
                             float fVPD);
    int LoadSetGraphPref(const std::string& szSetFileName, int16_t iIndex, int16_t iID,
                         int16_t iPluginType);
    void ResetGraph();
    void ToggleGraphMode();
    int16_t GetGraphMode();
    void GraphToDump(int16_t iExpectedTotal);
    void DumpComplete();
    void RecordingMode(int16_t iMode);
    void DrawRecordBlockEnd(int16_t iType);
    void PluginVariables(int16_t iPluginType, float fVar1, float fVar2);
    int16_t LEDTuning(int16_t iAction, int16_t iCount, int16_t iType, float fAD, float fPAR_LEDA,
                      float fLEDB, float fLEDC, int16_t iProbePresent, int16_t iStatusCode);
    int16_t GetPosition(int16_t iPosition, int16_t& psLeft, int16_t& psTop, int16_t& psRight,
                        int16_t& psBottom);
    int16_t GetCurVar();

private:
    std::unique_ptr<_DPlotwick> control_;
};
