/*
 * Starts a dbus-daemon for one test, on a socket in a fresh folder under /tmp, and stops it again.
 * The constructor finds the program, writes its configuration, spawns it and reads back the
 * address it prints; a step that fails sets error_ and returns with address_ empty. The destructor
 * undoes whatever was reached, going by pid_ and folder_.
 */
#include "platform/testing/PrivateBus.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/testing/PumpUntil.h"

extern char** environ;

namespace platform {

namespace {

// Tries each PATH folder in order, then /usr/bin and /bin. Empty entries are skipped: with PATH
// unset the list is ":/usr/bin:/bin", and its first entry has end == start.
std::string FindDaemon() {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "";
    dirs += ":/usr/bin:/bin";
    size_t start = 0;
    while (start <= dirs.size()) {
        const size_t end = std::min(dirs.find(':', start), dirs.size());
        const std::string candidate = dirs.substr(start, end - start) + "/dbus-daemon";
        if (end > start && access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
        start = end + 1;
    }
    return {};
}

}  // namespace

PrivateBus::PrivateBus() {
    const std::string daemon = FindDaemon();
    if (daemon.empty()) {
        error_ =
            "dbus-daemon is not installed: the power tests need Debian's dbus-daemon "
            "(bash scripts/install-deps installs it)";
        return;
    }
    // A writable array, because mkdtemp puts the chosen name in place of the X's.
    char tmpl[] = "/tmp/orvane-bus-XXXXXX";
    if (!mkdtemp(tmpl)) {
        error_ = "no folder for the test's bus";
        return;
    }
    folder_ = tmpl;
    const std::string config = folder_ + "/bus.conf";
    std::ofstream(config)
        << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
           " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
           "<busconfig>\n"
           "  <type>custom</type>\n"
           "  <listen>unix:path="
        << folder_
        << "/bus</listen>\n"
           "  <auth>EXTERNAL</auth>\n"
           "  <policy context=\"default\">\n"
           "    <allow user=\"*\"/>\n"
           "    <allow own=\"*\"/>\n"
           "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
           "    <allow eavesdrop=\"true\"/>\n"
           "  </policy>\n"
           "</busconfig>\n";
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) {
        error_ = "no pipe for dbus-daemon's address";
        return;
    }
    posix_spawn_file_actions_t actions;
    // Both pipe ends close on exec, but the copy made on descriptor 3 does not, so that copy is
    // what the daemon keeps.
    posix_spawn_file_actions_init(&actions);
    // The daemon prints its address on descriptor 3 once it listens.
    posix_spawn_file_actions_adddup2(&actions, out[1], 3);
    const std::string configArg = "--config-file=" + config;
    char arg0[] = "dbus-daemon";
    char nofork[] = "--nofork";
    char print[] = "--print-address=3";
    char* argv[] = {arg0, const_cast<char*>(configArg.c_str()), nofork, print, nullptr};
    // The daemon hears SIGTERM whatever its starter blocks or ignores: it
    // must end with the bus.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t none;
    sigemptyset(&none);
    sigset_t term;
    sigemptyset(&term);
    sigaddset(&term, SIGTERM);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &term);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    const int r = posix_spawn(&pid_, daemon.c_str(), &actions, &attr, argv, environ);
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    // With our write end closed, a daemon that exits without printing gives end of file below
    // instead of a full wait.
    close(out[1]);
    if (r != 0) {
        // Keeps the destructor from signalling or waiting for a process that was not started.
        pid_ = -1;
        close(out[0]);
        error_ = "dbus-daemon could not be started";
        return;
    }
    std::string line;
    pollfd pfd{out[0], POLLIN, 0};
    char c = 0;
    // Reads byte by byte up to the newline; the time bound applies to each byte, not to the whole
    // line.
    while (line.empty() || line.back() != '\n') {
        if (poll(&pfd, 1, static_cast<int>(kRealTimeBoundMs)) <= 0 || read(out[0], &c, 1) != 1) {
            break;
        }
        line += c;
    }
    close(out[0]);
    if (line.empty() || line.back() != '\n') {
        error_ = "dbus-daemon did not tell its address";
        return;
    }
    line.pop_back();
    address_ = line;
}

// Waiting after SIGTERM reaps the child and makes sure it is gone before its folder is removed.
// The error code keeps a failed removal from throwing out of the destructor.
PrivateBus::~PrivateBus() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
    }
    if (!folder_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
}

}  // namespace platform
