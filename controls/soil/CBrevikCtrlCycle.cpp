// The closed-chamber cycle: flush, Ready, equilibration, sampling with the
// flux fit, the results, and when the analyser is to be zeroed.
#include <cmath>
#include <memory>

#include "controls/soil/CBrevikCtrl.h"
#include "controls/soil/CMeasurementResultsDlg.h"
#include "platform/core/Text.h"
#include "resources/BrevikStrings.h"

namespace {

using namespace res::brevik;

// Converts the CO2 slope (ppm/s) with the gas density factor into g/m²/h of
// CO2, and the H2O slope (mb/s) into g/m²/h of water.
constexpr double kSrConversion = 0.070714;
constexpr double kEvapConversion = 28.9607;
// Units 1: Sr in µmol/m²/s, Evap in mmol/m²/s.
constexpr float kSrMicromoles = 6.314f;
constexpr float kEvapMillimoles = 0.01584f;
// Sr is shown and recorded within ±99.9.
constexpr float kSrLimit = 99.9f;

}  // namespace

// Any m_iUnits other than 1 gives factors of 1, so what FitPoint works out stays in g/m²/h. The
// factors take effect at the next fitted point; values already held are not converted here.
void CBrevikCtrl::SetUnitFactors() {
    if (m_iUnits == 1) {
        m_fSrFactor = kSrMicromoles;
        m_fEvapFactor = kEvapMillimoles;
    } else {
        m_fSrFactor = 1.0f;
        m_fEvapFactor = 1.0f;
    }
}

// Clears one measurement but leaves m_bIdle, m_bCycleRunning, m_bFlushing and m_bWaitingReady to
// the caller. It also empties m_szStatus, so a status line has to be set after this call, and
// m_result, so a record has to be written before it.
void CBrevikCtrl::ResetMeasurement() {
    for (CQuadraticFit& fit : m_fits) {
        fit.Reset();
    }
    m_iSampleCount = 0;
    m_result = ClosedSystemResult{};
    m_iFlushCount = 0;
    m_bHalfStep = 0;
    m_bEquilibrating = 0;
    m_iEquilibrationCount = 0;
    m_szStatus.clear();
    m_fSr = m_fDc = m_fEvap = 0;
    m_fDw = m_fElapsed = 0;
}

void CBrevikCtrl::ResetCycleState() {
    ResetMeasurement();
    m_bCycleRunning = 0;
    m_bIdle = 1;
    m_bZeroDue = 0;
    m_bFileReady = 0;
    m_bResultsPosted = 0;
    m_bFlushing = 0;
    m_bWaitingReady = 0;
    m_iSelectedTreatment = 0;
    m_iSinceZero = 0;
    m_iPelnoMode = -1;
    m_bCommentPending = 0;
    m_szComment.clear();
    // Set after ResetMeasurement, which empties the status.
    m_szHeader = m_szStatus = m_bPelnoConnected ? kOnline : kOffline;
    m_szLinearity.clear();
    m_iProbeType = -1;
    m_fCO2 = m_fH2O = m_fPAR = m_fTC = m_fPressure = 0;
    m_fStartCO2 = m_fStartH2O = 0;
    m_iSC = 0;
}

// Start is ignored while a flush runs. The weak pointer from AliveToken tells whether an event
// handler destroyed the control, in which case no member may be touched again. The flush itself is
// then counted in GkqValues.
void CBrevikCtrl::StartCycle() {
    if (m_bFlushing) {
        return;
    }
    ResetMeasurement();
    ClearChart();
    const std::weak_ptr<void> alive = AliveToken();
    m_events.GkqCycle(1);
    m_events.AlarmLine(1);
    if (alive.expired()) {
        return;
    }
    m_bFlushing = 1;
    m_bCycleRunning = 1;
    m_iFlushCount = 0;
    EnableButton(IDC_START, false);
    EnableButton(IDC_SETUP, false);
    EnableButton(IDC_TREATMENT, true);
    EnableButton(IDC_QUIT, true);
    if (CBrevikButton* quit = GetButton(IDC_QUIT)) {
        quit->SetFocus();
    }
    m_szLinearity.clear();
    Render(true);
}

