#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/model/CRecalLine.h"
#include "analysis/model/GraphPoint.h"

class CRecordFile;
class CRecordFileReader;
namespace platform {
class OrderedWork;
}

// Lines of a recalculation walk worked out together, away from the walk's
// thread: the walk adds them in the file's order (each copied, a data line
// with the date it read), Run recalculates the data lines with the batch's
// own copy of the settings, and the walk then writes the output and adds
// the points, in the same order.
class CRecalBatch {
public:
    // The settings in force and the file type the points are filled for.
    CRecalBatch(const CRecalLine& settings, int fileType);

    void AddDataLine(std::string_view line, const FluorSystemTime& time);
    // A line written as it stands.
    void AddLine(std::string_view line);
    // Empty again, its storage kept for the next lines.
    void Clear();
    size_t GetLineCount() const { return m_lines.size(); }
    size_t GetInputBytes() const { return m_input.size(); }

    // Recalculates every line. A line that cannot be read as a record is
    // written as it stands.
    void Run();
    // The rows, each with its line end.
    const std::string& GetOutput() const { return m_output; }
    // The points of the lines recalculated, in order.
    const std::vector<GraphPoint>& GetPoints() const { return m_points; }
    // Lines read as records, and those of them left as recorded.
    int GetRecalculatedCount() const { return static_cast<int>(m_points.size()); }
    int GetUnrecalculatedCount() const { return m_recal.GetUnrecalculatedCount(); }

private:
    struct Line {
        uint32_t start;
        uint32_t length;
        FluorSystemTime time;
        bool isData;
    };

    CRecalLine m_recal;
    int m_fileType;
    std::string m_input;
    std::vector<Line> m_lines;
    std::string m_output;
    std::vector<GraphPoint> m_points;
};

// Recalculates every record of a loaded file into out, every other line
// written as it stands, the records handed to work in batches of up to
// batchLines lines. Counts the records recalculated into records; 1 when
// done, 0 when a line of the file failed or memory ran out (the reader's
// status says which) or out could not be written.
int RecalculateAllRecords(CRecordFileReader& reader, CRecordFile& out, const CRecalLine& settings,
                          int fileType, platform::OrderedWork& work, size_t batchLines,
                          int& records);
