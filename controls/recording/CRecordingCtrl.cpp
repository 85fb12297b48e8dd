/*
 * Steers a recording from the options dialog to the lines of the data file, driven by the main
 * window's calls and the person's presses. StartRecording prepares, CommenceRecording writes the
 * head lines and sets m_bRecording, and from then on PelnoMode, SettleOver and RecordTaken move
 * flags such as m_bWaitingForStart, m_bTiming and m_bBlockAllowed, from which the buttons are
 * derived. Responses advance through GetB2Control and GetNextResponse, batches through
 * GetNextBatchLevel. The control answers through m_sink events and posts messages to itself where
 * a step may open a dialog.
 */
#include "controls/recording/CRecordingCtrl.h"

#include <cmath>

#include "controls/recording/CRecordingDialogs.h"
#include "lib/records/CRecordFile.h"
#include "lib/records/CStatusTexts.h"
#include "lib/settings/CBatchResponseFile.h"
#include "lib/settings/CFileHelper.h"
#include "lib/settings/CTreatmentFile.h"
#include "platform/core/Dates.h"
#include "platform/core/Paths.h"
#include "platform/core/Text.h"
#include "resources/RecordingDialogStrings.h"
#include "resources/RecordingStrings.h"
#include "resources/SharedStrings.h"

using platform::Format;

namespace {

// Start is refused until this many data-mode reports have followed the last zero or balance;
// kMaxLinesCount only bounds that counter.
constexpr int kLinesAfterZeroing = 14;
constexpr int kMaxLinesCount = 5000;
constexpr int kLastLevel = Response::kLevels - 1;
constexpr int kQuickCheckFileType = 8000;
constexpr int kQuickCheckOk = 1;
constexpr int kQuickCheckOverwrite = 37;
// Preset for iFileChanged before GetQuickCheck is fired; another value afterwards means that the
// handler supplied a new name.
constexpr int kFileUnchanged = 1000;

// Drops the fraction toward zero, so 399.9 becomes 399; the value must fit an int.
int Truncate(float value) {
    return static_cast<int>(value);
}

}  // namespace

// Builds a Ui of its own. The pointer to it sits in a base class because bases are initialised
// before members, so m_ui can already bind to *m_ownUi. The sink, loop and host must outlive the
// control, whose methods and destructor go on using them.
CRecordingCtrl::CRecordingCtrl(_DRecordingEvents& sink, platform::EventLoop& loop,
                               platform::Host& host, IRecordingDialogs* dialogs,
                               ISettingsRepair* repair)
    : CRecordingCtrlUiHolder{std::make_unique<platform::Ui>(loop, host)},
      m_sink(sink),
      m_ui(*m_ownUi),
      m_loop(loop),
      m_host(host),
      m_dialogs(dialogs),
      m_repair(repair),
      m_pParent(nullptr),
      m_id(0),
      m_set(host, loop.GetClock()) {
    Init();
}

// Runs inside a Ui that already exists: the loop and host come from it, and m_ownUi stays empty.
CRecordingCtrl::CRecordingCtrl(_DRecordingEvents& sink, platform::Ui& ui, platform::Window* parent,
                               uint32_t id, IRecordingDialogs* dialogs, ISettingsRepair* repair)
    : m_sink(sink),
      m_ui(ui),
      m_loop(ui.Loop()),
      m_host(ui.GetHost()),
      m_dialogs(dialogs),
      m_repair(repair),
      m_pParent(parent),
      m_id(id),
      m_set(ui.GetHost(), ui.Loop().GetClock()) {
    Init();
}

// Both constructors end here. A fresh CResponseFile supplies the default response, so m_response
// can be used before a file is loaded, and CRecordingDialogs is created only when the caller
// passed no dialogs.
void CRecordingCtrl::Init() {
    for (auto block : res::SharedStringBlocks()) {
        m_strings.AddBlock(block);
    }
    m_strings.AddBlock(res::RecordingStrings());
    m_strings.AddBlock(res::RecordingDialogStrings());
    for (int id : {kMaxMin, kInfo, kPrevLevel, kLevelSelector, kNextLevel, kCommentTreat}) {
        Btn(id).enabled = true;
    }
    Btn(kAddOn).shown = false;
    Btn(kAddOn).caption = "Add-On";
    Btn(kPause).caption = "&Pause";
    SetDefaultTreatments();
    CResponseFile defaults(m_host, m_loop.GetClock());
    m_response = defaults.current;
    if (m_dialogs == nullptr) {
        m_ownDialogs = std::make_unique<CRecordingDialogs>(*this);
        m_dialogs = m_ownDialogs.get();
    }
    CreateFace();
}

// Timers go first, because their callbacks capture this; the beep of the batch prompt is one of
// them.
CRecordingCtrl::~CRecordingCtrl() {
    m_loop.KillTimers(this);
    // An options dialog still open ends with its window.
    if (m_pOptions != nullptr) {
        m_pOptions->Close();
    }
}

const std::string& CRecordingCtrl::Text(uint32_t id) const {
    return m_strings.Get(id);
}

int CRecordingCtrl::Box(const std::string& text, unsigned type) {
    return m_host.MessageBox(text, kCaption, type);
}

// ---------------------------------------------------------------------------
// Buttons

CRecordingCtrl::Button& CRecordingCtrl::Btn(int id) {
    // kMaxMin is slot 0 and the other ids follow it. An id outside the 13 slots lands on slot 6,
    // so the index stays inside the array.
    const int k = id - kMaxMin;
    return m_buttons[static_cast<size_t>(k >= 0 && k < 13 ? k : 6)];
}

const CRecordingCtrl::Button& CRecordingCtrl::GetButton(int id) const {
    const int k = id - kMaxMin;
    return m_buttons[static_cast<size_t>(k >= 0 && k < 13 ? k : 6)];
}

// Changes the stored state and then brings the button's window in step; writing to Btn directly
// leaves the window as it was until the next SyncButton.
void CRecordingCtrl::ShowButton(int id, bool show) {
    Btn(id).shown = show;
    SyncButton(id);
}

void CRecordingCtrl::EnableButton(int id, bool enable) {
    Btn(id).enabled = enable;
    SyncButton(id);
}

bool CRecordingCtrl::IsResponseType() const {
    return m_iRecordingType == kTypeResponse || m_iRecordingType == kTypeBatch;
}

bool CRecordingCtrl::IsValidType() const {
    return m_iRecordingType == kTypeKeyPress || m_iRecordingType == kTypeTimed || IsResponseType();
}

// Works out whether a button may be on and changes nothing itself; callers pass the result to
// EnableButton. Outside data mode only the max/min, info and Stop buttons can get a 1, so
// m_iLastMode must already hold the newest mode when this is asked.
int CRecordingCtrl::CanEnableButton(int id) const {
    if (id == kMaxMin || id == kInfo) {
        return 1;
    }
    if (id == kStop) {
        return m_bRecording;
    }
    if (m_iLastMode != kModeData) {
        return 0;
    }
    switch (id) {
        case kSingle:
            if (m_bWaitingForStart) {
                return 0;
            }
            if (HasAddOn() && (m_iAddOnAction == 250 || m_iAddOnAction == 301)) {
                return 0;
            }
            return 1;
        case kPrevLevel:
        case kLevelSelector:
        case kNextLevel:
            return IsResponseType() ? 1 : 0;
        case kCommentTreat:
            return m_bRecording;
        case kStart:
            if (!HasAddOn()) {
                return m_bWaitingForStart;
            }
            return m_bWaitingForStart && (m_iAddOnAction == kAddOnIdle || m_iAddOnAction == 202 ||
                                          m_iAddOnAction == 300)
                       ? 1
                       : 0;
        case kPause:
            if (m_iRecordingType == kTypeKeyPress) {
                return 0;
            }
            if (HasAddOn()) {
                if (m_iAddOnAction == 301) {
                    return 0;
                }
                // Action 250 lets the person pause but not resume: once m_bPaused is set the
                // button goes off.
                if (m_iAddOnAction == 250) {
                    return m_bPaused ? 0 : 1;
                }
            }
            return 1;
        default:
            return 1;
    }
}

// Multi shows only for a manual response whose block may start, while nothing is being timed and
// the add-on is idle. With renewPause the Pause button follows; the false passed along there keeps
// the two methods from calling each other without end.
void CRecordingCtrl::UpdateMultiButton(bool renewPause) {
    if (IsResponseType()) {
        if (m_bPaused || IsAutomatic() || m_bWaitingForStart) {
            ShowButton(kMulti, false);
            EnableButton(kMulti, false);
        } else {
            const bool on = m_bBlockAllowed && !m_bTiming && m_iAddOnAction == kAddOnIdle;
            ShowButton(kMulti, on);
            EnableButton(kMulti, on);
        }
    } else {
        ShowButton(kMulti, false);
        EnableButton(kMulti, false);
    }
    if (renewPause) {
        UpdatePauseButton(false);
    }
}

// Pause and Multi take turns: while m_bBlockAllowed is set, Pause is hidden and Multi can be
// offered. With an add-on, Pause follows the Single button except in action 250. For a key-press
// recording the button is left as it is.
void CRecordingCtrl::UpdatePauseButton(bool renewMulti) {
    if (m_iRecordingType == kTypeTimed || IsResponseType()) {
        if (m_bBlockAllowed || m_bWaitingForStart) {
            ShowButton(kPause, false);
            EnableButton(kPause, false);
        } else {
            bool enable = true;
            if (HasAddOn()) {
                enable = m_iAddOnAction == 250 ? !m_bPaused : GetButton(kSingle).enabled;
            }
            ShowButton(kPause, true);
            EnableButton(kPause, enable);
        }
    }
    if (renewMulti) {
        UpdateMultiButton(false);
    }
}

