#pragma once

#include <memory>
#include <string>

#include "platform/ui/Dialog.h"
#include "platform/ui/Edit.h"
#include "platform/ui/TabCtrl.h"

// The Last Errors dialog: the errors and the warnings lists on two tabs,
// with the latest error or warning. It runs modally but stays live: the
// status control keeps setting its texts while it is open. Its two requests
// to the status control (close the connection, save the log) are posted.
class CLastErrorsDlg : public platform::Dialog {
public:
    static constexpr int IDD = 232;
    static constexpr int IDC_CURRENT = 205;
    static constexpr int IDC_GROUP = 206;
    static constexpr int IDC_TAB = 209;
    static constexpr int IDC_CLOSE_CONNECTION = 211;
    static constexpr int IDC_SAVE_LOG = 212;
    static constexpr int IDC_LIST = 307;
    static constexpr int IDOK_BUTTON = 308;
    static constexpr int IDC_HELP_BUTTON = 309;
    static constexpr uint32_t kHelpContext = 10290;
    static constexpr uint32_t UM_CLOSE_CONNECTION = 0x769;
    static constexpr uint32_t UM_SAVE_ERROR_LOG = 0x76A;
    // Why a window is shown or hidden (WM_SHOWWINDOW's lParam): 0 by a
    // direct call, or because its owner was minimised or restored.
    static constexpr intptr_t SW_PARENTCLOSING = 1;
    static constexpr intptr_t SW_PARENTOPENING = 3;

    // pParentWnd: the window the dialog is modal for (the program's main window).
    explicit CLastErrorsDlg(platform::Window* pParentWnd);

    // The status control's window: its requests go there.
    void SetOwner(platform::Window* pOwner);
    void SetHelpFile(const std::string& szHelpFile);
    // Kind 0 errors, 1 warnings, other kinds nothing; the tab becomes the selected one.
    void SetListText(int iKind, const std::string& szText, int iTab);
    void SetCurrentText(int iKind, const std::string& szText, int iTab);
    void SetTitle(int iKind, const std::string& szTitle);
    void SetConnected(int bConnected);

    // What the dialog holds.
    int GetSelectedTab() const { return m_iTab; }
    const std::string& GetHelpFile() const { return m_szHelpFile; }

    bool PreTranslateMessage(platform::Msg& msg) override;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(platform::DataExchange& dx) override;
    // Enter and Escape reach "&OK" and Cancel only through the dialog manager.
    void OnOK() override {}

private:
    void ShowTab(int iTab);
    void CaretToEnd();
    void OnHelp();
    void OnCloseConnection();
    void OnSaveLog();
    void OnShowWindow(bool bShow, intptr_t iStatus);
    void PostToOwner(uint32_t msg);

    platform::Edit m_list;
    platform::TabCtrl m_tab;
    platform::Window* m_pOwner = nullptr;
    std::weak_ptr<void> m_ownerAlive;
    int m_bConnected = 0;
    std::string m_szErrorsTitle;
    std::string m_szWarningsTitle;
    std::string m_szHelpFile;
    std::string m_szCurrentError;
    std::string m_szCurrentWarning;
    std::string m_szErrorsText;
    std::string m_szWarningsText;
    int m_iTab = 0;
    bool m_bShowing = false;  // our own ShowWindow: not a hide by someone else
};
