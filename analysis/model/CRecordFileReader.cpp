#include "analysis/model/CRecordFileReader.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>
#include <optional>
#include <utility>
#include <vector>

#include "analysis/model/ByteBits.h"
#include "analysis/model/CAddOnPhaseItem.h"
#include "analysis/model/CBatchResponseDetailsItem.h"
#include "analysis/model/CBatchResponseLevelItem.h"
#include "analysis/model/CClosedSystemInfoItem.h"
#include "analysis/model/CClosedSystemSettingsItem.h"
#include "analysis/model/CCommentItem.h"
#include "analysis/model/CControlB2Item.h"
#include "analysis/model/CControlB4Item.h"
#include "analysis/model/CGeneralItem.h"
#include "analysis/model/CKeyPressItem.h"
#include "analysis/model/CKflCalcParamItem.h"
#include "analysis/model/CKflCalcResultsItem.h"
#include "analysis/model/CKflInfoItem.h"
#include "analysis/model/CKflSettingsItem.h"
#include "analysis/model/CLineErrorReport.h"
#include "analysis/model/CProbeInfoGeneralItem.h"
#include "analysis/model/CProbeInfoVarsItem.h"
#include "analysis/model/CRecalLine.h"
#include "analysis/model/CRecalVarsItem.h"
#include "analysis/model/CRecordingItem.h"
#include "analysis/model/CResponseControlItem.h"
#include "analysis/model/CResponseDetailsItem.h"
#include "analysis/model/CResponseLevelItem.h"
#include "analysis/model/CSessionTimeItem.h"
#include "analysis/model/CSteadyPnItem.h"
#include "analysis/model/CSystemSettingsItem.h"
#include "analysis/model/CTreatmentItem.h"
#include "analysis/model/CTrtBlockInfoItem.h"
#include "analysis/model/CTrtBlockItem.h"
#include "analysis/model/DataLineType.h"
#include "lib/settings/CFileHelper.h"
#include "platform/core/File.h"
#include "platform/core/FileException.h"
#include "platform/core/OrderedWork.h"
#include "platform/core/Paths.h"
#include "platform/core/Text.h"
#include "platform/ui/Messages.h"

namespace {

using namespace DataLineType;
using namespace ReaderMode;

constexpr int kData = 8000;
constexpr int kDump = 9000;
constexpr int kRecalculated = 10000;
constexpr int kClosedSystem = 11000;
constexpr int kNoFileType = -1000;

// Status codes the reader and its handlers set.
constexpr int kReaderNotOpen = 7;
constexpr int kStatusLineNotFound = 8;
constexpr int kReaderCannotOpen = 13;
constexpr int kReaderNoMemory = CRecordFileReader::kNoMemory;
constexpr int kStatusInvalidRange = 21;
constexpr int kStatusWrongFileType = 23;
constexpr int kStatusLineTypeInvalid = 24;
constexpr int kStatusInvalidOrder = 25;
constexpr int kStatusInvalidBlock = 26;
constexpr int kStatusInvalidAction = 27;
constexpr int kStatusTooManySessions = 29;
constexpr int kStatusFileChanged = 30;
constexpr int kStatusProgramming = 32;
constexpr int kStatusWrongRecordingType = 34;
constexpr int kStatusHeadOnly = 40;
constexpr int kStatusSeekFailed = 106;

constexpr const char* kLaterVersion = "File created with a later version of software.";

// A fresh item of the line's class parses the body; on failure the item's
// status is the result (never 1).
template <typename Item>
int ParseInto(Item& item, const std::string& body, int lineType, int offset) {
    if (item.Parse(body, lineType, &offset) == 1) {
        return 1;
    }
    const int status = item.GetStatusCode();
    return status == 1 ? kStatusLineNotFound : status;
}

// A treatment item that can take the parse of an earlier line of the same
// text.
class RepeatedTreatment : public CTreatmentItem {
public:
    void TakeParse(const CTreatmentItem& parsed, int lineNumber) {
        static_cast<CTreatmentItem&>(*this) = parsed;
        m_lineNumber = lineNumber;
    }
};

}  // namespace

CRecordFileReader::CRecordFileReader(platform::Host& host, platform::EventLoop* loop)
    : m_host(host), m_loop(loop) {
    CDataStatus::Reset();
    FreeSessions(1);
}

CRecordFileReader::~CRecordFileReader() {
    CRecordFile::Close();
    FreeSessions(1);
}

int CRecordFileReader::Fail(int status, int lineType) {
    SetStatusAndType(status, lineType);
    return status;
}

int CRecordFileReader::Succeed(int lineType) {
    SetStatusAndType(1, lineType);
    return 1;
}

int CRecordFileReader::IsWalk(int mode) const {
    return mode == kExportWalk || mode == kRecalculationWalk ? 1 : 0;
}

int CRecordFileReader::IsFileType(int a, int b, int c) const {
    return m_fileType == a || (b != 0 && m_fileType == b) || (c != 0 && m_fileType == c) ? 1 : 0;
}

CDataSession* CRecordFileReader::Current() const {
    if (m_currentSession < 0 || m_currentSession >= kMaxSessions) {
        return nullptr;
    }
    return m_sessions[static_cast<size_t>(m_currentSession)].get();
}

// --- Lifetime and file -----------------------------------------------------

int CRecordFileReader::Open(const std::string& fileName, int fileType) {
    if (fileType != kData && fileType != kDump && fileType != kRecalculated &&
        fileType != kClosedSystem) {
        SetStatus(kStatusWrongFileType);
        return 0;
    }
    m_addOnFlag = 0;
    m_runFailed = false;
    m_secondHeadLine = 0;
    m_classifier.SetAddOnFlag(0);
    m_fileType = fileType;
    m_fileName = fileName;
    if (CRecordFile::Open(fileName, platform::File::modeRead) != 1) {
        SetStatus(kReaderCannotOpen);
        return 0;
    }
    const int head = CheckOrWriteHead(kHeadMajor, fileType == kDump ? 0 : kHeadMinor, kHeadPlatform,
                                      kHeadReserved, 0);
    SetStatus(head);
    if (head != 1) {
        return 0;
    }
    if (fileType == kData || fileType == kRecalculated) {
        const int major = GetHeadValue(0);
        const int minor = GetHeadValue(1);
        m_addOnFlag = major > 1 || (major == 1 && minor >= 2) ? 1 : 0;
        m_classifier.SetAddOnFlag(m_addOnFlag);
    }
    return 1;
}

void CRecordFileReader::Close() {
    m_runFailed = false;
    FreeSessions(1);
    CRecordFile::Close();
}

int CRecordFileReader::CheckHead(int major, int minor, int platformId, int reserved,
                                 int checkPlatform) {
    const int result = CRecordFile::CheckHead(major, minor, platformId, reserved, checkPlatform);
    SetStatusAndType(result, kFileHead);
    return result;
}

int CRecordFileReader::Load(platform::MessageTarget* progressWindow, uint32_t progressMessage,
                            platform::OrderedWork* work) {
    if (!IsOpen()) {
        SetStatus(kReaderNotOpen);
        return 0;
    }
    if (m_mode != kIdle) {
        SetStatus(kStatusInvalidAction);
        return 0;
    }
    m_mode = kLoaded;
    const int head = CheckHead(kHeadMajor, kHeadMinor, kHeadPlatform, kHeadReserved, 0);
    if (GetReadError() != 0) {
        // The head could not be read at all: no head error to report.
        const int readError = GetReadError();
        Close();
        SetStatus(readError);
        return 0;
    }
    if (head == 2 || (head == 3 && GetHeadValue(1) > kHeadMinor)) {
        m_host.MessageBox(kLaterVersion, CFileHelper::kCaption, platform::MB_OK);
        SetStatus(head);
        Close();
        return 0;
    }
    if (head != 1 && head != 3) {
        SetStatus(head);
        Close();
        ReportError();
        return 0;
    }
    if (CheckHasData() == kStatusHeadOnly) {
        SetStatus(kStatusHeadOnly);
        Close();
        return 0;
    }
    try {
        if (Rewind() == 0) {
            return 0;
        }
        uint32_t offset = 0;
        const int first = ReadAndClassifyLine(offset);
        if (first != kFileHead) {
            // A read that failed keeps its own cause.
            if (first != kLineFailed) {
                Fail(kStatusLineNotFound, kFileHead);
            }
            return 0;
        }
        FreeSessions(0);
        if (progressWindow != nullptr) {
            if (m_loop != nullptr) {
                m_loop->PostMessage(*progressWindow, platform::WM_SHOWWINDOW, 1, 0);
            } else {
                platform::EventLoop::SendMessage(*progressWindow, platform::WM_SHOWWINDOW, 1, 0);
            }
        }
        int loaded = 0;
        m_marks.StartRecording();
        if (work != nullptr) {
            loaded = LoadLines(progressWindow, progressMessage, *work);
        } else {
            platform::OrderedWork own(platform::OrderedWork::DefaultLightWorkers());
            loaded = LoadLines(progressWindow, progressMessage, own);
        }
        if (loaded != 1) {
            return 0;
        }
    } catch (const std::bad_alloc&) {
        // The file does not fit in memory: nothing half-loaded is kept.
        FreeSessions(1);
        SetStatus(kReaderNoMemory);
        return 0;
    }
    if (m_fileType == kDump && m_previousLineType != kReceived) {
        FreeSessions(1);
        SetStatus(kStatusInvalidRange);
        return 0;
    }
    m_currentSession = 0;
    m_marks.Seal(GetFileIdentity());
    if (Rewind() == 0) {
        return 0;
    }
    return 1;
}

// The load's runs, gathered in batches whose records are cut and checked on
// other threads; the completions apply them in line order: a session made
// recalculable, the progress texts, the first bad record.
class CRecordFileReader::RunLoader {
public:
    RunLoader(CRecordFileReader& reader, platform::OrderedWork& work,
              platform::MessageTarget* window, uint32_t message)
        : m_reader(reader),
          m_work(work),
          m_window(window),
          m_message(message),
          m_savedBarrier(std::move(reader.m_walkBarrier)) {
        // What was handed out is finished before a session starts or a line
        // is reported here, so that an earlier bad record is the one
        // reported and a session's records land in it.
        m_reader.m_walkBarrier = [this] { Settle(); };
    }
    ~RunLoader() {
        // Nothing handed out outlives the load; after an exception what is
        // left is dropped.
        m_dropping = true;
        while (m_work.Outstanding() > 0) {
            try {
                m_work.Drain();
            } catch (...) {
            }
        }
        m_reader.m_walkBarrier = std::move(m_savedBarrier);
    }
    RunLoader(const RunLoader&) = delete;
    RunLoader& operator=(const RunLoader&) = delete;

