#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "lib/records/CFieldCheckDialog.h"
#include "lib/records/CProbeTypeCombo.h"
#include "resources/StringTable.h"

class CBrevikCtrl;

// "Closed System Setup": the measurement criteria, recording options and
// graph ranges of a settings set, with the chamber it uses (shown, not
// edited). Each number is checked when the person leaves its edit and all
// of them again on OK. The runner loads the members before DoModal and
// reads them back after OK when m_bChanged is set.
class CClosedSystemSetupDlg : public CFieldCheckDialog {
public:
    static constexpr uint32_t IDD = 201;
    // Posted to the dialog when an edit lost the focus; wParam its id.
    static constexpr uint32_t UM_VALIDATE_SETUP_EDIT = 0x754;
    static constexpr uint32_t IDC_VOLUME = 201;
    static constexpr uint32_t IDC_AREA = 202;
    static constexpr uint32_t IDC_SYSTEM_TYPE = 203;
    static constexpr uint32_t IDC_CO2_CHANGE = 204;
    static constexpr uint32_t IDC_MAX_TIME = 205;
    static constexpr uint32_t IDC_TEMPERATURE = 206;
    static constexpr uint32_t IDC_FILE_MODE = 207;
    static constexpr uint32_t IDC_FILE_NAME = 208;
    static constexpr uint32_t IDC_DATA_FILE = 209;
    static constexpr uint32_t IDC_OK = 210;
    static constexpr uint32_t IDC_CANCEL = 211;
    static constexpr uint32_t IDC_GRAPHING = 212;
    static constexpr uint32_t IDC_UNITS_GRAMS = 213;
    static constexpr uint32_t IDC_UNITS_MOLES = 214;
    static constexpr uint32_t IDC_USE_TREATMENTS = 223;
    static constexpr uint32_t IDC_TREATMENT = 224;
    static constexpr uint32_t IDC_TRT_NAME = 225;
    static constexpr uint32_t IDC_HELP = 228;
    static constexpr uint32_t IDC_NEW_MEASUREMENT = 231;
    static constexpr uint32_t kHelpContext = 25003;

    CClosedSystemSetupDlg(platform::Window* parent, CBrevikCtrl& owner,
                          const res::StringTable& strings);

    std::string m_szAppPath;
    int32_t m_iChamberType = 0;
    std::string m_szHelpFile;
    int m_bFileInUse = 0;
    int16_t m_iTrtId = 0;
    int16_t m_iTrtIndex = 0;
    int32_t m_iUnits = 0;
    float m_fMaxTime = 60;
    float m_fCO2Change = 60;
    float m_fSystemTemperature = 25;
    std::string m_szDataFile;
    std::string m_szTrtFile;
    int m_bUseTreatments = 0;
    int32_t m_iFileMode = 0;
    int m_bGraphOptionsChanged = 0;
    int m_bChanged = 0;
    float m_fVolume = 0;
    float m_fArea = 0;
    // Maximum Cr, dC, Sr, then minimum Cr, dC, Sr.
    std::array<int32_t, 6> m_ranges{};

    // A treatment file saved in the treatment editor while the dialog runs.
    void NewTrtInfo(const std::string& szTrtFile, int iIndex, int iId);
    // Checks one edit (warning on a bad entry); true when it is good.
    bool ValidateEdit(uint32_t id);
    // The texts of the file name and the treatment file as shown.
    std::string FileNameText() const;
    std::string TreatmentText() const;

protected:
    bool OnInitDialog() override;
    int CheckField(uint32_t id, bool afterFocusLoss) override;
    void OnOK() override;
    void OnCancel() override;
    bool PreTranslateMessage(platform::Msg& msg) override;

private:
    struct Limits {
        float minimum;
        float maximum;
        uint32_t warningId;
    };
    static Limits LimitsOf(uint32_t id);
    float& ValueOf(uint32_t id);
    void ShowValue(uint32_t id);
    void RefreshFileName();
    void RefreshTreatment();
    void RefreshEnabling();
    void OnFileModeChanged();
    void OnUnits(int32_t units);
    void OnUseTreatments();
    void OnDataFile();
    void OnNewMeasurement();
    void OnGraphingOptions();
    void RequestTreatmentEditor();

    CBrevikCtrl& m_owner;
    const res::StringTable& m_strings;
    CProbeTypeCombo m_systemType;
};
