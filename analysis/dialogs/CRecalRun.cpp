#include "analysis/dialogs/CRecalRun.h"

#include <bit>
#include <cstdio>
#include <filesystem>
#include <optional>

#include "analysis/model/CLineErrorReport.h"
#include "analysis/model/CRecalBatch.h"
#include "analysis/model/CRecordFileReader.h"
#include "analysis/model/DataLineType.h"
#include "analysis/model/GasExchange.h"
#include "analysis/model/ItemFields.h"
#include "lib/settings/CFileHelper.h"
#include "platform/core/File.h"
#include "platform/core/Text.h"
#include "resources/TabrixStrings.h"

namespace {

constexpr int kDataFileType = 8000;
constexpr int kRecalculatedFileType = 10000;
constexpr float kNoValue = CRecalLine::kNoValue;
constexpr const char* kCaption = "PELNO-2 Photosynthesis Recalculation";

bool SameFile(const std::string& a, const std::string& b) {
    if (a == b) {
        return true;
    }
    const platform::File::Identity ia = platform::File::GetIdentity(a);
    const platform::File::Identity ib = platform::File::GetIdentity(b);
    return ia.size >= 0 && ib.size >= 0 && ia.device == ib.device && ia.node == ib.node;
}

bool IsNoValue(float value) {
    return value == kNoValue;
}

// The status of a walk that ran out of memory.
constexpr int kNoMemory = 17;
// Output lines gathered for the output's model before they are handed to
// the thread that builds it.
constexpr size_t kModelLinesBytes = size_t{64} << 10;
constexpr size_t kModelLinesPieces = 4096;
// Batches done whose storage is kept for the next ones.
constexpr size_t kSpareBatches = 24;

}  // namespace

// Batches' output lines as the model of the output takes them, copied for
// the thread that builds it: a batch serves another once written.
struct CRecalRun::ModelLines {
    struct Piece {
        uint32_t length = 0;   // a line's, in text
        uint32_t records = 0;  // or a run's records
        size_t bytes = 0;
        bool cuvette = false;
        // Where the run's lines are known.
        std::optional<CRunMarks::Mark> lines;
    };
    std::string text;
    std::vector<Piece> pieces;

    void FeedTo(CRecordFileReader& model) const {
        const std::string_view all(text);
        size_t at = 0;
        for (const Piece& p : pieces) {
            int fed = 0;
            if (p.records > 0) {
                fed = model.BuildRecords(p.records, p.bytes, p.cuvette,
                                         p.lines ? &*p.lines : nullptr);
            } else {
                fed = model.BuildLine(all.substr(at, p.length));
                at += p.length;
            }
            if (fed != 1) {
                return;  // the model gave up
            }
        }
    }
};

// Lines of the walk in file order, the records worked out on a worker with
// the values handed over when the batch was opened.
struct CRecalRun::Batch {
    explicit Batch(const CRecalLine& values)
        : work(values, kDataFileType, CRecalBatch::Choices{true, true}) {}
    CRecalBatch work;
    unsigned valuesSerial = 0;
    int sessionIndex = 0;
};

const std::array<CRecalRun::ValueRule, CRecalRun::kValueCount>& CRecalRun::Values() {
    static const std::array<ValueRule, kValueCount> kValues = {{
        {CRecalLine::kLar, "LAR", false, 0.1f, 9999.9f, res::tabrix::kLarRange, nullptr},
        {CRecalLine::kPar, "PAR", true, 0.0f, 2000.0f, res::tabrix::kParRange, "%.0f"},
        {CRecalLine::kRb, "RB", false, 0.1f, 1.2f, res::tabrix::kRbRange, nullptr},
        {CRecalLine::kTrans, "TRANS", false, 0.1f, 1.2f, res::tabrix::kTransRange, nullptr},
        {CRecalLine::kRsFract, "RSFract", false, 0.0f, 1.0f, res::tabrix::kRsFractRange, "%0.2f"},
        {CRecalLine::kFlow, "Flow", false, 150.0f, 470.0f, res::tabrix::kFlowRange, "%0.2f"},
    }};
    return kValues;
}

CRecalRun::CRecalRun(platform::Host& host, CRecordFileReader& reader, CRecalRunView& view,
                     const res::StringTable& strings)
    : m_host(host),
      m_reader(reader),
      m_view(view),
      m_parser(host, strings),
      m_workers(platform::OrderedWork::DefaultWorkers()) {
    m_fileValues.fill(kNoValue);
    // No valid value equals these, so the first overridden RB, TRANS or
    // RSFract read counts as a change and is written ahead of its record.
    m_recalValues.fill(kNoValue);
    m_fileValues[static_cast<size_t>(SlotOf(CRecalLine::kFlow))] = 50.0f;
    m_recalValues[static_cast<size_t>(SlotOf(CRecalLine::kFlow))] = 50.0f;
}

CRecalRun::~CRecalRun() {
    m_quietCompletions = true;
    // Nothing is shown any more.
    m_outputFailureShown = true;
    CloseOutput();
}

int CRecalRun::Message(const std::string& text, unsigned type) {
    return m_host.MessageBox(text, kCaption, type);
}

