#include "analysis/model/CRecalBatch.h"

#include <memory>
#include <new>
#include <utility>

#include "analysis/model/ByteBits.h"
#include "analysis/model/CRecordFileReader.h"
#include "analysis/model/CSessionGraphPoints.h"
#include "analysis/model/DataLineType.h"
#include "analysis/model/GasExchange.h"
#include "lib/records/COrderedWriter.h"
#include "lib/records/CRecordFile.h"
#include "platform/core/OrderedWork.h"

namespace {

// About this much of a file's text goes to a worker at a time, however many
// lines that is.
constexpr size_t kBatchBytes = size_t{256} << 10;

}  // namespace

CRecalBatch::CRecalBatch(const CRecalLine& settings, int fileType, Choices choices)
    : m_recal(settings), m_fileType(fileType), m_choices(choices) {
    m_recal.ClearUnrecalculatedCount();
    // A full batch's text in one piece, not grown into.
    m_input.reserve(kBatchBytes + kBatchBytes / 8);
}

void CRecalBatch::Clear() {
    m_input.clear();
    m_fieldEnds.clear();
    m_runs.clear();
    m_runBytes = 0;
    m_lines.clear();
    m_lineCount = 0;
    m_output.clear();
    m_points.clear();
    m_recal.ClearUnrecalculatedCount();
    m_failure.SetStatusAndType(1, kNoLineType);
    m_failedRunLine = false;
    m_failedLine.clear();
    m_failedLineNumber = 0;
    m_cuvette = false;
    m_reader = nullptr;
}

void CRecalBatch::Restart(const CRecalLine& settings) {
    Clear();
    m_recal = settings;
    m_recal.ClearUnrecalculatedCount();
}

bool CRecalBatch::Full(size_t lines) const {
    return m_lineCount >= lines || GetInputBytes() >= kBatchBytes;
}

void CRecalBatch::AddRecord(std::string_view body, const FluorSystemTime& time,
                            std::span<const unsigned> fieldEnds) {
    Line& line =
        m_lines.emplace_back(Line{static_cast<uint32_t>(m_input.size()),
                                  static_cast<uint32_t>(body.size()), Kind::kRecord, time});
    line.endsAt = static_cast<uint32_t>(m_fieldEnds.size());
    line.ends = static_cast<uint32_t>(fieldEnds.size());
    m_fieldEnds.insert(m_fieldEnds.end(), fieldEnds.begin(), fieldEnds.end());
    m_input.append(body);
    ++m_lineCount;
}

void CRecalBatch::AddText(std::string_view text, bool addCrLf) {
    const size_t start = m_input.size();
    m_input.append(text);
    if (addCrLf) {
        m_input.append("\r\n");
    }
    m_lines.push_back(Line{static_cast<uint32_t>(start),
                           static_cast<uint32_t>(m_input.size() - start), Kind::kText,
                           FluorSystemTime{}});
    ++m_lineCount;
}

void CRecalBatch::AddRun(const CRecordFileReader& reader, const CRecordFileReader::DataRun& run) {
    m_reader = &reader;
    Line& line = m_lines.emplace_back(Line{static_cast<uint32_t>(m_runs.size()),
                                           static_cast<uint32_t>(run.bytes.size()), Kind::kRun,
                                           FluorSystemTime{}});
    line.written.lines = run.lines;
    line.written.yearIn = run.year;
    line.written.monthIn = run.lastMonth;
    line.written.yearOut = run.yearAfter;
    line.written.monthOut = run.lastMonthAfter;
    m_runs.push_back(run);
    m_runBytes += run.bytes.size();
    m_lineCount += run.lines;
}

// In line: every record of a batch goes through it.
[[gnu::always_inline]] inline bool CRecalBatch::Record(std::string_view text,
                                                       const FluorSystemTime& time,
                                                       std::span<const uint32_t> fieldEnds) {
    if (m_recal.RecalculateInto(text, m_output, fieldEnds) != 1) {
        if (m_choices.stopAtUnreadable) {
            m_failure.CopyStatus(m_recal.GetStatus());
            return false;
        }
        m_output.append(text).append("\r\n");
        return true;
    }
    if (m_choices.leafPointsOnly && m_recal.IsRecalculable() == 0) {
        return true;
    }
    // Filled where it is kept (the room was reserved for the batch's lines).
    if (m_fileType == gasexchange::kFileTypeData ||
        m_fileType == gasexchange::kFileTypeRecalculated) {
        CSessionGraphPoints::FillDataPoint(m_points.emplace_back(), m_recal.GetWorkingValues(),
                                           time);
        return true;
    }
    CSessionGraphPoints::FillRecalculatedPoint(m_points.emplace_back(), m_recal, m_fileType, 1,
                                               time);
    return true;
}

