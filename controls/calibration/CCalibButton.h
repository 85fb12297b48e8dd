#pragma once

#include <cstdint>

#include "platform/ui/Button.h"

class CZerovaCtrl;

// One of the calibration control's three buttons. It knows the control and
// its id: releasing the left mouse button over it carries out the control's
// button action before the button's own processing, and its focus shows as
// the control's focus.
class CCalibButton : public platform::Button {
public:
    CCalibButton(CZerovaCtrl& ctrl, uint32_t iId) : m_ctrl(ctrl), m_iId(iId) {}

    uint32_t GetId() const { return m_iId; }

protected:
    intptr_t WindowProc(uint32_t msg, uintptr_t wParam, intptr_t lParam) override;

private:
    CZerovaCtrl& m_ctrl;
    uint32_t m_iId;
};
