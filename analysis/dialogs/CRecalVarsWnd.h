#pragma once

#include <array>
#include <string>

#include "platform/ui/Window.h"

class CRecalLine;

// The record values panel of the recalculation: the record's date and time,
// and the reference and analysis CO2 and H2O, cuvette temperature, pressure
// and instrument status the recalculation starts from.
class CRecalVarsWnd : public platform::Window {
public:
    static constexpr const char* kClassName = "MFCCRecalVarsWnd";

    // Drawn by itself, as a hosted control is.
    CRecalVarsWnd() { SetKind(platform::ControlKind::Custom); }
    ~CRecalVarsWnd() override = default;

    void SetValues(const std::string& text, float cr, float ca, float hr, float ha, float tc,
                   float ap, int status);
    // The values of a record as read: the analysis air's CO2 and H2O from
    // the reference and difference columns of a data file.
    void SetRecord(const CRecalLine& line);
    void Clear(int unused);
    void ResetValues();

    int HasValues() const { return m_hasValues; }
    // Cr, Ca, Hr, Ha, Tc, Ap.
    const std::array<float, 6>& GetValues() const { return m_values; }
    int GetStatus() const { return m_status; }
    const std::string& GetText() const { return m_text; }
    int IsLaidOut() const { return m_laidOut; }

protected:
    void OnDraw(platform::Canvas& dc) override;

private:
    void UpdateValues();

    std::string m_text;
    int m_status = 0;
    std::array<float, 6> m_values{};
    int m_hasValues = 0;
    int m_laidOut = 0;
};
