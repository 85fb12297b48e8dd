/*
 * Connects the dialog's controls and menu to a recalculation run and shows that run's state back
 * in its panels. Commands go to the run through the handlers set up in Bind, and the run answers
 * through the CRecalRunView overrides, which address the value controls by code and turn it into a
 * slot from 0 to 5. The override flags and processing options live in the run; the dialog only
 * shows them, changes them bit by bit and remembers whether they differ from the options file.
 * OpenInputFile takes a file from choice through loading to the start of the run, and both opening
 * another file and closing the dialog first need the run's consent through EndRun.
 */
#include "analysis/dialogs/CRecalculationDlg.h"

#include "analysis/dialogs/CLoadingDlg.h"
#include "analysis/dialogs/TabrixExports.h"
#include "analysis/model/CCommentItem.h"
#include "analysis/model/DataLineType.h"
#include "lib/settings/CFileHelper.h"
#include "platform/core/Text.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Messages.h"
#include "resources/SharedStrings.h"
#include "resources/TabrixStrings.h"
#include "resources/dialogs/TabrixDialogs.h"

namespace {

// By slot: LAR, PAR, RB, TRANS, RSFract, flow.
constexpr uint32_t kChecks[] = {2034, 2031, 2037, 2040, 2047, 2052};
// Same slot order as kChecks. Bind and ShowOverrideFlags also pair these ids with
// CRecalRun::Values() by index, so a value must sit at the same position in all four tables.
constexpr uint32_t kEdits[] = {2035, 2032, 2038, 2041, 2048, 2053};
constexpr uint32_t kDisplays[] = {2036, 2033, 2039, 2042, 2049, 2054};
constexpr uint32_t kStepBox = 2051;
constexpr uint32_t kPauseBox = 2050;
constexpr uint32_t kExportBox = 1058;
constexpr uint32_t kOk = 1010;
constexpr uint32_t kSkip = 2046;
constexpr uint32_t kCancelRun = 2026;
constexpr uint32_t kLeafTemp = 2065;
constexpr uint32_t kPlaceHolder = 1068;
constexpr uint32_t kProgressId = 2000;
constexpr int kDataFolderString = 19009;

}  // namespace

CRecalculationDlg::CRecalculationDlg(platform::Ui& ui)
    : CAnalysisDlg(res::dialogs::Recalculation(), ui), m_ui(ui) {
    // The run gets this dialog as its view while m_run is still unassigned and no window exists.
    // The handlers Bind installs read m_run only when a command arrives, so they find it set.
    m_run = std::make_unique<CRecalRun>(ui.GetHost(), GetReader(), *this, res::TabrixStringTable());
    Bind();
}

CRecalculationDlg::~CRecalculationDlg() = default;

platform::Host& CRecalculationDlg::GetHostRef() {
    return m_ui.GetHost();
}

// The paths must be stored before DoModal, because OnInitDialog already reads the options file
// name. The return value is the result CloseDialog passes to EndDialog.
int CRecalculationDlg::Run(const std::string& userFolder, const std::string& optionsFile,
                           const std::string& helpFile) {
    m_szUserDir = userFolder;
    m_szOptionsFile = optionsFile;
    m_szHelpFile = helpFile;
    return DoModal();
}

void CRecalculationDlg::DoDataExchange(platform::DataExchange& dx) {
    for (size_t i = 0; i < 6; ++i) {
        platform::DDX_Control(dx, kEdits[i], m_edits[i]);
        platform::DDX_Control(dx, kDisplays[i], m_displays[i]);
    }
    platform::DDX_Control(dx, 2066, m_vars);
    platform::DDX_Control(dx, 2067, m_recalVars);
}

