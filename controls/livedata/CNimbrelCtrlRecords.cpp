// Record lines of the data file, the steady-Pn test and the data dump.

#include <cmath>

#include "controls/livedata/CNimbrelCtrl.h"
#include "lib/settings/CFileHelper.h"
#include "platform/core/Paths.h"
#include "platform/core/Text.h"

namespace {

// Str() fetches these format texts by id at run time, so the compiler cannot match them with the
// arguments below: a string and its argument list have to change together, in number, order and
// type.
constexpr uint32_t kRecordFormat = 30821;
constexpr uint32_t kRecordTail = 30823;
constexpr uint32_t kDumpRecordFormat = 30826;
constexpr uint32_t kAddOnPhaseFormat = 30838;
constexpr uint32_t kSteadyPnFormat = 30852;
constexpr uint32_t kTabrixFolder = 19009;
constexpr const char* kKeyPressMarker = ";KeyPress=0\r\n";

// SteadyPN sums the whole of m_steadySamples but divides by this count, so the array must hold
// exactly this many samples.
constexpr size_t kSteadySamples = 7;
constexpr float kMinThreshold = 0.2f;
constexpr float kMaxThreshold = 2.0f;
constexpr float kPnOutOfRange = 99.9f;

double D(float v) {
    return static_cast<double>(v);
}

}  // namespace

// Formats whatever the members hold at this moment, so the readings must be loaded before a record
// is asked for.
std::string CNimbrelCtrl::FormatRecordLine() const {
    return platform::Format(Str(kRecordFormat).c_str(), m_iMonth, m_iDay, m_iHour, m_iMinute,
                            m_iSecond, m_iProbeType, D(m_fCO2R), D(m_fCO2D), m_iPAR, D(m_fH2OR),
                            D(m_fH2OD), D(m_fCuvetteTemp), D(m_fLAR), D(m_fFlow), D(m_fTrans),
                            D(m_fGS), m_iLTCal, D(m_fLeafTemp), D(m_fPN), D(m_fCI), m_iATMP,
                            m_iStatusCode) +
           Str(kRecordTail);
}

// Starts with the record's number and stops at m_fCI: unlike a data file record it has no m_iATMP,
// no m_iStatusCode and no tail text.
std::string CNimbrelCtrl::FormatDumpRecord(int iCount) const {
    return platform::Format(Str(kDumpRecordFormat).c_str(), iCount, m_iMonth, m_iDay, m_iHour,
                            m_iMinute, m_iSecond, m_iProbeType, D(m_fCO2R), D(m_fCO2D), m_iPAR,
                            D(m_fH2OR), D(m_fH2OD), D(m_fCuvetteTemp), D(m_fLAR), D(m_fFlow),
                            D(m_fTrans), D(m_fGS), m_iLTCal, D(m_fLeafTemp), D(m_fPN), D(m_fCI));
}

// Opens and closes the file around each text, and returns kOk only if the write and the close both
// succeed. An error from WriteLine takes precedence over one from the close.
int CNimbrelCtrl::AppendToDataFile(const std::string& text) {
    CRecordFile file(m_ui.Loop().GetClock());
    if (file.OpenForAppend(m_szTabrixName) != 1) {
        return CRecordFile::kNotOpen;
    }
    const int written = file.WriteLine(text, 0);
    // A record that did not reach the disk is not written.
    const int closed = file.Close();
    if (written == CRecordFile::kOk && closed != 1) {
        return CRecordFile::kWriteFailed;
    }
    return written;
}

// Joins extra text, key press marker and record into one string, so that a single append writes
// them together. Extra text "abc" with a key press gives abc, then ;KeyPress=0, then the record,
// each on its own line.
int16_t CNimbrelCtrl::WriteRecord(const std::string& szExtra, bool bKeyPress) {
    std::string text;
    if (!szExtra.empty()) {
        text = szExtra;
        // The length test must come first: with a single character, size() - 2 would wrap round
        // and compare() would throw. Text that already ends in a line break gets no second one.
        if (text.size() < 2 || text.compare(text.size() - 2, 2, "\r\n") != 0) {
            text += "\r\n";
        }
    }
    if (bKeyPress) {
        text += kKeyPressMarker;
    }
    text += FormatRecordLine();
    return static_cast<int16_t>(AppendToDataFile(text));
}

