#pragma once

#include "platform/ui/ComboBox.h"

// The parameters editor's add-on list: the fluorescence module can be
// chosen only with the automatic cuvette on a broad, rice, narrow or
// 22-type chamber.

// 1 when the probe type is 1 and the chamber (the base type for a custom
// cuvette above 1000) is 0, 1, 2 or 22; else 0.
int IsAddOnAllowed(int probeType, int chamberType, int chamberBaseType);
// Add-on types 0 and 1 as IsAddOnAllowed; any other type 0.
int IsAddOnChoiceAvailable(int addOnType, int probeType, int chamberType, int chamberBaseType);
// Fills the list with the module (data 1) and "None" (data 0), disabled
// when no choice is available; 1, or 0 without a list or when the add-on
// type has no entry.
int FillAddOnCombo(platform::ComboBox* list, int addOnType, int probeType, int chamberType,
                   int chamberBaseType);