void CRecalculationDlg::Bind() {
    using namespace platform;
    // A new file may be opened only when EndRun returns 1; otherwise the current run goes on and
    // nothing is asked.
    OnCommand(32772, 0, [this] {
        if (m_run->EndRun(1, 0) == 1) {
            OpenInputFile();
        }
    });
    OnCommand(32771, 0, [this] { CloseDialog(IDOK); });
    OnCommand(32780, 0, [this] { OnOptionsLoad(); });
    OnCommand(32781, 0, [this] {
        if (m_run->IsRunning() == 0) {
            SaveOptions(0);
        }
    });
    OnCommand(32782, 0, [this] { OnOptionsSaveAs(); });
    OnCommand(32784, 0, [this] { EditViewerOptions(); });
    OnCommand(32773, 0, [this] { WinHelp(m_szHelpFile, kHelpContext); });
    OnCommand(kOk, 0, [this] { m_run->OnOk(); });
    OnCommand(kSkip, 0, [this] { m_run->OnSkip(); });
    OnCommand(kCancelRun, 0, [this] { m_run->EndRun(1, 0); });
    for (size_t i = 0; i < 6; ++i) {
        // The slot and code are captured by value, since the handlers outlive the loop.
        const int code = CRecalRun::Values()[i].code;
        OnCommand(kChecks[i], 0, [this, i, code] {
            auto* box = GetDlgItemAs<Button>(kChecks[i]);
            SetOverrideFlag(code, box != nullptr && box->GetCheck() == 1 ? 1 : 0);
        });
        // An edit also reports a change when its text is set by code. The preview is therefore
        // limited to a started run, a value whose override flag is on and an edit that is enabled.
        OnCommand(kEdits[i], EN_CHANGE, [this, i, code] {
            if (m_run->IsStarted() == 1 && (m_run->GetOverrideFlags() & code) != 0 &&
                m_edits[i].IsWindowEnabled()) {
                m_run->PreviewRecalculation();
            }
        });
    }
    // Entry 0 is "Energy Balance" and sets the bit; any other selection, or a missing list, clears
    // it. This relies on the order in which OnInitDialog fills the list.
    OnCommand(kLeafTemp, CBN_SELCHANGE, [this] {
        auto* list = GetDlgItemAs<ComboBox>(kLeafTemp);
        SetOverrideFlag(CRecalLine::kLeafTempByBalance,
                        list != nullptr && list->GetCurSel() == 0 ? 1 : 0);
    });
    const std::pair<uint32_t, int> options[] = {{kStepBox, CRecalRun::kStepByStep},
                                                {kPauseBox, CRecalRun::kPauseOnChange},
                                                {kExportBox, CRecalRun::kExportWhenDone}};
    for (const auto& option : options) {
        const uint32_t id = option.first;
        const int bit = option.second;
        OnCommand(id, 0, [this, id, bit] {
            auto* box = GetDlgItemAs<Button>(id);
            SetProcessingOption(bit, box != nullptr && box->GetCheck() == 1 ? 1 : 0);
            // Skip is available only in step-by-step mode, so switching that mode during a pause
            // must refresh the buttons at once instead of at the next pause.
            if (id == kStepBox && m_run->IsRunning() == 1 && m_run->IsPaused() == 1) {
                EnableContinue();
            }
        });
    }
    On(CRecalProgressWnd::UM_SHOW_SESSION_VIEW, [this](uintptr_t code, intptr_t item) {
        return OnShowSessionView(static_cast<int>(code), static_cast<int>(item));
    });
}

bool CRecalculationDlg::OnInitDialog() {
    CAnalysisDlg::OnInitDialog();
    // The progress panel is created at run time and takes its place on the dialog from the
    // placeholder's rectangle.
    if (Window* holder = GetDlgItem(kPlaceHolder)) {
        m_progress.Create(*this, kProgressId, holder->GetWindowRect(),
                          platform::WS_CHILD | platform::WS_VISIBLE | platform::WS_TABSTOP);
    }
    m_vars.ShowWindow(platform::SW_SHOW);
    m_displays[static_cast<size_t>(Slot(CRecalLine::kPar))].SetFormat("%.0f");
    if (auto* list = GetDlgItemAs<platform::ComboBox>(kLeafTemp)) {
        list->AddString("Energy Balance");
        list->AddString("Use Existing");
    }
    EnableRunButtons(0);
    EnableProcessingOptions(1);
    // These defaults go in before the options file is tried. If there is no file name, or loading
    // fails, the run keeps step-by-step, pause on change and the LAR override.
    m_run->SetProcessingOptions(CRecalRun::kStepByStep | CRecalRun::kPauseOnChange);
    m_run->SetOverrideFlags(CRecalLine::kLar);
    if (!m_szOptionsFile.empty()) {
        if (CFileHelper::FileExists(m_szOptionsFile, 0) == 1) {
            LoadOptionsFile();
        } else if (OptionsFileMissing(m_szOptionsFile) == 1) {
            LoadOptionsFile();
        }
    }
    // Needed even after a successful load has shown the options, because the paths without a
    // loaded file reach this point with only the defaults set.
    ShowProcessingOptions(m_run->GetProcessingOptions());
    ShowOverrideFlags(m_run->GetOverrideFlags());
    m_run->ResetRunState();
    return true;
}

