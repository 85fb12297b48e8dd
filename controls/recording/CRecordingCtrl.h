/*
 * Declares the control behind a recording panel and the state it works on. Control comes in by the
 * _DRecording overrides that the main window calls and by the window side, where clicks and keys
 * end in the same private state machine; news goes back out as events on m_sink. These paths share
 * the plain members at the end of the class: the button models, the text lines, the options in use
 * and the counters. The model is changed first and Redraw then brings buttons and face into line
 * with it. The sink, Ui, loop and host are held by reference, so they have to outlive the control.
 */
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "controls/recording/CRecordingLayout.h"
#include "controls/recording/IRecordingDialogs.h"
#include "controls/recording/ISettingsRepair.h"
#include "controls/recording/_DRecording.h"
#include "lib/records/CNotifyButton.h"
#include "lib/settings/CResponseFile.h"
#include "lib/settings/CSetFile.h"
#include "platform/core/EventLoop.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/Font.h"
#include "platform/ui/Host.h"
#include "platform/ui/Ui.h"
#include "platform/ui/Window.h"
#include "resources/StringTable.h"

// Keeps a Ui for a control that is made without one. A base before the
// window, so that it outlives the window's own teardown.
struct CRecordingCtrlUiHolder {
    // Bases are destroyed in reverse order, after the members: the button windows go first, then
    // the platform::Window base, and this pointer last. As a member of the control it would be
    // freed while the window base still exists.
    std::unique_ptr<platform::Ui> m_ownUi;
};

// The recording control: runs one recording at a time (key press, timed,
// response curve, batch response) as the main window drives it, writes the
// recording's own lines into the data file and tells the main window through
// its events what to do next. The main window owns the timing; the control
// only hears about it. Its face is a row of buttons with three lines of
// text under them, in a large and a small form.
class CRecordingCtrl : private CRecordingCtrlUiHolder, public _DRecording, public platform::Window {
public:
    // Recording types.
    static constexpr int kTypeNone = -1;
    // The type values have gaps, so a type cannot serve as an array index and a range test does
    // not prove it valid: 1 lies between 0 and 10 yet is no type here.
    static constexpr int kTypeKeyPress = 0;
    static constexpr int kTypeTimed = 2;
    static constexpr int kTypeResponse = 3;
    static constexpr int kTypeBatch = 10;

    // Button ids.
    static constexpr int kMaxMin = 1000;
    // The ids run from 1000 to 1012, which makes 13 values, the size of m_buttons and
    // m_buttonWindows; 1006 has no constant here. Counted from 1000, kMulti is slot 1 and kPause
    // slot 12, the last one, so an id past 1012 would need both arrays enlarged.
    static constexpr int kMulti = 1001;
    static constexpr int kSingle = 1002;
    static constexpr int kStop = 1003;
    static constexpr int kInfo = 1004;
    static constexpr int kPrevLevel = 1005;
    static constexpr int kLevelSelector = 1007;
    static constexpr int kNextLevel = 1008;
    static constexpr int kCommentTreat = 1009;
    static constexpr int kAddOn = 1010;
    static constexpr int kStart = 1011;
    static constexpr int kPause = 1012;

    // Messages to itself and from its buttons.
    static constexpr uint32_t UM_APPLY_RESPONSE_LEVEL = 0x6BC;
    // Message numbers must differ from one another, and in Win32 numbering a window's own messages
    // belong between 0x400 and 0x7FFF. All five UM_ values lie in that range, so they do not meet
    // system messages.
    static constexpr uint32_t UM_LEVEL_COMPLETED = 0x6BD;
    static constexpr uint32_t UM_PLUGIN_BUTTON_STATE = 0x6BE;
    static constexpr uint32_t UM_NOTIFY_BUTTON_CLICK = 0x1788;
    static constexpr uint32_t UM_NOTIFY_BUTTON_FOCUS = 0x1789;
    static constexpr uint32_t ID_STOP_RECORDING = 32784;
    static constexpr uint32_t kVkApps = 0x5D;  // the context-menu key
    static constexpr uint32_t kPromptBeepTimer = 1023;

