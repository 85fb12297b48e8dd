/*
 * Common working state of the analysis dialogs, and the steps that move it between options files,
 * helper dialogs and the output viewer. The graph limits live twice: m_GraphRecords holds one
 * record per kind of system, and m_WorkingGraphRecord is a copy of the one for the current file
 * type, so each change has to go through the methods that keep the two in step. Options pass from
 * a CProcessingOptions into the members through ApplyOptions and back through StoreOptions. The
 * steps that alter them raise m_bOptionsChanged, which is only raised here, not lowered. Init must
 * have run before anything else, as it sets the reader, the Ui and the launcher.
 */
#include "analysis/dialogs/CAnalysisDlg.h"

#include <cstdio>

#include "analysis/dialogs/CInformationDlg.h"
#include "analysis/dialogs/COptionsDlg.h"
#include "analysis/dialogs/CSessionCountDlg.h"
#include "lib/settings/CFileHelper.h"
#include "platform/core/Text.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Ui.h"

namespace {

// Built at the first call and shared by the dialogs, so the plain pointer that Init keeps needs no
// owner.
platform::Launcher& SystemLauncherInstance() {
    // Stateless: every start is a process of its own.
    static platform::SystemLauncher launcher;
    return launcher;
}

// Whether any range's enabled word, or the variables or the view, differ;
// the ranges' limits alone are not a change worth keeping.
bool GraphChoicesDiffer(const ViewLimitRecord& a, const ViewLimitRecord& b) {
    for (int i = 0; i < ViewLimitRecord::kRows; ++i) {
        const auto row = static_cast<size_t>(i);
        if (a.rows[row].enabled != b.rows[row].enabled ||
            a.rows2[row].enabled != b.rows2[row].enabled) {
            return true;
        }
    }
    return a.xVariable != b.xVariable || a.yVariable != b.yVariable || a.view != b.view;
}

}  // namespace

CAnalysisDlg::CAnalysisDlg(const platform::DialogTemplate& tmpl, platform::Window* parent)
    : platform::Dialog(tmpl, parent) {
    Init(*parent->GetUi());
}

CAnalysisDlg::CAnalysisDlg(const platform::DialogTemplate& tmpl, platform::Ui& ui)
    : platform::Dialog(tmpl, ui) {
    Init(ui);
}

// Defined here because the header only forward-declares CInformationDlg, and the unique_ptr needs
// the complete type to delete it.
CAnalysisDlg::~CAnalysisDlg() = default;

// Common part of both constructors. Slot 0 is the right working record to begin with, since
// m_iFileType starts as kDataFile and GraphIndex gives 0 for it.
void CAnalysisDlg::Init(platform::Ui& ui) {
    m_ui = &ui;
    m_reader = std::make_unique<CRecordFileReader>(ui.GetHost(), &ui.Loop());
    CProcessingOptions::SetDefaultLimits(m_GraphRecords);
    m_WorkingGraphRecord = m_GraphRecords[0];
    m_launcher = &SystemLauncherInstance();
    On(CInformationDlg::UM_SHOW_SESSION_VIEW, [this](uintptr_t wParam, intptr_t lParam) {
        return static_cast<intptr_t>(
            OnShowSessionView(static_cast<int>(wParam), static_cast<int>(lParam)));
    });
    On(platform::WM_DESTROY, [this](uintptr_t wParam, intptr_t lParam) {
        // The default handling runs first and its result is kept, so that OnDestroy cannot alter
        // what the message answers.
        const intptr_t result = DefWindowProc(platform::WM_DESTROY, wParam, lParam);
        OnDestroy();
        return result;
    });
}

void CAnalysisDlg::OnDestroy() {
    if (m_pInfoDlg) {
        if (m_pInfoDlg->IsWindow()) {
            m_pInfoDlg->DestroyWindow();
        }
        m_pInfoDlg.reset();
    }
}