    // After a data line: the runs that follow it (counter: the lines read).
    void TakeRuns(int& counter) {
        for (;;) {
            if (!m_pending) {
                m_pending = NewBatch();
            }
            Batch& batch = *m_pending;
            DataRun run;
            // No run longer than a stretch a walk takes whole.
            const size_t most = std::min(kBatchBytes - batch.bytes, CRunMarks::kMostBytes);
            if (m_reader.TakeDataRun(kLoaded, run, most) <= 0) {
                return;
            }
            counter += static_cast<int>(run.lines);
            batch.bytes += run.bytes.size();
            batch.runs.push_back(std::move(run));
            m_counter = counter;
            if (batch.bytes + kMinRunBytes > kBatchBytes) {
                Submit(counter);
            }
        }
    }
    // After any other line read here.
    void LineRead(int counter) {
        if (m_work.Outstanding() > 0) {
            m_work.RunReady();
        }
        if ((!m_pending || m_pending->runs.empty()) && m_work.Outstanding() == 0) {
            SendUpTo(counter);
        }
        m_counter = counter;
    }
    // Everything handed out applied; without a failed record, the texts up
    // to the last line read.
    void Settle() {
        Submit(m_counter, true);
        m_work.Drain();
    }
    void Finish(int counter) {
        m_counter = counter;
        Settle();
        if (!m_reader.m_runFailed) {
            SendUpTo(counter);
        }
    }

private:
    // Bytes of runs a job takes: few jobs, so the threads are woken rarely,
    // and a bounded memory whatever the file. Testing a line's fields is
    // quick: a job of a quarter of this took about as long as its hand-off.
    static constexpr size_t kBatchBytes = 1024 * 1024;
    static constexpr size_t kMinRunBytes = 4 * 1024;
    // As many as can be out at once, so that batches are not made anew.
    static constexpr size_t kSpareBatches = 32;

    // The runs hold the read chunks they are in until their completion.
    struct Batch {
        std::vector<DataRun> runs;
        size_t bytes = 0;
        // What a recalculation needs to know of each run (data files only).
        std::vector<CRunMarks::Facts> facts;
    };

    // A batch given back by a completion when there is one: its storage is
    // already in memory.
    std::unique_ptr<Batch> NewBatch() {
        if (m_spare.empty()) {
            return std::make_unique<Batch>();
        }
        std::unique_ptr<Batch> batch = std::move(m_spare.back());
        m_spare.pop_back();
        return batch;
    }

    void SendUpTo(int line) {
        if (m_window != nullptr) {
            for (int next = (m_sentUpTo / 10 + 1) * 10; next <= line; next += 10) {
                const std::string text = platform::Format("Line %d", next);
                platform::EventLoop::SendMessage(*m_window, m_message, 0,
                                                 reinterpret_cast<intptr_t>(text.c_str()));
            }
        }
        m_sentUpTo = std::max(m_sentUpTo, line);
    }

    // Hands the gathered runs out; their completion sends the texts up to
    // textsUpTo, the last line read when they were handed out. last: all
    // is waited for right after, and they are checked here meanwhile.
    void Submit(int textsUpTo, bool last = false) {
        if (!m_pending || m_pending->runs.empty()) {
            return;
        }
        // The job hands the batch on to its completion, which gives it back.
        std::shared_ptr<Batch> batch = std::move(m_pending);
        platform::OrderedWork::Job job =
            [this, batch = std::move(batch),
             textsUpTo]() mutable -> platform::OrderedWork::Completion {
            CDataLine tokenizer;
            bool cuvette = false;
            RunLineFailure failure;
            // Only a data file is recalculated.
            std::optional<CRecalLine> recalLine;
            if (m_reader.m_forRecalculation && m_reader.m_fileType == kData) {
                recalLine.emplace();
            }
            batch->facts.clear();
            for (const DataRun& run : batch->runs) {
                CRunMarks::Facts facts;
                bool first = true;
                const auto take = [&](std::string_view line, const FluorSystemTime&) {
                    cuvette = cuvette || tokenizer.IsCuvetteLine() == 1;
                    if (recalLine) {
                        float lar = 0.0f;
                        const bool runRecord =
                            recalLine->ReadRunRecord(line, lar, tokenizer.GetFieldEnds());
                        facts.Add(runRecord, lar, first);
                        first = false;
                    }
                    return true;
                };
                // Once a cuvette record was found, the load needs no
                // record's fields: its lines are only tested.
                const bool passed =
                    recalLine || !cuvette
                        ? m_reader.CheckRun<false, false>(run, tokenizer, failure, take)
                        : m_reader.CheckRun<false, false, false>(
                              run, tokenizer, failure,
                              [](std::string_view, const FluorSystemTime&) { return true; });
                if (!passed) {
                    break;
                }
                batch->facts.push_back(facts);
            }
            const int checked = failure.status;
            const std::string_view failed = failure.line;
            const uint32_t number = failure.number;
            return [this, batch = std::move(batch), cuvette, checked, failed, number,
                    textsUpTo]() mutable {
                if (!m_dropping && !m_reader.m_runFailed) {
                    if (checked != 1) {
                        SendUpTo(static_cast<int>(number) - 1);
                        m_reader.FailRunLine(checked, failed, number);
                    } else {
                        if (cuvette) {
                            m_reader.MarkRecalculable();
                        }
                        for (size_t i = 0; i < batch->facts.size(); ++i) {
                            m_reader.m_marks.SetFacts(batch->runs[i].mark, batch->facts[i]);
                        }
                        SendUpTo(textsUpTo);
                    }
                }
                // The chunks go back to the reader.
                batch->runs.clear();
                batch->bytes = 0;
                if (batch.use_count() == 1 && m_spare.size() < kSpareBatches) {
                    m_spare.push_back(std::make_unique<Batch>(std::move(*batch)));
                }
            };
        };
        if (last) {
            m_work.SubmitLast(std::move(job));
        } else {
            m_work.Submit(std::move(job));
        }
    }

    CRecordFileReader& m_reader;
    platform::OrderedWork& m_work;
    platform::MessageTarget* m_window;
    uint32_t m_message;
    std::function<void()> m_savedBarrier;
    std::unique_ptr<Batch> m_pending;
    std::vector<std::unique_ptr<Batch>> m_spare;
    // The lines read, and those whose progress texts were sent.
    int m_counter = 1;
    int m_sentUpTo = 1;
    bool m_dropping = false;
};

int CRecordFileReader::LoadLines(platform::MessageTarget* progressWindow, uint32_t progressMessage,
                                 platform::OrderedWork& work) {
    RunLoader runs(*this, work, progressWindow, progressMessage);
    int counter = 1;
    auto fail = [&] {
        runs.Finish(counter);
        const CDataStatus status = GetStatus();
        FreeSessions(1);
        CopyStatus(status);
        return 0;
    };
    FluorSystemTime dateTime{};
    for (;;) {
        const int type = ProcessNextLine(kLoaded, nullptr, nullptr, nullptr, &dateTime);
        if (type == kEndOfFile) {
            break;
        }
        if (type == kInvalid || type == kNone || type == kNoneAlt || type == kLineFailed) {
            return fail();
        }
        if (CRecordFile::IsEndOfFile() != 0) {
            return 0;
        }
        ++counter;
        runs.LineRead(counter);
        if (type == kDataLine) {
            runs.TakeRuns(counter);
        }
        if (m_runFailed) {
            return fail();
        }
    }
    runs.Finish(counter);
    return m_runFailed ? fail() : 1;
}

// --- A model built while the file is written -------------------------------

int CRecordFileReader::BeginBuild(int fileType, int addOnFlag, std::string_view headLine) {
    Close();
    m_build = Build::kBuilding;
    m_fileType = fileType;
    m_addOnFlag = addOnFlag;
    m_classifier.SetAddOnFlag(addOnFlag);
    m_mode = kLoaded;
    m_buildTime = FluorSystemTime{};
    m_buildYearUnknown = false;
    m_buildTimeKnown = true;
    m_builtFile = platform::File::Identity{};
    m_marks.StartRecording();
    try {
        // As a load's head check leaves the status, and its first line.
        SetStatusAndType(1, kFileHead);
        TakeAsLastLine(headLine);
        m_previousLineType = GetLineType();
        if (ClassifyLastLine() != kFileHead) {
            return GiveUpBuild();
        }
    } catch (const std::bad_alloc&) {
        return GiveUpBuild();
    }
    FreeSessions(0);
    m_buildBytes = headLine.size() + 2;
    return 1;
}

int CRecordFileReader::BuildLine(std::string_view line) {
    if (m_build != Build::kBuilding) {
        return 0;
    }
    try {
        // What ReadAndClassifyLine and ProcessLine do with a line read.
        SetStatus(1);
        TakeAsLastLine(line);
        m_previousLineType = GetLineType();
        const int type = ClassifyLastLine();
        if (type == kInvalid || type == kNone || type == kNoneAlt) {
            return GiveUpBuild();
        }
        // The only line that keeps the date of the record before it.
        if (type == kKflCalcResults && !m_buildTimeKnown) {
            return GiveUpBuild();
        }
        const auto offset = static_cast<uint32_t>(m_buildBytes);
        if (Store(type, kLoaded, offset, &m_buildTime) != 1) {
            return GiveUpBuild();
        }
        if (type == kSessionTime || type == kNewSession) {
            m_buildYearUnknown = false;
        } else if (type == kDataLine) {
            const CDataSession* session = Current();
            m_buildTimeKnown =
                !m_buildYearUnknown && session != nullptr && !session->CountsRecordsOnly(kLoaded);
        }
    } catch (const std::bad_alloc&) {
        return GiveUpBuild();
    }
    m_buildBytes += line.size() + 2;
    return 1;
}

int CRecordFileReader::BuildRecords(uint32_t count, size_t bytes, bool cuvette,
                                    const CRunMarks::Mark* lines) {
    if (m_build != Build::kBuilding) {
        return 0;
    }
    // Where a load takes a run: right after a record, in a session whose
    // records are only counted.
    CDataSession* session = GetSessionCount() > 0 ? Current() : nullptr;
    if (GetStatusCode() != 1 || GetLineType() != kDataLine || session == nullptr ||
        !session->CountsRecordsOnly(kLoaded)) {
        return GiveUpBuild();
    }
    try {
        session->AddRecords(kLoaded, kDataLine, static_cast<int>(count));
    } catch (const std::bad_alloc&) {
        return GiveUpBuild();
    }
    if (cuvette) {
        MarkRecalculable();
    }
    m_previousLineType = kDataLine;
    Succeed(kDataLine);
    m_buildYearUnknown = true;
    m_buildTimeKnown = false;
    if (lines != nullptr && lines->bytes == bytes && lines->lines == count) {
        CRunMarks::Mark mark = *lines;
        mark.start = static_cast<int64_t>(m_buildBytes);
        m_marks.Add(mark);
    }
    m_buildBytes += bytes;
    return 1;
}

int CRecordFileReader::EndBuild(const platform::File::Identity& file) {
    if (m_build != Build::kBuilding) {
        return 0;
    }
    // As a load's read past the last line leaves the reader.
    SetStatus(1);
    TakeAsLastLine({});
    m_body.clear();
    m_previousLineType = GetLineType();
    if (m_fileType == kDump && m_previousLineType != kReceived) {
        return GiveUpBuild();
    }
    if (file.size < 0 || static_cast<uint64_t>(file.size) != m_buildBytes) {
        return GiveUpBuild();
    }
    m_currentSession = 0;
    m_builtFile = file;
    m_marks.Seal(file);
    m_build = Build::kBuilt;
    return 1;
}

int CRecordFileReader::GiveUpBuild() {
    m_build = Build::kGivenUp;
    FreeSessions(1);
    return 0;
}

