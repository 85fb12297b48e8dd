#pragma once

#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Edit.h"

// "Diagnostics 'Information'": before an extended diagnostics run the person
// chooses its tests (at least the analyser's or the cuvette's), the length
// of the analyser's extended zero and may leave a comment for the maker's
// support. The results are read after OK.
class CDiagInfoDlg : public platform::Dialog {
public:
    static constexpr int IDD = 213;
    static constexpr int IDC_OK = 304;
    static constexpr int IDC_CANCEL = 305;
    static constexpr int IDC_ANALYSER = 308;
    static constexpr int IDC_CUVETTE = 309;
    static constexpr int IDC_LIGHT = 310;
    static constexpr int IDC_TEMPERATURE = 311;
    static constexpr int IDC_COMMENT = 312;
    static constexpr int IDC_EQUIPMENT = 313;
    static constexpr int IDC_EXTENDED_ZERO = 317;
    static constexpr int IDC_WHAT = 321;
    static constexpr const char* kPlaceholder =
        "Please enter additional information for Dravik Technical Support here.....";

    explicit CDiagInfoDlg(platform::Window* pParent);

    // Results, valid after OK.
    std::string Comment;
    int AnalyserTests = 0;
    int CuvetteTests = 0;
    int LightUnitTests = 0;
    int TemperatureTests = 0;
    int ExtendedZeroMinutes = 0;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(platform::DataExchange& dx) override;

private:
    void OnCommentFocus();
    void OnAnalyserClicked();
    void OnCuvetteClicked();
    void OnOkButton();
    void EnableBox(int id, bool enable);

    platform::ComboBox m_extendedZero;
    platform::Button m_temperature;
    platform::Button m_light;
    platform::Button m_cuvette;
    platform::Edit m_comment;
    platform::Button m_analyser;
    bool m_bPlaceholder = true;
};

// "Equipment Required for 'Extended Diagnostics'": what to prepare for the
// analyser's and for the cuvette's tests.
class CEquipmentDlg : public platform::Dialog {
public:
    static constexpr int IDD = 221;
    static constexpr int IDC_ANALYSER_TESTS = 240;
    static constexpr int IDC_CUVETTE_TESTS = 241;
    static constexpr int IDC_INSTRUCTIONS = 314;

    explicit CEquipmentDlg(platform::Window* pParent);

    const std::string& GetInstructions() const { return m_szInstructions; }

protected:
    bool OnInitDialog() override;
    void DoDataExchange(platform::DataExchange& dx) override;

private:
    void UpdateInstructions();

    std::string m_szInstructions;
};