    // Analyser modes the control reacts to.
    static constexpr int kModeZero = 5;
    static constexpr int kModeDiffBal = 6;
    static constexpr int kModeData = 40;

    // Add-on action states.
    static constexpr int kAddOnIdle = 199;
    // Also the start value of m_iAddOnPrompt. It has to fit int16_t, because prompts arrive
    // through the int16_t iPrompt of SetPluginButtonState.
    static constexpr int kNoPrompt = -1000;

    static constexpr const char* kCaption = "Recording";

    // Model of one button, kept apart from its CNotifyButton window, so that state and caption can
    // be held before any window exists. A fresh one is shown but disabled, so it needs an explicit
    // enable before it can be used.
    struct Button {
        bool shown = true;
        bool enabled = false;
        std::string caption;
    };

    // Without dialogs given, the control opens its own. The first form makes
    // a window of its own with a Ui of its own; the second a child of parent
    // (or a top-level window when parent is null) on the given Ui.
    CRecordingCtrl(_DRecordingEvents& sink, platform::EventLoop& loop, platform::Host& host,
                   IRecordingDialogs* dialogs = nullptr, ISettingsRepair* repair = nullptr);
    // The class also keeps references to a loop and a host, which this form does not take; with a
    // parent that may be null, they have to come by way of the Ui. Dialogs and repair object
    // passed in are not taken over: they come as raw pointers and must stay alive as long as the
    // control.
    CRecordingCtrl(_DRecordingEvents& sink, platform::Ui& ui, platform::Window* parent, uint32_t id,
                   IRecordingDialogs* dialogs = nullptr, ISettingsRepair* repair = nullptr);
    // m_dialogs can point at the object held by m_ownDialogs, and the button windows belong to
    // this one window, so a copy would refer to parts it does not own.
    CRecordingCtrl(const CRecordingCtrl&) = delete;
    CRecordingCtrl& operator=(const CRecordingCtrl&) = delete;
    ~CRecordingCtrl() override;

    // _DRecording properties.
    std::string GetSzUserDir() override { return szUserDir; }
    // The setters of this group only store the value: nothing is checked, loaded or redrawn. A new
    // value counts from the next time some code reads the field.
    void SetSzUserDir(const std::string& newValue) override { szUserDir = newValue; }
    std::string GetSzAppPath() override { return szAppPath; }
    void SetSzAppPath(const std::string& newValue) override { szAppPath = newValue; }
    std::string GetSzEditorTrtFile() override { return szEditorTrtFile; }
    void SetSzEditorTrtFile(const std::string& newValue) override { szEditorTrtFile = newValue; }
    int16_t GetIEditorTrtFileIDX() override { return iEditorTrtFileIDX; }
    void SetIEditorTrtFileIDX(int16_t newValue) override { iEditorTrtFileIDX = newValue; }
    int16_t GetIEditorTrtFileID() override { return iEditorTrtFileID; }
    void SetIEditorTrtFileID(int16_t newValue) override { iEditorTrtFileID = newValue; }
    int16_t GetIEditorRspIDX() override { return iEditorRspIDX; }
    void SetIEditorRspIDX(int16_t newValue) override { iEditorRspIDX = newValue; }
    int16_t GetIEditorRspID() override { return iEditorRspID; }
    void SetIEditorRspID(int16_t newValue) override { iEditorRspID = newValue; }
    std::string GetSzEditorRspFile() override { return szEditorRspFile; }
    void SetSzEditorRspFile(const std::string& newValue) override { szEditorRspFile = newValue; }
    int GetPelnoConnected() override { return PelnoConnected; }
    void SetPelnoConnected(int newValue) override { PelnoConnected = newValue; }

