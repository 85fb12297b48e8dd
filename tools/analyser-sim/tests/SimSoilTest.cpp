#include "tools/analyser-sim/SimSoil.h"

#include <gtest/gtest.h>

#include <vector>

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

// The person holding the chamber does what the chamber control asks: on the
// soil at the flush's end, off it once the cycle has ended, whether it was
// completed or quit; a flush quit (its 2 may come after the end) leaves it
// in the air.
TEST(SimSoil, TheChamberIsAmbientOnceTheCycleHasEnded) {
    const struct Case {
        const char* name;
        std::vector<int> steps;  // alarm values; 0: the cycle ends
        bool onSoil;
    } cases[] = {
        {"flushing", {1}, false},
        {"placed at the flush's end", {1, 2}, true},
        {"ended (completed, or quit) on the soil", {1, 2, 0}, false},
        {"quit while flushing, its 2 after the end", {1, 0, 2}, false},
        {"a 2 with no cycle", {2}, false},
        {"the next cycle", {1, 2, 0, 1, 2}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SoilChamber chamber(sim::SoilCurve{}, true);
        for (const int step : c.steps) {
            if (step == 0) {
                chamber.OnCycleEnded();
            } else {
                chamber.OnAlarm(step);
            }
            // Some lines pass between the steps.
            for (int line = 0; line < 20; ++line) {
                Measurement m = Ambient();
                chamber.Apply(m);
            }
        }
        EXPECT_EQ(chamber.OnSoil(), c.onSoil);
        Measurement m = Ambient();
        chamber.Apply(m);
        if (c.onSoil) {
            EXPECT_GT(m.co2r, 400.0) << "rising on the soil";
        } else {
            EXPECT_EQ(m.co2r, 390.0) << "ambient";
            EXPECT_EQ(m.mbr, 11.0);
        }
    }
}

}  // namespace
