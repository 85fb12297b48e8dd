#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "controls/fluorescence/CCalcTypeCombo.h"
#include "lib/settings/CKflFile.h"
#include "platform/ui/Dialog.h"

class CGlimmetCtrl;

// What the calculation type dialog and the option dialogs it opens edit:
// the light unit's settings and the definition's adaptation and timing.
struct CalcChoiceValues {
    int16_t gain = 0;
    int16_t modulation = 0;
    int16_t led = 1;
    int16_t adaptationType = 0;
    std::array<KflCalcParams, KflDefinition::kCalcTypes> calcParams{};
};

// The module state as the dialog sees it: results received by kind, and
// the adaptation running and satisfied.
struct CalcStateFlags {
    enum {
        kFs,
        kFo,
        kFvFm,
        kPsii,
        kFoPrime,
        kPsr,
        kLaPsii,
        kLaFoPrime,
        kRunning,
        kSatisfied,
        kCount
    };
    std::array<int32_t, kCount> flags{};
};

// "Recd.": which calculation to perform now, or to start (or repeat) the
// adaptation of the definition.
class CCalcTypeDlg : public platform::Dialog {
public:
    static constexpr uint32_t kHelpContext = 40436;

    explicit CCalcTypeDlg(platform::Window* parent);

    // The current kind chooses the calculation type shown first.
    int Run(CGlimmetCtrl* control, const CalcChoiceValues& values, int currentKind,
            const CalcStateFlags& state, int tuned, int32_t parSetPoint,
            const std::string& helpPath);

    // What the caller reads after OK.
    int32_t m_iCalcType = 2;
    int32_t m_bRepeatAdaptation = 0;
    CalcChoiceValues m_values;

protected:
    bool OnInitDialog() override;
    bool OnCommandMessage(uintptr_t wParam, intptr_t lParam) override;

private:
    void SetAdaptationCaption();
    void UpdateButtons();
    void MakeDefault(uint32_t id);
    void OnCalcButton(int type);
    static uint32_t ButtonOf(int type);

    CCalcTypeCombo m_calcCombo;
    CAdaptationCombo m_adaptationCombo;
    CGlimmetCtrl* m_pCtrl = nullptr;
    std::string m_szHelpPath;
    CalcStateFlags m_state;
    int32_t m_bTuned = 0;
    int32_t m_iParSetPoint = 0;
};

// What each adaptation and its ending measurement give.
class CCalcExplainDlg : public platform::Dialog {
public:
    explicit CCalcExplainDlg(platform::Window* parent);

    int Run(int adaptationType);
    // The description of what a kind gives after an adaptation type.
    static std::string Gives(int kind, int adaptationType);

    int32_t m_iAdaptationType = 1;
    int32_t m_iEndKind = 100;

protected:
    bool OnInitDialog() override;
    bool OnCommandMessage(uintptr_t wParam, intptr_t lParam) override;

private:
    void ShowType(int type);
    void UpdateChecks();
    void ShowCheck(uint32_t box, uint32_t text, bool shown, bool enabled, const std::string& said);

    CAdaptationCombo m_typeCombo;
};
