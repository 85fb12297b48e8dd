#pragma once

#include <cstdint>

#include "platform/ui/Button.h"

// A button of the live data panel. It tells the panel of a release (posted,
// so that the click completes first) and of focus changes, and enables
// itself only while its control is available.
class CPanelButton : public platform::Button {
public:
    // wParam the button's id.
    static constexpr uint32_t kMsgReleased = 0x771;
    // wParam the button's id, lParam 1 gained, 0 lost.
    static constexpr uint32_t kMsgFocus = 0x772;

    void SetAvailable(int bAvailable) { m_bAvailable = bAvailable; }
    int GetAvailable() const { return m_bAvailable; }
    // Enabled only when asked for and available.
    void Enable(bool bEnable) { EnableWindow(bEnable && m_bAvailable != 0); }

protected:
    intptr_t WindowProc(uint32_t msg, uintptr_t wParam, intptr_t lParam) override;

private:
    int m_bAvailable = 1;
};
