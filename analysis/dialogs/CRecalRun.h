#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/dialogs/CRecalRunView.h"
#include "analysis/dialogs/CRecordingInfo.h"
#include "analysis/model/CControlB2Item.h"
#include "analysis/model/CDataStatus.h"
#include "analysis/model/CRecalBatch.h"
#include "analysis/model/CRecalLine.h"
#include "analysis/model/CRecordFileReader.h"
#include "controls/fluorescence/results/FluorParamBlock.h"
#include "lib/records/COrderedWriter.h"
#include "lib/records/CRecordFile.h"
#include "lib/records/CValueParser.h"
#include "platform/core/OrderedWork.h"
#include "platform/ui/Host.h"
#include "resources/StringTable.h"

// One pass of the recalculation over a loaded data file: every line is
// copied to the recalculated file, and every leaf-cuvette record is written
// again with the values the user confirms or overrides. The walk pauses at
// the first such record of each session, at every record step by step, after
// a treatment or comment change when asked, and where an overridden leaf area
// meets a new one in the file; OK, Skip and Cancel go on from a pause.
//
// The output is written to a file beside it and put in place when the run
// ends, also after a cancel or a line it cannot recalculate: what was written
// is kept, and the input is only read. When a line cannot be written, or the
// flush, close or rename fails, nothing is put in place: the new file is
// removed and an older output keeps its bytes.
//
// The walk itself, the pauses and everything shown stay on the caller's
// thread; records accepted without a pause are worked out in batches on
// worker threads; each batch's graph points are added once it is worked
// out, and its lines written by a thread of their own, in file order.
// Everything before a pause, a message of the run or the end is written
// first; a session's points are all in before the next session starts.
class CRecalRun {
public:
    // Processing options.
    static constexpr int kStepByStep = 1;
    static constexpr int kPauseOnChange = 2;
    static constexpr int kExportWhenDone = 4;
    // Handler results besides 0 (stop) and 1 (go on).
    static constexpr int kPause = 1000;
    static constexpr int kValueCount = 6;
    // Shown when a value the recalculation needs has none in the session.
    static constexpr const char* kNoFileValue =
        "The session gives no %s value.\r\nOverride %s to recalculate its records.";

    CRecalRun(platform::Host& host, CRecordFileReader& reader, CRecalRunView& view,
              const res::StringTable& strings);
    ~CRecalRun();
    CRecalRun(const CRecalRun&) = delete;
    CRecalRun& operator=(const CRecalRun&) = delete;

    // Worker threads of the next run (0: every record on the caller's
    // thread) and the records and other lines of a batch; set before Start.
    void SetWorkers(unsigned workers) { m_workers = workers; }
    void SetBatchLines(size_t lines) { m_batchLines = lines > 0 ? lines : 1; }
    // The most of the file's text taken as one run of records that cannot
    // pause (0: every line read on its own); set before Start.
    void SetRunBytes(size_t bytes) { m_runBytes = bytes; }

    // The reader holds the loaded input; 1 when the run started (it walks
    // to the first pause or the end before returning).
    int Start(const std::string& inputPath, const std::string& outputPath);
    void ContinueRun();
    int ProcessLines();
    int EndRun(int cancel, int quiet);
    void ResetRunState();

    // The buttons at a pause.
    void OnOk();
    void OnSkip();
    void OnCancel() { EndRun(1, 0); }

    // The values and options (the dialog's edits reach them through the
    // view).
    int CheckAndSetValues();
    int ReadValueEdits(int warn);
    int CheckOverrideFlags(int flags);
    void PreviewRecalculation();

