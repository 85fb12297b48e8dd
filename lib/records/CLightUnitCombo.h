#pragma once

#include <cstdint>

#include "platform/ui/ComboBox.h"

// The light source list of the custom cuvette, parameter and response-curve
// dialogs. With a negative probe or chamber type it is the light-unit choice
// (manual, or ambient and automatic light unit); otherwise the light types
// that the probe and chamber allow. Item data carry the codes.
class CLightUnitCombo : public platform::ComboBox {
public:
    // 1, or 0 when the current value has no entry (or is refused).
    int Fill(int probeType, int chamberType, int currentValue);
    // The selected entry's light type, -1 when nothing is selected.
    int GetLightType() const;
};
