#pragma once

#include <cstdint>
#include <functional>

#include "controls/fluorescence/IModuleLine.h"
#include "platform/core/Event.h"

// What the wake-up thread posts (the control's UM_MODULE_WAKEUP_PROGRESS):
// progress with its count, the module answered, the module did not answer.
inline constexpr uintptr_t kWakeUpProgress = 1;
inline constexpr uintptr_t kWakeUpNoAnswer = 10;
inline constexpr uintptr_t kWakeUpAnswered = 100;

// Drains the line, then wakes the module with "ii" up to ten times. Every
// wait is a wait on stop: once it is signalled the thread ends at once and
// posts nothing more. 0 after a wake-up, 1 otherwise.
int WakeUpThread(IModuleLine& line, platform::AutoResetEvent& stop,
                 const std::function<void(uintptr_t, intptr_t)>& post);
