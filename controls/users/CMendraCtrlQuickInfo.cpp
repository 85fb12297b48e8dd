// The blocks the analyser reports, their checks, and the quick-information
// and About dialogs.
#include "controls/users/CAboutPelnoDlg.h"
#include "controls/users/CAboutProgramDlg.h"
#include "controls/users/CMendraCtrl.h"
#include "controls/users/InternalRecordingDlg.h"
#include "lib/records/CInstrumentTypeTexts.h"
#include "platform/core/Text.h"

using platform::Format;

namespace {

// The analyser sends reals; the store keeps whole numbers, cut toward zero.
int32_t Whole(float v) {
    return static_cast<int32_t>(v);
}

}  // namespace

// The memory is in order when the checksum matches and the record pointer agrees with the records
// in use. With all records free the pointer must be 0; with one used it must equal kRecordBytes.
int CMendraCtrl::CheckMemory(int32_t iCheckSum, int32_t iRecPtr, int16_t iFreeRec) {
    const int32_t used = kMemoryRecords - iFreeRec;
    return iCheckSum == kMemoryChecksum && used * kRecordBytes == iRecPtr ? 1 : 0;
}

// Like the other block handlers, stores the values even when the quick-information window is
// closed, so the dialog has them when it opens later. The braces fill the fields by position.
void CMendraCtrl::QInfoB1(int16_t iZType, int16_t iAVBit, int16_t iSampleFlow, int16_t iPumpMode,
                          int16_t iRecTimeStore) {
    m_QuickInfo.m_B1 = {iZType, iAVBit, iSampleFlow, iPumpMode, iRecTimeStore};
    if (m_QuickInfo.IsWindow()) {
        m_QuickInfo.Refresh();
    }
}

void CMendraCtrl::QInfoB2(int16_t iProbeType, int16_t iProbeConnected, int16_t iLTCal, float fTrans,
                          float fRB, int16_t iPARType, int16_t iLightType, float fRSFract) {
    m_QuickInfo.m_B2 = {iProbeType, iLTCal, fTrans, fRB, iPARType, iLightType, fRSFract};
    // Both stores must come before WriteControlValuesB2, because ControlB2Line reads them back
    // from m_QuickInfo.
    m_QuickInfo.m_iProbeConnected = iProbeConnected;
    if (m_QuickInfo.IsWindow()) {
        m_QuickInfo.Refresh();
    }
    // A probe error is reported but stops nothing: the line below is still written, so the
    // recording keeps the changed state.
    const int16_t probeError = CheckPelnoProbeStatus(iProbeType, iProbeConnected);
    if (probeError != kNoError) {
        m_events.OnError(probeError);
    }
    if (m_bRecording == 1 && WriteControlValuesB2() == 0) {
        m_events.OnError(kErrControlValues);
    }
}

void CMendraCtrl::QInfoB3(float fDeltaCool, float fMaxCool, float fMaxQ, float fRadX,
                          float fFlowZero, float fFlowX, float fPARX) {
    // Changes seven fields only. The rest of the definition stays as GetNextBLine left it when it
    // built block 3.
    ProbeDefinition& d = m_QuickInfo.m_B3;
    d.fDeltaCool = fDeltaCool;
    d.fMaxCool = fMaxCool;
    d.fMaxQ = Whole(fMaxQ);
    d.fRadX = fRadX;
    d.fFlowZero = fFlowZero;
    d.fFlowX = fFlowX;
    d.fPARX = fPARX;
    if (m_QuickInfo.IsWindow()) {
        m_QuickInfo.Refresh();
    }
}

void CMendraCtrl::QInfoB4(float fLAR, float fFlow, float fControlC, float fControlH,
                          float fControlT, float fControlP, int16_t iCType, int16_t iHType) {
    // Stored before the write below, which formats this block. FormatRestorableBLine4 also takes
    // its saved copy from here. A control of 399.9 is kept as 399.
    m_QuickInfo.m_B4 = {
        fLAR,   fFlow, Whole(fControlC), Whole(fControlH), Whole(fControlT), Whole(fControlP),
        iCType, iHType};
    if (m_QuickInfo.IsWindow()) {
        m_QuickInfo.Refresh();
    }
    if (m_bRecording == 1 && WriteControlValues() == 0) {
        m_events.OnError(kErrControlValues);
    }
}

void CMendraCtrl::QInfoB5(float fLowC, float fLowH, float fHighC, float fHighH, float fCDiff,
                          float fHDiff, float fCalCO2, float fCalH2O) {
    // fCalH2O is the one value kept as a real; the other seven are cut to whole numbers.
    m_QuickInfo.m_B5 = {Whole(fLowC),  Whole(fLowH),  Whole(fHighC),  Whole(fHighH),
                        Whole(fCDiff), Whole(fHDiff), Whole(fCalCO2), fCalH2O};
    if (m_QuickInfo.IsWindow()) {
        m_QuickInfo.Refresh();
    }
}

