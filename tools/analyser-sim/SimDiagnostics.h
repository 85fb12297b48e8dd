#pragma once

#include <array>
#include <string>

// The analyser's diagnostics screens. "D" is answered with an empty D line,
// and the next digit chooses the screen: 1 to 5 send their D lines (screen 1
// first its seven stored-zero sets), 0 one line of each screen in turn.
// While a screen is shown, measurement lines stop. On screen 1 a digit sets
// the valves, on 2 the probe class; on 3 and 4 a digit chooses an output and
// an empty D line asks for its value (a text ended by "\n"), which the next
// lines report. "Q" leaves diagnostics; "R" leaves them to zero.
class SimDiagnostics {
public:
    struct Config {
        // D lines every this many ms while a screen is shown; 0: only the
        // lines a test allows (CAnalyserSim::AllowDiagnosticsLines).
        int lineIntervalMs = 1600;
        // No cuvette connected: the three temperatures of screen 2 read 80,
        // and the probe class never becomes the automatic cuvette's.
        bool noCuvette = false;
        // The analyser's temperature on screen 1 (tenths of a degree); below
        // 500 it is still warming up.
        int analyserTemperature = 550;
        // The flow set point of screen 3 stays here whatever is asked (a
        // negative value: it takes what is asked).
        float flowSetStuckAt = -1;
        // The cuvette's head on screen 2 once the automatic cuvette is the
        // probe: its state stays 0 (open), or the person opens and closes
        // it and presses its record key, in that order and again every
        // kHqvCycleLines lines, or never touches it (closed throughout).
        enum class HqvEvents { Open, InOrder, Never };
        HqvEvents hqvEvents = HqvEvents::Open;
    };

    // What a byte of the program did.
    struct Answer {
        bool taken = false;   // else it is an ordinary command
        std::string command;  // the request as the program's requests list it
        std::string lines;    // framed lines to send at once
        bool zero = false;    // the analyser zeroes now
    };

    SimDiagnostics() = default;
    explicit SimDiagnostics(Config config) : config_(config) {}

    Answer OnByte(char c);
    // A screen is shown: its lines take the place of the measurement lines.
    bool Active() const { return screen_ >= 0; }
    int Screen() const { return screen_; }
    int LineIntervalMs() const { return config_.lineIntervalMs; }
    // The next framed D line of the screen.
    std::string NextLine();

    int Valves() const { return valves_; }
    int ProbeClass() const { return probeClass_; }
    // The outputs set on screen 3 (1 to 5) and 4 (1 to 4).
    float FlowOutput(int n) const { return flows_[static_cast<size_t>(n)]; }
    float CuvetteOutput(int n) const { return cuvette_[static_cast<size_t>(n)]; }

    // The bodies of each screen's line (without the letter).
    std::string ScreenBody(int screen);
    std::string StoredZeroBody(int idx) const;

    // The probe class of the automatic cuvette.
    static constexpr int kAutoCuvette = 5;
    // Screen 2 lines of one round of the cuvette head's events: fewer than a
    // block of the program's readings, so that a block shows them all.
    static constexpr int kHqvCycleLines = 27;

private:
    enum class Expect { Command, Screen, Value };

    void ChooseScreen(int screen, Answer& answer);
    // Screen 4 with the automatic cuvette: its lamps, temperature D/A and
    // heating as set, its light sensor following the lamps.
    std::string AutoCuvetteBody(int wander) const;
    // The cuvette head's state on the next line of screen 2.
    int NextHqvState();
    std::string FlowSetText() const;

    Config config_;
    Expect expect_ = Expect::Command;
    std::string value_;
    int screen_ = -1;
    int nextOfAll_ = 1;  // screen 0: the screen of the next line
    int output_ = 0;     // the output whose value is asked for
    int lines_ = 0;      // lines sent: the readings wander a little
    int valves_ = 3;
    int probeClass_ = 4;
    int cuvetteLines_ = 0;  // screen 2 lines into the head's cycle of events
    std::array<float, 6> flows_{0, 128, 300, 60, 0, 0};
    std::array<float, 5> cuvette_{0, 0, 0, 0, 255};
};

namespace sim {

// "in-order" or "never" (the command lines' words); false for another word.
bool ParseHqvEvents(const std::string& word, SimDiagnostics::Config::HqvEvents& events);

}  // namespace sim
