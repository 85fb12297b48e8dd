/*
 * Holds what the fluorescence control knows about its module in plain fields: callers report
 * answers and samples through the setters, and nothing here talks to the module itself. The
 * measurement code from SetMeasurement is shared state that the tuning checks and the tuning box
 * depend on. SetAdaptation starts and ends an adaptation, and ShiftAdaptationClock moves its clock
 * on. Tuning needs an order: ResetTuning, then NextTuneDrive and RecordTuneReading for each step,
 * then a final EvaluateTuning. The status panel is measured at its first paint and redrawn from
 * the same fields at later ones.
 */
#include "controls/fluorescence/CKflModule.h"

#include "platform/core/Text.h"
#include "platform/gfx/Color.h"
#include "platform/ui/Window.h"

namespace {

constexpr int kFontExtraLight = 200;
constexpr int kPanelMargin = 3;
constexpr int kTuneBoxMargin = 5;
constexpr int kTuneIndent = 20;
// One sample moves the adaptation clock on by this much, so ten samples make a second.
constexpr int64_t kSampleMs = 100;
constexpr double kMsPerDay = 86400000.0;

// The index of a kind's result flag, in the order 1, 0, 2, 3, 4, 5, 30, 40.
int ResultIndex(int kind) {
    switch (kind) {
        case 1:
            return 0;
        case 0:
            return 1;
        case 2:
        case 3:
        case 4:
        case 5:
            // Kinds 2 to 5 are their own index; only 0 and 1, which swap places, and 30 and 40
            // need mapping.
            return kind;
        case 30:
            return 6;
        case 40:
            return 7;
        default:
            // Callers test for this before indexing the flags: -1 cast to size_t would reach far
            // outside the array.
            return -1;
    }
}

// LayoutPanel measures with this font and RebuildPanel draws with it; two different fonts would
// put the rows out of step with their text.
platform::Font PanelFont() {
    return platform::Font{"Arial", 16, kFontExtraLight};
}

}  // namespace

CKflModule::CKflModule(const platform::Clock& clock) : m_clock(clock) {
    Reset();
    ResetTuning();
}

// The settings lose only their known flags. The last gain, modulation and LED values stay in their
// fields, so a reader has to look at the flag before using the number.
void CKflModule::Reset() {
    m_bOnline = 0;
    SetIdentification(0, 0, 0, std::string(), 0);
    m_bAnswered = 0;
    m_bBatteryKnown = 0;
    m_fBattery = 0;
    m_bBusy = 0;
    m_iPending = 0;
    m_iFl = 0;
    m_iFa = 0;
    SetDelay(0);
    m_iAdaptationStartMs = 0;
    m_iAdaptationClockMs = 0;
    m_resultReceived.fill(0);
    m_bAdaptationRunning = 0;
    m_bAdaptationSatisfied = 0;
    SetMeasurement(kCodeNone, kCodeNone, 1);
    m_iLastResultKind = kCodeNone;
    m_bGainKnown = 0;
    m_bModulationKnown = 0;
    m_bLedKnown = 0;
    m_iStatusMode = kStatusIdle;
    ResetTuning();
}

void CKflModule::SetIdentification(int major, int minor, char revision, const std::string& date,
                                   int received) {
    m_iMajor = major;
    m_iMinor = minor;
    m_cRevision = revision;
    // Keeps the first ten characters; a shorter or empty date is taken whole.
    m_szDate = date.substr(0, 10);
    m_bIdentificationNeeded = received ? 0 : 1;
}

std::string CKflModule::FirmwareText(int mode) const {
    if (mode == 1) {
        if (m_bIdentificationNeeded) {
            return std::string();
        }
        return platform::Format(";KFLInfo=%d\t%d\t%d\t%c\t%s\r\n", 1, m_iMajor, m_iMinor,
                                m_cRevision, m_szDate.c_str());
    }
    // The minor number is padded to two digits: major 1 and minor 5 read "V1.05".
    std::string text = platform::Format("KFL EPROM V%d.%02d ", m_iMajor, m_iMinor);
    text += m_cRevision == 'a' ? std::string(" [Production Version]\r\n")
                               : platform::Format(" [Rev '%c']\r\n", m_cRevision);
    text += platform::Format("Dated: %s", m_szDate.c_str());
    return text;
}