// Only the popup at index 1 is handled, and the system menu is left alone. Its items are greyed
// while a run is going, as their handlers would ignore the command then; 32782 also needs an
// options file name to start from.
void CRecalculationDlg::OnInitMenuPopup(platform::Menu& popup, uint32_t index, bool sysMenu) {
    if (sysMenu || index != 1) {
        return;
    }
    const uint32_t on = platform::MF_ENABLED;
    const uint32_t off = platform::MF_GRAYED;
    const bool running = m_run->IsRunning() == 1;
    popup.EnableMenuItem(32780, running ? off : on);
    popup.EnableMenuItem(32781, running ? off : on);
    popup.EnableMenuItem(32782, running || m_szOptionsFile.empty() ? off : on);
}

// --- Files -----------------------------------------------------------------

int CRecalculationDlg::ChooseFile(int mode) {
    // Mode 1 asks for the .dat input, any other mode for the .mod output. A return of 0 means
    // cancelled or refused and leaves both stored paths as they were; 1 means the matching path
    // has been replaced.
    platform::FileDialogRequest request;
    request.open = mode == 1;
    if (mode == 1) {
        request.title = "Open Data File...";
        request.filter = "Data Files (*.dat)|*.dat||";
        request.defaultExt = "dat";
        request.initialFolder =
            CFileHelper::JoinPath(m_szUserDir, res::SharedStringTable().Get(kDataFolderString));
    } else {
        request.title = "Save Recalculated Data to...";
        request.filter = "Recalculation Files (*.mod)|*.mod||";
        request.defaultExt = "mod";
        // The output is suggested beside the input under the same name with the other extension,
        // so m_inputPath must be set first. If that folder can't be found, the dialog opens
        // without a suggestion.
        const std::string folder = CFileHelper::GetFolderFromPath(m_inputPath, 1);
        if (CFileHelper::FileExists(folder, 1) == 1) {
            request.initialFolder = folder;
            request.fileName = CFileHelper::ReplaceExtension(
                CFileHelper::GetNameFromPath(m_inputPath), "dat", "mod");
        }
    }
    const std::optional<std::string> chosen = GetHostRef().FileDialog(request);
    if (!chosen || chosen->empty()) {
        return 0;
    }
    if (mode == 1) {
        const std::string& path = *chosen;
        // The length is tested first because size() - 4 would wrap around for a shorter path and
        // substr would throw. The comparison ignores case, so "A.DAT" is accepted.
        if (path.size() < 4 || platform::CompareNoCase(path.substr(path.size() - 4), ".dat") != 0) {
            MessageBox("Can only open files with '.dat' extension", "", platform::MB_OK);
            return 0;
        }
        m_inputPath = path;
    } else {
        m_outputPath = CFileHelper::EnsureExtension(*chosen, "mod");
    }
    return 1;
}

