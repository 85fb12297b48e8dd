#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "controls/users/CParamDialog.h"

// "Custom Cuvette Options": serial number, boundary layer and leaf area of a
// custom cuvette. A serial number above 0 switches the other two on.
class CCustomCuvetteDlg : public CParamDialog {
public:
    static constexpr uint32_t IDD = 233;
    static constexpr uint32_t kCheckMessage = 0x566;
    static constexpr int kHelpContext = 10118;

    static constexpr uint32_t kIdBasedOn = 347;
    static constexpr uint32_t kIdSerialNumber = 316;
    static constexpr uint32_t kIdBoundaryLayer = 317;
    static constexpr uint32_t kIdLeafArea = 235;
    // This dialog's help button.
    static constexpr uint32_t kIdCustomHelp = 309;

    explicit CCustomCuvetteDlg(platform::Window* parent);

    // The text of the chamber the custom cuvette is based on.
    std::string m_BasedOn;
    float m_LeafArea = 0;
    float m_BoundaryLayer = 0;
    int32_t m_SerialNumber = 0;
    int32_t m_ProbeBaseType = 0;

protected:
    bool OnInitDialog() override;
    bool OnCommandMessage(uintptr_t wParam, intptr_t lParam) override;
    bool PreTranslateMessage(platform::Msg& msg) override;
    int CheckField(uint32_t id, int afterFocusLoss) override;
    void ShowField(uint32_t id) override;
    const std::vector<uint32_t>& CheckOrder() const override;

private:
    void EnableOptions();
    void OnSerialNumberChange();
    bool SkipDisabledEmpty(uint32_t id) const;

    // Showing the serial number again must not check it again.
    bool m_bCheckingSerial = false;
};