    int IsRunning() const { return m_running; }
    int IsStarted() const { return m_started; }
    int IsPaused() const { return m_paused; }
    int GetPausePending() const { return m_pausePending; }
    int GetValuesChanged() const { return m_valuesChanged; }
    int GetOverrideFlags() const { return m_overrideFlags; }
    void SetOverrideFlags(int flags) { m_overrideFlags = flags; }
    int GetProcessingOptions() const { return m_processingOptions; }
    void SetProcessingOptions(int options) { m_processingOptions = options; }
    int HasProcessingOption(int bit) const { return (m_processingOptions & bit) != 0 ? 1 : 0; }
    const CDataStatus& GetRunStatus() const { return m_runStatus; }
    // By value code (CRecalLine::kLar ...).
    float GetFileValue(int code) const {
        const int slot = SlotOf(code);
        return slot < 0 ? CRecalLine::kNoValue : m_fileValues[static_cast<size_t>(slot)];
    }
    float GetRecalValue(int code) const {
        const int slot = SlotOf(code);
        return slot < 0 ? CRecalLine::kNoValue : m_recalValues[static_cast<size_t>(slot)];
    }
    const CRecalLine& GetRecalLine() const { return m_line; }
    // Batches handed to the workers and blocks to the writing thread since
    // the run was made: a walk that pauses at nearly every record hands
    // none.
    size_t GetHandOffs() const;
    const CRecordingInfo& GetRecordingInfo() const { return m_recordingInfo; }
    const std::string& GetOutputPath() const { return m_outputPath; }
    // Where what the run wrote can be read now: the output, once the file
    // ended and it is in place; the file written aside while the run waits
    // at a pause, with everything before the pause written first. Empty
    // when there is nothing to read (no run, or the output failed).
    std::string GetWrittenPath();
    // Once the file ended and the output is in place (RunFinished): the
    // model of the output built while it was written, for the reader that
    // opens it next (CRecordFileReader::LoadBuilt); null when there is none.
    std::shared_ptr<CRecordFileReader> TakeWrittenModel() {
        return m_model && m_model->IsBuilt() ? std::move(m_model) : nullptr;
    }

    // Why a data file could not be opened, for "Unable to open\r\n'%s'\r\n%s",
    // from the reader's status and the file's head version; empty when a
    // file of another minor version (2 or lower) is read all the same.
    static std::string OpenFailureText(int status, int fileMajor, int fileMinor);

    // A value of the table of recalculation values.
    struct ValueRule {
        int code;
        const char* name;
        bool integer;
        float minimum;
        float maximum;
        uint32_t messageId;
        const char* fill;  // the format an empty edit is filled with, or none
    };
    // In the order the edits are read: LAR, PAR, RB, TRANS, RSFract, flow.
    static const std::array<ValueRule, kValueCount>& Values();
    // By the code's bit, in the order of Values(); asked several times for
    // every record, mostly with a constant. Bit 5 (32) is the leaf
    // temperature, no value.
    static constexpr int SlotOf(int code) {
        constexpr int kSlotOfBit[] = {0, 2, 4, 3, 1, -1, 5};
        const auto bits = static_cast<unsigned>(code);
        // One bit set, tested without a population count (a library call on
        // processors the build does not assume).
        if (code <= 0 || code > CRecalLine::kFlow || (bits & (bits - 1)) != 0) {
            return -1;
        }
        return kSlotOfBit[std::countr_zero(bits)];
    }

private:
    int Dispatch(int lineType, std::string_view fullLine, std::string_view body);
    int OnSessionLine(std::string_view text, int lineType);
    int OnControlB2Line(std::string_view text);
    int OnCommentLine(std::string_view text, bool comment);
    int OnRecordingLine(std::string_view text);
    int OnDataLine(std::string_view body, std::string_view fullLine);
    // fieldEnds: where the reader's cut found the record's fields to end.
    int AcceptLater(std::string_view body, std::span<const unsigned> fieldEnds);
    // The records after one accepted without a pause, up to the first that
    // could pause, taken as runs into the batch.
    int TakeRuns();
    int UpdateRecordValues(float lar, float par, float flow);
    int AcceptRecord();
    int WriteLine(std::string_view text, int addCrLf);
    void SetRunStatus(const CDataStatus& status) { m_runStatus.CopyStatus(status); }
    void ResetRunStatus(int code) { m_runStatus.SetStatusAndType(code, kNoLineType); }
    void ReportRunError();
    // Tells, once, that the output could not be written and why.
    void ReportOutputFailure(const char* what);
    // mayChange false: the values in effect stay those handed over before.
    void HandValues(bool mayChange = true);
    int MissingFileValue(bool warn);
    // 1 the output is in place (or none was open, or putInPlace is false:
    // then it is dropped); 0 it could not be put in place.
    int CloseOutput(bool putInPlace = true);
    // The output closed (ok: every line written) and renamed into place;
    // written: the file as it stood before it was closed.
    void EndModel(bool ok, const platform::File::Identity& written);
    // A batch's output, written, to the model of the output.
    void FollowOutput(const CRecalBatch& batch);
    struct ModelLines;
    void SubmitModelLines();
    int Message(const std::string& text, unsigned type);

