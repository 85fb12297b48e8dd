#include "controls/fluorescence/WakeUpThread.h"

#include <algorithm>
#include <array>

#include "controls/fluorescence/KflWire.h"

namespace {

constexpr int kIdleChecks = 5;
// A line that keeps sending this much while it should be quiet is not a
// module waiting to be woken.
constexpr int kFloodBytes = 511;
constexpr int kDrainBufferSize = 1000;
constexpr int kDataWaitMs = 50;
constexpr int kIdleWaitMs = 100;
constexpr int kAnswerWaitMs = 124;
constexpr int kAnsweredWaitMs = 4;
constexpr int kRetryWaitMs = 100;

}  // namespace

int WakeUpThread(IModuleLine& line, platform::AutoResetEvent& stop,
                 const std::function<void(uintptr_t, intptr_t)>& post) {
    // Drain: wait for five quiet checks in a row.
    int idle = 0;
    int total = 0;
    std::array<uint8_t, kDrainBufferSize> buffer{};
    while (idle < kIdleChecks) {
        const int queued = line.Queued();
        if (queued < 0) {
            post(kWakeUpNoAnswer, 0);
            return 1;
        }
        if (queued > 0) {
            total +=
                line.Read(buffer.data(), static_cast<size_t>(std::min(queued, kDrainBufferSize)));
            if (total >= kFloodBytes) {
                // A flooded line is a failed wake-up, not a silent end: the
                // control closes the port and tells the host.
                post(kWakeUpNoAnswer, 0);
                return 1;
            }
            if (line.WaitStop(stop, kDataWaitMs)) {
                return 1;
            }
        } else {
            if (line.WaitStop(stop, kIdleWaitMs)) {
                return 1;
            }
            ++idle;
            post(kWakeUpProgress, idle);
        }
    }

    // Wake: "ii" until the module answers 'i'.
    static const uint8_t kWake[2] = {kflwire::kPing, kflwire::kPing};
    static const uint8_t kPad[kflwire::kPadLength] = {};
    for (int n = 5; n <= 50; n += 5) {
        post(kWakeUpProgress, n);
        line.Write(kWake, sizeof kWake);
        if (line.WaitStop(stop, kAnswerWaitMs)) {
            return 1;
        }
        uint8_t last = 0;
        while (line.Queued() > 0) {
            if (line.Read(&last, 1) != 1) {
                break;
            }
        }
        if (last == kflwire::kPing) {
            if (line.WaitStop(stop, kAnsweredWaitMs)) {
                return 1;
            }
            post(kWakeUpAnswered, 0);
            return 0;
        }
        line.Write(kPad, sizeof kPad);
        if (line.WaitStop(stop, kRetryWaitMs)) {
            return 1;
        }
    }
    post(kWakeUpNoAnswer, 0);
    return 1;
}
