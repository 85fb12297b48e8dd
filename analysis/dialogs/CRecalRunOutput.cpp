// The recalculated file as the run writes it: its lines and records gathered
// in batches in file order, the records worked out on worker threads, each
// batch's output written by a thread of its own; the model of the output
// built as it is written; the output put in place when the run ends.
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "analysis/dialogs/CRecalRun.h"
#include "analysis/model/CRecalBatch.h"
#include "analysis/model/CRecordFileReader.h"
#include "analysis/model/DataLineType.h"
#include "lib/settings/CFileHelper.h"
#include "platform/core/File.h"
#include "platform/core/Text.h"

namespace {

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
