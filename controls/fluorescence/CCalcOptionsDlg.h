#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "controls/fluorescence/CCalcTypeCombo.h"
#include "lib/records/CFieldCheckDialog.h"
#include "lib/records/CValueParser.h"
#include "lib/settings/CKflFile.h"

// The timing and light of each fluorescence calculation, and how long the
// calculation takes. The caller fills the parameter block before Run and
// takes it back after OK when the changed flag is set.
class CCalcOptionsDlg : public CFieldCheckDialog {
public:
    // Posted when a field lost the focus: wParam the field.
    static constexpr uint32_t kCheckFieldMessage = 0x62D;
    static constexpr uint32_t kHelpContext = 40431;
    static constexpr int kNoPhase = 100;

    // The limits of one parameter set.
    struct Limits {
        float durationMin;
        float durationMax;
        bool timed;  // intensity, pulse width and recovery time are edited
    };
    static Limits LimitsOf(int set);
    static constexpr int kIntensityMin = 60;
    static constexpr int kIntensityMax = 6000;
    static constexpr float kPulseMin = 0.3f;
    static constexpr float kPulseMax = 2.0f;
    static constexpr int kRecoveryMin = 5;
    static constexpr int kRecoveryMax = 3600;

    explicit CCalcOptionsDlg(platform::Window* parent);

    // Lock 1 keeps the dialog at the type it opens with.
    int Run(const std::string& helpPath, int lock, int type);

    int16_t m_iAdaptationType = 0;
    std::array<KflCalcParams, KflDefinition::kCalcTypes> m_params{};
    int m_bChanged = 0;

    int GetType() const { return m_iType; }
    int GetPhase() const { return m_iPhase; }
    // The total-duration text of the type with the sets as given.
    std::string TotalText(const KflCalcParams& shown) const;

protected:
    bool OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}
    bool OnCommandMessage(uintptr_t wParam, intptr_t lParam) override;
    bool PreTranslateMessage(platform::Msg& msg) override;

private:
    int EditedSet() const { return m_iType == 5 ? m_iPhase : m_iType; }
    void ShowType(int type);
    void ShowField(uint32_t id);
    void RefreshTotal();
    void RefreshTotalWhileTyping();
    int CheckField(uint32_t id, bool fromFocusLoss) override;
    void Store(uint32_t id, int16_t value);
    int16_t Stored(uint32_t id) const;
    void Confirm();
    void Cancel();

    CCalcTypeCombo m_typeCombo;
    CValueParser m_parser;
    std::string m_szHelpPath;
    int m_iType = 0;
    int m_iPhase = kNoPhase;
    int m_bLock = 0;
};
