/*
 * Forwards diagnostics calls from the main dialog to the control held in control_, which Attach
 * sets and Detach clears. The null test comes first in each method, so callers need not ask
 * IsPresent before they push readings or settings. Without a control the void methods drop their
 * values; nothing is stored here, so a control attached later does not receive what was sent
 * before it came.
 */
#include "app/CDiagnostics.h"

void CDiagnostics::SetSzUserDir(const std::string& newValue) {
    if (control_) {
        control_->SetSzUserDir(newValue);
    }
}

// CMainDlg::OnInitDialog sets this path once per run, before the first login sets the user folder
// through SetSzUserDir.
void CDiagnostics::SetSzAppPath(const std::string& newValue) {
    if (control_) {
        control_->SetSzAppPath(newValue);
    }
}

// The result is 0 when no control is attached, so a caller cannot tell that case from a 0 the
// control itself returned.
int16_t CDiagnostics::StartDiagnostics(int16_t iMode) {
    return control_ ? control_->StartDiagnostics(iMode) : 0;
}

void CDiagnostics::DLine1Std(int16_t iZMode, float fRMH, float fAMH, float fRMC, float fAMC,
                             float fALT, float fATMP, float fPDIFF, float fAFlow, float fRFlow) {
    if (control_) {
        control_->DLine1Std(iZMode, fRMH, fAMH, fRMC, fAMC, fALT, fATMP, fPDIFF, fAFlow, fRFlow);
    }
}

void CDiagnostics::DLine1ZeroSet(int16_t idx, float fRZH, float fAZH, float fRZC, float fAZC,
                                 int16_t iDay, int16_t iMonth, int16_t iHour) {
    if (control_) {
        control_->DLine1ZeroSet(idx, fRZH, fAZH, fRZC, fAZC, iDay, iMonth, iHour);
    }
}

// Five floats come before the two integers; swapping two neighbouring floats still compiles, so
// keep the order when editing.
void CDiagnostics::DLine2(float fTAMB, float fTCUV, float fTLEAF, float fTBLENDER, float fRAD,
                          int16_t iHQVState, int16_t iProbe) {
    if (control_) {
        control_->DLine2(fTAMB, fTCUV, fTLEAF, fTBLENDER, fRAD, iHQVState, iProbe);
    }
}

void CDiagnostics::DLine3(float fANFlow, float fRFlow, float fSamDrv, float fFFlow, float fCFlow,
                          float fFlow, float fFlowSet, float fFlowCN, float fCO2CN, float fMBCN) {
    if (control_) {
        control_->DLine3(fANFlow, fRFlow, fSamDrv, fFFlow, fCFlow, fFlow, fFlowSet, fFlowCN, fCO2CN,
                         fMBCN);
    }
}

void CDiagnostics::DLine4(float fPARM, float fTCUV, float fLTCN1, float fLTCN2, float fTLCN,
                          int16_t iTPOL) {
    if (control_) {
        control_->DLine4(fPARM, fTCUV, fLTCN1, fLTCN2, fTLCN, iTPOL);
    }
}

void CDiagnostics::DLine5(float fBOARDV, float fHQVV, float fLBATV, float fRBATV, int16_t iGKQBAT) {
    if (control_) {
        control_->DLine5(fBOARDV, fHQVV, fLBATV, fRBATV, iGKQBAT);
    }
}

void CDiagnostics::BLine8(int32_t iCheckSum, int16_t iRecPtr, int16_t iFreeRec, float fPromVer,
                          int16_t iSN, int16_t iPlnType, int16_t iFreq) {
    if (control_) {
        control_->BLine8(iCheckSum, iRecPtr, iFreeRec, fPromVer, iSN, iPlnType, iFreq);
    }
}

void CDiagnostics::DoDiagnosticsHelp(int16_t iContext) {
    if (control_) {
        control_->DoDiagnosticsHelp(iContext);
    }
}

void CDiagnostics::StopDiagnostics() {
    if (control_) {
        control_->StopDiagnostics();
    }
}

void CDiagnostics::ReadDiagnosticsFile(int16_t iDiagFileType) {
    if (control_) {
        control_->ReadDiagnosticsFile(iDiagFileType);
    }
}

// The four factors in use come first and their four defaults follow in the same order. Within each
// pair the C value precedes the H value, whereas DLine1Std and DLine1ZeroSet take their H pair
// first.
void CDiagnostics::BLine7(float fRSFACC, float fRSFACH, float fASFACC, float fASFACH,
                          float fdefaultRSFACC, float fdefaultRSFACH, float fdefaultASFACC,
                          float fdefaultASFACH) {
    if (control_) {
        control_->BLine7(fRSFACC, fRSFACH, fASFACC, fASFACH, fdefaultRSFACC, fdefaultRSFACH,
                         fdefaultASFACC, fdefaultASFACH);
    }
}
