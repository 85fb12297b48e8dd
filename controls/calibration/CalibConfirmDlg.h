#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "controls/calibration/ButtonsOnlyDlg.h"
#include "resources/StringTable.h"

// "Calibration Confirmation": the span factors a calibration produced beside
// the current and the factory ones; the person keeps the new, goes back to
// the previous or restores the factory factors. With the information status
// it shows the stored factors only. It ends only through its buttons.
class CalibConfirmDlg : public ButtonsOnlyDlg {
public:
    static constexpr uint32_t kIdUseNew = 209;
    static constexpr uint32_t kIdUsePrevious = 210;
    static constexpr uint32_t kIdRestoreDefaults = 211;
    static constexpr uint32_t kIdStatus = 217;
    static constexpr uint32_t kIdList = 220;
    static constexpr uint32_t kIdHelp = 221;
    // End codes.
    static constexpr int kUseNew = 4;
    static constexpr int kUsePrevious = 5;
    static constexpr int kRestoreDefaults = 6;
    // "&Close" of a result whose factors must not be taken.
    static constexpr int kClose = 1000;
    static constexpr int kStatusInformation = 100;

    CalibConfirmDlg(platform::Window* parent, const res::StringTable& strings);

    // In: current CO2 ref, H2O ref, CO2 an and H2O an factors, then their
    // factory defaults; the new factors in the same order; the analyser's
    // result status (1 CO2, 2 H2O, 3 failed) or the information status.
    std::array<float, 8> m_fFactors{};
    std::array<float, 4> m_fNewFactors{};
    int m_iStatus = kStatusInformation;
    uint32_t m_iHelpContext = 35000;
    std::string m_szHelpFile;

protected:
    bool OnInitDialog() override;
    bool OnCommandMessage(uintptr_t wParam, intptr_t lParam) override;

private:
    // Whether the factors of this result may be kept.
    bool OffersChoice() const { return m_iStatus == 1 || m_iStatus == 2; }
    void FillList();

    const res::StringTable& m_strings;
};
