/*
 * Runs the analyser's calibration functions from one control. A start method asks in a modal
 * dialog and, on OK, records the function in m_iCalibFunction, on which the texts, the Steady
 * button and the help pages depend. Analyser reports fill the gas values and set dirty flags for
 * UpdateDisplay, while results are stored and posted to the control, so their dialogs open later
 * from the message loop. Buttons, keys and menu meet in OnSteady, ConfirmQuit and ShowInfo, which
 * answer the owner through m_events. ParameterFileInfo has to precede StartStoredDiffBal, which
 * reads the set it names.
 */
#include "controls/calibration/CZerovaCtrl.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "controls/calibration/CMaxCSettingsDlg.h"
#include "controls/calibration/CMidpointDlg.h"
#include "controls/calibration/CMidpointResultsDlg.h"
#include "controls/calibration/CalibCheckDlg.h"
#include "controls/calibration/CalibConfirmDlg.h"
#include "controls/calibration/CalibResetDlg.h"
#include "controls/calibration/CalibrationDlg.h"
#include "controls/calibration/SDBConfirmation.h"
#include "controls/calibration/StoredDBEditor.h"
#include "lib/settings/CFileHelper.h"
#include "lib/settings/CParamFile.h"
#include "platform/core/Paths.h"
#include "platform/core/Text.h"
#include "platform/ui/ContextMenu.h"
#include "platform/ui/Menu.h"
#include "resources/ZerovaStrings.h"
#include "resources/dialogs/ZerovaDialogs.h"

using platform::Format;

namespace {

constexpr uint32_t kHelpDefault = 35000;
constexpr uint32_t kHelpCO2Calibration = 35110;
constexpr uint32_t kHelpH2OCalibration = 35210;
constexpr uint32_t kHelpCalibCheck = 35310;
constexpr uint32_t kHelpCalibReset = 35410;
constexpr uint32_t kHelpMidpoint = 35510;
constexpr uint32_t kHelpStoredDiffBal = 37500;

// A calibration gas value from the analyser as a whole number of ppm,
// saturating: the dialog shows and checks it.
int WholePpm(float value) {
    // The comparison is negated so that a value that is not a number lands here too and gives 0.
    // The range has to be checked before the cast, because converting a float that does not fit an
    // int is undefined.
    if (!(value > static_cast<float>(std::numeric_limits<int>::min()))) {
        return std::isnan(value) ? 0 : std::numeric_limits<int>::min();
    }
    // As a float the largest int rounds up to 2147483648, so "at or above" catches each value that
    // would not fit.
    if (value >= static_cast<float>(std::numeric_limits<int>::max())) {
        return std::numeric_limits<int>::max();
    }
    // The cast cuts the fraction off: 399.9 gives 399.
    return static_cast<int>(value);
}

}  // namespace

// The MaxC determination and the idle state have no case of their own and get the general page.
uint32_t CZerovaCtrl::FunctionHelpContext(int iCode) {
    switch (iCode) {
        case kStoredDiffBal:
            return kHelpStoredDiffBal;
        case kCO2Calibration:
            return kHelpCO2Calibration;
        case kH2OCalibration:
            return kHelpH2OCalibration;
        case kCalibCheck:
            return kHelpCalibCheck;
        case kCalibReset:
            return kHelpCalibReset;
        case kMidpoint:
            return kHelpMidpoint;
        default:
            return kHelpDefault;
    }
}

CZerovaCtrl::CZerovaCtrl(_DZerovaEvents& events, Services services)
    : m_events(events), m_ui(services.ui), m_strings(res::ZerovaStringTable()) {
    // Handlers for the messages the control posts to itself. For UM_CALIB_QUIT wParam carries the
    // id of the string to show; the other two find their data in members stored before the post.
    On(UM_CALIB_QUIT, [this](uintptr_t wParam, intptr_t) {
        OnCalibQuit(static_cast<uint32_t>(wParam));
        return intptr_t{0};
    });
    On(UM_SDB_CONFIRM, [this](uintptr_t, intptr_t) {
        OnSdbConfirm();
        return intptr_t{0};
    });
    On(UM_CALIB_CONFIRM, [this](uintptr_t, intptr_t) {
        OnCalibConfirm();
        return intptr_t{0};
    });
    OnCommand(ID_VARIOUS, 0, [this] { OnSteady(); });
    OnCommand(ID_QUIT, 0, [this] { ConfirmQuit(); });
    OnCommand(ID_HELP, 0, [this] { OpenHelp(kHelpDefault); });
    OnCommand(ID_INFO, 0, [this] { ShowInfo(); });
    // A button pressed by its mnemonic or Space notifies as usual.
    for (uint32_t id : {IDC_STEADY, IDC_QUIT, IDC_INFO}) {
        OnCommand(id, platform::BN_CLICKED, [this, id] { OnButton(id); });
    }

    SetKind(platform::ControlKind::Custom);
    const uint32_t style = platform::WS_CHILD | platform::WS_VISIBLE | platform::WS_TABSTOP;
    // Without a live parent window the control becomes a top-level window of its own, and its id,
    // place and contents are set up by hand.
    if (services.parent && services.parent->IsWindow()) {
        Create(*services.parent, services.id, services.rect, style, m_strings.Caption(1));
    } else {
        CreateTopLevel(services.ui, m_strings.Caption(1), platform::WS_VISIBLE, nullptr);
        SetDlgCtrlID(services.id);
        MoveWindow(services.rect);
        // Runs after the move, because it takes m_iWidth and m_iHeight from the window rectangle
        // as it then stands.
        OnCreate();
    }
}

CZerovaCtrl::~CZerovaCtrl() = default;

