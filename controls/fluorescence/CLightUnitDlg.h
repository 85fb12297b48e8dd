#pragma once

#include <cstdint>
#include <string>

#include "lib/records/CFieldCheckDialog.h"
#include "lib/records/CValueParser.h"

// The light unit's settings: modulation level (1 to 4), gain (0 to 99) and
// the modulating beam, and the request to tune the light unit. The caller
// sets the three values before Run and reads them, the changed flag and the
// tuning request after.
class CLightUnitDlg : public CFieldCheckDialog {
public:
    // Posted when the gain edit loses the focus; checked once the focus has
    // settled.
    static constexpr uint32_t kCheckGainMessage = 0x62D;
    static constexpr int kGainMin = 0;
    static constexpr int kGainMax = 99;
    static constexpr uint32_t kHelpContext = 40433;

    explicit CLightUnitDlg(platform::Window* parent);

    int Run(const std::string& helpPath, int tuningAllowed);

    int16_t m_iModulation = 4;
    int16_t m_iLed = 1;
    int16_t m_iGain = 10;
    int m_bChanged = 0;
    int m_bTuneRequested = 0;

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    bool OnCommandMessage(uintptr_t wParam, intptr_t lParam) override;
    bool PreTranslateMessage(platform::Msg& msg) override;

private:
    // The gain's check.
    int CheckField(uint32_t id, bool fromFocusLoss) override;
    // 1 when the typed gain is valid (and then taken); typing is set for the
    // check after the edit lost the focus.
    int ValidateGain(int typing);
    void ShowGain();
    void Step(int delta);
    void SetLevel(int16_t level);
    void Close(int result);

    CValueParser m_parser;
    std::string m_szHelpPath;
    int m_bTuningAllowed = 0;
};
