#pragma once

#include <array>

#include "tools/analyser-sim/SimLines.h"

namespace sim {

// How the gases rise in a closed chamber on the soil, in seconds since it
// was placed: CO2 (ppm) and H2O (mb) each a + b·t + c·t².
struct SoilCurve {
    std::array<double, 3> co2{380.0, 1.0, 0.01};
    std::array<double, 3> h2o{12.0, 0.02, 0.0};
};

// The soil respiration chamber on the analyser. Once the program sets a
// closed-system probe class (block 2) the measurement lines carry probe type
// 5. While the chamber is held in the air (alarm line 1) its gases are the
// ambient ones; from the alarm line's 2 (the flush is over, the chamber goes
// onto the soil) they rise along the curve, one sample time (1.6 s) per
// line whatever the line interval, so that a quick simulator measures the
// same soil as a slow one.
class SoilChamber {
public:
    static constexpr int kProbeType = 5;
    static constexpr double kSampleSeconds = 1.6;

    explicit SoilChamber(SoilCurve curve = {}, bool active = false)
        : curve_(curve), active_(active) {}

    void SetCurve(const SoilCurve& curve) { curve_ = curve; }
    // The program sent block 2 with this probe class.
    void OnProbeClass(int probeClass);
    // The analyser took this alarm-line value.
    void OnAlarm(int value);
    bool Active() const { return active_; }
    bool OnSoil() const { return onSoil_; }
    // The next measurement line: probe type and, on the soil, the gases.
    void Apply(Measurement& m);

private:
    SoilCurve curve_;
    bool active_;
    bool onSoil_ = false;
    int linesOnSoil_ = 0;
};

}  // namespace sim