void CRecordingCtrl::EnableLevelButtons(bool enable) {
    for (int id : {kPrevLevel, kLevelSelector, kNextLevel}) {
        EnableButton(id, enable);
    }
}

// Brings the flags and buttons to the state before Start for the current type. The recording type,
// the add-on type, the response and, for a batch, m_batch.autoSettle must be loaded beforehand,
// since they decide what is shown.
void CRecordingCtrl::SetUpButtons() {
    m_bWaitingForStart = 0;
    m_bBlockAllowed = 0;
    m_bTiming = 0;
    m_bFirstLevelPending = 0;
    m_bAddOnEnableable = 0;
    m_iAddOnPrompt = kNoPrompt;
    for (int id : {kMulti, kPause}) {
        ShowButton(id, false);
        EnableButton(id, false);
    }
    if (!IsValidType()) {
        for (auto& button : m_buttons) {
            button.shown = false;
        }
        return;
    }
    ShowButton(kSingle, false);
    EnableButton(kSingle, false);
    ShowButton(kStart, true);
    EnableButton(kStart, true);
    for (int id : {kPrevLevel, kLevelSelector, kNextLevel, kMaxMin, kCommentTreat, kStop, kInfo}) {
        ShowButton(id, true);
    }
    ShowButton(kAddOn, false);
    EnableButton(kAddOn, false);
    switch (m_iRecordingType) {
        case kTypeKeyPress:
            // A plain key-press recording has nothing to wait for; only an add-on makes it wait
            // for Start.
            m_bWaitingForStart = HasAddOn() ? 1 : 0;
            break;
        case kTypeTimed:
            m_bWaitingForStart = 1;
            break;
        default:
            ShowButton(kPause, true);
            EnableButton(kPause, false);
            if (IsAutomatic()) {
                // A batch level with autoSettle goes on without a press of Start; other automatic
                // responses wait for it.
                m_bWaitingForStart = m_iRecordingType == kTypeBatch && m_batch.autoSettle ? 0 : 1;
                // Makes GetB2Control search from m_iLevel itself instead of the level after it,
                // and GetNextResponse begin its count at 1.
                m_bFirstLevelPending = 1;
                for (int id : {kPrevLevel, kNextLevel}) {
                    EnableButton(id, false);
                    ShowButton(id, false);
                }
                ShowButton(kMulti, false);
            } else {
                m_bWaitingForStart = 1;
                for (int id : {kPrevLevel, kNextLevel}) {
                    EnableButton(id, true);
                    ShowButton(id, true);
                }
            }
            EnableButton(kLevelSelector, true);
            ShowButton(kLevelSelector, true);
            break;
    }
    if (!IsResponseType()) {
        for (int id : {kPrevLevel, kLevelSelector, kNextLevel}) {
            EnableButton(id, false);
            ShowButton(id, false);
        }
    }
    // Comes after the switch, so Multi, Pause and Single end up hidden and Start visible whatever
    // was set above.
    ShowStartButton();
    // The level row and the key-press Single button depend on the type.
    LayoutControls();
}

void CRecordingCtrl::ShowStartButton() {
    for (int id : {kMulti, kPause, kSingle}) {
        ShowButton(id, false);
        EnableButton(id, false);
    }
    EnableButton(kStop, true);
    ShowButton(kStart, true);
    EnableButton(kStart, true);
}

// ---------------------------------------------------------------------------
// Preparing, commencing and stopping

int CRecordingCtrl::ConfigurationCheck() {
    // Codes 72, 73, 75 and 76 keep a recording from starting; 74 lies between them but passes.
    if (m_iSCEC < 72 || m_iSCEC > 76 || m_iSCEC == 74) {
        return 1;
    }
    CStatusTexts texts;
    Box(std::string("Recording\r\n\r\n") + "PELNO is incorrectly configured.\r\n" +
            Format("Status/Error Code %d.\r\n'%s'\r\n", m_iSCEC,
                   texts.GetStatusText(m_iSCEC).c_str()) +
            "Please rectify the error to continue.",
        platform::MB_OK);
    return 0;
}

// The names come from a fresh CTreatmentFile, and the record counts begin at 0 again.
void CRecordingCtrl::SetDefaultTreatments() {
    CTreatmentFile defaults(m_host, m_loop.GetClock());
    for (size_t k = 0; k < m_treatments.size(); ++k) {
        m_treatments[k] = RecordingTreatment{0, defaults.plots[k].name, 1};
    }
}

// m_bAtResponseStart at 1 lets FindLevelToApply include the first level itself. The -1 in
// m_fLastLightUnit differs from a PAR of zero or more, so the first level can ask for its light
// setting. The comment is cleared too, which is why PrepareRecording takes over the dialog's
// header comment only after its last call of this.
void CRecordingCtrl::ResetCounters() {
    m_batch = BatchState{};
    m_iTreatment = 0;
    m_iTreatmentGroupId = 0;
    m_bZeroDone = 0;
    m_bBalanceDone = 0;
    m_bPaused = 0;
    m_bAtResponseStart = 1;
    m_iLevel = 0;
    m_iLevelCounter = 0;
    m_iRecordsInLevelBlock = 0;
    m_iRecordsInBlock = 0;
    m_iRecordsInLevel = 0;
    m_dSecondsToNextRecord = 0;
    m_fLastLightUnit = -1;
    SetDefaultTreatments();
    m_szComment.clear();
    m_szHeldComment.clear();
    m_szHeldTreatment.clear();
}

// Mode 0 prepares a recording. Mode -1 stops one, after a question if it is running, and returns
// 0. Mode -2 only asks while recording and hands back the answer as 1 or 0, leaving the stop to
// the caller. Mode -4 stops without question or event. When no recording runs, -1 and -2 force the
// stop and fire RecordingStopped.
int CRecordingCtrl::StartRecording(int16_t iMode, int16_t iLightType) {
    switch (iMode) {
        case 0:
            return PrepareRecording(iLightType);
        case -1:
            if (m_bRecording) {
                if (Box("Stop Recording?", platform::MB_YESNO | platform::MB_ICONQUESTION) ==
                    platform::IDYES) {
                    StopRecording(true, false);
                }
            } else {
                StopRecording(true, true);
            }
            return 0;
        case -2:
            if (m_bRecording) {
                return Box("Stop Recording?", platform::MB_YESNO | platform::MB_ICONQUESTION) ==
                               platform::IDYES
                           ? 1
                           : 0;
            }
            StopRecording(true, true);
            return 1;
        case -4:
            StopRecording(false, true);
            return 1;
        default:
            return 0;
    }
}

// Takes the person from the options dialog to a data file that can be opened, and returns 1 when
// all is ready; the head lines are left to CommenceRecording. An options dialog that is already
// open makes it return 0. The dialog comes up again until it is cancelled or its set loads.
int CRecordingCtrl::PrepareRecording(int16_t iLightType) {
    if (!ConfigurationCheck() || m_pOptions != nullptr || m_dialogs == nullptr) {
        return 0;
    }
    ResetCounters();
    SetUpButtons();
    InitRecordingTexts();

    std::unique_ptr<IRecordingOptionsDialog> dialog = m_dialogs->CreateOptionsDialog(
        OptionsDialogSetup{m_szSetFile, m_iSetIDX, m_iSetID, szUserDir, GetHelpFilePath(), 0});
    if (!dialog) {
        return 0;
    }
    m_pOptions = dialog.get();
    // Every way out closes the dialog.
    struct Closer {
        // Refers to m_pOptions itself. closer is declared after dialog and so destroyed before it,
        // which means the pointer is null again before the object it points to goes away.
        IRecordingOptionsDialog*& open;
        ~Closer() { open = nullptr; }
    } closer{m_pOptions};

    m_iStartLightType = iLightType;
    const int addOnBefore = m_iAddOnType;
    int result = platform::IDCANCEL;
    for (;;) {
        result = dialog->RunModal();
        // LoadRecordingOptions reads m_iAddOnType for its checks, so the dialog's choice is in
        // force during the loop. The old value is put back afterwards, so that the comparison with
        // choice below still sees a change.
        m_iAddOnType = dialog->GetPluginType();
        if (result != platform::IDOK) {
            break;
        }
        ResetCounters();
        if (LoadRecordingOptions(dialog->GetSetFile(), dialog->GetSetIDX(), dialog->GetSetID(),
                                 "Recording\r\n")) {
            break;
        }
    }
    m_iAddOnType = addOnBefore;
    m_iAddOnAction = kAddOnIdle;
    if (result != platform::IDOK) {
        return 0;
    }
    const int choice = dialog->GetPluginType();
    if (choice != m_iAddOnType) {
        if (choice == 1) {
            m_iAddOnType = 1;
            ShowButton(kAddOn, m_iRecordingType != kTypeKeyPress);
        } else {
            m_iAddOnType = 0;
            ShowButton(kAddOn, false);
        }
        EnableButton(kAddOn, false);
        LayoutControls();
    }
    m_szComment = dialog->GetHeaderComment();
    SetUpButtons();
    Redraw();

    if (!ChooseDataFile(*dialog)) {
        return 0;
    }
    if (!PelnoConnected) {
        return 0;
    }
    if (!OpenDataFile(m_szDataFile)) {
        return 0;
    }
    // In mode 1 the person picks a file each time, so the path is kept in the set only for the
    // other modes.
    if (m_options.dataFileMode != 1) {
        m_set.m_Set.DataFile = m_szDataFile;
        m_set.DoSave();
    }
    // Checked once more, since PelnoSCEC may have reported another code while the dialogs were
    // open.
    return ConfigurationCheck();
}

