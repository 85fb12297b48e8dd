#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/model/CDataLine.h"
#include "analysis/model/CDataStatus.h"
#include "analysis/model/CRecalLine.h"
#include "analysis/model/CRecordFileReader.h"
#include "analysis/model/GraphPoint.h"

class CRecordFile;

namespace platform {
class OrderedWork;
}

// Lines of a recalculation walk worked out together, away from the walk's
// thread: the walk adds them in the file's order (records and other lines
// copied into one buffer, a record with the date it read; a run of records
// as the reader hands it out, without a copy), Run checks the records of runs as the reader would
// and recalculates the records with the batch's own copy of the settings, and the walk then writes
// the output and adds the points, in the same order.
class CRecalBatch {
public:
    // The two ways the walks differ.
    struct Choices {
        // A record that cannot be read as one is the end of the batch (the
        // lines before it done, its status kept), else written as it stands.
        bool stopAtUnreadable = false;
        // Points only for the records of a leaf cuvette, else for every
        // record read.
        bool leafPointsOnly = false;
    };

    // The settings in force and the file type the points are filled for.
    CRecalBatch(const CRecalLine& settings, int fileType, Choices choices);

    // A record, without its line end, and the date read with it; fieldEnds
    // where the reader's cut of it found its fields to end (kept with it, so
    // that the line is not cut again).
    void AddRecord(std::string_view body, const FluorSystemTime& time,
                   std::span<const unsigned> fieldEnds = {});
    // A line written as it stands, with a line end added when asked.
    void AddText(std::string_view text, bool addCrLf);
    // A run of records taken from the reader, which checks each of them on
    // the worker (it stays open until the batch is done with).
    void AddRun(const CRecordFileReader& reader, const CRecordFileReader::DataRun& run);
    // Empty again, its storage kept for the next lines; with the settings
    // given, they are the batch's from then on.
    void Clear();
    void Restart(const CRecalLine& settings);
    size_t GetLineCount() const { return m_lineCount; }
    size_t GetInputBytes() const { return m_input.size() + m_runBytes; }
    // It holds lines or bytes enough to be handed out.
    bool Full(size_t lines) const;

    // Recalculates every record (on a worker).
    void Run();
    // The rows, each with its line end.
    const std::string& GetOutput() const { return m_output; }
    // The points of the records recalculated, in order.
    const std::vector<GraphPoint>& GetPoints() const { return m_points; }
    // Records recalculated, and those of them left as recorded.
    int GetRecalculatedCount() const { return static_cast<int>(m_points.size()); }
    int GetUnrecalculatedCount() const { return m_recal.GetUnrecalculatedCount(); }
    // 1, or the status of the record that stopped the batch.
    const CDataStatus& GetFailure() const { return m_failure; }
    // The record of a run the reader would have refused (the batch stopped
    // before it, GetFailure says why): its text and line number, for
    // CRecordFileReader::FailRunLine; false when there is none.
    bool HasFailedRunLine() const { return m_failedRunLine; }
    std::string_view GetFailedLine() const { return m_failedLine; }
    uint32_t GetFailedLineNumber() const { return m_failedLineNumber; }
    // A record of a run was of a cuvette (the session is recalculable).
    bool HasCuvetteRecord() const { return m_cuvette; }
    // The settings; after Run, with the values of the last record read.
    const CRecalLine& GetLine() const { return m_recal; }
    // After a Run that stopped nowhere, the output as its lines: line(text)
    // for each line but the records of runs, without its CR LF, and
    // records(count, bytes, cuvette, lines) for each run's records, lines
    // (or null) telling where its last line starts and the year state
    // before and after it, where its records' dates are written as the
    // run's were. False when one of them returns false, or a line is not one
    // line ended by CR LF.
    template <typename OnLine, typename OnRecords>
    bool ForEachOutputLine(OnLine&& line, OnRecords&& records) const {
        for (size_t i = 0; i < m_lines.size(); ++i) {
            const size_t start = m_lines[i].outputStart;
            const size_t end =
                i + 1 < m_lines.size() ? m_lines[i + 1].outputStart : m_output.size();
            const std::string_view text(m_output.data() + start, end - start);
            if (m_lines[i].kind == Kind::kRun) {
                const Line& run = m_lines[i];
                CRunMarks::Mark lines = run.written;
                lines.bytes = static_cast<uint32_t>(text.size());
                if (!records(run.written.lines, text.size(), run.cuvette,
                             run.sameDates ? &lines : nullptr)) {
                    return false;
                }
            } else if (text.size() < 2 || text.find("\r\n") != text.size() - 2 ||
                       !line(text.substr(0, text.size() - 2))) {
                return false;
            }
        }
        return true;
    }

private:
    enum class Kind : uint8_t { kText, kRecord, kRun };
    struct Line {
        // In m_input; for a run, its place in m_runs.
        uint32_t start;
        uint32_t length;
        Kind kind;
        FluorSystemTime time;  // a record's
        // Where its output starts; for a run, whether one of its records is
        // of a leaf cuvette and whether every record's date fields were
        // written as read.
        uint32_t outputStart = 0;
        // A record's field ends in m_fieldEnds: where, and how many.
        uint32_t endsAt = 0;
        uint32_t ends = 0;
        bool cuvette = false;
        bool sameDates = false;
        // A run's output: its records, where its last line starts (from
        // outputStart) and the year state before and after it.
        CRunMarks::Mark written{};
    };

    // False when the batch stops at this record.
    // fieldEnds: where its fields end, where known.
    bool Record(std::string_view text, const FluorSystemTime& time,
                std::span<const uint32_t> fieldEnds = {});
    bool RunOfRecords(const CRecordFileReader::DataRun& run, Line& line);
    void RunLines();

    CRecalLine m_recal;
    int m_fileType;
    Choices m_choices;
    const CRecordFileReader* m_reader = nullptr;
    CDataLine m_tokenizer;
    std::string m_input;
    std::vector<uint32_t> m_fieldEnds;
    // The runs hold the read chunks they are in until the batch has run.
    std::vector<CRecordFileReader::DataRun> m_runs;
    size_t m_runBytes = 0;
    std::vector<Line> m_lines;
    size_t m_lineCount = 0;
    std::string m_output;
    std::vector<GraphPoint> m_points;
    CDataStatus m_failure{1, kNoLineType};
    bool m_failedRunLine = false;
    std::string m_failedLine;
    uint32_t m_failedLineNumber = 0;
    bool m_cuvette = false;
};

// The most of a file's text taken as one run of records.
inline constexpr size_t kRecalRunBytes = size_t{64} << 10;

// Recalculates every record of a loaded file into out, every other line
// written as it stands, the records handed to work in batches of up to
// batchLines lines, the records after a record taken in runs of up to
// runBytes (0: every line read on its own). Counts the records recalculated into records; 1 when
// done, 0 when a line of the file failed or memory ran out (the reader's status says which) or out
// could not be written.
int RecalculateAllRecords(CRecordFileReader& reader, CRecordFile& out, const CRecalLine& settings,
                          int fileType, platform::OrderedWork& work, size_t batchLines,
                          int& records, size_t runBytes = kRecalRunBytes);
