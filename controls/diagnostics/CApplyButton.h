#pragma once

#include <string>

#include "platform/ui/Button.h"
#include "resources/StringTable.h"

// The Apply button of a diagnostics page. Its caption names the command it
// sends; once it has sent, it stays shown pressed (latched) until the next
// line of the page's screen releases it, so a second press before the
// analyser has answered sends nothing.
class CApplyButton : public platform::Button {
public:
    // "&Apply" for an empty text, else "&Apply " and the text.
    void SetCaption(const res::StringTable& strings, const std::string& szText);

    void Latch();
    void Release();
    bool IsLatched() const { return m_bLatched; }

protected:
    intptr_t WindowProc(uint32_t msg, uintptr_t wParam, intptr_t lParam) override;

private:
    bool m_bLatched = false;
};