// Equilibration begins with the next sample that reaches GkqValues. The focus is looked up before
// Ready is disabled, and it passes to Quit only if one of the control's buttons had it, so it is
// not pulled away from elsewhere.
void CBrevikCtrl::ReadyPressed() {
    const bool hadFocus = GetFocusedButton() != 0;
    m_bWaitingReady = 0;
    m_bEquilibrating = 1;
    m_iEquilibrationCount = 0;
    EnableButton(IDC_READY, false);
    if (hadFocus) {
        if (CBrevikButton* quit = GetButton(IDC_QUIT)) {
            quit->SetFocus();
        }
    }
    SetStatus(kStartingEquilibration);
    Render(true);
}

// Sampling cut off by another mode (a zero): its points no longer make one
// rise, so the measurement starts again from Ready, which is offered anew.
void CBrevikCtrl::WaitForReadyAgain() {
    ResetMeasurement();
    m_szLinearity.clear();
    // With m_bIdle at 1 GkqValues takes no sampling step. m_bCycleRunning is left as it is, so
    // Ready leads on to equilibration without a second flush.
    m_bIdle = 1;
    m_bWaitingReady = 1;
    EnableButton(IDC_READY, true);
}

// Returns true only if the person agreed and the control outlived the message box. The
// end-of-flush alarm line is sent only if a flush is still on when the answer comes.
bool CBrevikCtrl::QuitPressed() {
    const std::weak_ptr<void> alive = AliveToken();
    const int answer =
        MessageBox(kEndMeasurement, Str(1), platform::MB_YESNO | platform::MB_ICONQUESTION);
    if (alive.expired() || answer != platform::IDYES) {
        return false;
    }
    if (m_bFlushing) {
        m_events.AlarmLine(2);
        m_bFlushing = 0;
    }
    EndCycle();
    m_bValuesChanged = true;
    Render(true);
    m_events.GkqCycle(0);
    return true;
}

// Without a connection the state and the buttons stay as they were.
void CBrevikCtrl::EndCycle() {
    if (!m_bPelnoConnected) {
        return;
    }
    m_bIdle = 1;
    m_bCycleRunning = 0;
    m_bFlushing = 0;
    m_bWaitingReady = 0;
    ResetMeasurement();
    EnableButton(IDC_START, true);
    EnableButton(IDC_SETUP, true);
    EnableButton(IDC_READY, false);
    EnableButton(IDC_QUIT, false);
    SetStatus(kRemoveFromSoil);
}

// Each call is one sample, so flush and equilibration are counted in samples, not seconds. The
// values are stored in every probe mode, but the cycle moves on only for the soil chamber, in data
// mode and while a cycle runs.
void CBrevikCtrl::GkqValues(int16_t iProbeType, float fRCO2, float fRMB, float fPAR, float fTC,
                            float fATMP, int16_t iSC) {
    m_iProbeType = iProbeType;
    m_fCO2 = fRCO2;
    m_fH2O = fRMB;
    m_fPAR = fPAR;
    m_fTC = fTC;
    m_fPressure = fATMP;
    m_iSC = iSC;
    if (m_iProbeMode != kSoilChamber) {
        return;
    }
    const std::weak_ptr<void> alive = AliveToken();
    ZeroCheck();
    if (alive.expired()) {
        return;
    }
    if (m_iPelnoMode == kDataMode && m_bCycleRunning) {
        if (m_bFlushing) {
            // The sample after the last counted one ends the flush. Were kFlushSamples 3, three
            // samples would show 1, 2 and 3, and the fourth would offer Ready.
            if (m_iFlushCount >= kFlushSamples) {
                SetStatus(kPlaceOnSoil);
                m_events.AlarmLine(2);
                if (alive.expired()) {
                    return;
                }
                m_iFlushCount = 0;
                m_bFlushing = 0;
                EnableButton(IDC_READY, true);
                m_bWaitingReady = 1;
            } else {
                SetStatus(platform::Format(kFlushing, m_iFlushCount + 1));
                ++m_iFlushCount;
            }
        } else {
            if (m_bEquilibrating) {
                if (m_iEquilibrationCount >= kEquilibrationSamples) {
                    m_bEquilibrating = 0;
                    m_bIdle = 0;
                    m_bHalfStep = 0;
                    SetStatus(kCalculationsStarted);
                    m_szLinearity = kCalculating;
                } else {
                    SetStatus(platform::Format(kEquilibrating, m_iEquilibrationCount + 1));
                    ++m_iEquilibrationCount;
                }
            }
            // Tested apart from equilibration: the sample that ends equilibration clears m_bIdle
            // and is itself the first one sampled, at time 0.
            if (m_bIdle == 0) {
                SamplingStep();
            }
        }
    }
    m_bValuesChanged = true;
    Render(true);
}