// Returns 1 only when the value differs from the stored one. The known flag is set either way, so
// a first reading of 0 after Reset returns 0 and still makes the battery known.
int CKflModule::SetBattery(float volts) {
    m_bBatteryKnown = 1;
    if (volts == m_fBattery) {
        return 0;
    }
    m_fBattery = volts;
    return 1;
}

void CKflModule::SetGain(int known, int16_t value) {
    m_bGainKnown = known;
    m_iGain = value;
}

void CKflModule::SetModulation(int known, int16_t value) {
    m_bModulationKnown = known;
    m_iModulation = value;
}

void CKflModule::SetLed(int known, int16_t value) {
    m_bLedKnown = known;
    m_iLed = value;
}

int CKflModule::IsLedOnConfirmed(int16_t value) const {
    return m_bLedKnown != 0 && m_iLed == value ? 0 : 1;
}

// The post count starts at -1 for a new measurement and at 0 otherwise. IsUnderWay asks for a
// count above 0, so neither start value counts as under way.
void CKflModule::SetMeasurement(int code, int phase, int newMeasurement) {
    m_iCode = code;
    m_iPhase = phase;
    m_iMarked = 0;
    m_iPost = newMeasurement == 1 ? -1 : 0;
}

// Kinds 30 and 40 have flags of their own but become last result kinds 3 and 4: MarkResult(30, 1)
// sets flag 6 and leaves the flag of kind 3 alone. Clearing a flag does not touch the last kind.
void CKflModule::MarkResult(int kind, int received) {
    const int index = ResultIndex(kind);
    if (index < 0) {
        return;
    }
    m_resultReceived[static_cast<size_t>(index)] = received;
    if (received == 1) {
        m_iLastResultKind = kind == 30 ? 3 : kind == 40 ? 4 : kind;
    }
}

int CKflModule::IsResultReceived(int kind) const {
    const int index = ResultIndex(kind);
    return index < 0 ? 0 : m_resultReceived[static_cast<size_t>(index)];
}

void CKflModule::SetStatusMode(int mode) {
    switch (mode) {
        case kStatusIdle:
        case kStatusCalc:
        case kStatusTestMode:
        case kStatusTuning:
            m_iStatusMode = mode;
            break;
        default:
            m_iStatusMode = kStatusIdle;
            break;
    }
}

void CKflModule::SetDelay(int ticks) {
    m_iDelayTarget = ticks;
    m_iDelayCount = 0;
}

// Only a tick of 1 counts; other values just ask. After SetDelay(3) the third counted tick returns
// 1 and clears the delay, so it is reported once. A target of 0 means that no delay is set.
int CKflModule::DelayElapsed(int tick) {
    if (m_iDelayTarget == 0) {
        return 0;
    }
    if (tick == 1) {
        ++m_iDelayCount;
    }
    if (m_iDelayCount >= m_iDelayTarget) {
        SetDelay(0);
        return 1;
    }
    return 0;
}

// The branches are tried in order, and the first that fits returns 1. A call that fits none
// changes nothing and returns the state plus 100, so state 5 gives 105.
int CKflModule::SetAdaptation(int state, int start, int value, int completed) {
    const bool adapting = state == kAdaptDark || state == kAdaptLight;
    if (start == 1 && (adapting || state == kAdaptNone)) {
        m_bAdaptationRunning = state != kAdaptNone ? 1 : 0;
        m_bAdaptationSatisfied = 0;
        m_bAdaptationCompleted = 0;
        m_iAdaptationStartMs = m_clock.NowMs();
        m_iAdaptationClockMs = m_iAdaptationStartMs;
        m_iAdaptation = state;
        return 1;
    }
    if (start == 0 && adapting) {
        // Only a completed adaptation stores its outcome from value. One that is broken off keeps
        // the 0 that its start put into satisfied.
        if (completed == 1) {
            m_bAdaptationCompleted = 1;
            m_bAdaptationSatisfied = value;
        }
        m_iAdaptation = kAdaptNone;
        m_bAdaptationRunning = 0;
        return 1;
    }
    // No adaptation to wait for counts as satisfied at once, and the clock is left alone.
    if (state == kAdaptNotRequired) {
        m_bAdaptationSatisfied = 1;
        m_bAdaptationRunning = 0;
        m_bAdaptationCompleted = 0;
        m_iAdaptation = kAdaptNotRequired;
        return 1;
    }
    // Reached when start is not 1: unlike a start with kAdaptNone, this keeps the satisfied and
    // completed flags.
    if (state == kAdaptNone) {
        m_iAdaptation = kAdaptNone;
        m_bAdaptationRunning = 0;
        return 1;
    }
    return state + 100;
}

