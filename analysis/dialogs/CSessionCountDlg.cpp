// The quick check's dialog, its count of the sessions and its decision; the
// clean-up and split are in CSessionCountRewrite.cpp.
#include "analysis/dialogs/CSessionCountDlg.h"

#include "analysis/dialogs/CFileActionDlg.h"
#include "analysis/model/CRecordFileReader.h"
#include "analysis/model/CSessionTimeItem.h"
#include "analysis/model/DataFileKeys.h"
#include "analysis/model/DataLineType.h"
#include "lib/settings/CFileHelper.h"
#include "platform/core/FileException.h"
#include "platform/core/Text.h"
#include "resources/SharedStrings.h"
#include "resources/dialogs/TabrixDialogs.h"

namespace {

// Lines read between two turns of the loop.
constexpr int kSliceLines = 4096;
// The count shows its line every 50 lines.
constexpr int kCountProgressEvery = 50;
// The string resource under this number is the format of a file head line; StartCount fills it
// with the four values of the head that the reader parsed.
constexpr uint32_t kFileHeadFormat = 30801;

constexpr const char* kCancelLater =
    "Cancelling will result in the file needing to be 'Cleaned up' later.";
constexpr const char* kCancelUnprocessable = "Cancelling will leave the file 'un-processable'.";
constexpr const char* kAllowProcessing =
    "Removing 'empty' Sessions from the file will allow processing of the file.\r\n"
    "Delete them from the file?";

}  // namespace

CSessionCountDlg::CSessionCountDlg(platform::Window* owner)
    : platform::Dialog(res::dialogs::SessionCount(), owner) {
    Bind();
}

CSessionCountDlg::CSessionCountDlg(platform::Ui& ui)
    : platform::Dialog(res::dialogs::SessionCount(), ui) {
    Bind();
}

// Defined here rather than in the header, because the header only forward-declares CFileActionDlg
// and CRecordFileReader and the unique_ptr members need the complete types to delete them.
CSessionCountDlg::~CSessionCountDlg() {
    // Ended from outside while it wrote: nothing half-made is left.
    AbandonRewrite();
}

void CSessionCountDlg::Bind() {
    OnCommand(kIdCancel, platform::BN_CLICKED, [this] {
        m_iResult = kResultCancelled;
        EndDialog(platform::IDCANCEL);
    });
    // Each posted message runs one slice and OnSlice posts the next, so other messages of the
    // modal loop get their turn in between.
    On(UM_CHECK_SLICE, [this](uintptr_t, intptr_t) -> intptr_t {
        OnSlice();
        return 0;
    });
}

// Stores the request and runs the dialog. The return value only tells how the dialog ended; the
// decision itself is read afterwards with GetResultCode. Until a rewrite names another file, the
// output file is the checked file itself.
int CSessionCountDlg::Run(const std::string& helpFile, int fileType, const std::string& fileName,
                          int editorType, int editorSpecific) {
    m_szHelpFile = helpFile;
    m_iFileType = fileType;
    m_szFileName = fileName;
    m_iEditorType = editorType;
    m_iEditorSpecific = editorSpecific;
    m_szOutputFile = fileName;
    return DoModal();
}

void CSessionCountDlg::DoDataExchange(platform::DataExchange& dx) {
    platform::DDX_Text(dx, kIdProgress, m_szProgress);
    platform::DDX_Text(dx, kIdReport, m_szReport);
}

// Splits the askers in two: these two want to append data to the file, the others want to load it.
// Wording, result codes and whether a question is asked at all depend on this.
bool CSessionCountDlg::IsRecordingAsker() const {
    return m_iEditorType == kAskerRecording || m_iEditorType == kAskerSoilChamber;
}

