/*
 * Runs the modal diagnostics dialog for a host and carries traffic both ways: lines from the host
 * go to the dialog while it has a window, and the dialog's commands leave as events with their
 * values formatted as text. StartDiagnostics and StopDiagnostics only post a message to the
 * control's own window, so the modal loop does not run inside the caller's call, whereas
 * ReadDiagnosticsFile enters it directly. The identity from BLine8 is handed to the dialog as a
 * run starts and should have arrived by then. The control can be destroyed while the loop is
 * running, which is why the dialog is held by shared pointers.
 */
#include "controls/diagnostics/CDiagnosticsCtrl.h"

#include "controls/diagnostics/CDiagDlg.h"
#include "lib/settings/CFileHelper.h"
#include "platform/core/Text.h"
#include "platform/ui/Dialog.h"
#include "resources/DiagnosticsStrings.h"
#include "resources/dialogs/DiagnosticsDialogs.h"

CDiagnosticsCtrl::CDiagnosticsCtrl(_DDiagnosticsEvents& events, Services services)
    : m_events(events), m_services(services), m_strings(res::DiagnosticsStringTable()) {
    SetKind(platform::ControlKind::Custom);
    const platform::Rect rect = m_services.rect;
    // A parent whose window does not exist counts as no parent.
    if (m_services.parent && m_services.parent->IsWindow()) {
        Create(*m_services.parent, m_services.id, rect, platform::WS_CHILD);
    } else {
        // Hidden: the control only needs a window for its own messages.
        CreateTopLevel(m_services.ui, Str(1), 0, nullptr);
        SetDlgCtrlID(m_services.id);
        MoveWindow(rect);
        OnCreate();
    }
}

CDiagnosticsCtrl::~CDiagnosticsCtrl() {
    // A dialog still running ends; its run keeps it until the run returns.
    if (m_pDiagDlg) {
        // The dialog is detached before it is told to end: its loop returns only after this
        // destructor has finished, when the control can no longer be used.
        m_pDiagDlg->DetachOwner();
        if (m_pDiagDlg->IsWindow()) {
            m_pDiagDlg->CloseChildren();
            m_pDiagDlg->EndDialog(platform::IDCANCEL);
        }
    }
}

// --- properties -------------------------------------------------------------

void CDiagnosticsCtrl::SetSzUserDir(const std::string& newValue) {
    m_szUserDir = newValue;
}

void CDiagnosticsCtrl::SetSzAppPath(const std::string& newValue) {
    m_szAppPath = newValue;
    // The help path is derived only here, so it stays empty until the application path has been
    // set.
    m_szHelpFile = CFileHelper::JoinPath(m_szAppPath, "Help/Diagnostics.hlp");
}

// --- methods ----------------------------------------------------------------

int16_t CDiagnosticsCtrl::StartDiagnostics(int16_t iMode) {
    // The cast goes through intptr_t to keep the sign, so that WindowProc gets the same number
    // back. A negative mode posted this way means stop, even -100. The 0 returned says nothing
    // about whether the dialog came up.
    PostMessage(UM_RUN_DIAGNOSTICS, static_cast<uintptr_t>(static_cast<intptr_t>(iMode)), 0);
    return 0;
}

void CDiagnosticsCtrl::StopDiagnostics() {
    PostMessage(UM_RUN_DIAGNOSTICS, static_cast<uintptr_t>(intptr_t{-1}), 0);
}

void CDiagnosticsCtrl::ReadDiagnosticsFile(int16_t /*iDiagFileType*/) {
    // Review mode is negative, which the posted message would take as a stop, so the run is
    // started directly. The call returns when the dialog has closed.
    RunDiagnosticsDialog(kReviewMode);
}

void CDiagnosticsCtrl::DLine1Std(int16_t iZMode, float fRMH, float fAMH, float fRMC, float fAMC,
                                 float fALT, float fATMP, float fPDIFF, float fAFlow,
                                 float fRFlow) {
    // The pointer alone is not enough: it is set before RunModal makes the window and is cleared
    // only after RunModal has returned. The other line methods make the same test.
    if (m_pDiagDlg && m_pDiagDlg->IsWindow()) {
        m_pDiagDlg->DLine1Std(iZMode, fRMH, fAMH, fRMC, fAMC, fALT, fATMP, fPDIFF, fAFlow, fRFlow);
    }
}