// Steady starts disabled, since no function is running yet that could take a value. The three
// buttons are created on one and the same rectangle, and PlaceButtons runs once all of them exist.
void CZerovaCtrl::OnCreate() {
    const platform::Rect rect = GetWindowRect();
    m_iWidth = rect.Width();
    m_iHeight = rect.Height();
    const platform::Rect first{0, 0, 92, 23};
    const uint32_t style =
        platform::WS_CHILD | platform::WS_VISIBLE | platform::WS_TABSTOP | platform::BS_PUSHBUTTON;
    m_pSteady = std::make_unique<CCalibButton>(*this, IDC_STEADY);
    m_pSteady->Create(*this, IDC_STEADY, first, style | platform::WS_DISABLED, Str(244));
    m_pQuit = std::make_unique<CCalibButton>(*this, IDC_QUIT);
    m_pQuit->Create(*this, IDC_QUIT, first, style, Str(247));
    m_pInfo = std::make_unique<CCalibButton>(*this, IDC_INFO);
    m_pInfo->Create(*this, IDC_INFO, first, style, Str(246));
    PlaceButtons();
    RebuildPens();
}

// The pointer is borrowed, as the control keeps ownership of its buttons. An unknown id gives
// null, which OnButton allows for.
CCalibButton* CZerovaCtrl::GetButton(uint32_t iId) const {
    switch (iId) {
        case IDC_STEADY:
            return m_pSteady.get();
        case IDC_QUIT:
            return m_pQuit.get();
        case IDC_INFO:
            return m_pInfo.get();
        default:
            return nullptr;
    }
}

// ---------------------------------------------------------------------------
// Properties and members

void CZerovaCtrl::SetSzAppPath(const std::string& newValue) {
    m_szAppPath = newValue;
    // The help path depends on the application path, so both change together. Dialogs copy it when
    // they are opened and do not follow a later change.
    m_szHelpFile = platform::PathJoin(m_szAppPath, "Help/Zerova.hlp");
    m_bModified = true;
}

// Hands out the set points of the next stored point. Indices must arrive in order from 0 to 5,
// each equal to the number of points already handed out; any other index changes only the status
// text and returns an empty line. Accepting index 2 raises m_iPointCount to 3, and OnSteady then
// stores its reading in slot 2.
std::string CZerovaCtrl::GetNextStoredDiffBal(int16_t iIDX, float fLAR, float fFlow,
                                              float fControlT, float fControlP, int16_t iCType,
                                              int16_t iHType) {
    std::string line;
    if (iIDX < 0 || iIDX > 5) {
        m_szStatus = "Invalid Stored DiffBal index";
    } else if (iIDX != m_iPointCount) {
        m_szStatus = "Unexpected Stored DiffBal index";
    } else {
        const int co2 = m_Ranges.CO2SetPoint(iIDX);
        const float h2o = m_Ranges.H2OSetPoint(iIDX);
        line = Format(Str(228).c_str(), static_cast<double>(fLAR), static_cast<double>(fFlow), co2,
                      static_cast<double>(h2o), static_cast<double>(fControlT),
                      static_cast<double>(fControlP), static_cast<int>(iCType),
                      static_cast<int>(iHType));
        m_fCO2Set = static_cast<float>(co2);
        m_fH2OSet = h2o;
        ++m_iPointCount;
        // The new point has not been taken yet. PelnoMode and the information dialog both depend
        // on this flag.
        m_bSteadySent = false;
        EnableSteady(true);
        FocusButton(m_pSteady.get());
        m_szStatus = Format(Str(298).c_str(), m_iPointCount);
        m_bSetDirty = true;
    }
    m_bStatusDirty = true;
    UpdateDisplay(true);
    return line;
}

// The analyser reports a reference and a difference, while the control keeps absolute values: a
// reference of 400 with a difference of -5 gives 395 for m_fCa. OnSteady subtracts again to store
// the difference.
void CZerovaCtrl::SDBGases(float fRefCO2, float fDiffCO2, float fRefH2O, float fDiffH2O) {
    m_fCr = fRefCO2;
    m_fCa = fRefCO2 + fDiffCO2;
    m_fHr = fRefH2O;
    m_fHa = fRefH2O + fDiffH2O;
    m_bLiveValues = true;
    m_bTracesDirty = true;
    UpdateDisplay(true);
}

// Posting lets this call return before the modal dialog opens in OnSdbConfirm. The coefficients
// wait in a member, so a second call before the message is handled replaces them.
void CZerovaCtrl::StoredDBConfirmation(float fAC, float fBC, float fCC, float fAH, float fBH,
                                       float fCH) {
    m_fSdbCoefficients = {fAC, fBC, fCC, fAH, fBH, fCH};
    PostMessage(UM_SDB_CONFIRM, 0, 0);
}

void CZerovaCtrl::OnSdbConfirm() {
    BringParentToTop();
    SDBConfirmation dlg(GetTopLevelParent(), m_strings);
    dlg.m_szHelpFile = m_szHelpFile;
    dlg.m_iMode = SDBConfirmation::kConfirmation;
    dlg.m_Points = m_SdbPoints;
    dlg.m_fCoefficients = m_fSdbCoefficients;
    // DoModal handles messages while the dialog is open, and the owner may destroy the control in
    // that time. The weak token tells afterwards whether members, m_events included, may still be
    // touched; the other dialog methods follow the same pattern.
    const std::weak_ptr<void> alive = AliveToken();
    dlg.DoModal();
    if (!alive.expired()) {
        // The run ends here whichever way the dialog was closed, as its result is not looked at.
        m_events.Quit(0);
    }
}

void CZerovaCtrl::GraphDetails(int16_t /*iTimeScale*/, int16_t /*iFontSize*/) {}