void CKflModule::StartDefinitionAdaptation(int type) {
    switch (type) {
        case 0:
            SetAdaptation(kAdaptNotRequired, 1, 0, 0);
            break;
        case 1:
            SetAdaptation(kAdaptDark, 1, 0, 0);
            break;
        case 2:
            SetAdaptation(kAdaptLight, 1, 0, 0);
            break;
        default:
            SetAdaptation(kAdaptNone, 0, 0, 0);
            break;
    }
}

void CKflModule::ResetAdaptationFlags() {
    m_bAdaptationRunning = 0;
    m_bAdaptationSatisfied = 0;
    m_bAdaptationCompleted = 0;
    m_resultReceived.fill(0);
    m_iLastResultKind = kCodeNone;
}

// With clear set, a completion is handed out once and the next call returns 0.
int CKflModule::TakeAdaptationCompleted(int clear) {
    const int completed = m_bAdaptationCompleted;
    if (clear) {
        m_bAdaptationCompleted = 0;
    }
    return completed;
}

// Elapsed time follows the samples, not the wall clock: 600 samples add 60000 ms, one minute. The
// cast comes before the multiplication so that a large count cannot overflow an int.
int CKflModule::ShiftAdaptationClock(int samples) {
    if (m_iAdaptation != kAdaptDark && m_iAdaptation != kAdaptLight) {
        return 0;
    }
    m_iAdaptationClockMs += static_cast<int64_t>(samples) * kSampleMs;
    return 1;
}

std::string CKflModule::AdaptationText() const {
    if (m_iAdaptation != kAdaptDark && m_iAdaptation != kAdaptLight) {
        return "Error";
    }
    const double days =
        static_cast<double>(m_iAdaptationClockMs - m_iAdaptationStartMs) / kMsPerDay;
    // The conversion to int truncates, so a whole minute that the division left a hair short would
    // read one less. The addition is about a third of a millisecond, too little to complete a
    // minute that still lacks a 100 ms sample.
    const int minutes = static_cast<int>(days * 1440.0 + 0.000005787);
    std::string elapsed;
    if (minutes < 1) {
        elapsed = "<1m";
    } else if (minutes < 60) {
        elapsed = platform::Format("%dm", minutes);
    } else {
        // 75 minutes read "1:15m".
        elapsed = platform::Format("%d:%02dm", minutes / 60, minutes % 60);
    }
    return platform::Format(m_iAdaptation == kAdaptDark ? "DA [%s]" : "LA [%s]", elapsed.c_str());
}

std::string CKflModule::SettingText(int known, int value, const char* format) {
    return known ? platform::Format(format, value) : std::string("?");
}

std::string CKflModule::SettingsText() const {
    if (!m_bOnline) {
        return std::string();
    }
    // LED, modulation and gain in that order: a lit LED, modulation 1 and gain 5 give "On:1:05",
    // with "?" for a part that is not known.
    const std::string led = m_bLedKnown ? (m_iLed ? "On" : "Off") : "?";
    return led + ":" + SettingText(m_bModulationKnown, m_iModulation, "%d") + ":" +
           SettingText(m_bGainKnown, m_iGain, "%02d");
}

std::string CKflModule::TuneText() const {
    return platform::Format("Tune[%d:%d]", m_iTuneStep, kTuneSteps);
}

void CKflModule::ResetTuning() {
    m_iTuneStep = 0;
    m_tuneReadings.fill(0);
    m_iReadingCount = 0;
    m_fAmbientTemperature = 0;
    m_bTuned = 0;
    m_iMaxPar = kDefaultMaxPar;
}