platform::Host& CAnalysisDlg::GetHost() const {
    return m_ui->GetHost();
}

bool CAnalysisDlg::IsFileType(int fileType) {
    return fileType == kDataFile || fileType == kDumpFile || fileType == kRecalculatedFile ||
           fileType == kClosedSystemFile;
}

// Turns a view request into a page of the information dialog. A negative page means that the
// request does not fit the sessions there are, and it is left unhandled before the reader is
// moved.
int CAnalysisDlg::OnShowSessionView(int code, int item) {
    const int page = CInformationDlg::GetViewPage(code, item, m_reader->GetSessionCount());
    if (page < 0) {
        return 0;
    }
    // Only this code moves the reader first; the session shown below is whichever one the reader
    // then has as current.
    if (code == CInformationDlg::kViewSession) {
        m_reader->GetSession(item, 1, 1);
    }
    // With its graph points also while a recalculation walks the file, which
    // holds none of its own for the session it is in.
    ShowInformation(m_iFileType, page,
                    m_reader->GetSession(m_reader->GetCurrentSessionIndex(), 0, 0));
    return 1;
}

// Shows a session in the information dialog and takes back the graph choices made there. A call
// that comes while Run is still on the stack finds the window open, only hands over the new
// session and returns; clearing up stays with the outer call.
void CAnalysisDlg::ShowInformation(int fileType, int page, const CDataSession& session) {
    if (!m_pInfoDlg) {
        m_pInfoDlg = std::make_unique<CInformationDlg>(this);
    }
    // A copy, because CompleteShownSession may add to it and the caller's session is const.
    CDataSession shown(session);
    CompleteShownSession(shown);
    m_pInfoDlg->SetSession(fileType, shown, m_WorkingGraphRecord);
    if (m_pInfoDlg->IsWindow()) {
        // Asked for while it is open: it has refreshed itself.
        return;
    }
    // Requests from the open dialog can move the reader to another session through
    // OnShowSessionView, so the index is put back after Run.
    const int remembered = m_reader->GetCurrentSessionIndex();
    if (Window* owner = GetOwner()) {
        owner->BringWindowToTop();
    }
    // FillSessionList appends, so a list that is not emptied would show its sessions twice.
    m_pInfoDlg->m_sessionTexts.clear();
    FillSessionList(m_pInfoDlg->m_sessionTexts);
    m_pInfoDlg->Run(page, m_reader->GetSessionCount(), m_reader->GetFileName(), m_szHelpFile);
    // Must come before the reset, which frees the dialog that holds the record.
    TakeGraphRecord(m_pInfoDlg->GetGraphRecord());
    m_pInfoDlg.reset();
    m_reader->SetCurrentSessionIndex(remembered);
}

void CAnalysisDlg::FillSessionList(std::vector<std::string>& list) const {
    const int count = m_reader->GetSessionCount();
    for (int i = 0; i < count; ++i) {
        // Indexes count from 0 but the text from 1: index 0 of 3 sessions reads "Session 1 of 3".
        list.push_back(platform::Format("Session %d of %d - %s", i + 1, count,
                                        m_reader->GetSessionListText(i).c_str()));
    }
}

// Replaces the whole table and reloads the working record from it, so working changes not yet
// stored are lost. For an unknown file type the working record stays as it was.
void CAnalysisDlg::SetGraphLimits(int fileType, const ViewSettings& limits) {
    m_GraphRecords = limits;
    if (IsFileType(fileType)) {
        m_WorkingGraphRecord = m_GraphRecords[static_cast<size_t>(GraphIndex(fileType))];
    }
}

// Stores before it loads. kDataFile and kDumpFile both use slot 0, so with store 1 a switch
// between them keeps the working record, while with any other value it falls back to what the
// table holds.
void CAnalysisDlg::SelectGraphRecord(int newFileType, int oldFileType, int store) {
    if (store == 1 && IsFileType(oldFileType)) {
        m_GraphRecords[static_cast<size_t>(GraphIndex(oldFileType))] = m_WorkingGraphRecord;
    }
    if (IsFileType(newFileType)) {
        m_WorkingGraphRecord = m_GraphRecords[static_cast<size_t>(GraphIndex(newFileType))];
    }
}

