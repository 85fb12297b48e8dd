#include "tools/analyser-sim/SimSoil.h"

#include <gtest/gtest.h>

namespace {

using sim::Measurement;
using sim::SoilChamber;

Measurement Ambient() {
    Measurement m;
    m.probeType = 1;
    m.co2r = 390.0;
    m.mbr = 11.0;
    return m;
}

TEST(SimSoil, AClosedSystemProbeClassMakesTheLinesTheSoilChambers) {
    struct Case {
        int probeClass;
        int probeType;
    };
    for (const Case c : {Case{1, 5}, Case{6, 5}, Case{5, 1}, Case{0, 1}}) {
        SCOPED_TRACE(c.probeClass);
        SoilChamber chamber;
        chamber.OnProbeClass(c.probeClass);
        Measurement m = Ambient();
        chamber.Apply(m);
        EXPECT_EQ(m.probeType, c.probeType);
        EXPECT_EQ(m.co2r, 390.0);
    }
}

TEST(SimSoil, TheGasesRiseAlongTheCurveFromTheAlarmLinesTwo) {
    sim::SoilCurve curve;
    curve.co2 = {400, 1.0, 0.01};
    curve.h2o = {20, 0.02, 0};
    SoilChamber chamber(curve, true);
    Measurement m = Ambient();
    chamber.OnAlarm(1);  // the flush: in the air
    chamber.Apply(m);
    EXPECT_EQ(m.co2r, 390.0);
    chamber.OnAlarm(2);  // on the soil
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        Measurement line = Ambient();
        chamber.Apply(line);
        const double t = 1.6 * k;
        EXPECT_DOUBLE_EQ(line.co2r, 400 + t + 0.01 * t * t);
        EXPECT_DOUBLE_EQ(line.mbr, 20 + 0.02 * t);
        EXPECT_EQ(line.probeType, SoilChamber::kProbeType);
    }
    // A new flush lifts it into the air again.
    chamber.OnAlarm(1);
    Measurement air = Ambient();
    chamber.Apply(air);
    EXPECT_EQ(air.co2r, 390.0);
    EXPECT_FALSE(chamber.OnSoil());
}

}  // namespace