// Settles m_szDataFile, or returns 0 if the person gives up. The suggested name is the set's file
// name without its extension; if there is none, it is month, day and year, so month 3, day 7 of
// 2031 gives "030731_". Each No clears the path and leads to browsing, and after a second No the
// suggestion is dropped as well.
int CRecordingCtrl::ChooseDataFile(IRecordingOptionsDialog& dialog) {
    std::string path = m_options.dataFile;
    std::string defaultName;
    if (!path.empty()) {
        defaultName = platform::PathFileName(path);
        const size_t dot = defaultName.rfind('.');
        // A dot in first place does not begin an extension: "run.dat" becomes "run", but ".dat"
        // stays whole.
        if (dot != std::string::npos && dot > 0) {
            defaultName.erase(dot);
        }
    }
    if (defaultName.empty()) {
        const platform::DateTime now = platform::LocalNow(m_loop.GetClock());
        const int year = now.year >= 2000 ? now.year - 2000 : now.year;
        defaultName = Format("%02d%02d%02d_", now.month, now.day, year);
    }
    for (int pass = 0;; ++pass) {
        if (m_options.dataFileMode == 1) {
            path.clear();
        } else if (!path.empty() && !CFileHelper::FileExists(path, 0)) {
            // A file that does not exist yet is accepted as long as its folder does; otherwise the
            // path is cleared and the person browses.
            const std::string folder = platform::PathParent(path);
            if (folder.empty() || !CFileHelper::FileExists(folder, 1)) {
                path.clear();
            }
        }
        if (path.empty()) {
            if (dialog.BrowseDatFile(defaultName) != 1) {
                return 0;
            }
            path = dialog.GetDatFile();
        }
        const int answer = AskAboutDataFile(path);
        if (answer == platform::IDYES) {
            break;
        }
        if (answer != platform::IDNO) {
            return 0;
        }
        path.clear();
        if (pass > 0) {
            defaultName.clear();
        }
    }
    m_szDataFile = path;
    return 1;
}

// Returns IDYES to use path, IDNO to choose another and anything else to give up. path can change
// here: the GetQuickCheck handler may supply a new name, and a refused overwrite empties it.
int CRecordingCtrl::AskAboutDataFile(std::string& path) {
    const unsigned question = platform::MB_YESNOCANCEL | platform::MB_ICONQUESTION;
    const bool exists = CFileHelper::FileExists(path, 0) != 0;
    switch (m_options.dataFileMode) {
        case 0: {
            if (!exists) {
                return Box(Format(Text(311).c_str(), path.c_str()), question);
            }
            std::string name = path;
            int32_t iResult = 0;
            int32_t iFileChanged = kFileUnchanged;
            m_sink.GetQuickCheck(kQuickCheckFileType, name, iResult, iFileChanged, 4, 101);
            if (iResult == kQuickCheckOk) {
                if (iFileChanged != kFileUnchanged) {
                    if (Box(Format("Use new filename?\r\n'%s'", name.c_str()),
                            platform::MB_YESNO) == platform::IDYES) {
                        // The person has just agreed to the new name, so the question below is
                        // skipped; after a No the old path goes on to that question.
                        path = name;
                        return platform::IDYES;
                    }
                }
                return Box(Format(Text(310).c_str(), path.c_str()), question);
            }
            if (iResult == kQuickCheckOverwrite) {
                if (Box(Format(Text(253).c_str(), path.c_str()), question) == platform::IDYES) {
                    // Mode 2 makes OpenDataFile pass its create flag although the file exists.
                    m_options.dataFileMode = 2;
                    return platform::IDYES;
                }
                path.clear();
                return platform::IDNO;
            }
            return platform::IDNO;
        }
        case 1:
        case 2:
            return Box(Format(Text(exists ? 253 : 311).c_str(), path.c_str()), question);
        default:
            return platform::IDCANCEL;
    }
}

// Opens the path once, with the create flag in modes 1 and 2 or when the file is missing, and
// shows a box on failure. Version differences and failed writes have texts of their own; other
// results go through CFileHelper::GetStatusText. The record file object lives only for this call.
int CRecordingCtrl::OpenDataFile(const std::string& path) {
    const int create = m_options.dataFileMode == 1 || m_options.dataFileMode == 2 ||
                               !CFileHelper::FileExists(path, 0)
                           ? 1
                           : 0;
    CRecordFile file(m_loop.GetClock());
    const int result = file.OpenTabrix(path, create);
    if (result == CRecordFile::kOk) {
        return 1;
    }
    const std::string error =
        result == CRecordFile::kMajorDiffers || result == CRecordFile::kMinorDiffers
            ? std::string("File Versions incompatible.")
        : result == CRecordFile::kWriteFailed ? file.DescribeFailure()
                                              : CFileHelper::GetStatusText(result);
    const std::string cause = result == CRecordFile::kWriteFailed ? file.DescribeCause() : "";
    Box(Format("Unable to write to\r\n'%s'\r\n[Error = %s]", path.c_str(), error.c_str()) +
            (cause.empty() ? "" : "\r\n" + cause),
        platform::MB_OK);
    return 0;
}

// Copies a set into m_options and loads what its recording type needs; 1 means that all of it
// loaded. The set's file, index and id are stored even on failure. A batch uses Response.Path as
// its batch file and takes its treatments from each level, not from the set. Codes 2, 3 and 4 of
// LoadBatchLevel become 0 here.
int CRecordingCtrl::LoadRecordingOptions(const std::string& file, int idx, int id,
                                         const std::string& title) {
    m_szSetFile = file;
    m_iSetIDX = idx;
    m_iSetID = id;
    if (m_set.GetDetails(file, idx, id, 0, 0) != 1) {
        return 0;
    }
    const SetRecord& set = m_set.m_Set;
    m_options.useTreatments = set.UseTreatments;
    m_iRecordingType = set.RecordingType;
    m_iDataKind = set.DataMode;
    m_options.recordInterval = set.RecordInterval;
    m_options.useSteadyPn = set.UseSteadyPn;
    m_options.steadyPnValue = set.SteadyPnValue;
    m_options.recordsPerBlock = set.RecordsPerBlock;
    m_options.blockInterval = set.BlockFrequency;
    m_options.dataFile = set.DataFile;
    m_options.dataFileMode = set.DataFileMode;
    m_options.settleSeconds = set.SettleTime;
    m_options.response = set.Response;
    m_options.treatment = set.Treatment;

    switch (m_iRecordingType) {
        case kTypeKeyPress:
        case kTypeTimed:
            m_fSettleTime = static_cast<float>(set.SettleTime);
            return LoadTreatments(set.UseTreatments, set.Treatment, 0);
        case kTypeResponse:
            if (!LoadResponse(set.Response, Format("%s\r\nResponse Check\r\n", title.c_str()),
                              m_iAddOnType)) {
                return 0;
            }
            return LoadTreatments(set.UseTreatments, set.Treatment, 0);
        case kTypeBatch:
            return LoadBatchLevel(set.Response.Path,
                                  Format("%s\r\nBatch Response Check\r\n", title.c_str()), 1,
                                  m_iAddOnType) == 1
                       ? 1
                       : 0;
        default:
            return 0;
    }
}

// With use 0 the default plots come back. An empty path counts as success and keeps the treatments
// already there. A file that fails to load returns 0 and leaves the table as it was.
int CRecordingCtrl::LoadTreatments(int use, const SetFileLink& file, int itemIndex) {
    m_options.useTreatments = use;
    if (!use) {
        SetDefaultTreatments();
        m_iTreatmentGroupId = 0;
        return 1;
    }
    if (file.Path.empty()) {
        return 1;
    }
    CTreatmentFile treatments(m_host, m_loop.GetClock());
    treatments.path = file.Path;
    if (treatments.LoadOrReport(file.Index, file.Id, 0, 0) != 1) {
        return 0;
    }
    if (m_iRecordingType == kTypeBatch) {
        // m_iTreatment indexes m_treatments, so an item index outside 0 to 9 becomes 0.
        m_iTreatment = itemIndex >= 0 && itemIndex < 10 ? itemIndex : 0;
        m_batch.treatment = file;
    }
    m_iTreatmentGroupId = treatments.current.Id;
    for (size_t k = 0; k < m_treatments.size(); ++k) {
        m_treatments[k] = RecordingTreatment{0, treatments.current.ItemName[k].Get(),
                                             treatments.current.ItemEnabled[k] != 0 ? 1 : 0};
    }
    return 1;
}

// Asks the main window through CheckMaxMin whether the response's PAR range, ranges[6] and
// ranges[7], is acceptable. result starts at 0, so a handler that sets nothing counts as a refusal
// and the message is shown. A response for which GetLevelRanges returns 0 passes unasked.
int CRecordingCtrl::CheckResponsePar(const CResponseFile& response, const std::string& message) {
    float ranges[12];
    if (response.GetLevelRanges(ranges) == 0) {
        return 1;
    }
    int16_t result = 0;
    m_sink.CheckMaxMin(5000, result, 3, ranges[6], ranges[7], 1);
    if (result != 0) {
        return 1;
    }
    Box(message, platform::MB_OK);
    return 0;
}

// Has three outcomes. A loaded response becomes m_response and returns 1. A failed load puts the
// default record for the add-on type in its place but returns 0. A refused PAR range returns 0 at
// once and leaves m_response, the file name and the level counts untouched.
int CRecordingCtrl::LoadResponse(const SetFileLink& file, const std::string& title, int addOnType) {
    CResponseFile response(m_host, m_loop.GetClock());
    response.path = file.Path;
    const int result = response.LoadAndCheck(file.Index, file.Id, 0, 0) == 1 ? 1 : 0;
    if (result && addOnType == 1 &&
        !CheckResponsePar(response,
                          title + Format("A PAR Control Value in\r\n'%s'\r\n", file.Path.c_str()) +
                              "exceeds the Saturating Pulse for a" +
                              " KFL FvFm and phiPS2 function.")) {
        return 0;
    }
    if (result) {
        m_response = response.current;
    } else {
        CResponseFile defaults(m_host, m_loop.GetClock());
        defaults.SetDefaultRecord(addOnType);
        m_response = defaults.current;
    }
    m_szResponseFile = file.Path;
    m_fSettleTime = m_response.ZeroSettleTime;
    m_iEnabledLevels = 0;
    for (const ResponseLevel& level : m_response.Levels) {
        // Enabled is a float, and exactly 1 counts, the same test that FindEnabledLevel makes.
        if (level.Enabled == 1.0f) {
            ++m_iEnabledLevels;
        }
    }
    m_iLevelCounter = 0;
    return result;
}

