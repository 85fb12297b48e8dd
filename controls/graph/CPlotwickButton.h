#pragma once

#include <cstdint>

#include "platform/ui/OwnerButton.h"

class CPlotwickCtrl;

// One of the two push buttons in the graph's header. It keeps the control:
// releasing the left mouse button over it carries out its action at once,
// without a notification, and its focus shows as the control's focus.
class CPlotwickButton : public platform::OwnerButton {
public:
    explicit CPlotwickButton(CPlotwickCtrl& ctrl) : m_ctrl(ctrl) {}

    void Disable() { EnableWindow(false); }
    void Enable() { EnableWindow(true); }

protected:
    void OnRelease() override;
    void OnFocusChanged(bool bGained) override;

private:
    CPlotwickCtrl& m_ctrl;
};
