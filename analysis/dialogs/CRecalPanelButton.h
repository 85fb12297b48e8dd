#pragma once

#include <cstdint>

#include "analysis/dialogs/CGraphCommandButton.h"

// A button of the recalculation's progress panel: its click posts
// UM_PANEL_BUTTON to the panel with the button's identifier.
class CRecalPanelButton : public CGraphCommandButton {
public:
    static constexpr uint32_t UM_PANEL_BUTTON = 0x784;

    CRecalPanelButton() : CGraphCommandButton(UM_PANEL_BUTTON) {}
    ~CRecalPanelButton() override = default;
};
