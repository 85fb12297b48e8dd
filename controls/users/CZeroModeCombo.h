#pragma once

#include "platform/ui/ComboBox.h"

// The analyser's zero modes, the mode as item data.
class CZeroModeCombo : public platform::ComboBox {
public:
    // Modes 0 to 3 (without 2 when both flags are 1), then 4 with
    // bWithSuppress; selects selectedMode (nothing when it has no entry).
    int FillZeroModes(int selectedMode, int bWithSuppress, int bWithoutStoredDiffBal);
};
