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

// The soil respiration chamber on the analyser, held by a person who does
// what the chamber control asks. Once the program sets a closed-system probe
// class (block 2) the measurement lines carry probe type 5. A cycle starts
// with the flush (alarm line 1): the chamber is held in the air and its gases
// are the ambient ones. The flush's end (alarm line 2) is when the person
// places it on the soil: its gases rise along the curve, one sample time
// (1.6 s) per line whatever the line interval, so that a quick simulator
// measures the same soil as a slow one. When the cycle has ended ("Remove
// from soil") the person lifts it off: ambient again, also if the alarm
// line's 2 of a flush that was quit comes after that.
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
    // The chamber control's cycle ended: the person lifts the chamber.
    void OnCycleEnded();
    bool Active() const { return active_; }
    bool OnSoil() const { return onSoil_; }
    // The next measurement line: probe type and, on the soil, the gases.
    void Apply(Measurement& m);

private:
    SoilCurve curve_;
    bool active_;
    bool inCycle_ = false;  // from the flush to the cycle's end
    bool onSoil_ = false;
    int linesOnSoil_ = 0;
};

}  // namespace sim
