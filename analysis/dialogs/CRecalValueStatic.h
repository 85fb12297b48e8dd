#pragma once

#include <string>

#include "platform/gfx/Color.h"
#include "platform/ui/Static.h"

// One value the data file gives for a recalculation value, beside its edit;
// blue while it differs from the value shown before.
class CRecalValueStatic : public platform::Static {
public:
    static constexpr platform::Color kChanged = platform::Rgb(0, 0, 255);
    static constexpr float kNoValue = -9999.9f;

    CRecalValueStatic() = default;
    ~CRecalValueStatic() override = default;

    // The format outlives the control: a literal.
    void SetFormat(const char* format) { m_format = format; }
    void SetValue(float value, int reset);
    void ClearChanged();
    void ClearValue();
    // The value formatted, or empty without a value.
    std::string GetText() const;

    int IsChanged() const { return m_changed; }
    float GetValue() const { return m_value; }
    int GetRedraws() const { return m_redraws; }

protected:
    void OnDraw(platform::Canvas& dc) override;

private:
    void Redraw();

    int m_changed = 0;
    const char* m_format = "%.2f";
    float m_value = kNoValue;
    int m_redraws = 0;
};