void CRecalculationDlg::OpenInputFile() {
    // The run is reset before the user chooses, so cancelling the file dialog still leaves the run
    // in its reset state.
    m_run->ResetRunState();
    if (ChooseFile(1) == 0) {
        return;
    }
    CRecordFileReader& reader = GetReader();
    reader.Close();
    reader.SetForRecalculation(true);
    if (reader.Open(m_inputPath, kDataFile) != 1) {
        const int status = reader.GetStatusCode();
        const std::string text = reader.GetLastError().IsNotRegularFile()
                                     ? CFileHelper::GetExceptionText(reader.GetLastError())
                                     : CRecalRun::OpenFailureText(status, reader.GetHeadValue(0),
                                                                  reader.GetHeadValue(1));
        // Status 3 without any text is the one failed open that goes on to Load, where the load
        // result decides what is reported. Every other failure ends here with a message.
        if (!text.empty() || status != 3) {
            MessageBox(
                platform::Format("Unable to open\r\n'%s'\r\n%s", m_inputPath.c_str(), text.c_str()),
                "", platform::MB_OK);
            return;
        }
    }
    int loaded = 0;
    {
        // The whole file is read before the dialog answers again.
        platform::WaitCursor wait(GetHostRef());
        // The popup and the wait cursor live only in this block, so both are gone before a message
        // box below can appear. The progress text is copied out while the popup still exists.
        CLoadingDlg popup(this);
        popup.Create();
        popup.BringWindowToTop();
        loaded = reader.Load(&popup, CLoadingDlg::UM_LOADING_TEXT);
        m_loadingText = popup.GetProgressText();
        popup.DestroyWindow();
    }
    if (loaded != 1) {
        // An accepted split offer ends the opening here: the reader is closed and no run starts on
        // the unsplit file.
        if (OfferSplitAtHeads(reader, kDataFile, m_inputPath, 10)) {
            reader.Close();
            return;
        }
        // The status is tested before Close, and the reader is closed before RunQuickCheck so that
        // it no longer holds the file the check works on.
        if (reader.GetStatusCode() == 29) {
            const int answer = MessageBox(platform::Format("The file\r\n'%s'\r\ncontains too many "
                                                           "sessions.\r\nSplit the file into "
                                                           "sections?",
                                                           m_inputPath.c_str()),
                                          "", platform::MB_YESNO);
            reader.Close();
            if (answer == platform::IDYES) {
                RunQuickCheck(kDataFile, m_inputPath, 10, 0);
            }
            return;
        }
        reader.ReportError();
        reader.Close();
        return;
    }
    if (reader.HasRecalculableSession() == 0) {
        MessageBox(platform::Format("No photosynthesis data that can be recalculated in\r\n'%s'",
                                    m_inputPath.c_str()),
                   "", platform::MB_OK);
        reader.Close();
        return;
    }
    // Without an output file no run starts, but the loaded file stays in the reader and its
    // current session is shown.
    if (ChooseFile(0) == 0) {
        m_progress.SetSessionCount(reader.GetSessionCount());
        m_progress.ShowSession(reader.GetCurrentSession());
        return;
    }
    m_progress.SetSessionCount(reader.GetSessionCount());
    m_progress.ShowSession(reader.GetCurrentSession());
    m_run->Start(m_inputPath, m_outputPath);
}

// The dialog stays open when EndRun returns 0. Unsaved option changes are offered for saving only
// after the run has ended; declining or failing to save doesn't stop the dialog from closing.
void CRecalculationDlg::CloseDialog(int result) {
    if (m_run->EndRun(1, 0) == 0) {
        return;
    }
    if (m_bOptionsChanged != 0) {
        SaveOptions(1);
    }
    EndDialog(result);
}

// --- Options ---------------------------------------------------------------

int CRecalculationDlg::LoadOptionsFile() {
    // The file is read into a local object, so a failed load returns 0 with the run's flags and
    // the changed mark untouched.
    CProcessingOptions options;
    if (options.LoadFromFile(m_szOptionsFile, 1) != 1) {
        return 0;
    }
    ApplyRecalcOptions(options, m_szOptionsFile);
    ShowProcessingOptions(m_run->GetProcessingOptions());
    ShowOverrideFlags(m_run->GetOverrideFlags());
    return 1;
}

