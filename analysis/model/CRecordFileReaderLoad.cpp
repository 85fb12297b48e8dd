// The load: the file's head checked, then its lines read in order into
// sessions. The plain records that follow one another are taken as runs and
// cut and checked in batches on other threads (RunLoader), whose completions
// apply them in line order: the session made recalculable, the progress
// texts, the first bad record.
#include <algorithm>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "analysis/model/CRecalLine.h"
#include "analysis/model/CRecordFileReader.h"
#include "analysis/model/DataLineType.h"
#include "analysis/model/ReaderCodes.h"
#include "lib/settings/CFileHelper.h"
#include "platform/core/OrderedWork.h"
#include "platform/core/Text.h"
#include "platform/ui/Messages.h"

namespace {

using namespace DataLineType;
using namespace ReaderMode;
using namespace readercodes;

constexpr const char* kLaterVersion = "File created with a later version of software.";

}  // namespace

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