// Reads the batch file afresh and makes one of its levels current. Returns 1 when loaded, 0 on
// failure, 2 when the last enabled level is behind it, 3 when warnings stop it and 4 when the test
// ends with another result than 0 or 2. bFirst adds the test of the whole file and searches from
// level 0; later calls search from m_batch.level, which OnLevelCompleted has moved on unless the
// level repeats.
int CRecordingCtrl::LoadBatchLevel(const std::string& file, const std::string& title, int bFirst,
                                   int addOnType) {
    CBatchResponseFile batch(m_host, m_loop.GetClock());
    batch.path = file;
    if (batch.Load(0) != 1) {
        return 0;
    }
    int index = m_batch.level;
    if (bFirst) {
        m_batch.title = title;
        int enabledLevels = 0;
        const int test = m_dialogs == nullptr
                             ? 0
                             : m_dialogs->RunBatchTestForRecording(
                                   file, m_iProbeType, m_iHqvType, m_iLightType, m_iParControl,
                                   m_iTempControl, addOnType, enabledLevels);
        if (test == 2) {
            // With the KFL add-on, warnings end the start; without it the person may go on.
            if (addOnType == 1) {
                Box("Batch Response : Warnings.\r\nPlease review the settings.", platform::MB_OK);
                return 3;
            }
            if (Box("Batch Response : Warnings.\r\nContinue?",
                    platform::MB_YESNO | platform::MB_ICONQUESTION) != platform::IDYES) {
                return 3;
            }
        } else if (test != 0) {
            return 4;
        }
        m_batch.levels = enabledLevels;
        if (addOnType == 1) {
            for (int k = 0; k < CBatchResponseFile::kLevels; ++k) {
                const BatchLevel& level = batch.levels[static_cast<size_t>(k)];
                if (level.Enabled != 1) {
                    continue;
                }
                CResponseFile response(m_host, m_loop.GetClock());
                response.path = level.RspPath.Get();
                response.LoadAndCheck(level.RspIndex, level.RspId, 0, 1);
                // Levels are numbered from 1 where the person sees them.
                if (!CheckResponsePar(
                        response,
                        title +
                            Format("A PAR Control Value in\r\n'%s'\r\nexceeds the Saturating "
                                   "Pulse for a KFL FvFm and phiPS2 function.",
                                   platform::PathFileName(response.path).c_str()) +
                            Format("\r\nIn Batch Response Level %d\r\n", k + 1))) {
                    return 0;
                }
            }
        }
        index = batch.FindEnabledLevelFrom(0);
    } else {
        if (batch.IsPastLastEnabledLevel(index)) {
            return 2;
        }
        // Disabled levels are passed over: with level 1 done and level 2 disabled, the search from
        // index 1 ends at 2 and number becomes 3.
        index = batch.FindEnabledLevelFrom(index);
    }
    if (!CBatchResponseFile::IsValidLevel(index)) {
        return 0;
    }
    const BatchLevel& level = batch.levels[static_cast<size_t>(index)];
    m_batch.level = index;
    m_batch.number = index + 1;
    const SetFileLink rsp{level.RspIndex, level.RspId, level.RspPath.Get()};
    if (!LoadResponse(rsp, title, addOnType)) {
        return 0;
    }
    // A batch level runs as an automatic response whatever its file says, so the flag is
    // overwritten after the load.
    m_response.Automatic = 1;
    if (!LoadTreatments(level.UseTreatment,
                        SetFileLink{level.TrtIndex, level.TrtId, level.TrtPath.Get()},
                        level.TrtItemIndex)) {
        return 0;
    }
    m_batch.autoSettle = level.AutoSettle;
    m_batch.showPrompt = level.ShowPrompt;
    m_batch.prompt = level.Prompt.Get();
    m_batch.forceZero = level.ForceZero;
    m_batch.repeatCount = level.RepeatCount;
    // Only the first level clears the counter. OnLevelCompleted raises it between repeats, and
    // reloading the same level must not undo that.
    if (bFirst) {
        m_batch.repeatCounter = 0;
    }
    m_batch.name = batch.head.Name.Get();
    m_batch.description = batch.head.Description.Get();
    return 1;
}

// Writes the head of the data file and sets m_bRecording only after the writes have succeeded; a
// failed one returns 0 before that. The order is comment, recording line, details, treatments,
// section line and column line. A batch leaves out the treatments there and writes its level,
// response and treatment lines after the columns, as WriteNewBatchLevel does for later levels.
int CRecordingCtrl::CommenceRecording() {
    const bool batch = m_iRecordingType == kTypeBatch;
    if (!WriteDataLine(CommentLine(m_szComment))) {
        return 0;
    }
    // Cleared once written, so that the dialog below starts empty and a text entered there counts
    // as a new comment.
    m_szComment.clear();
    if (!WriteDataLine(RecordingLine())) {
        return 0;
    }
    if (batch && !WriteDataLine(BatchDetailsLine())) {
        return 0;
    }
    if (m_iRecordingType == kTypeResponse && !WriteDataLine(ResponseDetailsLine())) {
        return 0;
    }
    std::string block;
    if (!batch && (!TreatmentBlock(block) || !WriteDataLine(block))) {
        return 0;
    }
    if (!WriteDataLine(CRecordFile::GetSectionLine(m_iDataKind)) ||
        !WriteDataLine(CRecordFile::GetColumnLine(m_iDataKind))) {
        return 0;
    }
    if (!batch && m_options.useTreatments && !RunCommentTreatment(std::string(), true)) {
        return 0;
    }
    if (batch) {
        if (!WriteDataLine(BatchLevelLine()) || !WriteDataLine(ResponseDetailsLine()) ||
            !TreatmentBlock(block) || !WriteDataLine(block)) {
            return 0;
        }
    }
    m_szHeldTreatment = TreatmentLine();
    if (batch && m_batch.showPrompt) {
        ShowBatchPrompt();
    }
    m_bRecording = 1;
    ShowStartButton();
    InitRecordingTexts();
    Redraw();
    return 1;
}

// Without force it does nothing unless a recording is running. The type kTypeNone makes
// IsValidType false, so later mode reports leave the texts and buttons alone. The event comes
// after the state has changed, so its handler meets a control that has already stopped.
void CRecordingCtrl::StopRecording(bool fireEvent, bool force) {
    if (!m_bRecording && !force) {
        return;
    }
    // A batch prompt still on the screen is ended here, or its modal run would outlast the
    // recording.
    if (m_bPromptShown && m_dialogs != nullptr) {
        m_dialogs->EndCommentTreatment();
    }
    for (int id : {kMulti, kPause, kSingle, kStart}) {
        EnableButton(id, false);
        ShowButton(id, false);
    }
    EnableButton(kStop, false);
    m_bRecording = 0;
    m_iRecordingType = kTypeNone;
    m_iDataKind = 100;
    m_szInstruction = "Press Start to begin Recording";
    m_szStatus = "Recording Disabled";
    m_szRecordLine.clear();
    if (fireEvent) {
        m_sink.RecordingStopped();
    }
    Redraw();
}

void CRecordingCtrl::OnStopPressed() {
    if (m_bRecording) {
        if (Box("Stop Recording?", platform::MB_YESNO | platform::MB_ICONQUESTION) ==
            platform::IDYES) {
            StopRecording(true, false);
        }
    } else {
        StopRecording(true, true);
    }
}

// ---------------------------------------------------------------------------
// The main window's reports

void CRecordingCtrl::SetFileInfo(const std::string& szSetFileName, int16_t iIDX, int32_t iID) {
    m_szSetFile = szSetFileName;
    m_iSetIDX = iIDX;
    m_iSetID = iID;
    // An options dialog that is open hears of the new set only if the set can be read.
    if (m_set.GetDetails(szSetFileName, iIDX, iID, 0, 1) == 1 && m_pOptions != nullptr) {
        m_pOptions->NewSet(szSetFileName, iIDX, iID);
    }
}

void CRecordingCtrl::PelnoSCEC(int16_t iSCEC, int16_t iClearSCEC) {
    // A cleared code is stored as 0, which ConfigurationCheck lets pass.
    m_iSCEC = iClearSCEC != 0 ? 0 : iSCEC;
}

void CRecordingCtrl::PelnoParameters(int16_t iProbeType, int16_t iHqvType, int16_t iLightType,
                                     int16_t iParControl, int16_t iTempControl) {
    m_iProbeType = iProbeType;
    m_iHqvType = iHqvType;
    m_iLightType = iLightType;
    m_iParControl = iParControl;
    m_iTempControl = iTempControl;
}