int CRecordFileReader::LoadBuilt(CRecordFileReader& built) {
    if (!IsOpen() || m_mode != kIdle || !built.IsBuilt() || built.m_fileType != m_fileType ||
        built.m_addOnFlag != m_addOnFlag) {
        return 0;
    }
    const platform::File::Identity file = GetFileIdentity();
    if (file.size < 0 || !(file == built.m_builtFile)) {
        return 0;
    }
    // What a load refuses, with its messages, is left to the load.
    const int head = CheckHead(kHeadMajor, kHeadMinor, kHeadPlatform, kHeadReserved, 0);
    if (GetReadError() != 0 || (head != 1 && head != 3) ||
        (head == 3 && GetHeadValue(1) > kHeadMinor) || CheckHasData() == kStatusHeadOnly) {
        return 0;
    }
    if (Rewind() == 0) {
        return 0;
    }
    m_mode = kLoaded;
    FreeSessions(0);
    for (size_t i = 0; i < m_sessions.size(); ++i) {
        m_sessions[i] = std::move(built.m_sessions[i]);
        if (m_sessions[i] && m_probe) {
            m_sessions[i]->SetMemoryProbe(m_probe);
        }
    }
    m_sessionCount = built.m_sessionCount;
    m_previousLineType = built.m_previousLineType;
    m_lineOrder = built.m_lineOrder;
    m_trtBlockCounter = built.m_trtBlockCounter;
    m_responseCounter = built.m_responseCounter;
    m_dumpEnd = built.m_dumpEnd;
    m_treatmentText = std::move(built.m_treatmentText);
    m_treatment = built.m_treatment;
    m_treatmentKept = built.m_treatmentKept;
    m_marks = std::move(built.m_marks);
    CopyStatus(built);
    TakeAsLastLine({});
    m_body.clear();
    built.m_build = Build::kNone;
    built.FreeSessions(1);
    m_currentSession = 0;
    return Rewind();
}

void CRecordFileReader::TakeAsLastLine(std::string_view line) {
    m_lastLine.assign(line);
    m_lineFull = m_lastLine;
    m_lineBody = m_lastLine;
}

int CRecordFileReader::IsEndOfFile() const {
    return !IsOpen() || CRecordFile::IsEndOfFile() != 0 ? 1 : 0;
}

std::string CRecordFileReader::GetFileName() const {
    return IsOpen() ? platform::PathFileName(GetFilePath()) : std::string();
}

int CRecordFileReader::CheckHasData() {
    return CheckHeadOnly();
}

void CRecordFileReader::ReportError() {
    CLineErrorReport(m_host).ShowMessage(GetStatus(), m_fileName, m_lastLine,
                                         static_cast<unsigned>(GetLineCount()));
}

void CRecordFileReader::FreeSessions(int resetAll) {
    if (resetAll == 1) {
        m_fileType = kNoFileType;
        m_mode = kIdle;
        m_marks.Clear();
    }
    for (auto& session : m_sessions) {
        session.reset();
    }
    m_sessionCount = 0;
    m_currentSession = 0;
    m_shownSession = -1;
    m_trtBlockCounter = 0;
    m_responseCounter = 0;
    m_previousLineType = kNone;
    m_dumpEnd.Reset();
    ClearLineOrder();
}

// --- Line access -----------------------------------------------------------

int CRecordFileReader::ReadAndClassifyLine(uint32_t& lineOffset) {
    SetStatus(1);
    // Into the same string every line, so that its storage is reused; the
    // full line and the body are views of it.
    ReadLine(m_lastLine, &lineOffset);
    m_lineFull = m_lastLine;
    m_lineBody = m_lastLine;
    m_previousLineType = GetLineType();
    if (m_lastLine.empty() && CRecordFile::IsEndOfFile() != 0) {
        m_body.clear();
        const int readError = GetReadError();
        if (readError != 0) {
            // A read that failed is not the end of the file.
            Fail(readError, kNone);
            return kLineFailed;
        }
        return kEndOfFile;
    }
    return ClassifyLastLine();
}

int CRecordFileReader::ClassifyLastLine() {
    size_t keyLength = 0;
    std::string_view correctedKey;
    const int type = m_classifier.Classify(m_lastLine, keyLength, correctedKey);
    if (!correctedKey.empty()) {
        m_correctedLine.assign(correctedKey).append(m_lastLine, keyLength);
        m_lineFull = m_correctedLine;
    }
    if (type == kInvalid) {
        Fail(kStatusLineNotFound, kInvalid);
    } else {
        m_lineBody.remove_prefix(keyLength);
    }
    // The items of keyed lines parse a string of their own; a data line is
    // cut into fields where it stands.
    if (type == kDataLine) {
        m_body.clear();
    } else {
        m_body.assign(m_lineBody);
    }
    return type;
}

int CRecordFileReader::ProcessNextLine(int mode, std::string* fullLine, std::string* body,
                                       uint32_t* lineOffset, FluorSystemTime* dateTime) {
    LineView line;
    const int type = ProcessNextLine(mode, line, dateTime);
    if (fullLine != nullptr) {
        fullLine->assign(line.full);
    }
    if (body != nullptr) {
        body->assign(line.body);
    }
    if (lineOffset != nullptr) {
        *lineOffset = line.offset;
    }
    return type;
}

int CRecordFileReader::ProcessNextLine(int mode, LineView& line, FluorSystemTime* dateTime) {
    try {
        return ProcessLine(mode, line, dateTime);
    } catch (const std::bad_alloc&) {
        SetStatus(kReaderNoMemory);
        return kLineFailed;
    }
}

int CRecordFileReader::ProcessLine(int mode, LineView& line, FluorSystemTime* dateTime) {
    line = LineView{};
    if (m_runFailed) {
        return kLineFailed;
    }
    if (mode != m_mode) {
        SetStatus(kStatusInvalidAction);
        return kLineFailed;
    }
    uint32_t offset = 0;
    const int type = ReadAndClassifyLine(offset);
    line.full = m_lineFull;
    line.body = m_lineBody;
    line.offset = offset;
    if (type == kFileHead && offset != 0 && m_secondHeadLine == 0) {
        m_secondHeadLine = GetLineCount();
    }
    if (type == kEndOfFile && WasReadMapped()) {
        // What was handed to other threads is read before the end is taken:
        // bytes read after the file was cut shorter under them read as
        // zeros, and the read failed.
        if (m_walkBarrier && (IsWalk(mode) == 1 || mode == kLoaded)) {
            m_walkBarrier();
            if (m_runFailed) {
                return kLineFailed;
            }
        }
        if (ReadWasCut()) {
            Fail(kReadFailed, kNone);
            return kLineFailed;
        }
    }
    if (type == kEndOfFile || type == kLineFailed) {
        // A read that failed has its cause in the status; it is no line to report.
        return type;
    }
    const bool barrier = m_walkBarrier && (IsWalk(mode) == 1 || mode == kLoaded) &&
                         (type == kSessionTime || type == kNewSession || type == kInvalid ||
                          type == kNone || type == kNoneAlt);
    if (barrier) {
        m_walkBarrier();
        // A line of a run before this one failed there: it is the one
        // reported, and this line is not taken.
        if (m_runFailed) {
            return kLineFailed;
        }
    }
    if (type == kInvalid || type == kNone || type == kNoneAlt) {
        ReportError();
        return kLineFailed;
    }
    if (mode == kCheck) {
        return type;
    }
    const int result = Store(type, mode, offset, dateTime);
    if (result == 1) {
        if (type != kDataLine) {
            m_recordsSince = 0;
        } else if (m_recordsSince == 0) {
            m_recordsSince = static_cast<uint32_t>(GetLineCount());
        }
        return type;
    }
    SetStatusAndType(result, type);
    return kLineFailed;
}

int CRecordFileReader::Rewind() {
    m_runFailed = false;
    m_recordsSince = 0;
    m_marks.StartWalk(GetFileIdentity());
    if (CRecordFile::Rewind() == 0) {
        SetStatus(kStatusSeekFailed);
        return 0;
    }
    for (auto& session : m_sessions) {
        if (session) {
            session->ResetControlItems();
        }
    }
    m_currentSession = 0;
    return 1;
}

int CRecordFileReader::UnreadLine() {
    if (StepBack() == 0) {
        SetStatus(kStatusSeekFailed);
        return 0;
    }
    return 1;
}

int CRecordFileReader::SeekTo(uint32_t position) {
    if (!IsOpen()) {
        return kReaderNotOpen;
    }
    try {
        const int64_t length = GetFileLength();
        if (length == 0 || length < static_cast<int64_t>(position)) {
            return kStatusSeekFailed;
        }
        SeekRead(position);
    } catch (const platform::FileException&) {
        return 0;
    }
    if (GetReadPosition() != static_cast<int64_t>(position)) {
        SetStatus(kStatusSeekFailed);
        return kStatusSeekFailed;
    }
    return 1;
}

int CRecordFileReader::SeekToLine(uint32_t position) {
    if (!IsOpen()) {
        return 0;
    }
    try {
        SeekRead(position);
    } catch (const platform::FileException&) {
        return 0;
    }
    if (GetReadPosition() != static_cast<int64_t>(position)) {
        return 0;
    }
    SetLineStarts(position);
    return 1;
}

// --- Sessions and modes ----------------------------------------------------

int CRecordFileReader::GetSessionCount() const {
    return m_sessionCount >= 1 && m_sessionCount <= kMaxSessions ? m_sessionCount : 0;
}

CDataSession CRecordFileReader::GetSession(int index, int makeCurrent, int restart) {
    if (index < 0 || index >= kMaxSessions || !m_sessions[static_cast<size_t>(index)]) {
        return CDataSession(0);
    }
    if (m_mode == kLoaded || m_mode == kRecalculationWalk) {
        ShowSessionPoints(index);
    }
    CDataSession& session = *m_sessions[static_cast<size_t>(index)];
    if (makeCurrent == 1) {
        m_currentSession = index;
        if (m_singleSessionWalk == 1 && restart == 1) {
            session.RestartPass(1);
            session.SetHeaderClosed(0);
        }
    }
    return session;
}

int CRecordFileReader::GetSessionRecordCount(int index) const {
    if (index < 0 || index >= kMaxSessions || !m_sessions[static_cast<size_t>(index)]) {
        return 0;
    }
    return m_sessions[static_cast<size_t>(index)]->GetRecordCount();
}

void CRecordFileReader::FreeShownPoints() {
    if (m_shownSession >= 0 && m_shownSession < kMaxSessions) {
        if (const auto& shown = m_sessions[static_cast<size_t>(m_shownSession)]) {
            shown->FreeMeasuredPoints();
        }
    }
    m_shownSession = -1;
}

void CRecordFileReader::ShowSessionPoints(int index) {
    if (index == m_shownSession) {
        return;
    }
    FreeShownPoints();
    CDataSession& session = *m_sessions[static_cast<size_t>(index)];
    m_shownSession = index;
    if (session.GetRecordCount() == 0) {
        return;
    }
    try {
        CDataSession built(session);
        built.RestartMeasuredPoints();
        // Other records than were loaded: the file changed since.
        if (ReadSessionPoints(session, built) &&
            built.GetRecordCount() == session.GetRecordCount()) {
            session.TakeMeasuredPoints(built);
        }
    } catch (const std::bad_alloc&) {
        // Shown without its points, as a session whose points ran out of
        // memory while loading was.
    }
}

