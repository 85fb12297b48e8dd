#pragma once

#include <string>

#include "platform/gfx/Canvas.h"
#include "platform/gfx/Color.h"
#include "platform/ui/Window.h"

// A value of a diagnostics page, drawn in the colour of its state: black in
// range, blue near the limits, red out of range. It takes over a static of
// the page's template.
class CValueStatic : public platform::Window {
public:
    static constexpr int kOutOfRange = 0;
    static constexpr int kInRange = 1;
    static constexpr int kNearLimits = 9999;
    static constexpr float kCleared = -1000.0f;

    CValueStatic() { SetKind(platform::ControlKind::Custom); }

    // The colour of a state: red, black, blue, or white for any other.
    static platform::Color ColourOf(int iState);

    // "%.1f" of the value.
    void SetValue(float fValue, int iState);
    // "%.0f" of the value.
    void SetIntValue(int iValue, int iState);
    void Clear();

    float GetValue() const { return m_fValue; }
    int GetState() const { return m_iState; }
    platform::Color GetColour() const { return m_colour; }
    const std::string& GetText() const { return m_szText; }

protected:
    void OnDraw(platform::Canvas& dc) override;

private:
    void Show(float fValue, int iState, std::string szText);

    float m_fValue = kCleared;
    int m_iState = kInRange;
    platform::Color m_colour = 0;
    std::string m_szText;
};