// Counting comes first because it needs each report; the rest runs only when the mode differs from
// the last one, which is why OnPauseToggle sets m_iLastMode to -1. m_iLastMode is renewed before
// the buttons are worked out, because CanEnableButton reads it.
void CRecordingCtrl::PelnoMode(int16_t iMode) {
    if (iMode == kModeZero || iMode == kModeDiffBal) {
        m_iCountSinceZDB = 0;
    } else if (iMode == kModeData) {
        // Falls back to 14 and not to 0: after 5000 reports the count must stay high enough for
        // OnStartPressed to accept a start.
        if (++m_iCountSinceZDB > kMaxLinesCount) {
            m_iCountSinceZDB = kLinesAfterZeroing;
        }
    }
    if (iMode == m_iLastMode) {
        return;
    }
    m_iLastMode = iMode;
    if (!IsValidType()) {
        return;
    }
    const bool keyOrTimed = m_iRecordingType == kTypeKeyPress || m_iRecordingType == kTypeTimed;
    // Modes 15 and 16 come in here for key-press and timed recordings; for responses they only
    // change the instruction, in the next branch.
    if (iMode == kModeZero || iMode == kModeDiffBal ||
        ((iMode == 15 || iMode == 16) && keyOrTimed)) {
        if (iMode == kModeZero) {
            m_bZeroDone = 1;
            m_bBalanceDone = 0;
        } else if (iMode == kModeDiffBal) {
            m_bZeroDone = 1;
            m_bBalanceDone = 1;
        }
        UpdateSettleText(m_dSettleLeft);
        m_szStatus = ModeName(iMode);
        m_szInstruction = m_bWaitingForStart ? std::string() : Text(15);
        if (HasAddOn()) {
            RenewAddOnStatus();
            // When the add-on gives no text of its own, the name of the mode stands in.
            if (m_szStatus.empty()) {
                m_szStatus = ModeName(iMode);
            }
        }
    } else if (iMode == 15 || iMode == 16) {
        m_szInstruction = Text(15);
    } else if (iMode == kModeData) {
        m_szStatus.clear();
        UpdateRecordLine();
        UpdateInstructionLine(false);
    } else if (iMode == 60) {
        if (m_bWaitingForStart) {
            m_szStatus = "Cuvette Key Ignored";
        }
    } else if (iMode == 100) {
        // The add-on module's own mode.
    } else if (HasAddOn()) {
        RenewAddOnStatus();
    } else {
        m_szStatus = ModeName(iMode);
    }
    EnableButton(kSingle, CanEnableButton(kSingle));
    EnableButton(kStart, CanEnableButton(kStart));
    if (HasAddOn()) {
        UpdateAddOnButton(CanEnableButton(kSingle));
    }
    if (IsResponseType()) {
        bool enable = iMode == kModeZero || iMode == kModeDiffBal || iMode == kModeData;
        // With an add-on the level can be changed only in data mode and while the add-on is idle;
        // without one, zeroing and balancing allow it too.
        if (HasAddOn()) {
            enable = iMode == kModeData && m_iAddOnAction == kAddOnIdle;
        }
        EnableLevelButtons(enable);
    }
    Redraw();
}

int CRecordingCtrl::SettleStart(int16_t /*bWillAutoZero*/) {
    m_bTiming = 1;
    m_bZeroDone = 1;
    m_bBalanceDone = 1;
    m_szInstruction.clear();
    UpdateSettleText(m_dSettleLeft);
    Redraw();
    return 1;
}

void CRecordingCtrl::SettleTimeLeft(double dTimeLeft) {
    m_bTiming = 1;
    m_dSettleLeft = dTimeLeft;
    UpdateSettleText(dTimeLeft);
    Redraw();
}

// Ends the settling that follows Start. m_bTiming is cleared before UpdateMultiButton, which
// offers Multi only when nothing is being timed, and Start gives way to Single.
void CRecordingCtrl::SettleOver() {
    m_bTiming = 0;
    m_bZeroDone = 1;
    m_bBalanceDone = 1;
    m_dSettleLeft = 0;
    m_szStatus.clear();
    m_szInstruction.clear();
    UpdateRecordLine();
    UpdateInstructionLine(false);
    ShowButton(kStart, false);
    EnableButton(kStart, false);
    ShowButton(kSingle, true);
    EnableButton(kSingle, true);
    UpdateMultiButton();
    Redraw();
}

int16_t CRecordingCtrl::NextRecordDue(double dTimeLeft, int16_t bIsOleDateTime) {
    // An OLE time span counts in days, so 0.0005 becomes 43.2 seconds.
    m_dSecondsToNextRecord = bIsOleDateTime == 1 ? dTimeLeft * 86400.0 : dTimeLeft;
    UpdateInstructionLine(false);
    Redraw();
    return 0;
}

// Reasons 2, 3 and 10 count toward the block, the level and the treatment, 0 and 4 toward the
// treatment alone. Other reasons are not counted.
void CRecordingCtrl::CountRecord(int reason) {
    if (reason == 2 || reason == 3 || reason == 10) {
        ++m_iRecordsInBlock;
        ++m_iRecordsInLevel;
    }
    if (reason == 0 || reason == 2 || reason == 3 || reason == 4 || reason == 10) {
        ++m_treatments[static_cast<size_t>(m_iTreatment)].records;
    }
}

// Renews the counts, texts and buttons after a record or a related report; 16, 32 and -1 are
// reports that count no record. The result says whether a recording of a valid type is running,
// whatever the reason. Single goes off after a record, and ReEnableRecord can turn it on again.
int CRecordingCtrl::RecordTaken(int16_t iReason) {
    const int result = m_bRecording && IsValidType() ? 1 : 0;
    m_dSecondsToNextRecord = 0;
    switch (iReason) {
        case 16:
            ComputeSettleTime(true);
            if (m_iRecordingType != kTypeKeyPress) {
                m_bTiming = 1;
            }
            break;
        case 32:
            // A manual response has finished its block. m_bBlockAllowed is set before
            // UpdateMultiButton, which reads it to offer Multi again, and the person may change
            // the level.
            if (IsResponseType() && !IsAutomatic()) {
                m_bBlockAllowed = 1;
                UpdateMultiButton();
                m_iRecordsInLevelBlock = 0;
                m_szStatus = Format("Level %d Records completed.", m_iLevel + 1);
                EnableLevelButtons(true);
                UpdateRecordLine();
                UpdateLevelLine();
                UpdateInstructionLine(false);
            }
            break;
        case -1:
            UpdateRecordLine();
            UpdateInstructionLine(false);
            break;
        default:
            if (iReason == 0 || iReason == 4) {
                m_szStatus.clear();
                m_szInstruction = "Record Taken.";
                m_szRecordLine.clear();
            }
            EnableButton(kAddOn, false);
            if (!m_bRecording) {
                break;
            }
            switch (m_iRecordingType) {
                case kTypeKeyPress:
                    EnableButton(kSingle, false);
                    // Passes 0 whatever the reason, so a key press counts only toward its
                    // treatment.
                    CountRecord(0);
                    UpdateRecordLine();
                    break;
                case kTypeTimed:
                    EnableButton(kSingle, false);
                    CountRecord(iReason);
                    UpdateRecordLine();
                    UpdateInstructionLine(true);
                    UpdateMultiButton();
                    break;
                case kTypeResponse:
                case kTypeBatch:
                    m_szStatus.clear();
                    EnableButton(kSingle, false);
                    CountRecord(iReason);
                    // This count covers the level's current block only; reason 32 and
                    // GetNextResponse set it back to 0.
                    if (iReason == 3 || iReason == 10) {
                        ++m_iRecordsInLevelBlock;
                    }
                    UpdateInstructionLine(false);
                    UpdateRecordLine();
                    UpdateLevelLine();
                    UpdateMultiButton();
                    break;
                default:
                    break;
            }
            break;
    }
    Redraw();
    return result;
}

// Asks CanEnableButton instead of simply turning Single on, so outside data mode the button stays
// off until PelnoMode reports data again.
int CRecordingCtrl::ReEnableRecord() {
    if (m_bRecording) {
        const int enable = CanEnableButton(kSingle);
        EnableButton(kSingle, enable);
        UpdateAddOnButton(enable);
        if (m_iRecordingType == kTypeKeyPress && !HasAddOn()) {
            UpdateInstructionLine(false);
        }
        UpdateMultiButton();
        Redraw();
    }
    return 0;
}

int CRecordingCtrl::DisableRecord() {
    EnableButton(kSingle, false);
    EnableButton(kMulti, false);
    Redraw();
    return 1;
}

int CRecordingCtrl::SteadyPressed() {
    return m_bWaitingForStart ? 0 : 1;
}

int16_t CRecordingCtrl::ResetSteadyPressed(int16_t iReason) {
    // Only reason 0 takes the control back to waiting for Start. The flag is set before
    // CanEnableButton is asked, so Single gets 0 and Start may come on.
    if (iReason == 0) {
        m_bTiming = 0;
        m_bWaitingForStart = 1;
        EnableButton(kSingle, CanEnableButton(kSingle));
        ShowButton(kSingle, false);
        EnableButton(kStart, CanEnableButton(kStart));
        ShowButton(kStart, true);
    }
    Redraw();
    return 1;
}

void CRecordingCtrl::ResetRecordBlock() {
    m_iRecordsInBlock = 0;
    UpdateInstructionLine(false);
    Redraw();
}

// Any mode but data counts as zeroed, which can bring in the longer zero settle time; the other
// two arguments have no effect.
double CRecordingCtrl::GetSettleTime(int16_t iZDB, float /*fSettleLeft*/, int16_t /*iModifier*/) {
    return ComputeSettleTime(iZDB != kModeData);
}

// Stores the time in m_fSettleTime and returns it. An automatic response uses the level's own
// time, raised to ZeroSettleTime after zeroing: a level time of 60 and a zero time of 120 give 120
// when zeroed and 60 otherwise. A manual response uses ZeroSettleTime in both cases. An index
// outside the levels keeps the last value.
float CRecordingCtrl::ComputeSettleTime(bool zeroed) {
    switch (m_iRecordingType) {
        case kTypeKeyPress:
        case kTypeTimed:
            m_fSettleTime = static_cast<float>(m_options.settleSeconds);
            break;
        case kTypeResponse:
        case kTypeBatch:
            if (!IsAutomatic()) {
                m_fSettleTime = m_response.ZeroSettleTime;
            } else if (m_iLevel >= 0 && m_iLevel <= kLastLevel) {
                m_fSettleTime = m_response.Levels[static_cast<size_t>(m_iLevel)].Settle;
                if (zeroed && m_response.ZeroSettleTime > m_fSettleTime) {
                    m_fSettleTime = m_response.ZeroSettleTime;
                }
            }
            break;
        default:
            break;
    }
    return m_fSettleTime;
}

