#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/core/Clock.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/Geometry.h"
#include "platform/gfx/OffscreenSurface.h"

namespace platform {
class Window;
}

// The module's three light-unit settings.
struct KflSettings {
    int16_t gain = 0;
    int16_t modulation = 0;
    int16_t led = 0;

    bool operator==(const KflSettings&) const = default;
};

// The fluorescence control's picture of the module: online and identified,
// its firmware, battery, the settings it confirmed, the exchange in flight,
// the measurement under way with its sample counters, the adaptation and its
// clock, a delayed start and the light-unit tuning readings. It also draws the
// small status panel and the tuning box.
class CKflModule {
public:
    // Status modes.
    static constexpr int kStatusIdle = -100;
    static constexpr int kStatusCalc = 2;
    static constexpr int kStatusTestMode = 5;
    static constexpr int kStatusTuning = 6;
    // Adaptation states.
    static constexpr int kAdaptNone = -100;
    static constexpr int kAdaptDark = 3;
    static constexpr int kAdaptLight = 4;
    static constexpr int kAdaptNotRequired = 7;
    // Measurement codes.
    static constexpr int kCodeTuning = 50;
    static constexpr int kCodeNone = 100;
    // Tuning: readings at or above this level saturate the light sensor.
    static constexpr int kTuneSaturated = 3900;
    static constexpr int kTuneSteps = 3;
    static constexpr int kFullDrive = 4095;
    static constexpr int kDefaultMaxPar = 6000;
    // PAR per drive unit at a maximum PAR of 1.
    static constexpr double kParPerDrive = 0.00024420026;

    explicit CKflModule(const platform::Clock& clock);
    CKflModule(const CKflModule&) = delete;
    CKflModule& operator=(const CKflModule&) = delete;
    virtual ~CKflModule() = default;

    void Reset();

    // Identification.
    void SetIdentification(int major, int minor, char revision, const std::string& date,
                           int received);
    int IdentificationNeeded() const { return m_bIdentificationNeeded; }
    int GetMajor() const { return m_iMajor; }
    int GetMinor() const { return m_iMinor; }
    char GetRevision() const { return m_cRevision; }
    const std::string& GetDate() const { return m_szDate; }
    // Mode 1: the data file's ";KFLInfo=" line, empty while no
    // identification is held; other modes: the text for a person.
    std::string FirmwareText(int mode) const;
    void SetOnline(int online) { m_bOnline = online; }
    int IsOnline() const { return m_bOnline; }
    void SetAnswered(int answered) { m_bAnswered = answered; }
    int HasAnswered() const { return m_bAnswered; }

    int SetBattery(float volts);
    int IsBatteryKnown() const { return m_bBatteryKnown; }
    float GetBattery() const { return m_fBattery; }

    // Settings as the module confirmed them.
    void SetGain(int known, int16_t value);
    void SetModulation(int known, int16_t value);
    void SetLed(int known, int16_t value);
    int IsGainKnown() const { return m_bGainKnown; }
    int IsModulationKnown() const { return m_bModulationKnown; }
    int IsLedKnown() const { return m_bLedKnown; }
    // 0 when the LED is known to have the value, else 1.
    int IsLedOnConfirmed(int16_t value) const;
    // The definition's settings last handed over.
    void SetSettings(const KflSettings& settings) { m_applied = settings; }
    KflSettings GetSettings() const { return m_applied; }
    KflSettings GetDisplayedSettings() const { return {m_iGain, m_iModulation, m_iLed}; }

    // The exchange in flight.
    void SetBusy(int busy) { m_bBusy = busy; }
    int GetBusy() const { return m_bBusy; }
    void SetPending(int command) { m_iPending = command; }
    int GetPending() const { return m_iPending; }
    int IsBusy() const { return m_bBusy != 0 || m_iPending != 0; }

    // The measurement under way.
    void SetMeasurement(int code, int phase, int newMeasurement);
    int GetCode() const { return m_iCode; }
    int GetPhase() const { return m_iPhase; }
    int IsMeasuring() const { return m_iCode != kCodeNone; }
    int IsUnderWay() const { return m_iCode != kCodeNone && (m_iMarked > 0 || m_iPost > 0); }
    int GetMarkedCount() const { return m_iMarked; }
    void CountMarked() { ++m_iMarked; }
    int GetPostCount() const { return m_iPost; }
    void SetPostCount(int count) { m_iPost = count; }
    // Sets the kind's result flag to received; a received result becomes
    // the last result kind.
    void MarkResult(int kind, int received);
    int IsResultReceived(int kind) const;
    void ClearResults() { m_resultReceived.fill(0); }
    int GetLastResultKind() const { return m_iLastResultKind; }