    // The input's file type, and the output's.
    static constexpr int kDataFileType = 8000;
    static constexpr int kRecalculatedFileType = 10000;
    // Lines of the walk in file order, the records worked out on a worker with
    // the values handed over when the batch was opened.
    struct Batch {
        explicit Batch(const CRecalLine& values)
            : work(values, kDataFileType, CRecalBatch::Choices{true, true}) {}
        CRecalBatch work;
        unsigned valuesSerial = 0;
        int sessionIndex = 0;
    };
    void OpenBatch();
    // The open batch handed to the workers; last: everything handed out is
    // waited for right after, and the batch is worked out here meanwhile.
    void SubmitBatch(bool last = false);
    // Everything handed out written and applied; 0 when a write failed
    // (the run status then says why).
    int FinishWork();
    // Once worked out, in order: its points and values, its lines handed
    // to the writer.
    void CompleteBatch(const std::shared_ptr<Batch>& done);
    // Once its lines are written (written: the writer's result).
    void BatchWritten(const std::shared_ptr<Batch>& done, int written);
    void WorkFailed(int status, int lineType);

    platform::Host& m_host;
    CRecordFileReader& m_reader;
    CRecalRunView& m_view;
    CValueParser m_parser;

    int m_processingOptions = kStepByStep | kPauseOnChange;
    int m_overrideFlags = CRecalLine::kLar;
    int m_pausePending = 0;
    int m_running = 0;
    int m_started = 0;
    int m_paused = 0;
    int m_valuesChanged = 0;
    int m_controlBlockSeen = 0;
    CDataStatus m_runStatus;
    FluorSystemTime m_walkPosition{};
    CRecordingInfo m_recordingInfo;
    struct EditReading {
        std::string text;
        float value = 0.0f;
        bool passed = false;
    };
    std::array<EditReading, kValueCount> m_readings;
    std::array<float, kValueCount> m_fileValues{};
    std::array<float, kValueCount> m_recalValues{};
    std::string m_inputPath;
    std::string m_outputPath;
    // A file of the output's name was there before the run.
    bool m_outputExisted = false;
    // The file ended and the output is in place, until the run is over.
    bool m_outputInPlace = false;
    // The output's failure was told.
    bool m_outputFailureShown = false;
    CRecordFile m_output;
    CRecalLine m_line;
    CControlB2Item m_controlB2;

    unsigned m_workers;
    // Of the work and writer gone with earlier runs.
    size_t m_handOffs = 0;
    size_t m_batchLines = 4096;
    size_t m_runBytes = kRecalRunBytes;
    // A run's record the reader refuses was reported: the reader's status
    // is the run's.
    bool m_runLineFailed = false;
    std::unique_ptr<platform::OrderedWork> m_work;
    // Alone writes m_output while the run goes on.
    std::unique_ptr<COrderedWriter> m_writer;
    std::shared_ptr<Batch> m_batch;
    std::vector<std::shared_ptr<Batch>> m_spareBatches;
    // Bumped whenever the values handed to the recalculation line may have
    // changed: a batch holds records worked out with one set.
    unsigned m_valuesSerial = 0;
    // The values were checked and handed over since the last thing that can
    // change them (a pause, a session or block settings line).
    bool m_valuesChecked = false;
    // A batch's write or record failed: its status; the walk stops.
    CDataStatus m_workFailure{1, kNoLineType};
    // Completions write only (the view may be gone).
    bool m_quietCompletions = false;
    std::array<float, CRecalLine::kValueCount> m_peeked{};
    // The output's model, built as the output is written; null once it
    // cannot follow.
    std::shared_ptr<CRecordFileReader> m_model;
    // Builds it, lines of a few batches after the others.
    std::unique_ptr<platform::OrderedWork> m_modelWork;
    std::shared_ptr<ModelLines> m_modelLines;
};