int16_t CNimbrelCtrl::RecordData(const std::string& szExtra) {
    return WriteRecord(szExtra, false);
}

int16_t CNimbrelCtrl::RecordKeyPressData(const std::string& szExtra) {
    return WriteRecord(szExtra, true);
}

// Returns 1 for steady and written, kSteadyNotWritten for steady but not written, otherwise 0.
// Seven calls store their fPN; the next one tests those seven and restarts the count whatever the
// outcome.
int CNimbrelCtrl::SteadyPN(float fSteadyPNVal, float fPN, int16_t& iSteadyCount) {
    if (fSteadyPNVal < kMinThreshold || fSteadyPNVal > kMaxThreshold) {
        m_iSteadyCount = 0;
        iSteadyCount = 0;
        return 0;
    }
    // A new threshold discards the samples taken under the old one, but the call goes on, so this
    // fPN becomes the first sample of the new series.
    if (fSteadyPNVal != m_fSteadyThreshold) {
        m_fSteadyThreshold = fSteadyPNVal;
        m_iSteadyCount = 0;
        iSteadyCount = 0;
    }
    if (fPN >= kPnOutOfRange) {
        m_iSteadyCount = 0;
        iSteadyCount = 0;
        return 0;
    }
    if (m_iSteadyCount < static_cast<int32_t>(kSteadySamples)) {
        m_steadySamples[static_cast<size_t>(m_iSteadyCount)] = fPN;
        ++m_iSteadyCount;
        iSteadyCount = static_cast<int16_t>(m_iSteadyCount);
        return 0;
    }

    // Seven samples: fit a straight line and test its slope. The threshold
    // is the change allowed over the six intervals.
    m_iSteadyCount = 0;
    iSteadyCount = 0;
    double mean = 0;
    for (float s : m_steadySamples) {
        mean += D(s);
    }
    mean /= kSteadySamples;
    // Positions 0 to 6 have their middle at 3, so sxx comes to 9+4+1+0+1+4+9 = 28.
    const double meanX = (kSteadySamples - 1) / 2.0;
    double sxy = 0;
    double sxx = 0;
    for (size_t i = 0; i < kSteadySamples; ++i) {
        const double dx = static_cast<double>(i) - meanX;
        sxy += dx * (D(m_steadySamples[i]) - mean);
        sxx += dx * dx;
    }
    const double slope = sxy / sxx;
    // A rise and a fall count alike. A threshold of 1.2 allows a slope of 0.2 per sample, so
    // samples climbing from 10.0 to 10.6 in steps of 0.1 pass.
    if (std::fabs(slope) > D(fSteadyPNVal) / 6.0) {
        return 0;
    }
    // The fitted line's value at the first sample, then cut towards zero to one decimal: 12.37
    // becomes 12.3 and -1.27 becomes -1.2.
    const double first = mean - slope * meanX;
    m_fSteadyPn = static_cast<float>(std::trunc(first * 10.0) / 10.0);
    const int written =
        AppendToDataFile(platform::Format(Str(kSteadyPnFormat).c_str(), D(m_fSteadyPn)));
    // A steady line that did not reach the data file must stop the
    // recording, as a record that was not written does.
    return written == CRecordFile::kOk ? 1 : kSteadyNotWritten;
}