    // _DRecording methods.
    int DoHeaderInfo() override { return 1; }
    int SteadyPressed() override;
    int RecordTaken(int16_t iReason) override;
    int StartRecording(int16_t iMode, int16_t iLightType) override;
    std::string GetTabrixName() override { return m_szDataFile; }
    float GetRecordingInfo(int16_t iWantedInfo, float fErrorValue) override;
    int CommenceRecording() override;
    int ReEnableRecord() override;
    int GetNextResponse() override;
    int SettleStart(int16_t bWillAutoZero) override;
    int DisableRecord() override;
    void DoMaxMin(int16_t iMaximize) override;
    void DoMessage(int16_t iMsg, const std::string& szMsg) override;
    // iID is 32 bits wide here but iSetID is 16 in DoRecordingOptionsForSet. Code that passes an
    // id from one to the other must keep it within int16_t.
    void SetFileInfo(const std::string& szSetFileName, int16_t iIDX, int32_t iID) override;
    void GetHelp(int16_t iContext) override;
    void PelnoMode(int16_t iMode) override;
    int DoRecordingOptionsForSet(const std::string& szSetFile, int16_t iSetIDX, int16_t iSetID,
                                 int16_t bEnableRecOptions) override;
    void SettleOver() override;
    int GetB2Control() override;
    int16_t DoTreatmentEditor(const std::string& szTrtFile, int16_t iIDX, int16_t iID) override;
    int16_t DoResponseEditor(const std::string& szRspFile, int16_t iIDX, int16_t iID,
                             int16_t iPluginType, int16_t iPluginID, int16_t iPluginIDX,
                             const std::string& szPluginFile) override;
    int RestartResponse() override;
    void ResetRecordBlock() override;
    // Stores a plain 0 or 1: a 5 becomes 1, while 0 and negative values become 0.
    void ContainerIsVB(int16_t iIsVB) override { m_bContainerIsVB = iIsVB > 0 ? 1 : 0; }
    void NewFontSize(int16_t iFontHeight) override;
    int ExtReadyPressed(int16_t bCanIgnoreWarnings) override;
    int ExtSinglePressed() override;
    void ExtPauseResume(int16_t bToggle, int16_t bPause) override;
    void ExtCommentTreat() override;
    void ExtResponseLevel() override;
    void ExtMulty() override;
    // The counter is an int and starts at 14; the cast keeps its value only up to 32767.
    int16_t GetCountSinceZDB() override { return static_cast<int16_t>(m_iCountSinceZDB); }
    double GetSettleTime(int16_t iZDB, float fSettleLeft, int16_t iModifier) override;
    int GetNextBatchLevel() override;
    int WriteNewBatchLevel() override;
    int16_t DoBatchResponseEditor(const std::string& szRsbFile, int16_t iPluginType,
                                  int16_t iPluginID, int16_t iPluginIDX,
                                  const std::string& szPluginFile) override;
    void PelnoSCEC(int16_t iSCEC, int16_t iClearSCEC) override;
    void PelnoParameters(int16_t iProbeType, int16_t iHqvType, int16_t iLightType,
                         int16_t iParControl, int16_t iTempControl) override;
    std::string GetHelpFileName() override { return GetHelpFilePath(); }
    // A new control starts in the large form, so this gives 1 until the form is changed.
    int16_t GetMaxMinState() override { return m_bLarge ? 1 : 0; }
    void SettleTimeLeft(double dTimeLeft) override;
    int16_t PluginAction(int16_t iPluginType, int16_t iPluginAction, int16_t iPluginProgress,
                         double dDone, double dTotal) override;
    int16_t ResetSteadyPressed(int16_t iReason) override;
    int SetPluginButtonState(int32_t iAction, int16_t bEnableable, int16_t iPrompt,
                             int16_t iModifier) override;
    // Eight values come back through the reference parameters, beside the int result. The caller's
    // variables must be int16_t exactly, since a non-const reference does not bind to a variable
    // of another type.
    int GetB4ControlValues(int16_t& iCO2, int16_t& iH2O, int16_t& iTemp, int16_t& iPAR,
                           int16_t& iCType, int16_t& iHType, int16_t& iLevelSettle,
                           int16_t& iSettle) override;
    // bIsOleDateTime tells how to read dTimeLeft. An OLE date-time counts in days, so 0.5 stands
    // for 12 hours or 43200 seconds, while m_dSecondsToNextRecord is kept in seconds; mixing the
    // two puts the time out by a factor of 86400.
    int16_t NextRecordDue(double dTimeLeft, int16_t bIsOleDateTime) override;
    int16_t GetDimension(int16_t bHeight) override;
    std::string GetDelayedWrite() override;
    void SteadyPNProgress(int16_t iSteadyPNCount) override;
    int16_t GetMenuEnabled(int16_t iButtonID, int16_t iErrorValue, std::string& szCaption) override;
    void ExtPluginRecordPressed(int16_t iPluginType) override;

