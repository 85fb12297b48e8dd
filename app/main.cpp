// orvane: the program. Options: --home DIR (application folder), --simulate
// (run against the simulated analyser).
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "app/CConsoleHost.h"
#include "app/CControlRegistry.h"
#include "app/CMainApp.h"
#include "platform/core/Clock.h"
#include "platform/core/EventLoop.h"
#include "platform/core/Paths.h"
#include "tools/analyser-sim/CAnalyserSim.h"

int main(int argc, char** argv) {
    CMainApp::Options options;
    bool simulate = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--home") == 0 && i + 1 < argc) {
            options.homeFolder = argv[++i];
        } else if (std::strcmp(argv[i], "--simulate") == 0) {
            simulate = true;
        } else {
            std::cerr << "usage: orvane [--home DIR] [--simulate]\n";
            return 2;
        }
    }
    // The executable's own path; the command line's word only when the
    // system does not tell.
    const std::string exeFolder = platform::ExecutableFolder();
    options.programPath =
        exeFolder.empty() ? std::string(argc > 0 ? argv[0] : "") : exeFolder + "/orvane";

    std::cerr << "orvane: no front end yet; message boxes go to this console and take their "
                 "default answer.\n";
    // The simulated analyser plays on a pseudo-terminal that every analyser
    // port without a device of its own is pointed at.
    CAnalyserSim sim;
    if (simulate) {
        if (!sim.Start()) {
            std::cerr << "orvane: the simulated analyser could not start.\n";
            return 1;
        }
        for (int n = 1; n <= 16; ++n) {
            setenv(("ORVANE_COM" + std::to_string(n)).c_str(), sim.DevicePath().c_str(), 0);
        }
        std::cerr << "orvane: simulated analyser on " << sim.DevicePath() << "\n";
    }

    platform::SteadyClock clock;
    platform::EventLoop loop(clock);
    CConsoleHost host(std::cerr);
    CControlRegistry registry;
    RegisterBuiltInControls(registry);
    CMainApp app(loop, host, registry);
    app.InitInstance(options);
    return 0;
}
