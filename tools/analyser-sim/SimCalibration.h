#pragma once

#include <array>
#include <deque>
#include <string>
#include <vector>

// The analyser's calibration functions as the simulated analyser plays them.
// "C" starts a calibration (or the calibration reset): the span factors as a
// C line of eight values, the zero and differential balance counts, then C
// lines of the gases settling on the calibration gases of block 5. "1" (CO2)
// or "2" (H2O) takes them as steady: the analyser calculates (two F lines)
// and reports the result with the four new factors. "4" keeps the new
// factors, "5" the previous, "6" and "0" (reset) the factory ones; the
// factors now in use follow as a C line of eight values and the analyser
// measures again. "G" runs the calibration check: the counts, then G lines of
// the expected and measured gases. "Q" ends any of them.
namespace sim {

struct CalibrationConfig {
    // The result status the analyser reports; 0: 1 for CO2, 2 for H2O.
    int resultStatus = 0;
    // Not warmed up: "C" and "G" are answered with error 77 and start nothing.
    bool notWarmedUp = false;
    // No water vapour calibrator is connected: the check expects 99.9.
    bool noH2OCalibrator = false;
    int zeroCounts = 2;
    int diffBalCounts = 2;
};

class SimCalibration {
public:
    explicit SimCalibration(CalibrationConfig config = {});

    // Takes a command of the analyser's command state. True when it was one
    // of the calibration's; lines to send at once are appended to out.
    bool OnCommand(char command, const std::string& block5Body, std::vector<std::string>& out);
    // A function runs: the analyser sends its lines instead of measurements.
    bool Running() const { return state_ != State::Idle || !pending_.empty(); }
    // The whole line (framed) the analyser sends next; empty when none.
    std::string NextLine();
    // Block 7: the span factors in use, then the factory ones.
    std::string Block7Body() const;
    const std::array<double, 4>& Factors() const { return factors_; }

private:
    enum class State { Idle, Calibrating, Calculating, Checking };

    void Start(State state, const std::string& block5Body);
    std::string FactorsBody() const;
    std::string GasLine();

    CalibrationConfig config_;
    State state_ = State::Idle;
    // CO2 ref, H2O ref, CO2 an, H2O an.
    std::array<double, 4> factors_{1.0210, 0.9870, 1.0150, 0.9920};
    std::array<double, 4> defaults_{1.0, 1.0, 1.0, 1.0};
    std::array<double, 4> newFactors_{};
    int status_ = 0;
    double co2Gas_ = 0;
    double h2oGas_ = 0;
    int gasLines_ = 0;
    std::deque<std::string> pending_;
};

}  // namespace sim
