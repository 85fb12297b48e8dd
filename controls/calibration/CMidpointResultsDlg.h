#pragma once

#include <cstdint>
#include <string>

#include "controls/calibration/ButtonsOnlyDlg.h"

// "CO2 Midpoint Function Results": the new, old and default CO2 midpoint.
// The person uses the new one, keeps the previous or restores the default;
// a failed midpoint can only be closed. It ends only through its buttons.
class CMidpointResultsDlg : public ButtonsOnlyDlg {
public:
    static constexpr uint32_t kIdText = 227;
    static constexpr uint32_t kIdUseNew = 229;
    static constexpr uint32_t kIdUsePrevious = 230;
    static constexpr uint32_t kIdRestoreDefault = 231;
    static constexpr uint32_t kIdHelp = 224;
    static constexpr uint32_t kHelpContext = 35510;
    // End codes.
    static constexpr int kUseNew = 4;
    static constexpr int kUsePrevious = 5;
    static constexpr int kRestoreDefault = 6;
    // "&Close" of a failed midpoint: nothing of it is to be used.
    static constexpr int kClose = 1000;

    explicit CMidpointResultsDlg(platform::Window* parent);

    int m_iDefault = 0;
    int m_iOld = 0;
    int m_iNew = 0;
    int m_bFailed = 0;
    std::string m_szHelpFile;

protected:
    bool OnInitDialog() override;
    bool OnCommandMessage(uintptr_t wParam, intptr_t lParam) override;
};
