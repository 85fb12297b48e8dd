// The recalculation run's walk of the input, line by line: starting and
// ending the run, each line's handler, the pauses at records and the buttons
// that go on from them. The output is written and its records worked out
// apart (CRecalRunOutput.cpp); the values a record is recalculated with are
// checked and handed over in CRecalRunValues.cpp.
#include "analysis/dialogs/CRecalRun.h"

#include <bit>
#include <cstdio>
#include <filesystem>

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

}  // namespace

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
    m_outputInPlace = false;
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
        m_outputInPlace = true;
        m_view.ShowInformation();
        m_outputInPlace = false;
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

std::string CRecalRun::GetWrittenPath() {
    if (m_running == 0) {
        return {};
    }
    if (m_outputInPlace) {
        return m_outputPath;
    }
    // Only a pause waits for the person; the lines before it go out first.
    if (m_paused == 0 || !m_output.IsOpen() || FinishWork() == 0 || m_output.FlushWrites() != 1) {
        return {};
    }
    return m_output.GetFilePath();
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
