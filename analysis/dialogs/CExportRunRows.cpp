// The rows of the export's records, made on worker threads and written in
// file order: the walk gathers text, records' lines and runs of records into
// batches; a worker checks each run's lines as the reader would and makes
// each record's row in the chosen columns and data format; the batches'
// output goes to the writing thread in order, and the first failure in the
// output is the run's.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "analysis/dialogs/CExportRun.h"
#include "analysis/model/CRecordFileReader.h"
#include "analysis/model/DataLineType.h"
#include "lib/records/COrderedWriter.h"
#include "lib/records/CRecordFile.h"
#include "platform/core/OrderedWork.h"

namespace {

// A batch's text and rows beyond which it goes to a worker. Each batch
// wakes a worker and the writing thread, which costs the walk most on a
// busy machine; a session's line waits for every batch before it, which
// costs the more the larger they are.
constexpr size_t kBatchBytes = 512 * 1024;

// Rows written straight into a string from its start: the bytes it holds
// are room to write over, and it is grown a little ahead of the rows where
// they go beyond them, so that only bytes about to be written are filled
// first. It is cut back to what was written when done: a string used again
// holds the room of the rows it took before.
class RowRoom {
public:
    explicit RowRoom(std::string& out)
        : m_out(out), m_at(out.data()), m_end(out.data() + out.size()) {}
    ~RowRoom() { m_out.resize(Used()); }
    RowRoom(const RowRoom&) = delete;
    RowRoom& operator=(const RowRoom&) = delete;

    // Room for n bytes after what was written.
    char* Take(size_t n) {
        if (static_cast<size_t>(m_end - m_at) < n) {
            Grow(n);
        }
        return m_at;
    }
    // Written up to end, in the room taken last.
    void Wrote(char* end) { m_at = end; }
    // The string as written, to append to; Appended after.
    std::string& Written() {
        m_out.resize(Used());
        return m_out;
    }
    void Appended() { m_at = m_end = m_out.data() + m_out.size(); }
    void Append(std::string_view text) {
        char* const to = Take(text.size());
        Wrote(std::copy(text.begin(), text.end(), to));
    }

private:
    static constexpr size_t kStep = 2048;
    size_t Used() const { return static_cast<size_t>(m_at - m_out.data()); }
    void Grow(size_t n) {
        const size_t used = Used();
        m_out.resize(used + std::max(n, kStep));
        m_at = m_out.data() + used;
        m_end = m_out.data() + m_out.size();
    }
    std::string& m_out;
    // Where the next byte goes, and the end of the room.
    char* m_at = nullptr;
    char* m_end = nullptr;
};

}  // namespace

namespace LT = DataLineType;

// What a record's row is made with: the same for every row of a batch.
struct CExportRun::RowFormat {
    int fileType = 0;
    int dateFormat = 0;
    int32_t fieldFlags = 0;
    int dataFormat = 0;
    bool prefixColumn = false;
    char separator = '\t';
    std::string closedSystemColumns;
    CDataLine::CommonRows commonRows;
    // Neither closed-system columns nor another data format change a row.
    bool plainRows = true;

    // The record's line, its row in place: 1, or 0 with the status in line.
    int FormatRow(CDataLine& line, std::string& row, std::string_view prefix, int year) const {
        line.SetYear(year);
        if (line.FormatExportLineWithDate(row, fileType, dateFormat, fieldFlags, 1) != 1) {
            return 0;
        }
        FinishRow(row);
        if (prefixColumn) {
            row.insert(0, 1, separator);
            row.insert(0, prefix);
        }
        return 1;
    }

    // The row of a line cut already, after its first column (prefix) where
    // the export has that column, written at to (RoomFor bytes) when the
    // line gives the common row (CDataLine::PutCutExportRow): its end, else
    // nullptr with nothing written.
    char* PutRow(CDataLine& line, std::string_view prefix, int year, char* to) const {
        if (prefixColumn) {
            to = std::copy(prefix.begin(), prefix.end(), to);
            *to++ = separator;
        }
        char* const rowStart = to;
        to = line.PutCutExportRow(to, commonRows, year);
        return to == nullptr ? nullptr : EndRow(rowStart, to);
    }
    size_t RoomFor(const CDataLine& line, std::string_view prefix) const {
        return prefix.size() + 1 + line.CutExportRowRoom() + closedSystemColumns.size() + 2;
    }
    // The closed-system columns and the data format of a row written from
    // rowStart up to to: its end.
    char* EndRow(char* rowStart, char* to) const {
        if (plainRows) {
            return to;
        }
        to = std::copy(closedSystemColumns.begin(), closedSystemColumns.end(), to);
        ToDataFormat(rowStart, to, true, dataFormat);
        return to;
    }

