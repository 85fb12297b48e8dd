#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/dialogs/CExportOutputFile.h"
#include "analysis/dialogs/ExportFlags.h"
#include "analysis/model/CDataLine.h"
#include "analysis/model/CDataSession.h"
#include "analysis/model/CExportCursor.h"
#include "analysis/model/CKflPhaseData.h"
#include "analysis/model/CRecordFileReader.h"
#include "analysis/model/CTreatmentItem.h"
#include "analysis/model/CTrtBlockItem.h"

class COrderedWriter;
class CRecordFile;
namespace platform {
class OrderedWork;
}

// One export of a loaded data file into a tab- or comma-separated text file:
// the session lines, the session information cell, the column header line,
// one line per record with the chosen columns, and the treatments, comments
// and fluorescence results that go with them. Grouping by treatment reads a
// session once per treatment (and per batch level and repeat) instead of
// holding its records in memory.
//
// The walk stays on the caller's thread; the records' rows are formatted in
// batches on worker threads and written in order, one write a batch.
class CExportRun {
public:
    // Error codes besides the reader's and the line items' statuses.
    static constexpr int kErrorWrite = 22;
    static constexpr int kErrorTreatmentNotFound = 26;
    static constexpr int kErrorSessionChanged = 30;
    static constexpr int kErrorSeek = 106;

    CExportRun(CRecordFileReader& reader, CRecordFile& out, const ExportChoices& choices);
    ~CExportRun();
    CExportRun(const CExportRun&) = delete;
    CExportRun& operator=(const CExportRun&) = delete;

    // Threads that format the rows (0: the caller's own); by default
    // OrderedWork::DefaultLightWorkers.
    void SetWorkers(unsigned workers) { m_workers = workers; }
    // Records a batch holds at most (at least 1); a run of records taken
    // at once may go beyond it.
    void SetBatchRecords(size_t records) { m_batchRecords = std::max<size_t>(records, 1); }
    // Bytes of consecutive records taken from the reader at once at most;
    // 0: every record is read from the reader one by one.
    void SetRunBytes(size_t bytes) { m_runBytes = bytes; }

    // 1 success, 0 failure (GetErrorCode says why; lines written so far stay
    // in the output). The reader is left in export mode.
    int Run();

    int GetRecordsWritten() const { return m_written; }
    int GetTotalRecords() const { return m_total; }
    int GetErrorCode() const { return m_errorCode; }
    int GetErrorLineType() const { return m_errorLineType; }

    // Called with the progress text whenever it was rebuilt.
    std::function<void(const std::string&)> onProgress;

private:
    enum class Step { kGoOn, kFailed, kFinished };
    using DataRun = CRecordFileReader::DataRun;
    struct Batch;
    struct RowFormat;
    enum class PassFrom { kEndOfSession, kEndOfFile, kLaterRepeat, kLaterLevel };

    int Walk();
    // The next line from the reader.
    int ReadLine(FluorSystemTime* dateTime);
    Step Handle(int lineType);
    Step StartSession(int beginType);
    Step WriteSessionInfo(const std::string& body, int beginType);
    Step ColumnHeader();
    Step Record();
    // The record just read into the open batch, its row made on a worker.
    Step AddRecord();
    // Records of a plain stretch that follow the one just read: taken from
    // the reader as runs, checked and made rows on the workers.
    bool RunsAllowed() const;
    Step TakeRuns();
    void AddRun(const DataRun& run);
    Step Comment();
    Step Treatment();
    Step BatchLevel();
    Step AddOnPhase();
    Step KflResults(int recalculated);
    Step KflTrace(int lineType);
    Step EndOfSession();
    Step EndOfFile();
    Step PassOn(PassFrom from);

