#pragma once

#include <array>
#include <ctime>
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
// measures again. "G" runs the calibration check: the span factors as a G
// line of eight values, the counts, then G lines of the expected and
// measured gases.
//
// "X" starts the stored differential balance: X ",0" asks for the first
// point; its block-4 line (after "S") sets the point: a zero and a
// differential balance count, then X records near the point's set point.
// "0" (Steady) asks for the next point; after the sixth the analyser reports
// its six coefficients (X ",6,AC,BC,CC,AH,BH,CH"). Block 4 is the point's
// while it runs and the analyser's own again afterwards.
//
// A block-5 line whose CO2 calibration gas is 9999 arms the CO2 midpoint
// (block 5 itself stays as it was): the next "C" runs it as a calibration,
// and "1" gives the result C ",status,new,old,default,0".
//
// "@" starts the MaxC determination: debug lines of ten values (letter H);
// "@" again halves or restores the CO2 valves, "3" zeroes. "Q" ends any of
// the functions.
namespace sim {

struct CalibrationConfig {
    // The result status the analyser reports; 0: 1 for CO2, 2 for H2O.
    int resultStatus = 0;
    // Not warmed up: "C", "G" and "X" are answered with error 77 and start
    // nothing.
    bool notWarmedUp = false;
    // No water vapour calibrator is connected: the check expects 99.9.
    bool noH2OCalibrator = false;
    int zeroCounts = 2;
    int diffBalCounts = 2;
    // The stored differential balance cannot calculate its offsets: error 82
    // instead of the coefficients.
    bool sdbUnable = false;
    // The differential balance of the second stored point times out (error
    // 88) and the function ends.
    bool sdbTimeout = false;
    // The CO2 midpoint's result status: 0 done, anything else failed.
    int midpointStatus = 0;
};

class SimCalibration {
public:
    static constexpr int kMidpointGas = 9999;

    explicit SimCalibration(CalibrationConfig config = {});

    // Takes a command of the analyser's command state. True when it was one
    // of the calibration's; lines to send at once are appended to out.
    bool OnCommand(char command, const std::string& block5Body, std::vector<std::string>& out);
    // Takes a parameter line (without its carriage return) that belongs to a
    // function: a stored point's block 4, the midpoint's block 5. True when
    // it was taken; the analyser's own block then stays as it is.
    bool OnParameterLine(const std::string& line);
    // A function runs: the analyser sends its lines instead of measurements.
    bool Running() const { return state_ != State::Idle || !pending_.empty(); }
    // The whole line (framed) the analyser sends next; empty when none. Its
    // records carry the analyser's clock.
    std::string NextLine(std::time_t clock = std::time(nullptr));
    // Block 7: the span factors in use, then the factory ones.
    std::string Block7Body() const;
    // An initialise: whatever runs ends, the factory factors and midpoint.
    void Initialise();
    // Block 4 while a stored point runs; empty otherwise.
    std::string Block4Body() const;
    const std::array<double, 4>& Factors() const { return factors_; }
    // The CO2 midpoint now in use.
    double Midpoint() const { return midpoint_; }

private:
    enum class State {
        Idle,
        Calibrating,
        Calculating,
        Checking,
        // Stored differential balance: a point asked for, its block 4 awaited.
        SdbWaiting,
        // Stored differential balance: the point's counts and records.
        SdbMeasuring,
        MaxC
    };

    void Start(State state, const std::string& block5Body);
    void End();
    std::string FactorsBody() const;
    std::string GasLine();
    // Stored differential balance.
    void StartSdb();
    void StartSdbPoint(const std::string& block4);
    void SdbSteady();
    std::string SdbRecord(std::time_t clock);
    // MaxC determination.
    std::string DebugLine();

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
    // CO2 midpoint: armed by its block 5, run by the next "C".
    std::string midpointBlock5_;
    bool midpointRun_ = false;
    double midpoint_ = 1480.2;
    double midpointDefault_ = 1500.0;
    double newMidpoint_ = 1500.7;
    // Stored differential balance: the point (0 to 5), its block 4 and set
    // points.
    int sdbPoint_ = 0;
    std::string sdbBlock4_;
    double sdbCO2_ = 0;
    double sdbH2O_ = 0;
    int sdbRecords_ = 0;
    // MaxC determination.
    bool valvesHalf_ = false;
    int debugLines_ = 0;
};

}  // namespace sim