// Gives 500, 1000 and 1500 in turn, then 0 once the steps are used up.
int CKflModule::NextTuneDrive() {
    if (m_iTuneStep >= kTuneSteps) {
        return 0;
    }
    ++m_iTuneStep;
    return TuneDrive(m_iTuneStep);
}

// Each step keeps its highest reading. The temperature field is a running sum over the accepted
// readings until EvaluateTuning turns it into a mean.
void CKflModule::RecordTuneReading(int par, double ambientTemperature) {
    if (m_iTuneStep < 1 || m_iTuneStep > kTuneSteps) {
        return;
    }
    ++m_iReadingCount;
    m_fAmbientTemperature += ambientTemperature;
    int& highest = m_tuneReadings[static_cast<size_t>(m_iTuneStep - 1)];
    if (par > highest) {
        highest = par;
    }
}

// With final 0 this only tells whether the tuning measurement has ended. Otherwise it returns 0
// until the last step's drive has been given out, so that step's readings must be recorded before
// the call.
int CKflModule::EvaluateTuning(int final) {
    if (final == 0) {
        return m_iCode == kCodeTuning ? 0 : 1;
    }
    if (m_iTuneStep < kTuneSteps) {
        return 0;
    }
    int best = 0;
    int bestStep = 0;
    for (int step = 1; step <= kTuneSteps; ++step) {
        const int reading = m_tuneReadings[static_cast<size_t>(step - 1)];
        // A saturated reading says nothing about the true level, so the highest one below the
        // limit is used.
        if (reading < kTuneSaturated && reading > best) {
            best = reading;
            bestStep = step;
        }
    }
    if (best <= 999) {
        m_iMaxPar = kDefaultMaxPar;
    } else {
        // Scales the best reading up to full drive. Readings of 700, 1480 and 2210 give 2210 /
        // (1500 * kParPerDrive), cut to 6033; were the third saturated, 1480 at drive 1000 would
        // give 6060. A best above 999 means that bestStep was set, so the divisor is not 0.
        m_iMaxPar = static_cast<int>(best / (TuneDrive(bestStep) * kParPerDrive));
        m_bTuned = 1;
        // The mean replaces the sum in the same field, so the final evaluation belongs once after
        // each ResetTuning.
        m_fAmbientTemperature = m_iReadingCount > 0 ? m_fAmbientTemperature / m_iReadingCount : 0;
    }
    return 1;
}

int CKflModule::IsTuned() const {
    return m_iCode == kCodeTuning ? 0 : m_bTuned;
}

void CKflModule::LayoutPanel() {
    const platform::Font font = PanelFont();
    const platform::Size label = font.Extent("Gain ");
    m_iLabelWidth = label.cx;
    m_iLineHeight = label.cy;
    // The 21 pixels are the gaps around five rows: 3 above, 3 between Fl and Fa, 6 around the
    // dividing line, 3 and 3 between the last rows and 3 below.
    m_rectPanel = {0, 0, label.cx + font.Width("99999") + 12, 5 * m_iLineHeight + 21};
    m_rectLabels = m_rectPanel;
    m_rectLabels.Deflate(kPanelMargin, kPanelMargin);
    m_rectLabels.right = m_rectLabels.left + m_iLabelWidth;
    RebuildPanel();
}

// Draws the fixed parts: background, edge, labels and dividing line. It needs the rectangles from
// LayoutPanel, and DrawPanel repeats its row steps to keep the values level with the labels.
void CKflModule::RebuildPanel() {
    m_panel.Resize({m_rectPanel.Width(), m_rectPanel.Height()});
    m_panel.SelectFont(PanelFont());
    m_panel.SetBkMode(platform::TRANSPARENT);
    m_panel.FillSolidRect(m_rectPanel, 0xFFFFFF);
    platform::Rect edge = m_rectPanel;
    m_panel.DrawEdge(edge, platform::EDGE_RAISED, platform::BF_RECT);
    const unsigned format = platform::DT_SINGLELINE | platform::DT_VCENTER | platform::DT_LEFT;
    platform::Rect row = m_rectLabels;
    row.bottom = row.top + m_iLineHeight;
    m_panel.DrawText("Fl", row, format);
    row.Offset(0, m_iLineHeight + kPanelMargin);
    m_panel.DrawText("Fa", row, format);
    const int lineY = row.bottom + kPanelMargin;
    m_panel.SelectPen(platform::Pen::Solid(1, 0));
    m_panel.MoveTo(m_rectPanel.left + kPanelMargin, lineY);
    m_panel.LineTo(m_rectPanel.right - kPanelMargin, lineY);
    row.Offset(0, m_iLineHeight + 2 * kPanelMargin);
    for (const char* label : {"LED", "Mod", "Gain"}) {
        m_panel.DrawText(label, row, format);
        row.Offset(0, m_iLineHeight + kPanelMargin);
    }
}

