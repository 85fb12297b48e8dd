#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/ComboBox.h"

// A list of named entries (sets, parameter entries) whose item data identify
// the entries; checks new names and renames the selected entry.
class CEntryNameCombo : public platform::ComboBox {
public:
    // 1 and selects the first item with that data; 0 when there is none.
    int SelectItemData(intptr_t data);
    // 1 when no item with other data bears the name (without regard to
    // case); otherwise 2, or with bWarn 1 the warning "Name '%s' already in
    // use", 6 for OK and 7 for Cancel.
    int CheckNameUnique(const std::string& name, intptr_t ownData, int bWarn);
    // Replaces the selected item's text; its data and the selection stay.
    void ReplaceSelText(const std::string& text);
    // 1 when the name holds a printable, non-blank character; otherwise 2,
    // or with bWarn 1 the warning "Name is Invalid.", 6 for OK and 7 for
    // Cancel.
    int CheckName(const std::string& name, int bWarn);
};
