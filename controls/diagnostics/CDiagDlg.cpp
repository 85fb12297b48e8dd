/*
 * Shows the instrument's diagnostics lines and builds reports from them. Each DLine method passes
 * its values to the tab, then, depending on the report state, to the extended diagnostics dialog
 * or to the quick report, and keeps the valve and probe summary current. Commands go the other
 * way, through the owner control's Fire methods. The quick report is driven by arriving lines:
 * three phases of D1 lines, then one collection over the screens that DLine5 closes. The extended
 * run is a nested modal dialog that lives only inside RunExtendedDiagnostics.
 */
#include "controls/diagnostics/CDiagDlg.h"

#include <array>

#include "controls/diagnostics/CDiagnosticsCtrl.h"
#include "controls/diagnostics/CExtDiagDlg.h"
#include "lib/settings/CHqvFile.h"
#include "platform/core/Text.h"
#include "resources/DiagnosticsStrings.h"
#include "resources/dialogs/DiagnosticsDialogs.h"

namespace {

std::string ModeValues(const std::string& format, int iZMode, float fRMC, float fAMC, float fRMH,
                       float fAMH, float fALT, float fATMP, float fPDIFF) {
    // The CO2-side pair fRMC, fAMC goes before fRMH, fAMH, the reverse of the parameter order in
    // the DLine methods; the format strings 258, 259 and 284 have to match this order.
    return platform::Format(format.c_str(), iZMode, static_cast<double>(fRMC),
                            static_cast<double>(fAMC), static_cast<double>(fRMH),
                            static_cast<double>(fAMH), static_cast<double>(fALT),
                            static_cast<double>(fATMP), static_cast<double>(fPDIFF));
}

}  // namespace

CDiagDlg::CDiagDlg(platform::Window* pParent) : Dialog(res::dialogs::DiagnosticsDialog(), pParent) {
    OnCommand(IDC_HELP, platform::BN_CLICKED, [this] { ShowHelp(kHelpContext); });
    OnNotify(IDC_TAB, platform::TCN_SELCHANGE, [this](platform::NMHDR&) {
        m_tab.OnSelChange();
        return intptr_t{0};
    });
    OnNotify(IDC_TAB, platform::NM_DBLCLK, [this](platform::NMHDR&) {
        m_tab.OnDoubleClick();
        return intptr_t{0};
    });
    On(UM_DIAG_HELP, [this](uintptr_t wParam, intptr_t) {
        ShowHelp(static_cast<uint32_t>(wParam));
        return intptr_t{1};
    });
    On(UM_RUN_EXTENDED_DIAGNOSTICS, [this](uintptr_t wParam, intptr_t) {
        // The cast through intptr_t lets a negative mode survive the trip in the unsigned wParam.
        RunExtendedDiagnostics(static_cast<int>(static_cast<intptr_t>(wParam)));
        return intptr_t{1};
    });
    On(platform::WM_DESTROY, [this](uintptr_t, intptr_t) {
        CloseChildren();
        return intptr_t{0};
    });
}

// Needs the full CExtDiagDlg type included above, because destroying m_pExtendedDlg deletes the
// dialog it owns.
CDiagDlg::~CDiagDlg() = default;

const res::StringTable& CDiagDlg::Strings() const {
    return res::DiagnosticsStringTable();
}

std::string CDiagDlg::ProbeClassText(int iProbeClass) {
    // The object exists only for its mapping from probe class to text and is dropped after the
    // copy is returned.
    CHqvFile texts{std::string()};
    texts.SetProbeClassText(iProbeClass);
    return texts.m_ProbeClassText;
}

const platform::Clock& CDiagDlg::GetClock() const {
    return GetUi()->Loop().GetClock();
}

int CDiagDlg::RunModal(CDiagnosticsCtrl* pOwner, int iMode) {
    m_pOwner = pOwner;
    // These members must be set before DoModal, since OnInitDialog reads the start page to set up
    // the tab and request the first screen. A mode that is neither 1 to 5 nor the review mode
    // changes neither of them.
    if (iMode >= 1 && iMode <= 5) {
        m_iStartPage = iMode;
    } else if (iMode == CDiagnosticsCtrl::kReviewMode) {
        m_iReview = CDiagnosticsCtrl::kReviewMode;
    }
    return DoModal();
}

