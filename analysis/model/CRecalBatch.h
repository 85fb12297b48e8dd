#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/model/CDataStatus.h"
#include "analysis/model/CRecalLine.h"
#include "analysis/model/GraphPoint.h"

class CRecordFile;
class CRecordFileReader;
namespace platform {
class OrderedWork;
}

// Lines of a recalculation walk worked out together, away from the walk's
// thread: the walk adds them in the file's order (each copied into one
// buffer, a record with the date it read), Run recalculates the records
// with the batch's own copy of the settings, and the walk then writes the
// output and adds the points, in the same order.
class CRecalBatch {
public:
    // What a record that cannot be read as one does: written as it stands,
    // or the end of the batch (the lines before it done, its status kept).
    enum class Unreadable { kWriteAsRead, kStop };

    // The settings in force and the file type the points are filled for.
    CRecalBatch(const CRecalLine& settings, int fileType, Unreadable unreadable);

    // A record, without its line end, and the date read with it.
    void AddRecord(std::string_view body, const FluorSystemTime& time);
    // A line written as it stands, with a line end added when asked.
    void AddText(std::string_view text, bool addCrLf);
    // Empty again, its storage kept for the next lines; with the settings
    // given, they are the batch's from then on.
    void Clear();
    void Restart(const CRecalLine& settings);
    size_t GetLineCount() const { return m_lines.size(); }
    size_t GetInputBytes() const { return m_input.size(); }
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
    // The settings; after Run, with the values of the last record read.
    const CRecalLine& GetLine() const { return m_recal; }

private:
    struct Line {
        uint32_t start;
        uint32_t length;
        FluorSystemTime time;
        bool record;
    };

    CRecalLine m_recal;
    int m_fileType;
    Unreadable m_unreadable;
    std::string m_input;
    std::vector<Line> m_lines;
    std::string m_output;
    std::vector<GraphPoint> m_points;
    CDataStatus m_failure{1, kNoLineType};
};

// Recalculates every record of a loaded file into out, every other line
// written as it stands, the records handed to work in batches of up to
// batchLines lines. Counts the records recalculated into records; 1 when
// done, 0 when a line of the file failed or memory ran out (the reader's
// status says which) or out could not be written.
int RecalculateAllRecords(CRecordFileReader& reader, CRecordFile& out, const CRecalLine& settings,
                          int fileType, platform::OrderedWork& work, size_t batchLines,
                          int& records);
