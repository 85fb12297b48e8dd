// The quick check's clean-up and split: the temporary copy, the rewrite from
// it, and what is undone when a read or a write fails.
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "analysis/dialogs/CSessionCountDlg.h"
#include "analysis/model/CRecordFileReader.h"
#include "analysis/model/DataFileKeys.h"
#include "analysis/model/DataLineType.h"
#include "lib/records/CValueParser.h"
#include "lib/settings/CFileHelper.h"
#include "platform/core/FileException.h"
#include "platform/core/Text.h"
#include "resources/SharedStrings.h"

namespace {

// CopySlice moves at most 8 chunks of 4 MiB, 32 MiB in all, before it returns to its caller.
constexpr size_t kCopyChunk = 4 << 20;
constexpr int kCopyChunksPerSlice = 8;
// Lines handled in one call of RewriteSlice; lines read a second time count towards it too.
constexpr int kSliceLines = 4096;
// The rewrite shows its line every 10 lines.
constexpr int kRewriteProgressEvery = 10;
constexpr uint32_t kFileHeadFormat = 30801;
// Side files tried for an incomplete last line before giving up.
constexpr int kPartialNames = 100;
constexpr size_t kPartialChunk = 1 << 20;

// The name of a split file's family: the file's name less its final
// extension, never empty.
std::string SplitBaseName(const std::string& name) {
    // "a.b.txt" gives "a.b"; "plain" and ".txt" come back whole, as cutting at a dot in first
    // place would leave nothing.
    const size_t dot = name.rfind('.');
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

// substr stops at the end of the text, so a text shorter than the prefix just compares unequal.
bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

}  // namespace

// For "run.txt" with the extension "txt", k = 2 gives "run_Split2.txt" in the data file's folder.
// The dot is added here, so m_szExtension must not bring one. Prepare tests names made here and
// the rewrite writes to them, so both must keep using this method.
std::string CSessionCountDlg::SplitName(int k) const {
    return CFileHelper::JoinPath(
        CFileHelper::GetFolderFromPath(m_szFileName, 0),
        platform::Format("%s_Split%d.%s",
                         SplitBaseName(CFileHelper::GetNameFromPath(m_szFileName)).c_str(), k,
                         m_szExtension.c_str()));
}

// Returns the number of bytes moved; CopySlice takes 0 as the end of the source.
size_t CSessionCountDlg::CopyBlock(platform::File& from, platform::File& to, size_t count) {
    return to.CopyFrom(from, count);
}

void CSessionCountDlg::WriteBlock(platform::File& file, std::string_view bytes) {
    file.Write(bytes.data(), bytes.size());
}

// For "run.txt", 1 gives "run.txt.partial" and 2 gives "run.txt.2.partial".
std::string CSessionCountDlg::PartialName(int k) const {
    return k == 1 ? m_szFileName + ".partial"
                  : platform::Format("%s.%d.partial", m_szFileName.c_str(), k);
}

// Tests the names 1 to 99. Number 100 is returned untested, and the commit in KeepPartial, which
// replaces nothing, decides whether it can be used.
std::string CSessionCountDlg::FreePartialName() const {
    for (int k = 1; k < kPartialNames; ++k) {
        if (CFileHelper::FileExists(PartialName(k), 0) == 0) {
            return PartialName(k);
        }
    }
    return PartialName(kPartialNames);
}

// Copies m_partialSize bytes from m_partialStart on, both set by RewriteSlice at the end of the
// copy, into a new side file. Throws a FileException when a read falls short.
void CSessionCountDlg::KeepPartial(const std::string& from) {
    platform::File source(from, platform::File::modeRead);
    const std::string name = FreePartialName();
    platform::AtomicReplacement side(name);
    std::string block;
    int64_t at = m_partialStart;
    const int64_t end = m_partialStart + m_partialSize;
    while (at < end) {
        // 2.5 MiB go as blocks of 1, 1 and 0.5 MiB, so a long last line is never held in memory
        // whole.
        const auto want = static_cast<size_t>(std::min<int64_t>(kPartialChunk, end - at));
        block.resize(want);
        // Fewer bytes than asked for would leave a hole in the side file, so it is given up before
        // the commit.
        if (source.ReadAt(block.data(), want, at) != want) {
            throw platform::FileException(platform::FileException::endOfFile, from);
        }
        WriteBlock(side.Out(), block);
        at += static_cast<int64_t>(want);
    }
    // A name taken meanwhile is not written over.
    side.Commit(platform::File::RenameNoReplace);
    // Set only after the commit: RemovePartial deletes whatever this names, and must not hit a
    // file that was there before.
    m_szPartialFile = name;
}

std::string CSessionCountDlg::FailureText(const platform::FileException& e) {
    // The commits made with RenameNoReplace refuse a name that is taken; the user is told which
    // file is in the way.
    if (e.m_lOsError == EEXIST) {
        return platform::Format("'%s'\r\nexists already: it is not written over.",
                                e.m_strFileName.c_str());
    }
    return CFileHelper::GetExceptionText(e);
}

void CSessionCountDlg::RemovePartial() {
    if (!m_szPartialFile.empty()) {
        ::unlink(m_szPartialFile.c_str());
        // Without the name a second call does nothing, and ShowDone no longer mentions a side
        // file.
        m_szPartialFile.clear();
    }
}

// Builds the head line for a split file from a head met inside the copy: the key's length is cut
// off, four tab fields are parsed, and their whole-number parts go into the format from the string
// table.
std::string CSessionCountDlg::SegmentHead(const std::string& line) const {
    const std::string_view key = datakeys::kFileHead;
    float values[4] = {0, 0, 0, 0};
    CValueParser parser;
    // The length is tested first, since substr throws when it starts beyond the end of the line.
    if (line.size() < key.size() || parser.ParseTabFields(line.substr(key.size()), 4, values) < 4) {
        // No head a reader takes: the file's own stands in for it.
        return m_szHeadLine;
    }
    return platform::Format(res::SharedStringTable().Get(kFileHeadFormat).c_str(),
                            static_cast<int>(values[0]), static_cast<int>(values[1]),
                            static_cast<int>(values[2]), static_cast<int>(values[3]));
}

// With false only the file's name is shown; in both cases a side file that was kept is added at
// the end.
void CSessionCountDlg::ShowDone(bool rewritten) {
    std::string text;
    if (rewritten && m_bSplit) {
        text = platform::Format("'%s'\r\nhas been split into %d file(s):", m_szFileName.c_str(),
                                static_cast<int>(m_OutputFiles.size()));
        for (const std::string& file : m_OutputFiles) {
            text += "\r\n'" + file + "'";
        }
        // A part of a file of several files that holds no record gets no
        // file of its own: the person was asked for one file for each.
        const auto empty = static_cast<int>(
            m_headLines.empty() ? 0 : std::count(m_segmentData.begin(), m_segmentData.end(), 0));
        if (empty == 1) {
            text += "\r\n1 part without records was not written.";
        } else if (empty > 1) {
            text += platform::Format("\r\n%d parts without records were not written.", empty);
        }
        text += "\r\nThe file itself has not been changed.";
    } else if (rewritten) {
        text = platform::Format("'%s'\r\nhas been cleaned up: %d empty Session(s) removed.",
                                m_szFileName.c_str(), m_iEmptySessions);
    } else {
        text = platform::Format("'%s'", m_szFileName.c_str());
    }
    if (!m_szPartialFile.empty()) {
        text += platform::Format(
            "\r\n\r\nIts incomplete last line (%lld bytes) is kept, as it "
            "was, in\r\n'%s'",
            static_cast<long long>(m_partialSize), m_szPartialFile.c_str());
    }
    MessageBox(text, {}, platform::MB_OK | platform::MB_ICONINFORMATION);
}

// ---- before the rewrite ----

void CSessionCountDlg::Prepare(int splitFiles, int remainder, int outcome) {
    m_iSplitFiles = splitFiles;
    m_iRemainder = remainder;
    m_iOutcome = outcome;
    // Either count alone makes it a split; with both at zero or below the file is cleaned up in
    // place.
    m_bSplit = splitFiles > 0 || remainder > 0;
    if (m_bSplit) {
        // The remainder takes a file of its own: 2 full files and a remainder of 5 make 3 names to
        // test.
        const int files = splitFiles + (remainder > 0 ? 1 : 0);
        for (int k = 1; k <= files; ++k) {
            // The names are tested before the copy is made, so a clash stops the run while there
            // is nothing to undo.
            if (CFileHelper::FileExists(SplitName(k), 0) != 0) {
                MessageBox("One or more of files exists to split into.\r\nStopping.", {},
                           platform::MB_OK | platform::MB_ICONEXCLAMATION);
                Fail(0);
                return;
            }
        }
    }
    m_szTempCopy = m_szFileName + "~.tmp";
    // It may be the copy that RewriteFailed kept after an earlier failure, so it is deleted only
    // if the user agrees.
    if (CFileHelper::FileExists(m_szTempCopy, 0) != 0) {
        if (MessageBox(platform::Format("The temporary file\r\n'%s'\r\nexists.\r\nDelete?",
                                        m_szTempCopy.c_str()),
                       {}, platform::MB_YESNO | platform::MB_ICONQUESTION) != platform::IDYES) {
            Fail(0);
            return;
        }
        if (::unlink(m_szTempCopy.c_str()) != 0) {
            MessageBox(platform::Format("Unable to delete temporary file\r\n'%s'\r\nPlease delete "
                                        "the file before proceding.",
                                        m_szTempCopy.c_str()),
                       {}, platform::MB_OK | platform::MB_ICONEXCLAMATION);
            Finish(0);
            return;
        }
    }
    // The copy never replaces a file: one that appeared meanwhile stays.
    if (!m_copySource.Open(m_szFileName, platform::File::modeRead) ||
        !m_copyTarget.Open(m_szTempCopy,
                           platform::File::modeCreateNew | platform::File::modeWrite)) {
        // The source may be open already when only the target failed.
        m_copySource.Abort();
        MessageBox(
            platform::Format("Unable to create temporary file\r\n'%s'", m_szTempCopy.c_str()), {},
            platform::MB_OK | platform::MB_ICONEXCLAMATION);
        Finish(0);
        return;
    }
    // Set once both files are open: AbandonRewrite cleans up only in the phases Copy and Rewrite.
    m_phase = Phase::Copy;
}

// Returns true once the copy is complete and closed. False means either that more is left or that
// the copy failed; after a failure the phase is Idle.
bool CSessionCountDlg::CopySlice() {
    try {
        for (int n = 0; n < kCopyChunksPerSlice; ++n) {
            if (CopyBlock(m_copySource, m_copyTarget, kCopyChunk) == 0) {
                // Closed inside the try, so that a FileException on closing counts as a failed
                // copy too.
                m_copyTarget.Close();
                m_copySource.Close();
                return true;
            }
        }
        return false;
    } catch (const platform::FileException&) {
        // An incomplete copy is no copy: it goes, the data file is untouched.
        AbandonRewrite();
        MessageBox(
            platform::Format("Unable to create temporary file\r\n'%s'", m_szTempCopy.c_str()), {},
            platform::MB_OK | platform::MB_ICONEXCLAMATION);
        Finish(0);
        return false;
    }
}

// ---- the rewrite ----

void CSessionCountDlg::StartRewrite() {
    m_iResult = m_iOutcome;
    m_reader = std::make_unique<CRecordFileReader>(GetUi()->GetHost());
    m_reader->SetMode(ReaderMode::kCheck, 0);
    // Besides a plain success, one refusal is let through: status code 3 with a head value 1 of at
    // most 2.
    if (m_reader->Open(m_szTempCopy, m_iFileType) != 1 &&
        !(m_reader->GetStatusCode() == 3 && m_reader->GetHeadValue(1) <= 2)) {
        RewriteFailed(platform::Format("Unable to read\r\n'%s'", m_szTempCopy.c_str()));
        return;
    }
    m_szProgress.clear();
    SetDlgItemText(kIdProgress, m_szProgress);
    SetWindowText("Processing File...");
    m_iLine = 0;
    m_iSessionInCopy = 0;
    m_bSessionOpen = false;
    // These say where the rewrite stands between slices. Holding: a session line was seen but no
    // data yet, so nothing of it is written. Replay: a held session proved to have data and is
    // being read again. Copying: the rest of that session is written as it is read.
    m_bHolding = false;
    m_bCopying = false;
    m_iReplayLeft = 0;
    m_szSegmentHead = m_szHeadLine;
    m_bNewFileDue = false;
    m_iCommitted = 0;
    m_phase = Phase::Rewrite;
    try {
        // A clean-up writes under the data file's own name, a split only under new names.
        OpenOutput(m_bSplit ? SplitName(1) : m_szFileName, !m_bSplit);
    } catch (const platform::FileException& e) {
        RewriteFailed(FailureText(e));
    }
}

void CSessionCountDlg::OpenOutput(const std::string& path, bool replaceCheckedFile) {
    if (replaceCheckedFile) {
        // The cleaned file is written beside the data file and only renamed
        // over it once complete.
        m_replacement = std::make_unique<platform::AtomicReplacement>(path);
        m_out = &m_replacement->Out();
    } else {
        // Written aside too, and put in place whole, never over a file.
        m_splitOut = std::make_unique<platform::AtomicReplacement>(path);
        m_out = &m_splitOut->Out();
        // Listed before it is in place; m_iCommitted tells how many of the listed files have been
        // committed.
        m_OutputFiles.push_back(path);
        m_szOutputFile = path;
    }
    m_iOutSessions = 0;
    // The head is only buffered here, as it is, without an added line end. The file before must
    // have been closed by now, or its last lines would land in this one.
    m_outBuffer += m_szSegmentHead;
}

void CSessionCountDlg::WriteLine(std::string_view line) {
    // Each line gets a fresh CR LF, so the line passed in must come without one.
    m_outBuffer.append(line).append("\r\n");
    if (m_outBuffer.size() >= m_outputBlock) {
        FlushOutput();
    }
}

void CSessionCountDlg::FlushOutput() {
    if (!m_outBuffer.empty() && m_out != nullptr) {
        WriteBlock(*m_out, m_outBuffer);
    }
    // With no output open the text is dropped, so it can't run into a later file.
    m_outBuffer.clear();
}

void CSessionCountDlg::CloseOutput() {
    // The rest of the buffer has to be in the file before a commit puts it in place.
    FlushOutput();
    if (m_replacement) {
        m_replacement->Commit();
        m_replacement.reset();
    } else if (m_splitOut) {
        // Taken out of the member first: if the commit throws, m_iCommitted is not raised, and
        // AbandonRewrite leaves the file that holds this name alone.
        const std::unique_ptr<platform::AtomicReplacement> out = std::move(m_splitOut);
        out->Commit(platform::File::RenameNoReplace);
        ++m_iCommitted;
    }
    m_out = nullptr;
}

// Copies sessions with data and leaves out those without. Returns true at the end of the copy;
// false means either more lines or a failure, after which the phase is Idle. All progress is kept
// in members, so a slice may end anywhere, even in the middle of a replay.
bool CSessionCountDlg::RewriteSlice() {
    using namespace DataLineType;
    try {
        for (int n = 0; n < kSliceLines; ++n) {
            uint32_t offset = 0;
            const int type =
                m_reader->ProcessNextLine(ReaderMode::kCheck, nullptr, nullptr, &offset, nullptr);
            if (type == CRecordFileReader::kEndOfFile) {
                EndRewrittenSession();
                // What the copy holds after its last CR LF: it goes into the
                // side file, never into a rewritten file.
                m_partialStart = m_reader->GetPartialLineStart();
                m_partialSize = m_reader->GetPartialLineSize();
                return true;
            }
            if (type == CRecordFileReader::kLineFailed) {
                RewriteFailed(platform::Format("Unable to read\r\n'%s'", m_szTempCopy.c_str()));
                return false;
            }
            // The line as read, also where the reader mends an old key.
            const std::string& line = m_reader->GetLastLine();
            // This comes before the counting below, so lines read twice are counted once.
            if (m_iReplayLeft > 0) {
                // A session with data, read again from its session line on.
                if (m_iReplayLeft == m_iHeldLines + 2) {
                    // The first session of an output file starts with the session time key, so a
                    // new-session key there is exchanged and the rest of the line kept.
                    if (m_iOutSessions == 0 && StartsWith(line, datakeys::kNewSession)) {
                        WriteLine(std::string(datakeys::kSessionTime) +
                                  line.substr(std::string_view(datakeys::kNewSession).size()));
                    } else {
                        WriteLine(line);
                    }
                    ++m_iOutSessions;
                } else {
                    WriteLine(line);
                }
                --m_iReplayLeft;
                continue;
            }
            ++m_iLine;
            if (m_iLine % kRewriteProgressEvery == 0) {
                SetProgress(m_iLine);
            }
            // The head at offset 0 is the copy's own; OpenOutput has already put it into the
            // buffer.
            if (type == kFileHead && offset != 0) {
                // Another file begins: no session runs on across it, and a
                // split starts the next file with its head.
                EndRewrittenSession();
                // A held session without data is dropped here. Lines between this head and the
                // next session line are neither held nor copied.
                m_bHolding = false;
                m_bCopying = false;
                if (m_bSplit) {
                    m_szSegmentHead = SegmentHead(line);
                    if (m_iOutSessions > 0) {
                        // The file is opened only when a session with data follows, so a part
                        // without records makes none. If more heads come first, the last one is
                        // used.
                        m_bNewFileDue = true;
                    } else {
                        // Nothing but the head is in this file yet.
                        m_outBuffer = m_szSegmentHead;
                    }
                }
            } else if (type == kSessionTime || type == kNewSession) {
                // Reports the session before under its own number, so it must run before the count
                // goes up.
                EndRewrittenSession();
                ++m_iSessionInCopy;
                BeginSession(type, line);
                m_bHolding = true;
                m_bCopying = false;
                // Where the replay starts if the session turns out to hold data.
                m_heldOffset = offset;
                m_iHeldLines = 0;
            } else if (m_bHolding) {
                if (type != kDataLine) {
                    // Held lines are only counted, not stored; the replay reads them from the copy
                    // again.
                    ++m_iHeldLines;
                    continue;
                }
                // The session holds data: it is copied from its session line
                // on, into the next split file when this one is full.
                ++m_iDataLines;
                if (m_iOutSessions == kMaxSessions || m_bNewFileDue) {
                    // The order matters: closing flushes the old file's lines, and opening then
                    // buffers the new head. With 2 files listed the next one is number 3.
                    CloseOutput();
                    OpenOutput(SplitName(static_cast<int>(m_OutputFiles.size()) + 1), false);
                    m_iChanged = kSplitLastNamed;
                    m_bNewFileDue = false;
                }
                if (m_reader->SeekToLine(m_heldOffset) != 1) {
                    RewriteFailed(platform::Format("Unable to read\r\n'%s'", m_szTempCopy.c_str()));
                    return false;
                }
                // The session line, the held lines and this data line. For a session line, two
                // comments and a data line that is 2 + 2 = 4 lines; the data line after them is
                // then copied directly.
                m_iReplayLeft = m_iHeldLines + 2;
                m_bHolding = false;
                m_bCopying = true;
            } else if (m_bCopying) {
                if (type == kDataLine) {
                    ++m_iDataLines;
                }
                WriteLine(line);
            }
        }
    } catch (const platform::FileException& e) {
        RewriteFailed(FailureText(e));
    }
    return false;
}

void CSessionCountDlg::EndRewrittenSession() {
    // Lets this be called at each boundary: a session is reported once, and nothing happens before
    // the first.
    if (!m_bSessionOpen) {
        return;
    }
    // The number counts the sessions of the copy, dropped ones included, so it can be higher than
    // the session's place in the output.
    m_szReport += platform::Format("Session %2d\t%s\t[Records = %d]\r\n", m_iSessionInCopy,
                                   m_szSessionTime.c_str(), m_iDataLines);
    m_bReportChanged = true;
    m_bSessionOpen = false;
}

void CSessionCountDlg::FinishRewrite() {
    try {
        // The side file is complete before the data file is replaced.
        FlushOutput();
        // A negative start means that the copy has no incomplete last line.
        if (m_partialStart >= 0) {
            KeepPartial(m_szTempCopy);
        }
        // Last, because a replaced data file can't be brought back by AbandonRewrite. If this
        // fails, RewriteFailed removes the side file again.
        CloseOutput();
    } catch (const platform::FileException& e) {
        RewriteFailed(FailureText(e));
        return;
    }
    m_reader.reset();
    if (m_bSplit && m_iRemainder > 0 && !m_OutputFiles.empty()) {
        // With a remainder, a recording asker is handed the last split file and others the first;
        // m_iChanged tells which.
        if (IsRecordingAsker()) {
            m_szOutputFile = m_OutputFiles.back();
            m_iChanged = kSplitLastNamed;
        } else {
            m_szOutputFile = m_OutputFiles.front();
            m_iChanged = kSplitFirstNamed;
        }
    }
    // Done: the copy is no longer needed.
    m_phase = Phase::Idle;
    // With the phase Idle, AbandonRewrite does nothing any more and the finished files stay.
    m_bRewritten = true;
    // A copy that can't be deleted is only reported; the result stands.
    if (::unlink(m_szTempCopy.c_str()) != 0) {
        MessageBox(platform::Format("File splitting successful.\r\nHowever, unable to delete "
                                    "temporary file\r\n'%s'\r\nPlease delete the file manually.",
                                    m_szTempCopy.c_str()),
                   {}, platform::MB_OK | platform::MB_ICONEXCLAMATION);
    }
    ShowDone(true);
    Finish(m_iResult);
}

void CSessionCountDlg::AbandonRewrite() {
    // Nothing is under way in other phases, so finished files are not touched.
    if (m_phase != Phase::Copy && m_phase != Phase::Rewrite) {
        return;
    }
    m_reader.reset();
    m_copySource.Abort();
    // The target is open only while the copy is incomplete. A complete one was closed by CopySlice
    // and is kept, as RewriteFailed tells the user.
    if (m_copyTarget.IsOpen()) {
        m_copyTarget.Abort();
        ::unlink(m_szTempCopy.c_str());
    }
    // The data file keeps its old content; split files made so far go.
    if (m_replacement) {
        m_replacement->Abandon();
        m_replacement.reset();
    }
    if (m_splitOut) {
        m_splitOut->Abandon();
        m_splitOut.reset();
    }
    // Only the split files put in place are this check's to remove.
    for (size_t k = 0; k < m_iCommitted && k < m_OutputFiles.size(); ++k) {
        ::unlink(m_OutputFiles[k].c_str());
    }
    m_iCommitted = 0;
    // The data file, or its copy, still holds those bytes.
    RemovePartial();
    m_OutputFiles.clear();
    m_out = nullptr;
    m_outBuffer.clear();
    m_szOutputFile = m_szFileName;
    m_iChanged = kUnchanged;
    m_phase = Phase::Idle;
}

void CSessionCountDlg::RewriteFailed(const std::string& cause) {
    // Cleaned up before the message box, so no half-made output is left while it waits for an
    // answer.
    AbandonRewrite();
    MessageBox(cause + platform::Format("\r\n\r\nThe data file\r\n'%s'\r\nhas not been changed. "
                                        "A copy of it is kept as\r\n'%s'",
                                        m_szFileName.c_str(), m_szTempCopy.c_str()),
               {}, platform::MB_OK | platform::MB_ICONEXCLAMATION);
    Fail(kResultFull);
}