namespace {

// The reader's own file keeps its place for the walk; the session's lines
// are read through a second handle.
class SessionLines : public CRecordFile {
public:
    bool OpenAt(const std::string& path, uint32_t offset) {
        if (Open(path, platform::File::modeRead) != 1) {
            return false;
        }
        try {
            SeekRead(offset);
        } catch (const platform::FileException&) {
            return false;
        }
        SetLineStarts(offset);
        return true;
    }
};

}  // namespace

bool CRecordFileReader::ReadSessionPoints(const CDataSession& session, CDataSession& built) const {
    SessionLines lines;
    if (!lines.OpenAt(GetFilePath(), static_cast<uint32_t>(session.GetFileOffset()))) {
        return false;
    }
    CLineClassifier classifier;
    classifier.SetAddOnFlag(m_addOnFlag);
    CDataLine tokenizer;
    tokenizer.SetStartYear(session.Header().SessionTime());
    CDataStatus status;
    FluorSystemTime time{};
    std::string body;
    std::string fullLine;
    uint32_t offset = 0;
    int previous = kNone;
    bool first = true;
    while (lines.ReadLine(body, &offset)) {
        fullLine = body;
        const int type = classifier.Classify(body, 1, fullLine);
        if (type == kSessionTime || type == kNewSession) {
            if (!first) {
                break;
            }
        } else if (type == kDataLine) {
            if (TakeRecord(tokenizer, body, built, kLoaded, previous, time, status) != 1) {
                return false;
            }
        } else if (type >= kKflCalcResults && type <= kKflRecalcResults) {
            if (StoreKflLine(&built, type, body, static_cast<int>(offset), time, status) != 1) {
                return false;
            }
        }
        first = false;
        previous = type;
    }
    return lines.GetReadError() == 0;
}

CDataSession CRecordFileReader::GetCurrentSession() {
    const CDataSession* session = GetSessionCount() > 0 ? Current() : nullptr;
    if (session != nullptr && m_mode == kLoaded) {
        ShowSessionPoints(m_currentSession);
    }
    return session != nullptr ? *session : CDataSession(0);
}

int CRecordFileReader::SetCurrentSessionIndex(int index) {
    if (index < 0 || index >= kMaxSessions) {
        return 0;
    }
    m_currentSession = index;
    return 1;
}

int CRecordFileReader::SetMode(int mode, int singleSession) {
    if (mode < kIdle || mode > kCheck) {
        SetStatus(kStatusInvalidAction);
        return 0;
    }
    if (m_mode == kIdle) {
        m_mode = mode;
        m_singleSessionWalk = 0;
        return 1;
    }
    int single = 0;
    if (m_mode == kLoaded && (mode == kIdle || mode == kRecalculationWalk)) {
        single = 0;
    } else if (m_mode == kLoaded && mode == kExportWalk) {
        single = singleSession;
    } else if ((m_mode == kExportWalk || m_mode == kRecalculationWalk || m_mode == kCheck) &&
               mode == kLoaded) {
        single = 0;
    } else {
        SetStatus(kStatusInvalidAction);
        return 0;
    }
    ClearLineOrder();
    m_trtBlockCounter = 0;
    m_responseCounter = 0;
    m_singleSessionWalk = single;
    m_mode = mode;
    if (IsWalk(mode) == 1) {
        // A walk holds the points of the session it is in, no others.
        FreeShownPoints();
    }
    return 1;
}

int CRecordFileReader::EndMode(int mode) {
    if ((mode != kExportWalk && mode != kRecalculationWalk) || mode != m_mode) {
        SetStatus(kStatusInvalidAction);
        return 0;
    }
    m_mode = kLoaded;
    m_currentSession = 0;
    m_trtBlockCounter = 0;
    m_responseCounter = 0;
    m_singleSessionWalk = 0;
    int result = 1;
    for (auto& session : m_sessions) {
        if (session && session->EndPass() != 1) {
            result = 0;
        }
    }
    return result;
}

void CRecordFileReader::AddRecalculatedPoint(const CRecalLine* recalculatedLine, int fileType,
                                             int recalculated, const FluorSystemTime& dateTime) {
    CDataSession* session = GetSessionCount() > 0 ? Current() : nullptr;
    if (session != nullptr) {
        session->AddRecalculatedPoint(recalculatedLine, fileType, recalculated, dateTime);
    }
}

void CRecordFileReader::AddRecalculatedPoints(std::span<const GraphPoint> points) {
    if (CDataSession* session = GetSessionCount() > 0 ? Current() : nullptr) {
        session->AddRecalculatedPoints(points);
    }
}

int CRecordFileReader::CheckDumpComplete(int ask) {
    return m_dumpEnd.CheckComplete(ask, m_host);
}

std::string CRecordFileReader::GetSessionListText(int index) const {
    if (index < 0 || index >= GetSessionCount() || !m_sessions[static_cast<size_t>(index)]) {
        return "Error";
    }
    const CDataSession& session = *m_sessions[static_cast<size_t>(index)];
    return platform::Format("%s [%4d Recs.]",
                            session.Header().SessionTime().FormatTime(0, 0).c_str(),
                            session.GetRecordCount());
}

int CRecordFileReader::HasRecalculableSession() const {
    for (int i = 0; i < GetSessionCount(); ++i) {
        const auto& session = m_sessions[static_cast<size_t>(i)];
        if (session && session->IsRecalculable() == 1) {
            return 1;
        }
    }
    return 0;
}

int CRecordFileReader::HasRecords() const {
    for (int i = 0; i < GetSessionCount(); ++i) {
        const auto& session = m_sessions[static_cast<size_t>(i)];
        if (session && session->GetRecordCount() > 0) {
            return 1;
        }
    }
    return 0;
}

int CRecordFileReader::GetTotalRecordCount() const {
    int total = 0;
    for (const auto& session : m_sessions) {
        if (session) {
            total += session->GetRecordCount();
        }
    }
    return total;
}

// --- Line-order rules ------------------------------------------------------

int CRecordFileReader::IsOrderAt(int n) const {
    if (n < 0 || n > 7) {
        return 0;
    }
    for (int i = 0; i < n; ++i) {
        if (m_lineOrder[static_cast<size_t>(i)] == 0) {
            return 0;
        }
    }
    for (int i = n + 1; i < kSlotCount; ++i) {
        if (m_lineOrder[static_cast<size_t>(i)] != 0) {
            return 0;
        }
    }
    return 1;
}

int CRecordFileReader::GetHeaderSlotCount() const {
    switch (m_fileType) {
        case kData:
        case kRecalculated:
            return 7;
        case kDump:
            return 4;
        case kClosedSystem:
            return 5;
        default:
            return -1;
    }
}

int CRecordFileReader::IsLineAllowed(int lineType) const {
    const int prev = m_previousLineType;
    if (lineType == kHeader) {
        return (SlotIs(0, 20) == 1 || IsOrderAt(1) == 1) &&
                       (prev == kSessionTime || (prev == kNewSession && m_fileType != kDump))
                   ? 1
                   : 0;
    }
    if (IsFileType(kData, kRecalculated) == 1) {
        // Each term adds the next slot of the header to the ones before.
        auto upTo = [&](int last) {
            static const int kMarks[] = {20, 4, 5, 70, 71, 7, 100};
            for (int i = 0; i <= last; ++i) {
                if (SlotIs(i, kMarks[i]) == 1) {
                    return true;
                }
            }
            return IsOrderAt(last + 1) == 1;
        };
        switch (lineType) {
            case kGeneral:
                return upTo(1) && prev == kHeader ? 1 : 0;
            case kProbeInfoGeneral:
                return upTo(2) && prev == kGeneral ? 1 : 0;
            case kProbeInfoVars:
                return upTo(3) && prev == kProbeInfoGeneral ? 1 : 0;
            case kRecording:
                return upTo(4) ? 1 : 0;
            case DataLineType::kCurrentData:
                return upTo(5) ? 1 : 0;
            case kColumnsData:
                return upTo(5) || SlotIs(6, 100) == 1 ? 1 : 0;
            default:
                return 0;
        }
    }
    if (m_fileType == kDump) {
        switch (lineType) {
            case kSystemSettingsDump:
                return SlotIs(2, 0) || IsOrderAt(2) || prev == kHeader ? 1 : 0;
            case DataLineType::kDataDump:
                return SlotIs(2, 61) || SlotIs(3, 0) || IsOrderAt(3) || prev == kSystemSettingsDump
                           ? 1
                           : 0;
            case kColumnsDump:
                return SlotIs(2, 61) || SlotIs(3, 102) || SlotIs(4, 2002) || IsOrderAt(4) ||
                               prev == DataLineType::kDataDump
                           ? 1
                           : 0;
            default:
                return 0;
        }
    }
    if (m_fileType == kClosedSystem) {
        switch (lineType) {
            case kGeneral:
                return SlotIs(2, 0) || IsOrderAt(2) || prev == kHeader ? 1 : 0;
            case kClosedSystemInfo:
                return SlotIs(2, 5) || SlotIs(3, 0) || IsOrderAt(3) || prev == kGeneral ? 1 : 0;
            case kClosedSystemMeasurement:
                return SlotIs(2, 5) || SlotIs(3, 2300) || SlotIs(4, 0) || IsOrderAt(4) ||
                               prev == kClosedSystemInfo
                           ? 1
                           : 0;
            case kColumnsClosedSystem:
                return SlotIs(2, 5) || SlotIs(3, 2300) || SlotIs(4, 103) || SlotIs(5, 0) ||
                               IsOrderAt(5) || prev == kClosedSystemMeasurement
                           ? 1
                           : 0;
            default:
                return 0;
        }
    }
    return 0;
}

int CRecordFileReader::IsColumnLineAllowed(int lineType) const {
    if (SlotIs(0, 20) == 0 && SlotIs(1, 4) == 0) {
        return 0;
    }
    if (IsFileType(kData, kRecalculated) == 1) {
        if (!(SlotIs(2, 5) || SlotIs(3, 70) || SlotIs(4, 71) || SlotIs(5, 7))) {
            return 0;
        }
        return lineType == kColumnsData && (SlotIs(6, 100) || SlotIs(7, 0) || IsOrderAt(7)) ? 1 : 0;
    }
    if (m_fileType == kDump) {
        if (SlotIs(2, 61) == 0) {
            return 0;
        }
        return lineType == kColumnsDump && (SlotIs(3, 102) || SlotIs(7, 0) || IsOrderAt(7)) ? 1 : 0;
    }
    if (m_fileType == kClosedSystem) {
        if (!(SlotIs(2, 5) || SlotIs(3, 2300))) {
            return 0;
        }
        return lineType == kColumnsClosedSystem && (SlotIs(4, 103) || SlotIs(5, 0) || IsOrderAt(5))
                   ? 1
                   : 0;
    }
    return 0;
}