void CDiagDlg::SetHardwareInfo(float fFirmwareVersion, int iSerialNumber, int iInstrumentType) {
    // The raw values are kept for FormatHardwareInfo, while the formatted text becomes the first
    // entry of the quick report. The text takes serial number, type and firmware, not the
    // parameter order.
    m_fFirmwareVersion = fFirmwareVersion;
    m_iSerialNumber = iSerialNumber;
    m_iInstrumentType = iInstrumentType;
    m_szHardware = platform::Format(Strings().Get(264).c_str(), iSerialNumber, iInstrumentType,
                                    static_cast<double>(fFirmwareVersion));
}

void CDiagDlg::DoDataExchange(platform::DataExchange& dx) {
    platform::DDX_Control(dx, IDC_TAB, m_tab);
    platform::DDX_Text(dx, IDC_SUMMARY, m_szSummary);
}

bool CDiagDlg::OnInitDialog() {
    Dialog::OnInitDialog();
    // Each opening starts with no report under way, whatever state the members had before.
    m_iReportPhase = 0;
    m_iReportState = kReportIdle;
    m_iLineCount = 0;
    m_bCollecting = false;
    m_tab.SetUserDir(m_szUserDir);
    m_tab.Init(*this, m_iStartPage);
    SetDiagScreen(m_iStartPage);
    UpdateSummary();
    // A review never shows this dialog: the extended dialog runs to its end inside this call, and
    // only then is this one closed with IDOK, which lets RunModal return.
    if (IsReviewMode()) {
        ShowWindow(platform::SW_HIDE);
        RunExtendedDiagnostics(CDiagnosticsCtrl::kReviewMode);
        EndDialog(platform::IDOK);
    }
    return true;
}

void CDiagDlg::OnOK() {
    m_tab.EnableWindow(false);
    EndDialog(platform::IDOK);
}

void CDiagDlg::CloseChildren() {
    m_tab.ClosePageDialogs();
    // Only asks the run to abort. RunExtendedDiagnostics may still be waiting in RunModal further
    // up the stack, and it is the one that destroys the window and releases the object.
    if (m_pExtendedDlg && m_pExtendedDlg->IsWindow()) {
        m_pExtendedDlg->Abort();
    }
}

void CDiagDlg::UpdateSummary() {
    // Positions and probe can change while there is no window; the members keep them, and
    // OnInitDialog calls this again once the tab is set up.
    if (!m_tab.IsWindow()) {
        return;
    }
    // Text 276 stands for every position other than the three cases below.
    uint32_t valveText = 276;
    switch (m_iValvePosition) {
        case kMeasure:
            valveText = 277;
            break;
        case kDiffBal:
            valveText = 279;
            break;
        case kZero:
            valveText = 278;
            break;
        default:
            break;
    }
    m_szSummary =
        platform::Format(" Valves\t= %s\r\n Probe\t= %s", Strings().Get(valveText).c_str(),
                         ProbeClassText(m_iProbe).c_str());
    UpdateData(false);
}

void CDiagDlg::SetValvePosition(int iPosition) {
    // Lines arrive repeatedly with the same position, so the summary is rebuilt only on a change.
    if (m_iValvePosition != iPosition) {
        m_iValvePosition = iPosition;
        UpdateSummary();
    }
}

// --- diagnostics lines ------------------------------------------------------

void CDiagDlg::DLine1Std(int iZMode, float fRMH, float fAMH, float fRMC, float fAMC, float fALT,
                         float fATMP, float fPDIFF, float fAFlow, float fRFlow) {
    // The tab sees the line in every state; the reports further down only take their share of it.
    // iZMode doubles as the valve position for the summary.
    m_tab.DLine1Std(iZMode, fRMH, fAMH, fRMC, fAMC, fALT, fATMP, fPDIFF, fAFlow, fRFlow);
    SetValvePosition(iZMode);
    if (IsExtendedRunning()) {
        // The extended diagnostics take the line.
        m_pExtendedDlg->OnDLine1(iZMode, fRMH, fAMH, fRMC, fAMC, fALT, fATMP, fPDIFF, fAFlow,
                                 fRFlow);
        return;
    }
    QuickReportLine(iZMode, fRMH, fAMH, fRMC, fAMC, fALT, fATMP, fPDIFF);
}

