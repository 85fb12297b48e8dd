#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "controls/calibration/SdbRanges.h"
#include "platform/ui/Dialog.h"
#include "resources/StringTable.h"

// "Stored Diff Bal Confirmation": the six points of a stored differential
// balance. At its end (confirmation) with the offsets the analyser's
// coefficients give at each point; while it runs (information) with each
// point's set points and the references taken so far.
class SDBConfirmation : public platform::Dialog {
public:
    static constexpr uint32_t kIdList = 202;
    static constexpr uint32_t kIdText = 203;
    static constexpr uint32_t kIdHelp = 222;
    static constexpr uint32_t kHelpContext = 37500;
    static constexpr int kConfirmation = 0;
    static constexpr int kInformation = 100;

    // A point: CO2 reference, CO2 difference, H2O reference, H2O difference.
    using Point = std::array<float, 4>;

    SDBConfirmation(platform::Window* parent, const res::StringTable& strings);

    int m_iMode = kConfirmation;
    std::array<Point, SdbRanges::kPoints> m_Points{};
    // Confirmation: AC, BC, CC, AH, BH, CH.
    std::array<float, 6> m_fCoefficients{};
    // Information: the ranges, the points requested so far, and whether the
    // current one was taken.
    SdbRanges m_Ranges;
    int m_iPointCount = 0;
    bool m_bSteadySent = false;
    std::string m_szHelpFile;

    // The offsets the coefficients give at a point: CO2 (ppm) and H2O (mb).
    static float CO2Offset(const std::array<float, 6>& c, float co2Ref);
    static float H2OOffset(const std::array<float, 6>& c, float h2oRef);

protected:
    bool OnInitDialog() override;
    bool OnCommandMessage(uintptr_t wParam, intptr_t lParam) override;

private:
    void FillConfirmation();
    void FillInformation();

    const res::StringTable& m_strings;
};