bool CRecalBatch::RunOfRecords(const CRecordFileReader::DataRun& run, Line& item) {
    // The reader's own checks, with the years tracked from where the run
    // began. What is learnt of each record is kept here until the run is
    // done, not in memory record by record.
    CRecordFileReader::RunLineFailure failure;
    bool cuvette = m_cuvette;
    bool sameDates = true;
    size_t lastWritten = item.outputStart + item.written.lastStart;
    const bool taken = m_reader->CheckRun(
        run, m_tokenizer, failure, [&](std::string_view line, const FluorSystemTime& time) {
            cuvette = cuvette || m_tokenizer.IsCuvetteLine() == 1;
            const size_t written = m_output.size();
            // The fields as the check cut them.
            if (!Record(line, time, m_tokenizer.GetFieldEnds())) {
                return false;
            }
            lastWritten = written;
            // A walk of the output follows the years from the date fields
            // (the first five, each ended by a TAB): kept as read, they give
            // the run's years.
            if (sameDates) {
                const std::span<const unsigned> ends = m_tokenizer.GetFieldEnds();
                const size_t dates = ends.size() > 5 ? ends[4] + 1 : line.size() + 1;
                const size_t room = m_output.size() - written;
                // A record's date fields mostly fit 16 bytes: looked at at once.
                sameDates = room > dates &&
                            (dates <= 16 && room >= 16 && line.size() >= 16
                                 ? bytebits::SameHead(m_output.data() + written, line.data(), dates)
                                 : std::string_view(m_output).substr(written, dates) ==
                                       line.substr(0, std::min(dates, line.size())));
            }
            return true;
        });
    m_cuvette = cuvette;
    item.sameDates = sameDates;
    item.written.lastStart = static_cast<uint32_t>(lastWritten - item.outputStart);
    if (failure.status != 1) {
        m_failure.SetStatusAndType(failure.status, DataLineType::kDataLine);
        m_failedRunLine = true;
        m_failedLine.assign(failure.line);
        m_failedLineNumber = failure.number;
    }
    return taken;
}

void CRecalBatch::Run() {
    RunLines();
    // The read chunks go back to the reader as soon as they are done with.
    m_runs.clear();
}

void CRecalBatch::RunLines() {
    const size_t input = GetInputBytes();
    m_output.reserve(input + input / 4 + 2 * m_lineCount);
    m_points.reserve(m_lineCount);
    for (Line& line : m_lines) {
        const std::string_view text(m_input.data() + line.start, line.length);
        line.outputStart = static_cast<uint32_t>(m_output.size());
        switch (line.kind) {
            case Kind::kText:
                m_output.append(text);
                break;
            case Kind::kRecord:
                if (!Record(
                        text, line.time,
                        std::span<const uint32_t>(m_fieldEnds.data() + line.endsAt, line.ends))) {
                    return;
                }
                break;
            case Kind::kRun: {
                const bool before = m_cuvette;
                m_cuvette = false;
                const bool taken = RunOfRecords(m_runs[line.start], line);
                line.cuvette = m_cuvette;
                m_cuvette = m_cuvette || before;
                if (!taken) {
                    return;
                }
                break;
            }
        }
    }
}

