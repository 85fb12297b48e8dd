// Plays the fluorescence module on a pseudo-terminal until interrupted
// (SIGINT or SIGTERM). Prints the device path on its first line; point the
// program's module port at it, for example ORVANE_COM2=/dev/pts/7.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tools/analyser-sim/ServeUntilStopped.h"
#include "tools/module-sim/CModuleSim.h"
#include "tools/module-sim/CModuleSimTerminal.h"

namespace {

void Usage() {
    std::fprintf(stderr,
                 "usage: module-sim [--wake-attempt N] [--sleep-after MS] [--major D]\n"
                 "                  [--test-mode]\n"
                 "                  [--wrong-gain-echo] [--drain-flood] [--status BYTE]\n"
                 "                  [--silent|--garbage|--wrong-check|--short [LETTER]]\n"
                 "                  [--unplug-on LETTER]\n");
}

}  // namespace

// Parses all the options before anything is built, since the module takes its configuration on
// construction. An unknown option, or one whose value is missing, prints the usage and returns 2
// with no terminal opened.
int main(int argc, char** argv) {
    ModuleConfig config;
    struct Scripted {
        ReplyFault fault;
        char command;
    };
    // Kept until the module exists, then handed over in command-line order. For example --silent b
    // --short gives {Silent, 'b'} and {Short, 0}.
    std::vector<Scripted> faults;
    char unplugOn = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        // A fault applies to one command when a letter follows, else to all.
        auto faultTarget = [&]() -> char {
            // Only a one-character argument is taken as the letter, so an option that follows is
            // left for the next turn of the loop. Taking the letter moves i on, which is why i is
            // captured by reference.
            if (hasValue && std::string(argv[i + 1]).size() == 1) {
                return argv[++i][0];
            }
            return 0;
        };
        if (arg == "--wake-attempt" && hasValue) {
            config.wakeOnAttempt = std::atoi(argv[++i]);
        } else if (arg == "--sleep-after" && hasValue) {
            config.sleepAfterQuietMs = std::atoi(argv[++i]);
        } else if (arg == "--major" && hasValue) {
            config.major = argv[++i][0];
        } else if (arg == "--test-mode") {
            config.testMode = true;
        } else if (arg == "--wrong-gain-echo") {
            config.wrongGainEcho = true;
        } else if (arg == "--drain-flood") {
            config.drainFlood = true;
        } else if (arg == "--status" && hasValue) {
            // Read as decimal and cut to its low eight bits, so 300 becomes 44.
            config.statusByte = static_cast<uint8_t>(std::atoi(argv[++i]));
        } else if (arg == "--silent") {
            faults.push_back({ReplyFault::Silent, faultTarget()});
        } else if (arg == "--garbage") {
            faults.push_back({ReplyFault::Garbage, faultTarget()});
        } else if (arg == "--wrong-check") {
            faults.push_back({ReplyFault::WrongCheck, faultTarget()});
        } else if (arg == "--short") {
            faults.push_back({ReplyFault::Short, faultTarget()});
        } else if (arg == "--unplug-on" && hasValue) {
            unplugOn = argv[++i][0];
        } else {
            Usage();
            return 2;
        }
    }
    CModuleSim module(config);
    for (const Scripted& s : faults) {
        module.SetFault(s.fault, s.command);
    }
    // The guard matters: UnplugOn(0) pulls the cable at once, as the terminal's test relies on,
    // rather than meaning no letter.
    if (unplugOn != 0) {
        module.UnplugOn(unplugOn);
    }
    // Declared after the module it refers to, so it is destroyed first and its destructor calls
    // Stop while the module still exists.
    CModuleSimTerminal terminal(module);
    return sim::ServeUntilStopped(
        "module-sim", [&] { return terminal.Start() ? terminal.DevicePath() : std::string(); },
        [&] { terminal.Stop(); });
}