    // A run's record, cut already from lineText, after an empty first column
    // and with its line end; nothing is written when the row fails. In
    // line: a run's every record comes here.
    [[gnu::always_inline]] int PutCutRow(CDataLine& line, std::string_view lineText, int year,
                                         RowRoom& room) const {
        // The empty column's separator is put in any case, and kept only
        // where the export has that column.
        char* const at = room.Take(1 + CDataLine::CutExportRowRoom(lineText.size()) +
                                   closedSystemColumns.size() + 2);
        *at = separator;
        char* const rowStart = at + (prefixColumn ? 1 : 0);
        char* to = line.PutCutExportRow(rowStart, commonRows, year);
        if (to == nullptr) [[unlikely]] {
            // Any other row, and a row that fails, the long way.
            const int made = AppendCutRow(line, year, room.Written());
            room.Appended();
            return made;
        }
        to = EndRow(rowStart, to);
        to[0] = '\r';
        to[1] = '\n';
        room.Wrote(to + 2);
        return 1;
    }

    // The same appended to out; out is left as it was when the row fails.
    int AppendCutRow(CDataLine& line, int year, std::string& out) const {
        const size_t mark = out.size();
        if (prefixColumn) {
            out += separator;
        }
        const size_t rowStart = out.size();
        if (line.AppendCutExportLine(out, fileType, dateFormat, fieldFlags, year) != 1) {
            out.resize(mark);
            return 0;
        }
        if (!closedSystemColumns.empty()) {
            out += closedSystemColumns;
        }
        if (dataFormat != exportflags::kTabDot) {
            ToDataFormat(out, rowStart, true, dataFormat);
        }
        out += "\r\n";
        return 1;
    }

    void FinishRow(std::string& row) const {
        row += closedSystemColumns;
        ToDataFormat(row, true, dataFormat);
    }
};

// Output in the order it is written: text made on the walk's thread,
// records' lines whose rows a worker makes, and runs of records that a
// worker checks as the reader would before it makes their rows.
struct CExportRun::Batch {
    static constexpr int kText = -1;
    struct Item {
        // In text: a row's first-column text is [begin, lineAt), its line
        // [lineAt, end); other text is [begin, end). A run is runs[begin].
        uint32_t begin = 0;
        uint32_t lineAt = 0;
        uint32_t end = 0;
        // The record's year; kText for other text.
        int32_t year = kText;
        bool lineEnd = true;
        // A run: its records. 0 records: no run.
        uint32_t lines = 0;
    };
    RowFormat format;
    std::string text;
    std::vector<Item> items;
    // They hold the read chunks they are in until the rows are made.
    std::vector<CRecordFileReader::DataRun> runs;
    size_t runBytes = 0;
    size_t records = 0;
    int writtenBefore = 0;
    // Its place in the output: failures are reported in that order.
    int64_t sequence = 0;

    // Made by the worker: the output up to the first row that failed. A
    // batch used again writes over what it made before (RowRoom).
    std::string out;
    int failedRecord = -1;
    int failedStatus = 0;
    // A run's line the reader would have refused (else the row could not
    // be made): the line and its number, for the reader's message.
    bool failedCheck = false;
    std::string failedLine;
    uint32_t failedLineNumber = 0;

    // Empty, keeping its buffers.
    void Clear() {
        text.clear();
        items.clear();
        runs.clear();
        runBytes = 0;
        records = 0;
        failedRecord = -1;
        failedCheck = false;
    }

    void Format(const CRecordFileReader& reader) {
        CDataLine line;
        CDataLine tokenizer;
        std::string row;
        const size_t input = text.size() + runBytes;
        const size_t wanted = input + input / 4;
        if (out.capacity() < wanted) {
            // What the string held is not copied to the larger buffer.
            out.clear();
            out.reserve(wanted);
        }
        RowRoom room(out);
        int record = 0;
        const std::string_view all = text;
        for (const Item& item : items) {
            if (item.lines > 0) {
                if (!FormatRun(reader, item, tokenizer, record, room)) {
                    return;
                }
            } else if (item.year == kText) {
                room.Append(all.substr(item.begin, item.end - item.begin));
            } else {
                const std::string_view prefix = all.substr(item.begin, item.lineAt - item.begin);
                const std::string_view lineText = all.substr(item.lineAt, item.end - item.lineAt);
                char* const end = line.TokenizeInPlace(lineText, format.fileType) == 1
                                      ? format.PutRow(line, prefix, item.year,
                                                      room.Take(format.RoomFor(line, prefix)))
                                      : nullptr;
                if (end != nullptr) {
                    room.Wrote(end);
                } else {
                    // Any other row, and a row that fails, the long way.
                    row.assign(lineText);
                    if (format.FormatRow(line, row, prefix, item.year) != 1) {
                        failedRecord = record;
                        failedStatus = line.GetStatusCode();
                        return;
                    }
                    room.Append(row);
                }
                ++record;
            }
            if (item.lineEnd) {
                room.Append("\r\n");
            }
        }
    }

