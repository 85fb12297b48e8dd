#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/ComboBox.h"

// The probe types that the probe and chamber file knows, the type's code as
// item data.
class CProbeListCombo : public platform::ComboBox {
public:
    // folder: where the probe and chamber file lies.
    int FillProbeTypes(const std::string& folder, int selectedType);
    // Selects the first item with that type; nothing when none.
    void SelectType(int type);
    // The selected item's data (CB_ERR when nothing is selected).
    int GetSelectedType() const;

    const std::string& GetFolder() const { return m_szFolder; }

private:
    static constexpr int kMaxProbeTypes = 9;

    std::string m_szFolder;
    int32_t m_iSelectedType = 0;
};