    // A button's action, as a click performs it.
    void OnButtonClicked(int id);

    // The face.
    void LayoutControls();
    void ToggleMaxMin();
    void OnDraw(platform::Canvas& dc) override;
    // The Stop menu at a point of the control.
    void DoStopMenu(int x, int y);
    bool PreTranslateMessage(platform::Msg& msg) override;
    const CRecordingLayout& GetLayout() const { return m_layout; }
    const platform::Font& GetDrawFont() const { return m_font; }
    // Draws with another font (NewFontSize chooses among four); lays out again.
    void SetDrawFont(const platform::Font& font);
    // The pointer is only lent: the window stays owned by m_buttonWindows, so the caller must not
    // delete it or keep it beyond the control. The slots start empty, so expect null before the
    // face has been made.
    CNotifyButton* GetButtonWindow(int id) const;
    bool HasFocusFlag() const { return m_bFocus != 0; }
    int GetLastFocused() const { return m_iLastFocus; }
    bool NeedsRedraw() const { return m_bNeedsPaint; }
    int GetFontSize() const { return m_iFontSize; }
    IRecordingDialogs* GetDialogs() const { return m_dialogs; }
    ISettingsRepair* GetRepair() const { return m_repair; }
    int GetInstrumentMode() const { return m_iLastMode; }
    const res::StringTable& Strings() const { return m_strings; }

    // Used by the options dialogs and editors.
    int EditPluginOptions(int iPluginType, int iEditType, int iPluginID, int iPluginIDX,
                          const std::string& szPluginFile);
    // szTabrixName, iResult and iFileChanged are non-const references, so an answer can come back
    // through them. Give them sensible values before the call, as they may return unchanged, and
    // read them afterwards.
    void FireQuickCheck(int16_t iFileType, std::string& szTabrixName, int32_t& iResult,
                        int32_t& iFileChanged, int16_t iEditorType, int16_t iEditorSpecific);
    std::string GetHelpFilePath() const;
    std::string GetRecordingSummary() const;
    void ShowRecordingInformation();

    // "%0.0fs" up to a minute, else minutes and seconds; a pair "s of t".
    static std::string FormatDuration(double seconds);
    // The %0.0f format rounds to whole seconds, so 12.6 shows as 13s. Both forms are static and
    // can be called without a control.
    static std::string FormatDuration(double seconds, double total);

