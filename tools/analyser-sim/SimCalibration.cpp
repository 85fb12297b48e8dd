/*
 * Plays the analyser's calibration functions as a state machine that hands out lines and leaves
 * the sending to its caller. OnCommand and OnParameterLine change the state and queue finished
 * lines in pending_; NextLine empties that queue before it makes up a line from the current state.
 * A function can therefore be over while its last lines still wait. Starting a function first ends
 * the one before, and the factors and midpoint in use change only when a result is kept, a default
 * is chosen or the analyser is initialised.
 */
#include "tools/analyser-sim/SimCalibration.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "tools/analyser-sim/SimLines.h"

namespace sim {

namespace {

// The calibration gases when block 5 names none: the analyser's internal
// CO2 reference and the water vapour calibrator's dew point.
constexpr double kInternalCO2 = 2000.0;
constexpr double kCalibratorH2O = 15.0;
// What the analyser measured before the gases came.
constexpr double kAmbientCO2 = 380.0;
constexpr double kAmbientH2O = 12.5;
// The H2O of a stored point's set point (% of ambient) at 100 %, in mb.
constexpr double kSdbFullH2O = 20.0;
// The stored differential balance's offset curve: AC, BC, CC, AH, BH, CH.
constexpr const char* kSdbCoefficients = ",6,0.512,1.230,-0.105,0.020,0.150,-0.012";
constexpr int kSdbPoints = 6;
// The MaxC determination's reading with the CO2 valves fully open.
constexpr double kMaxCLinear = 2350.0;

// Field n (0 = the block number) of a block body, as a number.
double Field(const std::string& body, int n) {
    // Skips n commas, and atof then stops at the next one: field 3 of "5,0,1,3000,2" is 3000. A
    // missing field reads as 0, which Start takes as no gas named.
    size_t start = 0;
    for (int i = 0; i < n; ++i) {
        start = body.find(',', start);
        if (start == std::string::npos) {
            return 0;
        }
        ++start;
    }
    return std::atof(body.c_str() + start);
}

// Text beyond 127 characters is cut off. The values go through C varargs, so pass numbers or C
// strings, not std::string.
template <class... Values>
std::string Printf(const char* format, Values... values) {
    char text[128];
    std::snprintf(text, sizeof text, format, values...);
    return text;
}

}  // namespace

SimCalibration::SimCalibration(CalibrationConfig config) : config_(config) {}

std::string SimCalibration::Block4Body() const {
    return state_ == State::SdbMeasuring ? sdbBlock4_ : std::string();
}

// Leaves pending_ alone, because StartSdbPoint and SdbSteady queue their last line and then end
// the function; Running() stays true until that line is taken. Callers that want the queue dropped
// clear it themselves.
void SimCalibration::End() {
    state_ = State::Idle;
    midpointRun_ = false;
    sdbBlock4_.clear();
}

void SimCalibration::Initialise() {
    End();
    pending_.clear();
    midpointBlock5_.clear();
    factors_ = defaults_;
    midpoint_ = midpointDefault_;
}

std::string SimCalibration::Block7Body() const {
    return "7" + FactorsBody();
}

std::string SimCalibration::FactorsBody() const {
    std::string body;
    char value[24];
    // The factors in use come first, then the defaults. Before any calibration this gives
    // ",1.0210,0.9870,1.0150,0.9920,1.0000,1.0000,1.0000,1.0000"; the leading comma lets a block
    // number or a line letter stand in front.
    for (const auto* set : {&factors_, &defaults_}) {
        for (const double f : *set) {
            std::snprintf(value, sizeof value, ",%.4f", f);
            body += value;
        }
    }
    return body;
}

void SimCalibration::Start(State state, const std::string& block5Body) {
    End();
    state_ = state;
    pending_.clear();
    gasLines_ = 0;
    // Status 0 means no result yet, so a "4" sent before "1" or "2" in an ordinary calibration
    // keeps the previous factors.
    status_ = 0;
    newFactors_ = factors_;
    const double co2 = Field(block5Body, 7);
    const double h2o = Field(block5Body, 8);
    co2Gas_ = co2 > 0 ? co2 : kInternalCO2;
    h2oGas_ = h2o > 0 ? h2o : kCalibratorH2O;
    // Both begin with the span factors in use.
    if (state == State::Calibrating) {
        pending_.push_back(FrameLine('C', FactorsBody()));
    } else if (state == State::Checking) {
        pending_.push_back(FrameLine('G', FactorsBody()));
    }
    // With the default counts the queue now ends in Z 1, Z 2, Y 1, Y 2, and once it is empty
    // NextLine goes over to gas lines.
    for (int i = 1; i <= config_.zeroCounts; ++i) {
        pending_.push_back(FrameLine('Z', "," + std::to_string(i)));
    }
    for (int i = 1; i <= config_.diffBalCounts; ++i) {
        pending_.push_back(FrameLine('Y', "," + std::to_string(i)));
    }
}

bool SimCalibration::OnCommand(char command, const std::string& block5Body,
                               std::vector<std::string>& out) {
    // Taken before the switch because "Q" resets the state before it returns this.
    const bool running = state_ != State::Idle;
    switch (command) {
        case 'C':
        case 'G':
        case 'X':
            // Refused before anything is touched, so a function already running goes on.
            if (config_.notWarmedUp) {
                out.push_back(FrameLine('E', ",77"));
                return true;
            }
            if (command == 'X') {
                StartSdb();
                out.push_back(FrameLine('X', ",0"));
            } else if (command == 'C' && !midpointBlock5_.empty()) {
                // The midpoint runs as a calibration on the middle of the CO2
                // output range.
                Start(State::Calibrating, midpointBlock5_);
                // Start has just read the 9999 marker in field 7 as the gas, so the real value
                // must be set after it: limits of 0 and 3000 give 1500. The flag below also has to
                // follow Start, whose End clears it.
                co2Gas_ = (Field(midpointBlock5_, 1) + Field(midpointBlock5_, 3)) / 2;
                midpointBlock5_.clear();
                midpointRun_ = true;
            } else {
                Start(command == 'C' ? State::Calibrating : State::Checking, block5Body);
            }
            return true;
        case '1':
        case '2': {
            if (state_ != State::Calibrating) {
                return false;
            }
            if (midpointRun_) {
                if (command != '1') {
                    return false;
                }
                // With the default configuration the result line carries
                // ",0,1500.7,1480.2,1500.0,0": status, new midpoint, the one in use and the
                // default.
                status_ = config_.midpointStatus;
                pending_.clear();
                pending_.push_back(FrameLine('F', ""));
                pending_.push_back(FrameLine('F', ""));
                pending_.push_back(
                    FrameLine('C', Printf(",%d,%.1f,%.1f,%.1f,0", status_, newMidpoint_, midpoint_,
                                          midpointDefault_)));
                state_ = State::Calculating;
                return true;
            }
            const bool co2 = command == '1';
            // Without a configured status the digit itself is the status: "1" gives 1 and "2"
            // gives 2.
            status_ = config_.resultStatus != 0 ? config_.resultStatus : command - '0';
            // The gas calibrated moves its two factors a little.
            newFactors_ = factors_;
            // Even indexes are the CO2 factors, odd ones the H2O factors. From the initial values,
            // "1" turns 1.0210 into 1.0336 and 1.0150 into 1.0238, and leaves the H2O pair as it
            // was.
            if (co2) {
                newFactors_[0] *= 1.0123;
                newFactors_[2] *= 1.0087;
            } else {
                newFactors_[1] *= 0.9876;
                newFactors_[3] *= 0.9912;
            }
            // Drops counts that have not been sent, so the result follows at once even if the gas
            // is taken as steady early.
            pending_.clear();
            pending_.push_back(FrameLine('F', ""));
            pending_.push_back(FrameLine('F', ""));
            // The result: its status and the four new factors.
            pending_.push_back(
                FrameLine('C', "," + std::to_string(status_) +
                                   Printf(",%.4f,%.4f,%.4f,%.4f", newFactors_[0], newFactors_[1],
                                          newFactors_[2], newFactors_[3])));
            state_ = State::Calculating;
            return true;
        }
        case '4':
        case '5':
        case '6':
        case '0':
            if (command == '0' && (state_ == State::SdbMeasuring || state_ == State::SdbWaiting)) {
                // Steady: only a point being measured can be taken.
                if (state_ == State::SdbMeasuring) {
                    SdbSteady();
                }
                return true;
            }
            if (state_ != State::Calibrating && state_ != State::Calculating) {
                return false;
            }
            if (midpointRun_) {
                if (command == '0') {
                    return false;
                }
                // Here 0 is success, unlike the span result, where 1 or 2 is. "5" changes nothing,
                // and no line of factors follows a midpoint.
                if (command == '4' && status_ == 0) {
                    midpoint_ = newMidpoint_;
                } else if (command == '6') {
                    midpoint_ = midpointDefault_;
                }
                pending_.clear();
                End();
                return true;
            }
            // Any other status means a failed result, so "4" then leaves the factors in use as
            // they were.
            if (command == '4' && (status_ == 1 || status_ == 2)) {
                factors_ = newFactors_;
            } else if (command == '6' || command == '0') {
                factors_ = defaults_;
            }
            pending_.clear();
            pending_.push_back(FrameLine('C', FactorsBody()));
            // The function is over, but Running() holds until the factors line queued above has
            // been taken.
            state_ = State::Idle;
            return true;
        case '@':
            // The first "@" starts with the valves fully open, and each further one switches
            // between half and full.
            if (state_ == State::MaxC) {
                valvesHalf_ = !valvesHalf_;
            } else {
                End();
                pending_.clear();
                state_ = State::MaxC;
                valvesHalf_ = false;
                debugLines_ = 0;
            }
            return true;
        case '3':
            if (state_ != State::MaxC) {
                return false;
            }
            // These go ahead of the debug lines, which carry on when the counts are through; the
            // state does not change.
            for (int i = 1; i <= config_.zeroCounts; ++i) {
                pending_.push_back(FrameLine('Z', "," + std::to_string(i)));
            }
            return true;
        // An armed midpoint is disarmed as well, even when no function runs and the answer is
        // false.
        case 'Q':
            End();
            pending_.clear();
            midpointBlock5_.clear();
            return running;
        default:
            return false;
    }
}

std::string SimCalibration::NextLine(std::time_t clock) {
    if (!pending_.empty()) {
        std::string line = std::move(pending_.front());
        pending_.pop_front();
        return line;
    }
    switch (state_) {
        case State::Idle:
        case State::SdbWaiting:
            return {};
        case State::SdbMeasuring:
            return SdbRecord(clock);
        case State::MaxC:
            return DebugLine();
        // Calculating comes here too: after the F lines and the result, gas lines go on until "4",
        // "5", "6" or "0" settles the matter.
        default:
            return GasLine();
    }
}

bool SimCalibration::OnParameterLine(const std::string& line) {
    // Taken in any state, since it only arms the midpoint; a second such line replaces the first.
    if (line.rfind("5,", 0) == 0 && Field(line, 7) == kMidpointGas) {
        midpointBlock5_ = line;
        return true;
    }
    // Only a point that has been asked for takes block 4. At other times the line is left to the
    // caller.
    if (line.rfind("4,", 0) == 0 && state_ == State::SdbWaiting) {
        StartSdbPoint(line);
        return true;
    }
    return false;
}

void SimCalibration::StartSdb() {
    End();
    pending_.clear();
    state_ = State::SdbWaiting;
    sdbPoint_ = 0;
}

void SimCalibration::StartSdbPoint(const std::string& block4) {
    state_ = State::SdbMeasuring;
    sdbBlock4_ = block4;
    sdbCO2_ = Field(block4, 3);
    sdbH2O_ = Field(block4, 4);
    sdbRecords_ = 0;
    pending_.push_back(FrameLine('Z', ",1"));
    // Points count from 0, so 1 is the second. End keeps the queue, and the zero count and the
    // error still go out.
    if (config_.sdbTimeout && sdbPoint_ == 1) {
        // The balance never settles: the analyser gives up on the function.
        pending_.push_back(FrameLine('E', ",88"));
        End();
        return;
    }
    pending_.push_back(FrameLine('Y', ",1"));
}

void SimCalibration::SdbSteady() {
    pending_.clear();
    // The number now names the next point: after the first, X ",1" asks for the second. After the
    // sixth it reaches 6, and the coefficients or error 82 follow instead.
    ++sdbPoint_;
    if (sdbPoint_ < kSdbPoints) {
        state_ = State::SdbWaiting;
        sdbBlock4_.clear();
        pending_.push_back(FrameLine('X', "," + std::to_string(sdbPoint_)));
        return;
    }
    pending_.push_back(config_.sdbUnable ? FrameLine('E', ",82")
                                         : FrameLine('X', kSdbCoefficients));
    End();
}

std::string SimCalibration::SdbRecord(std::time_t clock) {
    // The analyser's own clock and readings close to the point's set point.
    std::tm tm{};
    localtime_r(&clock, &tm);
    // The count starts at 0 for each point, where the sine ripples vanish. A set point of 400 and
    // 50 % thus begins with co2r 400.4, co2d 0.6 and mbr 10.0.
    const double n = sdbRecords_++;
    Measurement m;
    m.day = tm.tm_mday;
    m.month = tm.tm_mon + 1;
    m.hour = tm.tm_hour;
    m.minute = tm.tm_min;
    m.second = tm.tm_sec;
    m.co2r = sdbCO2_ + 0.4 + 0.3 * std::sin(n * 0.9);
    m.co2d = 0.4 + 0.0005 * sdbCO2_ + 0.1 * std::sin(n * 0.7);
    m.mbr = sdbH2O_ * kSdbFullH2O / 100.0 + 0.05 * std::sin(n * 0.5);
    m.mbd = 0.03;
    return FrameLine('X', MeasurementBody(m));
}

std::string SimCalibration::DebugLine() {
    // The count runs on when the valves switch, so the ripple of at most 3 does not restart. A
    // first line reads 2350.0 with the valves open; half open, the level is 1175.
    const double n = debugLines_++;
    const double linear = kMaxCLinear * (valvesHalf_ ? 0.5 : 1.0) + 3.0 * std::sin(n * 0.7);
    return FrameLine('H',
                     Printf("%.1f,%.2f,%.1f,%.1f,%.2f,%.2f,%.2f,%.0f,%.0f,%.0f", linear, 1.2,
                            linear * 0.996, linear * 0.993, 2.4, 1.05, 0.35, 1013.0, 385.0, 300.0));
}

std::string SimCalibration::GasLine() {
    // Each line comes closer to the gas, as the analyser's cells flush.
    const double f = std::pow(0.6, gasLines_++);
    const auto settle = [f](double from, double to) { return to + (from - to) * f; };
    // The check's reference and analysis read a little apart from its gas;
    // without a calibrator it expects 99.9 and measures the ambient air.
    const bool check = state_ == State::Checking;
    const double co2Offset[] = {check ? -4.0 : -2.0, check ? 6.0 : 3.0};
    const double h2oOffset[] = {check ? -0.12 : -0.05, check ? 0.2 : 0.08};
    const bool noCalibrator = check && config_.noH2OCalibrator;
    const double h2oSet = noCalibrator ? 99.9 : h2oGas_;
    const double h2o = noCalibrator ? kAmbientH2O : h2oGas_;
    return FrameLine(check ? 'G' : 'C', Printf(",%.1f,%.2f,%.2f,%.2f,%.2f,%.2f", co2Gas_,
                                               settle(kAmbientCO2, co2Gas_ + co2Offset[0]),
                                               settle(kAmbientCO2 - 8.0, co2Gas_ + co2Offset[1]),
                                               h2oSet, settle(kAmbientH2O, h2o + h2oOffset[0]),
                                               settle(kAmbientH2O - 0.3, h2o + h2oOffset[1])) +
                                            ",1,125,126");
}

}  // namespace sim
