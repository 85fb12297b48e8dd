// Plays the analyser on a pseudo-terminal until interrupted (SIGINT or
// SIGTERM). Prints the device path on its first line; point the program's
// port at it, for example ORVANE_COM1=/dev/pts/7.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tools/analyser-sim/CAnalyserSim.h"
#include "tools/analyser-sim/ServeUntilStopped.h"

namespace {

void Usage() {
    std::fprintf(stderr,
                 "usage: analyser-sim [--rate MS] [--slow] [--clock-offset S] [--firmware V]\n"
                 "                    [--broken-first-line] [--split N] [--quiet] [--live]\n"
                 "                    [--log FILE] [--report-blocks] [--calibration-status N]\n"
                 "                    [--not-warmed-up] [--no-h2o-calibrator] [--sdb-unable]\n"
                 "                    [--sdb-timeout] [--midpoint-status N] [--soil]\n"
                 "                    [--d-rate MS] [--no-cuvette] [--alt N]\n"
                 "                    [--flowset-stuck V] [--hqv in-order|never]\n"
                 "                    [--initialise-when FILE]\n");
}

}  // namespace

// Fills the configuration from the arguments, then hands a started analyser to ServeUntilStopped,
// whose result is the exit code. Options are read left to right, so a repeated one takes its last
// value, and options not given keep the configuration's defaults.
int main(int argc, char** argv) {
    AnalyserConfig config;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option that needs a value but comes last matches no branch below and ends in the
        // usage text, so argv is not read past its arguments.
        const bool hasValue = i + 1 < argc;
        if (arg == "--rate" && hasValue) {
            // The pre-increment takes the value and also steps over it, so the loop does not read
            // it as an option. Text that is not a number gives 0 here.
            config.lineIntervalMs = std::atoi(argv[++i]);
        } else if (arg == "--slow") {
            config.dataFrequency = 1;
        } else if (arg == "--clock-offset" && hasValue) {
            config.clockOffsetSeconds = std::atoll(argv[++i]);
        } else if (arg == "--firmware" && hasValue) {
            config.firmwareVersion = std::atof(argv[++i]);
        } else if (arg == "--broken-first-line") {
            config.brokenFirstLine = true;
        } else if (arg == "--split" && hasValue) {
            // The list is replaced by a single size, so one number serves for all chunks.
            config.chunkSizes = {static_cast<size_t>(std::atoi(argv[++i]))};
        } else if (arg == "--quiet") {
            config.sendMeasurements = false;
        } else if (arg == "--report-blocks") {
            config.reportBlocksOnZero = true;
        } else if (arg == "--soil") {
            config.soilChamber = true;
        } else if (arg == "--live") {
            config.liveValues = true;
        } else if (arg == "--d-rate" && hasValue) {
            config.diagnostics.lineIntervalMs = std::atoi(argv[++i]);
        } else if (arg == "--no-cuvette") {
            config.diagnostics.noCuvette = true;
        } else if (arg == "--alt" && hasValue) {
            // In tenths of a degree, so 480 stands for 48.0 and plays an analyser still warming
            // up.
            config.diagnostics.analyserTemperature = std::atoi(argv[++i]);
        } else if (arg == "--flowset-stuck" && hasValue) {
            config.diagnostics.flowSetStuckAt = static_cast<float>(std::atof(argv[++i]));
        } else if (arg == "--hqv" && hasValue &&
                   sim::ParseHqvEvents(argv[i + 1], config.diagnostics.hqvEvents)) {
            // The condition has only looked at the word, so it is stepped over here, once it is
            // known to be valid. An unknown word fails the condition and ends in the usage text.
            ++i;
        } else if (arg == "--initialise-when" && hasValue) {
            config.initialiseWhenFile = argv[++i];
        } else if (arg == "--log" && hasValue) {
            config.logPath = argv[++i];
        } else if (arg == "--calibration-status" && hasValue) {
            config.calibration.resultStatus = std::atoi(argv[++i]);
        } else if (arg == "--not-warmed-up") {
            config.calibration.notWarmedUp = true;
        } else if (arg == "--no-h2o-calibrator") {
            config.calibration.noH2OCalibrator = true;
        } else if (arg == "--sdb-unable") {
            config.calibration.sdbUnable = true;
        } else if (arg == "--sdb-timeout") {
            config.calibration.sdbTimeout = true;
        } else if (arg == "--midpoint-status" && hasValue) {
            config.calibration.midpointStatus = std::atoi(argv[++i]);
        } else {
            Usage();
            // One bad argument stops the program before an analyser is made, with 2 as its exit
            // code.
            return 2;
        }
    }
    // Applied after all options are read, so it also covers values such as 0, a negative number or
    // text that atoi turned into 0.
    if (config.lineIntervalMs < 10) {
        config.lineIntervalMs = 10;
    }
    // The configuration's own meaning of 0, lines only when a test allows them, therefore cannot
    // be chosen from the command line: 0 becomes 10 ms.
    if (config.diagnostics.lineIntervalMs < 10) {
        config.diagnostics.lineIntervalMs = 10;
    }
    CAnalyserSim analyser(config);
    // The callbacks hold the analyser by reference, which works because it lives in main until
    // this call has returned. A failed start is passed on as an empty device path.
    return sim::ServeUntilStopped(
        "analyser-sim", [&] { return analyser.Start() ? analyser.DevicePath() : std::string(); },
        [&] { analyser.Stop(); });
}
