#include "analysis/dialogs/CExportRun.h"

#include <algorithm>
#include <cstdio>

#include "analysis/model/CAddOnPhaseItem.h"
#include "analysis/model/CBatchResponseLevelItem.h"
#include "analysis/model/CCommentItem.h"
#include "analysis/model/CKflCalcResultsItem.h"
#include "analysis/model/CRecordFileReader.h"
#include "analysis/model/CSessionTimeItem.h"
#include "analysis/model/DataLineType.h"
#include "lib/records/COrderedWriter.h"
#include "lib/records/CRecordFile.h"
#include "platform/core/OrderedWork.h"
#include "platform/core/Text.h"

namespace {

constexpr int kDumpFile = 9000;
constexpr int kClosedSystemFile = 11000;
constexpr int kBatchRecording = CDataSession::kRecordingBatch;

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

using namespace exportflags;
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
        if (dataFormat != kTabDot) {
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

CExportRun::CExportRun(CRecordFileReader& reader, CRecordFile& out, const ExportChoices& choices)
    : m_reader(reader),
      m_out(out),
      m_choices(choices),
      m_workers(platform::OrderedWork::DefaultLightWorkers()) {}

CExportRun::~CExportRun() = default;

CExportRun::Step CExportRun::Fail(int code, int lineType) {
    // What came before is written first; a row of it that failed is the
    // failure to report.
    if (Settle() != Step::kGoOn) {
        return Step::kFailed;
    }
    m_errorCode = code;
    m_errorLineType = lineType;
    return Step::kFailed;
}

CExportRun::RowFormat CExportRun::MakeRowFormat() const {
    RowFormat format;
    format.fileType = m_choices.fileType;
    format.dateFormat = m_choices.dateFormat;
    format.fieldFlags = m_choices.fieldFlags;
    format.dataFormat = m_choices.dataFormat;
    format.prefixColumn = m_prefixColumn;
    format.separator = m_separator[0];
    format.closedSystemColumns = m_closedSystemColumns;
    format.plainRows = format.closedSystemColumns.empty() && format.dataFormat == kTabDot;
    format.commonRows =
        CDataLine::CommonRowsOf(format.fileType, format.dateFormat, format.fieldFlags);
    return format;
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

int CExportRun::Run() {
    m_outputFailed = false;
    m_batch.reset();
    m_formats = std::make_unique<platform::OrderedWork>(m_workers);
    m_writer = std::make_unique<COrderedWriter>(m_out, m_workers != 0);
    // Lines of runs handed out are checked before the reader takes a
    // session's line or shows a line's error, so that the first line that
    // fails is the one reported. The blocks made go on being written
    // meanwhile: waiting for the disk there too would stall the walk at
    // every session.
    m_reader.SetWalkBarrier([this] {
        SubmitBatch(true);
        m_formats->Drain();
    });
    const int result = Walk();
    m_reader.SetWalkBarrier(nullptr);
    // Whatever was made before a failure is written; the failure itself
    // was settled when it was found.
    Settle();
    m_formats.reset();
    m_writer.reset();
    m_batch.reset();
    m_spare.clear();
    return result;
}

int CExportRun::Walk() {
    const int32_t info = m_choices.infoFlags;
    m_dataOnly = (info & kDataOnly) != 0;
    m_grouping = !m_dataOnly && Has(info, kBodyInfo | kTreatments | kGroupByTreatment);
    m_prefixTreatments =
        !m_dataOnly && Has(info, kBodyInfo | kTreatments) && (info & kGroupByTreatment) == 0;
    m_prefixColumn = !m_dataOnly && (info & (kSessionInfo | kBodyInfo)) != 0;
    m_separator = m_choices.dataFormat == kCsvDot ? "," : "\t";
    m_cursor.Reset();
    m_cursor.SetGroupByTreatment(m_grouping ? 1 : 0);

    // One session at a time: the run makes each session current itself, so
    // that a session can be read again from its start.
    if (m_reader.SetMode(ReaderMode::kExportWalk, 1) == 0) {
        Fail(m_reader.GetStatusCode(), m_reader.GetLineType());
        return 0;
    }
    if (m_reader.Rewind() == 0) {
        Fail(kErrorSeek, -100);
        return 0;
    }
    m_total = m_reader.GetTotalRecordCount();
    m_sessionCount = m_reader.GetSessionCount();
    m_sessionIndex = 0;
    m_cursor.BeginSession(0);
    m_cursor.m_sectionCount = m_sessionCount;
    m_cursor.m_recordTotal = m_total;
    if (WriteLine("\"Session : 1\"") != Step::kGoOn) {
        return 0;
    }
    for (;;) {
        const int type = ReadLine(&m_dateTime);
        Step step = Handle(type);
        if (step == Step::kGoOn && type == LT::kDataLine && RunsAllowed()) {
            step = TakeRuns();
        }
        if (step == Step::kFinished) {
            step = Settle();
            if (step == Step::kGoOn) {
                return 1;
            }
        }
        if (step == Step::kFailed || m_outputFailed) {
            return 0;
        }
        m_previousType = type;
        // A record's progress comes with its batch's output.
        if (onProgress && type != LT::kDataLine && m_cursor.UpdateProgressText() == 1) {
            onProgress(m_cursor.m_progressText);
        }
    }
}

int CExportRun::ReadLine(FluorSystemTime* dateTime) {
    const int type = m_reader.ProcessNextLine(ReaderMode::kExportWalk, m_view, dateTime);
    m_offset = m_view.offset;
    // A record's line goes into its batch from the reader's own buffer;
    // the few other lines are kept for the items that parse them.
    if (type != LT::kDataLine) {
        m_full.assign(m_view.full);
        m_body.assign(m_view.body);
    }
    return type;
}

CExportRun::Step CExportRun::Handle(int lineType) {
    switch (lineType) {
        case LT::kSessionTime:
            return StartSession(LT::kSessionTime);
        case LT::kNewSession:
            return EndOfSession();
        case LT::kColumnsData:
        case LT::kColumnsClosedSystem:
            return ColumnHeader();
        case LT::kColumnsDump: {
            m_header = BuildHeader();
            m_exporting = true;
            m_headerWritten = true;
            return WriteLine(m_header);
        }
        case LT::kDataLine:
            return Record();
        case LT::kComment:
            return Comment();
        case LT::kTreatment:
            return Treatment();
        case LT::kBatchResponseLevel:
            return BatchLevel();
        case LT::kAddOnPhase:
            return AddOnPhase();
        case LT::kKflCalcResults:
            return KflResults(0);
        case LT::kKflRecalcResults:
            return KflResults(1);
        case LT::kKflPreDataSet:
        case LT::kKflPreData:
        case LT::kKflDataSet:
        case LT::kKflData:
        case LT::kKflPostDataSet:
        case LT::kKflPostData:
            return KflTrace(lineType);
        case CRecordFileReader::kLineFailed:
            if (Settle() != Step::kGoOn) {
                return Step::kFailed;
            }
            m_reader.ReportError();
            return Fail(m_reader.GetStatusCode(), m_reader.GetLineType());
        case CRecordFileReader::kEndOfFile:
            return EndOfFile();
        default:
            return Step::kGoOn;
    }
}

CExportRun::Step CExportRun::WriteLine(const std::string& text, int lineEnd, bool continuation) {
    // A row left open for fluorescence columns that did not come is ended
    // before anything else, so that no two lines run into one.
    if (!continuation) {
        CloseRow();
    }
    m_lineEnded = true;
    if (text.empty() && lineEnd == 0) {
        return Step::kGoOn;
    }
    Emit(text, lineEnd);
    m_lineEnded = lineEnd == 1;
    return m_outputFailed ? Step::kFailed : Step::kGoOn;
}

bool CExportRun::Dropping() const {
    return (m_choices.infoFlags & kDropKflTraces) != 0;
}

// Closing a row and the header count the drop option only when the export
// is not of the data alone.
bool CExportRun::DropForRow() const {
    return Dropping() && !m_dataOnly;
}

bool CExportRun::TracesFollow() const {
    return (m_traceFlags & 1) == 0 && m_traceFlags != 0 && !Dropping() && m_choices.infoFlags != 0;
}

void CExportRun::CloseRow() {
    if (!m_lineEnded) {
        m_lineEnded = true;
        Emit(std::string(), 1);
    }
}

void CExportRun::JoinCells(std::string& text) {
    for (size_t at = text.find("\"\n\""); at != std::string::npos; at = text.find("\"\n\"", at)) {
        text.replace(at, 3, "\n");
        ++at;
    }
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
    if (values && dataFormat == kTabComma) {
        std::replace(begin, end, '.', ',');
    }
    if (dataFormat == kCsvDot) {
        std::replace(begin, end, '\t', ',');
    }
}

CExportRun::Step CExportRun::StartSession(int beginType) {
    if (beginType == LT::kNewSession) {
        CloseRow();
        m_lineEnded = true;
        ++m_sessionIndex;
        m_cursor.BeginSession(m_sessionIndex);
        if (m_grouping) {
            m_cursor.BeginBatchLevels(0);
            m_cursor.ResetTreatment(1);
            m_blockLoaded = false;
            m_block.Reset();
            m_treatmentTexts.clear();
        }
    }
    TakeSession();
    const int recordingType = m_session.GetRecordingType();
    m_cursor.SetRecordingType(recordingType);
    const CAddOnItem& addOn = m_session.Header().AddOn();
    m_kflSession = addOn.IsPresent() == 1 && addOn.GetAddOnType() == 1;
    m_traceFlags =
        m_kflSession ? addOn.GetKflAddOn().GetSettings().Get(CKflSettingsItem::kTraceFlags) : 0;
    m_phase.Reset();
    m_pending.clear();
    m_headerWritten = false;

    if (m_grouping) {
        CloseRow();
        m_exporting = false;
        m_matched = false;
        if (recordingType == kBatchRecording) {
            const CBatchResponseBlock& batch = m_session.GetBatchResponse();
            m_cursor.BeginBatchLevels(batch.GetLevelCount());
            m_cursor.BeginLevelRepeats(batch.GetLevel(0).GetRepeatCount());
            m_cursor.ResetTreatment(0);
        }
    }
    m_cursor.ClearProgress();
    m_currentTreatment.Reset();
    m_lastTreatment.Reset();
    m_lastLevel = m_lastRepeat = -1;
    if (beginType == LT::kNewSession) {
        if (WriteLine(platform::Format("\"Session : %d\"", m_sessionIndex + 1)) != Step::kGoOn) {
            return Step::kFailed;
        }
    }
    m_beginType = beginType;
    if (m_grouping && recordingType == kBatchRecording &&
        WriteLine(m_cursor.FormatBatchPosition()) != Step::kGoOn) {
        return Step::kFailed;
    }
    return WriteSessionInfo(m_body, beginType);
}

CExportRun::Step CExportRun::WriteSessionInfo(const std::string& body, int beginType) {
    CSessionTimeItem time;
    int lineNumber = static_cast<int>(m_offset);
    if (time.Parse(body, beginType, &lineNumber) != 1) {
        return Fail(time.GetStatusCode(), beginType);
    }
    const int32_t info = m_choices.infoFlags;
    if ((info & kSessionInfo) == 0 || m_dataOnly) {
        return Step::kGoOn;
    }
    const CSessionHeader& header = m_session.Header();
    std::vector<std::string> items;
    if ((info & kSessionTime) != 0) {
        items.push_back(CFileLineItem::FormatInfoLine(
            m_choices.fileType == kDumpFile ? "Data Dumped On" : "Recorded On",
            time.FormatTime(m_choices.dateFormat == kDateDmy ? 1 : 0, 0)));
    }
    if (Has(info, kUserInfo | kUserName)) {
        items.push_back(header.General().FormatUserInfo("Recorded By"));
    }
    if (Has(info, kUserInfo | kHeaderComment) && !header.Comment().GetText(0).empty()) {
        items.push_back(header.Comment().FormatInfoLine());
    }
    if ((info & kSystemInfo) != 0) {
        if (m_choices.fileType == kDumpFile) {
            items.push_back(header.SystemSettings().FormatInfoLine("PELNO"));
        } else if (m_choices.fileType == kClosedSystemFile) {
            items.push_back(header.ClosedSystemInfo().FormatInfoLine("Chamber"));
        } else {
            if ((info & kInstrument) != 0) {
                items.push_back(header.General().FormatInstrumentInfo("PELNO"));
            }
            if ((info & kProbe) != 0) {
                items.push_back(header.ProbeInfoGeneral().FormatInfoLine("Probe"));
                if (m_kflSession) {
                    items.push_back(header.FormatKflInfo());
                }
            }
        }
    }
    std::string cell;
    for (const std::string& item : items) {
        if (!cell.empty()) {
            cell += '\n';
        }
        cell += item;
    }
    JoinCells(cell);
    return cell.empty() ? Step::kGoOn : WriteLine(cell);
}

std::string CExportRun::BuildHeader() {
    std::string line = m_full;
    std::erase(line, ';');
    if (m_line.FormatExportLine(line, m_choices.fileType, m_choices.dateFormat,
                                m_choices.fieldFlags) != 1) {
        return {};
    }
    if (m_choices.fileType == kClosedSystemFile) {
        line += m_session.GetClosedSystemSettings().FormatExportColumns(0);
    }
    ToDataFormat(line, false);
    if (m_prefixColumn) {
        line.insert(0, m_separator);
    }
    if (m_kflSession) {
        std::string kfl =
            CKflCalcResultsItem::FormatExportHeader(1, m_traceFlags, DropForRow() ? 1 : 0);
        line += ToDataFormat(kfl, false);
    }
    return line;
}

CExportRun::Step CExportRun::ColumnHeader() {
    m_header = BuildHeader();
    CloseRow();
    m_exporting = false;
    if (m_grouping) {
        if (m_cursor.m_recordingType == kBatchRecording &&
            m_cursor.HasBatchLevel() == CExportCursor::kLoopEnded) {
            return Step::kFinished;
        }
        if (m_blockLoaded) {
            return Step::kGoOn;
        }
        if (LoadBlock(m_cursor.m_batchLevel, m_cursor.m_repeat) != Step::kGoOn) {
            return Step::kFailed;
        }
        return WriteHeading();
    }
    if (m_prefixTreatments) {
        SetBlock(m_session.GetCurrentTrtBlock());
        m_blockLoaded = true;
        m_currentTreatment.Reset();
        m_exporting = true;
        return Step::kGoOn;
    }
    m_exporting = true;
    m_headerWritten = true;
    return WriteLine(m_header);
}

CExportRun::Step CExportRun::LoadBlock(int level, int repeat) {
    SetBlock(m_cursor.m_recordingType == kBatchRecording
                 ? m_session.GetBatchResponse().GetLevelTrtBlock(level, repeat)
                 : m_session.GetCurrentTrtBlock());
    m_blockLoaded = true;
    // A block without a treatment that holds records (a level recorded
    // without one) cannot group: its records go out as they come, from its
    // own level line on for a batch response.
    m_noTreatments =
        m_cursor.BeginTreatments(m_block, m_currentTreatment) != CExportCursor::kLoopNext;
    if (m_noTreatments) {
        if (m_cursor.m_recordingType == kBatchRecording) {
            m_matched = true;
        } else {
            m_exporting = true;
        }
    }
    return Step::kGoOn;
}

void CExportRun::SetBlock(const CTrtBlockItem& block) {
    m_block = block;
    m_treatmentTexts.clear();
}

int CExportRun::FindTreatmentText(const CTreatmentItem& treatment, std::string& text) {
    // Every record's cell in a treatment's stretch starts with its text.
    for (const TreatmentText& known : m_treatmentTexts) {
        if (known.block == treatment.GetBlockNumber() &&
            known.treatment == treatment.GetTreatmentNumber()) {
            text = known.text;
            return 1;
        }
    }
    // The block marks the treatment it does not hold: a copy of it.
    CTreatmentItem looked = treatment;
    if (m_block.FindTreatmentText(looked, text) == 0) {
        return 0;
    }
    if (m_treatmentTexts.size() == kKeptTreatments) {
        m_treatmentTexts.clear();
    }
    m_treatmentTexts.push_back({treatment.GetBlockNumber(), treatment.GetTreatmentNumber(), text});
    return 1;
}

CExportRun::Step CExportRun::WriteTreatmentLine() {
    std::string text;
    if (FindTreatmentText(m_currentTreatment, text) == 0) {
        return Fail(kErrorTreatmentNotFound, LT::kTreatment);
    }
    return WriteLine(text);
}

CExportRun::Step CExportRun::WriteHeading() {
    if (WriteLine(m_block.FormatInfoLine("Treatment Description")) != Step::kGoOn ||
        WriteLine(m_header) != Step::kGoOn) {
        return Step::kFailed;
    }
    m_headerWritten = true;
    return m_noTreatments ? Step::kGoOn : WriteTreatmentLine();
}

CExportRun::Step CExportRun::Record() {
    if (!m_exporting) {
        if (!m_matched) {
            m_pending.clear();
        }
        return Step::kGoOn;
    }
    if (!m_headerWritten) {
        // A session without treatment lines still gets its column names.
        m_headerWritten = true;
        if (WriteLine(m_header) != Step::kGoOn) {
            return Step::kFailed;
        }
    }
    ++m_written;
    if (m_kflSession) {
        // Its row stays open for the fluorescence columns: made here, so
        // that the walk knows whether it is empty.
        m_row.assign(m_view.full);
        if (MakeRowFormat().FormatRow(m_line, m_row, m_pending, m_reader.GetRecordYear()) != 1) {
            return Fail(m_line.GetStatusCode(), LT::kDataLine);
        }
        if (m_prefixColumn) {
            m_pending.clear();
        }
        return WriteLine(m_row, 0);
    }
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

bool CExportRun::RunsAllowed() const {
    // Fluorescence rows stay open for columns of the lines after them.
    return m_exporting && !m_kflSession && m_runBytes > 0;
}

CExportRun::Step CExportRun::TakeRuns() {
    DataRun run;
    while (!m_outputFailed && m_reader.TakeDataRun(ReaderMode::kExportWalk, run, m_runBytes) > 0) {
        AddRun(run);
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

CExportRun::Step CExportRun::Comment() {
    const int32_t info = m_choices.infoFlags;
    if (!Has(info, kBodyInfo | kComments) || m_dataOnly || m_header.empty()) {
        return Step::kGoOn;
    }
    CCommentItem comment;
    int lineNumber = static_cast<int>(m_offset);
    if (comment.Parse(m_body, LT::kComment, &lineNumber) != 1) {
        return Fail(comment.GetStatusCode(), LT::kComment);
    }
    if (m_pending.empty()) {
        m_pending = comment.FormatInfoLine();
    } else {
        m_pending += '\n' + comment.FormatInfoLine();
        JoinCells(m_pending);
    }
    return Step::kGoOn;
}

CExportRun::Step CExportRun::Treatment() {
    if (!m_grouping && !m_prefixTreatments) {
        return Step::kGoOn;
    }
    // A file names the same few treatment lines over and over: each is
    // parsed once.
    const auto parsed = std::find_if(m_parsedTreatments.begin(), m_parsedTreatments.end(),
                                     [this](const auto& line) { return line.first == m_body; });
    const CTreatmentItem* known = nullptr;
    if (parsed != m_parsedTreatments.end()) {
        known = &parsed->second;
    } else {
        CTreatmentItem item;
        int lineNumber = static_cast<int>(m_offset);
        if (item.Parse(m_body, LT::kTreatment, &lineNumber) != 1) {
            return Fail(item.GetStatusCode(), LT::kTreatment);
        }
        if (m_parsedTreatments.size() == kKeptTreatments) {
            m_parsedTreatments.clear();
        }
        known = &m_parsedTreatments.emplace_back(m_body, item).second;
    }
    const CTreatmentItem& treatment = *known;
    m_lastTreatment = treatment;
    if (m_grouping && m_noTreatments) {
        return Step::kGoOn;
    }
    if (m_prefixTreatments) {
        CloseRow();
        if (!m_headerWritten) {
            m_headerWritten = true;
            if (WriteLine(m_block.FormatInfoLine("Treatment Description")) != Step::kGoOn ||
                WriteLine(m_header) != Step::kGoOn) {
                return Step::kFailed;
            }
        }
        std::string text;
        if (FindTreatmentText(treatment, text) == 0) {
            return Fail(kErrorTreatmentNotFound, LT::kTreatment);
        }
        if (!m_pending.empty()) {
            text += '\n';
            text += m_pending;
        }
        m_pending.swap(text);
        JoinCells(m_pending);
        m_currentTreatment = treatment;
        return Step::kGoOn;
    }
    const bool sameBlock = treatment.GetBlockNumber() == m_currentTreatment.GetBlockNumber();
    const bool sameTreatment =
        treatment.GetTreatmentNumber() == m_currentTreatment.GetTreatmentNumber();
    if (m_cursor.m_recordingType == kBatchRecording) {
        if (!sameBlock && !sameTreatment && !m_matched) {
            m_pending.clear();
        }
    } else if (m_previousType == LT::kDataLine) {
        m_pending.clear();
    }
    if (sameBlock && sameTreatment) {
        if (m_cursor.m_recordingType != kBatchRecording) {
            m_exporting = true;
        } else if (m_lastLevel == m_cursor.m_batchLevel) {
            m_matched = true;
            if (m_lastRepeat == m_cursor.m_repeat) {
                m_exporting = true;
            }
        }
        return Step::kGoOn;
    }
    CloseRow();
    m_exporting = false;
    m_matched = false;
    return Step::kGoOn;
}

CExportRun::Step CExportRun::BatchLevel() {
    if (!m_grouping && !m_prefixTreatments) {
        return Step::kGoOn;
    }
    CBatchResponseLevelItem item;
    int lineNumber = static_cast<int>(m_offset);
    if (item.Parse(m_body, LT::kBatchResponseLevel, &lineNumber) != 1) {
        return Fail(item.GetStatusCode(), LT::kBatchResponseLevel);
    }
    m_lastLevel = item.GetValue(1) - 1;
    m_lastRepeat = item.GetValue(3);
    if (m_prefixTreatments) {
        SetBlock(m_session.GetBatchResponse().GetLevelTrtBlock(m_lastLevel, 0));
        m_blockLoaded = true;
        return Step::kGoOn;
    }
    const int level = m_cursor.m_batchLevel;
    const int repeat = m_cursor.m_repeat;
    if (m_lastLevel < level || (m_lastLevel == level && m_lastRepeat < repeat)) {
        return Step::kGoOn;
    }
    if (m_lastLevel == level && m_lastRepeat == repeat) {
        if (m_matched) {
            m_exporting = true;
        }
        return Step::kGoOn;
    }
    return PassOn(m_lastLevel == level ? PassFrom::kLaterRepeat : PassFrom::kLaterLevel);
}

CExportRun::Step CExportRun::AddOnPhase() {
    if (!m_exporting) {
        return Step::kGoOn;
    }
    CAddOnPhaseItem phase;
    int lineNumber = static_cast<int>(m_offset);
    if (phase.Parse(m_body, LT::kAddOnPhase, &lineNumber) != 1 || phase.IsComplete() == 0) {
        return Step::kGoOn;
    }
    std::string empty;
    m_line.FormatEmptyFields(empty, m_choices.fileType, m_choices.dateFormat, m_choices.fieldFlags);
    ToDataFormat(empty, false);
    if (m_prefixColumn) {
        empty = m_separator + empty;
    }
    if (empty.empty()) {
        CloseRow();
        m_lineEnded = false;
        return Step::kGoOn;
    }
    return WriteLine(empty, 0);
}

CExportRun::Step CExportRun::KflResults(int recalculated) {
    if (!m_exporting) {
        return Step::kGoOn;
    }
    CKflCalcResultsItem results;
    int lineNumber = static_cast<int>(m_offset);
    const int type = recalculated == 1 ? LT::kKflRecalcResults : LT::kKflCalcResults;
    if (results.Parse(m_body, type, &lineNumber) != 1) {
        return Fail(results.GetStatusCode(), type);
    }
    if (recalculated == 1) {
        std::string empty;
        m_line.FormatEmptyFields(empty, m_choices.fileType, m_choices.dateFormat,
                                 m_choices.fieldFlags);
        std::string row = empty + results.FormatExportColumns(1, 1);
        ToDataFormat(row, true);
        if (m_prefixColumn) {
            row = m_separator + row;
        }
        return WriteLine(row);
    }
    std::string columns = results.FormatExportColumns(0, 1);
    ToDataFormat(columns, true);
    return WriteLine(columns, TracesFollow() ? 0 : 1, true);
}

CExportRun::Step CExportRun::KflTrace(int lineType) {
    if (!m_exporting || Dropping()) {
        return Step::kGoOn;
    }
    int lineNumber = static_cast<int>(m_offset);
    if (m_phase.ParseTraceLine(lineType, m_body, &lineNumber) != 1) {
        return Fail(m_phase.GetStatusCode(), lineType);
    }
    if (m_phase.HasTraces(m_traceFlags) == 1) {
        std::string traces = m_phase.FormatTraceColumns(m_traceFlags);
        ToDataFormat(traces, true);
        m_phase.Reset();
        return WriteLine(traces, 1, true);
    }
    return Step::kGoOn;
}

CExportRun::Step CExportRun::EndOfSession() {
    if (!m_grouping) {
        CloseRow();
        return StartSession(LT::kNewSession);
    }
    return PassOn(PassFrom::kEndOfSession);
}

CExportRun::Step CExportRun::EndOfFile() {
    if (!m_grouping) {
        CloseRow();
        return Step::kFinished;
    }
    CloseRow();
    m_exporting = false;
    m_matched = false;
    const Step step = PassOn(PassFrom::kEndOfFile);
    m_cursor.ClearProgress();
    return step;
}

void CExportRun::TakeSession() {
    // A batch's rows share one session's settings columns.
    SubmitBatch();
    m_session = m_reader.GetSession(m_sessionIndex, 1, 1);
    // Every record of a session gets the same settings columns.
    m_closedSystemColumns = m_choices.fileType == kClosedSystemFile
                                ? m_session.GetClosedSystemSettings().FormatExportColumns(1)
                                : std::string();
}

CExportRun::Step CExportRun::Rewind() {
    const int offset = m_session.GetFileOffset();
    if (offset <= 0 && m_sessionIndex > 0) {
        return Fail(kErrorSeek, -100);
    }
    if (m_reader.SeekTo(static_cast<uint32_t>(offset)) != 1) {
        return Fail(kErrorSeek, -100);
    }
    const int type = ReadLine(nullptr);
    if (type != m_beginType) {
        return Fail(kErrorSessionChanged, type);
    }
    // The reader restarted the session's pass; the run's own view follows.
    TakeSession();
    m_previousType = type;
    return Step::kGoOn;
}

CExportRun::Step CExportRun::PassOn(PassFrom from) {
    const bool batch = m_cursor.m_recordingType == kBatchRecording;
    // 1. The next treatment of the block.
    if (m_cursor.NextTreatment(m_block, m_currentTreatment) == CExportCursor::kLoopNext) {
        if (from == PassFrom::kEndOfSession) {
            CloseRow();
        }
        if (Rewind() != Step::kGoOn) {
            return Step::kFailed;
        }
        CloseRow();
        m_exporting = false;
        m_matched = false;
        return WriteTreatmentLine();
    }
    // 2. The next repeat of the level.
    if (batch && from == PassFrom::kEndOfFile) {
        m_cursor.m_treatment = 0;
    }
    if (batch && m_cursor.NextLevelRepeat() == CExportCursor::kLoopNext) {
        switch (from) {
            case PassFrom::kEndOfSession:
                return Rewind();
            case PassFrom::kEndOfFile:
                if (m_cursor.HasBatchLevel() != CExportCursor::kLoopNext) {
                    return Step::kFinished;
                }
                if (Rewind() != Step::kGoOn) {
                    return Step::kFailed;
                }
                return WriteTreatmentLine();
            case PassFrom::kLaterRepeat: {
                CloseRow();
                if (WriteLine(m_cursor.FormatBatchPosition()) != Step::kGoOn) {
                    return Step::kFailed;
                }
                m_blockLoaded = false;
                LoadBlock(m_cursor.m_batchLevel, m_lastRepeat);
                const bool named =
                    m_lastTreatment.GetBlockNumber() == m_currentTreatment.GetBlockNumber() &&
                    m_lastTreatment.GetTreatmentNumber() == m_currentTreatment.GetTreatmentNumber();
                m_exporting = named;
                if (!named) {
                    m_matched = false;
                }
                return WriteHeading();
            }
            case PassFrom::kLaterLevel:
                return Rewind();
        }
    }
    // 3. The next batch level.
    if (batch && m_cursor.NextBatchLevel() == CExportCursor::kLoopNext) {
        const int repeats =
            m_session.GetBatchResponse().GetLevel(m_cursor.m_batchLevel).GetRepeatCount();
        switch (from) {
            case PassFrom::kEndOfSession:
                m_cursor.BeginLevelRepeats(repeats);
                return Rewind();
            case PassFrom::kEndOfFile:
                m_cursor.BeginLevelRepeats(repeats);
                if (Rewind() != Step::kGoOn) {
                    return Step::kFailed;
                }
                return WriteTreatmentLine();
            case PassFrom::kLaterRepeat:
                // A repeat beyond the level's count: go on with the next level
                // from the session's start, where its own level line loads it.
                m_cursor.BeginLevelRepeats(repeats);
                if (WriteLine(m_cursor.FormatBatchPosition()) != Step::kGoOn) {
                    return Step::kFailed;
                }
                return Rewind();
            case PassFrom::kLaterLevel: {
                m_blockLoaded = false;
                m_cursor.BeginLevelRepeats(repeats);
                if (Rewind() != Step::kGoOn) {
                    return Step::kFailed;
                }
                CloseRow();
                if (WriteLine(m_cursor.FormatBatchPosition()) != Step::kGoOn) {
                    return Step::kFailed;
                }
                m_cursor.ResetTreatment(1);
                LoadBlock(m_cursor.m_batchLevel, m_cursor.m_repeat);
                return WriteHeading();
            }
        }
    }
    // None applies.
    switch (from) {
        case PassFrom::kEndOfSession:
            return StartSession(LT::kNewSession);
        case PassFrom::kEndOfFile:
            return Step::kFinished;
        default:
            return Step::kGoOn;
    }
}

CExportOutputFile::CExportOutputFile(std::string path)
    : m_path(std::move(path)), m_writer(std::make_unique<CRecordFile>()) {}

CExportOutputFile::~CExportOutputFile() {
    // Not finished: the new file goes.
    m_writer->Close();
}

int CExportOutputFile::Create() {
    if (m_writer->OpenAside(m_path) != 1) {
        return 0;
    }
    m_open = true;
    return 1;
}

int CExportOutputFile::Finish() {
    if (!m_open) {
        return 0;
    }
    m_open = false;
    return m_writer->CommitAside() == 1 ? 1 : 0;
}