    void SetStatusMode(int mode);
    int GetStatusMode() const { return m_iStatusMode; }

    // Delayed start, counted in poll ticks.
    void SetDelay(int ticks);
    int DelayElapsed(int tick);

    // Adaptation.
    int SetAdaptation(int state, int start, int value, int completed);
    int GetAdaptationState() const { return m_iAdaptation; }
    int IsAdaptationRunning() const { return m_bAdaptationRunning; }
    int IsAdaptationSatisfied() const { return m_bAdaptationSatisfied; }
    void StartDefinitionAdaptation(int type);
    // Running, satisfied and completed cleared, the result flags too, and
    // no last result kind.
    void ResetAdaptationFlags();
    int TakeAdaptationCompleted(int clear);
    int ShiftAdaptationClock(int samples);
    std::string AdaptationText() const;

    std::string SettingsText() const;
    std::string TuneText() const;

    // Light-unit tuning.
    void ResetTuning();
    int NextTuneDrive();
    void RecordTuneReading(int par, double ambientTemperature);
    int EvaluateTuning(int final);
    int IsTuned() const;
    int GetTuneStep() const { return m_iTuneStep; }
    int GetMaxPar() const { return m_iMaxPar; }
    double GetAmbientTemperature() const { return m_fAmbientTemperature; }

    // The panel's two live values, copied from the live trace by the poll.
    void SetPanelValues(int16_t fl, int16_t fa) {
        m_iFl = fl;
        m_iFa = fa;
    }

    // Draws the status panel into its cached image (only when the window
    // exists) and gives the panel's rectangle for the caller's copy.
    void DrawPanel(const platform::Window* window, platform::Rect& rect);
    const platform::OffscreenSurface& PanelImage() const { return m_panel; }
    void DrawTuneBox(platform::Canvas& dc, const platform::Rect& rect) const;

private:
    static std::string SettingText(int known, int value, const char* format);
    // The drive level of a tuning step, 1 to 3.
    static int TuneDrive(int step) { return 500 * step; }
    void LayoutPanel();
    void RebuildPanel();

    const platform::Clock& m_clock;

    platform::OffscreenSurface m_panel;
    int16_t m_iFa = 0;
    int16_t m_iFl = 0;
    int m_iStatusMode = kStatusIdle;
    int m_iAdaptation = kAdaptNone;
    int m_bOnline = 0;
    int m_iMajor = 0;
    int m_iMinor = 0;
    char m_cRevision = 0;
    std::string m_szDate;
    int m_bIdentificationNeeded = 1;
    int m_bAnswered = 0;
    int m_bBatteryKnown = 0;
    float m_fBattery = 0;
    int m_bBusy = 0;
    int m_iPending = 0;
    int m_iCode = kCodeNone;
    int m_iPhase = kCodeNone;
    int m_iMarked = 0;
    int m_iPost = -1;
    int m_iLastResultKind = kCodeNone;
    int m_iDelayTarget = 0;
    int m_iDelayCount = 0;
    int64_t m_iAdaptationStartMs = 0;
    int64_t m_iAdaptationClockMs = 0;
    int m_bGainKnown = 0;
    int m_bModulationKnown = 0;
    int m_bLedKnown = 0;
    int16_t m_iGain = 0;
    int16_t m_iModulation = 0;
    int16_t m_iLed = 0;
    KflSettings m_applied{50, 1, 0};
    platform::Rect m_rectPanel{-1, -1, -1, -1};
    platform::Rect m_rectLabels;
    int m_iLabelWidth = 10;
    int m_iLineHeight = 10;
    std::array<int, 8> m_resultReceived{};
    int m_bAdaptationRunning = 0;
    int m_bAdaptationSatisfied = 0;
    int m_bAdaptationCompleted = 0;
    int m_iTuneStep = 0;
    std::array<int, kTuneSteps> m_tuneReadings{};
    int m_iMaxPar = kDefaultMaxPar;
    int m_iReadingCount = 0;
    double m_fAmbientTemperature = 0;
    int m_bTuned = 0;
};
