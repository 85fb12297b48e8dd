#pragma once

#include <cstdint>

#include "platform/ui/Button.h"

// A push button of the session graph: its click, reflected back to it,
// posts its message to the parent with the button's identifier, so that the
// parent handles every button in one place.
class CGraphCommandButton : public platform::Button {
public:
    explicit CGraphCommandButton(uint32_t message) : m_message(message) {}
    ~CGraphCommandButton() override = default;

protected:
    bool OnChildNotify(uint32_t msg, uintptr_t wParam, intptr_t lParam) override;

private:
    uint32_t m_message;
};