std::string CRecalRun::OpenFailureText(int status, int fileMajor, int fileMinor) {
    constexpr int kMajor = CRecordFile::kHeadMajor;
    constexpr int kMinor = CRecordFile::kHeadMinor;
    if (status == CRecordFile::kMajorDiffers || (status == 3 && fileMinor > kMinor)) {
        return fileMajor < kMajor ? "File created with an older version of the software."
                                  : "File created with a newer version of the software.";
    }
    if (status == 3) {
        return {};
    }
    return CFileHelper::GetStatusText(status);
}

// --- Start and end ---------------------------------------------------------

int CRecalRun::Start(const std::string& inputPath, const std::string& outputPath) {
    m_inputPath = inputPath;
    m_outputPath = outputPath;
    m_model.reset();
    // Another spelling of the input, or a link to it, is the input.
    if (SameFile(inputPath, outputPath)) {
        Message("Input and output file cannot be the same.\r\nExiting", platform::MB_OK);
        return 0;
    }
    m_outputExisted = CFileHelper::FileExists(outputPath, 0) == 1;
    m_outputFailureShown = false;
    if (m_output.OpenAside(outputPath) != 1) {
        Message(platform::Format("Unable to open output file\r\n'%s'\r\n%s", outputPath.c_str(),
                                 CFileHelper::GetWriteFailureText(m_output.GetLastError()).c_str()),
                platform::MB_OK);
        m_reader.Close();
        return 0;
    }
    m_output.SetBufferedWrites(1);
    m_work = std::make_unique<platform::OrderedWork>(m_workers);
    m_writer = std::make_unique<COrderedWriter>(m_output, m_workers > 0);
    m_batch.reset();
    m_workFailure.SetStatusAndType(1, kNoLineType);
    m_runLineFailed = false;
    m_valuesChecked = false;
    auto fail = [this](const std::string& text) {
        if (!text.empty()) {
            Message(text, platform::MB_OK);
        }
        m_reader.Close();
        // Nothing of the input was written: an older output stays.
        CloseOutput(false);
        return 0;
    };
    if (m_reader.SetMode(ReaderMode::kRecalculationWalk, 0) == 0) {
        return fail("Unable to complete requested action.");
    }
    if (m_reader.Rewind() == 0) {
        m_reader.ReportError();
        return fail({});
    }
    CRecordFileReader::LineView head;
    const int type =
        m_reader.ProcessNextLine(ReaderMode::kRecalculationWalk, head, &m_walkPosition);
    if (type != DataLineType::kFileHead) {
        return fail("Unexpected line type.\r\nStopping.");
    }
    if (m_output.WriteLine(std::string(head.full), 1) != 1) {
        ReportOutputFailure("Stopping.");
        return fail({});
    }
    // Whatever opens the output next need not load it again.
    m_model = std::make_shared<CRecordFileReader>(m_host);
    m_modelWork = std::make_unique<platform::OrderedWork>(m_workers > 0 ? 1 : 0);
    m_modelLines.reset();
    if (m_model->BeginBuild(kRecalculatedFileType, m_reader.GetAddOnFlag(), head.full) != 1) {
        m_model.reset();
    }
    m_view.EnableRunButtons(0);
    m_view.EnableCancel();
    m_running = 1;
    ContinueRun();
    return 1;
}

int CRecalRun::CloseOutput(bool putInPlace) {
    if (!m_output.IsOpen()) {
        return 1;
    }
    // What was handed out is written before the file is closed.
    FinishWork();
    m_handOffs = GetHandOffs();
    m_work.reset();
    m_writer.reset();
    // Every line handed to the model taken by it.
    if (m_modelWork) {
        try {
            SubmitModelLines();
            m_modelWork->Drain();
        } catch (...) {
            m_model.reset();
        }
        m_modelWork.reset();
    }
    if (!putInPlace) {
        m_model.reset();
        m_output.Close();
        return 1;
    }
    // The file as written, before it is closed (its lines are all out).
    const bool flushed = m_output.FlushWrites() == 1;
    const platform::File::Identity written = m_output.GetFileIdentity();
    if (m_output.CommitAside() != 1) {
        m_model.reset();
        ReportOutputFailure({});
        return 0;
    }
    EndModel(flushed, written);
    return 1;
}

void CRecalRun::ReportOutputFailure(const char* what) {
    if (m_outputFailureShown) {
        return;
    }
    m_outputFailureShown = true;
    std::string text = platform::Format(
        "Unable to write to output file\r\n'%s'\r\n%s\r\n%s", m_outputPath.c_str(),
        CFileHelper::GetWriteFailureText(m_output.GetLastError()).c_str(),
        m_outputExisted ? "[The existing file was not changed]" : "[No file was written]");
    if (what != nullptr && *what != '\0') {
        text += "\r\n\r\n";
        text += what;
    }
    Message(text, platform::MB_OK | platform::MB_ICONEXCLAMATION);
}

void CRecalRun::EndModel(bool ok, const platform::File::Identity& written) {
    if (!m_model) {
        return;
    }
    // The model is the file's only while the file in place is the one
    // written, not written to since (the rename changed its time of change
    // alone); from now on the file itself tells whether it changed.
    const platform::File::Identity inPlace = platform::File::GetIdentity(m_outputPath);
    const bool same = ok && written.size >= 0 && inPlace.device == written.device &&
                      inPlace.node == written.node && inPlace.size == written.size &&
                      inPlace.modified == written.modified;
    if (!same || m_model->EndBuild(inPlace) != 1) {
        m_model.reset();
    }
}

