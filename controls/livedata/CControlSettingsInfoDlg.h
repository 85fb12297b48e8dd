#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/ui/Dialog.h"

// The current control settings as text. "&Full Info" asks the main window
// for the full information and leaves the dialog open.
class CControlSettingsInfoDlg : public platform::Dialog {
public:
    static constexpr uint32_t IDD = 207;
    static constexpr uint32_t IDC_TEXT = 213;
    static constexpr uint32_t IDC_OK = 221;
    static constexpr uint32_t IDC_FULL_INFO = 2;
    static constexpr uint32_t IDC_HELP = 223;
    static constexpr uint32_t kHelpContext = 20295;

    static const platform::DialogTemplate& Template();

    CControlSettingsInfoDlg(platform::Window* pParent, std::function<void()> onFullInfo);

    std::string m_szText;
    int m_bConnected = 0;
    // The text, also while the dialog is open.
    void SetText(const std::string& text);
    std::string m_szHelpFile;

    bool PreTranslateMessage(platform::Msg& msg) override;

protected:
    bool OnInitDialog() override;
    bool OnCommandMessage(uintptr_t wParam, intptr_t lParam) override;

private:
    std::function<void()> m_onFullInfo;
};
