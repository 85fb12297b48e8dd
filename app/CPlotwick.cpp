/*
 * Forwards readings, modes and recording marks to the graph control, and returns its answers,
 * after testing that a control is attached. Calls made without one are lost and not queued, so a
 * control attached later starts without the earlier readings. The fallback is 0 except in
 * GetCurVar.
 */
#include "app/CPlotwick.h"

void CPlotwick::SetSzAppPath(const std::string& newValue) {
    if (control_) {
        control_->SetSzAppPath(newValue);
    }
}

void CPlotwick::PelnoMode(int16_t iMode) {
    if (control_) {
        control_->PelnoMode(iMode);
    }
}

void CPlotwick::DataFrequency(float fDataFreq) {
    if (control_) {
        control_->DataFrequency(fDataFreq);
    }
}

void CPlotwick::RecordTaken(int16_t iType) {
    if (control_) {
        control_->RecordTaken(iType);
    }
}

void CPlotwick::MeasuredVariables(float fCO2R, float fCO2D, float fH2OR, float fH2OD, float fPAR) {
    if (control_) {
        control_->MeasuredVariables(fCO2R, fCO2D, fH2OR, fH2OD, fPAR);
    }
}

// PN and Ci come first here, while CNimbrel::LoadCalculated starts with Trans and GS. All six are
// floats, so only care at the call keeps them in their places.
void CPlotwick::CalculatedVariables(float fPN, float fCi, float fTrans, float fLeafTemp, float fGS,
                                    float fVPD) {
    if (control_) {
        control_->CalculatedVariables(fPN, fCi, fTrans, fLeafTemp, fGS, fVPD);
    }
}

// A 0 does not tell a failed load from an absent control.
int CPlotwick::LoadSetGraphPref(const std::string& szSetFileName, int16_t iIndex, int16_t iID,
                                int16_t iPluginType) {
    return control_ ? control_->LoadSetGraphPref(szSetFileName, iIndex, iID, iPluginType) : 0;
}

void CPlotwick::ResetGraph() {
    if (control_) {
        control_->ResetGraph();
    }
}

void CPlotwick::ToggleGraphMode() {
    if (control_) {
        control_->ToggleGraphMode();
    }
}

int16_t CPlotwick::GetGraphMode() {
    return control_ ? control_->GetGraphMode() : 0;
}

void CPlotwick::GraphToDump(int16_t iExpectedTotal) {
    if (control_) {
        control_->GraphToDump(iExpectedTotal);
    }
}

void CPlotwick::DumpComplete() {
    if (control_) {
        control_->DumpComplete();
    }
}

void CPlotwick::RecordingMode(int16_t iMode) {
    if (control_) {
        control_->RecordingMode(iMode);
    }
}

void CPlotwick::DrawRecordBlockEnd(int16_t iType) {
    if (control_) {
        control_->DrawRecordBlockEnd(iType);
    }
}

void CPlotwick::PluginVariables(int16_t iPluginType, float fVar1, float fVar2) {
    if (control_) {
        control_->PluginVariables(iPluginType, fVar1, fVar2);
    }
}

int16_t CPlotwick::LEDTuning(int16_t iAction, int16_t iCount, int16_t iType, float fAD,
                             float fPAR_LEDA, float fLEDB, float fLEDC, int16_t iProbePresent,
                             int16_t iStatusCode) {
    return control_ ? control_->LEDTuning(iAction, iCount, iType, fAD, fPAR_LEDA, fLEDB, fLEDC,
                                          iProbePresent, iStatusCode)
                    : 0;
}

// The four edges are filled in by the control through references. Without one the function returns
// 0 and leaves them as they were, so initialise them or test the result before use.
int16_t CPlotwick::GetPosition(int16_t iPosition, int16_t& psLeft, int16_t& psTop, int16_t& psRight,
                               int16_t& psBottom) {
    return control_ ? control_->GetPosition(iPosition, psLeft, psTop, psRight, psBottom) : 0;
}

// The fallback is 1000, not 0: a caller has to compare with 1000 to notice that there is no
// control, and must not use the result as an index unchecked.
int16_t CPlotwick::GetCurVar() {
    return control_ ? control_->GetCurVar() : 1000;
}
