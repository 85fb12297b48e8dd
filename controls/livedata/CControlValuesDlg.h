#pragma once

#include <cstdint>
#include <string>

#include "lib/records/CBLine4Texts.h"
#include "lib/records/CControlTypeCombo.h"
#include "lib/records/CH2OControlCombo.h"
#include "lib/records/CTempControlCombo.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Edit.h"
#include "resources/StringTable.h"

// "Pelno Control Values": the six control set points with their control
// types. Each edit field is checked when the person leaves it; OK checks
// them all. The caller takes the values after OK when m_bChanged is set.
class CControlValuesDlg : public platform::Dialog {
public:
    static constexpr uint32_t IDD = 201;
    // Posted to the dialog when an edit field lost the focus; wParam its id.
    static constexpr uint32_t UM_VALIDATE_FIELD = 0x775;

    static constexpr uint32_t IDC_CO2_TYPE = 101;
    static constexpr uint32_t IDC_H2O_TYPE = 102;
    static constexpr uint32_t IDC_CO2 = 201;
    static constexpr uint32_t IDC_H2O = 202;
    static constexpr uint32_t IDC_TEMPERATURE = 203;
    static constexpr uint32_t IDC_PAR = 204;
    static constexpr uint32_t IDC_FLOW = 205;
    static constexpr uint32_t IDC_LEAF_AREA = 206;
    static constexpr uint32_t IDC_TEMP_MODE = 215;
    static constexpr uint32_t IDC_HELP = 218;
    static constexpr uint32_t IDC_OK = 221;
    static constexpr uint32_t IDC_CANCEL = 222;
    static constexpr uint32_t IDC_PUMP_TEXT = 224;
    static constexpr uint32_t IDC_PAR_TYPE_TEXT = 225;
    static constexpr uint32_t IDC_TITLE = 226;
    static constexpr uint32_t kHelpContext = 20295;

    static const platform::DialogTemplate& Template();

    CControlValuesDlg(platform::Window* pParent, const res::StringTable& strings);

    // Values in and out.
    int m_iProbeType = 0;
    float m_fCO2 = 0, m_fH2O = 0, m_fTemp = 0, m_fPAR = 0;
    int m_iCO2Type = 1, m_iH2OType = 0;
    float m_fFlow = 0, m_fLeafArea = 0;
    float m_fMaxPAR = 0;
    float m_fSampleFlow = 0;
    int m_iPumpMode = 0;
    int m_iLightType = 0;
    int m_iParType = 0;
    int m_iProbePresent = 0;
    uint32_t m_iButton = 0;
    int m_bChanged = 0;
    std::string m_szProbeName;
    std::string m_szHelpFile;

    // Checks one field (warning on a bad entry); true when it is good.
    bool ValidateField(uint32_t id);

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    struct Range {
        double minimum;
        double maximum;
        uint32_t warningId;
        bool real;
    };
    Range RangeOf(uint32_t id) const;
    float& ValueOf(uint32_t id);
    int Available(int kind) const;
    void ShowField(uint32_t id, int kind, const std::string& text);
    void OnEditKillFocus(uint32_t id);

    const res::StringTable& m_strings;
    CBLine4Texts m_texts;
    CControlTypeCombo m_co2Combo;
    CH2OControlCombo m_h2oCombo;
    CTempControlCombo m_tempCombo;
    bool m_bClosing = false;
};
