// The session's power manager played for the browser tests: a message bus of
// its own (Debian's dbus-daemon) with the fake logind on it, so that the
// program, pointed at it with DBUS_SYSTEM_BUS_ADDRESS, takes and lets go of
// its lock as on a PC. It prints the bus's address as its first line, then
// answers each line "inhibitors" on its input with one line of JSON: the
// Inhibit calls it took and the locks it handed out, each still held or not.
// The end of its input, SIGTERM, SIGINT or SIGHUP end it, and the bus with it.
//
//   fake-login1 [--mode answering|silent|late|refusing] [--late-ms N]
#include <poll.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "platform/testing/FakeLogin1.h"
#include "platform/testing/PrivateBus.h"

namespace {

std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
        }
        if (static_cast<unsigned char>(c) >= 0x20) {
            out += c;
        }
    }
    return out + "\"";
}

std::string Inhibitors(const platform::FakeLogin1& login1) {
    std::string out = "{\"calls\":" + std::to_string(login1.InhibitCalls()) + ",\"inhibitors\":[";
    const auto locks = login1.Inhibits();
    for (size_t n = 0; n < locks.size(); ++n) {
        const auto& lock = locks[n];
        out += n ? "," : "";
        out += "{\"what\":" + Quoted(lock.what) + ",\"who\":" + Quoted(lock.who) +
               ",\"why\":" + Quoted(lock.why) + ",\"mode\":" + Quoted(lock.mode) +
               ",\"held\":" + (login1.LockClosed(n, 0) ? "false" : "true") + "}";
    }
    return out + "]}";
}

}  // namespace

int main(int argc, char** argv) {
    auto mode = platform::FakeLogin1::Mode::Answering;
    int lateMs = 1000;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const std::string value = i + 1 < argc ? argv[i + 1] : "";
        if (arg == "--mode" &&
            (value == "answering" || value == "silent" || value == "late" || value == "refusing")) {
            mode = value == "silent"     ? platform::FakeLogin1::Mode::Silent
                   : value == "late"     ? platform::FakeLogin1::Mode::Late
                   : value == "refusing" ? platform::FakeLogin1::Mode::Refusing
                                         : platform::FakeLogin1::Mode::Answering;
            ++i;
        } else if (arg == "--late-ms" && !value.empty()) {
            lateMs = std::atoi(value.c_str());
            ++i;
        } else {
            std::cerr << "usage: fake-login1 [--mode answering|silent|late|refusing] "
                         "[--late-ms N]\n";
            return 2;
        }
    }
    // The end signals are read like input, so that the bus goes with us.
    sigset_t ends;
    sigemptyset(&ends);
    sigaddset(&ends, SIGTERM);
    sigaddset(&ends, SIGINT);
    sigaddset(&ends, SIGHUP);
    sigprocmask(SIG_BLOCK, &ends, nullptr);
    const int signals = signalfd(-1, &ends, SFD_CLOEXEC);

    platform::PrivateBus bus;
    if (bus.Address().empty()) {
        std::cerr << "fake-login1: " << bus.Error() << "\n";
        return 1;
    }
    platform::FakeLogin1 login1(bus.Address(), mode, lateMs);
    if (!login1.Ready()) {
        std::cerr << "fake-login1: " << login1.Error() << "\n";
        return 1;
    }
    std::cout << bus.Address() << std::endl;

    std::string pending;
    for (;;) {
        pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {signals, POLLIN, 0}};
        if (poll(fds, 2, -1) < 0 || fds[1].revents != 0) {
            break;
        }
        char chunk[256];
        const ssize_t got = read(STDIN_FILENO, chunk, sizeof chunk);
        if (got <= 0) {
            break;
        }
        pending.append(chunk, static_cast<size_t>(got));
        size_t end = 0;
        while ((end = pending.find('\n')) != std::string::npos) {
            const std::string line = pending.substr(0, end);
            pending.erase(0, end + 1);
            if (line == "inhibitors") {
                std::cout << Inhibitors(login1) << std::endl;
            } else {
                std::cout << "{\"error\":" << Quoted("unknown request: " + line) << "}"
                          << std::endl;
            }
        }
    }
    return 0;
}