void CRecalculationDlg::ApplyRecalcOptions(const CProcessingOptions& options,
                                           const std::string& name) {
    ApplyOptions(options, name);
    // Entry 0 holds the override flags and entry 1 the processing options. SaveOptions writes them
    // back in the same order, so the two places must agree.
    m_run->SetOverrideFlags(options.m_recalcFlags[0]);
    m_run->SetProcessingOptions(options.m_recalcFlags[1]);
    // The run now matches the loaded file, so there is nothing left to save.
    m_bOptionsChanged = 0;
}

void CRecalculationDlg::SaveOptions(int ask) {
    // With ask set to 1 the user may decline, which leaves m_bOptionsChanged set. Any other value
    // saves without the question.
    if (ask == 1 &&
        MessageBox("Save changes to Options?", "", platform::MB_YESNO) != platform::IDYES) {
        return;
    }
    std::string name =
        !m_szOptionsFile.empty()
            ? m_szOptionsFile
            : CFileHelper::JoinPath(m_szUserDir, CProcessingOptions::GetDefaultOptionsFileName());
    // A missing target sends the user to the file dialog, which may replace the name. If the name
    // still has no file after that, a default one is created below, because the save works by
    // loading an existing file and changing it.
    if (CFileHelper::FileExists(name, 0) != 1) {
        if (OptionsFileDialog(name, nullptr, kOptionsSaveAs) != 1 || name.empty()) {
            return;
        }
    }
    if (CFileHelper::FileExists(name, 0) != 1) {
        CProcessingOptions defaults;
        if (defaults.CreateDefaultFile(name) != 1) {
            MessageBox(
                platform::Format("Unable to create\r\n'%s'", name.c_str()) + CauseLine(defaults),
                "", platform::MB_OK);
            return;
        }
    }
    // The file's own contents are the starting point, so that settings this dialog doesn't handle
    // aren't replaced by defaults. The run's two flag words are then put in.
    CProcessingOptions options;
    if (options.LoadFromFile(name, 1) != 1) {
        MessageBox(platform::Format("Unable to open\r\n'%s'", name.c_str()) +
                       RefusalLine(options.GetStatus()),
                   "", platform::MB_OK);
        return;
    }
    options.m_recalcFlags[0] = m_run->GetOverrideFlags();
    options.m_recalcFlags[1] = m_run->GetProcessingOptions();
    // SaveToFile is reached only if StoreOptions succeeds; a 0 from either one shows the same
    // message.
    if (StoreOptions(options) == 0 || options.SaveToFile(name) == 0) {
        MessageBox(platform::Format("Unable to save to\r\n'%s'", name.c_str()) + CauseLine(options),
                   "", platform::MB_OK);
        return;
    }
    // The name and the changed mark are updated only after a successful write. After a failure the
    // old file stays current and closing the dialog asks again.
    m_szOptionsFile = name;
    m_bOptionsChanged = 0;
}

void CRecalculationDlg::OnOptionsLoad() {
    if (m_run->IsRunning() == 1) {
        return;
    }
    // Loading overwrites the run's flags, so pending changes are offered for saving first.
    if (m_bOptionsChanged != 0) {
        SaveOptions(1);
    }
    CProcessingOptions options;
    std::string name;
    const int result = LoadOptions(options, name);
    if (result == kDone) {
        ApplyRecalcOptions(options, name);
        ShowOverrideFlags(m_run->GetOverrideFlags());
        // A result other than kDone or kFailed changes nothing and shows no message.
        ShowProcessingOptions(m_run->GetProcessingOptions());
    } else if (result == kFailed) {
        MessageBox("Unable to load options file", "",
                   platform::MB_OK | platform::MB_ICONEXCLAMATION);
    }
}