void CKflModule::DrawPanel(const platform::Window* window, platform::Rect& rect) {
    if (window == nullptr || !window->IsWindow()) {
        return;
    }
    // A left edge of -1 marks a panel that has not been laid out yet.
    if (m_rectPanel.left == -1) {
        LayoutPanel();
    } else {
        // The image keeps what is drawn on it: a fresh one each time, so that
        // it does not grow with every paint.
        RebuildPanel();
    }
    platform::Rect values{m_rectLabels.right, m_rectLabels.top, m_rectPanel.right - kPanelMargin,
                          m_rectLabels.bottom};
    m_panel.FillSolidRect(values, 0xFFFFFF);
    const unsigned format = platform::DT_SINGLELINE | platform::DT_VCENTER | platform::DT_RIGHT;
    platform::Rect row = values;
    row.bottom = row.top + m_iLineHeight;
    m_panel.DrawText(platform::Format("%d", m_iFl), row, format);
    row.Offset(0, m_iLineHeight + kPanelMargin);
    m_panel.DrawText(platform::Format("%d", m_iFa), row, format);
    row.Offset(0, m_iLineHeight + 2 * kPanelMargin);
    m_panel.DrawText(m_bLedKnown ? (m_iLed ? "On" : "Off") : "?", row, format);
    row.Offset(0, m_iLineHeight + kPanelMargin);
    m_panel.DrawText(SettingText(m_bModulationKnown, m_iModulation, "%d"), row, format);
    row.Offset(0, m_iLineHeight + kPanelMargin);
    m_panel.DrawText(SettingText(m_bGainKnown, m_iGain, "%02d"), row, format);
    rect = m_rectPanel;
}

void CKflModule::DrawTuneBox(platform::Canvas& dc, const platform::Rect& rect) const {
    if (m_iCode != kCodeTuning) {
        return;
    }
    dc.FillSolidRect(rect, platform::GetSysColor(platform::COLOR_BTNFACE));
    platform::Rect edge = rect;
    dc.DrawEdge(edge, platform::EDGE_RAISED, platform::BF_RECT);
    platform::Rect inner = rect;
    inner.Deflate(kTuneBoxMargin, kTuneBoxMargin);
    // The row height comes from the font selected in the caller's canvas.
    const int line = dc.GetTextMetrics().height;
    const int oldMode = dc.SetBkMode(platform::TRANSPARENT);
    const unsigned format = platform::DT_SINGLELINE | platform::DT_LEFT | platform::DT_TOP;
    platform::Rect row{inner.left, inner.top, inner.right, inner.top + line};
    dc.DrawText(platform::Format("KFL Tune [%d of %d]", m_iTuneStep, kTuneSteps), row, format);
    row.left += kTuneIndent;
    for (int step = 1; step <= kTuneSteps; ++step) {
        row.Offset(0, line);
        const int drive = TuneDrive(step);
        const int reading = m_tuneReadings[static_cast<size_t>(step - 1)];
        std::string text = platform::Format("AD = %04d [Max PAR = %06d]", drive, reading);
        // Only steps already left behind get a projection, as the current step's highest reading
        // can still rise. A reading of 700 at drive 500 projects to 5733.
        if (step < m_iTuneStep) {
            text += reading >= kTuneSaturated
                        ? std::string(" [Max. PAR Reached]")
                        : platform::Format(" [Projected = %.0f]", reading / (drive * kParPerDrive));
        }
        dc.DrawText(text, row, format);
    }
    dc.SetBkMode(oldMode);
}