void CDiagDlg::QuickReportLine(int iZMode, float fRMH, float fAMH, float fRMC, float fAMC,
                               float fALT, float fATMP, float fPDIFF) {
    // By the time the screens are collected the report state is idle again, so a D1 line then only
    // moves the progress and returns below.
    if (m_bCollecting) {
        m_tab.ReportProgress(1);
    }
    if (m_iReportState != kQuickReport) {
        return;
    }
    // Counts lines within the current phase, starting at 1 for the first line after the phase
    // change.
    ++m_iLineCount;
    switch (m_iReportPhase) {
        case 1:
            m_tab.ZeroProgress(m_iLineCount);
            break;
        case 2:
            m_tab.DiffBalProgress(m_iLineCount);
            break;
        default:
            m_tab.MeasureProgress(m_iLineCount);
            break;
    }
    // Earlier lines of a phase only advance the progress; the values kept are those of the line
    // that brings the count to kPhaseLines.
    if (m_iLineCount < kPhaseLines) {
        return;
    }
    const auto values = [&](uint32_t formatId) {
        return ModeValues(Strings().Get(formatId), iZMode, fRMC, fAMC, fRMH, fAMH, fALT, fATMP,
                          fPDIFF);
    };
    // Runs zero, differential balance, measure. Each of the first two phases stores its text, asks
    // for the next valve position and restarts the count, so the next kPhaseLines lines belong to
    // the next phase.
    switch (m_iReportPhase) {
        case 1:
            m_szZeroValues = values(258);
            m_iReportPhase = 2;
            SetD1Valves(kDiffBal);
            m_iLineCount = 0;
            break;
        case 2:
            m_szDiffBalValues = values(259);
            m_iReportPhase = 3;
            m_iLineCount = 0;
            SetD1Valves(kMeasure);
            break;
        default:
            m_szMeasureValues = values(284);
            // Must be idle before the collection starts, or the D1 lines that still arrive would
            // be counted as another measure phase.
            m_iReportState = kReportIdle;
            CollectScreens();
            break;
    }
}

void CDiagDlg::CollectScreens() {
    // Set before the request, so that an answer coming in during the call is already collected.
    // DLine2 to DLine5 fill their texts while the flag is set, and DLine5 clears it.
    m_bCollecting = true;
    SetDiagScreen(0);
}

void CDiagDlg::DLine1ZeroSet(int idx, float fRZH, float fAZH, float fRZC, float fAZC, int iDay,
                             int iMonth, int iHour) {
    m_tab.DLine1ZeroSet(idx, fRZH, fAZH, fRZC, fAZC, iDay, iMonth, iHour);
    // Stored zeros give the quick report progress only; their values do not enter its texts.
    if (m_iReportState == kQuickReport) {
        m_tab.StoredZeroProgress(idx);
    }
    // A running extended run takes the line and the summary keeps its valve position; otherwise
    // receiving stored zeros shows the valves as zero.
    if (IsExtendedRunning()) {
        m_pExtendedDlg->OnStoredZero(idx, fRZH, fAZH, fRZC, fAZC, iDay, iMonth, iHour);
        return;
    }
    SetValvePosition(kZero);
}

