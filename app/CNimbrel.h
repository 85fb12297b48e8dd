/*
 * Declares the owning wrapper around the _DNimbrel interface. Attach and Detach set the lifetime
 * of the control, GetControl lends it out, and the remaining members forward to it while it
 * exists. The header needs the interface's full definition because the inline members may destroy
 * the control.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/CControlSite.h"
#include "controls/livedata/_DNimbrel.h"

// The main window's proxy of the live data control: it owns the control, keeps its place in
// the main dialog and forwards each member to the dispatch interface. Without a control every
// member returns its failure value (FALSE, 0, an empty text, or the error value the caller
// passes).
class CNimbrel : public CControlSite {
public:
    CNimbrel() = default;

    // Moves the control in and destroys the one held before, if any. The new pointer is in place
    // before the old control is deleted.
    void Attach(std::unique_ptr<_DNimbrel> control) { control_ = std::move(control); }
    // Ends the control's life at once; pointers lent by GetControl are invalid from here on. The
    // proxy itself stays usable and can be given another control.
    void Detach() { control_.reset(); }
    // Borrowed pointer, null when nothing is attached; ownership stays with the proxy.
    _DNimbrel* GetControl() const { return control_.get(); }
    // Compares the pointer with null and makes no call on the control, so it can be asked at any
    // time.
    bool IsPresent() const override { return control_ != nullptr; }

    void SetPelnoConnected(int newValue);
    void SetSzAppPath(const std::string& newValue);
    int GetBLine2Wanted();
    int16_t GetRealTimeCount();
    void SetTabrixName(const std::string& newValue);
    int LoadTime(int16_t iDay, int16_t iMonth, int16_t iHour, int16_t iMin, int16_t iSec);
    int LoadGases(float dCO2R, float dCO2D, float dH2OR, float dH2OD);
    int LoadVarious(int16_t iHQVType, int16_t iLTCal, float dHQVTemp, float dLAR, int16_t iPAR,
                    float dFlow);
    int LoadCalculated(float dTrans, float dGS, float dLeafTemp, float dPN, float dCI, float dVpd);
    int LoadControlValues(float dLAR, float dFlow, float dControlC, float dControlH,
                          float dControlT, float dControlQ, int16_t iCType, int16_t iHType);
    int LoadOthers(int16_t iHQVType, int16_t iLTCal, int16_t iATMP, int16_t iStatusCode);
    int16_t RecordData(const std::string& szExtra);
    // Besides the return value, iSteadyCount carries a result back. It is a reference, so the
    // caller has to supply an int16_t variable and not a constant or an int.
    int SteadyPN(float fSteadyPNVal, float fPN, int16_t& iSteadyCount);
    void DoMaxMin(int16_t bMaximize);
    int16_t GetWidth();
    int DataDumpProgress(int16_t iCount, int16_t iTotal);
    void DataDumpComplete(int16_t iCount, int16_t iTotal);
    void UserDir(const std::string& szUserDir);
    int16_t StartDataDump(int16_t iPlnSN, int16_t iPlnType, float fPromVer);
    void LoadBLine2Values(int16_t iProbe, int16_t iProbePresent, int16_t iLTCal, float fTrans,
                          float fRB, int16_t iParType, int16_t iLightType, float fRSFract);
    int ParameterValues(int16_t iParamID, float fValue);
    std::string GetBLine2();
    void NimbrelMode(int16_t iMode);
    void RecordingMode(int16_t iRecordingMode);
    void NewFontSize(int16_t iFontIDX);
    int16_t RecordKeyPressData(const std::string& szExtra);
    int16_t GetMaxMinState();
    int16_t WritePluginRecordPhase(int16_t iPluginType, int16_t iPhaseType, int16_t iRecTypeLast,
                                   int16_t iRecTypeNext, int16_t bNimbrelWritten);
    void LEDTuning(int16_t iPAR);
    void DisableControlValue(int16_t sPluginType, int16_t sB4VarIndex, int16_t sDisabled,
                             float fDisabledValue, const std::string& szDisabledText);
    void ExternalEnable(int16_t bEnable);
    // The one member here that returns a double, and the one whose fallback is not zero or empty.
    double GetRealTimeValues(int16_t iVarWanted);

private:
    // Sole owner, which makes the proxy non-copyable and destroys the control with it.
    std::unique_ptr<_DNimbrel> control_;
};