bool CSessionCountDlg::OnInitDialog() {
    m_szProgress.clear();
    m_szReport.clear();
    platform::Dialog::OnInitDialog();
    const bool dataFile = m_iFileType == kFileTypeDataFile;
    const bool closedSystem = m_iFileType == kFileTypeClosedSystem;
    if (!dataFile && !closedSystem) {
        MessageBox("Unable to Process file.", {}, platform::MB_OK | platform::MB_ICONEXCLAMATION);
        EndDialog(platform::IDCANCEL);
        return false;
    }
    // A recording asker must match the file type: kAskerRecording goes with data files,
    // kAskerSoilChamber with closed-system files. Export takes both types, recalculation data
    // files only.
    const bool accepted = dataFile
                              ? m_iEditorType == kAskerRecording || m_iEditorType == kAskerExport ||
                                    m_iEditorType == kAskerRecalculation
                              : m_iEditorType == kAskerSoilChamber || m_iEditorType == kAskerExport;
    if (!accepted) {
        MessageBox("Unknown 'configuration' for FileChecking.", {},
                   platform::MB_OK | platform::MB_ICONEXCLAMATION);
        EndDialog(platform::IDCANCEL);
        return false;
    }
    // The button is disabled while the check works; Fail enables it again, since a failed check
    // leaves the dialog open with its error text.
    if (Window* cancel = GetDlgItem(kIdCancel)) {
        cancel->EnableWindow(false);
    }
    // The check begins once the dialog shows.
    m_phase = Phase::Start;
    PostSlice();
    return true;
}

void CSessionCountDlg::PostSlice() {
    PostMessage(UM_CHECK_SLICE);
}

// Runs one step of the current phase and posts another slice unless the phase has become Idle.
// Finish, Fail and FinishCount set Idle, which is what ends the chain. At most one slice is under
// way in this chain, because the next is posted only after the step returns.
void CSessionCountDlg::OnSlice() {
    bool done = false;
    switch (m_phase) {
        case Phase::Start:
            // StartCount returns 1 both when counting can begin and when it has already finished
            // the check on a head-only file; other values are error codes for Fail.
            if (const int opened = StartCount(); opened != 1) {
                Fail(opened);
            }
            break;
        case Phase::Count:
            done = CountSlice();
            if (done && m_phase == Phase::Count) {
                FinishCount();
                Decide();
            }
            break;
        case Phase::Copy:
            // The phase is tested again after the slice, so that the next step starts only if the
            // phase is still the one that this slice was run for.
            if (CopySlice() && m_phase == Phase::Copy) {
                StartRewrite();
            }
            break;
        case Phase::Rewrite:
            if (RewriteSlice() && m_phase == Phase::Rewrite) {
                FinishRewrite();
            }
            break;
        case Phase::Idle:
            return;
    }
    Refresh();
    if (m_phase != Phase::Idle) {
        PostSlice();
    }
}

void CSessionCountDlg::Refresh() {
    // The report can grow long: it goes to the window once a slice.
    if (m_bReportChanged) {
        SetDlgItemText(kIdReport, m_szReport);
        m_bReportChanged = false;
    }
}

void CSessionCountDlg::SetProgress(int line) {
    m_szProgress = platform::Format("Line %d", line);
    SetDlgItemText(kIdProgress, m_szProgress);
}

// ---- the count ----

int CSessionCountDlg::StartCount() {
    m_iResult = 0;
    m_iSessions = 0;
    m_iEmptySessions = 0;
    m_OutputFiles.clear();
    m_bRewritten = false;
    // -1 means that no bytes follow the last CR LF; Decide, PartialNote and FinishCount all test
    // for it.
    m_partialStart = -1;
    m_partialSize = 0;
    m_headLines.clear();
    // One entry for the part before any second file head. Each further head adds one, so this
    // vector stays one longer than m_headLines, and EndCountedSession can use back() without a
    // check.
    m_segmentData.assign(1, 0);
    m_szPartialFile.clear();
    m_szExtension = m_iFileType == kFileTypeClosedSystem ? "csc" : "dat";
    m_reader = std::make_unique<CRecordFileReader>(GetUi()->GetHost());
    m_reader->SetMode(ReaderMode::kCheck, 0);
    if (m_reader->Open(m_szFileName, m_iFileType) != 1) {
        const int status = m_reader->GetStatusCode();
        // Turns the reader's open status into the code that Fail shows. Status 3 is refused only
        // when the head's second value is above 2: with 3 the check fails with code 3, with 1 or 2
        // it breaks out of the switch and the count goes on.
        switch (status) {
            case 1:
                return 32;
            case 2:
                return 2;
            case 3:
                // An older minor version is read all the same.
                if (m_reader->GetHeadValue(1) > 2) {
                    return 3;
                }
                break;
            default:
                return 13;
        }
    }
    // Made before the head-only test, because Ask uses m_action without checking it. The same
    // dialog object serves the later questions of this check.
    m_action = std::make_unique<CFileActionDlg>(this);
    if (m_reader->CheckHasData() == kResultHeadOnly) {
        m_reader.reset();
        // A recording asker gets kResultHeadOnly without being asked anything, as the file can be
        // recorded into; a loading asker is first told that there is nothing to load.
        if (!IsRecordingAsker()) {
            m_szReport = "'Empty File'";
            m_bReportChanged = true;
            Refresh();
            Ask("This file has had all sessions erased (contains no information).\r\n"
                "It can however be 'recorded' into, or deleted.",
                {}, 1, 0);
        }
        Finish(kResultHeadOnly);
        return 1;
    }
    // The head line is rebuilt from the parsed values now, while the reader exists; FinishCount
    // drops the reader before any decision is made.
    m_szHeadLine = platform::Format(res::SharedStringTable().Get(kFileHeadFormat).c_str(),
                                    m_reader->GetHeadValue(0), m_reader->GetHeadValue(1),
                                    m_reader->GetHeadValue(2), m_reader->GetHeadValue(3));
    m_iLine = 0;
    m_bSessionOpen = false;
    m_phase = Phase::Count;
    return 1;
}