// ---------------------------------------------------------------------------
// The person's presses

int CRecordingCtrl::ExtReadyPressed(int16_t bCanIgnoreWarnings) {
    OnStartPressed(true, bCanIgnoreWarnings != 0);
    return 0;
}

int CRecordingCtrl::ExtSinglePressed() {
    OnSinglePressed();
    return 0;
}

void CRecordingCtrl::ExtMulty() {
    if (IsResponseType() && !IsAutomatic()) {
        OnMultiPressed();
    }
}

void CRecordingCtrl::ExtPauseResume(int16_t bToggle, int16_t bPause) {
    if (bToggle == 1) {
        OnPauseToggle();
        return;
    }
    // Takes the state it is given without firing TimedPauseResume; the toggle above fires it, as
    // the person's own press does.
    m_bPaused = bPause != 0 ? 1 : 0;
    m_szStatus.clear();
    m_szInstruction.clear();
    UpdateInstructionLine(false);
    Btn(kPause).caption = m_bPaused ? "Co&nt." : "&Pause";
    UpdatePauseButton();
    Redraw();
}

void CRecordingCtrl::ExtCommentTreat() {
    RunCommentTreatment(std::string(), false);
}

void CRecordingCtrl::ExtResponseLevel() {
    OpenLevelSelector();
}

void CRecordingCtrl::OnButtonClicked(int id) {
    switch (id) {
        case kMaxMin:
            ToggleMaxMin();
            break;
        case kMulti:
            OnMultiPressed();
            break;
        case kSingle:
            OnSinglePressed();
            break;
        case kStop:
            OnStopPressed();
            break;
        case kInfo:
            ShowRecordingInformation();
            break;
        case kPrevLevel:
            // The step may open boxes and dialogs that take the focus, so it is put back on the
            // button afterwards.
            OnLevelStep(-1);
            FocusButton(kPrevLevel);
            break;
        case kLevelSelector:
            if (IsResponseType()) {
                OpenLevelSelector();
                FocusButton(kLevelSelector);
            }
            break;
        case kNextLevel:
            OnLevelStep(1);
            FocusButton(kNextLevel);
            break;
        case kCommentTreat:
            RunCommentTreatment(std::string(), false);
            FocusButton(kCommentTreat);
            break;
        case kAddOn:
            OnAddOnButtonPressed(-1, true, m_iAddOnPrompt);
            break;
        case kStart:
            OnStartPressed(true, false);
            break;
        case kPause:
            if (m_iRecordingType == kTypeTimed || IsResponseType()) {
                OnPauseToggle();
            }
            break;
        default:
            break;
    }
}

// Moves from waiting to settling. While waiting it refuses until enough data reports have followed
// the last zero or balance: with 13 the box appears, with 14 it goes on. ignoreWarnings, which
// ExtReadyPressed can pass, skips that check.
void CRecordingCtrl::OnStartPressed(bool fireEvent, bool ignoreWarnings) {
    if (!ignoreWarnings && m_bWaitingForStart && m_iCountSinceZDB < kLinesAfterZeroing) {
        Box("Less than 20 seconds since Last Zero\\DiffBal.\r\nPlease wait.", platform::MB_OK);
        return;
    }
    m_bZeroDone = 0;
    m_bBalanceDone = 0;
    switch (m_iRecordingType) {
        case kTypeKeyPress:
            m_szInstruction.clear();
            m_bBlockAllowed = 0;
            m_bTiming = 0;
            break;
        case kTypeTimed:
            m_bTiming = 1;
            UpdateSettleText(m_dSettleLeft);
            break;
        case kTypeResponse:
        case kTypeBatch:
            // Allows a manual response its first block; Multi still stays hidden until SettleOver
            // has cleared m_bTiming.
            m_bBlockAllowed = IsAutomatic() ? 0 : 1;
            m_bTiming = 1;
            UpdateSettleText(m_dSettleLeft);
            break;
        default:
            break;
    }
    m_bWaitingForStart = 0;
    ShowButton(kStart, false);
    EnableButton(kStart, false);
    EnableButton(kSingle, false);
    ShowButton(kSingle, true);
    Redraw();
    // Fired last, so a handler that asks the control's SteadyPressed already gets 1.
    if (fireEvent) {
        m_sink.SteadyPressed();
    }
}

void CRecordingCtrl::OnSinglePressed() {
    // While the add-on shows prompt 2 or 3, the press answers the add-on instead of taking a
    // record.
    if (m_iAddOnType == 1 && (m_iAddOnPrompt == 2 || m_iAddOnPrompt == 3)) {
        OnAddOnButtonPressed(-1, true, m_iAddOnPrompt);
        return;
    }
    if (m_iAddOnType != 0 && m_iAddOnType != 1) {
        return;
    }
    m_szStatus = "Taking Record";
    m_szInstruction = "Taking Single Record...";
    EnableButton(kSingle, false);
    EnableButton(kAddOn, false);
    UpdateMultiButton();
    if (m_iAddOnType == 1) {
        EnableButton(kPause, false);
    }
    Redraw();
    m_sink.TakeRecord();
}

// m_bBlockAllowed is cleared before the event, so a second press does nothing and
// UpdateMultiButton can change Multi for Pause. RecordTaken sets it again with reason 32.
void CRecordingCtrl::OnMultiPressed() {
    if (!IsResponseType()) {
        return;
    }
    if (!IsAutomatic() && m_bBlockAllowed) {
        m_bBlockAllowed = 0;
        m_szInstruction.clear();
        m_szStatus = "Starting Block Records ...";
        Redraw();
        m_sink.BlockPressed();
    }
    UpdateMultiButton();
}

void CRecordingCtrl::OnPauseToggle() {
    if (IsResponseType()) {
        m_szStatus.clear();
    }
    m_bPaused = m_bPaused ? 0 : 1;
    Btn(kPause).caption = m_bPaused ? "Co&nt." : "&Pause";
    UpdateInstructionLine(false);
    if (!m_bPaused) {
        m_szInstruction = "Resuming...";
        // Set here so that a mode report made inside the event below gets past the comparison in
        // PelnoMode, and set again at the end, because such a report would have replaced it.
        m_iLastMode = -1;
    }
    UpdatePauseButton();
    m_sink.TimedPauseResume(static_cast<int16_t>(m_bPaused));
    Redraw();
    // The next mode report is handled in full.
    m_iLastMode = -1;
}

// The dialog works on copies in request, so Cancel changes nothing and returns 1. An empty or
// unchanged comment is ignored. At the start a new comment is written at once, and a failed write
// stops the recording and returns 0. Later the comment line is put in m_szHeldComment instead of
// being written here, and a changed treatment goes to m_szHeldTreatment in both cases.
int CRecordingCtrl::RunCommentTreatment(const std::string& text, bool atStart) {
    if (m_dialogs == nullptr) {
        return 1;
    }
    CommentTreatmentRequest request{m_szComment, m_iTreatment, GetHelpFilePath(), text,
                                    m_treatments};
    if (m_dialogs->RunCommentTreatment(request) != platform::IDOK) {
        return 1;
    }
    if (request.comment != m_szComment && !request.comment.empty()) {
        m_szComment = request.comment;
        if (atStart) {
            if (!WriteDataLine(CommentLine(m_szComment))) {
                StopRecording(true, true);
                Box("An error occured writing Recording Data [Comment]", platform::MB_OK);
                return 0;
            }
        } else {
            m_szHeldComment = CommentLine(m_szComment);
        }
    }
    // The index is used on m_treatments, so only 0 to 9 is taken over.
    if (request.treatmentIndex != m_iTreatment && request.treatmentIndex >= 0 &&
        request.treatmentIndex < 10) {
        m_iTreatment = request.treatmentIndex;
        UpdateRecordLine();
        m_szHeldTreatment = TreatmentLine();
    }
    Redraw();
    return 1;
}

// Opens the comment dialog with the level's message and has the timer beep at five-second steps
// until it closes. m_bPromptShown tells StopRecording to end the dialog if the recording stops
// meanwhile. repeatCounter begins at 0, so the first of three runs reads "Repeat 1 of 3".
void CRecordingCtrl::ShowBatchPrompt() {
    const std::string prompt = m_batch.prompt.empty() ? "--- No Message ---" : m_batch.prompt;
    std::string heading = m_batch.levels > 1
                              ? Format("Batch Level %d of %d", m_batch.number, m_batch.levels)
                              : std::string("Batch Level 1");
    if (m_batch.repeatCount > 1) {
        heading += Format(" - Repeat %d of %d", m_batch.repeatCounter + 1, m_batch.repeatCount);
    }
    m_loop.SetTimer(this, kPromptBeepTimer, 5000, [this] {
        if (m_dialogs != nullptr) {
            m_dialogs->Beep(350, 150);
        }
    });
    m_bPromptShown = true;
    RunCommentTreatment(Format("%s\r\n\r\n%s", heading.c_str(), prompt.c_str()), false);
    m_bPromptShown = false;
    m_loop.KillTimer(this, kPromptBeepTimer);
}

// ---------------------------------------------------------------------------
// Response levels

int CRecordingCtrl::FindEnabledLevel(int from, int step) const {
    // from itself is tried first; if it lies outside the levels the result is -1. step must not be
    // 0, or a disabled level would keep the loop going for good.
    for (int k = from; k >= 0 && k <= kLastLevel; k += step) {
        if (m_response.Levels[static_cast<size_t>(k)].Enabled == 1.0f) {
            return k;
        }
    }
    return -1;
}

