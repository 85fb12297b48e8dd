#pragma once

#include "platform/ui/ComboBox.h"

// The calculation types: "Fo" 0, "Fs" 1, "Fv/Fm" 2, "phiPSII" 3, "Fo'" 4
// and "phiPSR" 5, each with its code as item data.
class CCalcTypeCombo : public platform::ComboBox {
public:
    // Fills the list and selects the code: 1 when it is there, else 0.
    int Fill(int selected);
    // Selects the first item of the code: 1, or 0 with the selection kept.
    int Select(int code);
    // The code of the selected item; -1 with none.
    int GetSelectedCode() const;
};

// The adaptation types: "Dark Adaptation" 1, "Far Red Adaptation" 2 and
// "No Adaptation" 0.
class CAdaptationCombo : public platform::ComboBox {
public:
    int Fill(int selected);
    // The same types in the order of their codes, as the definition editors
    // list them: "No Adaptation" first.
    int FillInCodeOrder(int selected);
    int Select(int code);
    int GetSelectedCode() const;
    // The type's name; empty for an unknown type.
    static const char* Name(int type);
};