void CRecalculationDlg::OnOptionsSaveAs() {
    if (m_run->IsRunning() == 1) {
        return;
    }
    // Without an existing current file there is nothing to copy, so SaveOptions picks or creates
    // the target instead.
    if (m_szOptionsFile.empty() || CFileHelper::FileExists(m_szOptionsFile, 0) != 1) {
        SaveOptions(0);
        return;
    }
    std::string current = m_szOptionsFile;
    std::string newName;
    if (OptionsFileDialog(current, &newName, kOptionsSaveAsSecond) != 1 || newName.empty()) {
        return;
    }
    CProcessingOptions options;
    // The current file is read into memory before the new one is created, so its contents survive
    // even if the user picks the same name again. If it can't be read, the new file keeps the
    // defaults.
    const bool read = options.LoadFromFile(m_szOptionsFile, 1) == 1;
    CProcessingOptions defaults;
    if (defaults.CreateDefaultFile(newName) != 1) {
        MessageBox(platform::Format("Unable to create Options file '%s'", newName.c_str()) +
                       CauseLine(defaults),
                   "", platform::MB_OK);
        return;
    }
    if (read && options.SaveToFile(newName) == 0) {
        MessageBox(platform::Format("Unable to save to Options file '%s'", newName.c_str()) +
                       CauseLine(options),
                   "", platform::MB_OK);
        return;
    }
    // SaveOptions takes its target from m_szOptionsFile, so the new name must be set first. The
    // call then adds the run's present flags to the copy, which so far holds only what was on
    // disk.
    m_szOptionsFile = newName;
    SaveOptions(0);
}

void CRecalculationDlg::SetOverrideFlag(int bit, int set) {
    const int before = m_run->GetOverrideFlags();
    // Only the given bit changes: with flags 5, clearing bit 4 gives 1, and setting bit 2 gives 7.
    // Setting a bit that is already on leaves the flags equal and doesn't mark the options as
    // changed.
    const int flags = set == 1 ? (before | bit) : (before & ~bit);
    if (flags != before) {
        m_run->SetOverrideFlags(flags);
        m_bOptionsChanged = 1;
    }
    // Runs even when the flags didn't change, so the controls are brought back in line with the
    // run whatever the click did to them.
    UpdateOverrideControls();
    m_run->PreviewRecalculation();
}

// Works like SetOverrideFlag but has no preview, since these bits steer how the run proceeds and
// not the values in the edits.
void CRecalculationDlg::SetProcessingOption(int bit, int set) {
    const int before = m_run->GetProcessingOptions();
    const int options = set == 1 ? (before | bit) : (before & ~bit);
    if (options != before) {
        m_run->SetProcessingOptions(options);
        m_bOptionsChanged = 1;
    }
}

void CRecalculationDlg::ShowOverrideFlags(int flags) {
    const bool running = m_run->IsRunning() == 1;
    for (size_t i = 0; i < 6; ++i) {
        const int code = CRecalRun::Values()[i].code;
        auto* box = GetDlgItemAs<platform::Button>(kChecks[i]);
        if ((flags & code) != 0) {
            if (box != nullptr) {
                box->SetCheck(1);
            }
            // An overridden value can be typed only while the run is going; the box still shows
            // the flag at other times.
            m_edits[i].EnableWindow(running);
        } else {
            if (box != nullptr) {
                box->SetCheck(0);
            }
            // Without an override the edit goes back to the value in its display, discarding what
            // was typed.
            ResetValueEdit(code);
            m_edits[i].EnableWindow(false);
        }
    }
    // This must follow the loop, which may just have enabled the PAR edit in slot 1. PAR can be
    // overridden only with the leaf temperature from the energy balance; otherwise its box and
    // edit are disabled even if its flag is set.
    auto* list = GetDlgItemAs<platform::ComboBox>(kLeafTemp);
    auto* parBox = GetDlgItemAs<platform::Button>(kChecks[1]);
    if ((flags & CRecalLine::kLeafTempByBalance) != 0) {
        if (list != nullptr) {
            list->SetCurSel(0);
        }
        if (parBox != nullptr) {
            parBox->EnableWindow(running);
        }
    } else {
        if (list != nullptr) {
            list->SetCurSel(1);
        }
        m_edits[1].EnableWindow(false);
        if (parBox != nullptr) {
            parBox->EnableWindow(false);
        }
    }
}

