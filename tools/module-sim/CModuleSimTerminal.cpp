#include "tools/module-sim/CModuleSimTerminal.h"

#include <algorithm>
#include <chrono>
#include <filesystem>

namespace {

// How often the loop looks for a test's files while one is awaited.
constexpr int64_t kFileLookMs = 100;

int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

void CModuleSimTerminal::UnplugWhenFileAppears(std::string path) {
    if (!path.empty()) {
        m_triggers.push_back({std::move(path), [](CModuleSim& m) { m.UnplugOn(0); }});
    }
}

void CModuleSimTerminal::IdentifyWhenFileAppears(std::string path) {
    if (!path.empty()) {
        m_triggers.push_back({std::move(path), [](CModuleSim& m) { m.SetMajor('1'); }});
    }
}

void CModuleSimTerminal::WakeWhenFileAppears(std::string path) {
    if (!path.empty()) {
        // A test watches the program call the module for as long as it needs.
        m_module.HoldAsleep(true);
        m_triggers.push_back({std::move(path), [](CModuleSim& m) { m.HoldAsleep(false); }});
    }
}

bool CModuleSimTerminal::RunFileTriggers() {
    bool waiting = false;
    for (FileTrigger& t : m_triggers) {
        if (t.done) {
            continue;
        }
        std::error_code ec;
        if (std::filesystem::exists(t.path, ec)) {
            t.action(m_module);
            t.done = true;
        } else {
            waiting = true;
        }
    }
    return waiting;
}

bool CModuleSimTerminal::Start() {
    if (!m_pty.Open()) {
        return false;
    }
    m_running = true;
    m_module.SetOnChange([this] { m_pty.Wake(); });
    m_thread = std::thread([this] { Run(); });
    return true;
}

void CModuleSimTerminal::Stop() {
    m_running = false;
    m_pty.Wake();
    if (m_thread.joinable()) {
        m_thread.join();
    }
    m_module.SetOnChange(nullptr);
    m_pty.Close();
}

void CModuleSimTerminal::Run() {
    char input[256];
    uint8_t output[256];
    while (m_running) {
        int64_t now = NowMs();
        // Asleep until the next byte is due, the program writes or a script
        // changes the module (its wake-up): the module makes its samples for
        // the time that passed when asked. A byte whose time passed while
        // the last one went out is due at once.
        const int64_t next = m_module.NextTakeAt(now);
        int64_t wait = next < 0 ? -1 : std::max<int64_t>(next - now, 0);
        if (RunFileTriggers() && !m_module.IsUnplugged()) {
            wait = wait < 0 ? kFileLookMs : std::min(wait, kFileLookMs);
        }
        const int n = m_pty.IsOpen() ? m_pty.Read(input, sizeof input, static_cast<int>(wait)) : -1;
        if (n < 0) {
            // Unplugged: nothing more reaches the program; only Stop ends the wait.
            m_pty.WaitForWake(-1);
            continue;
        }
        now = NowMs();
        // A file that a test made before the program wrote counts for what
        // it wrote: the test need not wait for the next look.
        RunFileTriggers();
        if (n > 0) {
            m_module.Receive(reinterpret_cast<const uint8_t*>(input), static_cast<size_t>(n), now);
        }
        m_module.Advance(now);
        if (m_module.IsUnplugged()) {
            m_pty.Close();
            continue;
        }
        size_t ready = 0;
        while ((ready = m_module.Take(output, sizeof output, now)) > 0) {
            m_pty.Write(reinterpret_cast<const char*>(output), ready);
        }
    }
}