void CRecalRun::FollowOutput(const CRecalBatch& batch) {
    if (!m_model) {
        return;
    }
    if (!m_modelLines) {
        m_modelLines = std::make_shared<ModelLines>();
    }
    ModelLines* lines = m_modelLines.get();
    const bool whole = batch.ForEachOutputLine(
        [&lines](std::string_view line) {
            lines->text.append(line);
            lines->pieces.emplace_back().length = static_cast<uint32_t>(line.size());
            return true;
        },
        [&lines](uint32_t count, size_t bytes, bool cuvette, const CRunMarks::Mark* known) {
            // A run is never empty: a count of none would read as a line.
            ModelLines::Piece& piece = lines->pieces.emplace_back();
            piece.records = count;
            piece.bytes = bytes;
            piece.cuvette = cuvette;
            if (known != nullptr) {
                piece.lines = *known;
            }
            return count > 0;
        });
    if (!whole) {
        m_model.reset();
        m_modelLines.reset();
        return;
    }
    // The lines of several batches at once: the thread is woken seldom.
    if (lines->text.size() >= kModelLinesBytes || lines->pieces.size() >= kModelLinesPieces) {
        SubmitModelLines();
    }
}

void CRecalRun::SubmitModelLines() {
    if (!m_modelLines) {
        return;
    }
    std::shared_ptr<ModelLines> lines = std::move(m_modelLines);
    if (!m_model || !m_modelWork) {
        return;
    }
    // Built away from the walk's thread, in order.
    m_modelWork->Submit([model = m_model, lines]() -> platform::OrderedWork::Completion {
        lines->FeedTo(*model);
        return {};
    });
}

size_t CRecalRun::GetHandOffs() const {
    return m_handOffs + (m_work ? m_work->JobsHandedOut() : 0) +
           (m_writer ? m_writer->BlocksHandedOver() : 0);
}

int CRecalRun::EndRun(int cancel, int quiet) {
    if (m_running == 0) {
        return 1;
    }
    int cancelled = 0;
    if (cancel == 1 && quiet == 0) {
        if (Message("Halt processing of Data File?",
                    platform::MB_YESNO | platform::MB_ICONQUESTION) != platform::IDYES) {
            return 0;
        }
        cancelled = 1;
    }
    // In place before anything is shown over it. An output that could not
    // be put in place is not there to show, delete or export.
    if (CloseOutput() == 0) {
        cancel = 1;
        quiet = 1;
        cancelled = 0;
    }
    if (cancel == 0 && quiet == 0) {
        m_view.ShowInformation();
    }
    if (cancelled == 1) {
        if (Message(platform::Format("%s\r\nDelete output file?\r\n'%s'\r\n[File will be "
                                     "permanantly deleted]",
                                     "Recalcualtion Canceled.", m_outputPath.c_str()),
                    platform::MB_YESNO | platform::MB_ICONQUESTION) == platform::IDYES) {
            std::error_code error;
            if (!std::filesystem::remove(m_outputPath, error)) {
                Message(platform::Format("Unable to delete file\r\n'%s'", m_outputPath.c_str()),
                        platform::MB_OK);
            }
        }
    }
    m_reader.Close();
    m_running = 0;
    m_paused = 0;
    m_view.EnableRunButtons(0);
    m_view.EnableProcessingOptions(1);
    ResetRunState();
    if (cancel == 1 || quiet == 1 || cancelled == 1) {
        m_model.reset();
        return 1;
    }
    m_view.RunFinished(m_outputPath);
    // What the view did not take is of no more use.
    m_model.reset();
    return 1;
}

void CRecalRun::ResetRunState() {
    m_running = 0;
    m_started = 0;
    m_paused = 0;
    m_pausePending = 0;
    m_valuesChanged = 0;
    m_view.UpdateOverrideControls();
    m_view.EnableRunButtons(0);
    m_view.EnableProcessingOptions(1);
    m_view.EnableValueEdits(0);
    m_recordingInfo.Reset();
    m_view.ResetProgress();
    m_view.ClearRecordValues();
    m_view.RefreshValueEdits(1);
}

void CRecalRun::ReportRunError() {
    // A line that could not be written is the output's failure, not the
    // input's.
    if (m_output.GetLastError().m_cause != platform::FileException::none) {
        ReportOutputFailure("Stopping.");
        return;
    }
    CLineErrorReport(m_host).ShowMessage(m_runStatus, m_inputPath, "", 0);
}

// --- The walk --------------------------------------------------------------

void CRecalRun::ContinueRun() {
    if (ProcessLines() == 0) {
        ReportRunError();
        EndRun(1, 1);
    }
}