void CDiagnosticsCtrl::DLine1ZeroSet(int16_t idx, float fRZH, float fAZH, float fRZC, float fAZC,
                                     int16_t iDay, int16_t iMonth, int16_t iHour) {
    if (m_pDiagDlg && m_pDiagDlg->IsWindow()) {
        m_pDiagDlg->DLine1ZeroSet(idx, fRZH, fAZH, fRZC, fAZC, iDay, iMonth, iHour);
    }
}

void CDiagnosticsCtrl::DLine2(float fTAMB, float fTCUV, float fTLEAF, float fTBLENDER, float fRAD,
                              int16_t iHQVState, int16_t iProbe) {
    if (m_pDiagDlg && m_pDiagDlg->IsWindow()) {
        m_pDiagDlg->DLine2(fTAMB, fTCUV, fTLEAF, fTBLENDER, fRAD, iHQVState, iProbe);
    }
}

void CDiagnosticsCtrl::DLine3(float fANFlow, float fRFlow, float fSamDrv, float fFFlow,
                              float fCFlow, float fFlow, float fFlowSet, float fFlowCN,
                              float fCO2CN, float fMBCN) {
    if (m_pDiagDlg && m_pDiagDlg->IsWindow()) {
        m_pDiagDlg->DLine3(fANFlow, fRFlow, fSamDrv, fFFlow, fCFlow, fFlow, fFlowSet, fFlowCN,
                           fCO2CN, fMBCN);
    }
}

void CDiagnosticsCtrl::DLine4(float fPARM, float fTCUV, float fLTCN1, float fLTCN2, float fTLCN,
                              int16_t iTPOL) {
    if (m_pDiagDlg && m_pDiagDlg->IsWindow()) {
        m_pDiagDlg->DLine4(fPARM, fTCUV, fLTCN1, fLTCN2, fTLCN, iTPOL);
    }
}

void CDiagnosticsCtrl::DLine5(float fBOARDV, float fHQVV, float fLBATV, float fRBATV,
                              int16_t iGKQBAT) {
    if (m_pDiagDlg && m_pDiagDlg->IsWindow()) {
        m_pDiagDlg->DLine5(fBOARDV, fHQVV, fLBATV, fRBATV, iGKQBAT);
    }
}

void CDiagnosticsCtrl::BLine8(int32_t /*iCheckSum*/, int16_t /*iRecPtr*/, int16_t /*iFreeRec*/,
                              float fPromVer, int16_t iSN, int16_t iPlnType, int16_t /*iFreq*/) {
    // Kept whether or not a dialog is running. A block that arrives during a run changes the
    // getters here, but is not passed to that dialog through SetHardwareInfo.
    m_fFirmwareVersion = fPromVer;
    m_iSerialNumber = iSN;
    m_iInstrumentType = iPlnType;
}

void CDiagnosticsCtrl::BLine7(float fRSFACC, float fRSFACH, float fASFACC, float fASFACH,
                              float fdefaultRSFACC, float fdefaultRSFACH, float fdefaultASFACC,
                              float fdefaultASFACH) {
    // The order is part of the contract with GetCalibrationFactors: the four factors at 0 to 3,
    // then their defaults in the same order at 4 to 7.
    m_calibrationFactors = {fRSFACC,        fRSFACH,        fASFACC,        fASFACH,
                            fdefaultRSFACC, fdefaultRSFACH, fdefaultASFACC, fdefaultASFACH};
}

// The caller must provide room for eight floats. They are all zero until a BLine7 has come.
void CDiagnosticsCtrl::GetCalibrationFactors(float* pFactors) const {
    for (size_t i = 0; i < m_calibrationFactors.size(); ++i) {
        pFactors[i] = m_calibrationFactors[i];
    }
}

void CDiagnosticsCtrl::DoDiagnosticsHelp(int16_t /*iContext*/) {
    ShowHelp(kHelpContext);
}

