#pragma once

#include <cstdint>

#include "platform/ui/OwnerButton.h"

class CZerovaCtrl;

// One of the calibration control's three buttons. It knows the control and
// its id: releasing the left mouse button over it carries out the control's
// button action, and its focus shows as the control's focus.
class CCalibButton : public platform::OwnerButton {
public:
    CCalibButton(CZerovaCtrl& ctrl, uint32_t iId) : m_ctrl(ctrl), m_iId(iId) {}

    uint32_t GetId() const { return m_iId; }

protected:
    void OnRelease() override;
    void OnFocusChanged(bool bGained) override;

private:
    CZerovaCtrl& m_ctrl;
    uint32_t m_iId;
};