int CRecalRun::ProcessLines() {
    if (m_running == 0) {
        return 0;
    }
    m_paused = 0;
    // The person may have changed the values or options at the pause.
    m_valuesChecked = false;
    ResetRunStatus(1);
    // What was handed out is worked out, its points added to its own
    // session and a run's refused record reported, before the reader takes
    // a session line or reports a line of its own; the lines go on being
    // written meanwhile, in order.
    struct Barrier {
        CRecordFileReader& reader;
        ~Barrier() { reader.SetWalkBarrier(nullptr); }
    } barrier{m_reader};
    m_reader.SetWalkBarrier([this] {
        SubmitBatch(true);
        if (m_work) {
            m_work->Drain();
        }
    });
    for (;;) {
        if (m_reader.IsEndOfFile() != 0) {
            if (FinishWork() == 0) {
                return 0;
            }
            EndRun(0, 0);
            return 1;
        }
        // Good until the next line is read: what is kept of it is copied.
        CRecordFileReader::LineView line;
        const int type =
            m_reader.ProcessNextLine(ReaderMode::kRecalculationWalk, line, &m_walkPosition);
        if (type == CRecordFileReader::kEndOfFile) {
            if (FinishWork() == 0) {
                return 0;
            }
            EndRun(0, 0);
            return 1;
        }
        const int result = Dispatch(type, line.full, line.body);
        if (result == 0) {
            // The lines before the one that stopped the walk are kept; a
            // batch of them that failed first is the one reported.
            FinishWork();
            return 0;
        }
        if (m_workFailure.GetStatusCode() != 1) {
            FinishWork();
            return 0;
        }
        if (type == DataLineType::kDataLine && result == kPause) {
            m_paused = 1;
            return 1;
        }
    }
}

int CRecalRun::Dispatch(int lineType, std::string_view fullLine, std::string_view body) {
    namespace T = DataLineType;
    switch (lineType) {
        case T::kSessionTime:
        case T::kNewSession:
            return OnSessionLine(fullLine, lineType);
        case T::kComment:
            return OnCommentLine(fullLine, true);
        case T::kTreatment:
            return OnCommentLine(fullLine, false);
        case T::kRecording:
            return OnRecordingLine(fullLine);
        case T::kControlB2:
            return OnControlB2Line(fullLine);
        case T::kDataLine:
            return OnDataLine(body, fullLine);
        case T::kBatchResponseDetails:
            if (WriteLine(fullLine, 1) == 0) {
                return 0;
            }
            m_view.ShowCounters(m_pausePending);
            return 1;
        case T::kHeader:
        case T::kGeneral:
        case T::kResponseDetails:
        case T::kResponseControl:
        case T::kResponseLevel:
        case T::kSteadyPn:
        case T::kSystemSettings:
        case T::kProbeInfoGeneral:
        case T::kProbeInfoVars:
        case T::kCurrentData:
        case T::kControlB4:
        case T::kRecordingReset:
        case T::kColumnsData:
        case T::kTrtBlock:
        case T::kTrtBlockInfo:
        case T::kBatchResponseLevel:
        case T::kKeyPress:
        case T::kAddOn:
        case T::kKflInfo:
        case T::kKflSettings:
        case T::kAddOnPhase:
        case T::kKflAdapt:
            return WriteLine(fullLine, 1);
        default:
            if (lineType >= T::kKflCalcResults && lineType <= T::kKflRecalcResults) {
                return WriteLine(fullLine, 1);
            }
            // The file head again, real-time data, closed-system lines, lines
            // recalculated before, or the reader's failure.
            if (m_reader.GetStatusCode() == 1) {
                m_runStatus.SetStatusAndType(31, lineType);
            } else {
                SetRunStatus(m_reader.GetStatus());
            }
            return 0;
    }
}

int CRecalRun::WriteLine(std::string_view text, int addCrLf) {
    // In turn with the records handed out before it; a failed write stops
    // the walk when its batch is written.
    if (!m_batch) {
        OpenBatch();
    }
    m_batch->work.AddText(text, addCrLf != 0);
    if (m_batch->work.Full(m_batchLines)) {
        SubmitBatch();
    }
    return 1;
}

void CRecalRun::OpenBatch() {
    if (m_spareBatches.empty()) {
        m_batch = std::make_shared<Batch>(m_line);
    } else {
        m_batch = std::move(m_spareBatches.back());
        m_spareBatches.pop_back();
        m_batch->work.Restart(m_line);
    }
    m_batch->valuesSerial = m_valuesSerial;
    m_batch->sessionIndex = m_reader.GetCurrentSessionIndex();
}

void CRecalRun::SubmitBatch(bool last) {
    if (!m_batch || !m_work) {
        return;
    }
    std::shared_ptr<Batch> batch = std::move(m_batch);
    m_batch.reset();
    try {
        platform::OrderedWork::Job job = [this, batch]() -> platform::OrderedWork::Completion {
            batch->work.Run();
            return [this, batch] { CompleteBatch(batch); };
        };
        if (last) {
            m_work->SubmitLast(std::move(job));
        } else {
            m_work->Submit(std::move(job));
        }
    } catch (const std::bad_alloc&) {
        WorkFailed(kNoMemory, DataLineType::kDataLine);
    }
}

int CRecalRun::FinishWork() {
    if (m_work) {
        try {
            SubmitBatch(true);
            m_work->Drain();
            m_writer->Drain();
        } catch (const std::bad_alloc&) {
            WorkFailed(kNoMemory, DataLineType::kDataLine);
        }
    }
    if (m_workFailure.GetStatusCode() != 1) {
        if (m_runLineFailed) {
            SetRunStatus(m_reader.GetStatus());
        } else {
            SetRunStatus(m_workFailure);
        }
        return 0;
    }
    return 1;
}

