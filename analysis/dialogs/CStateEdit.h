#pragma once

#include <cstdint>
#include <optional>

#include "platform/gfx/Color.h"
#include "platform/ui/Edit.h"

// An edit that can be marked invalid: then its text is bright red, on dark
// red while it is enabled and on the button face while it is disabled. The
// colours are worked out again at every control-colour request, so enabling
// or disabling the edit changes its look without a change of state.
class CStateEdit : public platform::Edit {
public:
    static constexpr int kNormal = 0;
    static constexpr int kInvalid = 1;

    CStateEdit();
    ~CStateEdit() override = default;

    // Nothing happens when the edit is in that state already.
    void SetState(int state);
    int GetState() const { return m_iState; }
    // The colours for a state and a control-colour kind (WM_CTLCOLOREDIT,
    // WM_CTLCOLORSTATIC); any other kind changes nothing.
    void UpdateColours(int state, uint32_t kind);

    platform::Color GetTextColour() const { return m_textColour; }
    platform::Color GetBackgroundColour() const { return m_backgroundColour; }
    // The colour of the brush the background is painted with; none before
    // the colours were first worked out.
    std::optional<platform::Color> GetBrush() const { return m_brush; }
    // How often the colours were worked out and the edit redrawn for a new
    // state.
    int GetColourUpdates() const { return m_iColourUpdates; }
    int GetRedraws() const { return m_iRedraws; }

protected:
    intptr_t WindowProc(uint32_t msg, uintptr_t wParam, intptr_t lParam) override;
    // The system's colours by index.
    virtual platform::Color SysColor(int index) const;

private:
    int m_iState = kInvalid;
    platform::Color m_textColour = 0;
    platform::Color m_backgroundColour = 0;
    std::optional<platform::Color> m_brush;
    int m_iColourUpdates = 0;
    int m_iRedraws = 0;
};