void CMendraCtrl::QInfoB7(float fRSFACC, float fRSFACH, float fASFACC, float fASFACH,
                          float fdefaultRSFACC, float fdefaultRSFACH, float fdefaultASFACC,
                          float fdefaultASFACH) {
    // Filled by position: the four factors in use first, then their four defaults in the same
    // order.
    m_QuickInfo.m_B7.factors = {fRSFACC,        fRSFACH,        fASFACC,        fASFACH,
                                fdefaultRSFACC, fdefaultRSFACH, fdefaultASFACC, fdefaultASFACH};
    if (m_QuickInfo.IsWindow()) {
        m_QuickInfo.Refresh();
    }
}

// Receiving block 8 is what marks the analyser as connected; ToOff takes that back. The values
// also feed CheckMemory when the parameters editor is opened.
void CMendraCtrl::QInfoB8(int32_t iCheckSum, int32_t iRecPtr, int16_t iFreeRec, float fPROMVER,
                          int16_t iSN, int16_t iPLNType, int16_t iDATAFREQ) {
    m_QuickInfo.m_B8 = {iCheckSum, iRecPtr, iFreeRec, fPROMVER, iSN, iPLNType, iDATAFREQ};
    m_PelnoConnected = 1;
    m_QuickInfo.SetOnline(1);
    if (m_QuickInfo.IsWindow()) {
        m_QuickInfo.Refresh();
    }
    // Only present while the internal recording dialog exists; it gets the new memory state at
    // once.
    if (m_pInternalRecording) {
        m_pInternalRecording->SetMemoryStatus(CheckMemory(iCheckSum, iRecPtr, iFreeRec), iFreeRec);
    }
    // A checksum of 0 is reported as a memory reset. This and the firmware test are separate, so
    // one block can raise both errors.
    if (iCheckSum == 0) {
        m_events.OnError(kErrMemoryReset);
    }
    // Compared as the analyser's own real, so that 1.78 itself passes.
    if (m_CurrentParams.iLightType == kLightLedAb && fPROMVER < kLedAbFirmware) {
        m_events.OnError(kErrLedFirmware);
    }
}

// Changes the connection state only; the blocks received so far stay stored.
void CMendraCtrl::ToOff(int16_t /*iReason*/) {
    m_PelnoConnected = 0;
    m_QuickInfo.SetOnline(0);
}

void CMendraCtrl::PlnSysTime(const std::string& szPlnSysTime) {
    m_szInstrumentTime = szPlnSysTime;
}

// Passed on but not stored: a state that arrives while the window is closed is not shown when it
// opens later.
void CMendraCtrl::PelnoStatus(int16_t iPELNOMode, int16_t iRecordingIDX, int16_t iPluginState) {
    if (m_QuickInfo.IsWindow()) {
        m_QuickInfo.SetInstrumentState(iPELNOMode, iRecordingIDX, iPluginState);
    }
}

// The dialog is modal but its loop still takes calls, so a second request is dropped while the
// window is open.
void CMendraCtrl::DoQuickInfo() {
    if (m_QuickInfo.IsWindow()) {
        return;
    }
    m_QuickInfo.m_szAppPath = m_szAppPath;
    m_QuickInfo.DoModal();
}

// Works on the values passed in, not on the stored block 8. Returns 1 when no analyser is
// connected and otherwise the memory check, so a 1 alone does not prove that the memory was
// checked.
int CMendraCtrl::AboutPelno(int32_t iCheckSum, int32_t iRecPtr, int16_t iFreeRec,
                            const std::string& szPelnoTime, int16_t iPLNSN, int16_t iPLNType,
                            float fEpromVer) {
    if (!m_PelnoConnected) {
        GetHost().MessageBox(Str(288), m_ui.AppTitle(), platform::MB_OK);
        return 1;
    }
    m_memoryOK = CheckMemory(iCheckSum, iRecPtr, iFreeRec);
    CAboutPelnoDlg dlg(m_ui, *this);
    // Shows free and used records when the check passes. After a failed check the counts mean
    // little, so a fixed text replaces them.
    dlg.m_szMemory =
        m_memoryOK == 1 ? Format(Str(201).c_str(), iFreeRec, kMemoryRecords - iFreeRec) : Str(202);
    dlg.m_szTime = szPelnoTime;
    dlg.m_szDetails =
        Format(Str(57).c_str(), CInstrumentTypeTexts().GetTypeName(iPLNType).c_str(), iPLNSN);
    dlg.m_szFirmware = Format(Str(56).c_str(), static_cast<double>(fEpromVer));
    dlg.DoModal();
    return m_memoryOK;
}

int CMendraCtrl::AboutPelnoApp(const std::string& szAppName, const std::string& szDescription,
                               int16_t iMajVer, int16_t iMinVer, int16_t iBetaVer) {
    CAboutProgramDlg dlg(m_ui, *this);
    dlg.m_szName = szAppName;
    dlg.m_szDescription = szDescription;
    dlg.m_szVersion = Format(Str(55).c_str(), iMajVer, iMinVer);
    // A build number of 0 adds nothing; 7 is shown as " - Build 07".
    if (iBetaVer != 0) {
        dlg.m_szVersion += Format(" - Build %02d", iBetaVer);
    }
    dlg.DoModal();
    return 1;
}