void CRecalRun::WorkFailed(int status, int lineType) {
    if (m_workFailure.GetStatusCode() == 1) {
        m_workFailure.SetStatusAndType(status, lineType);
    }
}

void CRecalRun::CompleteBatch(const std::shared_ptr<Batch>& done) {
    const CRecalBatch& batch = done->work;
    if (m_workFailure.GetStatusCode() != 1) {
        return;  // the walk stops at an earlier failure
    }
    // Its points and values are the walk's as it stands, whether or not
    // its lines are written yet. The graph of a session the walk has left
    // was given up with it.
    if (!m_quietCompletions) {
        if (done->sessionIndex == m_reader.GetCurrentSessionIndex()) {
            m_reader.AddRecalculatedPoints(batch.GetPoints());
            if (batch.HasCuvetteRecord()) {
                m_reader.MarkRecalculable();
            }
        }
        if (batch.GetRecalculatedCount() > 0) {
            m_view.ShowRecordValues(batch.GetLine(), m_overrideFlags);
        }
    }
    // Written by the writer's thread while the walk goes on.
    m_writer->Write(batch.GetOutput(), [this, done](int result) { BatchWritten(done, result); });
    if (!batch.HasFailedRunLine() && batch.GetFailure().GetStatusCode() == 1) {
        FollowOutput(batch);
        return;
    }
    // The walk stops here, after everything before is written (unless a
    // write failed, which is then what stops it): nothing after it is taken.
    m_writer->Drain();
    if (m_workFailure.GetStatusCode() != 1) {
        return;
    }
    if (batch.HasFailedRunLine()) {
        // A record the reader refuses: the reader fails it (and reports it
        // where it reports such a line read on its own); the walk stops
        // with the reader's status.
        m_reader.FailRunLine(batch.GetFailure().GetStatusCode(), batch.GetFailedLine(),
                             batch.GetFailedLineNumber());
        m_runLineFailed = true;
        WorkFailed(m_reader.GetStatusCode(), m_reader.GetLineType());
        return;
    }
    WorkFailed(batch.GetFailure().GetStatusCode(), batch.GetFailure().GetLineType());
}

void CRecalRun::BatchWritten(const std::shared_ptr<Batch>& done, int written) {
    // Its storage serves a later batch (the worker and the writer are done
    // with it).
    if (m_spareBatches.size() < kSpareBatches) {
        m_spareBatches.push_back(done);
    }
    if (written != 1) {
        WorkFailed(written == 0 ? 22 : written, kNoLineType);
    }
}

int CRecalRun::OnSessionLine(std::string_view text, int lineType) {
    m_valuesChecked = false;
    m_recordingInfo.Reset();
    m_controlBlockSeen = 0;
    m_started = 0;
    // A session without its own block settings takes none from the one
    // before: its records wait for an override.
    for (int code : {CRecalLine::kRb, CRecalLine::kTrans, CRecalLine::kRsFract}) {
        m_fileValues[static_cast<size_t>(SlotOf(code))] = kNoValue;
    }
    m_view.EnableValueEdits(0);
    m_view.EnableProcessingOptions(1);
    m_view.UpdateOverrideControls();
    m_view.ResetProgressForSession();
    if (WriteLine(text, 1) == 0) {
        return 0;
    }
    m_view.ShowSessionTime(lineType == DataLineType::kNewSession ? 1 : 0);
    return 1;
}

int CRecalRun::OnControlB2Line(std::string_view text) {
    m_valuesChecked = false;
    const CDataSession* session = m_reader.PeekCurrentSession();
    m_controlB2 = session != nullptr ? session->GetControlB2() : CControlB2Item();
    if (WriteLine(text, 1) == 0) {
        return 0;
    }
    const size_t rb = static_cast<size_t>(SlotOf(CRecalLine::kRb));
    const size_t trans = static_cast<size_t>(SlotOf(CRecalLine::kTrans));
    const size_t rsFract = static_cast<size_t>(SlotOf(CRecalLine::kRsFract));
    int result = 1;
    const int first = m_controlBlockSeen == 0 ? 1 : 0;
    if (first == 1) {
        m_controlBlockSeen = 1;
    } else if (m_controlB2.GetRb() != m_fileValues[rb] ||
               m_controlB2.GetTrans() != m_fileValues[trans] ||
               m_controlB2.GetRsFract() != m_fileValues[rsFract]) {
        result = kPause;
    }
    m_fileValues[rb] = m_controlB2.GetRb();
    m_fileValues[trans] = m_controlB2.GetTrans();
    m_fileValues[rsFract] = m_controlB2.GetRsFract();
    for (int code : {CRecalLine::kRb, CRecalLine::kTrans, CRecalLine::kRsFract}) {
        m_view.SetFileValue(code, GetFileValue(code), first);
        if ((m_overrideFlags & code) == 0) {
            m_view.ClearChanged(code);
        }
    }
    SetRunStatus(m_controlB2.GetStatus());
    if (result == kPause && m_started == 1) {
        m_view.EnableContinue();
    }
    return result;
}