bool CSessionCountDlg::CountSlice() {
    using namespace DataLineType;
    // A file of 10000 lines takes three slices: 4096, 4096 and the remaining 1808 with the end of
    // the file. A return of false means either that lines are left or that the check failed; the
    // phase tells OnSlice which.
    for (int n = 0; n < kSliceLines; ++n) {
        const int type =
            m_reader->ProcessNextLine(ReaderMode::kCheck, nullptr, nullptr, nullptr, nullptr);
        if (type == CRecordFileReader::kEndOfFile) {
            // The bytes after the last CR LF, which the reader never gives.
            m_partialStart = m_reader->GetPartialLineStart();
            m_partialSize = m_reader->GetPartialLineSize();
            return true;
        }
        if (type == CRecordFileReader::kLineFailed) {
            // A line the reader could not read or classify (it said which).
            Fail(m_reader->GetStatusCode());
            // Fail has already dropped the reader, so the loop must not go round again.
            return false;
        }
        ++m_iLine;
        if (type == kFileHead && m_reader->GetLineCount() > 1) {
            // Another file begins: the session before it ends here.
            EndCountedSession();
            // The open session has been ended above, before the new part is added; the other way
            // round its data would be counted for the wrong file.
            m_headLines.push_back(m_reader->GetLineCount());
            m_segmentData.push_back(0);
        } else if (type == kSessionTime || type == kNewSession) {
            // Either kind of line starts a session. The old one is ended before m_iSessions goes
            // up, because its report line prints that number.
            EndCountedSession();
            ++m_iSessions;
            BeginSession(type, m_reader->GetLastLine());
        } else if (type == kDataLine && m_bSessionOpen) {
            ++m_iDataLines;
        }
        if (m_iLine % kCountProgressEvery == 0) {
            SetProgress(m_iLine);
        }
    }
    return false;
}

// The line must begin with the key that belongs to its type, as the key's length is cut off before
// the time is parsed. An earlier session must have been ended already, since its time and line
// count are overwritten here.
void CSessionCountDlg::BeginSession(int type, std::string_view line) {
    const std::string_view key =
        type == DataLineType::kSessionTime ? datakeys::kSessionTime : datakeys::kNewSession;
    CSessionTimeItem time;
    time.Parse(line.substr(key.size()), type, &m_iLine);
    m_szSessionTime = time.FormatTime(0, 0);
    m_iDataLines = 0;
    m_bSessionOpen = true;
}

// Writes the report line of the open session and counts it as empty or as one with data for the
// current part. It does nothing when no session is open, so it can be called at a session line, a
// file head and the end of the file alike. The sum of m_segmentData thus equals m_iSessions less
// m_iEmptySessions.
void CSessionCountDlg::EndCountedSession() {
    if (!m_bSessionOpen) {
        return;
    }
    m_szReport += platform::Format("Session %2d\t%s\tRecords = %d\r\n", m_iSessions,
                                   m_szSessionTime.c_str(), m_iDataLines);
    m_bReportChanged = true;
    if (m_iDataLines == 0) {
        ++m_iEmptySessions;
    } else {
        ++m_segmentData.back();
    }
    m_bSessionOpen = false;
}

