#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/AtomicFile.h"
#include "platform/core/File.h"
#include "platform/ui/Dialog.h"

class CFileActionDlg;
class CRecordFileReader;

// "Checking Session Count..": the quick check of a data file before data are
// appended to it (recording askers) or before it is loaded (loading askers).
// It counts the file's sessions and its empty ones with a running report,
// and when the user agrees removes the empty sessions or splits the file into
// files of at most ten sessions, because the data-file reader takes no more.
//
// The check runs in slices posted to the dialog's own modal loop, so that the
// program goes on handling the analyser's lines meanwhile. The data file is
// never written in place: a clean-up writes a new file beside it and renames
// it over the old one, a split writes new files only, and the temporary copy
// that both read from is deleted only after that has succeeded.
//
// Two kinds of damage are found and said: bytes after the last CR LF (a
// record cut off by a power cut), which no rewritten file takes as a line:
// they go as they are into a side file beside the data file; and a second
// file head (two files one after the other), where a split starts a new
// file.
class CSessionCountDlg : public platform::Dialog {
public:
    static constexpr uint32_t IDD = 1010;
    static constexpr uint32_t kIdCancel = 1078;
    static constexpr uint32_t kIdProgress = 1075;
    static constexpr uint32_t kIdReport = 1076;

    // Result codes handed to the asker.
    static constexpr int kResultUsable = 1;
    static constexpr int kResultFull = 29;
    static constexpr int kResultCancelled = 36;
    static constexpr int kResultOverwrite = 37;
    static constexpr int kResultHeadOnly = 40;
    // Changed codes: which file the output file name names.
    static constexpr int kUnchanged = 1000;
    static constexpr int kSplitLastNamed = 1002;
    static constexpr int kSplitFirstNamed = 1003;
    // Askers (editor types) and what recording askers allow.
    static constexpr int kAskerRecording = 4;
    static constexpr int kAskerSoilChamber = 5;
    static constexpr int kAskerExport = 9;
    static constexpr int kAskerRecalculation = 10;
    static constexpr int kMayRemoveEmpty = 100;
    static constexpr int kMayOverwrite = 101;
    // The data-file reader's limit.
    static constexpr int kMaxSessions = 10;

    // The dialog's own message that runs the next slice of the check.
    static constexpr uint32_t UM_CHECK_SLICE = 0x7A0;

    // Modal over owner (the window that waits for the answer).
    explicit CSessionCountDlg(platform::Window* owner);
    explicit CSessionCountDlg(platform::Ui& ui);
    ~CSessionCountDlg() override;

    virtual int Run(const std::string& helpFile, int fileType, const std::string& fileName,
                    int editorType, int editorSpecific);

    int GetResultCode() const { return m_iResult; }
    int GetChangedCode() const { return m_iChanged; }
    const std::string& GetOutputFileName() const { return m_szOutputFile; }
    // Every file a split wrote, in the order written.
    const std::vector<std::string>& GetOutputFiles() const { return m_OutputFiles; }
    // The check cleaned the file up or split it, and all of that is in place.
    bool WasRewritten() const { return m_bRewritten; }
    const std::string& GetReportText() const { return m_szReport; }
    // The side file that took the bytes after the last CR LF; empty when
    // none was written.
    const std::string& GetPartialFile() const { return m_szPartialFile; }
    // The rewritten files go to the disk in blocks of this many bytes (a
    // test makes them small, to fail a write in the middle).
    void SetOutputBlock(size_t bytes) { m_outputBlock = bytes; }
    int GetSessionCount() const { return m_iSessions; }
    int GetEmptySessionCount() const { return m_iEmptySessions; }

protected:
    bool OnInitDialog() override;
    // Neither Enter nor Escape ends the check.
    void OnOK() override {}
    void OnCancel() override {}
    void DoDataExchange(platform::DataExchange& dx) override;

    // Every byte that the check writes passes one of these: the temporary
    // copy (up to count bytes of from, 0 at its end), the cleaned and the
    // split files. Both throw platform::FileException.
    virtual size_t CopyBlock(platform::File& from, platform::File& to, size_t count);
    virtual void WriteBlock(platform::File& file, std::string_view bytes);

private:
    enum class Phase { Idle, Start, Count, Copy, Rewrite };

    void Bind();
    bool IsRecordingAsker() const;
    void OnSlice();
    void PostSlice();
    void Refresh();
    void SetProgress(int line);