int CRecalRun::OnCommentLine(std::string_view text, bool comment) {
    if (WriteLine(text, 1) == 0) {
        return 0;
    }
    int changed = 0;
    int result = 1;
    if (HasProcessingOption(kPauseOnChange) == 1 && m_started == 1) {
        m_pausePending = 1;
        changed = 1;
        result = kPause;
        m_view.EnableContinue();
    }
    if (comment) {
        m_view.ShowComment(changed);
    } else {
        m_view.ShowTreatment(changed, 0);
    }
    return result;
}

int CRecalRun::OnRecordingLine(std::string_view text) {
    const CDataSession* session = m_reader.PeekCurrentSession();
    const CRecordingItem item =
        session != nullptr ? session->Header().GetRecording() : CRecordingItem();
    if (m_recordingInfo.LoadFromItem(item) == 0) {
        if (FinishWork() == 0) {
            return 0;
        }
        Message("Invalid Recording Details.", platform::MB_OK);
        m_runStatus.SetStatusAndType(item.GetStatusCode() == 1 ? 31 : item.GetStatusCode(),
                                     DataLineType::kRecording);
        return 0;
    }
    m_view.ShowRecording(item);
    return WriteLine(text, 1);
}

int CRecalRun::OnDataLine(std::string_view body, std::string_view fullLine) {
    using L = CRecalLine;
    constexpr uint32_t kDecidingColumns =
        1U << L::kColPt | 1U << L::kColPar | 1U << L::kColLar | 1U << L::kColFlow;
    // What the walk decides on is read here; the record is worked out here
    // only where it pauses or may show a message, else on a worker.
    const auto parseHere = [&] {
        if (FinishWork() == 0) {
            return 0;
        }
        if (m_line.ParseRecord(body, m_reader.GetRecordFieldEnds(body)) != 1) {
            SetRunStatus(m_line.GetStatus());
            return 0;
        }
        return 1;
    };
    // The reader's cut of the record says where its fields end.
    const std::span<const unsigned> fieldEnds = m_reader.GetRecordFieldEnds(body);
    if (m_line.PeekColumns(body, kDecidingColumns, m_peeked, fieldEnds) != 1) {
        parseHere();  // refused, with the parse's status
        return 0;
    }
    const int pt = itemfields::TruncToInt32(m_peeked[L::kColPt]);
    if (pt != 4 && pt != 5) {
        return WriteLine(fullLine, 1);
    }
    m_view.ShowTreatment(0, 1);
    m_view.ShowCounters(m_pausePending);
    if (m_started == 0) {
        if (parseHere() == 0) {
            return 0;
        }
        m_pausePending = 0;
        m_started = 1;
        for (int code : {CRecalLine::kLar, CRecalLine::kPar, CRecalLine::kFlow}) {
            const float value = m_line.GetValue(code, 1, kNoValue);
            m_fileValues[static_cast<size_t>(SlotOf(code))] = value;
            m_view.SetFileValue(code, value, 1);
        }
        m_view.RefreshValueEdits(0);
        m_view.UpdateOverrideControls();
        PreviewRecalculation();
        if (m_line.Recalculate() != 1) {
            SetRunStatus(m_line.GetStatus());
            return 0;
        }
        m_view.ShowRecordValues(m_line, m_overrideFlags);
        m_view.EnableContinue();
        return kPause;
    }
    const int update =
        UpdateRecordValues(m_peeked[L::kColLar], m_peeked[L::kColPar], m_peeked[L::kColFlow]);
    if (update != 1 && update != kPause) {
        return 0;
    }
    if (update == kPause) {
        m_view.EnableContinue();
    }
    const bool pause =
        HasProcessingOption(kStepByStep) == 1 || m_pausePending == 1 || update == kPause;
    if (!pause && m_valuesChecked) {
        return AcceptLater(body, fieldEnds) == 1 ? TakeRuns() : 0;
    }
    // A pause, or values to check (which may show a message): here, after
    // everything before is written. The record is worked out with the values
    // handed over before it; accepting it hands over the current ones.
    if (parseHere() == 0) {
        return 0;
    }
    if (m_line.Recalculate() != 1) {
        SetRunStatus(m_line.GetStatus());
        return 0;
    }
    m_view.ShowRecordValues(m_line, m_overrideFlags);
    if (pause) {
        m_view.EnableContinue();
        return kPause;
    }
    if (AcceptRecord() == 0) {
        return 0;
    }
    m_valuesChecked = true;
    return 1;
}

int CRecalRun::AcceptLater(std::string_view body, std::span<const unsigned> fieldEnds) {
    // The values checked for an earlier record hold; the file's own leaf
    // area, PAR and flow are this record's.
    for (const ValueRule& rule : Values()) {
        if ((m_overrideFlags & rule.code) == 0) {
            const size_t slot = static_cast<size_t>(SlotOf(rule.code));
            m_recalValues[slot] = m_fileValues[slot];
        }
    }
    if (m_batch && m_batch->valuesSerial != m_valuesSerial) {
        SubmitBatch();
    }
    if (!m_batch) {
        OpenBatch();
    }
    m_batch->work.AddRecord(body, m_walkPosition, fieldEnds);
    // Only the file's own values, which the overridden ones and the
    // record's columns stand in for, differ from those handed over before.
    HandValues(false);
    if (m_batch->work.Full(m_batchLines)) {
        SubmitBatch();
    }
    return 1;
}