    // What the control shows.
    const std::string& GetRecordLine() const { return m_szRecordLine; }
    // The line getters return references to the members, not copies. The text changes under the
    // caller with the next update, so copy it first to compare before and after.
    const std::string& GetInstructionLine() const { return m_szInstruction; }
    const std::string& GetStatusLine() const { return m_szStatus; }
    const std::string& GetLevelLine() const { return m_szLevelLine; }
    const std::string& GetAddOnText() const { return m_szAddOnText; }
    // Gives outside code a read-only view. Changes to a button go through the private Btn,
    // ShowButton and EnableButton, which keeps the model under the control's own rules.
    const Button& GetButton(int id) const;
    int GetRecordingType() const { return m_iRecordingType; }
    int IsRecording() const { return m_bRecording; }
    int GetAddOnType() const { return m_iAddOnType; }
    int GetAddOnActionState() const { return m_iAddOnAction; }
    int GetAddOnPromptState() const { return m_iAddOnPrompt; }
    int GetLevelIndex() const { return m_iLevel; }
    int GetTreatmentIndex() const { return m_iTreatment; }
    const RecordingTreatmentTable& GetTreatments() const { return m_treatments; }
    float GetCurrentSettleTime() const { return m_fSettleTime; }

    // Published properties.
    std::string szUserDir;
    std::string szAppPath;
    // File, index and id reach the control through three separate setters. Between those calls the
    // three can describe different files, so they should be used together only after the last one
    // is set; the same holds for the iEditorRsp fields and szEditorRspFile.
    std::string szEditorTrtFile;
    int16_t iEditorTrtFileIDX = 0;
    int16_t iEditorTrtFileID = 0;
    int16_t iEditorRspIDX = 0;
    int16_t iEditorRspID = 0;
    std::string szEditorRspFile;
    int PelnoConnected = 0;

private:
    // The recording part of the set in use.
    struct RecordingOptions {
        // These start values stand until something overwrites them. useTreatments and useSteadyPn
        // begin at 0, so the treatment link and steadyPnValue can hold values while their features
        // are switched off.
        int recordsPerBlock = 1;
        float blockInterval = 1.6f;
        int useTreatments = 0;
        int useSteadyPn = 0;
        float steadyPnValue = 0.2f;
        int settleSeconds = 45;
        float recordInterval = 1.6f;
        int dataFileMode = 1;
        std::string dataFile;
        SetFileLink response;
        SetFileLink treatment;
    };

    // The batch level being recorded.
    struct BatchState {
        // level and number are stored separately and have to change together: level 0 goes with
        // number 1 and level 9 with number 10. The range allows at most ten levels in a batch.
        int level = 0;   // 0..9
        int number = 1;  // level + 1
        int levels = 0;
        int showPrompt = 0;
        std::string prompt;
        int autoSettle = 0;
        int forceZero = 0;
        int repeatCount = 0;
        int repeatCounter = 0;
        std::string name;
        std::string description;
        SetFileLink treatment;
        std::string title;  // of the loading messages
    };

    // Texts and messages.
    const std::string& Text(uint32_t id) const;
    int Box(const std::string& text, unsigned type);
    // Buttons follow the model, and the face is painted again.
    void Redraw();

    // Face.
    void Init();
    void OnCreate() override;
    intptr_t WindowProc(uint32_t msg, uintptr_t wParam, intptr_t lParam) override;
    void CreateFace();
    void SyncButtons();
    void SyncButton(int id);
    bool IsAddOnButtonShown() const;
    void FocusButton(int id);
    std::string ButtonCaption(int id) const;
    void OnButtonFocus(int id, bool gained);
    void OnSetFocus();
    bool OnKeyDown(uint32_t vk);
    bool OnSysChar(char c);
    bool IsOwnButton(const platform::Window* w) const;

    // Buttons.
    Button& Btn(int id);
    void ShowButton(int id, bool show);
    void EnableButton(int id, bool enable);
    int CanEnableButton(int id) const;
    // The flag of each of these two methods concerns the other's button and defaults to true. A
    // call from one to the other has to pass false, or the two would keep calling each other.
    void UpdateMultiButton(bool renewPause = true);
    void UpdatePauseButton(bool renewMulti = true);
    void SetUpButtons();
    void ShowStartButton();
    void EnableLevelButtons(bool enable);
    void UpdateAddOnButton(int proposal);