// Updates the working record and its slot together. A record that differs in its limits alone is
// dropped, and the answer is 1 in either case.
int CAnalysisDlg::TakeGraphRecord(const ViewLimitRecord& record) {
    if (GraphChoicesDiffer(record, m_WorkingGraphRecord)) {
        m_WorkingGraphRecord = record;
        m_GraphRecords[static_cast<size_t>(GraphIndex(m_iFileType))] = record;
        m_bOptionsChanged = 1;
    }
    return 1;
}

// The dialog's own settings change only when the file was both chosen and read. After kFailed,
// path already names the chosen file.
int CAnalysisDlg::LoadOptions(CProcessingOptions& options, std::string& path) {
    if (OptionsFileDialog(path, nullptr, kOptionsOpen) == 0) {
        return kCancelled;
    }
    if (options.LoadFromFile(path, 1) != 1) {
        return kFailed;
    }
    ApplyOptions(options, path);
    return kDone;
}

// Asks for an options file name; an unknown kind is answered like a cancelled dialog. The strings
// are written only when 1 is returned.
int CAnalysisDlg::OptionsFileDialog(std::string& path, std::string* secondPath, int kind) {
    if (kind != kOptionsOpen && kind != kOptionsSaveAs && kind != kOptionsSaveAsSecond &&
        kind != kOptionsCreate) {
        return 0;
    }
    platform::FileDialogRequest request;
    if (kind == kOptionsSaveAs && !path.empty()) {
        request.fileName = CFileHelper::GetNameFromPath(path);
    }
    request.initialFolder = m_szUserDir;
    request.filter = "Options Files (*.opt)|*.opt||";
    request.defaultExt = "opt";
    if (kind == kOptionsOpen) {
        request.open = true;
        request.title = "Open Options File...";
        request.flags =
            platform::OFN_FILEMUSTEXIST | platform::OFN_PATHMUSTEXIST | platform::OFN_HIDEREADONLY;
    } else {
        request.open = false;
        request.title =
            kind == kOptionsCreate ? "Create Options File..." : "Save Options File as...";
        request.flags = platform::OFN_OVERWRITEPROMPT | platform::OFN_CREATEPROMPT |
                        platform::OFN_PATHMUSTEXIST | platform::OFN_HIDEREADONLY;
    }
    const std::optional<std::string> chosen = m_ui->GetHost().FileDialog(request);
    if (!chosen) {
        return 0;
    }
    // A name that EnsureExtension would change does not end in "opt". Opening refuses it, as the
    // completed name would be another file than the one chosen.
    if (kind == kOptionsOpen && CFileHelper::EnsureExtension(*chosen, "opt") != *chosen) {
        MessageBox("Can only open files with an 'opt' extension", {},
                   platform::MB_OK | platform::MB_ICONWARNING);
        return 0;
    }
    const std::string withExtension = CFileHelper::EnsureExtension(*chosen, "opt");
    // Without a secondPath the choice goes to path even for this kind.
    if (kind == kOptionsSaveAsSecond && secondPath != nullptr) {
        *secondPath = withExtension;
    } else {
        path = withExtension;
    }
    return 1;
}

// The working record is picked by m_iFileType, so the file type has to be right before this call;
// a later change of type goes through SelectGraphRecord.
void CAnalysisDlg::ApplyOptions(const CProcessingOptions& options, const std::string& path) {
    m_szOptionsFile = path;
    SetGraphLimits(m_iFileType, options.m_viewSettings);
    m_bUseNamedProgram = options.m_outputProgram.useNamedProgram;
    m_bUseSpreadsheet = options.m_outputProgram.useSpreadsheet;
    m_szProgramPath = options.m_outputProgram.programPath;
}

