#pragma once

#include <memory>
#include <string>

#include "controls/status/BatteryStatusDlg.h"
#include "controls/status/CLastErrorList.h"
#include "controls/status/CLastErrorsDlg.h"
#include "controls/status/CStatusTextSource.h"
#include "controls/status/CVardleButton.h"
#include "controls/status/_DVardle.h"
#include "platform/device/IdleTimeOuts.h"
#include "platform/device/OsVersion.h"
#include "platform/device/PowerStatus.h"
#include "platform/gfx/Canvas.h"
#include "platform/ui/Host.h"
#include "platform/ui/Ui.h"
#include "platform/ui/Window.h"
#include "resources/StringTable.h"

// The status strip: the analyser's current message, mode name, battery
// voltages and power source, and the PC's battery state, with the "I"
// (last errors) and "?" (battery status) buttons. It also keeps the lists
// of the last errors and warnings, watches the PC's power and idle
// time-outs, and writes the error log.
class CVardleCtrl : public _DVardle, public platform::Window {
public:
    // Private window messages.
    static constexpr uint32_t UM_SHOW_LAST_ERRORS = 0x766;
    static constexpr uint32_t UM_SHOW_MESSAGE_BOX = 0x767;
    static constexpr uint32_t UM_CLOSE_CONNECTION = 0x769;
    static constexpr uint32_t UM_SAVE_ERROR_LOG = 0x76A;
    // Child buttons and menu commands.
    static constexpr int IDC_BATTERY_BUTTON = 3000;
    static constexpr int IDC_ERRORS_BUTTON = 3001;
    static constexpr int ID_BATTERY_STATUS = 32768;
    static constexpr int ID_VIEW_ERRORS = 32769;
    static constexpr uint32_t kVkApps = 0x5D;  // the context-menu key
    static constexpr int kNoCode = -99;
    // The idle time-out this program writes while connected (and so never saves).
    static constexpr int kReplacedTimeOut = 140;
    static constexpr int kReplacedThirdTimeOut = 200;

    struct Services {
        platform::Ui& ui;
        platform::PowerSource& power;
        platform::IdleTimeOuts& idle;
        platform::OsVersionInfo os;
        // The analyser's texts; null: the shared tables.
        CStatusTextSource* texts = nullptr;
        // The container's window and the control's id in it; without one the
        // control is a window of its own.
        platform::Window* parent = nullptr;
        uint32_t id = 0;
    };

    // One of the five colours of the strip, by index.
    static platform::Color ColourOf(int iIndex);

    CVardleCtrl(_DVardleEvents& events, Services services);
    CVardleCtrl(const CVardleCtrl&) = delete;
    CVardleCtrl& operator=(const CVardleCtrl&) = delete;
    ~CVardleCtrl() override;

    // _DVardle
    std::string GetSzAppPath() override { return m_szAppPath; }
    void SetSzAppPath(const std::string& newValue) override;
    platform::Font GetHeadingFont() override { return m_headingFont; }
    void SetHeadingFont(const platform::Font& newValue) override;
    int GetPelnoConnected() override { return m_bPelnoConnected; }
    void SetPelnoConnected(int newValue) override;
    int GetBatteryStatus(int16_t iCurrentBat, float fLeftBat, float fRightBat,
                         float fTimeRemaining) override;
    void ZeroDiffBal(int16_t iMode, int16_t iCount) override;
    void WarmUp(float fTemperature) override;
    void DoMessage(const std::string& szMessage) override;
    void Mode(int16_t iMode) override;
    int StartBatteryTimeOutDisable() override;
    int EndBatteryTimeOutDisable() override;
    void SetWidth(int16_t iWidth) override;
    int StatusMode(int16_t iStatusMode) override;
    int ErrorMode(int16_t iEC) override;
    int StatusCode(int16_t iSC) override;
    int PelnoStatus(int16_t iSC, int16_t iEC, int16_t iMode) override;
    void ToOff(int16_t iReason) override;
    void DisplayUserName(const std::string& szUserName) override;
    void ShowErrWarnings(int16_t iMode) override;
    float GetPCBatteryProperties(int16_t iIDX, float fErrVal) override;
    void DoShowBatteryStatus() override;
    void DoMessageBox(int16_t iMsgID) override;
    void SetUserDetails(const std::string& szUserDir, const std::string& szUserName,
                        const std::string& szUserEmail) override;
    int16_t GetPreferredHeight() override { return static_cast<int16_t>(m_iPreferredHeight); }
    void AboutBox() override;

    // PC power and idle time-outs.
    int ReadPCPowerStatus();
    int ReadIdleTimeOuts();
    // Writes the error log after asking where; false when nothing was written.
    bool WriteErrorLog();
    std::string BuildErrorLogText() const;

    // Window.
    void OnSize(int cx, int cy);
    void OnDraw(platform::Canvas& dc) override;
    void OnSetFocus();
    void OnKillFocus();
    // Key-down and system characters before normal dispatch; true when handled.
    bool PreTranslateKeyDown(unsigned vk);
    bool PreTranslateSysChar(char ch);
    bool DoCommand(int iId);
    // A click on one of the two buttons.
    void OnButtonClicked(int iId);
    // One of the two buttons gained or lost the focus.
    void OnButtonFocus(bool bFocus);
    // The context menu at a point of the control; the chosen command is carried out.
    void DoContextMenu(int x, int y);
    bool PreTranslateMessage(platform::Msg& msg) override;
    platform::Size GetWindowSize() const { return {m_iWindowWidth, m_iWindowHeight}; }
    bool NeedsRedraw() const { return m_bChanged; }
    // The id of the button with the focus, or 0.
    int GetFocusedButton() const;
    bool HasFocusFlag() const { return m_bFocus; }
    CVardleButton* GetButton(int iId) const;