// The last session has no following line to end it, so that happens here before the totals are
// written. The damage found is added below them.
void CSessionCountDlg::FinishCount() {
    EndCountedSession();
    m_szReport += platform::Format(
        "----------------\t----------------\t----------------\r\n\t%d Sessions [%d Empty]\r\n",
        m_iSessions, m_iEmptySessions);
    for (const int line : m_headLines) {
        m_szReport += platform::Format("Damaged\tSecond file head\tAt line %d\r\n", line);
    }
    if (m_partialStart >= 0) {
        m_szReport += platform::Format("Damaged\tIncomplete last line\t[%lld bytes]\r\n",
                                       static_cast<long long>(m_partialSize));
    }
    m_bReportChanged = true;
    Refresh();
    m_reader.reset();
    // Idle holds while Decide asks its questions: a slice that arrived meanwhile would return at
    // once. What Decide chooses then carries the check on or ends it.
    m_phase = Phase::Idle;
}

// ok and cancel choose the buttons: 1, 1 makes a question, while 1, 0 or 0, 1 makes a notice whose
// answer the callers ignore. The report so far and the session counts go along for display.
int CSessionCountDlg::Ask(const std::string& question, const std::string& cancelText, int ok,
                          int cancel) {
    m_action->m_szQuestion = question;
    m_action->m_szCancelText = cancelText;
    m_action->SetButtons(ok, cancel);
    const int answer = m_action->Run(m_szHelpFile, m_iFileType, m_szFileName, m_iSessions,
                                     m_iEmptySessions, m_szReport);
    // Ended from outside meanwhile (the program closing): nothing is done.
    return HasEnded() ? platform::IDCANCEL : answer;
}

std::string CSessionCountDlg::ReplaceCancelText() const {
    return std::string("Cancelling will leave the empty session(s) in place.\r\n") +
           (IsRecordingAsker()
                ? "However this prompt will be shown again the next time data is appended to "
                  "this file."
                : "However this prompt will be shown again the next time the file is loaded.");
}

// Empty when the file ends cleanly with a CR LF, so callers can append it to any question without
// testing for damage first.
std::string CSessionCountDlg::PartialNote(bool kept) const {
    if (m_partialStart < 0) {
        return {};
    }
    std::string note = platform::Format(
        "\r\n\r\nThe file ends in an incomplete line (%lld bytes, as a power cut leaves them)",
        static_cast<long long>(m_partialSize));
    return kept ? note + platform::Format(": it will be kept, as it is, in\r\n'%s'",
                                          FreePartialName().c_str())
                : note + ".";
}

void CSessionCountDlg::DecideSplitAtHeads() {
    // Each file's part is split on its own, into files of at most ten
    // sessions; the last file written may take more data when it has room.
    int files = 0;
    int last = 0;
    // Parts without data give no file. With 12 sessions in the first part and 3 in the second,
    // files becomes 2 + 1 = 3 and last becomes 3; rounding up per part keeps sessions of different
    // parts out of one file.
    for (const int sessions : m_segmentData) {
        if (sessions > 0) {
            files += (sessions + kMaxSessions - 1) / kMaxSessions;
            last = sessions;
        }
    }
    // 0 means that the last file will be full. For 12 and 3 the remainder is 3, leaving room for
    // more data; for 5 and 10 it is 0.
    const int remainder = last % kMaxSessions;
    const int heads = static_cast<int>(m_headLines.size()) + 1;
    std::string question = platform::Format(
        "This file holds %d file heads: it is %d data files one after the other.\r\nSplit it "
        "into one file for each, of at most %d Sessions?",
        heads, heads, kMaxSessions);
    const bool recording = IsRecordingAsker();
    if (recording) {
        question += remainder == 0 ? "\r\n\t(All resulting files will be full.)"
                                   : "\r\n\t(Data may be saved into the last file.)";
    }
    question += PartialNote(true);
    if (Ask(question,
            recording ? "Cancelling will result in a new file needing to be specified."
                      : kCancelUnprocessable,
            1, 1) == platform::IDOK) {
        // The last file is left out of the first argument when it has room, as the remainder
        // stands for it: 12 and 3 give 2 and 3, while 5 and 10 give 2 and 0.
        Prepare(files - (remainder > 0 ? 1 : 0), remainder,
                remainder > 0 ? kResultUsable : kResultFull);
    } else {
        Finish(kResultFull);
    }
}

