// Runs of plain records taken in one step by a walk or the load
// (TakeDataRun): the reader's side of it, the session's counts, the year
// state and where the reader stands after the run; and a run's line found
// unreadable later, reported in its order (FailRunLine).
#include <algorithm>

#include "analysis/model/CRecordFileReader.h"
#include "analysis/model/DataLineType.h"
#include "analysis/model/ReaderCodes.h"
#include "analysis/model/RunScan.h"

namespace {

using namespace DataLineType;
using namespace ReaderMode;
using namespace readercodes;

}  // namespace

int CRecordFileReader::TakeDataRun(int mode, DataRun& run, size_t maxBytes,
                                   const RunStop& stopBefore, const MarkedRun& marked) {
    run = DataRun{};
    if (m_runFailed) {
        return kLineFailed;
    }
    if (mode != m_mode || (mode != kLoaded && IsWalk(mode) == 0)) {
        return 0;
    }
    // Only right after a data line that was taken: the session, its line
    // order and the previous line type are then what every record of the
    // run finds.
    CDataSession* session = GetSessionCount() > 0 ? Current() : nullptr;
    if (GetStatusCode() != 1 || GetLineType() != kDataLine || session == nullptr ||
        !session->CountsRecordsOnly(mode)) {
        return 0;
    }
    const std::string_view ahead = PeekReadAhead();
    if (ahead.empty()) {
        return 0;
    }
    const char* const data = ahead.data();
    size_t limit = std::min(ahead.size(), maxBytes);
    const int64_t start = GetReadAheadStart();
    run.year = m_tokenizer.GetYear();
    run.lastMonth = m_tokenizer.GetLastMonth();
    run.previousLineType = kDataLine;
    RunScan scan;
    scan.year = run.year;
    scan.lastMonth = run.lastMonth;
    if (mode != kLoaded && (!stopBefore || marked)) {
        scan.TakeMarkedRuns(m_marks, start, data, limit, stopBefore ? &marked : nullptr);
    }
    if (scan.lines == 0) {
        // The load asks for no stop test.
        scan.Lines(data, limit, m_fileType, stopBefore ? &stopBefore : nullptr);
    }
    const size_t at = scan.at;
    const size_t lastStart = scan.lastStart;
    const uint32_t lines = scan.lines;
    const int year = scan.year;
    const int lastMonth = scan.lastMonth;
    if (lines == 0) {
        return 0;
    }
    if (mode == kLoaded) {
        run.mark = m_marks.Add(CRunMarks::Mark{start,
                                               static_cast<uint32_t>(at),
                                               lines,
                                               static_cast<uint32_t>(lastStart),
                                               run.year,
                                               year,
                                               run.lastMonth,
                                               lastMonth,
                                               {}});
    }
    run.bytes = ahead.substr(0, at);
    run.chunk = HoldReadAhead();
    run.offset = static_cast<uint32_t>(start);
    run.firstLine = static_cast<uint32_t>(GetLineCount()) + 1;
    run.lines = lines;
    m_tokenizer.SetYearState(year, lastMonth);
    run.yearAfter = year;
    run.lastMonthAfter = lastMonth;
    if (m_recordsSince == 0) {
        m_recordsSince = run.firstLine;
    }
    if (mode != kExportWalk) {
        session->AddRecords(mode, kDataLine, static_cast<int>(lines));
    }
    SkipReadAhead(at, static_cast<int>(lines),
                  static_cast<uint32_t>(start) + static_cast<uint32_t>(lastStart));
    // The reader stands after the run's last line as after reading it.
    TakeAsLastLine(run.bytes.substr(lastStart, at - 2 - lastStart));
    m_body.clear();
    m_previousLineType = kDataLine;
    Succeed(kDataLine);
    return static_cast<int>(lines);
}

void CRecordFileReader::MarkRecalculable() {
    if (CDataSession* session = GetSessionCount() > 0 ? Current() : nullptr) {
        if (session->IsRecalculable() == 0) {
            session->SetRecalculable(1);
        }
    }
}

void CRecordFileReader::FailRunLine(int status, std::string_view line, uint32_t lineNumber) {
    // The records counted from that line on were not taken.
    CDataSession* session = GetSessionCount() > 0 ? Current() : nullptr;
    const auto counted = static_cast<uint32_t>(GetLineCount());
    if (session != nullptr && (m_mode == kLoaded || m_mode == kRecalculationWalk) &&
        m_recordsSince != 0 && lineNumber > m_recordsSince && lineNumber <= counted) {
        session->AddRecords(m_mode, kDataLine, -static_cast<int>(counted - lineNumber + 1));
    }
    m_runFailed = true;
    TakeAsLastLine(line);
    SetLineCount(static_cast<int>(lineNumber));
    if (status == kRunLineInvalid) {
        // As for such a line read here: no line of any type, reported at once.
        SetStatusAndType(kStatusLineNotFound, kInvalid);
        ReportError();
        return;
    }
    SetStatusAndType(status, kDataLine);
}
