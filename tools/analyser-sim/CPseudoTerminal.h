#pragma once

#include <cstddef>
#include <string>

// The analyser's end of a pseudo-terminal. The program opens DevicePath() as
// its serial port. The simulator keeps the device end open itself and raw, so
// that bytes written before the program opens it are not translated, and the
// program's closing does not hang up the line.
class CPseudoTerminal {
public:
    CPseudoTerminal() = default;
    CPseudoTerminal(const CPseudoTerminal&) = delete;
    CPseudoTerminal& operator=(const CPseudoTerminal&) = delete;
    ~CPseudoTerminal();

    bool Open();
    // Pulls the cable: the program's reads fail from now on.
    void Close();
    bool IsOpen() const { return master_ >= 0; }
    const std::string& DevicePath() const { return devicePath_; }
    int Fd() const { return master_; }

    // Waits up to timeoutMs (-1: until something happens) for bytes from the
    // program; returns how many were read into buffer (0 on time-out or when
    // woken), -1 when closed.
    int Read(char* buffer, size_t size, int timeoutMs);
    // Waits up to timeoutMs (-1: for ever) for Wake alone; false on time-out.
    bool WaitForWake(int timeoutMs);
    // Any thread: ends the current or the next wait of Read or WaitForWake,
    // so that the simulator's thread sleeps until its next event instead of
    // polling for changes (its end, a script's step).
    void Wake();
    bool Write(const char* data, size_t size);

private:
    int master_ = -1;
    int device_ = -1;
    int wake_ = -1;  // an eventfd, kept open across Close
    std::string devicePath_;
};