// Picks the outcome from the counts; the order of the tests matters, since later ones rely on the
// earlier ones having returned. Each path ends in Finish, which closes the dialog, or in Prepare,
// which starts a rewrite with the result code to hand back once it is done.
void CSessionCountDlg::Decide() {
    const int sessions = m_iSessions;
    const int empty = m_iEmptySessions;
    const int withData = sessions - empty;
    const bool recording = IsRecordingAsker();
    // Nothing may be appended after an incomplete last line: a file that
    // keeps one is not usable as it is.
    const bool partial = m_partialStart >= 0;
    // Tested before the totals, which say nothing about the parts: two joined files of 3 sessions
    // each would otherwise pass as one usable file of 6. Without any data there is nothing to
    // split, and the test for empty files below takes over.
    if (!m_headLines.empty() && withData > 0) {
        DecideSplitAtHeads();
        return;
    }
    // Exactly ten sessions, all with data: removing or splitting would gain nothing, so this is a
    // notice with one button.
    if (sessions == kMaxSessions && empty == 0) {
        Ask(platform::Format("This file contains %d Sessions.\r\nThe Export and Recalculation "
                             "functions will only allow %d Sessions.\r\nPlease select another "
                             "file.",
                             kMaxSessions, kMaxSessions) +
                PartialNote(false),
            {}, 1, 0);
        Finish(kResultFull);
        return;
    }
    // Also true for 0 of 0, when the file holds lines but no session.
    if (empty == sessions) {
        std::string question = "Data file contains only 'emtpy' Session(s).";
        if (!recording) {
            question += "\r\nThis file can be safely deleted (by the user).";
            Ask(question + PartialNote(false), {}, 0, 1);
            Finish(kResultUsable);
            return;
        }
        // Result for a confirmed question that needs no rewrite. It stays 0 when the asker allows
        // neither removal nor overwriting.
        int onOk = 0;
        if (m_iEditorSpecific == kMayRemoveEmpty) {
            question += "\r\nRemove Empty Session(s)?" + PartialNote(true);
        } else if (m_iEditorSpecific == kMayOverwrite) {
            question += "\r\nOverwrite File?" + PartialNote(true);
            onOk = kResultOverwrite;
        } else {
            question += "\r\nFile should be deleted or overwritten." + PartialNote(false);
        }
        if (Ask(question, "Cancelling will leave an 'empty' file on disk.", 1, 1) !=
            platform::IDOK) {
            Finish(partial ? kResultFull : kResultUsable);
        } else if (m_iEditorSpecific == kMayRemoveEmpty) {
            // No session has data, so the cleaned file keeps none, hence kResultHeadOnly as the
            // outcome.
            Prepare(0, 0, kResultHeadOnly);
        } else if (onOk == kResultOverwrite && partial) {
            // The file will be written over: what the power cut left of
            // the last record is kept first.
            try {
                // Read straight from the data file, because no rewrite runs on this path and so no
                // temporary copy exists.
                KeepPartial(m_szFileName);
            } catch (const platform::FileException& e) {
                RemovePartial();
                MessageBox(platform::Format("Unable to keep the incomplete last line in\r\n'%s'"
                                            "\r\n%s",
                                            FreePartialName().c_str(), FailureText(e).c_str()),
                           {}, platform::MB_OK | platform::MB_ICONEXCLAMATION);
                // 0 instead of kResultOverwrite: without the side file the asker is not given
                // leave to write over the data.
                Finish(0);
                return;
            }
            ShowDone(false);
            Finish(onOk);
        } else {
            Finish(onOk);
        }
        return;
    }
    if (sessions < kMaxSessions) {
        if (empty == 0) {
            if (!partial) {
                Finish(kResultUsable);
                return;
            }
            if (Ask(platform::Format("The file ends in an incomplete line (%lld bytes without a "
                                     "line end, as a power cut leaves them).\r\nKeep it, as it "
                                     "is, in\r\n'%s'\r\nand clean up the file?",
                                     static_cast<long long>(m_partialSize),
                                     FreePartialName().c_str()),
                    recording ? "Cancelling will result in a new file needing to be specified."
                              : "Cancelling will leave the file as it is.",
                    1, 1) == platform::IDOK) {
                // There are no empty sessions here; the rewrite serves only to take the incomplete
                // line out of the file.
                Prepare(0, 0, kResultUsable);
            } else {
                // A recording asker would append after the incomplete line, so for it the file
                // counts as full; a loading asker just gets the cancellation.
                Finish(recording ? kResultFull : kResultCancelled);
            }
            return;
        }
        if (Ask(platform::Format("File contains %d 'emtpy' Session(s).\r\nDelete them from the "
                                 "file?",
                                 empty) +
                    PartialNote(true),
                ReplaceCancelText(), 1, 1) == platform::IDOK) {
            Prepare(0, 0, kResultUsable);
        } else {
            Finish(kResultCancelled);
        }
        return;
    }
    // At least ten sessions, but fewer than ten with data: 12 sessions with 4 empty leave 8, so
    // one clean-up is enough and the file has room afterwards.
    if (withData < kMaxSessions) {
        const int answer =
            recording ? Ask(std::string("Removing 'empty' Sessions from the file will allow more "
                                        "data to be saved into it.\r\nDelete them from the file?") +
                                PartialNote(true),
                            "Cancelling will result in a new file needing to be specified.", 1, 1)
                      : Ask(kAllowProcessing + PartialNote(true), kCancelUnprocessable, 1, 1);
        if (answer == platform::IDOK) {
            Prepare(0, 0, kResultUsable);
        } else {
            Finish(kResultFull);
        }
        return;
    }
    // More than ten sessions of which exactly ten have data, for example 13 with 3 empty. A
    // clean-up leaves a full file, so the result is kResultFull whatever the answer.
    if (withData == kMaxSessions) {
        const int answer =
            recording ? Ask(std::string("Even removing empty sessions form this file will "
                                        "leave it 'full'\r\n'Clean up' the file?\r\n\r\nYou "
                                        "will still have to select another file.") +
                                PartialNote(true),
                            kCancelLater, 1, 1)
                      : Ask(kAllowProcessing + PartialNote(true), kCancelUnprocessable, 1, 1);
        if (answer == platform::IDOK) {
            Prepare(0, 0, kResultFull);
        } else {
            Finish(kResultFull);
        }
        return;
    }
    // Empty sessions are left out of the sum: 23 sessions with 2 empty leave 21, which makes 2
    // full files and a remainder of 1. The last file then has room and the outcome is
    // kResultUsable; with 20 it would be 2 and 0, and kResultFull.
    const int full = withData / kMaxSessions;
    const int remainder = withData % kMaxSessions;
    std::string question = platform::Format(
        "This file contains %d Sessions.\r\nThe Export and Recalculation functions will only "
        "allow %d Sessions.\r\nSplit file into correct sizes?.",
        sessions, kMaxSessions);
    if (recording) {
        question += remainder == 0 ? "\r\n\t(All resulting files will be full.)"
                                   : "\r\n\t(Data may be saved into the last file.)";
    }
    question += PartialNote(true);
    if (Ask(question, recording ? kCancelLater : kCancelUnprocessable, 1, 1) == platform::IDOK) {
        Prepare(full, remainder, remainder > 0 ? kResultUsable : kResultFull);
    } else {
        Finish(kResultFull);
    }
}

// ---- the end of a check ----

void CSessionCountDlg::Finish(int result) {
    m_iResult = result;
    m_phase = Phase::Idle;
    m_reader.reset();
    EndDialog(platform::IDOK);
}

// Unlike Finish this leaves the dialog open: the error text replaces the report, and the user
// closes the window with the Cancel button, as Enter and Escape do nothing here.
void CSessionCountDlg::Fail(int code) {
    m_iResult = code;
    m_phase = Phase::Idle;
    m_reader.reset();
    if (Window* cancel = GetDlgItem(kIdCancel)) {
        cancel->EnableWindow(true);
    }
    m_szReport = platform::Format("An Error has occured.\r\n\r\n%s",
                                  CFileHelper::GetStatusText(code).c_str());
    m_bReportChanged = true;
    Refresh();
}
