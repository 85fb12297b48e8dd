#include "platform/device/Launcher.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <string>

#include "platform/testing/TestFiles.h"

namespace {

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The program gets each argument as it is: no shell splits or runs a name
// with blanks, quotes or ";".
TEST(SystemLauncher, PassesEachArgumentUntouched) {
    testfiles::ScratchFolder folder;
    const std::string out = folder.File("args.txt");
    ASSERT_EQ(::mkfifo(out.c_str(), 0600), 0);
    const std::string script = folder.Write(
        "record", "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" + out + "\"\n");
    ::chmod(script.c_str(), 0755);
    const std::string name = folder.File("a b \"c\"; touch pwned.tab");
    platform::SystemLauncher launcher;
    ASSERT_TRUE(launcher.Start({script, name}));
    // The program runs detached; reading the pipe waits until it has written.
    EXPECT_EQ(ReadAll(out), name + "\n");
    struct stat st {};
    EXPECT_NE(::stat(folder.File("pwned.tab").c_str(), &st), 0);
}

// The program keeps its end signals blocked (a thread of its own reads
// them), and may run with SIGPIPE ignored; a program it starts inherits
// neither, or it could not be ended as usual and its pipelines would see
// EPIPE errors. What nohup leaves ignored (SIGHUP) stays ignored.
TEST(SystemLauncher, TheProgramStartedHasNoSignalBlockedAndSigpipeAtItsDefault) {
    testfiles::ScratchFolder folder;
    const std::string out = folder.File("status.txt");
    ASSERT_EQ(::mkfifo(out.c_str(), 0600), 0);
    sigset_t end;
    sigset_t before;
    sigemptyset(&end);
    for (int signo : {SIGTERM, SIGINT, SIGHUP}) {
        sigaddset(&end, signo);
    }
    ASSERT_EQ(pthread_sigmask(SIG_BLOCK, &end, &before), 0);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction pipeBefore {};
    struct sigaction hupBefore {};
    ::sigaction(SIGPIPE, &ignore, &pipeBefore);
    ::sigaction(SIGHUP, &ignore, &hupBefore);
    platform::SystemLauncher launcher;
    // cp copies its own status (a shell would set its signals itself).
    const bool started = launcher.Start({"cp", "/proc/self/status", out});
    ::sigaction(SIGHUP, &hupBefore, nullptr);
    ::sigaction(SIGPIPE, &pipeBefore, nullptr);
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    ASSERT_TRUE(started);
    const std::string status = ReadAll(out);
    EXPECT_NE(status.find("\nSigBlk:\t0000000000000000\n"), std::string::npos) << status;
    const size_t at = status.find("\nSigIgn:\t");
    ASSERT_NE(at, std::string::npos) << status;
    const unsigned long long ignored = std::stoull(status.substr(at + 9, 16), nullptr, 16);
    EXPECT_EQ(ignored & (1ull << (SIGPIPE - 1)), 0u) << status;
    EXPECT_NE(ignored & (1ull << (SIGHUP - 1)), 0u) << status;
}

TEST(SystemLauncher, AProgramThatDoesNotExistIsAFailure) {
    platform::SystemLauncher launcher;
    EXPECT_FALSE(launcher.Start({"/nonexistent/program", "x"}));
    EXPECT_FALSE(launcher.Start({}));
}

TEST(Launcher, TheOpenerTakesThePathAsOneArgument) {
    EXPECT_EQ(platform::Launcher::OpenerFor("/tmp/a b;c.tab"),
              (std::vector<std::string>{"xdg-open", "/tmp/a b;c.tab"}));
}

}  // namespace