int CRecalRun::TakeRuns() {
    using L = CRecalLine;
    if (m_runBytes == 0 || HasProcessingOption(kStepByStep) == 1 || m_pausePending == 1) {
        return 1;
    }
    const bool larOverridden = (m_overrideFlags & CRecalLine::kLar) != 0;
    const float lar = m_fileValues[static_cast<size_t>(SlotOf(CRecalLine::kLar))];
    // A run holds only leaf records, each one that cannot pause: one with
    // another leaf area while it is overridden, or of another probe, or
    // that may not be read, is left to the line-by-line walk.
    // The line's TABs are found with its line end.
    const CRecordFileReader::RunStop stopBefore = [this, runLar = larOverridden ? &lar : nullptr](
                                                      std::string_view line,
                                                      const bytebits::LineTabs& tabs) {
        return !m_line.IsRunRecord(line, tabs, runLar);
    };
    // The same for a stretch of records the load found, from what it found.
    const CRecordFileReader::MarkedRun marked =
        [runLar = larOverridden ? &lar : nullptr](const CRunMarks::Facts& facts) {
            return facts.AllRunRecords(runLar);
        };
    CRecordFileReader::DataRun run;
    while (m_workFailure.GetStatusCode() == 1 &&
           (m_reader.TakeDataRun(ReaderMode::kRecalculationWalk, run, m_runBytes, stopBefore,
                                 marked)) > 0) {
        if (m_batch && m_batch->work.Full(m_batchLines)) {
            SubmitBatch();
        }
        if (!m_batch) {
            OpenBatch();
        }
        m_batch->work.AddRun(m_reader, run);
        // The panels and values as the run's last record leaves them (its
        // columns were read before it was taken); the reader stands after
        // that record as after reading it.
        const std::string& last = m_reader.GetLastLine();
        constexpr uint32_t kDecidingColumns =
            1U << L::kColPt | 1U << L::kColPar | 1U << L::kColLar | 1U << L::kColFlow;
        m_view.ShowTreatment(0, 1);
        m_view.ShowCounters(m_pausePending);
        m_line.PeekColumns(last, kDecidingColumns, m_peeked);
        UpdateRecordValues(m_peeked[L::kColLar], m_peeked[L::kColPar], m_peeked[L::kColFlow]);
        for (const ValueRule& rule : Values()) {
            if ((m_overrideFlags & rule.code) == 0) {
                const size_t slot = static_cast<size_t>(SlotOf(rule.code));
                m_recalValues[slot] = m_fileValues[slot];
            }
        }
        HandValues(false);
    }
    if (m_batch && m_batch->work.Full(m_batchLines)) {
        SubmitBatch();
    }
    // A run's refused record (kLineFailed) stops the walk through the
    // failure its batch left.
    return 1;
}

int CRecalRun::UpdateRecordValues(float lar, float par, float flow) {
    const size_t larSlot = static_cast<size_t>(SlotOf(CRecalLine::kLar));
    const size_t parSlot = static_cast<size_t>(SlotOf(CRecalLine::kPar));
    const size_t flowSlot = static_cast<size_t>(SlotOf(CRecalLine::kFlow));
    int result = 1;
    m_view.SetFileValue(CRecalLine::kPar, par, 0);
    const int parByBalance = CRecalLine::kPar | CRecalLine::kLeafTempByBalance;
    if ((m_overrideFlags & parByBalance) != parByBalance) {
        m_view.ClearChanged(CRecalLine::kPar);
    }
    m_fileValues[parSlot] = par;
    m_view.SetFileValue(CRecalLine::kLar, lar, 0);
    if ((m_overrideFlags & CRecalLine::kLar) != 0) {
        if (lar != m_fileValues[larSlot]) {
            result = kPause;
        }
    } else {
        m_view.ClearChanged(CRecalLine::kLar);
    }
    m_fileValues[larSlot] = lar;
    m_view.SetFileValue(CRecalLine::kFlow, flow, 0);
    if ((m_overrideFlags & CRecalLine::kFlow) == 0) {
        m_view.ClearChanged(CRecalLine::kFlow);
    }
    m_fileValues[flowSlot] = flow;
    return result;
}

int CRecalRun::AcceptRecord() {
    if (CheckAndSetValues() == 0) {
        return 0;
    }
    if (ReadValueEdits(1) == 0) {
        return 0;
    }
    auto failed = [this] {
        ResetRunStatus(22);
        ReportRunError();
        EndRun(1, 1);
        return 0;
    };
    if (m_valuesChanged == 1) {
        m_valuesChanged = 0;
        if (WriteLine(m_line.FormatRecalVarsLine(), 0) == 0) {
            return failed();
        }
    }
    // A record that could not be worked out is passed through as read,
    // without its line end.
    const std::string& text = m_line.GetResultText();
    const bool hasEnd = text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") == 0;
    if (WriteLine(text, hasEnd ? 0 : 1) == 0) {
        return failed();
    }
    m_reader.AddRecalculatedPoint(&m_line, kDataFileType, 1, m_walkPosition);
    return 1;
}

