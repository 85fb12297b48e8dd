/*
 * Plays the hardware end of a serial line over a Linux pseudo-terminal: what is written to the
 * master comes out at the device path, and what the program sends there is read back from the
 * master. Both descriptors are non-blocking, so waiting happens in poll, where an eventfd beside
 * the master lets another thread cut a wait short. That eventfd outlives Close and a later Open;
 * the destructor closes it.
 */
#include "tools/analyser-sim/CPseudoTerminal.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

CPseudoTerminal::~CPseudoTerminal() {
    Close();
    if (wake_ >= 0) {
        ::close(wake_);
    }
}

bool CPseudoTerminal::Open() {
    Close();
    if (wake_ < 0) {
        wake_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        if (wake_ < 0) {
            return false;
        }
    }
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (master_ < 0) {
        return false;
    }
    char name[128] = {};
    if (::grantpt(master_) != 0 || ::unlockpt(master_) != 0 ||
        ::ptsname_r(master_, name, sizeof name) != 0) {
        Close();
        return false;
    }
    devicePath_ = name;
    device_ = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (device_ < 0) {
        Close();
        return false;
    }
    termios tio{};
    if (::tcgetattr(device_, &tio) == 0) {
        ::cfmakeraw(&tio);
        ::tcsetattr(device_, TCSANOW, &tio);
    }
    return true;
}

void CPseudoTerminal::Close() {
    if (device_ >= 0) {
        ::close(device_);
        device_ = -1;
    }
    if (master_ >= 0) {
        ::close(master_);
        master_ = -1;
    }
}

int CPseudoTerminal::Read(char* buffer, size_t size, int timeoutMs) {
    if (master_ < 0) {
        return -1;
    }
    pollfd fds[2] = {{master_, POLLIN, 0}, {wake_, POLLIN, 0}};
    const int r = ::poll(fds, 2, timeoutMs);
    // A signal that interrupts poll counts as nothing read, so the caller simply comes round
    // again.
    if (r <= 0) {
        return r == 0 || errno == EINTR ? 0 : -1;
    }
    // Reading the eventfd resets its count to zero; otherwise every later poll would return at
    // once. Several Wakes before a wait therefore merge into one.
    if (fds[1].revents & POLLIN) {
        eventfd_t count = 0;
        ::eventfd_read(wake_, &count);
    }
    if ((fds[0].revents & POLLIN) == 0) {
        return 0;
    }
    const ssize_t n = ::read(master_, buffer, size);
    if (n < 0) {
        return errno == EINTR || errno == EAGAIN ? 0 : -1;
    }
    return static_cast<int>(n);
}

bool CPseudoTerminal::WaitForWake(int timeoutMs) {
    if (wake_ < 0) {
        return false;
    }
    pollfd fds{wake_, POLLIN, 0};
    if (::poll(&fds, 1, timeoutMs) <= 0 || (fds.revents & POLLIN) == 0) {
        return false;
    }
    eventfd_t count = 0;
    ::eventfd_read(wake_, &count);
    return true;
}

void CPseudoTerminal::Wake() {
    if (wake_ >= 0) {
        ::eventfd_write(wake_, 1);
    }
}

bool CPseudoTerminal::Write(const char* data, size_t size) {
    // The terminal may take part of the data: if 4 of 10 bytes go, the next write sends 6 from
    // data + 4.
    size_t done = 0;
    while (master_ >= 0 && done < size) {
        const ssize_t n = ::write(master_, data + done, size - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            // The program is not reading: give up after a while rather than
            // hang, as a real line would simply lose the bytes.
            pollfd fds{master_, POLLOUT, 0};
            // The limit of 1000 ms applies to each wait, not to the whole call, so a slow reader
            // that keeps making room gets everything.
            if (errno != EAGAIN || ::poll(&fds, 1, 1000) <= 0) {
                return false;
            }
            continue;
        }
        done += static_cast<size_t>(n);
    }
    return done == size;
}