// Shows the progress text and takes Steady away for as long as this phase lasts. Mode 0 picks the
// first text of each pair, any other mode the second; the stored function also names the current
// point.
void CZerovaCtrl::ZeroDiffBal(int16_t iMode, int16_t iCount) {
    const bool zero = iMode == 0;
    const int count = iCount;
    switch (m_iCalibFunction) {
        case kStoredDiffBal:
            m_szStatus = Format(Str(zero ? 279 : 284).c_str(), m_iPointCount, count);
            break;
        case kCO2Calibration:
            m_szStatus = Format(Str(zero ? 280 : 285).c_str(), count);
            break;
        case kH2OCalibration:
            m_szStatus = Format(Str(zero ? 281 : 286).c_str(), count);
            break;
        case kCalibCheck:
            m_szStatus = Format(Str(zero ? 282 : 287).c_str(), count);
            // The judgements belong to the previous check gas, so they are replaced until
            // JudgeCalibCheck writes new ones.
            m_szCheckStatus.fill(Str(213));
            break;
        case kCalibReset:
            m_szStatus = Format(Str(zero ? 283 : 288).c_str(), count);
            break;
        case kMidpoint:
            m_szStatus = Format(Str(zero ? 311 : 310).c_str(), count);
            break;
        default:
            break;  // the MaxC determination keeps its text
    }
    m_bStatusDirty = true;
    // The focus moves to Quit before Steady is disabled, and only if it lies in this control's own
    // window.
    FocusButton(m_pQuit.get());
    EnableSteady(false);
    m_bTracesDirty = true;
    UpdateDisplay(true);
}

void CZerovaCtrl::PelnoTime(int16_t iDay, int16_t iMonth, int16_t iHour, int16_t iMin,
                            int16_t iSec) {
    m_szStatus =
        Format(Str(226).c_str(), m_iPointCount, static_cast<int>(iDay), static_cast<int>(iMonth),
               static_cast<int>(iHour), static_cast<int>(iMin), static_cast<int>(iSec));
    m_bStatusDirty = true;
}

void CZerovaCtrl::PelnoMode(int16_t iMode) {
    // A repeated report must change nothing: it would overwrite a newer status text and could
    // enable Steady again after the person had used it.
    if (iMode == m_iPelnoMode) {
        return;
    }
    m_iPelnoMode = iMode;
    RebuildPens();
    // For the two gas calibrations the text depends on where the gas comes from: internal zero or
    // calibrator has a fixed text, otherwise the value chosen in StartCalibration is named.
    if (iMode == 10) {
        if (m_iCalibFunction == kCO2Calibration) {
            m_szStatus =
                m_bInternalCalibration ? Str(248) : Format(Str(250).c_str(), m_iCO2CalValue);
        } else if (m_iCalibFunction == kH2OCalibration) {
            m_szStatus = m_bVapourCalibrator
                             ? Str(249)
                             : Format(Str(251).c_str(), static_cast<double>(m_fH2OCalValue));
        }
        EnableSteady(true);
        FocusButton(m_pSteady.get());
    }
    // These three functions show one text in every mode, and it replaces whatever was set before.
    // The others keep their text.
    switch (m_iCalibFunction) {
        case kMidpoint:
            m_szStatus = Str(312);
            break;
        case kCalibCheck:
            m_szStatus = Str(252);
            break;
        case kCalibReset:
            m_szStatus = Str(253);
            break;
        default:
            break;
    }
    m_bStatusDirty = true;
    // While the analyser zeroes or balances there is nothing steady to take.
    if (iMode != 5 && iMode != 6 && m_iCalibFunction != kCalibCheck &&
        (m_iCalibFunction == kStoredDiffBal || !m_bSteadySent || m_iCalibFunction == kCalibReset ||
         m_iCalibFunction == kMaxC)) {
        EnableSteady(true);
        FocusButton(m_pSteady.get());
    }
    m_bNeedsPaint = true;
}

// Clearing the points and the count makes index 0 the only one GetNextStoredDiffBal accepts next.
// The owner is told after that, so a point it requests from within the event already meets the
// fresh state.
void CZerovaCtrl::StartStoredDiffBal() {
    const std::weak_ptr<void> alive = AliveToken();
    if (!ChooseSdbRanges() || alive.expired()) {
        return;
    }
    // The axis covers the ranges in whole hundreds.
    m_iCO2AxisMax = (m_Ranges.co2Max / 100 + 1) * 100;
    // A maximum of 2000 gives an axis end of 2100, and so does 2050, because a hundred is added
    // even to a whole one. A minimum of 380 gives 300, and a negative one is held at 0.
    m_iCO2AxisMin = std::max((m_Ranges.co2Min / 100) * 100, 0);
    m_SdbPoints = {};
    m_iPointCount = 0;
    m_bSteadySent = false;
    SetSteadyButton();
    m_szStatus = Str(238);
    m_bStatusDirty = true;
    m_events.StartStoredDiffBal();
    UpdateDisplay(true);
}

// Returns false when the person cancels or the control is gone, and true once ranges are chosen,
// whether or not they were saved. The function and ranges change only after OK, so a cancelled
// editor leaves a running function as it was.
bool CZerovaCtrl::ChooseSdbRanges() {
    StoredDBEditor dlg(GetTopLevelParent(), m_strings);
    dlg.m_szHelpFile = m_szHelpFile;
    CParamFile params(m_ui.GetHost(), m_ui.Loop().GetClock());
    params.path = m_szParamFile;
    // A set that cannot be read gives the fallback ranges (the file object
    // says why), and is never written from here.
    const bool loaded = params.LoadOrDefault(m_iParamIDX, m_iParamID, 0, 0) == 1;
    const ParamSet& set = params.current;
    // The values run maximum before minimum for each gas, so the fallback means CO2 from 0 to 2000
    // and H2O from 0 to 25.
    dlg.m_Ranges = loaded ? SdbRanges{set.sdbCO2Max, set.sdbCO2Min, set.sdbH2OMax, set.sdbH2OMin}
                          : SdbRanges{2000, 0, 25.0f, 0.0f};
    const std::weak_ptr<void> alive = AliveToken();
    if (dlg.DoModal() != platform::IDOK || alive.expired()) {
        return false;
    }
    m_iCalibFunction = kStoredDiffBal;
    ResetDisplay();
    m_Ranges = dlg.m_Ranges;
    // The tests run from left to right, so the question appears only for a set that was read and
    // then changed. In the other cases the ranges serve this run alone.
    if (!loaded || !dlg.m_bChanged ||
        MessageBox(Str(239), Str(57344), platform::MB_YESNO | platform::MB_ICONQUESTION) !=
            platform::IDYES) {
        return true;
    }
    // Only the four range fields are replaced in the loaded set; its other values go back to the
    // file as they were read.
    params.current.sdbCO2Max = m_Ranges.co2Max;
    params.current.sdbCO2Min = m_Ranges.co2Min;
    params.current.sdbH2OMax = m_Ranges.h2oMax;
    params.current.sdbH2OMin = m_Ranges.h2oMin;
    if (params.DoSave() != 1) {
        // The ranges still hold for this run; the person must know that the
        // set keeps its old ones.
        MessageBox(platform::Format("Unable to save the Stored Diff Bal values to\r\n'%s'\r\n%s",
                                    params.path.c_str(),
                                    CFileHelper::GetStatusText(params.status).c_str()),
                   Str(57344), platform::MB_OK | platform::MB_ICONEXCLAMATION);
    }
    return true;
}