    // State machine.
    bool IsResponseType() const;
    bool IsValidType() const;
    // Type 0 stands for no add-on. m_iAddOnType starts at 1, so a new control counts as having one
    // until the type is set to 0.
    bool HasAddOn() const { return m_iAddOnType != 0; }
    bool IsAutomatic() const { return m_response.Automatic != 0; }
    int ConfigurationCheck();
    void ResetCounters();
    void SetDefaultTreatments();
    int PrepareRecording(int16_t iLightType);
    int ChooseDataFile(IRecordingOptionsDialog& dialog);
    int AskAboutDataFile(std::string& path);
    int OpenDataFile(const std::string& path);
    int LoadRecordingOptions(const std::string& file, int idx, int id, const std::string& title);
    int LoadTreatments(int use, const SetFileLink& file, int itemIndex);
    int LoadResponse(const SetFileLink& file, const std::string& title, int addOnType);
    int CheckResponsePar(const CResponseFile& response, const std::string& message);
    int LoadBatchLevel(const std::string& file, const std::string& title, int bFirst,
                       int addOnType);
    void OnStartPressed(bool fireEvent, bool ignoreWarnings);
    void OnSinglePressed();
    void OnMultiPressed();
    void OnPauseToggle();
    void OnStopPressed();
    void StopRecording(bool fireEvent, bool force);
    void CountRecord(int reason);
    float ComputeSettleTime(bool zeroed);
    // Both searches are const: they return a level and leave m_iLevel as it is. The caller has to
    // act on the result and can still drop it, for instance when the level is not confirmed.
    int FindEnabledLevel(int from, int step) const;
    int FindLevelToApply() const;
    void OnLevelStep(int step);
    int ConfirmLevel(int level);
    void OpenLevelSelector();
    void MakeLevelCurrent(int level);
    int ApplyLevel(bool post);
    int LevelTemperature(int level) const;
    void OnApplyResponseLevel();
    void OnLevelCompleted();
    void ShowBatchPrompt();
    int RunCommentTreatment(const std::string& text, bool atStart);

    // Texts of the lines.
    void InitRecordingTexts();
    void UpdateRecordLine();
    void UpdateInstructionLine(bool taking);
    void UpdateSettleText(double secondsLeft);
    void UpdateLevelLine();
    void UpdateLevelStatus();
    std::string BatchLevelText() const;
    std::string ModeName(int mode) const;

    // Add-on.
    void ShowAddOnStatus(const std::string& name, const std::string& detail, int action,
                         int progress);
    // Takes no arguments, so it can only work from what the control has kept, such as
    // m_szAddOnName and m_szAddOnDetail. A change of status that skips those fields would be lost
    // at the next renewal.
    void RenewAddOnStatus();
    void OnAddOnButtonPressed(int modifier, bool withDialog, int promptState);

    // Data-file lines.
    int WriteDataLine(const std::string& text);
    // The methods that return a line as a string are const, so composing text cannot move a
    // counter or the current level. TreatmentBlock differs: it is not const, hands its text back
    // through block and keeps its return value for a result code.
    std::string CommentLine(const std::string& comment) const;
    std::string RecordingLine() const;
    std::string BatchDetailsLine() const;
    std::string ResponseDetailsLine() const;
    int TreatmentBlock(std::string& block);
    std::string TreatmentLine() const;
    std::string ResponseLevelLine(int level) const;
    std::string BatchLevelLine() const;
    int ReportWriteFailure(const std::string& what);

    // Members are initialised in the order declared here, whatever order a constructor lists them
    // in. m_loop and m_host may therefore be taken from m_ui, but not the other way round.
    _DRecordingEvents& m_sink;
    platform::Ui& m_ui;
    platform::EventLoop& m_loop;
    platform::Host& m_host;
    std::unique_ptr<IRecordingDialogs> m_ownDialogs;
    // The pointer to use for all dialogs, whether given or the control's own; m_ownDialogs has
    // nothing in it when the caller supplied them. It stands after m_ownDialogs so that it can be
    // set from it during construction.
    IRecordingDialogs* m_dialogs;
    // Unlike the dialogs, this has no owned counterpart among the members and defaults to null in
    // both constructors, so test it before use.
    ISettingsRepair* m_repair;
    platform::Window* m_pParent;
    uint32_t m_id;
    res::StringTable m_strings;

