#pragma once

#include <string>
#include <vector>

namespace platform {

// Starts another program on the desktop: the program that opens a file of
// its type (the desktop's opener) or a program the user named. The program
// and its arguments go as an argument vector, never through a shell, so a
// file name with blanks, quotes or ";" stays one argument and is only ever
// that file.
class Launcher {
public:
    virtual ~Launcher() = default;
    // argv[0] is the program (searched on PATH when it holds no '/'); false
    // when it could not be started.
    virtual bool Start(const std::vector<std::string>& argv) = 0;

    // The vector that opens path with the program the desktop associates
    // with its type.
    static std::vector<std::string> OpenerFor(const std::string& path);
};

// Starts programs as processes of their own, detached from this one: the
// started program outlives the caller and leaves no zombie behind.
class SystemLauncher final : public Launcher {
public:
    bool Start(const std::vector<std::string>& argv) override;
};

}  // namespace platform