    // For the dialogs and for tests.
    BatteryStatusValues GetBatteryStatusValues() const;
    void FireGetHelp(int16_t iContext) { m_events.GetHelp(iContext); }
    const std::string& GetMessage() const { return m_szMessage; }
    int GetMessageColour() const { return m_iMessageColour; }
    int GetMode() const { return m_iMode; }
    const std::string& GetModeName() const { return m_szModeName; }
    int GetStatusModeValue() const { return m_iStatusMode; }
    int GetLastStatus() const { return m_iLastStatus; }
    int GetLastError() const { return m_iLastError; }
    const std::string& GetSourceText() const { return m_szSourceText; }
    const std::string& GetLeftText() const { return m_szLeftText; }
    const std::string& GetRightText() const { return m_szRightText; }
    int GetLeftColour() const { return m_iLeftColour; }
    int GetRightColour() const { return m_iRightColour; }
    int GetPCColour() const { return m_iPCColour; }
    float GetLeftVoltage() const { return m_fLeftBat; }
    float GetRightVoltage() const { return m_fRightBat; }
    int GetDisabledFlag() const { return m_bTimeOutsDisabled; }
    int GetReadResult() const { return m_iReadResult; }
    const CLastErrorList& GetErrorsList() const { return m_errors; }
    const CLastErrorList& GetWarningsList() const { return m_warnings; }
    CLastErrorsDlg* GetLastErrorsDlg() { return m_pLastErrorsDlg.get(); }
    CStatusTextSource& Texts() const { return *m_pTexts; }
    BatteryStatusDlg* GetBatteryStatusDlg() { return m_pBatteryDlg.get(); }
    const res::StringTable& Strings() const { return m_strings; }

protected:
    intptr_t WindowProc(uint32_t msg, uintptr_t wParam, intptr_t lParam) override;
    void OnCreate() override;

private:
    struct Panels {
        platform::Rect square, message, mode, source, left, right, pc, batteryButton, errorsButton;
    };

    const std::string& Str(uint32_t id) const { return m_strings.Get(id); }
    void SetMode(int iMode);
    void MakeStale();
    void Redraw();
    std::string ProgressDots(const std::string& szText) const;
    void DoAction(int iAction, const std::string& szText);
    void OpenLastErrors(int iTab);
    void OpenBatteryStatus();
    void ShowMessageBox(int iMsgID);
    void ResetPowerRecord();
    void UpdatePCIndicator();
    // Reads the battery and external-power time-outs: saves the PC's own,
    // and sets the disabled flag by whether the replaced ones are in force.
    // True when both reads succeeded.
    bool ReadReplacedTimeOuts();
    int ReplaceTimeOuts();
    int RestoreTimeOuts();
    void Layout();
    void PlaceButtons();
    void OnDestroy();
    platform::Point ScreenOrigin() const;
    int PanelColourFor(float fVoltage) const;

    _DVardleEvents& m_events;
    Services m_services;
    platform::Ui& m_ui;
    std::unique_ptr<CStatusTextSource> m_pOwnTexts;
    CStatusTextSource* m_pTexts;
    res::StringTable m_strings;

    std::string m_szAppPath;
    platform::Font m_headingFont;
    int m_bPelnoConnected = 0;
    bool m_bModified = false;

    std::string m_szMessage;
    int m_iMessageColour = 0;
    int m_iMode = -1;
    std::string m_szModeName;
    int m_iLastStatus = kNoCode;
    int m_iLastError = kNoCode;
    int m_iStatusMode = 0;

    int m_iCurrentBat = -1;
    float m_fLeftBat = 0;
    float m_fRightBat = 0;
    std::string m_szSourceText = " ";
    std::string m_szLeftText = " ";
    std::string m_szRightText = " ";
    int m_iLeftColour = 0;
    int m_iRightColour = 0;
    int m_iSourceColour = 0;
    bool m_bStale = false;

    // PC power record.
    platform::PowerStatus m_power;
    int m_iReadResult = -2;
    int m_bValidDlg = 0;
    int m_bValidStrip = 0;
    int m_iMains = 255;
    int m_iBatteryState = 255;
    int m_iCharging = 0;
    float m_fChargePercent = -1;
    int m_iDisablingPeriod = 140;
    int m_iPCColour = 0;

    // Idle time-outs (seconds).
    int m_iSavedBatteryTimeOut = 180;
    int m_iSavedExternalTimeOut = 300;
    int m_iSavedThirdTimeOut = 180;
    int m_bTimeOutsDisabled = 0;

    std::string m_szUserDir;
    std::string m_szUserName;
    std::string m_szUserEmail;

    CLastErrorList m_errors;
    CLastErrorList m_warnings;
    // Shared with the run of each: a dialog outlives the control while its
    // nested loop is still on the stack.
    std::shared_ptr<CLastErrorsDlg> m_pLastErrorsDlg;
    std::shared_ptr<BatteryStatusDlg> m_pBatteryDlg;
    std::unique_ptr<CVardleButton> m_pBatteryButton;
    std::unique_ptr<CVardleButton> m_pErrorsButton;

    // Layout and window.
    Panels m_panels;
    int m_iStripWidth = 601;
    int m_iPreferredHeight = 31;
    int m_iWindowWidth = 0;
    int m_iWindowHeight = 0;
    bool m_bRelayout = true;
    bool m_bChanged = false;
    bool m_bFocus = false;
};