void CRecalRun::OnOk() {
    if (m_running == 0 || m_paused == 0) {
        return;
    }
    if (AcceptRecord() == 1) {
        m_pausePending = 0;
        ContinueRun();
    }
}

void CRecalRun::OnSkip() {
    if (m_running == 0 || m_paused == 0) {
        return;
    }
    if (CheckAndSetValues() == 0) {
        return;
    }
    if (WriteLine(m_line.GetRecordedText(), 1) == 0) {
        ResetRunStatus(22);
        ReportRunError();
        EndRun(1, 1);
        return;
    }
    m_reader.AddRecalculatedPoint(&m_line, kDataFileType, 0, m_walkPosition);
    ContinueRun();
}

// --- Values ----------------------------------------------------------------

int CRecalRun::CheckOverrideFlags(int flags) {
    if (flags == 0) {
        Message("No recalculation options set.", platform::MB_OK | platform::MB_ICONEXCLAMATION);
        return 0;
    }
    if (flags >= 128) {
        Message("An unknown recalculation options is set.",
                platform::MB_OK | platform::MB_ICONEXCLAMATION);
        return 0;
    }
    return 1;
}

int CRecalRun::MissingFileValue(bool warn) {
    for (int code : {CRecalLine::kRb, CRecalLine::kTrans, CRecalLine::kRsFract}) {
        if ((m_overrideFlags & code) == 0 && IsNoValue(GetFileValue(code))) {
            if (warn) {
                const char* name = Values()[static_cast<size_t>(SlotOf(code))].name;
                Message(platform::Format(kNoFileValue, name, name),
                        platform::MB_OK | platform::MB_ICONEXCLAMATION);
            }
            return code;
        }
    }
    return 0;
}

int CRecalRun::ReadValueEdits(int warn) {
    for (const ValueRule& rule : Values()) {
        const size_t slot = static_cast<size_t>(SlotOf(rule.code));
        if ((m_overrideFlags & rule.code) == 0) {
            m_recalValues[slot] = m_fileValues[slot];
            continue;
        }
        const std::string& text = m_view.GetEditText(rule.code);
        // The edits are read twice for every record accepted; a text read
        // and passed before is not checked again.
        EditReading& reading = m_readings[slot];
        if (!reading.passed || text != reading.text) {
            reading.passed = false;
            const int check =
                rule.integer
                    ? m_parser.CheckInt(text, static_cast<int32_t>(rule.maximum),
                                        static_cast<int32_t>(rule.minimum), rule.messageId, warn)
                    : m_parser.CheckFloat(text, rule.maximum, rule.minimum, rule.messageId, warn);
            if (check != CValueParser::kGood) {
                if (warn == 1 && check == CValueParser::kWarnedOk) {
                    m_view.ResetValueEdit(rule.code);
                }
                m_view.SetEditState(rule.code, 1);
                m_view.HideRecalculated();
                m_view.FocusEdit(rule.code);
                return 0;
            }
            reading.value =
                rule.integer ? static_cast<float>(m_parser.GetInt(text)) : m_parser.GetFloat(text);
            reading.text = text;
            reading.passed = true;
        }
        const float value = reading.value;
        const bool file = rule.code == CRecalLine::kRb || rule.code == CRecalLine::kTrans ||
                          rule.code == CRecalLine::kRsFract;
        if (file && value != m_recalValues[slot]) {
            m_valuesChanged = 1;
        }
        m_recalValues[slot] = value;
        if (warn == 1 && text.empty() && rule.fill != nullptr) {
            m_view.SetEditText(rule.code, platform::Format(rule.fill, static_cast<double>(value)));
        }
        m_view.SetEditState(rule.code, 0);
    }
    return 1;
}

void CRecalRun::HandValues(bool mayChange) {
    m_line.SetValues(1, m_overrideFlags, GetFileValue(CRecalLine::kLar),
                     GetFileValue(CRecalLine::kPar), GetFileValue(CRecalLine::kRb),
                     GetFileValue(CRecalLine::kTrans), GetFileValue(CRecalLine::kRsFract),
                     GetFileValue(CRecalLine::kFlow));
    m_line.SetValues(0, m_overrideFlags, GetRecalValue(CRecalLine::kLar),
                     GetRecalValue(CRecalLine::kPar), GetRecalValue(CRecalLine::kRb),
                     GetRecalValue(CRecalLine::kTrans), GetRecalValue(CRecalLine::kRsFract),
                     GetRecalValue(CRecalLine::kFlow));
    if (mayChange) {
        ++m_valuesSerial;
    }
}

int CRecalRun::CheckAndSetValues() {
    if (CheckOverrideFlags(m_overrideFlags) == 0) {
        return 0;
    }
    if (MissingFileValue(true) != 0) {
        return 0;
    }
    if (ReadValueEdits(1) == 0) {
        ReadValueEdits(0);
        return 0;
    }
    HandValues();
    m_view.EnableContinue();
    m_view.EnableProcessingOptions(0);
    return 1;
}

void CRecalRun::PreviewRecalculation() {
    if (m_started == 0 || MissingFileValue(false) != 0 || ReadValueEdits(0) == 0) {
        return;
    }
    HandValues();
    if (m_line.Recalculate() == 1) {
        m_view.ShowRecordValues(m_line, m_overrideFlags);
    }
}