// Once started, an automatic response looks beyond its current level: with m_iLevel 4 the search
// begins at 5. At the start of a response, and for a manual one, the current level itself is tried
// first.
int CRecordingCtrl::FindLevelToApply() const {
    const int from = IsAutomatic() && !m_bAtResponseStart ? m_iLevel + 1 : m_iLevel;
    return FindEnabledLevel(from, 1);
}

// With TempControl 25 the level's own temperature goes out; another setting is passed on as the
// number it is.
int CRecordingCtrl::LevelTemperature(int level) const {
    if (m_response.TempControl == 25) {
        return Truncate(m_response.Levels[static_cast<size_t>(level)].Temp);
    }
    return m_response.TempControl;
}

int CRecordingCtrl::ConfirmLevel(int level) {
    const ResponseLevel& l = m_response.Levels[static_cast<size_t>(level)];
    return Box(
        Format(Text(294).c_str(), level + 1, static_cast<double>(l.CO2), static_cast<double>(l.H2O),
               static_cast<double>(l.Temp), static_cast<double>(l.PAR)),
        platform::MB_YESNO | platform::MB_ICONQUESTION);
}

// m_iLevel must be set first, because the step posted by ApplyLevel reads it later through
// FindLevelToApply.
void CRecordingCtrl::MakeLevelCurrent(int level) {
    m_iLevel = level;
    UpdateLevelStatus();
    ApplyLevel(true);
}

// The ends of the list are refused first, so neighbour is a valid index below. A disabled
// neighbour leads to a question: Yes looks further in the same direction, No opens the selector
// and Cancel leaves everything as it is. Apart from the selector's own question, a level is
// applied only after ConfirmLevel got a Yes.
void CRecordingCtrl::OnLevelStep(int step) {
    if (step < 0 && m_iLevel <= 0) {
        Box("At Start of Response. Cannot go back.", platform::MB_OK);
        return;
    }
    if (step > 0 && m_iLevel >= kLastLevel) {
        Box("At End of Response. Cannot go forward.", platform::MB_OK);
        return;
    }
    const int neighbour = m_iLevel + step;
    if (m_response.Levels[static_cast<size_t>(neighbour)].Enabled == 1.0f) {
        if (ConfirmLevel(neighbour) == platform::IDYES) {
            MakeLevelCurrent(neighbour);
        }
        return;
    }
    const int answer = Box(Text(291), platform::MB_YESNOCANCEL | platform::MB_ICONQUESTION);
    if (answer == platform::IDYES) {
        const int found = FindEnabledLevel(neighbour, step);
        if (found >= 0) {
            if (ConfirmLevel(found) == platform::IDYES) {
                MakeLevelCurrent(found);
            }
        } else if (Box(Text(step > 0 ? 292 : 293),
                       platform::MB_YESNO | platform::MB_ICONQUESTION) == platform::IDYES) {
            OpenLevelSelector();
        }
    } else if (answer == platform::IDNO) {
        OpenLevelSelector();
    }
}

void CRecordingCtrl::OpenLevelSelector() {
    if (m_dialogs == nullptr || !IsResponseType()) {
        return;
    }
    // The dialog gets copies, so Cancel changes nothing. After OK the returned response is kept
    // even if the person then declines to apply the level.
    Response response = m_response;
    int level = m_iLevel;
    if (m_dialogs->RunResponseSelection(m_szResponseFile, response, level, GetHelpFilePath()) !=
        platform::IDOK) {
        return;
    }
    m_response = response;
    if (level < 0 || level > kLastLevel) {
        return;
    }
    const char* question =
        level == m_iLevel ? "Re-Apply Response Level?" : "Apply New Response Level?";
    if (Box(question, platform::MB_YESNO | platform::MB_ICONQUESTION) == platform::IDYES) {
        MakeLevelCurrent(level);
    }
}

// With post set it only starts the light step through GetB2Control; the level itself goes out when
// GetNextResponse calls without post. That call writes the level's line first and fires the event
// only if the write succeeded, so the file has the line before the new conditions are requested.
int CRecordingCtrl::ApplyLevel(bool post) {
    EnableButton(kMulti, false);
    if (post) {
        GetB2Control();
        return 1;
    }
    const ResponseLevel& l = m_response.Levels[static_cast<size_t>(m_iLevel)];
    if (!WriteDataLine(ResponseLevelLine(m_iLevel))) {
        return ReportWriteFailure("ResponseLevel");
    }
    m_sink.DoApplyNewResponseLevel(
        static_cast<int16_t>(Truncate(l.CO2)), static_cast<int16_t>(Truncate(l.H2O)),
        static_cast<int16_t>(LevelTemperature(m_iLevel)), static_cast<int16_t>(Truncate(l.PAR)),
        static_cast<int16_t>(Truncate(l.PAR)), static_cast<int16_t>(m_response.CO2ControlType),
        static_cast<int16_t>(m_response.H2OControlType));
    if (!HasAddOn()) {
        // In an automatic response the first level gets its own settle time, while later ones are
        // raised to ZeroSettleTime if that is longer. GetNextResponse therefore clears the flag
        // only after this call.
        ComputeSettleTime(!m_bFirstLevelPending);
    }
    return 1;
}

// Returns 0 when an automatic response has no enabled level left. Otherwise the work is posted to
// OnApplyResponseLevel, which may open a dialog and so must not run inside the caller's own call.
int CRecordingCtrl::GetB2Control() {
    if (!IsResponseType()) {
        return 0;
    }
    if (IsAutomatic()) {
        const int from = m_bFirstLevelPending ? m_iLevel : m_iLevel + 1;
        if (FindEnabledLevel(from, 1) < 0) {
            return 0;
        }
    }
    m_loop.PostMessage(*this, UM_APPLY_RESPONSE_LEVEL);
    UpdateLevelLine();
    Redraw();
    return 1;
}

// Runs from the posted message, so the type is tested again in case the recording has stopped
// since. It finds the level, has the person set the light by hand if that is needed, writes the
// light line and then fires SetB2Control. m_iLevel is not moved here; that is left to
// GetNextResponse.
void CRecordingCtrl::OnApplyResponseLevel() {
    if (!IsResponseType()) {
        return;
    }
    int level = FindLevelToApply();
    if (level < 0) {
        level = m_iLevel;
    }
    const float par = m_response.Levels[static_cast<size_t>(level)].PAR;
    if (m_response.PAREntered) {
        // The person is asked only about a new value: level 4 with the same PAR as level 3 brings
        // up no dialog, and neither does a PAR equal to the one last noted for the light unit. The
        // first level counts as changed because it has none before it.
        const bool changed =
            level == 0 || par != m_response.Levels[static_cast<size_t>(level - 1)].PAR;
        if (changed && par != m_fLastLightUnit && m_dialogs != nullptr) {
            m_dialogs->BringMainWindowToFront();
            m_dialogs->ShowManualPar(Format(Text(295).c_str(), static_cast<double>(par)));
        }
        m_fLastLightUnit = static_cast<float>(Truncate(par));
    } else {
        m_fLastLightUnit = 0;
    }
    const int value = Truncate(m_fLastLightUnit);
    if (!WriteDataLine(Format(Text(30862).c_str(), value, m_iLightType))) {
        ReportWriteFailure("ResponseControl");
        return;
    }
    m_sink.SetB2Control(static_cast<int16_t>(value), static_cast<int16_t>(m_iLightType));
}

// Makes the next level current and applies it; 0 means that no level is left or its line could not
// be written. FindLevelToApply must run before m_bAtResponseStart is cleared, or an automatic
// response would skip its first level. ApplyLevel must run before m_bFirstLevelPending is cleared,
// since it reads that flag.
int CRecordingCtrl::GetNextResponse() {
    if (!IsResponseType()) {
        return 0;
    }
    const int level = FindLevelToApply();
    if (level < 0) {
        return 0;
    }
    m_iLevel = level;
    m_bAtResponseStart = 0;
    m_szInstruction.clear();
    if (!ApplyLevel(false)) {
        return 0;
    }
    UpdateLevelStatus();
    // The counter begins at 1 with the first level and grows by one with each later automatic
    // level; steps of a manual response leave it alone.
    if (m_bFirstLevelPending) {
        m_bFirstLevelPending = 0;
        m_iLevelCounter = 1;
    } else if (IsAutomatic()) {
        m_szInstruction.clear();
        ++m_iLevelCounter;
    }
    m_iRecordsInLevelBlock = 0;
    UpdateLevelLine();
    Redraw();
    return 1;
}

// Hands out the values of the level to apply, cut to whole numbers, through the references. They
// stay untouched when 0 is returned.
int CRecordingCtrl::GetB4ControlValues(int16_t& iCO2, int16_t& iH2O, int16_t& iTemp, int16_t& iPAR,
                                       int16_t& iCType, int16_t& iHType, int16_t& iLevelSettle,
                                       int16_t& iSettle) {
    if (!IsResponseType()) {
        return 0;
    }
    const int level = FindLevelToApply();
    if (level < 0) {
        return 0;
    }
    m_iLevel = level;
    const ResponseLevel& l = m_response.Levels[static_cast<size_t>(level)];
    iCO2 = static_cast<int16_t>(Truncate(l.CO2));
    iH2O = static_cast<int16_t>(Truncate(l.H2O));
    iPAR = static_cast<int16_t>(Truncate(l.PAR));
    // 0 and 50 are sent as they are in place of a temperature; with other settings the level's own
    // temperature goes out.
    iTemp = static_cast<int16_t>(m_response.TempControl != 50 && m_response.TempControl != 0
                                     ? Truncate(l.Temp)
                                     : m_response.TempControl);
    iCType = static_cast<int16_t>(m_response.CO2ControlType);
    iHType = static_cast<int16_t>(m_response.H2OControlType);
    iLevelSettle = static_cast<int16_t>(Truncate(l.Settle));
    iSettle = static_cast<int16_t>(Truncate(m_response.ZeroSettleTime));
    // Raised only while the level line is renewed, so that the line counts the level to come; the
    // lasting count is made in GetNextResponse.
    ++m_iLevelCounter;
    UpdateLevelLine();
    --m_iLevelCounter;
    return 1;
}