int RecalculateAllRecords(CRecordFileReader& reader, CRecordFile& out, const CRecalLine& settings,
                          int fileType, platform::OrderedWork& work, size_t batchLines,
                          int& records, size_t runBytes) {
    if (reader.SetMode(ReaderMode::kRecalculationWalk, 0) != 1 || reader.Rewind() != 1) {
        return 0;
    }
    bool written = true;
    // A record of a run the reader refused: nothing after it is written.
    bool failed = false;
    // Batches done with are filled again: their storage is warm, and the
    // walk's memory stays that of the batches in flight.
    std::vector<std::shared_ptr<CRecalBatch>> spare;
    const auto fresh = [&] {
        if (spare.empty()) {
            return std::make_shared<CRecalBatch>(settings, fileType, CRecalBatch::Choices{});
        }
        std::shared_ptr<CRecalBatch> reused = std::move(spare.back());
        spare.pop_back();
        return reused;
    };
    std::shared_ptr<CRecalBatch> batch = fresh();
    // The output is written by a thread of its own: the walk's thread only
    // hands it over.
    COrderedWriter writer(out, work.Workers() > 0);
    // In file order, once the batch's output is written.
    const auto writtenOut = [&](const std::shared_ptr<CRecalBatch>& full, int result) {
        written = written && result == CRecordFile::kOk;
        full->Clear();
        spare.push_back(full);
    };
    // In file order, once the batch is worked out: its points and counts
    // belong to the session the walk is in, whether or not its output is
    // written yet.
    const auto apply = [&](const CRecalBatch& full) {
        reader.AddRecalculatedPoints(full.GetPoints());
        records += full.GetRecalculatedCount();
        if (full.HasCuvetteRecord()) {
            reader.MarkRecalculable();
        }
    };
    // last: the walk waits for everything handed out right after: the
    // batch is worked out on this thread meanwhile.
    const auto submit = [&](bool last = false) {
        if (batch->GetLineCount() == 0) {
            return;
        }
        std::shared_ptr<CRecalBatch> full = std::exchange(batch, fresh());
        platform::OrderedWork::Job job = [full, &failed, &writer, &apply, &writtenOut,
                                          &reader]() -> platform::OrderedWork::Completion {
            full->Run();
            return [full, &failed, &writer, &apply, &writtenOut, &reader] {
                if (failed) {
                    return;
                }
                apply(*full);
                writer.Write(full->GetOutput(),
                             [full, &writtenOut](int result) { writtenOut(full, result); });
                if (full->HasFailedRunLine()) {
                    // The refused record is reported once everything before
                    // it is written; nothing after it is taken.
                    writer.Drain();
                    failed = true;
                    reader.FailRunLine(full->GetFailure().GetStatusCode(), full->GetFailedLine(),
                                       full->GetFailedLineNumber());
                }
            };
        };
        if (last) {
            work.SubmitLast(std::move(job));
        } else {
            work.Submit(std::move(job));
        }
    };
    // What was handed out is worked out, its points added to its own session
    // and a refused record reported, before the next session starts; the
    // blocks go on being written meanwhile, in order. The barrier refers to
    // this frame: it goes when the walk ends, however it ends.
    struct Barrier {
        CRecordFileReader& reader;
        ~Barrier() { reader.SetWalkBarrier(nullptr); }
    } barrier{reader};
    reader.SetWalkBarrier([&] {
        submit(true);
        work.Drain();
    });
    CRecordFileReader::LineView line;
    CRecordFileReader::DataRun run;
    FluorSystemTime when{};
    int type = 0;
    try {
        while (written && !failed &&
               (type = reader.ProcessNextLine(ReaderMode::kRecalculationWalk, line, &when)) > 0) {
            if (type != DataLineType::kDataLine) {
                batch->AddText(line.full, true);
            } else {
                batch->AddRecord(line.body, when, reader.GetRecordFieldEnds(line.body));
                // The records after it, as many as come, without the reader's
                // line-by-line work.
                while (runBytes > 0 && written && !failed &&
                       reader.TakeDataRun(ReaderMode::kRecalculationWalk, run, runBytes) > 0) {
                    if (batch->Full(batchLines)) {
                        submit();
                    }
                    batch->AddRun(reader, run);
                }
            }
            if (batch->Full(batchLines)) {
                submit();
            }
        }
        submit(true);
        work.Drain();
        writer.Drain();
    } catch (const std::bad_alloc&) {
        reader.SetStatus(CRecordFileReader::kNoMemory);
        written = false;
    }
    reader.EndMode(ReaderMode::kRecalculationWalk);
    return written && !failed && type != CRecordFileReader::kLineFailed ? 1 : 0;
}