// The six limits and differences play no part in the dialog; they are only passed on in the line
// for the owner. The two gas values set the dialog's starting choices, which the person may change
// before OK.
void CZerovaCtrl::StartCalibration(float fLOWC, float fLOWH, float fHIGHC, float fHIGHH,
                                   float fCDIFF, float fHDIFF, float fCALCO2, float fCALH2O) {
    CalibrationDlg dlg(GetTopLevelParent(), m_strings);
    dlg.m_szHelpFile = m_szHelpFile;
    dlg.m_iCO2Value = WholePpm(fCALCO2);
    dlg.m_fH2OValue = fCALH2O;
    // A CO2 value below 100 proposes the internal calibration: 0 does so, while 400 proposes a gas
    // of 400 ppm.
    dlg.m_bInternal = fCALCO2 < 100.0f;
    // Not a number counts as no value: the calibrator then gives the gas.
    dlg.m_bVapourCalibrator = !(fCALH2O >= 10.0f);
    const std::weak_ptr<void> alive = AliveToken();
    if (dlg.DoModal() != platform::IDOK || alive.expired()) {
        return;
    }
    m_bInternalCalibration = dlg.m_bInternal;
    m_bVapourCalibrator = dlg.m_bVapourCalibrator;
    // A source without a gas value of its own is recorded as 0, and that 0 is also what the
    // owner's line carries.
    m_iCO2CalValue = m_bInternalCalibration ? 0 : dlg.m_iCO2Value;
    m_fH2OCalValue = m_bVapourCalibrator ? 0.0f : dlg.m_fH2OValue;
    const bool h2o = dlg.m_iGas == CalibrationDlg::kGasH2O;
    BeginFunction(h2o ? kH2OCalibration : kCO2Calibration, h2o ? 237 : 236);
    const auto d = [](float v) { return static_cast<double>(v); };
    m_events.SetBLine5(Format(Str(235).c_str(), d(fLOWC), d(fLOWH), d(fHIGHC), d(fHIGHH), d(fCDIFF),
                              d(fHDIFF), m_iCO2CalValue, d(m_fH2OCalValue)));
    UpdateDisplay(true);
}

void CZerovaCtrl::CalibGases(float fCO2Set, float fCO2Ref, float fCO2AN, float fH2OSet,
                             float fH2ORef, float fH2OAN) {
    TakeGases(fCO2Set, fCO2Ref, fCO2AN, fH2OSet, fH2ORef, fH2OAN);
    UpdateDisplay(true);
}

// Stores the values without drawing, so that CalibCheckGases can add its judgement before the one
// UpdateDisplay call.
void CZerovaCtrl::TakeGases(float fCO2Set, float fCr, float fCa, float fH2OSet, float fHr,
                            float fHa) {
    m_fCO2Set = fCO2Set;
    m_fH2OSet = fH2OSet;
    m_fCr = fCr;
    m_fCa = fCa;
    m_fHr = fHr;
    m_fHa = fHa;
    m_bLiveValues = true;
    m_bTracesDirty = true;
    m_bSetDirty = true;
}

// What the arguments mean depends on the running function. For a midpoint the first three factors
// are the new, old and default value and a mode of 0 means success; for a calibration the modes 1
// and 2 mean success. OnCalibConfirm sorts this out when the posted message arrives.
void CZerovaCtrl::CalibConfirmation(int16_t iMode, float fRSFACC, float fRSFACH, float fASFACC,
                                    float fASFACH) {
    m_iCalibStatus = iMode;
    m_fNewFactors = {fRSFACC, fRSFACH, fASFACC, fASFACH};
    PostMessage(UM_CALIB_CONFIRM, 0, 0);
}

void CZerovaCtrl::PelnoInitialising() {
    ++m_iInitCount;
    m_szStatus = Format(Str(232).c_str(), m_iInitCount);
    m_bStatusDirty = true;
    m_bTracesDirty = true;
    FocusButton(m_pQuit.get());
    EnableSteady(false);
    UpdateDisplay(true);
}

void CZerovaCtrl::StartCalibCheck() {
    CalibCheckDlg dlg(GetTopLevelParent(), m_strings);
    dlg.m_szHelpFile = m_szHelpFile;
    const std::weak_ptr<void> alive = AliveToken();
    if (dlg.DoModal() != platform::IDOK || alive.expired()) {
        return;
    }
    // The function is switched before the owner hears of the start, so reports that follow are
    // already treated as part of the check.
    BeginFunction(kCalibCheck, 233);
    m_events.StartCalibCheck();
    UpdateDisplay(true);
}

void CZerovaCtrl::CalibCheckGases(float fExpectCO2, float fCO2R, float fCO2A, float fExpectH2O,
                                  float fH2OR, float fH2OA) {
    TakeGases(fExpectCO2, fCO2R, fCO2A, fExpectH2O, fH2OR, fH2OA);
    JudgeCalibCheck(fExpectCO2, fCO2R, fCO2A, fExpectH2O, fH2OR, fH2OA);
    UpdateDisplay(true);
}

