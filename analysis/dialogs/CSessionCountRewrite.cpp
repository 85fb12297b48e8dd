// The quick check's clean-up and split: the temporary copy, the rewrite from
// it, and what is undone when a read or a write fails.
#include <unistd.h>

#include "analysis/dialogs/CSessionCountDlg.h"
#include "analysis/model/CRecordFileReader.h"
#include "analysis/model/DataFileKeys.h"
#include "analysis/model/DataLineType.h"
#include "lib/settings/CFileHelper.h"
#include "platform/core/FileException.h"
#include "platform/core/Text.h"

namespace {

constexpr size_t kCopyChunk = 4 << 20;
constexpr int kCopyChunksPerSlice = 8;
constexpr size_t kOutputBuffer = 1 << 20;
constexpr int kSliceLines = 4096;
// The rewrite shows its line every 10 lines.
constexpr int kRewriteProgressEvery = 10;

// The name of a split file's family: the file's name less its final
// extension, never empty.
std::string SplitBaseName(const std::string& name) {
    const size_t dot = name.rfind('.');
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

}  // namespace

std::string CSessionCountDlg::SplitName(int k) const {
    return CFileHelper::JoinPath(
        CFileHelper::GetFolderFromPath(m_szFileName, 0),
        platform::Format("%s_Split%d.%s",
                         SplitBaseName(CFileHelper::GetNameFromPath(m_szFileName)).c_str(), k,
                         m_szExtension.c_str()));
}

size_t CSessionCountDlg::CopyBlock(platform::File& from, platform::File& to, size_t count) {
    return to.CopyFrom(from, count);
}

void CSessionCountDlg::WriteBlock(platform::File& file, std::string_view bytes) {
    file.Write(bytes.data(), bytes.size());
}

// ---- before the rewrite ----

void CSessionCountDlg::Prepare(int splitFiles, int remainder, int outcome) {
    m_iSplitFiles = splitFiles;
    m_iRemainder = remainder;
    m_iOutcome = outcome;
    if (splitFiles > 0) {
        const int files = splitFiles + (remainder > 0 ? 1 : 0);
        for (int k = 1; k <= files; ++k) {
            if (CFileHelper::FileExists(SplitName(k), 0) != 0) {
                MessageBox("One or more of files exists to split into.\r\nStopping.", {},
                           platform::MB_OK | platform::MB_ICONEXCLAMATION);
                Fail(0);
                return;
            }
        }
    }
    m_szTempCopy = m_szFileName + "~.tmp";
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
        m_copySource.Abort();
        MessageBox(
            platform::Format("Unable to create temporary file\r\n'%s'", m_szTempCopy.c_str()), {},
            platform::MB_OK | platform::MB_ICONEXCLAMATION);
        Finish(0);
        return;
    }
    m_phase = Phase::Copy;
}