// Returns 1 only when the person wants a single response to run again; a batch shows its
// completion and returns 0.
int CRecordingCtrl::RestartResponse() {
    m_szInstruction.clear();
    m_szStatus = "Recording Completed";
    m_szAddOnText.clear();
    m_szLevelLine.clear();
    if (m_iRecordingType == kTypeResponse) {
        m_szInstruction = Text(319);
        m_szLevelLine = Text(247);
        Redraw();
        return Box(Text(320), platform::MB_YESNO | platform::MB_ICONQUESTION) == platform::IDYES
                   ? 1
                   : 0;
    }
    if (m_iRecordingType == kTypeBatch) {
        m_szLevelLine = Text(285);
        m_szInstruction = Text(3);
        Redraw();
        Box("Batch Response Completed.", platform::MB_OK | platform::MB_ICONINFORMATION);
    }
    return 0;
}

// ---------------------------------------------------------------------------
// Batch levels

int CRecordingCtrl::GetNextBatchLevel() {
    if (m_iRecordingType != kTypeBatch) {
        return 0;
    }
    // Posted, so that the caller gets its answer before the next level is loaded and its prompt is
    // perhaps shown.
    m_loop.PostMessage(*this, UM_LEVEL_COMPLETED);
    return 1;
}

// Either repeats the level or moves to the next one. With repeatCount 3 the counter goes 0, 1, 2,
// so the level runs three times; after that level and number go up by one and the counter returns
// to 0. LoadBatchLevel then finds the next enabled level or reports that none is left.
void CRecordingCtrl::OnLevelCompleted() {
    if (m_iRecordingType != kTypeBatch) {
        return;
    }
    m_iLevel = 0;
    m_bAtResponseStart = 1;
    bool repeat = false;
    if (m_batch.repeatCount > 1 && m_batch.repeatCounter < m_batch.repeatCount - 1) {
        ++m_batch.repeatCounter;
        m_szInstruction = "Response Completed";
        repeat = true;
    } else {
        ++m_batch.number;
        ++m_batch.level;
        m_batch.repeatCounter = 0;
        m_szInstruction = "Batch Level Completed";
    }
    Redraw();
    m_iRecordsInLevelBlock = 0;
    m_iLevelCounter = 0;
    if (m_dialogs != nullptr) {
        m_dialogs->BringMainWindowToFront();
    }
    // Later levels report with the title of the first one.
    const int result = LoadBatchLevel(m_options.response.Path, m_batch.title, 0, m_iAddOnType);
    if (result == 1) {
        // Must follow the load, because the buttons depend on the new level's autoSettle and
        // response.
        SetUpButtons();
        if (m_batch.showPrompt) {
            ShowBatchPrompt();
        }
        InitRecordingTexts();
        m_sink.SetNextBatchLevel(repeat ? 1 : 0);
    } else if (result == 2) {
        // The batch is finished. With the KFL add-on the main window is asked for a terminal
        // record here instead of being told that the recording stopped.
        if (m_iAddOnType == 1) {
            m_sink.TakeTerminalPluginRecord(1, 0, kTypeBatch, "Batch Response Completed.");
        } else {
            m_sink.RecordingStopped();
            Box("Batch Response Completed.", platform::MB_OK);
        }
    } else {
        m_sink.RecordingStopped();
        Box("Error(s) loading Batch Response Information.\r\nRecording Stopped", platform::MB_OK);
    }
}

// A repeat writes only the level line, since the response and treatment lines were written when
// the level first ran.
int CRecordingCtrl::WriteNewBatchLevel() {
    if (!IsResponseType()) {
        return 0;
    }
    if (!WriteDataLine(BatchLevelLine())) {
        return 0;
    }
    if (m_batch.repeatCounter != 0) {
        return 1;
    }
    std::string block;
    if (!WriteDataLine(ResponseDetailsLine()) || !TreatmentBlock(block) || !WriteDataLine(block)) {
        return 0;
    }
    m_szHeldTreatment = TreatmentLine();
    return 1;
}

// ---------------------------------------------------------------------------
// Form, help and editors

void CRecordingCtrl::DoMessage(int16_t /*iMsg*/, const std::string& szMsg) {
    m_szInstruction = szMsg;
    Redraw();
}

std::string CRecordingCtrl::GetHelpFilePath() const {
    return CFileHelper::JoinPath(szAppPath, "Help/Recording.hlp");
}

void CRecordingCtrl::GetHelp(int16_t /*iContext*/) {
    m_host.Help(GetHelpFilePath(), platform::HELP_CONTEXT, 20000);
}

void CRecordingCtrl::ShowRecordingInformation() {
    if (m_dialogs != nullptr) {
        m_dialogs->ShowRecordingInformation(GetRecordingSummary());
    }
    if (CNotifyButton* info = GetButtonWindow(kInfo)) {
        info->SetFocus();
    }
}

// Edits the options of a stored set without starting a recording. After OK the set is read again
// and only then given the dialog's choices, so changes saved to it while the dialog was open are
// the basis. 1 is returned only if the save succeeded.
int CRecordingCtrl::DoRecordingOptionsForSet(const std::string& szSetFile, int16_t iSetIDX,
                                             int16_t iSetID, int16_t /*bEnableRecOptions*/) {
    if (m_pOptions != nullptr) {
        Box("Recording Options already Open", platform::MB_OK);
        return 0;
    }
    if (m_dialogs == nullptr) {
        return 0;
    }
    std::unique_ptr<IRecordingOptionsDialog> dialog = m_dialogs->CreateOptionsDialog(
        OptionsDialogSetup{szSetFile, iSetIDX, iSetID, szUserDir, GetHelpFilePath(), 1});
    if (!dialog) {
        return 0;
    }
    // While this is set, a second call is refused, PrepareRecording returns 0 and SetFileInfo
    // passes new sets on to this dialog.
    m_pOptions = dialog.get();
    const int result = dialog->RunModal();
    m_pOptions = nullptr;
    if (result != platform::IDOK) {
        return 0;
    }
    CSetFile set(m_host, m_loop.GetClock());
    if (set.GetDetails(szSetFile, iSetIDX, iSetID, 0, 0) != 1) {
        return 0;
    }
    dialog->CopyChoicesTo(set.m_Set);
    return set.DoSave() == 1 ? 1 : 0;
}

// The editor's result fields change only after OK, so the caller should read them only when 1 is
// returned.
int16_t CRecordingCtrl::DoTreatmentEditor(const std::string& szTrtFile, int16_t iIDX, int16_t iID) {
    if (m_dialogs == nullptr) {
        return 0;
    }
    EditorRequest request{szTrtFile, iIDX, iID, 0, 0, 0, {}, szUserDir, GetHelpFilePath()};
    if (m_dialogs->RunTreatmentEditor(request) != platform::IDOK) {
        return 0;
    }
    szEditorTrtFile = request.file;
    iEditorTrtFileIDX = static_cast<int16_t>(request.index);
    iEditorTrtFileID = static_cast<int16_t>(request.id);
    return 1;
}

int16_t CRecordingCtrl::DoResponseEditor(const std::string& szRspFile, int16_t iIDX, int16_t iID,
                                         int16_t iPluginType, int16_t iPluginID, int16_t iPluginIDX,
                                         const std::string& szPluginFile) {
    if (m_dialogs == nullptr) {
        return 0;
    }
    EditorRequest request{szRspFile,  iIDX,         iID,       iPluginType,      iPluginID,
                          iPluginIDX, szPluginFile, szUserDir, GetHelpFilePath()};
    if (m_dialogs->RunResponseEditor(request) != platform::IDOK) {
        return 0;
    }
    iEditorRspIDX = static_cast<int16_t>(request.index);
    iEditorRspID = static_cast<int16_t>(request.id);
    szEditorRspFile = request.file;
    return 1;
}

// Shares szEditorRspFile with DoResponseEditor but leaves iEditorRspIDX and iEditorRspID alone, so
// after a batch edit those two may still belong to an earlier response.
int16_t CRecordingCtrl::DoBatchResponseEditor(const std::string& szRsbFile, int16_t iPluginType,
                                              int16_t iPluginID, int16_t iPluginIDX,
                                              const std::string& szPluginFile) {
    if (m_dialogs == nullptr) {
        return 0;
    }
    EditorRequest request{szRsbFile,    0,         0,
                          iPluginType,  iPluginID, iPluginIDX,
                          szPluginFile, szUserDir, GetHelpFilePath()};
    if (m_dialogs->RunBatchResponseEditor(request) != platform::IDOK) {
        return 0;
    }
    szEditorRspFile = request.file;
    return 1;
}

// iResult starts at 0, so a handler that does not answer counts as no success; a result other than
// 1 is returned as 0.
int CRecordingCtrl::EditPluginOptions(int iPluginType, int iEditType, int iPluginID, int iPluginIDX,
                                      const std::string& szPluginFile) {
    int32_t iResult = 0;
    m_sink.EditPluginRecordingOpts(static_cast<int16_t>(iPluginType),
                                   static_cast<int16_t>(iEditType), iResult, iPluginID, iPluginIDX,
                                   szPluginFile);
    return iResult == 1 ? 1 : 0;
}

// Lets others fire the event without reaching m_sink; the handler answers through the three
// references.
void CRecordingCtrl::FireQuickCheck(int16_t iFileType, std::string& szTabrixName, int32_t& iResult,
                                    int32_t& iFileChanged, int16_t iEditorType,
                                    int16_t iEditorSpecific) {
    m_sink.GetQuickCheck(iFileType, szTabrixName, iResult, iFileChanged, iEditorType,
                         iEditorSpecific);
}