    // The count.
    int StartCount();
    bool CountSlice();
    // A session line read: its time for the report, no data lines yet.
    void BeginSession(int type, std::string_view line);
    void EndCountedSession();
    void FinishCount();
    void Decide();
    // A file of several files one after the other: split at its heads.
    void DecideSplitAtHeads();
    // What a question or notice says of the bytes after the last CR LF:
    // kept, that they will be kept in the side file.
    std::string PartialNote(bool kept) const;
    int Ask(const std::string& question, const std::string& cancelText, int ok, int cancel);
    std::string ReplaceCancelText() const;

    // The clean-up or split.
    void Prepare(int splitFiles, int remainder, int outcome);
    bool CopySlice();
    void StartRewrite();
    bool RewriteSlice();
    void EndRewrittenSession();
    std::string SplitName(int k) const;
    // The k-th name (from 1) for the side file of the bytes after the last
    // CR LF, and the first of them that no file has.
    std::string PartialName(int k) const;
    std::string FreePartialName() const;
    // Copies those bytes of from into a side file under a name no file has
    // (m_szPartialFile), written aside and put in place whole; throws
    // platform::FileException.
    void KeepPartial(const std::string& from);
    void RemovePartial();
    // The head line of the split file that a file head line starts.
    std::string SegmentHead(const std::string& line) const;
    // Says what a clean-up or split made (rewritten), or the side file
    // alone.
    void ShowDone(bool rewritten);
    void OpenOutput(const std::string& path, bool replaceCheckedFile);
    void CloseOutput();
    void WriteLine(std::string_view line);
    void FlushOutput();
    void FinishRewrite();
    void AbandonRewrite();
    // Undoes the rewrite, names the kept copy and fails the check.
    void RewriteFailed(const std::string& cause);
    // The cause of a failed write in words, naming the file.
    static std::string FailureText(const platform::FileException& e);

    void Finish(int result);
    void Fail(int code);

    // Handed back to the asker.
    int m_iResult = 0;
    int m_iChanged = kUnchanged;
    std::string m_szOutputFile;
    std::vector<std::string> m_OutputFiles;
    std::string m_szProgress;
    std::string m_szReport;
    std::string m_szHelpFile;
    int m_iFileType = -1000;
    std::string m_szFileName;
    int m_iSessions = 0;
    int m_iEmptySessions = 0;
    int m_iEditorType = 0;
    int m_iEditorSpecific = 0;

    Phase m_phase = Phase::Idle;
    std::unique_ptr<CFileActionDlg> m_action;
    std::unique_ptr<CRecordFileReader> m_reader;
    std::string m_szHeadLine;
    std::string m_szExtension;
    int m_iLine = 0;
    bool m_bReportChanged = false;

    // The session being counted (or copied).
    bool m_bSessionOpen = false;
    std::string m_szSessionTime;
    int m_iDataLines = 0;

    // Damage: where the bytes after the last CR LF start (-1 none) and how
    // many there are; the lines of the file heads after the first line; the
    // sessions with data that each file's part holds.
    int64_t m_partialStart = -1;
    int64_t m_partialSize = 0;
    std::vector<int> m_headLines;
    std::vector<int> m_segmentData;
    std::string m_szPartialFile;

    // The clean-up or split.
    bool m_bSplit = false;
    bool m_bRewritten = false;
    int m_iSplitFiles = 0;
    int m_iRemainder = 0;
    int m_iOutcome = 0;
    std::string m_szTempCopy;
    platform::File m_copySource;
    platform::File m_copyTarget;
    std::unique_ptr<platform::AtomicReplacement> m_replacement;
    // The split file being written aside; the split files put in place so
    // far are the first m_iCommitted of m_OutputFiles.
    std::unique_ptr<platform::AtomicReplacement> m_splitOut;
    size_t m_iCommitted = 0;
    size_t m_outputBlock = 1 << 20;
    platform::File* m_out = nullptr;
    std::string m_outBuffer;
    int m_iOutSessions = 0;
    // The head line of the next split file, and a split file due at the
    // next session copied (a file head came after sessions were written).
    std::string m_szSegmentHead;
    bool m_bNewFileDue = false;
    int m_iSessionInCopy = 0;
    bool m_bHolding = false;
    bool m_bCopying = false;
    uint32_t m_heldOffset = 0;
    int m_iHeldLines = 0;
    int m_iReplayLeft = 0;
};