bool CSessionCountDlg::CopySlice() {
    try {
        for (int n = 0; n < kCopyChunksPerSlice; ++n) {
            if (CopyBlock(m_copySource, m_copyTarget, kCopyChunk) == 0) {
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
    m_bHolding = false;
    m_bCopying = false;
    m_iReplayLeft = 0;
    m_phase = Phase::Rewrite;
    try {
        OpenOutput(m_iSplitFiles == 0 ? m_szFileName : SplitName(1), m_iSplitFiles == 0);
    } catch (const platform::FileException& e) {
        RewriteFailed(CFileHelper::GetExceptionText(e));
    }
}

void CSessionCountDlg::OpenOutput(const std::string& path, bool replaceCheckedFile) {
    if (replaceCheckedFile) {
        // The cleaned file is written beside the data file and only renamed
        // over it once complete.
        m_replacement = std::make_unique<platform::AtomicReplacement>(path);
        m_out = &m_replacement->Out();
    } else {
        m_splitFile =
            platform::File(path, platform::File::modeCreateNew | platform::File::modeWrite);
        m_out = &m_splitFile;
        m_OutputFiles.push_back(path);
        m_szOutputFile = path;
    }
    m_iOutSessions = 0;
    m_outBuffer += m_szHeadLine;
}

void CSessionCountDlg::WriteLine(std::string_view line) {
    m_outBuffer.append(line).append("\r\n");
    if (m_outBuffer.size() >= kOutputBuffer) {
        FlushOutput();
    }
}

void CSessionCountDlg::FlushOutput() {
    if (!m_outBuffer.empty() && m_out != nullptr) {
        WriteBlock(*m_out, m_outBuffer);
    }
    m_outBuffer.clear();
}

void CSessionCountDlg::CloseOutput() {
    FlushOutput();
    if (m_replacement) {
        m_replacement->Commit();
        m_replacement.reset();
    } else if (m_splitFile.IsOpen()) {
        m_splitFile.Flush();
        m_splitFile.Close();
    }
    m_out = nullptr;
}

bool CSessionCountDlg::RewriteSlice() {
    using namespace DataLineType;
    try {
        for (int n = 0; n < kSliceLines; ++n) {
            uint32_t offset = 0;
            const int type =
                m_reader->ProcessNextLine(ReaderMode::kCheck, nullptr, nullptr, &offset, nullptr);
            if (type == CRecordFileReader::kEndOfFile) {
                EndRewrittenSession();
                return true;
            }
            if (type == CRecordFileReader::kLineFailed) {
                RewriteFailed(platform::Format("Unable to read\r\n'%s'", m_szTempCopy.c_str()));
                return false;
            }
            // The line as read, also where the reader mends an old key.
            const std::string& line = m_reader->GetLastLine();
            if (m_iReplayLeft > 0) {
                // A session with data, read again from its session line on.
                if (m_iReplayLeft == m_iHeldLines + 2) {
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
            if (type == kSessionTime || type == kNewSession) {
                EndRewrittenSession();
                ++m_iSessionInCopy;
                BeginSession(type, line);
                m_bHolding = true;
                m_bCopying = false;
                m_heldOffset = offset;
                m_iHeldLines = 0;
            } else if (m_bHolding) {
                if (type != kDataLine) {
                    ++m_iHeldLines;
                    continue;
                }
                // The session holds data: it is copied from its session line
                // on, into the next split file when this one is full.
                ++m_iDataLines;
                if (m_iOutSessions == kMaxSessions) {
                    CloseOutput();
                    OpenOutput(SplitName(static_cast<int>(m_OutputFiles.size()) + 1), false);
                    m_iChanged = kSplitLastNamed;
                }
                if (m_reader->SeekToLine(m_heldOffset) != 1) {
                    RewriteFailed(platform::Format("Unable to read\r\n'%s'", m_szTempCopy.c_str()));
                    return false;
                }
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
        RewriteFailed(CFileHelper::GetExceptionText(e));
    }
    return false;
}

void CSessionCountDlg::EndRewrittenSession() {
    if (!m_bSessionOpen) {
        return;
    }
    m_szReport += platform::Format("Session %2d\t%s\t[Records = %d]\r\n", m_iSessionInCopy,
                                   m_szSessionTime.c_str(), m_iDataLines);
    m_bReportChanged = true;
    m_bSessionOpen = false;
}

void CSessionCountDlg::FinishRewrite() {
    try {
        CloseOutput();
    } catch (const platform::FileException& e) {
        RewriteFailed(CFileHelper::GetExceptionText(e));
        return;
    }
    m_reader.reset();
    if (m_iSplitFiles > 0 && m_iRemainder > 0 && !m_OutputFiles.empty()) {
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
    if (::unlink(m_szTempCopy.c_str()) != 0) {
        MessageBox(platform::Format("File splitting successful.\r\nHowever, unable to delete "
                                    "temporary file\r\n'%s'\r\nPlease delete the file manually.",
                                    m_szTempCopy.c_str()),
                   {}, platform::MB_OK | platform::MB_ICONEXCLAMATION);
    }
    Finish(m_iResult);
}

void CSessionCountDlg::AbandonRewrite() {
    if (m_phase != Phase::Copy && m_phase != Phase::Rewrite) {
        return;
    }
    m_reader.reset();
    m_copySource.Abort();
    if (m_copyTarget.IsOpen()) {
        m_copyTarget.Abort();
        ::unlink(m_szTempCopy.c_str());
    }
    // The data file keeps its old content; split files made so far go.
    if (m_replacement) {
        m_replacement->Abandon();
        m_replacement.reset();
    }
    m_splitFile.Abort();
    for (const std::string& written : m_OutputFiles) {
        ::unlink(written.c_str());
    }
    m_OutputFiles.clear();
    m_out = nullptr;
    m_outBuffer.clear();
    m_szOutputFile = m_szFileName;
    m_iChanged = kUnchanged;
    m_phase = Phase::Idle;
}

void CSessionCountDlg::RewriteFailed(const std::string& cause) {
    AbandonRewrite();
    MessageBox(cause + platform::Format("\r\n\r\nThe data file\r\n'%s'\r\nhas not been changed. "
                                        "A copy of it is kept as\r\n'%s'",
                                        m_szFileName.c_str(), m_szTempCopy.c_str()),
               {}, platform::MB_OK | platform::MB_ICONEXCLAMATION);
    Fail(kResultFull);
}
