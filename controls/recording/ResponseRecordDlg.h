#pragma once

#include <cstdint>
#include <string>

#include "lib/records/CControlTypeCombo.h"
#include "lib/records/CFieldCheckDialog.h"
#include "lib/records/CH2OControlCombo.h"
#include "lib/records/CLightUnitCombo.h"
#include "lib/records/CTempControlCombo.h"
#include "lib/records/CValueParser.h"

class CRecordingCtrl;

// "Response Curve - Control Settings": the eleven recording settings of a
// response. The caller sets them with the add-on module's data and takes
// them back after OK when bModified is set. With the KFL module a response
// must use the light unit with PAR from its sensor; the rule is also applied
// without showing the dialog, to a response just loaded.
class ResponseRecordDlg : public CFieldCheckDialog {
public:
    static constexpr uint32_t kIdRepeat = 252;
    static constexpr uint32_t kIdRepeatSpin = 253;
    static constexpr uint32_t kIdInterval = 254;
    static constexpr uint32_t kIdZeroSettle = 256;
    static constexpr uint32_t kIdAutomatic = 211;
    static constexpr uint32_t kIdManual = 212;
    static constexpr uint32_t kIdUseSteadyPn = 278;
    static constexpr uint32_t kIdSteadyPn = 279;
    static constexpr uint32_t kIdCO2Control = 260;
    static constexpr uint32_t kIdH2OControl = 259;
    static constexpr uint32_t kIdUseSensor = 261;
    static constexpr uint32_t kIdLightType = 262;
    static constexpr uint32_t kIdTempControl = 288;
    static constexpr uint32_t kIdPlugin = 371;
    static constexpr uint32_t kIdOK = 314;
    static constexpr uint32_t kIdCancel = 315;
    static constexpr uint32_t kIdHelp = 3;
    static constexpr uint32_t UM_CHECK_FIELD = 0x530;
    static constexpr uint32_t kHelpContext = 20021;

    explicit ResponseRecordDlg(platform::Window* parent);

    // What the add-on rule did.
    struct AddOnRule {
        bool applies = false;
        bool changed = false;
    };
    // With the KFL module: PAR from the sensor and the light unit. In an
    // open dialog the two controls show it and ignore the person; a change
    // sets bModified and, when asked, says so.
    AddOnRule ApplyAddOnRule(bool withMessage);

    // The settings, in and out.
    int32_t TempControl = 25;
    float SteadyPnValue = 0.5f;
    int32_t UseSteadyPn = 0;
    int32_t LightType = 1;
    int32_t PAREntered = 0;
    int32_t H2OControlType = 1;
    int32_t CO2ControlType = 1;
    float ZeroSettleTime = 120;
    float RecordInterval = 10;
    int32_t RepeatsPerLevel = 1;
    int32_t Automatic = 1;
    int bModified = 0;

    // In: the add-on module, whether its options may be edited here, and
    // the response editor's module (the plugin button edits its options).
    int iPluginType = 0;
    int bPluginEditable = 0;
    CRecordingCtrl* pControl = nullptr;
    int iEditorPluginType = 0;
    int iPluginID = 0;
    int iPluginIDX = 0;
    std::string szPluginFile;
    std::string szHelpFile;

protected:
    bool OnInitDialog() override;
    void OnOK() override { DoOK(); }
    void OnCancel() override { EndDialog(platform::IDCANCEL); }
    bool OnCommandMessage(uintptr_t wParam, intptr_t lParam) override;

private:
    void DoOK();
    void EnableSteadyPn();
    void FillLightList();
    void ShowField(uint32_t id);
    int CheckField(uint32_t id, bool afterFocusLoss) override;
    void OnAutomatic(int automatic);
    void OnUseSteadyPn();
    void OnUseSensor();
    void OnLightType();
    void OnPlugin();

    CControlTypeCombo m_CO2List;
    CH2OControlCombo m_H2OList;
    CLightUnitCombo m_LightList;
    CTempControlCombo m_TempList;
    CValueParser m_parser;
    bool m_bRuleApplies = false;
};