// Stores the table and not the working record, so a working change must have reached its slot
// first, by TakeGraphRecord or by SelectGraphRecord with store 1.
int CAnalysisDlg::StoreOptions(CProcessingOptions& options) const {
    options.m_viewSettings = m_GraphRecords;
    // Counted in UTF-16 units, with one of the kPathChars places kept free.
    if (platform::Utf16Length(m_szProgramPath) > OutputProgram::kPathChars - 1) {
        return 0;
    }
    options.m_outputProgram.useNamedProgram = m_bUseNamedProgram;
    options.m_outputProgram.useSpreadsheet = m_bUseSpreadsheet;
    options.m_outputProgram.programPath = m_szProgramPath;
    return 1;
}

// The old name is forgotten and the options marked as changed before any question, so both hold
// even if the person declines. The answer is 1 only when a new default file was made, whose name
// then becomes the options file.
int CAnalysisDlg::OptionsFileMissing(std::string path) {
    m_szOptionsFile.clear();
    m_bOptionsChanged = 1;
    if (path.empty()) {
        return 0;
    }
    if (MessageBox(
            platform::Format("Options file\r\n'%s'\r\nNot found.\r\nRecreate it?", path.c_str()),
            {}, platform::MB_YESNO | platform::MB_ICONQUESTION) != platform::IDYES) {
        return 0;
    }
    // Starts as the old path, so that the save dialog proposes the same file name.
    std::string chosen = path;
    if (OptionsFileDialog(chosen, nullptr, kOptionsSaveAs) == 0) {
        return 0;
    }
    CProcessingOptions options(m_ui->GetHost());
    if (options.CreateDefaultFile(chosen) != 1) {
        MessageBox(platform::Format("Unable to create Options File\r\n'%s'", chosen.c_str()) +
                       CauseLine(options),
                   {}, platform::MB_OK | platform::MB_ICONWARNING);
        return 0;
    }
    m_szOptionsFile = chosen;
    return 1;
}

// The dialog works on copies, which are taken back only after OK with a real change; Cancel leaves
// the settings and the changed flag alone.
void CAnalysisDlg::EditViewerOptions() {
    COptionsDlg dlg(this);
    dlg.m_bUseSpreadsheet = m_bUseSpreadsheet;
    dlg.m_bUseNamedProgram = m_bUseNamedProgram;
    dlg.m_szProgramPath = m_szProgramPath;
    if (dlg.Run(m_szHelpFile) == platform::IDOK && dlg.m_bChanged != 0) {
        m_bUseSpreadsheet = dlg.m_bUseSpreadsheet;
        m_bUseNamedProgram = dlg.m_bUseNamedProgram;
        m_szProgramPath = dlg.m_szProgramPath;
        m_bOptionsChanged = 1;
    }
}

// Opens an output file in the chosen viewer; the spreadsheet wins when both are set. Only a
// failure with the named program shows a message here, the other failures just answer kFailed.
int CAnalysisDlg::LaunchOutput(const std::string& outputFile) {
    if (m_bUseSpreadsheet == 0 && m_bUseNamedProgram == 0) {
        return kCancelled;
    }
    if (CFileHelper::FileExists(outputFile, 0) == 0) {
        return kFailed;
    }
    // The name goes to the program as one argument of its own: no shell
    // and no quotes, so whatever the name holds it names only this file.
    if (m_bUseSpreadsheet != 0) {
        return m_launcher->Start(platform::Launcher::OpenerFor(outputFile)) ? kDone : kFailed;
    }
    if (CFileHelper::FileExists(m_szProgramPath, 0) == 1 &&
        m_launcher->Start({m_szProgramPath, outputFile})) {
        return kDone;
    }
    MessageBox("Cannot load file in specified SpreadSheetProgram", {},
               platform::MB_OK | platform::MB_ICONWARNING);
    return kFailed;
}

