#pragma once

#include <atomic>
#include <string>
#include <thread>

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
    // Pulls the cable once a file appears at path (a browser test's hand);
    // set before Start.
    void UnplugWhenFileAppears(std::string path) { m_unplugFile = std::move(path); }

private:
    void Run();

    CModuleSim& m_module;
    CPseudoTerminal m_pty;
    std::thread m_thread;
    std::atomic<bool> m_running{false};
    std::string m_unplugFile;
};