// Only every other sample goes into the fit; the one between just moves the clock by half a step.
// FitPoint has already raised the count, hence the minus 1: the first three samples give elapsed
// times of 0, kFitStep / 2 and kFitStep.
void CBrevikCtrl::SamplingStep() {
    if (m_iSampleCount == 0) {
        m_fStartH2O = m_fH2O;
        m_fStartCO2 = m_fCO2;
    }
    m_fDc = m_fCO2 - m_fStartCO2;
    if (m_bHalfStep == 0) {
        FitPoint();
        m_bHalfStep = 1;
        m_fElapsed = static_cast<float>(m_iSampleCount - 1) * kFitStep;
    } else {
        m_bHalfStep = 0;
        m_fElapsed = static_cast<float>(m_iSampleCount - 1) * kFitStep + kFitStep / 2;
    }
    // FitPoint may just have completed the measurement and set m_bIdle; its completed status must
    // then stay.
    if (m_bIdle == 0) {
        const std::string elapsed = platform::Format(kElapsed, static_cast<double>(m_fElapsed),
                                                     static_cast<double>(m_fMaxTime));
        SetStatus(platform::Format(kElapsedWithLinearity, elapsed.c_str(), m_szLinearity.c_str()));
    }
}

void CBrevikCtrl::FitPoint() {
    const double pressure = m_fPressure;
    // Volume over area, scaled to the pressure and to kDensityTemperature. At a pressure of 1013
    // and a temperature of 0 it would be plain volume over area: 1170 cm³ over 78 cm² gives 15.
    m_fK = static_cast<float>(m_fVolume * pressure * 273.0 /
                              ((kDensityTemperature + 273.0) * m_fArea * 1013.0));
    const float t = static_cast<float>(m_iSampleCount) * kFitStep;
    ++m_iSampleCount;
    // Both fits take the point before either result is tested, so they keep the same points. The
    // division by t below relies on the return at the first point, where t is 0.
    const bool co2Made = m_fits[0].AddPoint(t, m_fCO2, m_iSampleCount) != 0.0f;
    const bool h2oMade = m_fits[1].AddPoint(t, m_fH2O, m_iSampleCount) != 0.0f;
    if (!co2Made || !h2oMade) {
        return;
    }
    const CQuadraticFit& co2 = m_fits[0];
    const CQuadraticFit& h2o = m_fits[1];
    m_fDw = m_fH2O - m_fStartH2O;
    // Water vapour entering the chamber dilutes the CO2, so that share is added back to the slope.
    // A rise of 2 mb at 400 ppm, 1000 mb pressure, 20 mb vapour and 40 s adds 800 / (980 * 40),
    // about 0.02 ppm/s.
    const double dilution = static_cast<double>(m_fDw) * m_fCO2 / ((pressure - m_fH2O) * t);
    m_fSr = static_cast<float>((co2.B() + dilution) * m_fSrFactor * m_fK * kSrConversion);
    // An efflux beyond the limit keeps its direction: uptake stays uptake.
    if (std::fabs(m_fSr) > kSrLimit) {
        m_fSr = std::copysign(kSrLimit, m_fSr);
    }
    m_fDc = co2.C() * t * t + co2.B() * t;
    // Linear while the curved part of the rise is less than five times the straight part. With B
    // at 0.5 and t at 60, a C of 0.02 gives 0.24 and is linear; 0.05 gives 0.6 and is not.
    m_szLinearity = std::fabs(co2.B()) > std::fabs(co2.C() * t * 0.2f) ? kLinear : kNonLinear;
    m_fEvap =
        static_cast<float>(static_cast<double>(h2o.B()) * m_fEvapFactor * m_fK * kEvapConversion);
    // Either criterion ends the measurement, and the absolute value lets uptake reach the CO2
    // change as well.
    if (std::fabs(m_fDc) < m_fCO2Change && t < m_fMaxTime) {
        const std::string elapsed =
            platform::Format(kElapsed, static_cast<double>(t), static_cast<double>(m_fMaxTime));
        SetStatus(platform::Format(kElapsedWithLinearity, elapsed.c_str(), m_szLinearity.c_str()));
        return;
    }

    SetStatus(kCompleted);
    m_result = ClosedSystemResult{m_iProbeType, m_fSr,     m_fEvap,   m_fCO2,      m_fDc,  m_fH2O,
                                  m_fDw,        t,         m_fPAR,    m_fTC,       m_iDay, m_iMonth,
                                  m_iHour,      m_iMinute, m_iSecond, m_fPressure, m_iSC};
    m_bIdle = 1;
    ZeroCheck();
    m_bValuesChanged = true;
    Render(true);
    ++m_iSinceZero;
    // The flag keeps the fitted values on show now that m_bIdle is 1. The message is posted, so
    // the dialog does not open in the middle of this sample.
    m_bResultsPosted = 1;
    PostMessage(UM_MEASUREMENT_COMPLETED);
}