void CDiagnosticsCtrl::ShowHelp(uint32_t iContext) {
    WinHelp(m_szHelpFile, iContext);
}

void CDiagnosticsCtrl::AboutBox() {
    platform::Dialog about(res::dialogs::AboutDiagnosticsControl(), GetTopLevelParent());
    about.DoModal();
}

// --- events -----------------------------------------------------------------

void CDiagnosticsCtrl::FireSetD1Valves(int iPosition) {
    // The format comes from the string table and must take a single int; the other events use the
    // same string for their whole numbers.
    m_events.SetD1Valves(platform::Format(Str(19001).c_str(), iPosition));
}

void CDiagnosticsCtrl::FireGetDiagScreen(int iScreen) {
    m_events.GetDiagScreen(platform::Format(Str(19001).c_str(), iScreen));
}

void CDiagnosticsCtrl::FireSetD3Flows(int iControl, float fValue) {
    m_events.SetD3Flows(platform::Format(Str(19001).c_str(), iControl),
                        platform::Format(Str(271).c_str(), static_cast<double>(fValue)));
}

void CDiagnosticsCtrl::FireSetD4Values(int iAction, float fValue) {
    m_events.SetD4Values(platform::Format(Str(19001).c_str(), iAction),
                         platform::Format(Str(272).c_str(), static_cast<double>(fValue)));
}

void CDiagnosticsCtrl::FireSetD2Probe(int iProbeClass) {
    m_events.SetD2Probe(platform::Format(Str(19001).c_str(), iProbeClass));
}

void CDiagnosticsCtrl::FireResetStoredZeros() {
    // Below 1.72 the command is dropped without a message: 1.71 sends nothing, 1.72 sends the
    // event. The version is 0 until a BLine8 has come, so nothing is sent before that either.
    if (m_fFirmwareVersion < kResetFirmware) {
        return;
    }
    m_events.ResetStoredZeros("R");
}

// --- the dialog's run -------------------------------------------------------

intptr_t CDiagnosticsCtrl::WindowProc(uint32_t msg, uintptr_t wParam, intptr_t lParam) {
    if (msg == UM_RUN_DIAGNOSTICS) {
        OnRunDiagnostics(static_cast<int>(static_cast<intptr_t>(wParam)));
        return 1;
    }
    return Window::WindowProc(msg, wParam, lParam);
}

void CDiagnosticsCtrl::OnRunDiagnostics(int iMode) {
    if (iMode >= 0) {
        RunDiagnosticsDialog(iMode);
        return;
    }
    // A stop without a dialog does nothing. Ending the dialog here does not clear m_pDiagDlg;
    // RunDiagnosticsDialog does that once the loop has returned.
    if (m_pDiagDlg && m_pDiagDlg->IsWindow()) {
        m_pDiagDlg->CloseChildren();
        m_pDiagDlg->EndDialog(platform::IDCANCEL);
    }
}

void CDiagnosticsCtrl::RunDiagnosticsDialog(int iMode) {
    // One dialog at a time.
    if (m_pDiagDlg) {
        return;
    }
    m_pDiagDlg = std::make_shared<CDiagDlg>(GetTopLevelParent());
    // This second reference keeps the dialog alive until RunModal returns, even if the control and
    // its member are destroyed meanwhile.
    const std::shared_ptr<CDiagDlg> run = m_pDiagDlg;
    run->SetUserDir(m_szUserDir);
    run->SetHardwareInfo(m_fFirmwareVersion, m_iSerialNumber, m_iInstrumentType);
    // Taken before the loop starts. After the loop, members may be touched only if this token has
    // not expired.
    const std::weak_ptr<void> alive = AliveToken();
    if (run->RunModal(this, iMode) < 0) {
        // Not made: no run, so no end of one either.
        if (!alive.expired()) {
            m_pDiagDlg.reset();
        }
        return;
    }
    if (alive.expired()) {
        return;
    }
    // Cleared before the event, so that a handler which starts diagnostics again is not turned
    // away by the check for a running dialog.
    m_pDiagDlg.reset();
    m_events.QuitDiagnostics();
}