int CRecordFileReader::CheckAddOnLine(int lineType) {
    if (IsFileType(kData, kRecalculated) == 0) {
        return Fail(kStatusLineTypeInvalid, lineType);
    }
    if (m_addOnFlag != 1) {
        return Fail(kStatusProgramming, lineType);
    }
    return 1;
}

// --- Store handlers --------------------------------------------------------

int CRecordFileReader::Store(int lineType, int mode, uint32_t offset, FluorSystemTime* dateTime) {
    const int position = static_cast<int>(offset);
    switch (lineType) {
        case kFileHead:
        case kRecordingReset:
        case kKflAdapt:
            // Nothing to keep; the previous line type stays as it was.
            return 1;
        case kSessionTime:
        case kNewSession:
            return StoreSessionTime(lineType, mode, offset);
        case kHeader:
        case kGeneral:
        case kRecording:
        case kProbeInfoGeneral:
        case kProbeInfoVars:
        case kClosedSystemInfo:
            return StoreHeaderLine(lineType, mode, position);
        case kComment:
        case kResponseControl:
        case kSteadyPn:
        case kSystemSettings:
        case kControlB2:
        case kControlB4:
        case kClosedSystemSettings:
        case kKeyPress:
        case kReceived:
        case kRecalVars:
            return StoreSessionLine(lineType, mode, position);
        case kResponseDetails:
        case kResponseLevel:
        case kTreatment:
        case kTrtBlock:
        case kTrtBlockInfo:
        case kBatchResponseDetails:
        case kBatchResponseLevel:
            return StoreStructureLine(lineType, mode, position);
        case DataLineType::kCurrentData:
        case DataLineType::kDataDump:
        case kClosedSystemMeasurement:
            return StoreSection(lineType);
        case kColumnsData:
        case kColumnsClosedSystem:
        case kColumnsDump:
            return StoreColumns(lineType);
        case kDataLine:
            return StoreDataLine(mode, dateTime);
        case kAddOn:
        case kKflInfo:
        case kKflSettings:
        case kAddOnPhase:
        case kKflCalcResults:
        case kKflCalcParam:
        case kKflPreDataSet:
        case kKflPreData:
        case kKflDataSet:
        case kKflData:
        case kKflPostDataSet:
        case kKflPostData:
        case kKflRecalcResults:
            return StoreAddOnLine(lineType, mode, position, dateTime);
        default:
            return Fail(kStatusLineTypeInvalid, lineType);
    }
}

int CRecordFileReader::StoreSessionTime(int lineType, int mode, uint32_t offset) {
    const int advance = mode == kExportWalk && m_singleSessionWalk != 0 ? 0 : 1;
    bool placed = false;
    if (mode == kLoaded) {
        placed = lineType == kSessionTime
                     ? IsOrderAt(0) == 1 && m_sessionCount == 0
                     : IsOrderAt(GetHeaderSlotCount()) == 1 && m_sessionCount >= 1;
    } else if (IsWalk(mode) == 1) {
        placed = lineType == kSessionTime
                     ? (IsOrderAt(0) == 1 || advance == 0) && m_currentSession == 0
                     : (IsOrderAt(GetHeaderSlotCount()) == 1 || advance == 0) &&
                           m_currentSession >= 0 && m_currentSession < m_sessionCount;
    } else {
        return Fail(kStatusInvalidAction, lineType);
    }
    if (!placed) {
        return Fail(kStatusInvalidOrder, lineType);
    }
    ClearLineOrder();
    CSessionTimeItem item;
    const int parsed = ParseInto(item, m_body, lineType, static_cast<int>(offset));
    if (parsed != 1) {
        CopyStatus(item);
        return parsed;
    }
    if (lineType == kSessionTime) {
        if (mode == kLoaded) {
            FreeSessions(0);
        }
        if (advance == 1) {
            m_currentSession = 0;
        }
    } else {
        if (m_fileType == kDump) {
            return Fail(kStatusLineTypeInvalid, kNewSession);
        }
        if (m_currentSession + 1 >= kMaxSessions) {
            return Fail(kStatusTooManySessions, kNewSession);
        }
        if (advance == 1 && mode == kRecalculationWalk) {
            // The run shows the graph of the session it is in; the points of
            // the one it leaves would only make memory grow with the file.
            // The next session fills the same storage again.
            const auto& next = m_sessions[static_cast<size_t>(m_currentSession + 1)];
            if (CDataSession* left = Current(); left != nullptr && next) {
                left->PassRecalculatedStorage(*next);
            } else if (left != nullptr) {
                left->FreeRecalculatedPoints();
            }
            FreeShownPoints();
        }
        if (advance == 1) {
            ++m_currentSession;
        }
    }
    if (mode == kLoaded) {
        ++m_sessionCount;
        auto session = std::make_unique<CDataSession>(m_currentSession);
        if (m_probe) {
            session->SetMemoryProbe(m_probe);
        }
        session->DeferMeasuredPoints();
        m_sessions[static_cast<size_t>(m_currentSession)] = std::move(session);
    }
    CDataSession* session = Current();
    if (session == nullptr || m_currentSession >= m_sessionCount) {
        // A walk that finds more sessions than were loaded.
        return Fail(kStatusFileChanged, lineType);
    }
    Slot(0, 20);
    if (mode == kLoaded) {
        session->MutableHeader().SetSessionTime(item);
        session->SetFileOffset(&offset);
    } else if (advance == 1 && !item.IsEqual(session->Header().SessionTime())) {
        return Fail(kStatusFileChanged, lineType);
    }
    session->RestartPass(1);
    session->SetHeaderClosed(0);
    m_trtBlockCounter = 0;
    // Records carry no year: theirs is the session's, from January on the next.
    m_tokenizer.SetStartYear(item);
    return Succeed(item.GetLineType());
}

int CRecordFileReader::StoreHeaderLine(int lineType, int mode, int offset) {
    if (lineType == kHeader) {
        if (IsLineAllowed(kHeader) == 0) {
            return Fail(kStatusInvalidRange, kHeader);
        }
        Slot(1, 4);
        return Succeed(kHeader);
    }
    const bool closedSystem = lineType == kClosedSystemInfo;
    if (closedSystem ? m_fileType != kClosedSystem
                     : (lineType == kGeneral ? IsFileType(kData, kRecalculated, kClosedSystem)
                                             : IsFileType(kData, kRecalculated)) == 0) {
        return Fail(kStatusLineTypeInvalid, lineType);
    }
    CDataSession* session = Current();
    auto store = [&](auto& item, int slot, auto keep, auto same) {
        const int parsed = ParseInto(item, m_body, lineType, offset);
        if (parsed != 1) {
            CopyStatus(item);
            return parsed;
        }
        if (session == nullptr) {
            return Fail(kStatusInvalidRange, lineType);
        }
        if (closedSystem && (session->IsHeaderClosed() == 1 || session->IsDataStarted() == 1)) {
            return Fail(kStatusInvalidRange, lineType);
        }
        if (IsLineAllowed(lineType) == 0) {
            return Fail(kStatusInvalidRange, lineType);
        }
        Slot(slot, lineType);
        if (mode == kLoaded) {
            keep(session->MutableHeader(), item);
        } else if (mode == kExportWalk || (mode == kRecalculationWalk && !closedSystem)) {
            if (!same(session->Header(), item)) {
                return Fail(kStatusFileChanged, lineType);
            }
        } else {
            return Fail(kStatusInvalidAction, lineType);
        }
        return Succeed(lineType);
    };
    switch (lineType) {
        case kGeneral: {
            CGeneralItem item;
            return store(
                item, 2, [](CSessionHeader& h, const CGeneralItem& i) { h.SetGeneral(i); },
                [](const CSessionHeader& h, const CGeneralItem& i) {
                    return h.General().IsSameUser(i) == 1;
                });
        }
        case kRecording: {
            CRecordingItem item;
            return store(
                item, 5, [](CSessionHeader& h, const CRecordingItem& i) { h.SetRecording(i); },
                [](const CSessionHeader& h, const CRecordingItem& i) {
                    return h.Recording().IsEqual(i);
                });
        }
        case kProbeInfoGeneral: {
            CProbeInfoGeneralItem item;
            return store(
                item, 3,
                [](CSessionHeader& h, const CProbeInfoGeneralItem& i) { h.SetProbeInfoGeneral(i); },
                [](const CSessionHeader& h, const CProbeInfoGeneralItem& i) {
                    return h.ProbeInfoGeneral().IsEqual(i);
                });
        }
        case kProbeInfoVars: {
            CProbeInfoVarsItem item;
            return store(
                item, 4,
                [](CSessionHeader& h, const CProbeInfoVarsItem& i) { h.SetProbeInfoVars(i); },
                [](const CSessionHeader& h, const CProbeInfoVarsItem& i) {
                    return h.ProbeInfoVars().IsEqual(i);
                });
        }
        default: {
            CClosedSystemInfoItem item;
            return store(
                item, 3,
                [](CSessionHeader& h, const CClosedSystemInfoItem& i) { h.SetClosedSystemInfo(i); },
                [](const CSessionHeader& h, const CClosedSystemInfoItem& i) {
                    return h.ClosedSystemInfo().IsEqual(i);
                });
        }
    }
}

