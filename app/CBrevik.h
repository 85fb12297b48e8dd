#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/CControlSite.h"
#include "controls/soil/_DBrevik.h"

// The main window's proxy of the soil respiration chamber control: it owns the control, keeps
// its place in the main dialog and forwards each member to the dispatch interface. Without a
// control every member returns its failure value (FALSE, 0, an empty text, or the error value
// the caller passes).
class CBrevik : public CControlSite {
public:
    CBrevik() = default;

    void Attach(std::unique_ptr<_DBrevik> control) { control_ = std::move(control); }
    void Detach() { control_.reset(); }
    _DBrevik* GetControl() const { return control_.get(); }
    bool IsPresent() const override { return control_ != nullptr; }

    void SetSzAppPath(const std::string& newValue);
    void SetPelnoConnected(int newValue);
    void SetSzUserDir(const std::string& newValue);
    void GetTime(int16_t iDay, int16_t iMonth, int16_t iHour, int16_t iMin, int16_t iSec);
    void GkqValues(int16_t iProbeType, float fRCO2, float fRMB, float fPAR, float fTC, float fATMP,
                   int16_t iSC);
    void PelnoMode(int16_t iMode);
    void SetFileInfo(const std::string& szSetFile, int16_t iIDX, int16_t iID);
    void ProbeMode(int16_t iProbeMode);
    int PelnoInfoGeneral(int16_t iPlnType, int16_t iSN, float fPromVer, int16_t iDataFreq,
                         const std::string& szUserName, const std::string& szEmail);
    void NewTrtInfo(const std::string& szTrtFile, int16_t iIDX, int16_t iID);
    int GkqRecordOptionsForSet(const std::string& szSetFile, int16_t iIDX, int16_t iID);
    void GetHelp(int16_t iMode);

private:
    std::unique_ptr<_DBrevik> control_;
};