void CDiagDlg::DLine2(float fTAMB, float fTCUV, float fTLEAF, float fTBLENDER, float fRAD,
                      int iHQVState, int iProbe) {
    m_tab.DLine2(fTAMB, fTCUV, fTLEAF, fTBLENDER, fRAD, iHQVState, iProbe);
    // Probe and valve position are compared together so that a change of both rebuilds the summary
    // once. D2 to D5 lines carry no valve position and count as measure.
    if (iProbe != m_iProbe || m_iValvePosition != kMeasure) {
        m_iProbe = iProbe;
        m_iValvePosition = kMeasure;
        UpdateSummary();
    }
    // The extended run takes this line alone, so nothing is collected from it; DLine3 to DLine5
    // collect first and then pass the line on as well.
    if (IsExtendedRunning()) {
        m_pExtendedDlg->OnDLine2(fTAMB, fTCUV, fTLEAF, fTBLENDER, fRAD, iHQVState, iProbe);
        return;
    }
    if (m_bCollecting) {
        m_szTemperatures = platform::Format(Strings().Get(260).c_str(), static_cast<double>(fTAMB),
                                            static_cast<double>(fTCUV), static_cast<double>(fTLEAF),
                                            static_cast<double>(fTBLENDER),
                                            static_cast<double>(fRAD), iHQVState, iProbe);
        m_tab.ReportProgress(2);
    }
}

void CDiagDlg::DLine3(float fANFlow, float fRFlow, float fSamDrv, float fFFlow, float fCFlow,
                      float fFlow, float fFlowSet, float fFlowCN, float fCO2CN, float fMBCN) {
    m_tab.DLine3(fANFlow, fRFlow, fSamDrv, fFFlow, fCFlow, fFlow, fFlowSet, fFlowCN, fCO2CN, fMBCN);
    // The text is kept until DLine5 hands the whole report to the tab; a D3 line outside a
    // collection leaves the stored one alone.
    if (m_bCollecting) {
        m_szFlows = platform::Format(
            Strings().Get(261).c_str(), static_cast<double>(fANFlow), static_cast<double>(fRFlow),
            static_cast<double>(fSamDrv), static_cast<double>(fFFlow), static_cast<double>(fCFlow),
            static_cast<double>(fFlow), static_cast<double>(fFlowSet), static_cast<double>(fFlowCN),
            static_cast<double>(fCO2CN), static_cast<double>(fMBCN));
        m_tab.ReportProgress(3);
    }
    if (IsExtendedRunning()) {
        m_pExtendedDlg->OnDLine3(fANFlow, fRFlow, fSamDrv, fFFlow, fCFlow, fFlow, fFlowSet, fFlowCN,
                                 fCO2CN, fMBCN);
    }
    SetValvePosition(kMeasure);
}

void CDiagDlg::DLine4(float fPARM, float fTCUV, float fLTCN1, float fLTCN2, float fTLCN,
                      int iTPOL) {
    m_tab.DLine4(fPARM, fTCUV, fLTCN1, fLTCN2, fTLCN, iTPOL);
    // Same pattern as DLine3, for the fourth step of the progress.
    if (m_bCollecting) {
        m_szAutoCuvette =
            platform::Format(Strings().Get(262).c_str(), static_cast<double>(fPARM),
                             static_cast<double>(fTCUV), static_cast<double>(fLTCN1),
                             static_cast<double>(fLTCN2), static_cast<double>(fTLCN), iTPOL);
        m_tab.ReportProgress(4);
    }
    if (IsExtendedRunning()) {
        m_pExtendedDlg->OnDLine4(fPARM, fTCUV, fLTCN1, fLTCN2, fTLCN, iTPOL);
    }
    SetValvePosition(kMeasure);
}

void CDiagDlg::DLine5(float fBOARDV, float fHQVV, float fLBATV, float fRBATV, int iGKQBAT) {
    m_tab.DLine5(fBOARDV, fHQVV, fLBATV, fRBATV, iGKQBAT);
    if (m_bCollecting) {
        m_szVoltages = platform::Format(Strings().Get(263).c_str(), static_cast<double>(fBOARDV),
                                        static_cast<double>(fHQVV), static_cast<double>(fLBATV),
                                        static_cast<double>(fRBATV), iGKQBAT);
        // The voltages are the last part, so this line ends the collection. A D5 line that arrives
        // before the others would close it with their older texts.
        m_bCollecting = false;
        // The order of the entries is fixed: hardware, an entry left blank, the three valve
        // phases, then screens 2 to 5. The report is set before the final progress step is
        // announced.
        m_tab.SetReport({m_szHardware,
                         {},
                         m_szZeroValues,
                         m_szDiffBalValues,
                         m_szMeasureValues,
                         m_szTemperatures,
                         m_szFlows,
                         m_szAutoCuvette,
                         m_szVoltages});
        m_tab.ReportProgress(5);
    }
    if (IsExtendedRunning()) {
        m_pExtendedDlg->OnDLine5(fBOARDV, fHQVV, fLBATV, fRBATV, iGKQBAT);
    }
    SetValvePosition(kMeasure);
}

