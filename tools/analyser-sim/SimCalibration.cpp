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

// Field n (0 = the block number) of a block body, as a number.
double Field(const std::string& body, int n) {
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

template <class... Values>
std::string Printf(const char* format, Values... values) {
    char text[128];
    std::snprintf(text, sizeof text, format, values...);
    return text;
}

}  // namespace

SimCalibration::SimCalibration(CalibrationConfig config) : config_(config) {}

std::string SimCalibration::Block7Body() const {
    return "7" + FactorsBody();
}

std::string SimCalibration::FactorsBody() const {
    std::string body;
    char value[24];
    for (const auto* set : {&factors_, &defaults_}) {
        for (const double f : *set) {
            std::snprintf(value, sizeof value, ",%.4f", f);
            body += value;
        }
    }
    return body;
}

void SimCalibration::Start(State state, const std::string& block5Body) {
    state_ = state;
    pending_.clear();
    gasLines_ = 0;
    status_ = 0;
    newFactors_ = factors_;
    const double co2 = Field(block5Body, 7);
    const double h2o = Field(block5Body, 8);
    co2Gas_ = co2 > 0 ? co2 : kInternalCO2;
    h2oGas_ = h2o > 0 ? h2o : kCalibratorH2O;
    if (state == State::Calibrating) {
        pending_.push_back(FrameLine('C', FactorsBody()));
    }
    for (int i = 1; i <= config_.zeroCounts; ++i) {
        pending_.push_back(FrameLine('Z', "," + std::to_string(i)));
    }
    for (int i = 1; i <= config_.diffBalCounts; ++i) {
        pending_.push_back(FrameLine('Y', "," + std::to_string(i)));
    }
}

bool SimCalibration::OnCommand(char command, const std::string& block5Body,
                               std::vector<std::string>& out) {
    const bool running = state_ != State::Idle;
    switch (command) {
        case 'C':
        case 'G':
            if (config_.notWarmedUp) {
                out.push_back(FrameLine('E', ",77"));
                return true;
            }
            Start(command == 'C' ? State::Calibrating : State::Checking, block5Body);
            return true;
        case '1':
        case '2': {
            if (state_ != State::Calibrating) {
                return false;
            }
            const bool co2 = command == '1';
            status_ = config_.resultStatus != 0 ? config_.resultStatus : command - '0';
            // The gas calibrated moves its two factors a little.
            newFactors_ = factors_;
            if (co2) {
                newFactors_[0] *= 1.0123;
                newFactors_[2] *= 1.0087;
            } else {
                newFactors_[1] *= 0.9876;
                newFactors_[3] *= 0.9912;
            }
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
            if (state_ != State::Calibrating && state_ != State::Calculating) {
                return false;
            }
            if (command == '4' && (status_ == 1 || status_ == 2)) {
                factors_ = newFactors_;
            } else if (command == '6' || command == '0') {
                factors_ = defaults_;
            }
            pending_.clear();
            pending_.push_back(FrameLine('C', FactorsBody()));
            state_ = State::Idle;
            return true;
        case 'Q':
            state_ = State::Idle;
            pending_.clear();
            return running;
        default:
            return false;
    }
}

std::string SimCalibration::NextLine() {
    if (!pending_.empty()) {
        std::string line = std::move(pending_.front());
        pending_.pop_front();
        return line;
    }
    if (state_ == State::Idle) {
        return {};
    }
    return GasLine();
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
