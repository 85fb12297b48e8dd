#pragma once

#include <cstdint>

#include "platform/ui/Button.h"
#include "resources/StringTable.h"

// A push button that tells its parent about releases and focus changes with
// two messages of its own, so that the parent can react without the
// button's command.
class CNotifyButton : public platform::Button {
public:
    // wParam the button's id, lParam 1.
    static constexpr uint32_t kMsgReleased = 0x1788;
    // wParam the button's id, lParam 1 gained, 0 lost.
    static constexpr uint32_t kMsgFocus = 0x1789;

    void SetRects(const platform::Rect& normal, const platform::Rect& large) {
        m_rectNormal = normal;
        m_rectLarge = large;
    }
    // Texts of SetLayout come from this table (the shared blocks otherwise).
    void SetStringTable(const res::StringTable* strings) { m_pStrings = strings; }

    // Moves the button to its large or normal rectangle and sets the text of
    // the matching string id; an id below 1 keeps the text, a missing
    // string shows "!".
    void SetLayout(int bLarge, int largeTextId, int normalTextId);

protected:
    intptr_t WindowProc(uint32_t msg, uintptr_t wParam, intptr_t lParam) override;

private:
    platform::Rect m_rectNormal{10, 10, 10, 10};
    platform::Rect m_rectLarge{10, 10, 10, 10};
    const res::StringTable* m_pStrings = nullptr;
};
