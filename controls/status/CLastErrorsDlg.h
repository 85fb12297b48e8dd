#pragma once

#include <memory>
#include <string>

#include "platform/core/EventLoop.h"
#include "platform/ui/Host.h"

// The Last Errors dialog: the errors and the warnings lists on two tabs,
// with the latest error or warning. It runs modally but stays live: the
// status control keeps setting its texts while it is open. Its two requests
// to the status control (close the connection, save the log) are posted.
class CLastErrorsDlg {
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

    CLastErrorsDlg(platform::EventLoop& loop, platform::Host& host);
    CLastErrorsDlg(const CLastErrorsDlg&) = delete;
    CLastErrorsDlg& operator=(const CLastErrorsDlg&) = delete;

    void SetOwner(platform::MessageTarget* pOwner);
    void SetHelpFile(const std::string& szHelpFile) { m_szHelpFile = szHelpFile; }
    // Kind 0 errors, 1 warnings, other kinds nothing; the tab becomes the selected one.
    void SetListText(int iKind, const std::string& szText, int iTab);
    void SetCurrentText(int iKind, const std::string& szText, int iTab);
    void SetTitle(int iKind, const std::string& szTitle);
    void SetConnected(int bConnected);

    int DoModal();
    void EndDialog(int code);
    bool IsWindow() const { return m_pFrame != nullptr; }

    // What the dialog shows.
    int GetSelectedTab() const { return m_iTab; }
    const std::string& GetCaption() const { return m_szCaption; }
    const std::string& GetListShown() const { return m_szListShown; }
    const std::string& GetCurrentShown() const { return m_szCurrentShown; }
    const std::string& GetGroupCaption() const { return m_szGroupCaption; }
    bool IsCloseConnectionEnabled() const { return m_bCloseEnabled; }

    // The person's actions.
    void OnOK() { EndDialog(1); }
    void OnHelp();
    void OnCloseConnection();
    void OnSaveLog();
    void OnSelChangeTab(int iTab);
    // Alt with a character: "E"/"e" errors, "W"/"w" warnings. True when handled.
    bool OnSysChar(char ch);
    // Enter: help on "&Help", else close. F1 (112) asks for help.
    void OnEnter(int focusedId);
    bool OnKeyDown(unsigned vk);

private:
    void ShowTab(int iTab);

    platform::EventLoop& m_loop;
    platform::Host& m_host;
    platform::MessageTarget* m_pOwner = nullptr;
    std::weak_ptr<void> m_ownerAlive;
    platform::RunFrame* m_pFrame = nullptr;
    int m_bConnected = 0;
    bool m_bCloseEnabled = false;
    std::string m_szErrorsTitle;
    std::string m_szWarningsTitle;
    std::string m_szHelpFile;
    std::string m_szCurrentError;
    std::string m_szCurrentWarning;
    std::string m_szErrorsText;
    std::string m_szWarningsText;
    int m_iTab = 0;
    std::string m_szCaption;
    std::string m_szListShown;
    std::string m_szCurrentShown;
    std::string m_szGroupCaption;
};