void CRecalculationDlg::ShowProcessingOptions(int options) {
    const std::pair<uint32_t, int> boxes[] = {{kStepBox, CRecalRun::kStepByStep},
                                              {kPauseBox, CRecalRun::kPauseOnChange},
                                              {kExportBox, CRecalRun::kExportWhenDone}};
    for (const auto& [id, bit] : boxes) {
        if (auto* box = GetDlgItemAs<platform::Button>(id)) {
            box->SetCheck((options & bit) != 0 ? 1 : 0);
        }
    }
}

// --- The run's view --------------------------------------------------------

void CRecalculationDlg::ResetProgress() {
    m_progress.Reset(1, 1);
}

void CRecalculationDlg::ResetProgressForSession() {
    m_progress.Reset(1, 1);
    // The session count is set again after Reset, which is what sets this apart from
    // ResetProgress.
    m_progress.SetSessionCount(GetReader().GetSessionCount());
}

const CDataSession& CRecalculationDlg::WalkSession() {
    // Gives the callers a session in every case: with none in the reader they get the empty
    // m_noSession. The result refers to the reader's own object, so fetch it anew for each use
    // instead of keeping it.
    const CDataSession* session = GetReader().PeekCurrentSession();
    return session != nullptr ? *session : m_noSession;
}

void CRecalculationDlg::ShowSessionTime(int flag) {
    const CDataSession& session = WalkSession();
    m_progress.ShowSession(session);
    m_progress.ShowSessionTime(flag, session.Header().GetSessionTime());
}

void CRecalculationDlg::ShowTreatment(int flag, int keep) {
    m_progress.ShowTreatment(flag, keep, WalkSession().GetCurrentTrtBlockInfo());
}

void CRecalculationDlg::ShowComment(int flag) {
    m_progress.ShowComment(flag, WalkSession().GetCurrentComment());
}

void CRecalculationDlg::ShowCounters(int keep) {
    m_progress.ShowCounters(WalkSession(), keep);
}

void CRecalculationDlg::ShowRecording(const CRecordingItem& item) {
    m_progress.ShowRecording(item);
}

void CRecalculationDlg::SetFileValue(int code, float value, int reset) {
    // The code must be one that SlotOf maps to 0 to 5, as the array access isn't range-checked.
    // The same holds for the other methods here that take a code.
    m_displays[static_cast<size_t>(Slot(code))].SetValue(value, reset);
}

void CRecalculationDlg::ClearChanged(int code) {
    m_displays[static_cast<size_t>(Slot(code))].ClearChanged();
}

void CRecalculationDlg::RefreshValueEdits(int clear) {
    // The displays are cleared before the loop below because each edit copies its display's text;
    // in the other order the old values would stay in the edits.
    if (clear == 1) {
        for (CRecalValueStatic& display : m_displays) {
            display.ClearValue();
        }
    }
    for (int code : {CRecalLine::kLar, CRecalLine::kPar, CRecalLine::kRb, CRecalLine::kRsFract,
                     CRecalLine::kTrans, CRecalLine::kFlow}) {
        ResetValueEdit(code);
    }
}

const std::string& CRecalculationDlg::GetEditText(int code) {
    const size_t slot = static_cast<size_t>(Slot(code));
    // The text is kept per slot so that a reference can be returned. Texts of two different codes
    // can be held together, but reading the same code again overwrites the earlier one.
    m_editTexts[slot] = m_edits[slot].GetWindowText();
    return m_editTexts[slot];
}

void CRecalculationDlg::SetEditText(int code, const std::string& text) {
    m_edits[static_cast<size_t>(Slot(code))].SetWindowText(text);
}

void CRecalculationDlg::ResetValueEdit(int code) {
    const size_t slot = static_cast<size_t>(Slot(code));
    // The display is the source of the value, so it must be up to date before this call. Any state
    // set through SetEditState is dropped as well.
    m_edits[slot].SetWindowText(m_displays[slot].GetText());
    m_edits[slot].SetState(CStateEdit::kNormal);
}

void CRecalculationDlg::SetEditState(int code, int state) {
    m_edits[static_cast<size_t>(Slot(code))].SetState(state);
}

void CRecalculationDlg::FocusEdit(int code) {
    m_edits[static_cast<size_t>(Slot(code))].SetFocus();
}