// The record is written before EndCycle, which clears m_result. After the dialog, the write and
// the event the alive token is asked again, as the control may be gone by then.
void CBrevikCtrl::OnMeasurementCompleted() {
    EnableButton(IDC_SETUP, true);
    EnableButton(IDC_START, true);
    EnableButton(IDC_QUIT, false);
    CMeasurementResultsDlg dlg(GetTopLevelParent());
    dlg.m_iUnits = m_iUnits;
    dlg.m_fMaxTime = m_fMaxTime;
    dlg.m_fCO2Change = m_fCO2Change;
    dlg.m_result = m_result;
    const std::weak_ptr<void> alive = AliveToken();
    const int answer = dlg.DoModal();
    if (alive.expired()) {
        return;
    }
    if (answer == platform::IDOK) {
        WriteResultRecord();
        if (alive.expired()) {
            return;
        }
    }
    m_events.GkqCycle(0);
    if (alive.expired()) {
        return;
    }
    SetStatus(kRemoveFromSoil);
    EndCycle();
    m_bResultsPosted = 0;
    if (CBrevikButton* start = GetButton(IDC_START)) {
        if (start->IsWindowEnabled()) {
            start->SetFocus();
        }
    }
    Render(true);
}

// A zero is forced only between measurements: with no cycle running, or while Ready is awaited. If
// it is due at another time the marks stay set, and a later sample tries again.
void CBrevikCtrl::ZeroCheck() {
    const bool between = m_bCycleRunning == 0 || m_bWaitingReady != 0;
    const bool due = m_bZeroDue != 0 || m_iSinceZero >= kMeasurementsPerZero;
    if (!between || !due || m_iPelnoMode != kDataMode) {
        return;
    }
    // Both marks are cleared before the event, so a sample arriving from within it does not force
    // a second zero.
    m_bZeroDue = 0;
    m_iSinceZero = 0;
    RestartZeroTimer();
    m_events.ForceZero();
}

// m_bIdle is also 1 during flush and equilibration; ZeroCheck turns those away.
void CBrevikCtrl::OnZeroTimer() {
    m_bZeroDue = 1;
    if (m_bIdle) {
        ZeroCheck();
    }
}

// Stopping first makes the full period count from now, whether the last zero came from the timer
// or from the number of measurements.
void CBrevikCtrl::RestartZeroTimer() {
    StopZeroTimer();
    if (IsWindow()) {
        SetTimer(ZERO_TIMER_ID, kZeroPeriodMs);
        m_bZeroTimer = true;
    }
}

void CBrevikCtrl::StopZeroTimer() {
    if (m_bZeroTimer) {
        KillTimer(ZERO_TIMER_ID);
        m_bZeroTimer = false;
    }
}