    // false when a line failed.
    bool FormatRun(const CRecordFileReader& reader, const Item& item, CDataLine& tokenizer,
                   int& record, RowRoom& room) {
        CRecordFileReader::RunLineFailure failure;
        const bool taken = reader.CheckRun<false>(
            runs[item.begin], tokenizer, failure,
            [&](std::string_view line, const FluorSystemTime&) {
                if (format.PutCutRow(tokenizer, line, tokenizer.GetYear(), room) != 1) {
                    failedRecord = record;
                    failedStatus = tokenizer.GetStatusCode();
                    return false;
                }
                ++record;
                return true;
            });
        if (failure.status != 1) {
            failedRecord = record;
            failedStatus = failure.status;
            failedCheck = true;
            failedLine.assign(failure.line);
            failedLineNumber = failure.number;
        }
        return taken;
    }
};

CExportRun::RowFormat CExportRun::MakeRowFormat() const {
    RowFormat format;
    format.fileType = m_choices.fileType;
    format.dateFormat = m_choices.dateFormat;
    format.fieldFlags = m_choices.fieldFlags;
    format.dataFormat = m_choices.dataFormat;
    format.prefixColumn = m_prefixColumn;
    format.separator = m_separator[0];
    format.closedSystemColumns = m_closedSystemColumns;
    format.plainRows =
        format.closedSystemColumns.empty() && format.dataFormat == exportflags::kTabDot;
    format.commonRows =
        CDataLine::CommonRowsOf(format.fileType, format.dateFormat, format.fieldFlags);
    return format;
}

int CExportRun::MakeRowHere(std::string& row) {
    return MakeRowFormat().FormatRow(m_line, row, m_pending, m_reader.GetRecordYear());
}

CExportRun::Batch& CExportRun::CurrentBatch() {
    if (!m_batch) {
        // A batch written before is used again: its buffers keep their
        // size, and fresh ones would cost the pages' first touch.
        if (m_spare.empty()) {
            m_batch = std::make_shared<Batch>();
        } else {
            m_batch = std::move(m_spare.back());
            m_spare.pop_back();
        }
        m_batch->format = MakeRowFormat();
    }
    return *m_batch;
}

void CExportRun::Emit(const std::string& text, int lineEnd) {
    CurrentBatch();
    Batch::Item item;
    item.begin = item.lineAt = static_cast<uint32_t>(m_batch->text.size());
    m_batch->text += text;
    item.end = static_cast<uint32_t>(m_batch->text.size());
    item.lineEnd = lineEnd == 1;
    m_batch->items.push_back(item);
    if (m_batch->text.size() >= kBatchBytes) {
        SubmitBatch();
    }
}

void CExportRun::SubmitBatch(bool last) {
    if (!m_batch || m_batch->items.empty()) {
        return;
    }
    std::shared_ptr<Batch> batch = std::move(m_batch);
    m_batch.reset();
    batch->writtenBefore = m_written - static_cast<int>(batch->records);
    batch->sequence = m_batchSequence++;
    platform::OrderedWork::Job job = [this, batch]() -> platform::OrderedWork::Completion {
        batch->Format(m_reader);
        batch->runs.clear();
        return [this, batch]() { FinishBatch(batch); };
    };
    if (last) {
        m_formats->SubmitLast(std::move(job));
    } else {
        m_formats->Submit(std::move(job));
    }
}

void CExportRun::OutputFailed(int64_t rank, int code, int lineType) {
    // The failure that comes first in the output is the run's.
    if (m_outputFailed && rank >= m_failedRank) {
        return;
    }
    m_outputFailed = true;
    m_failedRank = rank;
    m_errorCode = code;
    m_errorLineType = lineType;
}

