#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "tools/analyser-sim/CPseudoTerminal.h"
#include "tools/module-sim/CModuleSim.h"

// The simulated module on a pseudo-terminal, on real time: the program opens
// DevicePath() as the module's port (ORVANE_COM<n>).
class CModuleSimTerminal {
public:
    explicit CModuleSimTerminal(CModuleSim& module) : m_module(module) {}
    CModuleSimTerminal(const CModuleSimTerminal&) = delete;
    CModuleSimTerminal& operator=(const CModuleSimTerminal&) = delete;
    ~CModuleSimTerminal() { Stop(); }

    // False when no terminal could be made.
    bool Start();
    void Stop();
    const std::string& DevicePath() const { return m_pty.DevicePath(); }
    // A browser test's hands, set before Start: once a file appears at path
    // the cable is pulled, or a module that identifies itself with the usual
    // firmware takes the place of the one there, or the module, held asleep
    // until then, may be woken.
    void UnplugWhenFileAppears(std::string path);
    void IdentifyWhenFileAppears(std::string path);
    void WakeWhenFileAppears(std::string path);

private:
    struct FileTrigger {
        std::string path;
        std::function<void(CModuleSim&)> action;
        bool done = false;
    };

    void Run();
    // Runs the actions whose files have appeared; true while one waits.
    bool RunFileTriggers();

    CModuleSim& m_module;
    CPseudoTerminal m_pty;
    std::thread m_thread;
    std::atomic<bool> m_running{false};
    std::vector<FileTrigger> m_triggers;
};