int CRecordFileReader::StoreSessionLine(int lineType, int mode, int offset) {
    int allowed = 0;
    switch (lineType) {
        case kComment:
        case kResponseControl:
            allowed = IsFileType(kData, kRecalculated, kClosedSystem);
            break;
        case kSystemSettings:
            allowed = IsFileType(kData, kRecalculated, kDump);
            break;
        case kClosedSystemSettings:
            allowed = m_fileType == kClosedSystem ? 1 : 0;
            break;
        case kReceived:
            allowed = m_fileType == kDump ? 1 : 0;
            break;
        case kRecalVars:
            allowed = m_fileType == kRecalculated ? 1 : 0;
            break;
        default:
            allowed = IsFileType(kData, kRecalculated);
            break;
    }
    if (allowed == 0) {
        return Fail(kStatusLineTypeInvalid, lineType);
    }
    if (lineType == kReceived) {
        const int parsed = ParseInto(m_dumpEnd, m_body, lineType, offset);
        if (parsed != 1) {
            CopyStatus(m_dumpEnd);
            return parsed;
        }
        return Succeed(kReceived);
    }
    CDataSession* session = Current();
    // Every other line belongs to a session; before the first one it is out
    // of its place.
    auto parse = [&](auto& item, int type) {
        const int parsed = ParseInto(item, m_body, type, offset);
        if (parsed != 1) {
            CopyStatus(item);
            return parsed;
        }
        return session == nullptr ? Fail(kStatusInvalidRange, lineType) : 1;
    };
    const bool walk = IsWalk(mode) == 1;
    switch (lineType) {
        case kComment: {
            CCommentItem item;
            if (const int r = parse(item, kComment); r != 1) {
                return r;
            }
            if (mode != kLoaded && !walk) {
                return Fail(kStatusInvalidAction, lineType);
            }
            if (session->IsHeaderClosed() == 1) {
                session->SetComment(item);
            } else if (mode == kLoaded) {
                if (session->Header().Comment().IsPresent() == 1) {
                    return Fail(kStatusInvalidRange, lineType);
                }
                session->MutableHeader().SetComment(item);
            } else if (!session->Header().Comment().IsSameText(item)) {
                return Fail(kStatusFileChanged, lineType);
            }
            break;
        }
        case kResponseControl: {
            CResponseControlItem item;
            if (const int r = parse(item, lineType); r != 1) {
                return r;
            }
            session->SetResponseControl(item);
            break;
        }
        case kSteadyPn: {
            CSteadyPnItem item;
            if (const int r = parse(item, lineType); r != 1) {
                return r;
            }
            session->SetSteadyPn(item);
            break;
        }
        case kSystemSettings: {
            const int type = m_fileType == kDump ? kSystemSettingsDump : kSystemSettings;
            CSystemSettingsItem item;
            if (const int r = parse(item, type); r != 1) {
                return r;
            }
            if (type == kSystemSettingsDump) {
                if (IsLineAllowed(kSystemSettingsDump) == 0) {
                    return Fail(kStatusInvalidRange, type);
                }
                Slot(2, kSystemSettingsDump);
                if (mode == kLoaded) {
                    session->MutableHeader().SetSystemSettings(item);
                } else if (mode == kExportWalk) {
                    if (!session->Header().SystemSettings().IsEqual(item)) {
                        return Fail(kStatusFileChanged, type);
                    }
                } else {
                    return Fail(kStatusInvalidAction, type);
                }
                return Succeed(kSystemSettingsDump);
            }
            if (session->IsHeaderClosed() == 0) {
                return Fail(kStatusInvalidRange, type);
            }
            if (mode == kLoaded) {
                session->AddSystemSettings(item);
            } else if (walk) {
                if (session->MatchSystemSettings(item) == 0) {
                    return Fail(kStatusFileChanged, type);
                }
            } else {
                return Fail(kStatusInvalidAction, type);
            }
            break;
        }
        case kControlB2: {
            CControlB2Item item;
            if (const int r = parse(item, lineType); r != 1) {
                return r;
            }
            if (mode == kLoaded) {
                // The first of a session is the one the session keeps.
                if (session->GetControlB2().IsPresent() == 0) {
                    session->SetControlB2(item);
                    session->MutableHeader().SetControlB2(item);
                }
            } else if (walk) {
                session->SetControlB2(item);
            } else {
                return Fail(kStatusInvalidAction, lineType);
            }
            break;
        }
        case kControlB4: {
            CControlB4Item item;
            if (const int r = parse(item, lineType); r != 1) {
                return r;
            }
            if (mode == kLoaded) {
                if (session->Header().ControlB4().IsPresent() == 0) {
                    session->MutableHeader().SetControlB4(item);
                }
                session->SetControlB4(item);
            } else if (walk) {
                session->SetControlB4(item);
            } else {
                return Fail(kStatusInvalidAction, lineType);
            }
            break;
        }
        case kClosedSystemSettings: {
            CClosedSystemSettingsItem item;
            if (const int r = parse(item, lineType); r != 1) {
                return r;
            }
            session->SetClosedSystemSettings(item);
            break;
        }
        case kKeyPress: {
            CKeyPressItem item;
            if (const int r = parse(item, lineType); r != 1) {
                return r;
            }
            break;
        }
        default: {  // kRecalVars
            CRecalVarsItem item;
            if (const int r = parse(item, lineType); r != 1) {
                return r;
            }
            if (mode == kLoaded) {
                if (session->GetRecalcVars().IsPresent() == 0) {
                    session->SetRecalcVars(item);
                }
            } else if (mode == kExportWalk) {
                session->SetRecalcVars(item);
            } else {
                return Fail(kStatusInvalidAction, lineType);
            }
            break;
        }
    }
    return Succeed(lineType);
}

int CRecordFileReader::StoreStructureLine(int lineType, int mode, int offset) {
    const bool anyRecording =
        lineType == kTreatment || lineType == kTrtBlock || lineType == kTrtBlockInfo;
    if ((anyRecording ? IsFileType(kData, kRecalculated, kClosedSystem)
                      : IsFileType(kData, kRecalculated)) == 0) {
        return Fail(kStatusLineTypeInvalid, lineType);
    }
    CDataSession* session = Current();
    auto parse = [&](auto& item) {
        const int parsed = ParseInto(item, m_body, lineType, offset);
        if (parsed != 1) {
            CopyStatus(item);
            return parsed;
        }
        return session == nullptr ? Fail(kStatusInvalidRange, lineType) : 1;
    };
    const bool walk = IsWalk(mode) == 1;
    if (mode != kLoaded && !walk) {
        return Fail(kStatusInvalidAction, lineType);
    }
    const bool stepping = walk && m_singleSessionWalk == 0;
    auto refused = [&](int result) {
        return result == 0 ? Fail(kStatusInvalidBlock, lineType) : Succeed(lineType);
    };
    switch (lineType) {
        case kResponseDetails: {
            CResponseDetailsItem item;
            if (const int r = parse(item); r != 1) {
                return r;
            }
            ++m_responseCounter;
            return walk ? Succeed(lineType)
                        : refused(session->AddResponseBlock(item, m_responseCounter));
        }
        case kResponseLevel: {
            CResponseLevelItem item;
            if (const int r = parse(item); r != 1) {
                return r;
            }
            const int type = session->GetRecordingType();
            if (type != CDataSession::kRecordingResponse && type != CDataSession::kRecordingBatch) {
                return Fail(kStatusWrongRecordingType, lineType);
            }
            if (!walk) {
                return refused(session->AddResponseLevel(item, m_responseCounter));
            }
            return stepping ? refused(session->NextResponseLevel(item, m_responseCounter))
                            : Succeed(lineType);
        }
        case kTreatment: {
            RepeatedTreatment item;
            if (m_treatmentKept && m_body == m_treatmentText) {
                item.TakeParse(m_treatment, offset);
            } else {
                const int parsed = ParseInto(item, m_body, lineType, offset);
                if (parsed != 1) {
                    CopyStatus(item);
                    return parsed;
                }
                m_treatmentKept = false;
                try {
                    m_treatmentText = m_body;
                    m_treatment = item;
                    m_treatmentKept = true;
                } catch (const std::bad_alloc&) {
                    // Parsed again next time.
                }
            }
            if (session == nullptr) {
                return Fail(kStatusInvalidRange, lineType);
            }
            if (session->IsHeaderClosed() == 0) {
                return Fail(kStatusInvalidRange, lineType);
            }
            if (!walk) {
                return refused(session->SelectTreatment(item));
            }
            if (!stepping || session->GetCurrentTreatment().IsEqual(item)) {
                return Succeed(lineType);
            }
            return refused(session->SelectTreatment(item));
        }
        case kTrtBlock: {
            CTrtBlockItem item;
            if (const int r = parse(item); r != 1) {
                return r;
            }
            ++m_trtBlockCounter;
            return walk ? Succeed(lineType)
                        : refused(session->AddTrtBlock(item, m_trtBlockCounter));
        }
        case kTrtBlockInfo: {
            CTrtBlockInfoItem item;
            if (const int r = parse(item); r != 1) {
                return r;
            }
            if (walk) {
                return Succeed(lineType);
            }
            // Files of head 1.0 wrote treatments without their block.
            if (GetHeadValue(0) == 1 && GetHeadValue(1) == 0 &&
                session->GetRecordingType() != CDataSession::kRecordingBatch &&
                m_previousLineType != kTrtBlockInfo && m_previousLineType != kTrtBlock) {
                ++m_trtBlockCounter;
                CTrtBlockItem block;
                block.Parse(std::to_string(item.GetBlockNumber()) +
                                "\tAutoFixed Treatment\tAutoFixed Treatment Description",
                            kTrtBlock, nullptr);
                if (session->AddTrtBlock(block, m_trtBlockCounter) == 0) {
                    return Fail(kStatusInvalidBlock, lineType);
                }
            }
            return refused(session->AddTrtBlockInfo(item, m_trtBlockCounter));
        }
        case kBatchResponseDetails: {
            CBatchResponseDetailsItem item;
            if (const int r = parse(item); r != 1) {
                return r;
            }
            if (!walk) {
                return refused(session->SetBatchResponseDetails(item));
            }
            return stepping ? refused(session->RewindBatchResponse()) : Succeed(lineType);
        }
        default: {  // kBatchResponseLevel
            CBatchResponseLevelItem item;
            if (const int r = parse(item); r != 1) {
                return r;
            }
            if (!walk) {
                return refused(session->AddBatchLevel(item));
            }
            return stepping ? refused(session->SelectBatchLevel(item)) : Succeed(lineType);
        }
    }
}

int CRecordFileReader::StoreSection(int lineType) {
    CDataSession* session = Current();
    if (session == nullptr || session->IsHeaderClosed() == 1 || session->IsDataStarted() == 1) {
        return Fail(kStatusInvalidRange, lineType);
    }
    struct Section {
        int type, fileType, slot, kind;
    };
    static const Section kSections[] = {
        {DataLineType::kCurrentData, kData, 6, CDataSession::kSectionData},
        {DataLineType::kDataDump, kDump, 3, CDataSession::kSectionDump},
        {kClosedSystemMeasurement, kClosedSystem, 4, CDataSession::kSectionClosedSystem},
    };
    for (const Section& s : kSections) {
        if (s.type != lineType) {
            continue;
        }
        const bool fits =
            m_fileType == s.fileType || (s.fileType == kData && m_fileType == kRecalculated);
        if (!fits) {
            return Fail(kStatusLineTypeInvalid, lineType);
        }
        if (IsLineAllowed(lineType) == 0) {
            return Fail(kStatusInvalidRange, lineType);
        }
        Slot(s.slot, lineType);
        session->SetSectionKind(s.kind);
        return Succeed(lineType);
    }
    return Fail(kStatusLineTypeInvalid, lineType);
}

int CRecordFileReader::StoreColumns(int lineType) {
    CDataSession* session = Current();
    if (session == nullptr || session->IsHeaderClosed() == 1 || session->IsDataStarted() == 1) {
        return Fail(kStatusInvalidRange, lineType);
    }
    struct Columns {
        int type, section, slot, kind;
    };
    static const Columns kColumns[] = {
        {kColumnsData, DataLineType::kCurrentData, 7, CDataSession::kSectionData},
        {kColumnsClosedSystem, kClosedSystemMeasurement, 5, CDataSession::kSectionClosedSystem},
        {kColumnsDump, DataLineType::kDataDump, 4, CDataSession::kSectionDump},
    };
    const Columns* c = nullptr;
    for (const Columns& entry : kColumns) {
        if (entry.type == lineType) {
            c = &entry;
        }
    }
    const bool fits = lineType == kColumnsData           ? IsFileType(kData, kRecalculated) == 1
                      : lineType == kColumnsClosedSystem ? m_fileType == kClosedSystem
                                                         : m_fileType == kDump;
    if (c == nullptr || !fits) {
        return Fail(kStatusLineTypeInvalid, lineType);
    }
    if (IsLineAllowed(lineType) == 0 || m_previousLineType != c->section) {
        return Fail(kStatusInvalidRange, lineType);
    }
    if (session->GetSectionKind() != c->kind) {
        return Fail(kStatusInvalidBlock, lineType);
    }
    Slot(c->slot, lineType);
    if (IsColumnLineAllowed(lineType) == 0) {
        return Fail(kStatusInvalidRange, lineType);
    }
    session->RestartPass(0);
    // Loading made the last entry of each treatment block current; records
    // met before a treatment line are counted where a later pass counts
    // them.
    session->RewindTrtBlocks();
    session->SetHeaderClosed(1);
    return Succeed(lineType);
}