// One call judges one gas and marks the other as not judged. An expected H2O of 99.9 or more is
// the sign that the check gas is CO2.
void CZerovaCtrl::JudgeCalibCheck(float fExpectCO2, float fCO2R, float fCO2A, float fExpectH2O,
                                  float fH2OR, float fH2OA) {
    enum { kCr, kCa, kHr, kHa };
    if (fExpectH2O >= 99.9f) {
        // No H2O calibrator: only the CO2 check gas is judged.
        m_szCheckStatus[kHr] = m_szCheckStatus[kHa] = Str(234);
        // The limit is 20 and still passes itself: expecting 400 and reading 385 differs by 15 and
        // takes text 255, while reading 379 differs by 21 and takes 254.
        const auto co2 = [this](float difference) {
            return Format(Str(difference > 20.0f ? 254 : 255).c_str(),
                          static_cast<double>(difference));
        };
        m_szCheckStatus[kCr] = co2(std::fabs(fExpectCO2 - fCO2R));
        m_szCheckStatus[kCa] = co2(std::fabs(fExpectCO2 - fCO2A));
        return;
    }
    // For H2O the limit is 0.5: expecting 10 and reading 10.75 takes text 256, while 10.25 takes
    // 257.
    const auto h2o = [this](float difference) {
        return Format(Str(difference > 0.5f ? 256 : 257).c_str(), static_cast<double>(difference));
    };
    m_szCheckStatus[kHr] = h2o(std::fabs(fExpectH2O - fH2OR));
    m_szCheckStatus[kHa] = h2o(std::fabs(fExpectH2O - fH2OA));
    m_szCheckStatus[kCr] = m_szCheckStatus[kCa] = Str(308);
}

void CZerovaCtrl::StartCalibReset() {
    CalibResetDlg dlg(GetTopLevelParent(), m_strings);
    dlg.m_szHelpFile = m_szHelpFile;
    const std::weak_ptr<void> alive = AliveToken();
    if (dlg.DoModal() != platform::IDOK || alive.expired()) {
        return;
    }
    BeginFunction(kCalibReset, 261);
    m_events.StartCalibReset();
    UpdateDisplay(true);
}

// The first four are the present factors and the last four their defaults, in the order in which
// the confirmation dialog receives them.
void CZerovaCtrl::BLine7(float fRSFACC, float fRSFACH, float fASFACC, float fASFACH, float fRCDef,
                         float fRHDef, float fACDef, float fAHDef) {
    m_fFactors = {fRSFACC, fRSFACH, fASFACC, fASFACH, fRCDef, fRHDef, fACDef, fAHDef};
}

// Nothing is opened here. The path and the two numbers are only remembered until ChooseSdbRanges
// loads the set, so a later call affects the next start and not the current run.
void CZerovaCtrl::ParameterFileInfo(const std::string& szFileName, int16_t iIDX, int16_t iID) {
    m_szParamFile = szFileName;
    m_iParamIDX = iIDX;
    m_iParamID = iID;
}

// The error arrives as a character code, and codes other than M, R and X are ignored. The status
// shows at once, while the message box and the quit follow through the posted UM_CALIB_QUIT, so
// the call returns first. R and X differ in status but share one message.
void CZerovaCtrl::StoredDBError(int16_t iError) {
    uint32_t status = 0;
    uint32_t message = 0;
    switch (iError) {
        case 'M':
            status = 300;
            message = 301;
            break;
        case 'R':
            status = 230;
            message = 229;
            break;
        case 'X':
            status = 314;
            message = 229;
            break;
        default:
            return;
    }
    m_szStatus = Str(status);
    m_bStatusDirty = true;
    UpdateDisplay(true);
    PostMessage(UM_CALIB_QUIT, message, 0);
}

void CZerovaCtrl::DoZerovaHelp(int16_t iContext) {
    // The help contexts lie above the signed 16-bit range: the argument
    // carries their 16 bits.
    const uint32_t context = static_cast<uint16_t>(iContext);
    // For example, -30536 arrives for context 35000. A context that is not listed opens the
    // general page.
    switch (context) {
        case 35000:
        case 35100:
        case 35110:
        case 35210:
        case 35310:
        case 35410:
        case 35510:
        case 37500:
        case 37600:
            OpenHelp(context);
            break;
        default:
            OpenHelp(kHelpDefault);
            break;
    }
}

void CZerovaCtrl::ConfirmQuit() {
    // The question names the running function; this text serves when there is none.
    uint32_t text = 307;
    switch (m_iCalibFunction) {
        case kStoredDiffBal:
            text = 302;
            break;
        case kCO2Calibration:
            text = 303;
            break;
        case kH2OCalibration:
            text = 304;
            break;
        case kCalibCheck:
            text = 305;
            break;
        case kCalibReset:
            text = 306;
            break;
        case kMidpoint:
            text = 309;
            break;
        case kMaxC:
            text = 315;
            break;
        default:
            break;
    }
    if (MessageBox(Str(text), Str(57344), platform::MB_OKCANCEL | platform::MB_ICONQUESTION) ==
        platform::IDOK) {
        // Quit comes last because the owner may destroy the control in response.
        m_events.Quit(0);
    }
}

// The result covers both the person's OK and the control's survival, so callers need no token of
// their own but must return at once on false.
bool CZerovaCtrl::ConfirmMidpointStart(int iCode) {
    CMidpointDlg dlg(GetTopLevelParent());
    dlg.m_szHelpFile = m_szHelpFile;
    dlg.m_iFunction = iCode;
    const std::weak_ptr<void> alive = AliveToken();
    return dlg.DoModal() == platform::IDOK && !alive.expired();
}

void CZerovaCtrl::StartMidpoint() {
    if (!ConfirmMidpointStart(kMidpoint)) {
        return;
    }
    BeginFunction(kMidpoint, 313);
    UpdateDisplay(true);
    m_events.StartMidpoint();
}

void CZerovaCtrl::StartDebug() {
    if (!ConfirmMidpointStart(kMaxC)) {
        return;
    }
    // The record starts again at full, since OnMaxCSettings detects a switch by comparing the
    // dialog's state with it.
    m_iValveState = kValvesFull;
    BeginFunction(kMaxC, 0);
    UpdateDisplay(true);
    m_events.StartDebug();
}

