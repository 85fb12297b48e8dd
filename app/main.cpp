// orvane: the program. Options: --home DIR (application folder; default
// $XDG_DATA_HOME/orvane, that is ~/.local/share/orvane), --simulate
// (run against the simulated analyser and the simulated fluorescence module,
// the module on COM2 unless ORVANE_COM2 names a device), --sim-log FILE (the simulated
// analyser logs what it receives and sends there), --sim-rate MS (once
// connected, its lines come this many ms apart; default 1600), --port N (the
// page's port for this run; 0: a free one; default: the one kept in the
// application folder, at first 8746, or a free one kept when that is taken),
// --new-token (the page's address gets a new token, kept from then on; the
// token is kept in the application folder otherwise). The simulated analyser's calibration can be
// made to fail: --sim-calibration-status N (the result status it reports),
// --sim-not-warmed-up (it refuses to calibrate), --sim-no-h2o-calibrator,
// --sim-sdb-unable (error 82 instead of the stored diff bal's confirmation),
// --sim-sdb-timeout (error 88 in a stored point), --sim-midpoint-status N.
// --sim-module-unplug-when FILE: the simulated module's cable is pulled once
// FILE exists. --sim-module-major D: the simulated module names firmware
// major version D ("0": it does not identify itself) until the file of
// --sim-module-identifies-when FILE exists, and from then on a module that
// identifies itself with the usual firmware is in its place.
// --sim-module-wakes-when FILE: the simulated module answers no wake-up call
// until FILE exists. --sim-initialise-when FILE: the simulated analyser
// initialises itself (its own reset, unasked) once FILE exists.
// Its diagnostics: --sim-d-rate MS (the interval of its
// diagnostics lines), --sim-no-cuvette (no cuvette on its diagnostics
// screens; the probe never becomes the automatic cuvette), --sim-alt N (its analyser
// temperature on screen 1, tenths of a degree), --sim-flowset-stuck V (its flow set
// point stays at V), --sim-hqv in-order|never (the cuvette head opened, closed and its
// record key pressed, in order and over again, or never touched); --sim-firmware V
// (its firmware version).
// SIGTERM, SIGINT and SIGHUP end it as File > Exit does, without a question
// (a recording stops with its records kept, the analyser is let go, the page
// is told); a second one while it ends ends it at once. One ignored at the
// start stays ignored: `nohup orvane … &` survives the terminal's end.
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "app/CControlRegistry.h"
#include "app/CMainApp.h"
#include "frontend/RunWithWebHost.h"
#include "platform/core/Clock.h"
#include "platform/core/EndSignals.h"
#include "platform/core/EventLoop.h"
#include "platform/core/Paths.h"
#include "platform/device/IdleTimeOuts.h"
#include "platform/device/PowerEvents.h"
#include "platform/device/PowerStatus.h"
#include "tools/analyser-sim/CAnalyserSim.h"
#include "tools/module-sim/CModuleSim.h"
#include "tools/module-sim/CModuleSimTerminal.h"