int CRecordFileReader::StoreDataLine(int mode, FluorSystemTime* dateTime) {
    CDataSession* session = Current();
    if (session == nullptr) {
        return Fail(kStatusInvalidOrder, kDataLine);
    }
    if (session->GetPassRecordCount() == 0) {
        int order = 0;
        if (IsFileType(kData, kRecalculated) == 1) {
            order = IsOrderAt(7);
        } else if (m_fileType == kDump) {
            order = IsOrderAt(4);
        } else if (m_fileType == kClosedSystem) {
            order = IsOrderAt(5);
        } else {
            return Fail(kStatusLineTypeInvalid, kDataLine);
        }
        if (order == 0) {
            return Fail(kStatusInvalidOrder, kDataLine);
        }
    }
    SetLineType(kDataLine);
    FluorSystemTime local{};
    FluorSystemTime& time = dateTime != nullptr ? *dateTime : local;
    const int taken =
        TakeRecord(m_tokenizer, m_lineBody, *session, mode, m_previousLineType, time, *this);
    if (taken != 1) {
        return taken;
    }
    if (mode != kLoaded && mode != kRecalculationWalk && mode != kExportWalk) {
        return Fail(kStatusInvalidAction, kDataLine);
    }
    return Succeed(kDataLine);
}

int CRecordFileReader::CutRecord(CDataLine& tokenizer, std::string_view body,
                                 FluorSystemTime* time) const {
    return CheckCut(tokenizer, tokenizer.TokenizeInPlace(body, m_fileType), time);
}

int CRecordFileReader::CutFailure(const CDataLine& tokenizer) {
    const int code = tokenizer.GetStatusCode();
    return code == 1 ? kStatusInvalidRange : code;
}

int CRecordFileReader::TakeRecord(CDataLine& tokenizer, std::string_view body,
                                  CDataSession& session, int mode, int prevType,
                                  FluorSystemTime& time, CDataStatus& status) const {
    const int cut = CutRecord(tokenizer, body, &time);
    if (cut != 1) {
        status.CopyStatus(tokenizer);
        return cut;
    }
    if (tokenizer.IsCuvetteLine() == 1 && session.IsRecalculable() == 0) {
        session.SetRecalculable(1);
    }
    if (mode == kLoaded) {
        session.AddRecord(kLoaded, prevType, &tokenizer, m_fileType, time);
    } else if (mode == kRecalculationWalk) {
        session.AddRecord(kRecalculationWalk, prevType, nullptr, m_fileType, time);
    }
    return 1;
}

// --- Data runs -------------------------------------------------------------

namespace {

// The CRs of a stretch of text, in order, found 64 bytes at a time: a run's
// lines are short, and a search per line costs more than the bytes. With
// tabs, the TABs of each line are found from the same bytes.
template <bool kWithTabs>
class CrFinder {
public:
    // The CRs of data[from, size).
    CrFinder(const char* data, size_t size, size_t from)
        : m_data(data),
          m_size(size),
          m_wholeBlocksEnd(size >= kBlock ? size - kBlock + 1 : 0),
          m_block(from) {
        if (m_block < m_wholeBlocksEnd) {
            LookWhole();
        } else {
            LookLast();
        }
    }

    // The next CR, or the size when there is none. Asked again only after
    // a CR LF: the LF is neither CR nor TAB, so what is still held is what
    // follows it. With tabs, tabs gets the TABs from lineStart (where the
    // line the CR ends starts) to the CR.
    size_t Next(size_t lineStart, bytebits::LineTabs* tabs = nullptr) {
        if constexpr (kWithTabs) {
            tabs->Clear();
        }
        while (m_crs == 0) {
            if constexpr (kWithTabs) {
                tabs->Add(m_tabs, m_block - lineStart);
            }
            m_block += kBlock;
            if (m_block < m_wholeBlocksEnd) [[likely]] {
                LookWhole();
            } else if (m_block < m_size) {
                LookLast();
            } else {
                return m_size;
            }
        }
        const auto bit = static_cast<size_t>(std::countr_zero(m_crs));
        m_crs &= m_crs - 1;
        if constexpr (kWithTabs) {
            tabs->Add(m_tabs & ((uint64_t{1} << bit) - 1), m_block - lineStart);
            m_tabs &= ~uint64_t{1} << bit;
        }
        return m_block + bit;
    }

private:
    static constexpr size_t kBlock = 64;
    static constexpr size_t kPrefetchAhead = 1024;

    // The CRs (and TABs) of the block at m_block, 64 bytes there. Nothing
    // is called here, so that the walk's state stays in registers.
    void LookWhole() {
        const char* text = m_data + m_block;
        // The bytes were just read on another processor: asking for those
        // a little further on now hides the wait for them. Asking past the
        // end does no harm (the address is only a hint, never read).
        __builtin_prefetch(
            reinterpret_cast<const void*>(reinterpret_cast<uintptr_t>(text) + kPrefetchAhead));
        if constexpr (kWithTabs) {
            bytebits::MatchBits64(text, '\r', '\t', m_crs, m_tabs);
        } else {
            m_crs = CrBits(text);
        }
    }
    // The same for the block of fewer than 64 bytes at the end: found in
    // the 64 bytes that end where it ends, those before it left out, when
    // the text is that long.
    void LookLast() {
        const size_t left = m_size - m_block;
        if (m_size < kBlock) {
            m_crs = 0;
            m_tabs = 0;
            for (size_t i = 0; i < left; ++i) {
                m_crs |= static_cast<uint64_t>(m_data[m_block + i] == '\r' ? 1 : 0) << i;
                m_tabs |= static_cast<uint64_t>(m_data[m_block + i] == '\t' ? 1 : 0) << i;
            }
            return;
        }
        const char* text = m_data + m_size - kBlock;
        if constexpr (kWithTabs) {
            bytebits::MatchBits64(text, '\r', '\t', m_crs, m_tabs);
            m_tabs >>= kBlock - left;
        } else {
            m_crs = CrBits(text);
        }
        m_crs >>= kBlock - left;
    }

    // The CRs of 64 bytes: each 16 looked at in turn, with no loop.
    static uint64_t CrBits(const char* text) {
#if defined(__SSE2__)
        const __m128i cr = _mm_set1_epi8('\r');
        const auto bits = [&](size_t at) __attribute__((always_inline)) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + at));
            return static_cast<uint64_t>(
                static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, cr))));
        };
        return bits(0) | bits(16) << 16 | bits(32) << 32 | bits(48) << 48;
#else
        return bytebits::MatchBits(text, kBlock, '\r');
#endif
    }

    const char* m_data;
    size_t m_size;
    // Blocks that start before this one hold 64 bytes.
    size_t m_wholeBlocksEnd;
    // The block of 64 bytes whose CRs (and TABs) not yet given m_crs (and
    // m_tabs) hold.
    size_t m_block;
    uint64_t m_crs = 0;
    uint64_t m_tabs = 0;
};

// Whether the month field (the monthSlot-th) of a data line is month in
// plain digits (1 to 12, one or two digits, a TAB after it).
bool SameMonth(std::string_view line, int monthSlot, int month) {
    if (month < 1 || month > 12) {
        return false;
    }
    size_t at = 0;
    if (monthSlot == 1) {
        at = line.find('\t');
        if (at == std::string_view::npos) {
            return false;
        }
        ++at;
    }
    const char tens = static_cast<char>('0' + month / 10);
    const char ones = static_cast<char>('0' + month % 10);
    if (month < 10) {
        return line.size() > at + 1 && line[at] == ones && line[at + 1] == '\t';
    }
    return line.size() > at + 2 && line[at] == tens && line[at + 1] == ones && line[at + 2] == '\t';
}

// SameMonth for a line whose month is its first field, as one compare of
// the line's first four bytes: the month's digits and its TAB under a mask.
// Made once per month, not once per record.
class MonthStart {
public:
    explicit MonthStart(int month) {
        if (month < 1 || month > 12) {
            return;  // no line matches
        }
        const auto byte = [](int shift, char c) {
            return static_cast<uint32_t>(static_cast<unsigned char>(c)) << shift;
        };
        if (month < 10) {
            m_bytes = byte(0, static_cast<char>('0' + month)) | byte(8, '\t');
            m_mask = 0xFFFF;
        } else {
            m_bytes = byte(0, static_cast<char>('0' + month / 10)) |
                      byte(8, static_cast<char>('0' + month % 10)) | byte(16, '\t');
            m_mask = 0xFFFFFF;
        }
    }
    // SameMonth(line, 0, month) for a line of two bytes or more that starts
    // at text, four bytes readable there.
    bool Starts(const char* text) const {
        uint32_t word = 0;
        std::memcpy(&word, text, sizeof word);
        return (word & m_mask) == m_bytes;
    }

private:
    uint32_t m_bytes = 1;  // never a masked word: no bits outside the mask
    uint32_t m_mask = 0;
};

// The lines of a run found from its bytes, up to the first that is no
// record of it or that stopBefore refuses: where the walk stands, and the
// year and month after the lines. Kept apart from the reader so that it
// stays in registers.
struct RunScan {
    size_t at;
    size_t lastStart;
    uint32_t lines;
    int year;
    int lastMonth;

    template <bool kWithTabs>
    void Lines(const char* data, size_t limit, int fileType,
               const CRecordFileReader::RunStop* stopBefore) {
        if (fileType == kDump) {
            Lines<kWithTabs, 1>(data, limit, fileType, stopBefore);
        } else {
            Lines<kWithTabs, 0>(data, limit, fileType, stopBefore);
        }
    }

    template <bool kWithTabs, int kMonthSlot>
    void Lines(const char* data, size_t limit, int fileType,
               const CRecordFileReader::RunStop* stopBefore) {
        size_t at = this->at;
        size_t lastStart = this->lastStart;
        uint32_t lines = this->lines;
        int year = this->year;
        int lastMonth = this->lastMonth;
        CrFinder<kWithTabs> crs(data, limit, at);
        bytebits::LineTabs tabs;
        MonthStart monthStart(kMonthSlot == 0 ? lastMonth : 0);
        while (at < limit) {
            size_t cr = crs.Next(at, &tabs);
            if constexpr (!kWithTabs && kMonthSlot == 0) {
                // Most records are of the month of the one before, which
                // changes nothing whether or not the rest of the date is
                // valid: they are passed over here, with nothing called.
                while (cr + 1 < limit && data[cr + 1] == '\n' && cr - at >= 2 &&
                       monthStart.Starts(data + at)) {
                    lastStart = at;
                    at = cr + 2;
                    ++lines;
                    cr = crs.Next(at);
                }
                if (at >= limit) {
                    break;
                }
            }
            // No CR, or a CR without its LF, which is part of the line:
            // ReadLine finds that end.
            if (cr + 1 >= limit || data[cr + 1] != '\n') {
                break;
            }
            // A line of the month of the one before is neither empty nor
            // keyed.
            const bool sameMonth = kMonthSlot == 0 && cr - at >= 2 && monthStart.Starts(data + at);
            // A keyed line ends the run; a ';' further on makes no line at
            // all, which CheckRunLine finds.
            if (!sameMonth && (cr == at || data[at] == ';')) {
                break;
            }
            const std::string_view line(data + at, cr - at);
            if constexpr (kWithTabs) {
                if ((*stopBefore)(line, tabs)) {
                    break;
                }
            }
            if (!sameMonth && (kMonthSlot == 0 || !SameMonth(line, kMonthSlot, lastMonth))) {
                int month = 0;
                const int date = CDataLine::PeekMonth(line, fileType, month);
                if (date < 0) {
                    break;
                }
                if (date == 1) {
                    if (month < lastMonth) {
                        ++year;
                    }
                    if (month != lastMonth && kMonthSlot == 0) {
                        monthStart = MonthStart(month);
                    }
                    lastMonth = month;
                }
            }
            lastStart = at;
            at = cr + 2;
            ++lines;
        }
        this->at = at;
        this->lastStart = lastStart;
        this->lines = lines;
        this->year = year;
        this->lastMonth = lastMonth;
    }
};

}  // namespace

