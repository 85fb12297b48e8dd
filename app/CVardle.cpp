/*
 * Relays the main window's calls to the status display control while one is attached. The pointer
 * is tested on each call: with a control the arguments and result pass through unchanged, without
 * one a void call does nothing. Nothing is stored here, so the path, the connected state and the
 * user's details have to be set again whenever a new control is attached.
 */
#include "app/CVardle.h"

void CVardle::SetSzAppPath(const std::string& newValue) {
    if (control_) {
        control_->SetSzAppPath(newValue);
    }
}

void CVardle::SetPelnoConnected(int newValue) {
    if (control_) {
        control_->SetPelnoConnected(newValue);
    }
}

int CVardle::GetBatteryStatus(int16_t iCurrentBat, float fLeftBat, float fRightBat,
                              float fTimeRemaining) {
    return control_ ? control_->GetBatteryStatus(iCurrentBat, fLeftBat, fRightBat, fTimeRemaining)
                    : 0;
}

void CVardle::ZeroDiffBal(int16_t iMode, int16_t iCount) {
    if (control_) {
        control_->ZeroDiffBal(iMode, iCount);
    }
}

void CVardle::WarmUp(float fTemperature) {
    if (control_) {
        control_->WarmUp(fTemperature);
    }
}

void CVardle::Mode(int16_t iMode) {
    if (control_) {
        control_->Mode(iMode);
    }
}

int CVardle::StartBatteryTimeOutDisable() {
    return control_ ? control_->StartBatteryTimeOutDisable() : 0;
}

int CVardle::EndBatteryTimeOutDisable() {
    return control_ ? control_->EndBatteryTimeOutDisable() : 0;
}

void CVardle::SetWidth(int16_t iWidth) {
    if (control_) {
        control_->SetWidth(iWidth);
    }
}

int CVardle::StatusMode(int16_t iStatusMode) {
    return control_ ? control_->StatusMode(iStatusMode) : 0;
}

int CVardle::ErrorMode(int16_t iEC) {
    return control_ ? control_->ErrorMode(iEC) : 0;
}

int CVardle::PelnoStatus(int16_t iSC, int16_t iEC, int16_t iMode) {
    return control_ ? control_->PelnoStatus(iSC, iEC, iMode) : 0;
}

void CVardle::ToOff(int16_t iReason) {
    if (control_) {
        control_->ToOff(iReason);
    }
}

void CVardle::DisplayUserName(const std::string& szUserName) {
    if (control_) {
        control_->DisplayUserName(szUserName);
    }
}

void CVardle::ShowErrWarnings(int16_t iMode) {
    if (control_) {
        control_->ShowErrWarnings(iMode);
    }
}

// fErrVal also goes to the control. With -1 and no control the result is -1, where the int members
// would give 0.
float CVardle::GetPCBatteryProperties(int16_t iIDX, float fErrVal) {
    return control_ ? control_->GetPCBatteryProperties(iIDX, fErrVal) : fErrVal;
}

void CVardle::DoShowBatteryStatus() {
    if (control_) {
        control_->DoShowBatteryStatus();
    }
}

void CVardle::DoMessageBox(int16_t iMsgID) {
    if (control_) {
        control_->DoMessageBox(iMsgID);
    }
}

// The three texts go over in one call and share one type, so a swapped directory and name would
// compile unnoticed.
void CVardle::SetUserDetails(const std::string& szUserDir, const std::string& szUserName,
                             const std::string& szUserEmail) {
    if (control_) {
        control_->SetUserDetails(szUserDir, szUserName, szUserEmail);
    }
}

// 0 also stands for no control, so test IsPresent before using it as a height.
int16_t CVardle::GetPreferredHeight() {
    return control_ ? control_->GetPreferredHeight() : 0;
}
