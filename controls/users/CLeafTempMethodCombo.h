#pragma once

#include <cstdint>

#include "platform/ui/ComboBox.h"

// The leaf temperature method list of the parameters editor: the methods
// the probe and chamber allow, the method as item data.
class CLeafTempMethodCombo : public platform::ComboBox {
public:
    // Always 1; a probe type other than the cuvette probes (1-3) leaves the
    // list empty and disabled.
    int Fill(int probeType, int currentMethod, int chamberType, int chamberBaseType);
    // The method selected: the given one when the list has it, otherwise
    // the one the probe and chamber allow (it becomes the current method).
    int SelectMethod(int method, int probeType, int chamberType, int chamberBaseType);

    int GetCurrentMethod() const { return m_iCurrentMethod; }
    void SetCurrentMethod(int method) { m_iCurrentMethod = method; }

private:
    int32_t m_iCurrentMethod = 0;
};
