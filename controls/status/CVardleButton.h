#pragma once

#include <cstdint>

#include "platform/ui/OwnerButton.h"

class CVardleCtrl;

// One of the strip's two small buttons. It keeps the control and its id:
// its focus shows as the control's focus, and releasing the left mouse
// button over it carries out its action at once, without a notification.
class CVardleButton : public platform::OwnerButton {
public:
    CVardleButton(CVardleCtrl& ctrl, uint32_t iId) : m_ctrl(ctrl), m_iId(iId) {}

    uint32_t GetId() const { return m_iId; }
    void Disable() { EnableWindow(false); }
    void Enable() { EnableWindow(true); }

protected:
    void OnRelease() override;
    void OnFocusChanged(bool bGained) override;

private:
    CVardleCtrl& m_ctrl;
    uint32_t m_iId;
};
