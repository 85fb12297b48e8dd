#pragma once

#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace platform {

// The signals that ask a program to end (SIGTERM at shutdown, SIGINT from
// Ctrl+C in its terminal, SIGHUP when the terminal goes), taken out of the
// asynchronous path: no handler runs in an interrupted thread. Block() keeps
// them from every thread started after it; a started EndSignals reads them
// from a signalfd on a thread of its own and hands each to onSignal there,
// which posts to the user-interface thread.
//
// A signal ignored when the program started stays ignored, as shells and
// daemons keep it: nohup leaves SIGHUP ignored, a non-interactive shell's
// `&` SIGINT. Such a signal is left out of the set, because the kernel
// queues a blocked signal even when it is ignored, and the signalfd would
// take it all the same.
class EndSignals {
public:
    static constexpr int kSignals[] = {15 /*SIGTERM*/, 2 /*SIGINT*/, 1 /*SIGHUP*/};

    // The end signals this program takes: those of kSignals not ignored now.
    // Nothing here changes a disposition, so before Block it is the start's.
    static std::vector<int> Taken();
    // Blocks the taken signals for the calling thread and every thread it
    // starts afterwards; call it first in main, before any thread exists.
    static bool Block();

    EndSignals() = default;
    ~EndSignals();
    EndSignals(const EndSignals&) = delete;
    EndSignals& operator=(const EndSignals&) = delete;

    // Reads the taken signals. False (with FailureText) when they cannot be
    // read.
    bool Start(std::function<void(int signo)> onSignal);
    // No callback runs after it returned.
    void Stop();
    const std::string& FailureText() const { return failure_; }

private:
    void Run();

    std::function<void(int)> onSignal_;
    int signalFd_ = -1;
    int stopFd_ = -1;
    std::thread thread_;
    std::string failure_;
};

}  // namespace platform