void CRecalculationDlg::ShowRecordValues(const CRecalLine& line, int flags) {
    m_vars.SetRecord(line);
    m_recalVars.SetRecalLine(line, flags);
}

void CRecalculationDlg::ClearRecordValues() {
    m_vars.Clear(1);
    m_recalVars.Clear(1);
}

void CRecalculationDlg::HideRecalculated() {
    m_recalVars.HideRecalculated();
}

void CRecalculationDlg::UpdateOverrideControls() {
    // m_run is tested because the run receives this view before the constructor has assigned
    // m_run.
    const bool started = m_run && m_run->IsStarted() == 1;
    for (uint32_t id : kChecks) {
        if (auto* box = GetDlgItemAs<platform::Button>(id)) {
            box->EnableWindow(started);
            if (!started) {
                // Only the box is cleared, not the run's flag. Once the run has started,
                // ShowOverrideFlags below checks the boxes again from the flags.
                box->SetCheck(0);
            }
        }
    }
    if (auto* list = GetDlgItemAs<platform::ComboBox>(kLeafTemp)) {
        list->EnableWindow(started);
        if (!started) {
            list->SetCurSel(1);
        }
    }
    if (started && m_run) {
        // Comes last because the loop above has enabled every box, and this call disables the PAR
        // box again when the leaf temperature doesn't come from the energy balance.
        ShowOverrideFlags(m_run->GetOverrideFlags());
    }
}

void CRecalculationDlg::EnableContinue() {
    if (Window* ok = GetDlgItem(kOk)) {
        ok->EnableWindow(true);
    }
    if (Window* skip = GetDlgItem(kSkip)) {
        // Sets the button both ways, so leaving step-by-step mode also disables Skip.
        skip->EnableWindow(m_run->HasProcessingOption(CRecalRun::kStepByStep) == 1);
    }
}

void CRecalculationDlg::EnableCancel() {
    if (Window* cancel = GetDlgItem(kCancelRun)) {
        cancel->EnableWindow(true);
    }
}

void CRecalculationDlg::EnableRunButtons(int enable) {
    for (uint32_t id : {kOk, kSkip, kCancelRun}) {
        if (Window* button = GetDlgItem(id)) {
            button->EnableWindow(enable != 0);
        }
    }
}

void CRecalculationDlg::EnableProcessingOptions(int enable) {
    for (uint32_t id : {kStepBox, kPauseBox, kExportBox}) {
        if (Window* box = GetDlgItem(id)) {
            box->EnableWindow(enable != 0);
        }
    }
}

// Ignores the override flags. ShowOverrideFlags is what limits the edits to the overridden values.
void CRecalculationDlg::EnableValueEdits(int enable) {
    for (CStateEdit& edit : m_edits) {
        edit.EnableWindow(enable != 0);
    }
}

void CRecalculationDlg::ShowInformation() {
    CRecordFileReader& reader = GetReader();
    CAnalysisDlg::ShowInformation(kDataFile, 4,
                                  reader.GetSession(reader.GetCurrentSessionIndex(), 0, 0));
}

void CRecalculationDlg::CompleteShownSession(CDataSession& session) {
    // The walk keeps the points of the session it is in; those of the
    // sessions it left are in the file it wrote.
    if (session.GetRecalculatedPointCounter() == 0 || session.GetRecalculatedPointCount() > 0) {
        return;
    }
    const std::string written = m_run->GetWrittenPath();
    // Without a written file the session is left as it is.
    if (!written.empty()) {
        GetReader().ReadRecalculatedPoints(written, session);
    }
}

void CRecalculationDlg::RunFinished(const std::string& outputPath) {
    if (m_run->HasProcessingOption(CRecalRun::kExportWhenDone) == 1) {
        // The export takes over the model of the written file from the run and replaces launching
        // the output, so only one of the two happens.
        tabrix::DoExportOfWritten(m_szUserDir.c_str(), &m_szOptionsFile, m_szHelpFile.c_str(),
                                  kRecalculatedFile, outputPath.c_str(), m_run->TakeWrittenModel());
        return;
    }
    LaunchOutput(outputPath);
}