// --- commands ---------------------------------------------------------------

void CDiagDlg::SetD1Valves(int iPosition) {
    // Like the other commands below, does nothing without an owner, so the dialog can run
    // unattached.
    if (m_pOwner) {
        m_pOwner->FireSetD1Valves(iPosition);
    }
}

void CDiagDlg::SetDiagScreen(int iScreen) {
    if (m_pOwner) {
        m_pOwner->FireGetDiagScreen(iScreen);
    }
}

void CDiagDlg::SetD2Probe(int iProbeClass) {
    if (m_pOwner) {
        m_pOwner->FireSetD2Probe(iProbeClass);
    }
}

void CDiagDlg::SetD3Flow(int iControl, float fValue) {
    if (m_pOwner) {
        m_pOwner->FireSetD3Flows(iControl, fValue);
    }
}

void CDiagDlg::SetD4Value(int iAction, float fValue) {
    if (m_pOwner) {
        m_pOwner->FireSetD4Values(iAction, fValue);
    }
}

void CDiagDlg::ShowHelp(uint32_t iContext) {
    if (m_pOwner) {
        m_pOwner->ShowHelp(iContext);
    }
}

void CDiagDlg::ResetStoredZeros() {
    // Without an owner the version is 0.0, which falls below a positive kResetFirmware and ends in
    // the message. That is why m_pOwner can be used unchecked at the end.
    const float version = m_pOwner ? m_pOwner->GetFirmwareVersion() : 0.0f;
    if (version < CDiagnosticsCtrl::kResetFirmware) {
        MessageBox(platform::Format("PELNO-2 Eprom Versions prior to V%.2f do not implement "
                                    "Resetting Stored Zeros.\r\nTo reset, the PELNO-2 must be "
                                    "re-initialised.",
                                    static_cast<double>(CDiagnosticsCtrl::kResetFirmware)),
                   {}, platform::MB_OK);
        return;
    }
    if (MessageBox(Strings().Get(283), {}, platform::MB_OKCANCEL | platform::MB_ICONINFORMATION) !=
        platform::IDOK) {
        return;
    }
    // Reached only after the user confirmed; the request is sent while the dialog is still open,
    // and then the dialog closes as if OK had been pressed.
    m_pOwner->FireResetStoredZeros();
    OnOK();
}

// --- reports ----------------------------------------------------------------

int CDiagDlg::StartReport(int iKind) {
    switch (iKind) {
        case kQuickReport:
            // Starting again during a quick report restarts it at the zero phase with an empty
            // count; the D1 lines that follow drive the rest.
            m_iReportState = kQuickReport;
            m_iReportPhase = 1;
            m_iLineCount = 0;
            SetDiagScreen(1);
            return 1;
        case kExtendedReport:
            // Only one extended dialog can exist at a time; the caller learns of the refusal by
            // the 0.
            if (m_pExtendedDlg) {
                return 0;
            }
            m_iReportState = kExtendedReport;
            // Posted rather than called, so that StartReport returns at once instead of blocking
            // until the modal run is over. The 1 arrives as iMode in RunExtendedDiagnostics.
            PostMessage(UM_RUN_EXTENDED_DIAGNOSTICS, 1, 0);
            return 1;
        default:
            return 0;
    }
}