int main(int argc, char** argv) {
    // Before any thread starts, so that none of them takes these signals:
    // they are read on a thread of their own and handled in the loop.
    platform::EndSignals::Block();
    CMainApp::Options options;
    WebHostOptions web;
    // The page's address stays the same from one run to the next.
    web.keepAddress = true;
    web.port = WebHostOptions::kKeptPort;
    bool simulate = false;
    std::string moduleUnplugFile;
    std::string moduleIdentifiesFile;
    std::string moduleWakesFile;
    char moduleMajor = 0;
    AnalyserConfig simConfig;
    simConfig.liveValues = true;
    simConfig.reportBlocksOnZero = true;
    // A light unit's tuning succeeds, as the module's tuning waits on it.
    simConfig.ledTuningResult = true;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--home") == 0 && i + 1 < argc) {
            options.homeFolder = argv[++i];
        } else if (std::strcmp(argv[i], "--simulate") == 0) {
            simulate = true;
        } else if (std::strcmp(argv[i], "--sim-log") == 0 && i + 1 < argc) {
            simConfig.logPath = argv[++i];
        } else if (std::strcmp(argv[i], "--sim-rate") == 0 && i + 1 < argc) {
            // A quick analyser lets a person (or a browser test) run a soil
            // chamber cycle in seconds.
            simConfig.lineIntervalMs = std::max(std::atoi(argv[++i]), 10);
            simConfig.startIntervalMs = 1600;
        } else if (std::strcmp(argv[i], "--sim-d-rate") == 0 && i + 1 < argc) {
            simConfig.diagnostics.lineIntervalMs = std::max(10, std::atoi(argv[++i]));
        } else if (std::strcmp(argv[i], "--sim-no-cuvette") == 0) {
            simConfig.diagnostics.noCuvette = true;
        } else if (std::strcmp(argv[i], "--sim-alt") == 0 && i + 1 < argc) {
            simConfig.diagnostics.analyserTemperature = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--sim-flowset-stuck") == 0 && i + 1 < argc) {
            simConfig.diagnostics.flowSetStuckAt = static_cast<float>(std::atof(argv[++i]));
        } else if (std::strcmp(argv[i], "--sim-hqv") == 0 && i + 1 < argc &&
                   sim::ParseHqvEvents(argv[i + 1], simConfig.diagnostics.hqvEvents)) {
            ++i;
        } else if (std::strcmp(argv[i], "--sim-firmware") == 0 && i + 1 < argc) {
            simConfig.firmwareVersion = std::atof(argv[++i]);
        } else if (std::strcmp(argv[i], "--port") == 0 && i + 1 < argc) {
            web.port = std::clamp(std::atoi(argv[++i]), 0, 65535);
        } else if (std::strcmp(argv[i], "--new-token") == 0) {
            web.newToken = true;
        } else if (std::strcmp(argv[i], "--sim-calibration-status") == 0 && i + 1 < argc) {
            simConfig.calibration.resultStatus = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--sim-not-warmed-up") == 0) {
            simConfig.calibration.notWarmedUp = true;
        } else if (std::strcmp(argv[i], "--sim-no-h2o-calibrator") == 0) {
            simConfig.calibration.noH2OCalibrator = true;
        } else if (std::strcmp(argv[i], "--sim-sdb-unable") == 0) {
            simConfig.calibration.sdbUnable = true;
        } else if (std::strcmp(argv[i], "--sim-sdb-timeout") == 0) {
            simConfig.calibration.sdbTimeout = true;
        } else if (std::strcmp(argv[i], "--sim-midpoint-status") == 0 && i + 1 < argc) {
            simConfig.calibration.midpointStatus = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--sim-module-unplug-when") == 0 && i + 1 < argc) {
            moduleUnplugFile = argv[++i];
        } else if (std::strcmp(argv[i], "--sim-module-major") == 0 && i + 1 < argc) {
            moduleMajor = argv[++i][0];
        } else if (std::strcmp(argv[i], "--sim-module-identifies-when") == 0 && i + 1 < argc) {
            moduleIdentifiesFile = argv[++i];
        } else if (std::strcmp(argv[i], "--sim-module-wakes-when") == 0 && i + 1 < argc) {
            moduleWakesFile = argv[++i];
        } else if (std::strcmp(argv[i], "--sim-initialise-when") == 0 && i + 1 < argc) {
            simConfig.initialiseWhenFile = argv[++i];
        } else {
            std::cerr
                << "usage: orvane [--home DIR] [--simulate] [--sim-log FILE] [--sim-rate MS]\n"
                   "              [--port N] [--new-token] [--sim-calibration-status N]\n"
                   "              [--sim-not-warmed-up] [--sim-no-h2o-calibrator]\n"
                   "              [--sim-sdb-unable] [--sim-sdb-timeout]\n"
                   "              [--sim-midpoint-status N] [--sim-module-unplug-when FILE]\n"
                   "              [--sim-module-major D] [--sim-module-identifies-when FILE]\n"
                   "              [--sim-module-wakes-when FILE] [--sim-initialise-when FILE]\n"
                   "              [--sim-d-rate MS] [--sim-no-cuvette] [--sim-firmware V]\n"
                   "              [--sim-alt N] [--sim-flowset-stuck V]\n"
                   "              [--sim-hqv in-order|never]\n";
            return 2;
        }
    }
    // The users, settings and data files live outside the program's own
    // folder, which a new build replaces: by default in the user's data
    // folder, made on the first start.
    if (options.homeFolder.empty()) {
        const std::string data = platform::UserDataFolder();
        if (data.empty()) {
            std::cerr << "orvane: no folder for the users' data: set HOME, or give one with "
                         "--home DIR\n";
            return 1;
        }
        options.homeFolder = platform::PathJoin(data, "orvane");
    }
    if (!platform::CreateDirectories(options.homeFolder)) {
        std::cerr << "orvane: cannot create the application folder " << options.homeFolder << "\n";
        return 1;
    }
    // The executable's own path; the command line's word only when the
    // system does not tell.
    const std::string exeFolder = platform::ExecutableFolder();
    options.programPath =
        exeFolder.empty() ? std::string(argc > 0 ? argv[0] : "") : exeFolder + "/orvane";

    // The simulated analyser plays on a pseudo-terminal that every analyser
    // port without a device of its own is pointed at.
    CAnalyserSim sim(simConfig);
    // The simulated fluorescence module on the add-on's usual port, unless
    // that port is pointed at a device already.
    // Asleep as a module left alone is: it answers the fifth wake-up call,
    // and falls asleep again when the program has let it go.
    ModuleConfig moduleConfig;
    moduleConfig.wakeOnAttempt = 5;
    moduleConfig.sleepAfterQuietMs = 5000;
    if (moduleMajor != 0) {
        moduleConfig.major = moduleMajor;
    }
    CModuleSim module(moduleConfig);
    CModuleSimTerminal moduleTerminal(module);
    if (simulate && std::getenv("ORVANE_COM2") == nullptr) {
        moduleTerminal.UnplugWhenFileAppears(moduleUnplugFile);
        moduleTerminal.IdentifyWhenFileAppears(moduleIdentifiesFile);
        moduleTerminal.WakeWhenFileAppears(moduleWakesFile);
        if (!moduleTerminal.Start()) {
            std::cerr << "orvane: the simulated fluorescence module could not start.\n";
            return 1;
        }
        setenv("ORVANE_COM2", moduleTerminal.DevicePath().c_str(), 1);
        // The module's LED shines on the analyser's light sensor.
        sim.SetAddOnLight([&module] { return module.LedDrive(); });
        std::cerr << "orvane: simulated fluorescence module on COM2 ("
                  << moduleTerminal.DevicePath() << ")\n";
    }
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
    CControlRegistry registry;
    BuiltInControlOptions controls;
    controls.realControls = true;
    // While connected the session's power manager (systemd-logind on the
    // system bus) keeps the PC awake, and tells of sleep and resume; the
    // battery's readings tell when it turns low.
    platform::LogindIdleTimeOuts idleTimeOuts;
    platform::SystemPowerSource batteryReadings;
    platform::LogindPowerEvents powerEvents("", &batteryReadings);
    controls.idleTimeOuts = &idleTimeOuts;
    options.idleTimeOuts = &idleTimeOuts;
    options.powerEvents = &powerEvents;
    if (simulate) {
        // The simulated soil chamber's person lifts it off the soil when the
        // chamber control says the cycle has ended.
        options.soilCycleWatcher = [&sim](int running) {
            if (running == 0) {
                sim.SoilCycleEnded();
            }
        };
    }
    RegisterBuiltInControls(registry, controls);
    // The system asks the program to end: handled in the loop, as the
    // person's Exit would be.
    CMainApp* running = nullptr;
    std::atomic<bool> ending{false};
    platform::EndSignals endSignals;
    if (!endSignals.Start([&](int signo) {
            if (ending.exchange(true)) {
                std::_Exit(128 + signo);  // asked again while ending
            }
            loop.Post([&running] {
                if (running) {
                    running->EndWithoutQuestions();
                }
            });
        })) {
        std::cerr << "orvane: " << endSignals.FailureText() << "\n";
    }
    // The person uses the program in a browser on this machine.
    const int result = RunWithWebHost(loop, CMainApp::AppFolder(options), web, std::cout,
                                      [&](platform::Host& host) {
                                          CMainApp app(loop, host, registry);
                                          running = &app;
                                          const int code = app.InitInstance(options);
                                          running = nullptr;
                                          return code;
                                      });
    return result < 0 ? 1 : 0;
}
