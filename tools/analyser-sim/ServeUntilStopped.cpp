/*
 * Runs a simulator between its start and stop callbacks, with the calling thread taking the stop
 * signals synchronously instead of in a handler.
 */
#include "tools/analyser-sim/ServeUntilStopped.h"

#include <pthread.h>

#include <csignal>
#include <cstdio>

namespace sim {

int ServeUntilStopped(const char* program, const std::function<std::string()>& start,
                      const std::function<void()>& stop) {
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    const std::string device = start();
    if (device.empty()) {
        std::perror((std::string(program) + ": cannot open a pseudo-terminal").c_str());
        return 1;
    }
    std::printf("%s\n", device.c_str());
    // Into a pipe stdout is block-buffered, so without the flush a reader would not see the path
    // yet.
    std::fflush(stdout);
    int signal = 0;
    while (sigwait(&stopSignals, &signal) != 0) {
    }
    stop();
    return 0;
}

}  // namespace sim
