/*
 * Feeds made-up CO2 and H2O series into a soil measurement control and compares what it shows with
 * figures computed here independently. ReferenceFit solves the quadratic, ExpectedAt turns two
 * such fits into Sr, dC and Evap, and Near judges the difference. The other tests pin down single
 * behaviours with numbers that can be worked out by hand: when a run ends, the limit on Sr and the
 * linearity text. The order of calls matters: activate the rig, give it a soil set if the default
 * one does not fit, run to sampling, then send samples 1.6 s apart.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "controls/soil/tests/BrevikTestSupport.h"

namespace {

using brevik_test::BrevikRig;
using brevik_test::Sample;
using brevik_test::SoilSet;

// An independent least-squares quadratic in double precision: the design
// matrix [1, t, t²] made orthonormal column by column (modified
// Gram-Schmidt), then solved from the triangle.
struct Quadratic {
    double a = 0, b = 0, c = 0;
};

// Needs at least three different times: with fewer, a column shrinks to nothing and the division
// by r[j][j] gives no usable coefficients. The two vectors must be equally long, since y is
// indexed by the size of t.
Quadratic ReferenceFit(const std::vector<double>& t, const std::vector<double>& y) {
    const size_t n = t.size();
    std::array<std::vector<double>, 3> q;
    for (size_t i = 0; i < n; ++i) {
        q[0].push_back(1.0);
        q[1].push_back(t[i]);
        q[2].push_back(t[i] * t[i]);
    }
    double r[3][3] = {};
    for (size_t j = 0; j < 3; ++j) {
        // Each dot product uses the column as already reduced by the earlier k, which is what
        // makes this the modified form; rounding errors grow less than when every product comes
        // from the untouched column.
        for (size_t k = 0; k < j; ++k) {
            double dot = 0;
            for (size_t i = 0; i < n; ++i) {
                dot += q[k][i] * q[j][i];
            }
            r[k][j] = dot;
            for (size_t i = 0; i < n; ++i) {
                q[j][i] -= dot * q[k][i];
            }
        }
        double norm = 0;
        for (double v : q[j]) {
            norm += v * v;
        }
        r[j][j] = std::sqrt(norm);
        for (double& v : q[j]) {
            v /= r[j][j];
        }
    }
    double qty[3] = {};
    for (size_t j = 0; j < 3; ++j) {
        for (size_t i = 0; i < n; ++i) {
            qty[j] += q[j][i] * y[i];
        }
    }
    Quadratic f;
    // Back substitution: the last row of the triangle holds c alone, so c comes first, then b from
    // c, then a from both.
    f.c = qty[2] / r[2][2];
    f.b = (qty[1] - r[1][2] * f.c) / r[1][1];
    f.a = (qty[0] - r[0][1] * f.b - r[0][2] * f.c) / r[0][0];
    return f;
}

// What the control must show at a fit point, from the reference fits.
struct Expected {
    double sr, dC, evap;
};

// Works at the last time in t, so the caller grows the vectors by one point and asks again. dC is
// the rise of the fitted curve from 0 to tn, in which the intercept cancels; dW is the difference
// of the raw first and last H2O.
Expected ExpectedAt(const std::vector<double>& t, const std::vector<double>& co2,
                    const std::vector<double>& h2o, const SoilSet& soil, double pressure) {
    const Quadratic c = ReferenceFit(t, co2);
    const Quadratic w = ReferenceFit(t, h2o);
    // For 1171 ml, 78.5 cm² and 1000 mb this is 1171 x 1000 x 273 / (298 x 78.5 x 1013) = 13.490,
    // the density factor the worked example checks.
    const double k = soil.volume * pressure * 273.0 / (298.0 * soil.area * 1013.0);
    const double srFactor = soil.units == 1 ? 6.314 : 1.0;
    const double evapFactor = soil.units == 1 ? 0.01584 : 1.0;
    const double tn = t.back();
    const double dW = h2o.back() - h2o.front();
    // In the worked example at 44.8 s the slope is 1 and the water term 0.896 x 464.87 / (979.104
    // x 44.8) = 0.0095, so Sr is 1.0095 x 13.490 x 0.070714 = 0.963.
    double sr = (c.b + dW * co2.back() / ((pressure - h2o.back()) * tn)) * srFactor * k * 0.070714;
    // The limit comes after the units factor, so it holds for the number shown in either units. dC
    // and Evap are not limited.
    if (std::fabs(sr) > 99.9) {
        sr = std::copysign(99.9, sr);
    }
    return {sr, c.c * tn * tn + c.b * tn, w.b * evapFactor * k * 28.9607};
}

::testing::AssertionResult Near(const char* what, double value, double expected) {
    // The small absolute part keeps the tolerance above zero when 0 is expected. A NaN fails the
    // comparison and is reported as a difference.
    const double tolerance = 1e-3 * std::fabs(expected) + 1e-9;
    if (std::fabs(value - expected) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << what << " " << value << " differs from " << expected << " by more than 1e-3";
}

// A series of samples from the start of sampling, t in s (1.6 s a sample).
struct Series {
    const char* name;
    std::function<double(double)> co2;
    std::function<double(double)> h2o;
    SoilSet soil;
};

// A wobble that repeats nowhere in the range: the noise of a real reading.
double Noise(double t, double amplitude) {
    return amplitude * (0.6 * std::sin(1.7 * t) + 0.4 * std::cos(3.1 * t + 0.5));
}

TEST(FluxFit, SrDcAndEvapFollowAnIndependentLeastSquaresFitAtEveryFitPoint) {
    SoilSet longRun;
    // Limits wide enough for the moderate series to run through many fit points: the quadratic one
    // has risen by 264 ppm at 120 s, short of 500. The steep ones have changed by 150 x 6.4 = 960
    // at the third fit point.
    longRun.maxTime = 120;
    longRun.co2Change = 500;
    SoilSet units1 = longRun;
    units1.units = 1;
    const Series series[] = {
        {"quadratic", [](double t) { return 400 + t + 0.01 * t * t; },
         [](double t) { return 20 + 0.02 * t; }, longRun},
        {"noisy", [](double t) { return 420 + 2.0 * t + Noise(t, 0.8); },
         [](double t) { return 15 + 0.05 * t + Noise(t * 1.3, 0.05); }, longRun},
        {"linear", [](double t) { return 380 + 0.8 * t; }, [](double t) { return 18 + 0.03 * t; },
         units1},
        {"falling", [](double t) { return 600 - 1.5 * t + 0.002 * t * t; },
         [](double t) { return 25 - 0.04 * t; }, longRun},
        {"Sr beyond 99.9", [](double t) { return 400 + 150 * t; },
         [](double t) { return 20 + 0.02 * t; }, longRun},
        {"Sr beyond -99.9", [](double t) { return 1900 - 150 * t; },
         [](double t) { return 20 + 0.02 * t; }, longRun},
    };
    const double pressure = 1000;
    for (const Series& s : series) {
        SCOPED_TRACE(s.name);
        BrevikRig rig;
        rig.Activate();
        rig.UseSoilSet(s.soil);
        rig.RunToSampling();
        std::vector<double> t, co2, h2o;
        int checked = 0;
        // The condition is tested before a sample is sent, so the fit point that completes the run
        // is still compared below. Eighty samples reach 126.4 s, past the 120 s limit, and keep
        // the loop finite if no result comes.
        for (int k = 0; k < 80 && !rig.ctrl->IsResultPending(); ++k) {
            const double time = 1.6 * k;
            const Sample sample{static_cast<float>(s.co2(time)), static_cast<float>(s.h2o(time)), 0,
                                25, static_cast<float>(pressure)};
            rig.Send(sample);
            // Fit points fall on the even samples, 3.2 s apart; the odd ones are sent but do not
            // enter the reference.
            if (k % 2 != 0) {
                continue;
            }
            t.push_back(static_cast<float>(t.size()) * 3.2f);
            // Taken from the sample as sent, already rounded to float, so the reference starts
            // from the same numbers the control was given.
            co2.push_back(sample.co2);
            h2o.push_back(sample.h2o);
            if (t.size() < 3) {
                EXPECT_EQ(rig.ctrl->GetSr(), 0.0f) << "no Sr before the third fit point";
                continue;
            }
            const Expected e = ExpectedAt(t, co2, h2o, s.soil, pressure);
            SCOPED_TRACE("fit point " + std::to_string(t.size()));
            EXPECT_TRUE(Near("Sr", rig.ctrl->GetSr(), e.sr));
            EXPECT_TRUE(Near("dC", rig.ctrl->GetDc(), e.dC));
            EXPECT_TRUE(Near("Evap", rig.ctrl->GetEvap(), e.evap));
            ++checked;
        }
        EXPECT_TRUE(rig.ctrl->IsResultPending());
        // A steep series may end at its third fit point and so give a single comparison; zero
        // would mean that nothing was checked.
        EXPECT_GE(checked, 1);
    }
}

// The worked example: 1171 ml, 78.5 cm², 1000 mb, CO2 400 + t + 0.01 t²,
// H2O 20 + 0.02 t, one sample every 1.6 s from the start of sampling.
TEST(FluxFit, TheWorkedExampleCompletesAtItsFifteenthFitPoint) {
    struct Case {
        int units;
        double sr;
        double evap;
    };
    // The second Sr is the first times 6.314 and the second Evap the first times 0.01584; elapsed,
    // dC and dW do not depend on the units.
    for (const Case c : {Case{0, 0.963, 7.814}, Case{1, 6.080, 0.1238}}) {
        SCOPED_TRACE(c.units);
        BrevikRig rig;
        rig.Activate();
        SoilSet soil;
        soil.units = c.units;
        rig.UseSoilSet(soil);
        EXPECT_NEAR(rig.ctrl->GetVolume(), 1171.0f, 1e-3);
        rig.RunToSampling();
        int fitPoints = 0;
        for (int k = 0; k < 40 && !rig.ctrl->IsResultPending(); ++k) {
            const double t = 1.6 * k;
            rig.Send(Sample{static_cast<float>(400 + t + 0.01 * t * t),
                            static_cast<float>(20 + 0.02 * t), 0, 25, 1000});
            if (k % 2 == 0) {
                ++fitPoints;
            }
        }
        ASSERT_TRUE(rig.ctrl->IsResultPending());
        EXPECT_EQ(fitPoints, 15);
        EXPECT_NEAR(rig.ctrl->GetDensityFactor(), 13.490, 5e-4);
        const ClosedSystemResult& r = rig.ctrl->GetResult();
        // Fit point 15 is sample index 28, and 28 x 1.6 = 44.8 s. The fitted change is then 44.8 +
        // 0.01 x 44.8² = 64.87, past the 60 the run waits for, and the water has risen by 0.02 x
        // 44.8 = 0.896.
        EXPECT_NEAR(r.elapsed, 44.8, 1e-4);
        EXPECT_NEAR(r.dC, 64.87, 5e-3);
        EXPECT_NEAR(r.dW, 0.896, 1e-3);
        EXPECT_NEAR(r.sr, c.sr, 5e-4 * c.sr);
        EXPECT_NEAR(r.evap, c.evap, 5e-4 * c.evap);
        EXPECT_EQ(rig.ctrl->GetLinearityText(), "Linear Response");
        EXPECT_EQ(rig.ctrl->GetStatusText(), "Measurement Completed.");
    }
}

TEST(FluxFit, TheFourteenthFitPointIsShortOfTheCO2Change) {
    BrevikRig rig;
    rig.Activate();
    rig.RunToSampling();
    for (int k = 0; k < 27; ++k) {  // fit point 14 is the 27th sample
        const double t = 1.6 * k;
        rig.Send(Sample{static_cast<float>(400 + t + 0.01 * t * t),
                        static_cast<float>(20 + 0.02 * t), 0, 25, 1000});
    }
    EXPECT_FALSE(rig.ctrl->IsResultPending());
    // 41.6 + 0.01 x 41.6² = 58.9, just under the 60 that would end the run.
    EXPECT_NEAR(rig.ctrl->GetDc(), 58.9, 0.01);
    EXPECT_EQ(rig.ctrl->GetStatusText(), "41.6 of 60.0 s [Linear Response]");
}

// Sr within the limit stays; beyond it keeps its sign (uptake stays uptake).
TEST(FluxFit, SrBeyondTheLimitIsHeldAtTheLimitWithItsSign) {
    struct Case {
        const char* name;
        double slope;  // ppm/s
        double sr;
    };
    // K 13.490: Sr = slope x 13.490 x 0.070714 without water.
    const Case cases[] = {
        {"50 stays", 50 / (13.490 * 0.070714), 50.0},
        {"+150 is 99.9", 150 / (13.490 * 0.070714), 99.9},
        {"-150 is -99.9", -150 / (13.490 * 0.070714), -99.9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BrevikRig rig;
        rig.Activate();
        rig.RunToSampling();
        for (int k = 0; k < 5; ++k) {
            // Starting at 2000 keeps the falling case positive: 157.2 ppm/s over 6.4 s leaves
            // about 994. Five samples reach the third fit point, where a fall ends the run just as
            // a rise does.
            rig.Send(Sample{static_cast<float>(2000 + c.slope * 1.6 * k), 20, 0, 25, 1000});
        }
        ASSERT_TRUE(rig.ctrl->IsResultPending());
        EXPECT_NEAR(rig.ctrl->GetResult().sr, c.sr, 0.05);
    }
}

// Constant gas gives a fitted change of about 0, which already meets a limit of 0. The run still
// waits for the fifth sample, at 4 x 1.6 = 6.4 s, because a quadratic needs three fit points.
TEST(FluxFit, ACO2ChangeOfZeroEndsOnTheFirstFitPointThatFits) {
    BrevikRig rig;
    rig.Activate();
    SoilSet soil;
    soil.co2Change = 0;
    rig.UseSoilSet(soil);
    rig.RunToSampling();
    rig.Send(4, Sample{400, 20});  // fit points 1 and 2 and the samples between
    EXPECT_FALSE(rig.ctrl->IsResultPending());
    EXPECT_EQ(rig.ctrl->GetSr(), 0.0f);
    rig.Send(Sample{400, 20});
    EXPECT_TRUE(rig.ctrl->IsResultPending());
    EXPECT_NEAR(rig.ctrl->GetResult().elapsed, 6.4, 1e-5);
}

TEST(FluxFit, AStronglyCurvedRiseIsNotLinear) {
    BrevikRig rig;
    rig.Activate();
    rig.RunToSampling();
    // b = 0.1 ppm/s, c = 0.5: |c t 0.2| passes |b| at once.
    for (int k = 0; k < 6; ++k) {
        const double t = 1.6 * k;
        rig.Send(Sample{static_cast<float>(400 + 0.1 * t + 0.5 * t * t), 20, 0, 25, 1000});
    }
    EXPECT_EQ(rig.ctrl->GetLinearityText(), "Non Linear Response");
}

}  // namespace
