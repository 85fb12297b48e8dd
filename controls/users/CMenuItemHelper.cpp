/*
 * Changes one menu command in three steps, check mark, text and enabled state, and each step after
 * the first depends on what the one before it left.
 */
#include "controls/users/CMenuItemHelper.h"

void CMenuItemHelper::SetMenuItem(platform::Window& dialog, uint32_t itemId, int bEnabled,
                                  int checkState, const std::optional<std::string>& text) {
    platform::Menu* menu = dialog.GetMenu();
    if (menu == nullptr) {
        return;
    }
    if (checkState != -1) {
        menu->CheckMenuItem(itemId, platform::MF_BYCOMMAND | (checkState ? platform::MF_CHECKED
                                                                         : platform::MF_UNCHECKED));
    }
    if (text) {
        // The replacement carries only the MF_CHECKED bit over, so a new text keeps the check
        // mark. An item the menu does not know is left alone.
        const uint32_t state = menu->GetMenuState(itemId, platform::MF_BYCOMMAND);
        if (state != platform::kMenuError) {
            menu->ModifyMenu(
                itemId,
                platform::MF_BYCOMMAND | platform::MF_STRING | (state & platform::MF_CHECKED),
                itemId, *text);
        }
    }
    // This comes last because the flags given to ModifyMenu carry no disabled or grayed state.
    menu->EnableMenuItem(
        itemId, platform::MF_BYCOMMAND | (bEnabled ? platform::MF_ENABLED
                                                   : platform::MF_DISABLED | platform::MF_GRAYED));
}