void CDiagDlg::RunExtendedDiagnostics(int iMode) {
    // The modal loop below keeps dispatching messages, so a second request can get here during a
    // run and must not replace the running dialog.
    if (m_pExtendedDlg) {
        return;
    }
    // The extended diagnostics dialog runs here, with this dialog as its
    // owner.
    m_pExtendedDlg = std::make_unique<CExtDiagDlg>(*this);
    // Blocks until the run ends. Meanwhile the DLine methods reach the dialog through
    // m_pExtendedDlg, which is why the pointer is stored before this call.
    m_pExtendedDlg->RunModal(iMode, m_szUserDir);
    if (m_pExtendedDlg->IsWindow()) {
        m_pExtendedDlg->DestroyWindow();
    }
    // A run that was cancelled or stopped ends the extended mode too.
    if (m_iReportState == kExtendedReport) {
        m_iReportState = kReportIdle;
    }
    // The report page tells how the run ended: a cancelled run is no
    // completed one.
    const std::string& path = m_pExtendedDlg->GetFilePath();
    switch (m_pExtendedDlg->GetRunEnd()) {
        case CExtDiagDlg::kRunCancelled:
            m_tab.ExtendedCompleted(platform::Format(
                "Extended Diagnostics Cancelled\r\n\tThe readings taken until then are kept "
                "in\r\n\t'%s'.",
                path.c_str()));
            break;
        case CExtDiagDlg::kRunStopped:
            m_tab.ExtendedCompleted(platform::Format(
                "Extended Diagnostics Stopped\r\n\tWriting to '%s' failed;\r\n\twhat was "
                "written is kept.",
                path.c_str()));
            break;
        case CExtDiagDlg::kRunNotStarted:
            // In review mode not starting a run is the normal case, so the page shows the
            // completed text; otherwise string 287 is shown.
            m_tab.ExtendedCompleted(iMode == CDiagnosticsCtrl::kReviewMode
                                        ? std::string(CDiagnosticsReport::kCompleted)
                                        : Strings().Get(287));
            break;
        default:
            m_tab.ExtendedCompleted();
            break;
    }
    // Released last, after the end state and file path have been read from it; with the pointer
    // empty, StartReport accepts an extended report again.
    m_pExtendedDlg.reset();
}

int CDiagDlg::SetExtendedRunning(int bFlag) {
    // From idle only the flag value 1 has an effect. In the extended state the flag is not looked
    // at: any call goes back to idle and returns 1. During a quick report nothing changes and the
    // result is 0.
    if (m_iReportState == kReportIdle) {
        if (bFlag == 1) {
            m_iReportState = kExtendedReport;
            return 1;
        }
        return 0;
    }
    if (m_iReportState == kExtendedReport) {
        m_iReportState = kReportIdle;
        return 1;
    }
    return 0;
}

int CDiagDlg::IsExtendedRunning() const {
    // The state alone is not enough: StartReport sets it before the posted message has created the
    // dialog, and lines arriving in between must not be sent to a null pointer or a missing
    // window.
    return m_iReportState == kExtendedReport && m_pExtendedDlg && m_pExtendedDlg->IsWindow() ? 1
                                                                                             : 0;
}

std::string CDiagDlg::FormatHardwareInfo(int bFlag) const {
    if (!bFlag) {
        return "????";
    }
    // Serial 7, type 3 and firmware 1.25 give "007", "03" and "1.25" with tabs between them. The
    // widths are minimums, so a longer serial number is not cut.
    return platform::Format("%03d\t%02d\t%.02f", m_iSerialNumber, m_iInstrumentType,
                            static_cast<double>(m_fFirmwareVersion));
}

std::string CDiagDlg::FormatCalibrationFactors() const {
    // Starts as zeros, so without an owner the result is eight times "0.0000". The owner gets a
    // bare pointer and may write at most these eight values.
    std::array<float, 8> factors{};
    if (m_pOwner) {
        m_pOwner->GetCalibrationFactors(factors.data());
    }
    std::string text;
    for (size_t i = 0; i < factors.size(); ++i) {
        // Tabs go between values only, which keeps the text at exactly eight fields; a factor of
        // 1.5 appears as "1.5000".
        if (i > 0) {
            text += "\t";
        }
        text += platform::Format("%.04f", static_cast<double>(factors[i]));
    }
    return text;
}