void CZerovaCtrl::DebugData(float fLINEAR, float fH2OCORR, float fPCORR1, float fPCORR2,
                            float fDIFFC, float fDBFC, float fDIFFP, float fATMP, float fBLENDERT,
                            float fFlow) {
    // The blender temperature is scaled by a tenth, so 253 is kept as 25.3; the other values are
    // stored as they come.
    m_fDebug = {fLINEAR, fH2OCORR, fPCORR1, fPCORR2,          fDIFFC,
                fDBFC,   fDIFFP,   fATMP,   fBLENDERT * 0.1f, fFlow};
    // The linear and the first pressure-corrected value take the places of the CO2 reference and
    // analysis values, so they feed the same display. The H2O values are left alone.
    m_fCr = fLINEAR;
    m_fCa = fPCORR1;
    m_bLiveValues = true;
    m_bTracesDirty = true;
    UpdateDisplay(true);
}

// ---------------------------------------------------------------------------
// Functions

void CZerovaCtrl::BeginFunction(int iCode, uint32_t iStatusId) {
    // The code must be set first, because SetSteadyButton chooses the caption and visibility by
    // it.
    m_iCalibFunction = iCode;
    ResetDisplay();
    SetSteadyButton();
    // The MaxC determination starts without a status text.
    m_szStatus = iStatusId != 0 ? Str(iStatusId) : std::string();
    m_bStatusDirty = true;
}

// Leaves the button disabled in every case; it is enabled later, when a point or an analyser mode
// allows it. Functions that use the button show it explicitly, as an earlier check may have hidden
// it. With no function or an unknown code only the caption changes.
void CZerovaCtrl::SetSteadyButton() {
    CCalibButton& steady = *m_pSteady;
    steady.EnableWindow(false);
    switch (m_iCalibFunction) {
        case kStoredDiffBal:
        case kCO2Calibration:
        case kH2OCalibration:
        case kMidpoint:
            steady.ShowWindow(platform::SW_SHOW);
            steady.SetWindowText(Str(244));
            break;
        case kCalibCheck:
            // The check has nothing to take steady.
            steady.ShowWindow(platform::SW_HIDE);
            break;
        case kCalibReset:
            steady.ShowWindow(platform::SW_SHOW);
            steady.SetWindowText(Str(245));
            break;
        case kMaxC:
            steady.ShowWindow(platform::SW_SHOW);
            steady.SetWindowText("Change/Zero");
            break;
        case kNoFunction:
            steady.SetWindowText("No Mode");
            break;
        default:
            steady.SetWindowText("Error");
            break;
    }
}

void CZerovaCtrl::OnSteady() {
    switch (m_iCalibFunction) {
        case kStoredDiffBal:
            // The count was raised when the point was handed out, so point 1 belongs in slot 0 and
            // point 6 in slot 5. A count of 0 means that no point has been requested yet, and
            // nothing may be stored.
            if (m_iPointCount >= 1 && m_iPointCount <= 6) {
                std::array<float, 4>& point = m_SdbPoints[static_cast<size_t>(m_iPointCount - 1)];
                // Each gas is kept as its reference and the difference from it, the form in which
                // SDBGases received it.
                point = {m_fCr, m_fCa - m_fCr, m_fHr, m_fHa - m_fHr};
                m_bSteadySent = true;
                m_events.SteadyDB();
                m_szStatus = Format(Str(297).c_str(), m_iPointCount);
            } else {
                m_szStatus = "Invalid SDB Value. Unable to store values.";
            }
            m_bStatusDirty = true;
            FocusButton(m_pQuit.get());
            EnableSteady(false);
            UpdateDisplay(true);
            break;
        case kCO2Calibration:
        case kH2OCalibration:
        case kMidpoint:
            // The gas calibrations send their own function code as text, while the midpoint sends
            // 1 instead of its code.
            m_events.SteadyCalib(m_iCalibFunction == kMidpoint ? "1"
                                                               : Format("%d", m_iCalibFunction));
            FocusButton(m_pQuit.get());
            EnableSteady(false);
            UpdateDisplay(true);
            break;
        case kCalibReset:
            if (MessageBox(Str(243), Str(57344), platform::MB_YESNO | platform::MB_ICONQUESTION) ==
                platform::IDYES) {
                m_events.CalibReset("0");
            } else {
                FocusButton(m_pQuit.get());
            }
            break;
        case kMaxC:
            OnMaxCSettings();
            break;
        default:
            UpdateDisplay(true);
            break;
    }
}

// The dialog works on its own copy of the valve state, so cancelling leaves the record unchanged.
void CZerovaCtrl::OnMaxCSettings() {
    CMaxCSettingsDlg dlg(GetTopLevelParent());
    dlg.m_szHelpFile = m_szHelpFile;
    dlg.m_iValveState = m_iValveState;
    const std::weak_ptr<void> alive = AliveToken();
    const int end = dlg.DoModal();
    if (alive.expired()) {
        return;
    }
    if (end == platform::IDOK) {
        // Forcing zero is looked at first and leaves the valve record alone. A switch sends the
        // same code in both directions, from 255 to 127 and back, so only m_iValveState tells
        // which way it went.
        if (dlg.m_iChoice == CMaxCSettingsDlg::kForceZero) {
            m_events.DebugChange('3', "3");
        } else if (dlg.m_iValveState != m_iValveState) {
            m_events.DebugChange('@', "@");
            m_iValveState = dlg.m_iValveState;
            m_bSetDirty = true;
        }
    }
    UpdateDisplay(true);
}

// Shows what is known so far and changes nothing in the run. No member is used after a dialog
// closes, so no token is needed here; OnButton holds one for its own work afterwards.
void CZerovaCtrl::ShowInfo() {
    if (m_iCalibFunction == kMidpoint) {
        OpenHelp(kHelpMidpoint);
        return;
    }
    if (m_iCalibFunction == kStoredDiffBal) {
        SDBConfirmation dlg(GetTopLevelParent(), m_strings);
        dlg.m_szHelpFile = m_szHelpFile;
        dlg.m_iMode = SDBConfirmation::kInformation;
        dlg.m_Points = m_SdbPoints;
        dlg.m_Ranges = m_Ranges;
        dlg.m_iPointCount = m_iPointCount;
        dlg.m_bSteadySent = m_bSteadySent;
        dlg.DoModal();
        return;
    }
    CalibConfirmDlg dlg(GetTopLevelParent(), m_strings);
    dlg.m_szHelpFile = m_szHelpFile;
    dlg.m_iStatus = CalibConfirmDlg::kStatusInformation;
    dlg.m_fFactors = m_fFactors;
    dlg.m_iHelpContext = FunctionHelpContext(m_iCalibFunction);
    dlg.DoModal();
}

