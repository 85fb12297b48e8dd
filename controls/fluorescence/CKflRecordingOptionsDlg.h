#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "controls/fluorescence/CCalcTypeCombo.h"
#include "lib/records/CFieldCheckDialog.h"
#include "lib/records/CValueParser.h"
#include "lib/settings/CKflFile.h"

// Runs the calculation options over `parent` on a definition's adaptation
// type and calculation parameters: lock 1 keeps the list of types on `type`.
// 1 when the person confirmed a change (then taken into the two), else 0.
using KflCalcOptionsRunner =
    std::function<int(platform::Window& parent, int lock, int type, int16_t& adaptationType,
                      std::array<KflCalcParams, 5>& calcParams)>;

// How a recording uses the module: the adaptation before it, the
// calculations after the adaptation, on each analyser record, at the end of
// each response-curve level and to complete it, the recovery period and the
// trace data kept. The caller copies a definition into m_fields before Run
// and, after 1 with m_bChanged set, takes back its recording fields,
// AdaptationType and CalcParams (CopyRecordingFields).
class CKflRecordingOptionsDlg : public CFieldCheckDialog {
public:
    // Posted when a period field loses the focus.
    static constexpr uint32_t kCheckFieldMessage = 0x62D;
    static constexpr uint32_t kHelpContext = 40435;
    // Recording kinds.
    static constexpr int kKindNone = -1;
    static constexpr int kKindKeyPress = 0;
    static constexpr int kKindTimed = 2;
    static constexpr int kKindResponse = 3;
    static constexpr int kKindBatch = 10;

    explicit CKflRecordingOptionsDlg(platform::Window* parent);

    // editType 50: no recording kind; 52 timed, 53 response curve, 54 batch
    // response, any other key press. showKind names the kind in the caption.
    // 1 OK, 2 Cancel (also for an adaptation type the dialog does not know).
    int Run(int editType, int showKind, const std::string& helpPath);

    // PromptWhenExpired to the reserved field at 292, AdaptationType and
    // CalcParams, from one definition to another.
    static void CopyRecordingFields(const KflDefinition& from, KflDefinition& to);

    KflDefinition m_fields;
    int m_bChanged = 0;
    // The calculation options behind the "Setup" buttons.
    KflCalcOptionsRunner m_calcOptions;

protected:
    bool OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}
    bool OnCommandMessage(uintptr_t wParam, intptr_t lParam) override;

private:
    bool Active() const;
    void Set(int32_t& field, int32_t value);
    void Enable(uint32_t id, bool on);
    void Check(uint32_t id, bool on);
    void Empty(uint32_t id);
    void AddCalc(uint32_t id, int32_t type);
    bool SelectCalc(uint32_t id, int32_t type);
    int32_t SelectedCalc(uint32_t id) const;
    void ShowPeriod();
    void ShowRecovery();

    int Refresh();
    int EnableByAdaptation();
    void FillAfterAdaptation();
    void FillOnRecord();
    void FillLevelEnd();
    void FillCompleteWith(int fromClick);
    void ShowTraceOptions();

    void OnAdaptationType();
    void OnSetup(int32_t type);
    // 1 when the field's text is within its limits (and then taken).
    int CheckField(uint32_t id, bool fromFocusLoss) override;
    void DoOK();

    CAdaptationCombo m_adaptation;
    CValueParser m_parser;
    std::string m_szHelpPath;
    int m_bShowKind = 0;
    int m_iKind = kKindNone;
};