int16_t CNimbrelCtrl::WritePluginRecordPhase(int16_t iPluginType, int16_t iPhaseType,
                                             int16_t iRecTypeLast, int16_t iRecTypeNext,
                                             int16_t bNimbrelWritten) {
    if (iPluginType != 1) {
        return 0;
    }
    // Leaving record type 100 with no record written yet puts one in first, so that the phase line
    // follows its data. If that fails, the phase line is not written either.
    if (iRecTypeLast == 100 && iRecTypeNext != 100 && bNimbrelWritten == 0) {
        const int16_t written = RecordData({});
        if (written != CRecordFile::kOk) {
            return written;
        }
    }
    return static_cast<int16_t>(AppendToDataFile(
        platform::Format(Str(kAddOnPhaseFormat).c_str(), 1, m_iMode, m_iMonth, m_iDay, m_iHour,
                         m_iMinute, m_iSecond, iPhaseType, iRecTypeLast, iRecTypeNext)));
}

// --- data dump ------------------------------------------------------------

void CNimbrelCtrl::EndAbandonedDump() {
    // Records received so far go into the file; it ends without the
    // received line, which only a finished dump writes.
    if (m_dumpFile.IsOpen()) {
        m_dumpFile.Close();
    }
}

int16_t CNimbrelCtrl::StartDataDump(int16_t iPlnSN, int16_t iPlnType, float fPromVer) {
    platform::FileDialogRequest request;
    request.open = false;
    request.title = Str(235);
    request.filter = Str(230);
    request.defaultExt = "dmp";
    request.initialFolder = platform::PathJoin(m_szUserDir, Str(kTabrixFolder));
    request.flags = platform::OFN_OVERWRITEPROMPT | platform::OFN_CREATEPROMPT |
                    platform::OFN_PATHMUSTEXIST | platform::OFN_HIDEREADONLY;
    const std::optional<std::string> chosen = m_ui.GetHost().FileDialog(request);
    if (!chosen) {
        return kDumpCancelled;
    }
    // Comes after the dialog, so that cancelling it leaves a dump already under way untouched.
    EndAbandonedDump();
    m_szDumpFileName = CFileHelper::EnsureExtension(*chosen, "dmp");

    if (m_dumpFile.OpenTabrix(m_szDumpFileName, 1) != CRecordFile::kOk) {
        return kDumpFailed;
    }
    if (m_dumpFile.OpenForDump(m_szDumpFileName) != 1) {
        return kDumpFailed;
    }
    if (m_dumpFile.WriteDumpHeader(iPlnSN, iPlnType, fPromVer) != CRecordFile::kDumpReady) {
        m_dumpFile.Close();
        return kDumpFailed;
    }
    return kDumpReady;
}

int CNimbrelCtrl::DataDumpExpected(int16_t iExpected) {
    m_dumpFile.WriteExpected(iExpected);
    return 1;
}

// Builds the record from the members as they are now, so its values must be loaded before this
// call. The display is updated even when no file is open; 0 means that the record was not kept.
int CNimbrelCtrl::DataDumpProgress(int16_t iCount, int16_t iTotal) {
    m_szStatusText = platform::Format(Str(278).c_str(), iCount, iTotal);
    m_szDumpProgress = m_szStatusText;
    m_bRedrawAll = true;
    Redraw();
    if (!m_dumpFile.IsOpen()) {
        // Nowhere to keep the record.
        return 0;
    }
    return m_dumpFile.AddBufferedLine(FormatDumpRecord(iCount)) == 1 ? 1 : 0;
}

void CNimbrelCtrl::DataDumpComplete(int16_t iCount, int16_t iTotal) {
    m_dumpFile.WriteReceived(iCount, iTotal);
    if (iCount == kDumpCancelMark || iTotal == kDumpCancelMark) {
        return;
    }
    // Posted, so that the event fires after this call has returned.
    PostMessage(UM_DUMP_END, static_cast<uint16_t>(iCount), static_cast<uint16_t>(iTotal));
}

void CNimbrelCtrl::OnDumpEnd(int iReceived, int iExpected) {
    if (iReceived == kDumpCancelMark && iExpected == kDumpCancelMark) {
        m_events.DataDumpMessage(Str(238), 0);
        return;
    }
    // For 120 of 120 this sends "Received 120 of 120 records." and the completion line, with the
    // prompt flag set.
    m_events.DataDumpMessage(platform::Format(Str(14).c_str(), iReceived, iExpected), 1);
}