void CZerovaCtrl::OnCalibConfirm() {
    m_szStatus = Str(231);
    m_bStatusDirty = true;
    UpdateDisplay(true);
    BringParentToTop();
    // A midpoint needs its own dialog, because its factors are three CO2 values and not
    // calibration factors.
    if (m_iCalibFunction == kMidpoint) {
        OnMidpointResult();
        return;
    }
    CalibConfirmDlg dlg(GetTopLevelParent(), m_strings);
    dlg.m_szHelpFile = m_szHelpFile;
    dlg.m_iStatus = m_iCalibStatus;
    dlg.m_fNewFactors = m_fNewFactors;
    dlg.m_fFactors = m_fFactors;
    dlg.m_iHelpContext = kHelpDefault;
    // The status is copied because another CalibConfirmation may arrive while the dialog is open.
    // The decision below must rest on the status the person was shown.
    const int status = m_iCalibStatus;
    const std::weak_ptr<void> alive = AliveToken();
    const int end = dlg.DoModal();
    if (alive.expired()) {
        return;
    }
    // Only a calibration the analyser reports as done (CO2 1, H2O 2) may
    // have its factors kept; a failed or unknown result only ends.
    const bool chosen = end == CalibConfirmDlg::kUseNew || end == CalibConfirmDlg::kUsePrevious ||
                        end == CalibConfirmDlg::kRestoreDefaults;
    if ((status == 1 || status == 2) && chosen) {
        m_events.CalibConfirmed(Format("%d", end));
    } else {
        m_events.Quit(0);
    }
}

void CZerovaCtrl::OnMidpointResult() {
    CMidpointResultsDlg dlg(GetTopLevelParent());
    dlg.m_szHelpFile = m_szHelpFile;
    const auto whole = [](float v) { return WholePpm(v); };
    dlg.m_iNew = whole(m_fNewFactors[0]);
    dlg.m_iOld = whole(m_fNewFactors[1]);
    dlg.m_iDefault = whole(m_fNewFactors[2]);
    // Here any status but 0 is a failure, unlike the calibrations, where 1 and 2 stand for
    // success.
    dlg.m_bFailed = m_iCalibStatus != 0 ? 1 : 0;
    const std::weak_ptr<void> alive = AliveToken();
    const int end = dlg.DoModal();
    if (alive.expired()) {
        return;
    }
    // A failed midpoint has nothing to use: its Close quits, whatever the
    // status, so the analyser is never told to take the failed value.
    if (dlg.m_bFailed || end == CMidpointResultsDlg::kClose) {
        m_events.Quit(0);
    } else {
        // The owner receives the end code as text: "4" for the new value, "5" for the previous and
        // "6" for the default.
        m_events.CalibConfirmed(Format("%d", end));
    }
}

// An id without a string skips the message, but the run is ended all the same.
void CZerovaCtrl::OnCalibQuit(uint32_t iStringId) {
    if (m_strings.Has(iStringId)) {
        BringParentToTop();
        MessageBox(Str(iStringId), Str(57344), platform::MB_OK);
    }
    m_events.Quit(0);
}

void CZerovaCtrl::OpenHelp(uint32_t iContext) {
    WinHelp(m_szHelpFile, iContext);
}

void CZerovaCtrl::BringParentToTop() {
    m_ui.GetHost().BringToFront();
}

void CZerovaCtrl::FocusButton(CCalibButton* pButton) {
    // Only a focus in the control's own window moves: a dialog the person
    // is working in keeps it.
    platform::Window* focus = GetFocus();
    // Without any focus nothing is taken either, so incoming analyser data does not pull the focus
    // to this control.
    if (focus == nullptr || pButton == nullptr ||
        focus->GetTopLevelParent() != GetTopLevelParent()) {
        return;
    }
    pButton->SetFocus();
}

void CZerovaCtrl::EnableSteady(bool bEnable) {
    if (!bEnable && m_pSteady->HasFocus()) {
        // A disabled button cannot keep the focus.
        m_pQuit->SetFocus();
    }
    m_pSteady->EnableWindow(bEnable);
}

bool CZerovaCtrl::IsSteadyEnabled() const {
    return (m_pSteady->GetStyle() & platform::WS_DISABLED) == 0;
}

// Looks at the button's own style bit, so the answer does not depend on whether its parent windows
// are shown.
bool CZerovaCtrl::IsSteadyShown() const {
    return (m_pSteady->GetStyle() & platform::WS_VISIBLE) != 0;
}

// ---------------------------------------------------------------------------
// Buttons, keys, focus and the context menu

void CZerovaCtrl::OnButton(uint32_t iId) {
    CCalibButton* pressed = GetButton(iId);
    const std::weak_ptr<void> alive = AliveToken();
    switch (iId) {
        case IDC_STEADY:
            // Keys and commands lead here as well as the mouse, so the state is tested again
            // before acting.
            if (IsSteadyEnabled()) {
                OnSteady();
            }
            break;
        case IDC_QUIT:
            ConfirmQuit();
            break;
        case IDC_INFO:
            ShowInfo();
            break;
        default:
            return;
    }
    // The token has to be tested first, because the button behind the pointer belongs to the
    // control and goes with it. If the action disabled Steady, the focus stays where the action
    // put it.
    if (alive.expired() || pressed == nullptr || !pressed->IsWindowVisible() ||
        !pressed->IsWindowEnabled()) {
        return;
    }
    pressed->SetFocus();
}

void CZerovaCtrl::OnButtonFocus(bool bGained) {
    m_bFocus = bGained;
    m_bNeedsPaint = true;
}

