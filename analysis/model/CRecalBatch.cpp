#include "analysis/model/CRecalBatch.h"

#include <memory>
#include <new>
#include <utility>

#include "analysis/model/CRecordFileReader.h"
#include "analysis/model/CSessionGraphPoints.h"
#include "analysis/model/DataLineType.h"
#include "lib/records/CRecordFile.h"
#include "platform/core/OrderedWork.h"

namespace {

// About this much of a file's text goes to a worker at a time, however many
// lines that is.
constexpr size_t kBatchBytes = size_t{256} << 10;

}  // namespace

CRecalBatch::CRecalBatch(const CRecalLine& settings, int fileType, Unreadable unreadable)
    : m_recal(settings), m_fileType(fileType), m_unreadable(unreadable) {
    m_recal.ClearUnrecalculatedCount();
    // A full batch's text in one piece, not grown into.
    m_input.reserve(kBatchBytes + kBatchBytes / 8);
}

void CRecalBatch::Clear() {
    m_input.clear();
    m_lines.clear();
    m_output.clear();
    m_points.clear();
    m_recal.ClearUnrecalculatedCount();
    m_failure.SetStatusAndType(1, kNoLineType);
}

void CRecalBatch::Restart(const CRecalLine& settings) {
    Clear();
    m_recal = settings;
    m_recal.ClearUnrecalculatedCount();
}

bool CRecalBatch::Full(size_t lines) const {
    return m_lines.size() >= lines || m_input.size() >= kBatchBytes;
}

void CRecalBatch::AddRecord(std::string_view body, const FluorSystemTime& time) {
    m_lines.push_back(Line{static_cast<uint32_t>(m_input.size()),
                           static_cast<uint32_t>(body.size()), time, true});
    m_input.append(body);
}

void CRecalBatch::AddText(std::string_view text, bool addCrLf) {
    const size_t start = m_input.size();
    m_input.append(text);
    if (addCrLf) {
        m_input.append("\r\n");
    }
    m_lines.push_back(Line{static_cast<uint32_t>(start),
                           static_cast<uint32_t>(m_input.size() - start), FluorSystemTime{},
                           false});
}

void CRecalBatch::Run() {
    m_output.reserve(m_input.size() + m_input.size() / 4 + 2 * m_lines.size());
    m_points.reserve(m_lines.size());
    for (const Line& line : m_lines) {
        const std::string_view text(m_input.data() + line.start, line.length);
        if (!line.record) {
            m_output.append(text);
            continue;
        }
        if (m_recal.RecalculateInto(text, m_output) != 1) {
            if (m_unreadable == Unreadable::kStop) {
                m_failure.CopyStatus(m_recal.GetStatus());
                return;
            }
            m_output.append(text).append("\r\n");
            continue;
        }
        GraphPoint point;
        CSessionGraphPoints::FillRecalculatedPoint(point, m_recal, m_fileType, 1, line.time);
        m_points.push_back(point);
    }
}

int RecalculateAllRecords(CRecordFileReader& reader, CRecordFile& out, const CRecalLine& settings,
                          int fileType, platform::OrderedWork& work, size_t batchLines,
                          int& records) {
    if (reader.SetMode(ReaderMode::kRecalculationWalk, 0) != 1 || reader.Rewind() != 1) {
        return 0;
    }
    bool written = true;
    // Batches done with are filled again: their storage is warm, and the
    // walk's memory stays that of the batches in flight.
    std::vector<std::shared_ptr<CRecalBatch>> spare;
    const auto fresh = [&] {
        if (spare.empty()) {
            return std::make_shared<CRecalBatch>(settings, fileType,
                                                 CRecalBatch::Unreadable::kWriteAsRead);
        }
        std::shared_ptr<CRecalBatch> reused = std::move(spare.back());
        spare.pop_back();
        return reused;
    };
    std::shared_ptr<CRecalBatch> batch = fresh();
    const auto submit = [&] {
        if (batch->GetLineCount() == 0) {
            return;
        }
        std::shared_ptr<CRecalBatch> full = std::exchange(batch, fresh());
        work.Submit([full, &reader, &out, &written, &records,
                     &spare]() -> platform::OrderedWork::Completion {
            full->Run();
            return [full, &reader, &out, &written, &records, &spare] {
                written = written && out.WriteLine(full->GetOutput(), 0) == CRecordFile::kOk;
                for (const GraphPoint& point : full->GetPoints()) {
                    reader.AddRecalculatedPoint(point);
                }
                records += full->GetRecalculatedCount();
                full->Clear();
                spare.push_back(full);
            };
        });
    };
    // What was handed out is written, and its points added to its own
    // session, before the next session starts. The barrier refers to this
    // frame: it goes when the walk ends, however it ends.
    struct Barrier {
        CRecordFileReader& reader;
        ~Barrier() { reader.SetWalkBarrier(nullptr); }
    } barrier{reader};
    reader.SetWalkBarrier([&] {
        submit();
        work.Drain();
    });
    CRecordFileReader::LineView line;
    FluorSystemTime when{};
    int type = 0;
    try {
        while (written &&
               (type = reader.ProcessNextLine(ReaderMode::kRecalculationWalk, line, &when)) > 0) {
            if (type == DataLineType::kDataLine) {
                batch->AddRecord(line.body, when);
            } else {
                batch->AddText(line.full, true);
            }
            if (batch->Full(batchLines)) {
                submit();
            }
        }
        submit();
        work.Drain();
    } catch (const std::bad_alloc&) {
        reader.SetStatus(CRecordFileReader::kNoMemory);
        written = false;
    }
    reader.EndMode(ReaderMode::kRecalculationWalk);
    return written && type != CRecordFileReader::kLineFailed ? 1 : 0;
}
