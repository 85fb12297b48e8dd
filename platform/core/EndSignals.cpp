/*
 * Turns end signals into ordinary callbacks on a dedicated thread. Block masks them, Start opens a
 * signalfd for the same set plus an eventfd for stopping, and Run polls both until Stop writes to
 * the eventfd. Block has to come before Start and before other threads exist, or a signal could
 * still take its default action in an unmasked thread.
 */
#include "platform/core/EndSignals.h"

#include <poll.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

namespace {

sigset_t EndSet() {
    sigset_t set;
    sigemptyset(&set);
    for (int signo : EndSignals::Taken()) {
        sigaddset(&set, signo);
    }
    return set;
}

}  // namespace

std::vector<int> EndSignals::Taken() {
    std::vector<int> taken;
    for (int signo : kSignals) {
        struct sigaction now {};
        // With SA_SIGINFO set the handler is held in sa_sigaction, so sa_handler is compared only
        // without that flag.
        if (sigaction(signo, nullptr, &now) == 0 && (now.sa_flags & SA_SIGINFO) == 0 &&
            now.sa_handler == SIG_IGN) {
            continue;
        }
        taken.push_back(signo);
    }
    return taken;
}

// The header spells the signals as plain numbers; this ties them to the system's names.
static_assert(EndSignals::kSignals[0] == SIGTERM && EndSignals::kSignals[1] == SIGINT &&
              EndSignals::kSignals[2] == SIGHUP);

bool EndSignals::Block() {
    const sigset_t set = EndSet();
    return pthread_sigmask(SIG_BLOCK, &set, nullptr) == 0;
}

EndSignals::~EndSignals() {
    Stop();
}

bool EndSignals::Start(std::function<void(int)> onSignal) {
    Stop();
    onSignal_ = std::move(onSignal);
    const sigset_t set = EndSet();
    signalFd_ = signalfd(-1, &set, SFD_CLOEXEC | SFD_NONBLOCK);
    stopFd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (signalFd_ < 0 || stopFd_ < 0) {
        failure_ = std::string("the end signals cannot be read: ") + std::strerror(errno);
        Stop();
        return false;
    }
    failure_.clear();
    thread_ = std::thread([this] { Run(); });
    return true;
}

// Joins the thread before closing the descriptors it polls. It must not be called from onSignal,
// which runs on the thread being joined.
void EndSignals::Stop() {
    if (thread_.joinable()) {
        const uint64_t one = 1;
        (void)!write(stopFd_, &one, sizeof one);
        thread_.join();
    }
    for (int* fd : {&signalFd_, &stopFd_}) {
        if (*fd >= 0) {
            close(*fd);
            *fd = -1;
        }
    }
}

void EndSignals::Run() {
    for (;;) {
        pollfd fds[2] = {{stopFd_, POLLIN, 0}, {signalFd_, POLLIN, 0}};
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            return;
        }
        // Looked at first, so a stop wins over signals that arrived together with it.
        if (fds[0].revents != 0) {
            return;
        }
        signalfd_siginfo info{};
        // Reads until the non-blocking descriptor is empty, since several different signals can be
        // pending at one wake-up.
        while (read(signalFd_, &info, sizeof info) == static_cast<ssize_t>(sizeof info)) {
            onSignal_(static_cast<int>(info.ssi_signo));
        }
    }
}

}  // namespace platform