void CZerovaCtrl::OnSetFocus() {
    if (IsSteadyEnabled() && IsSteadyShown()) {
        m_pSteady->SetFocus();
    } else {
        m_pQuit->SetFocus();
    }
    // Set after the focus has gone to a button, since losing it can bring WM_KILLFOCUS to the
    // control, and that case clears the flag.
    m_bFocus = true;
    m_bNeedsPaint = true;
}

bool CZerovaCtrl::PreTranslateMessage(platform::Msg& msg) {
    switch (msg.message) {
        case platform::WM_KEYDOWN:
            return OnKeyDown(static_cast<uint32_t>(msg.wParam));
        case platform::WM_SYSCHAR:
        case platform::WM_SYSKEYDOWN:
            // The layer delivers Alt+letter as the key itself, with no
            // system character after it.
            return OnSysChar(static_cast<char>(msg.wParam));
        default:
            return false;
    }
}

bool CZerovaCtrl::OnKeyDown(uint32_t iVirtualKey) {
    switch (iVirtualKey) {
        case platform::VK_RETURN:
        case platform::VK_SPACE:
            // Enter and Space act on whichever button has the focus; without one the key is not
            // consumed and goes on to normal handling.
            for (CCalibButton* button : {m_pSteady.get(), m_pQuit.get(), m_pInfo.get()}) {
                if (button->HasFocus()) {
                    OnButton(button->GetId());
                    return true;
                }
            }
            return false;
        case platform::VK_LEFT:
        case platform::VK_DOWN:
        case platform::VK_UP:
        case platform::VK_RIGHT: {
            // Left and Down step backwards through the tab order, Up and Right forwards.
            const bool previous =
                iVirtualKey == platform::VK_LEFT || iVirtualKey == platform::VK_DOWN;
            if (Window* next = GetNextDlgTabItem(GetFocus(), previous)) {
                next->SetFocus();
            }
            return true;
        }
        case kVkApps:
            OnContextMenu({0, 0});
            return true;
        default:
            return false;
    }
}

bool CZerovaCtrl::OnSysChar(char ch) {
    CCalibButton* button = nullptr;
    switch (ch) {
        case '?':
            button = m_pInfo.get();
            break;
        case 'Q':
        case 'q':
            button = m_pQuit.get();
            break;
        // Both letters lead to the same button, because its caption changes with the function.
        case 'R':
        case 'r':
        case 'S':
        case 's':
            button = m_pSteady.get();
            break;
        default:
            return false;
    }
    // A hidden or disabled button does not consume its key, which is then left to others.
    if (!button->IsWindowEnabled() || (button->GetStyle() & platform::WS_VISIBLE) == 0) {
        return false;
    }
    OnButton(button->GetId());
    return true;
}

void CZerovaCtrl::OnContextMenu(platform::Point point) {
    // The menu is built anew each time, so the changes below never carry over to the next opening.
    // The popup is borrowed from it and must not outlive it.
    const std::unique_ptr<platform::Menu> menu =
        platform::Menu::FromTemplate(res::dialogs::ZerovaContextMenu());
    platform::Menu* popup = menu->GetSubMenu(0);
    if (!popup) {
        return;
    }
    using platform::MF_BYCOMMAND;
    // The first entry mirrors the Steady button: it is absent when the button is hidden, bears its
    // present caption, and is grayed when the button is disabled.
    if (!IsSteadyShown()) {
        popup->RemoveMenu(ID_VARIOUS, MF_BYCOMMAND);
    } else {
        popup->ModifyMenu(ID_VARIOUS, MF_BYCOMMAND, ID_VARIOUS, m_pSteady->GetWindowText());
        if (!IsSteadyEnabled()) {
            popup->EnableMenuItem(ID_VARIOUS, MF_BYCOMMAND | platform::MF_GRAYED);
        }
    }
    // An id that DoCommand does not know has no effect.
    DoCommand(platform::TrackContextMenu(*popup, *this, point));
}

void CZerovaCtrl::DoCommand(uint32_t iId) {
    switch (iId) {
        case ID_VARIOUS:
            if (IsSteadyEnabled()) {
                OnSteady();
            }
            break;
        case ID_QUIT:
            ConfirmQuit();
            break;
        case ID_HELP:
            // From this menu, help opens at the page of the running function, whereas the ID_HELP
            // command registered in the constructor opens the general page.
            OpenHelp(FunctionHelpContext(m_iCalibFunction));
            break;
        case ID_INFO:
            ShowInfo();
            break;
        default:
            break;
    }
}

intptr_t CZerovaCtrl::WindowProc(uint32_t msg, uintptr_t wParam, intptr_t lParam) {
    using platform::HiWord;
    using platform::LoWord;
    switch (msg) {
        case platform::WM_SIZE: {
            const auto size = static_cast<uintptr_t>(lParam);
            // Both halves pass through a signed 16-bit type, so a half of 0xFFFF is read as -1 and
            // not as 65535.
            OnSize(static_cast<int16_t>(LoWord(size)), static_cast<int16_t>(HiWord(size)));
            return 0;
        }
        case platform::WM_SHOWWINDOW:
            // Hidden by itself (not with its parent): the picture goes.
            if (wParam == 0 && lParam == 0) {
                m_pPicture.reset();
            }
            return Window::WindowProc(msg, wParam, lParam);
        case platform::WM_SETFOCUS:
            OnSetFocus();
            return 0;
        case platform::WM_KILLFOCUS:
            m_bFocus = false;
            m_bNeedsPaint = true;
            return 0;
        case platform::WM_CONTEXTMENU:
        case platform::WM_RBUTTONUP:
        case platform::WM_LBUTTONDBLCLK:
            // A right click on a button comes up from the button.
            OnContextMenu(platform::ContextMenuPoint(*this, msg, wParam, lParam));
            // WM_CONTEXTMENU is finished here, while the two mouse messages still go to the base
            // class for their usual handling.
            return msg == platform::WM_CONTEXTMENU ? 0 : Window::WindowProc(msg, wParam, lParam);
        default:
            return Window::WindowProc(msg, wParam, lParam);
    }
}