void CExportRun::FinishBatch(const std::shared_ptr<Batch>& done) {
    Batch& batch = *done;
    if (m_outputFailed) {
        return;
    }
    if (batch.failedRecord >= 0 && batch.failedCheck) {
        // A line the reader refuses: what came before it is in the file
        // before the reader says so, and the run fails with its status.
        // The batch is used again once written: what the failure needs is
        // taken first.
        const int status = batch.failedStatus;
        const std::string line = std::move(batch.failedLine);
        const uint32_t lineNumber = batch.failedLineNumber;
        const int64_t rank = batch.sequence * 2 + 1;
        const int written = batch.writtenBefore + batch.failedRecord;
        WriteOut(done);
        m_writer->Drain();
        if (!m_outputFailed) {
            m_reader.FailRunLine(status, line, lineNumber);
            m_reader.ReportError();
            OutputFailed(rank, m_reader.GetStatusCode(), m_reader.GetLineType());
            m_written = written;
        }
        return;
    }
    if (batch.failedRecord >= 0) {
        // Its rows before the one that failed are written.
        OutputFailed(batch.sequence * 2 + 1, batch.failedStatus, LT::kDataLine);
        m_written = batch.writtenBefore + batch.failedRecord + 1;
    } else {
        m_cursor.m_recordNumber = batch.writtenBefore + static_cast<int>(batch.records);
        m_cursor.ClearProgress();
        // The text is made only for someone who shows it.
        if (onProgress && m_cursor.UpdateProgressText() == 1) {
            onProgress(m_cursor.m_progressText);
        }
    }
    WriteOut(done);
}

void CExportRun::WriteOut(const std::shared_ptr<Batch>& done) {
    if (done->out.empty()) {
        Recycle(done);
        return;
    }
    // Written in order while the walk goes on; nothing after a block that
    // was not written.
    m_writer->Write(done->out, [this, done](int result) {
        if (result != CRecordFile::kOk) {
            OutputFailed(done->sequence * 2, kErrorWrite, -100);
        }
        Recycle(done);
    });
}

void CExportRun::Recycle(const std::shared_ptr<Batch>& done) {
    done->Clear();
    m_spare.push_back(done);
}

CExportRun::Step CExportRun::Settle() {
    if (m_formats) {
        SubmitBatch(true);
        m_formats->Drain();
        m_writer->Drain();
    }
    return m_outputFailed ? Step::kFailed : Step::kGoOn;
}

std::string& CExportRun::ToDataFormat(std::string& text, bool values) const {
    return ToDataFormat(text, values, m_choices.dataFormat);
}

std::string& CExportRun::ToDataFormat(std::string& text, bool values, int dataFormat) {
    return ToDataFormat(text, 0, values, dataFormat);
}

std::string& CExportRun::ToDataFormat(std::string& text, size_t from, bool values, int dataFormat) {
    ToDataFormat(text.data() + from, text.data() + text.size(), values, dataFormat);
    return text;
}

void CExportRun::ToDataFormat(char* begin, char* end, bool values, int dataFormat) {
    if (values && dataFormat == exportflags::kTabComma) {
        std::replace(begin, end, '.', ',');
    }
    if (dataFormat == exportflags::kCsvDot) {
        std::replace(begin, end, '\t', ',');
    }
}

CExportRun::Step CExportRun::AddRecord() {
    CloseRow();
    Batch& batch = CurrentBatch();
    Batch::Item item;
    item.begin = static_cast<uint32_t>(batch.text.size());
    if (m_prefixColumn) {
        batch.text += m_pending;
        m_pending.clear();
    }
    item.lineAt = static_cast<uint32_t>(batch.text.size());
    batch.text += m_view.full;
    item.end = static_cast<uint32_t>(batch.text.size());
    // Every record of the session counts for the year, exported or not:
    // the reader tracks it over all of them.
    item.year = m_reader.GetRecordYear();
    batch.items.push_back(item);
    ++batch.records;
    m_lineEnded = true;
    if (batch.records >= m_batchRecords || batch.text.size() >= kBatchBytes) {
        SubmitBatch();
    }
    return m_outputFailed ? Step::kFailed : Step::kGoOn;
}

void CExportRun::AddRun(const DataRun& run) {
    CloseRow();
    Batch& batch = CurrentBatch();
    Batch::Item item;
    item.begin = static_cast<uint32_t>(batch.runs.size());
    item.lines = run.lines;
    batch.runs.push_back(run);
    batch.runBytes += run.bytes.size();
    // Each of its rows comes with its own line end.
    item.lineEnd = false;
    batch.items.push_back(item);
    batch.records += run.lines;
    m_written += static_cast<int>(run.lines);
    m_lineEnded = true;
    if (batch.records >= m_batchRecords || batch.text.size() + batch.runBytes >= kBatchBytes) {
        SubmitBatch();
    }
}
