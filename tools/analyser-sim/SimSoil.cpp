/*
 * Turns probe class, alarm values and the cycle's end into a chamber state that Apply writes into
 * each measurement. Only a 2 after a 1 puts the chamber on the soil.
 */
#include "tools/analyser-sim/SimSoil.h"

namespace sim {

namespace {

double Quadratic(const std::array<double, 3>& k, double t) {
    return k[0] + k[1] * t + k[2] * t * t;
}

}  // namespace

void SoilChamber::OnProbeClass(int probeClass) {
    // Classes 1 and 6 are the closed systems.
    active_ = probeClass == 1 || probeClass == 6;
    if (!active_) {
        inCycle_ = false;
        onSoil_ = false;
    }
}

void SoilChamber::OnAlarm(int value) {
    if (value == 1) {
        inCycle_ = true;
        onSoil_ = false;
    } else if (value == 2 && inCycle_ && !onSoil_) {
        onSoil_ = true;
        linesOnSoil_ = 0;
    }
}

void SoilChamber::OnCycleEnded() {
    inCycle_ = false;
    onSoil_ = false;
}

void SoilChamber::Apply(Measurement& m) {
    if (!active_) {
        return;
    }
    m.probeType = kProbeType;
    if (!onSoil_) {
        return;
    }
    // The first line on the soil is at 0 s and the second at 1.6 s, where the default CO2 curve
    // gives about 381.6 ppm.
    const double t = linesOnSoil_++ * kSampleSeconds;
    m.co2r = Quadratic(curve_.co2, t);
    m.mbr = Quadratic(curve_.h2o, t);
}

}  // namespace sim
