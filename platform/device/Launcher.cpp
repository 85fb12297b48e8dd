#include "platform/device/Launcher.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

std::vector<std::string> Launcher::OpenerFor(const std::string& path) {
    return {"xdg-open", path};
}

bool SystemLauncher::Start(const std::vector<std::string>& argv) {
    if (argv.empty() || argv[0].empty()) {
        return false;
    }
    // Everything the children use is made before fork: after it only
    // async-signal-safe calls are allowed.
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& a : argv) {
        args.push_back(const_cast<char*>(a.c_str()));
    }
    args.push_back(nullptr);
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0) {
        return false;
    }
    const int devNull = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(report[0]);
        ::close(report[1]);
        if (devNull >= 0) {
            ::close(devNull);
        }
        return false;
    }
    if (child == 0) {
        // The middle process exits at once, so the program is nobody's child
        // here and is reaped by the system.
        const pid_t grandchild = ::fork();
        if (grandchild != 0) {
            _exit(grandchild < 0 ? 1 : 0);
        }
        ::setsid();
        // This program keeps its end signals blocked (a thread of its own
        // reads them); the program it starts takes them as usual. A broken
        // pipe ends a program as usual too, whoever ignored it here: its
        // pipelines would see EPIPE errors otherwise. What was ignored at
        // this program's start (nohup's SIGHUP) stays ignored.
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        struct sigaction usual {};
        usual.sa_handler = SIG_DFL;
        sigemptyset(&usual.sa_mask);
        ::sigaction(SIGPIPE, &usual, nullptr);
        if (devNull >= 0) {
            ::dup2(devNull, 0);
        }
        ::execvp(args[0], args.data());
        const int err = errno;
        (void)!::write(report[1], &err, sizeof err);
        _exit(127);
    }
    ::close(report[1]);
    if (devNull >= 0) {
        ::close(devNull);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // The pipe closes on a successful exec; an error number means it failed.
    int err = 0;
    ssize_t got = 0;
    do {
        got = ::read(report[0], &err, sizeof err);
    } while (got < 0 && errno == EINTR);
    ::close(report[0]);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 && got == 0;
}

}  // namespace platform
