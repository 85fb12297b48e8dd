#pragma once

#include <cstdint>

#include "platform/gfx/Geometry.h"
#include "platform/ui/OwnerButton.h"

class CBrevikCtrl;

// A push button of the soil chamber control. It keeps the control, its
// rectangle and a stored enable flag: the control can disable the button
// for a while and later put the stored state back. Its focus shows as the
// control's focus frame.
class CBrevikButton : public platform::OwnerButton {
public:
    CBrevikButton(CBrevikCtrl& ctrl, uint32_t iId) : m_ctrl(ctrl), m_iId(iId) {}

    uint32_t GetId() const { return m_iId; }
    // Sets the stored flag and the window's state.
    void SetEnabled(bool bEnable);
    bool IsStoredEnabled() const { return m_bEnabled; }
    // The window's state without touching the stored flag.
    void DisableDirectly() { EnableWindow(false); }
    void ApplyStoredState() { EnableWindow(m_bEnabled); }
    void SetRect(const platform::Rect& rect);
    const platform::Rect& GetRect() const { return m_rect; }

protected:
    void OnRelease() override;
    void OnFocusChanged(bool bGained) override;
    // What releasing the left button over it does.
    virtual void OnButtonUp() = 0;

    CBrevikCtrl& m_ctrl;

private:
    uint32_t m_iId;
    bool m_bEnabled = true;
    platform::Rect m_rect{0, 0, 23, 23};
};

// "&Start": starts a cycle unless the flush already runs.
class CStartButton : public CBrevikButton {
public:
    using CBrevikButton::CBrevikButton;

protected:
    void OnButtonUp() override;
};

// Ready, Quit, Setup, ? and T: hands its command id to the control.
class CCommandButton : public CBrevikButton {
public:
    using CBrevikButton::CBrevikButton;

protected:
    void OnButtonUp() override;
};

// "Var": the next plotted variable.
class CPlotVarButton : public CBrevikButton {
public:
    using CBrevikButton::CBrevikButton;

protected:
    void OnButtonUp() override;
};
