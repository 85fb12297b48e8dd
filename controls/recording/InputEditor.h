#pragma once

#include <cstdint>
#include <string>

#include "lib/records/CFieldCheckDialog.h"
#include "lib/records/CValueParser.h"

// "Enter Value": a start value and a step for a run of response levels of
// one quantity, in increment, decrement or set-equal mode. The caller gives
// the quantity's limits and its refusal message; after OK it takes the start
// value, the step and the mode.
class InputEditor : public CFieldCheckDialog {
public:
    static constexpr uint32_t kIdStart = 303;
    static constexpr uint32_t kIdStartLabel = 327;
    static constexpr uint32_t kIdStep = 234;
    static constexpr uint32_t kIdStepLabel = 320;
    static constexpr uint32_t kIdIncrement = 235;
    static constexpr uint32_t kIdDecrement = 236;
    static constexpr uint32_t kIdSetEqual = 237;
    static constexpr uint32_t kIdOK = 314;
    static constexpr uint32_t kIdCancel = 315;
    static constexpr uint32_t UM_CHECK_FIELD = 0x52F;

    // Modes.
    static constexpr int kIncrement = 0;
    static constexpr int kDecrement = 1;
    static constexpr int kSetEqual = 2;
    // Quantities (the level table's rows less one).
    static constexpr int kSettle = 4;

    InputEditor(platform::Window* parent, int quantity, int mode, int start, int step, int minimum,
                int maximum, uint32_t messageId);

    int iQuantity;
    int iMode;
    int iStart;
    int iStep;
    int iMin;
    int iMax;
    uint32_t iMessageId;

protected:
    bool OnInitDialog() override;
    void OnOK() override { DoOK(); }
    void OnCancel() override { EndDialog(platform::IDCANCEL); }
    bool PreTranslateMessage(platform::Msg& msg) override;

private:
    void DoOK();
    void SetMode(int mode);
    void ShowLabels();
    int CheckField(uint32_t id, bool afterFocusLoss) override;
    uint32_t FocusId() const;

    CValueParser m_parser;
};
