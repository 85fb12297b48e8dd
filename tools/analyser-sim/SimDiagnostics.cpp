/*
 * Plays the diagnostics dialogue one byte at a time and renders the D lines of the chosen screen.
 * OnByte is a small state machine: expect_ says whether the next byte is a command, a screen digit
 * or part of a value, and screen_ is -1 while no screen is shown. What the bytes set (valves,
 * probe class, flows, cuvette outputs) is kept as state that NextLine later reads back into text,
 * so a setting shows up in the lines that follow it. Producing a line also changes state, since it
 * moves the wander and the screen 0 rotation on.
 */
#include "tools/analyser-sim/SimDiagnostics.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "tools/analyser-sim/SimLines.h"

namespace {

// The longest value text kept while waiting for its newline; a 17th character that is not the
// newline ends the wait, so value_ cannot grow without end.
constexpr size_t kMaxValueText = 16;

// The attribute has the compiler check the arguments against the format, which a plain variadic
// function would not get.
std::string Body(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Body(const char* format, ...) {
    char text[128];
    va_list args;
    va_start(args, format);
    // vsnprintf stops at the buffer's size and still terminates the text, so a body longer than
    // 127 characters is cut.
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return text;
}

}  // namespace

SimDiagnostics::Answer SimDiagnostics::OnByte(char c) {
    Answer answer;
    const bool digit = c >= '0' && c <= '9';
    switch (expect_) {
        case Expect::Screen:
            // The wait ends whatever the byte is. A byte other than 0 to 5 goes on to the command
            // handling below, so a second "D" asks for a screen again and a "Q" still leaves.
            expect_ = Expect::Command;
            if (digit && c <= '5') {
                answer.taken = true;
                answer.command = std::string(1, c);
                ChooseScreen(c - '0', answer);
                return answer;
            }
            break;  // no screen: the analyser stays where it was
        case Expect::Value:
            // While a value is awaited every byte belongs to it, so even "Q" or "D" is collected
            // here and not obeyed.
            if (c == '\n' || value_.size() >= kMaxValueText) {
                expect_ = Expect::Command;
                answer.taken = true;
                answer.command = value_ + c;
                // Converted before clear() empties the text. Text that does not start with a
                // number reads as 0.
                const auto value = static_cast<float>(std::atof(value_.c_str()));
                value_.clear();
                if (c != '\n') {
                    return answer;  // garbage: not a value
                }
                if (screen_ == 3) {
                    // Only output 2, the flow set point, can be stuck, and a stuck value of 0
                    // counts because just negative ones switch this off.
                    flows_[static_cast<size_t>(output_)] =
                        output_ == 2 && config_.flowSetStuckAt >= 0 ? config_.flowSetStuckAt
                                                                    : value;
                } else if (screen_ == 4) {
                    cuvette_[static_cast<size_t>(output_)] = value;
                }
                return answer;
            }
            value_ += c;
            answer.taken = true;
            return answer;
        case Expect::Command:
            break;
    }
    if (c == 'D') {
        answer.taken = true;
        answer.command = "D";
        answer.lines = sim::FrameLine('D', "");
        expect_ = Expect::Screen;
        return answer;
    }
    // Without a screen, digits and "R" have other meanings, so they are handed back with taken
    // still false.
    if (!Active()) {
        return answer;
    }
    if (c == 'Q') {
        screen_ = -1;
        return answer;  // the ordinary "Q" as well
    }
    if (c == 'R') {
        screen_ = -1;
        answer.taken = true;
        answer.command = "R";
        answer.zero = true;
        return answer;
    }
    if (!digit) {
        return answer;
    }
    const int n = c - '0';
    // From here the digit counts as taken even if the screen has no use for it, so it never
    // reaches the ordinary commands.
    answer.taken = true;
    answer.command = std::string(1, c);
    switch (screen_) {
        case 1:
            if (n >= 1 && n <= 3) {
                valves_ = n;
            }
            break;
        case 2:
            // With no cuvette connected a 5 is swallowed and the class stays as it was.
            if (n <= 5 && !(n == kAutoCuvette && config_.noCuvette)) {
                // Only a change to the class resets these; sending 5 again keeps the lamps and the
                // place in the event cycle.
                if (n == kAutoCuvette && probeClass_ != kAutoCuvette) {
                    // The cuvette starts with its lamps and temperature
                    // control off.
                    cuvetteLines_ = 0;
                    cuvette_.fill(0);
                }
                probeClass_ = n;
            }
            break;
        case 3:
        case 4:
            // The range keeps output_ a valid index: flows_ has six elements and cuvette_ five,
            // both with element 0 unused.
            if (n >= 1 && n <= (screen_ == 3 ? 5 : 4)) {
                output_ = n;
                expect_ = Expect::Value;
                answer.lines = sim::FrameLine('D', "");
            }
            break;
        default:
            break;
    }
    return answer;
}

void SimDiagnostics::ChooseScreen(int screen, Answer& answer) {
    screen_ = screen;
    // Each choice of screen 0 starts its round at screen 1 again.
    nextOfAll_ = 1;
    if (screen == 1) {
        // The analyser reports its stored zeros with the valves at zero.
        valves_ = 3;
        for (int idx = 1; idx <= 7; ++idx) {
            answer.lines += sim::FrameLine('D', StoredZeroBody(idx));
        }
    }
}

// For idx 1 the body is "1,1,1201,1211,3001,3011,1,6,9", so each of the seven sets can be told
// apart by its numbers.
std::string SimDiagnostics::StoredZeroBody(int idx) const {
    return Body("1,%d,%d,%d,%d,%d,%d,%d,%d", idx, 1200 + idx, 1210 + idx, 3000 + idx, 3010 + idx,
                idx, 6, 8 + idx);
}

std::string SimDiagnostics::NextLine() {
    int screen = screen_;
    if (screen == 0) {
        screen = nextOfAll_;
        // Steps 1, 2, 3, 4, 5 and back to 1, as 5 % 5 + 1 is 1.
        nextOfAll_ = nextOfAll_ % 5 + 1;
    }
    return sim::FrameLine('D', ScreenBody(screen));
}

std::string SimDiagnostics::ScreenBody(int screen) {
    // Readings wander by a count or two from line to line.
    const int wander = lines_++ % 3;
    switch (screen) {
        case 1:
            return Body("1,%d,%d,%d,%d,%d,%d,1013,2500,100,99", valves_, 1234 + wander,
                        1240 - wander, 3050 + wander, 3045 + 2 * wander,
                        config_.analyserTemperature);
        case 2: {
            const int ambient = config_.noCuvette ? 80 : 235;
            const int cuvette = config_.noCuvette ? 80 : 240;
            const int leaf = config_.noCuvette ? 80 : 245;
            return Body("2,%d,%d,%d,250,%d,%d,%d", ambient, cuvette, leaf, 512 + wander,
                        NextHqvState(), probeClass_);
        }
        case 3:
            return Body("3,100,99,%.0f,200,%.0f,%.0f,%s,%.0f,%.0f,%.0f", flows_[1], flows_[2],
                        flows_[2], FlowSetText().c_str(), flows_[3], flows_[4], flows_[5]);
        case 4:
            if (probeClass_ == kAutoCuvette) {
                return AutoCuvetteBody(wander);
            }
            return Body("4,%d,250,%.0f,%.0f,%.0f,%d", 1000 + wander, cuvette_[1], cuvette_[2],
                        cuvette_[3], cuvette_[4] > 0 ? 1 : 0);
        case 5:
            return Body("5,125,124,126,125,1");
        default:
            return {};
    }
}

std::string SimDiagnostics::AutoCuvetteBody(int wander) const {
    // The light sensor sees about 4 units of PAR per lamp step.
    const int par = 5 + wander + static_cast<int>(4 * (cuvette_[1] + cuvette_[2]));
    return Body("4,%d,250,%.0f,%.0f,%.0f,%.0f", par, cuvette_[1], cuvette_[2], cuvette_[3],
                cuvette_[4]);
}

// Moves the cycle on only for in-order events with the automatic cuvette as the probe; in the
// other cases the answer is fixed and cuvetteLines_ stays put.
int SimDiagnostics::NextHqvState() {
    using Events = Config::HqvEvents;
    if (config_.hqvEvents == Events::Open || probeClass_ != kAutoCuvette) {
        return 0;
    }
    if (config_.hqvEvents == Events::Never) {
        return 1;
    }
    // Closed, opened, closed again, then the record key, over and over: the
    // program records once the person answers its prompt, which may be any
    // number of lines after the probe changed, and every stretch of
    // kHqvCycleLines lines shows each event.
    const int line = cuvetteLines_;
    cuvetteLines_ = (cuvetteLines_ + 1) % kHqvCycleLines;
    if (line < 5) {
        return 1;
    }
    if (line < 15) {
        return 0;
    }
    if (line < 25) {
        return 1;
    }
    return 2;
}

// Shows a decimal only when there is one: 300 gives "300" and 299.7 gives "299.7", while the flow
// fields beside it round the same value to "300".
std::string SimDiagnostics::FlowSetText() const {
    const float set = flows_[2];
    return set == static_cast<float>(static_cast<int>(set)) ? Body("%.0f", set) : Body("%.1f", set);
}

// An unknown word leaves events untouched, so the caller's setting survives a failed parse.
bool sim::ParseHqvEvents(const std::string& word, SimDiagnostics::Config::HqvEvents& events) {
    if (word == "in-order") {
        events = SimDiagnostics::Config::HqvEvents::InOrder;
    } else if (word == "never") {
        events = SimDiagnostics::Config::HqvEvents::Never;
    } else {
        return false;
    }
    return true;
}
