#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/ui/Window.h"

// Sets a command of a dialog's own menu in one call.
class CMenuItemHelper {
public:
    virtual ~CMenuItemHelper() = default;

    // Does nothing when the window has no menu. A check state other than -1
    // checks (non-zero) or unchecks (0) the item; a text replaces the item's
    // text; then the item is enabled, or disabled and grayed.
    void SetMenuItem(platform::Window& dialog, uint32_t itemId, int bEnabled, int checkState,
                     const std::optional<std::string>& text = std::nullopt);
};