    // Face.
    std::array<Button, 13> m_buttons;
    std::string m_szRecordLine = "Recording";
    std::string m_szInstruction = "Press Start to begin Recording";
    std::string m_szStatus = "Recording Disabled";
    std::string m_szLevelLine;
    std::string m_szAddOnText;
    int m_bLarge = 1;
    int m_iFontSize = 0;
    int m_bContainerIsVB = 0;
    platform::Font m_font;
    CRecordingLayout m_layout;
    // As members, the button windows are destroyed before the platform::Window base, so the
    // children go before their parent.
    std::array<std::unique_ptr<CNotifyButton>, 13> m_buttonWindows;
    int m_bFocus = 0;
    // Button ids start at 1000, so the initial 0 cannot be mistaken for a button and means that
    // none has had the focus yet.
    int m_iLastFocus = 0;
    bool m_bNeedsPaint = true;

    // Settings set in use.
    std::string m_szSetFile;
    int m_iSetIDX = 0;
    int m_iSetID = 0;
    CSetFile m_set;
    // A raw pointer that owns nothing and starts null, so test it before use and do not leave it
    // set once the dialog is gone.
    IRecordingOptionsDialog* m_pOptions = nullptr;

    // Recording state.
    int m_iRecordingType = kTypeNone;
    int m_iDataKind = 100;
    int m_bRecording = 0;
    int m_bWaitingForStart = 0;
    int m_bZeroDone = 0;
    int m_bBalanceDone = 0;
    int m_bBlockAllowed = 0;
    int m_bTiming = 0;
    int m_bPaused = 0;
    int m_bFirstLevelPending = 0;
    // The one flag in this group that starts at 1. Setting them all to 0 would not bring back the
    // state of a new control.
    int m_bAtResponseStart = 1;
    // Separate from m_batch.level, which counts the levels of a batch; one must not be used in
    // place of the other.
    int m_iLevel = 0;
    int m_iLevelCounter = 0;
    int m_iRecordsInLevelBlock = 0;
    int m_iRecordsInBlock = 0;
    int m_iRecordsInLevel = 0;
    int m_iTreatment = 0;
    int32_t m_iTreatmentGroupId = 0;
    RecordingTreatmentTable m_treatments;
    RecordingOptions m_options;
    Response m_response;
    std::string m_szResponseFile;
    int m_iEnabledLevels = 0;
    float m_fSettleTime = 64;
    double m_dSettleLeft = 0;
    double m_dSecondsToNextRecord = 0;
    float m_fLastLightUnit = -1;
    int m_iCountSinceZDB = 14;
    // -1 equals none of the modes 5, 6 and 40, so before the first mode is stored no comparison
    // with them can succeed.
    int m_iLastMode = -1;
    int m_iSCEC = 0;
    int m_iProbeType = 1;
    int m_iHqvType = 0;
    int m_iLightType = 2;
    int m_iParControl = 0;
    int m_iTempControl = 25;
    int m_iStartLightType = 0;
    BatchState m_batch;
    std::string m_szComment;
    std::string m_szHeldComment;
    std::string m_szHeldTreatment;
    std::string m_szDataFile;
    bool m_bPromptShown = false;

    // Add-on.
    int m_iAddOnType = 1;
    int m_iAddOnAction = kAddOnIdle;
    int m_bAddOnEnableable = 0;
    int m_iAddOnPrompt = kNoPrompt;
    std::string m_szAddOnName;
    std::string m_szAddOnDetail;
};