    // The current session as the reader holds it now.
    void TakeSession();
    Step Rewind();
    Step LoadBlock(int level, int repeat);
    Step WriteHeading();
    Step WriteTreatmentLine();
    // The treatment block of the pass; what FindTreatmentText found in the
    // one before is forgotten.
    void SetBlock(const CTrtBlockItem& block);
    // The block's text of the treatment (CTrtBlockItem::FindTreatmentText).
    int FindTreatmentText(const CTreatmentItem& treatment, std::string& text);
    // continuation: the text goes on the open row.
    Step WriteLine(const std::string& text, int lineEnd = 1, bool continuation = false);
    void CloseRow();
    std::string BuildHeader();
    bool Dropping() const;
    bool DropForRow() const;
    bool TracesFollow() const;
    // The data format's separator and decimal mark, in place.
    std::string& ToDataFormat(std::string& text, bool values) const;
    static std::string& ToDataFormat(std::string& text, bool values, int dataFormat);
    // The same for the text from a place on.
    static std::string& ToDataFormat(std::string& text, size_t from, bool values, int dataFormat);
    static void ToDataFormat(char* begin, char* end, bool values, int dataFormat);
    RowFormat MakeRowFormat() const;
    // The row of the record just read (row holds its line), made here as a
    // worker makes it, with the pending text as its first column: 1, or 0
    // with the status in m_line.
    int MakeRowHere(std::string& row);
    Batch& CurrentBatch();
    // Text for the output after everything before it.
    void Emit(const std::string& text, int lineEnd);
    // The open batch to the workers; last: everything handed out is waited
    // for right after, and the batch is made here meanwhile.
    void SubmitBatch(bool last = false);
    // Everything so far written: kFailed when a row or a write failed.
    Step Settle();
    void FinishBatch(const std::shared_ptr<Batch>& done);
    // The batch's output to the writing thread.
    void WriteOut(const std::shared_ptr<Batch>& done);
    void Recycle(const std::shared_ptr<Batch>& done);
    // rank: the failure's place in the output.
    void OutputFailed(int64_t rank, int code, int lineType);
    Step Fail(int code, int lineType);
    static void JoinCells(std::string& text);

    CRecordFileReader& m_reader;
    CRecordFile& m_out;
    ExportChoices m_choices;
    CExportCursor m_cursor;
    CDataLine m_line;
    CDataSession m_session;

    CRecordFileReader::LineView m_view;
    // The line and its body, but for a record's line.
    std::string m_full;
    std::string m_body;
    uint32_t m_offset = 0;
    FluorSystemTime m_dateTime{};

    unsigned m_workers;
    size_t m_batchRecords = 4096;
    size_t m_runBytes = 256 * 1024;
    // The rows are made by m_formats, and written by m_writer, which alone
    // uses m_out during the run.
    std::unique_ptr<platform::OrderedWork> m_formats;
    std::unique_ptr<COrderedWriter> m_writer;
    std::shared_ptr<Batch> m_batch;
    std::vector<std::shared_ptr<Batch>> m_spare;
    int64_t m_batchSequence = 0;
    // A row or a write failed: the first in the output sets the error.
    bool m_outputFailed = false;
    int64_t m_failedRank = 0;
    int m_previousType = -100;

    int m_sessionIndex = 0;
    int m_sessionCount = 0;
    int m_beginType = 2;
    bool m_exporting = false;
    bool m_lineEnded = true;
    bool m_kflSession = false;
    int m_traceFlags = 0;
    bool m_grouping = false;
    bool m_prefixTreatments = false;
    bool m_prefixColumn = false;
    bool m_dataOnly = false;
    std::string m_separator = "\t";
    std::string m_pending;
    std::string m_header;
    // This pass over the session has read its column header line: a
    // ";Comment=" before it is the session's header comment, not a record's.
    bool m_pastColumnHeader = false;
    std::string m_row;
    std::string m_closedSystemColumns;
    bool m_headerWritten = false;
    int m_written = 0;
    int m_total = 0;

    CTrtBlockItem m_block;
    bool m_blockLoaded = false;
    bool m_noTreatments = false;
    // Records switch between a few treatments, line after line: the texts
    // found in the block so far (by block and treatment number), and the
    // treatment lines parsed so far with their items, at most kKeptTreatments
    // of each.
    static constexpr size_t kKeptTreatments = 16;
    struct TreatmentText {
        int block = 0;
        int treatment = 0;
        std::string text;
    };
    std::vector<TreatmentText> m_treatmentTexts;
    std::vector<std::pair<std::string, CTreatmentItem>> m_parsedTreatments;
    CTreatmentItem m_currentTreatment;
    CTreatmentItem m_lastTreatment;
    int m_lastLevel = -1;
    int m_lastRepeat = -1;
    bool m_matched = false;
    CKflPhaseData m_phase;

    int m_errorCode = 0;
    int m_errorLineType = -100;
};
