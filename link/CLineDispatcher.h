#pragma once

#include <string_view>

#include "link/ILineSink.h"

// Routes one framed analyser line (79 characters: a space, the letter, the
// body) by its letter, then sets the instrument mode, tells the controls and
// runs the request poll.
class CLineDispatcher {
public:
    static constexpr unsigned kConnectionWatchdogTimer = 100;
    static constexpr unsigned kNoDataTimer = 101;
    static constexpr int kNoDataMs = 5000;
    static constexpr size_t kLineLength = 79;

    // 0 when the line is malformed or its handler rejects it; otherwise 1 or
    // the handler's result.
    static int DispatchLine(std::string_view line, ILineSink& sink);

private:
    static int Handshake(char letter, std::string_view body, ILineSink& sink);
    static void Tail(int newMode, bool poll, ILineSink& sink);
};