std::string CAnalysisDlg::CauseLine(const CProcessingOptions& options) {
    const platform::FileException& e = options.GetLastError();
    if (e.m_cause == platform::FileException::none) {
        return {};
    }
    return "\r\n" + CFileHelper::GetWriteFailureText(e);
}

std::string CAnalysisDlg::RefusalLine(int status) {
    if (status != kStatusNotRegularFile && status != kStatusTooLarge) {
        return {};
    }
    return "\r\n" + CFileHelper::GetStatusText(status);
}

// An empty name means that there is no file to ask about. Nothing is returned, so a caller that
// must know whether the file is gone has to look for it.
void CAnalysisDlg::AskDeleteOutput(const std::string& reason, const std::string& outputFile) {
    if (outputFile.empty()) {
        return;
    }
    if (MessageBox(platform::Format("%s\r\nDelete output file?\r\n'%s'\r\n[File will be "
                                    "permanantly deleted]",
                                    reason.c_str(), outputFile.c_str()),
                   {}, platform::MB_YESNO | platform::MB_ICONQUESTION) != platform::IDYES) {
        return;
    }
    if (std::remove(outputFile.c_str()) != 0) {
        MessageBox(platform::Format("Unable to delete file\r\n'%s'", outputFile.c_str()));
    }
}

// Runs the check dialog and copies its outcome, replacing that of the former run, before the
// dialog goes out of scope. A rewrite with output files was a split; a rewrite without them
// cleaned up the file itself.
int CAnalysisDlg::RunQuickCheck(int fileType, const std::string& file, int editorType,
                                int editorSpecific) {
    CSessionCountDlg dlg(this);
    dlg.Run(m_szHelpFile, fileType, file, editorType, editorSpecific);
    m_checkOutcome.result = dlg.GetResultCode();
    m_checkOutcome.splitFiles.clear();
    m_checkOutcome.cleanedUp = false;
    if (dlg.WasRewritten()) {
        m_checkOutcome.splitFiles = dlg.GetOutputFiles();
        m_checkOutcome.cleanedUp = m_checkOutcome.splitFiles.empty();
    }
    return dlg.GetResultCode() == CSessionCountDlg::kResultUsable ? 1 : 0;
}

// True means that the question was put, whatever the answer. After a No no check has run, so
// m_checkOutcome still tells of an earlier one unless ForgetQuickCheckOutcome was called.
bool CAnalysisDlg::OfferSplitAtHeads(const CRecordFileReader& reader, int fileType,
                                     const std::string& file, int editorType) {
    // The quick check splits only these.
    if (reader.GetSecondHeadLine() == 0 ||
        (fileType != kFileTypeDataFile && fileType != kFileTypeClosedSystem)) {
        return false;
    }
    if (MessageBox(platform::Format("The file\r\n'%s'\r\nholds a second file head at line %d: "
                                    "it is two data files one after the other.\r\nSplit the "
                                    "file into its data files?",
                                    file.c_str(), reader.GetSecondHeadLine()),
                   {}, platform::MB_YESNO | platform::MB_ICONQUESTION) == platform::IDYES) {
        RunQuickCheck(fileType, file, editorType, 0);
    }
    return true;
}

// A check of -1 leaves the check mark as it is, but the enabled state is set at every call.
void CAnalysisDlg::SetMenuItemState(uint32_t id, int enable, int check) {
    platform::Menu* menu = GetMenu();
    if (menu == nullptr) {
        return;
    }
    if (check != -1) {
        menu->CheckMenuItem(id, platform::MF_BYCOMMAND |
                                    (check != 0 ? platform::MF_CHECKED : platform::MF_UNCHECKED));
    }
    menu->EnableMenuItem(
        id, platform::MF_BYCOMMAND |
                (enable != 0 ? platform::MF_ENABLED : platform::MF_GRAYED | platform::MF_DISABLED));
}
