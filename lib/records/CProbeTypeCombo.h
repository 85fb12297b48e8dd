#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/ComboBox.h"

// The chamber list of the parameters editor, the cuvette constants dialog
// and the soil chamber setup: the built-in chambers the probe type accepts, optionally followed
// by the user's custom cuvettes from the probe and chamber file and the
// undefined custom cuvette (1000). Item data are chamber type ids.
class CProbeTypeCombo : public platform::ComboBox {
public:
    static constexpr int kUndefinedCustom = 1000;

    // folder: where the probe and chamber file lies. 1, or 0 without custom
    // cuvettes when the current chamber type had no entry.
    int Fill(const std::string& folder, int probeType, int currentChamberType, int bWithCustom);
    // Deletes the first entry of the undefined custom cuvette; 1 when it was
    // the selected one (the first entry is selected instead), else 0.
    int RemoveUndefinedCustom();

    const std::string& GetFolder() const { return m_szFolder; }
    int GetProbeType() const { return m_iProbeType; }
    int GetCurrentChamberType() const { return m_iCurrentChamberType; }

private:
    int SelectChamber(int chamberType);

    std::string m_szFolder;
    int32_t m_iProbeType = 0;
    int32_t m_iCurrentChamberType = 0;
};
