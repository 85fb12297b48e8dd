#include "tools/module-sim/CModuleSimTerminal.h"

#include <algorithm>
#include <chrono>
#include <filesystem>

namespace {

// How long the loop sleeps when nothing is due.
constexpr int64_t kIdleWaitMs = 100;

int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

bool CModuleSimTerminal::Start() {
    if (!m_pty.Open()) {
        return false;
    }
    m_running = true;
    m_thread = std::thread([this] { Run(); });
    return true;
}

void CModuleSimTerminal::Stop() {
    m_running = false;
    if (m_thread.joinable()) {
        m_thread.join();
    }
    m_pty.Close();
}

void CModuleSimTerminal::Run() {
    char input[256];
    uint8_t output[256];
    while (m_running) {
        int64_t now = NowMs();
        const int64_t next = m_module.NextDueAfter(now);
        const int wait =
            static_cast<int>(next > now ? std::min(next - now, kIdleWaitMs) : kIdleWaitMs);
        const int n = m_pty.IsOpen() ? m_pty.Read(input, sizeof input, wait) : -1;
        if (n < 0) {
            // Unplugged: nothing more reaches the program.
            std::this_thread::sleep_for(std::chrono::milliseconds(kIdleWaitMs));
            continue;
        }
        now = NowMs();
        if (n > 0) {
            m_module.Receive(reinterpret_cast<const uint8_t*>(input), static_cast<size_t>(n), now);
        }
        m_module.Advance(now);
        if (!m_unplugFile.empty() && !m_module.IsUnplugged()) {
            std::error_code ec;
            if (std::filesystem::exists(m_unplugFile, ec)) {
                m_module.UnplugOn(0);
            }
        }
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
