/*
 * Forwards calls unchanged to the soil control held in control_, and tests the pointer every time
 * because Attach and Detach can change it between calls. Nothing is stored here: a path, mode or
 * connection state set while no control is attached is lost and has to be set again after Attach.
 */
#include "app/CBrevik.h"

void CBrevik::SetSzAppPath(const std::string& newValue) {
    if (control_) {
        control_->SetSzAppPath(newValue);
    }
}

void CBrevik::SetPelnoConnected(int newValue) {
    if (control_) {
        control_->SetPelnoConnected(newValue);
    }
}

void CBrevik::SetSzUserDir(const std::string& newValue) {
    if (control_) {
        control_->SetSzUserDir(newValue);
    }
}

// Despite its name this hands the time to the control: the parts go in by value and nothing comes
// back.
void CBrevik::GetTime(int16_t iDay, int16_t iMonth, int16_t iHour, int16_t iMin, int16_t iSec) {
    if (control_) {
        control_->GetTime(iDay, iMonth, iHour, iMin, iSec);
    }
}

void CBrevik::GkqValues(int16_t iProbeType, float fRCO2, float fRMB, float fPAR, float fTC,
                        float fATMP, int16_t iSC) {
    if (control_) {
        control_->GkqValues(iProbeType, fRCO2, fRMB, fPAR, fTC, fATMP, iSC);
    }
}

void CBrevik::PelnoMode(int16_t iMode) {
    if (control_) {
        control_->PelnoMode(iMode);
    }
}

void CBrevik::SetFileInfo(const std::string& szSetFile, int16_t iIDX, int16_t iID) {
    if (control_) {
        control_->SetFileInfo(szSetFile, iIDX, iID);
    }
}

void CBrevik::ProbeMode(int16_t iProbeMode) {
    if (control_) {
        control_->ProbeMode(iProbeMode);
    }
}

int CBrevik::PelnoInfoGeneral(int16_t iPlnType, int16_t iSN, float fPromVer, int16_t iDataFreq,
                              const std::string& szUserName, const std::string& szEmail) {
    // Without a control the result is 0, which a caller cannot tell apart from a 0 returned by the
    // control itself.
    return control_
               ? control_->PelnoInfoGeneral(iPlnType, iSN, fPromVer, iDataFreq, szUserName, szEmail)
               : 0;
}

void CBrevik::NewTrtInfo(const std::string& szTrtFile, int16_t iIDX, int16_t iID) {
    if (control_) {
        control_->NewTrtInfo(szTrtFile, iIDX, iID);
    }
}

int CBrevik::GkqRecordOptionsForSet(const std::string& szSetFile, int16_t iIDX, int16_t iID) {
    return control_ ? control_->GkqRecordOptionsForSet(szSetFile, iIDX, iID) : 0;
}

void CBrevik::GetHelp(int16_t iMode) {
    if (control_) {
        control_->GetHelp(iMode);
    }
}
