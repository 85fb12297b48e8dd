#pragma once

#include <string>

#include "analysis/model/CRecalLine.h"
#include "platform/ui/Window.h"

// The recalculated values panel: leaf temperature, net photosynthesis,
// transpiration, stomatal conductance and internal CO2 as recorded and as
// recalculated.
class CRecalRecalVarsWnd : public platform::Window {
public:
    static constexpr const char* kClassName = "MFCCRecalRecalVarsWnd";

    CRecalRecalVarsWnd();
    ~CRecalRecalVarsWnd() override = default;

    void SetRecalLine(const CRecalLine& line, int unused);
    void HideRecalculated();
    void Clear(int unused);
    void ResetValues();

    // "EB", "Therm", "IR", else "ERR [code]".
    static std::string GetLeafTempSourceText(int code);

    int HasLine() const { return m_hasLine; }
    int IsShowingRecalculated() const { return m_showRecalculated; }

protected:
    void OnDraw(platform::Canvas& dc) override;

private:
    CRecalLine m_line;
    int m_hasLine = 0;
    int m_showRecalculated = 1;
};