int CRecordFileReader::TakeDataRun(int mode, DataRun& run, size_t maxBytes,
                                   const RunStop& stopBefore, const MarkedRun& marked) {
    run = DataRun{};
    if (m_runFailed) {
        return kLineFailed;
    }
    if (mode != m_mode || (mode != kLoaded && IsWalk(mode) == 0)) {
        return 0;
    }
    // Only right after a data line that was taken: the session, its line
    // order and the previous line type are then what every record of the
    // run finds.
    CDataSession* session = GetSessionCount() > 0 ? Current() : nullptr;
    if (GetStatusCode() != 1 || GetLineType() != kDataLine || session == nullptr ||
        !session->CountsRecordsOnly(mode)) {
        return 0;
    }
    const std::string_view ahead = PeekReadAhead();
    if (ahead.empty()) {
        return 0;
    }
    const char* const data = ahead.data();
    size_t limit = std::min(ahead.size(), maxBytes);
    const int64_t start = GetReadAheadStart();
    int year = m_tokenizer.GetYear();
    int lastMonth = m_tokenizer.GetLastMonth();
    run.year = year;
    run.lastMonth = lastMonth;
    run.previousLineType = kDataLine;
    size_t at = 0;
    size_t lastStart = 0;
    uint32_t lines = 0;
    if (mode != kLoaded && (!stopBefore || marked)) {
        TakeMarkedRuns(start, data, limit, at, lastStart, lines, year, lastMonth,
                       stopBefore ? &marked : nullptr);
    }
    if (lines == 0) {
        // The TABs are found only for a stop test: the load asks for none.
        RunScan scan{at, lastStart, lines, year, lastMonth};
        if (stopBefore) {
            scan.Lines<true>(data, limit, m_fileType, &stopBefore);
        } else {
            scan.Lines<false>(data, limit, m_fileType, nullptr);
        }
        at = scan.at;
        lastStart = scan.lastStart;
        lines = scan.lines;
        year = scan.year;
        lastMonth = scan.lastMonth;
    }
    if (lines == 0) {
        return 0;
    }
    if (mode == kLoaded) {
        run.mark = m_marks.Add(CRunMarks::Mark{start,
                                               static_cast<uint32_t>(at),
                                               lines,
                                               static_cast<uint32_t>(lastStart),
                                               run.year,
                                               year,
                                               run.lastMonth,
                                               lastMonth,
                                               {}});
    }
    run.bytes = ahead.substr(0, at);
    run.chunk = HoldReadAhead();
    run.offset = static_cast<uint32_t>(start);
    run.firstLine = static_cast<uint32_t>(GetLineCount()) + 1;
    run.lines = lines;
    m_tokenizer.SetYearState(year, lastMonth);
    run.yearAfter = year;
    run.lastMonthAfter = lastMonth;
    if (m_recordsSince == 0) {
        m_recordsSince = run.firstLine;
    }
    if (mode != kExportWalk) {
        session->AddRecords(mode, kDataLine, static_cast<int>(lines));
    }
    SkipReadAhead(at, static_cast<int>(lines),
                  static_cast<uint32_t>(start) + static_cast<uint32_t>(lastStart));
    // The reader stands after the run's last line as after reading it.
    TakeAsLastLine(run.bytes.substr(lastStart, at - 2 - lastStart));
    m_body.clear();
    m_previousLineType = kDataLine;
    Succeed(kDataLine);
    return static_cast<int>(lines);
}

void CRecordFileReader::TakeMarkedRuns(int64_t start, const char* data, size_t& limit, size_t& at,
                                       size_t& lastStart, uint32_t& lines, int& year,
                                       int& lastMonth, const MarkedRun* marked) {
    for (const CRunMarks::Mark* mark = m_marks.At(start); mark != nullptr; mark = m_marks.Next()) {
        if (mark->start != start + static_cast<int64_t>(at) || mark->yearIn != year ||
            mark->monthIn != lastMonth || mark->bytes > limit - at ||
            (marked != nullptr && !(*marked)(mark->facts))) {
            break;
        }
        const size_t end = at + mark->bytes;
        // Bytes that are not the lines found at the load (a file changed
        // in place, its size and times kept) are read line by line.
        if (mark->bytes < 2 || data[end - 2] != '\r' || data[end - 1] != '\n' || data[at] == ';') {
            m_marks.Clear();
            break;
        }
        lastStart = at + mark->lastStart;
        at = end;
        lines += mark->lines;
        year = mark->yearOut;
        lastMonth = mark->monthOut;
        m_marks.CountTaken(1);
    }
    if (lines > 0) {
        return;
    }
    // Lines read one by one here end where a stretch starts or ends, so
    // that the walk takes the stretches after them whole.
    const int64_t edge = m_marks.NextEdge(start);
    if (edge > start && static_cast<uint64_t>(edge - start) < limit) {
        limit = static_cast<size_t>(edge - start);
    }
}

void CRecordFileReader::MarkRecalculable() {
    if (CDataSession* session = GetSessionCount() > 0 ? Current() : nullptr) {
        if (session->IsRecalculable() == 0) {
            session->SetRecalculable(1);
        }
    }
}

void CRecordFileReader::FailRunLine(int status, std::string_view line, uint32_t lineNumber) {
    // The records counted from that line on were not taken.
    CDataSession* session = GetSessionCount() > 0 ? Current() : nullptr;
    const auto counted = static_cast<uint32_t>(GetLineCount());
    if (session != nullptr && (m_mode == kLoaded || m_mode == kRecalculationWalk) &&
        m_recordsSince != 0 && lineNumber > m_recordsSince && lineNumber <= counted) {
        session->AddRecords(m_mode, kDataLine, -static_cast<int>(counted - lineNumber + 1));
    }
    m_runFailed = true;
    TakeAsLastLine(line);
    SetLineCount(static_cast<int>(lineNumber));
    if (status == kRunLineInvalid) {
        // As for such a line read here: no line of any type, reported at once.
        SetStatusAndType(kStatusLineNotFound, kInvalid);
        ReportError();
        return;
    }
    SetStatusAndType(status, kDataLine);
}

int CRecordFileReader::StoreAddOnLine(int lineType, int mode, int offset,
                                      FluorSystemTime* dateTime) {
    if (CheckAddOnLine(lineType) != 1) {
        return GetStatusCode();
    }
    CDataSession* session = Current();
    auto parse = [&](auto& item) {
        const int parsed = ParseInto(item, m_body, lineType, offset);
        if (parsed != 1) {
            CopyStatus(item);
            return parsed;
        }
        return session == nullptr ? Fail(kStatusInvalidRange, lineType) : 1;
    };
    if (lineType == kAddOnPhase) {
        CAddOnPhaseItem item;
        const int r = parse(item);
        return r == 1 ? Succeed(lineType) : r;
    }
    if (IsWalk(mode) == 1) {
        // Walks take these lines as they are; they were checked on loading.
        return Succeed(lineType);
    }
    if (mode != kLoaded) {
        return Fail(kStatusInvalidAction, lineType);
    }
    switch (lineType) {
        case kAddOn: {
            CAddOnItem item;
            if (const int r = parse(item); r != 1) {
                return r;
            }
            session->MutableHeader().SetAddOn(item);
            return Succeed(lineType);
        }
        case kKflInfo: {
            CKflInfoItem item;
            if (const int r = parse(item); r != 1) {
                return r;
            }
            CAddOnItem addOn = session->Header().GetAddOn();
            addOn.SetKflInfo(item);
            session->MutableHeader().SetAddOn(addOn);
            return Succeed(lineType);
        }
        case kKflSettings: {
            CKflSettingsItem item;
            if (const int r = parse(item); r != 1) {
                return r;
            }
            CAddOnItem addOn = session->Header().GetAddOn();
            addOn.SetKflSettings(item);
            session->MutableHeader().SetAddOn(addOn);
            return Succeed(lineType);
        }
        default: {
            const int r = StoreKflLine(session, lineType, m_body, offset,
                                       dateTime != nullptr ? *dateTime : FluorSystemTime{}, *this);
            return r == 1 ? Succeed(lineType) : r;
        }
    }
}

int CRecordFileReader::StoreKflLine(CDataSession* session, int lineType, const std::string& body,
                                    int offset, const FluorSystemTime& time, CDataStatus& status) {
    auto fail = [&](int code) {
        status.SetStatusAndType(code, lineType);
        return code;
    };
    auto parse = [&](auto& item) {
        const int parsed = ParseInto(item, body, lineType, offset);
        if (parsed != 1) {
            status.CopyStatus(item);
            return parsed;
        }
        return session == nullptr ? fail(kStatusInvalidRange) : 1;
    };
    auto refused = [&](int result) { return result == 0 ? fail(kStatusInvalidBlock) : 1; };
    switch (lineType) {
        case kKflCalcResults:
        case kKflRecalcResults: {
            CKflCalcResultsItem item;
            if (const int r = parse(item); r != 1) {
                return r;
            }
            if (lineType == kKflRecalcResults) {
                return refused(session->StoreKflMeasurement(item));
            }
            return refused(session->AddKflResults(item, time));
        }
        case kKflCalcParam: {
            CKflCalcParamItem item;
            if (const int r = parse(item); r != 1) {
                return r;
            }
            if (session->SetKflCalcParams(item) == 0) {
                return fail(kStatusInvalidBlock);
            }
            const int flags = session->Header().AddOn().GetKflAddOn().GetSettings().Get(
                CKflSettingsItem::kTraceFlags);
            if (CKflPhaseData::WantsTraces(flags) == 0) {
                // No trace lines follow: the phase is finished now.
                session->UpdateKflPhase(session->GetKflPhase());
            }
            return 1;
        }
        default: {  // trace set and sample lines
            if (session == nullptr) {
                return fail(kStatusInvalidRange);
            }
            CKflPhaseData phase = session->GetKflPhase();
            if (phase.ParseTraceLine(lineType, body, &offset) == 0) {
                return fail(kStatusInvalidBlock);
            }
            session->UpdateKflPhase(phase);
            return 1;
        }
    }
}
