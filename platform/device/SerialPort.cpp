/*
 * Drives a serial line through termios, leaving all waiting to poll with a time-out the caller
 * gives. Open claims and configures the device and creates an eventfd beside it; WaitReadable and
 * Write poll both descriptors, so one Interrupt from another thread ends either wait. Close
 * releases the two together, which also ends the interrupted state, since the next Open makes a
 * fresh eventfd. On a closed port the other calls return their failure value or do nothing.
 */
#include "platform/device/SerialPort.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>

namespace platform {

namespace {

speed_t SpeedOf(int baudRate) {
    switch (baudRate) {
        case 1200:
            return B1200;
        case 2400:
            return B2400;
        case 4800:
            return B4800;
        case 19200:
            return B19200;
        case 38400:
            return B38400;
        case 57600:
            return B57600;
        case 115200:
            return B115200;
        // An unlisted rate falls back to 9600 rather than failing the open.
        default:
            return B9600;
    }
}

int OpenErrorCode(int err) {
    switch (err) {
        case ENOENT:
        case ENODEV:
        case ENXIO:
        case ENOTDIR:
        case ENOTTY:
            return SerialPort::kNoSuchPort;
        case EACCES:
        case EPERM:
        case EBUSY:
        case EWOULDBLOCK:
            return SerialPort::kAccessDenied;
        // EIO, for one, is 5 on Linux and would read as kAccessDenied, so it comes back as 31.
        default:
            // Keep other codes apart from success and the two mapped ones.
            return err == 0 || err == 1 || err == SerialPort::kNoSuchPort ||
                           err == SerialPort::kAccessDenied
                       ? SerialPort::kOtherFailure
                       : err;
    }
}

int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

// COM3 gives /dev/ttyS2 unless ORVANE_COM3 is set; a variable set to nothing counts as unset.
std::string SerialPort::DevicePath(int comPort) {
    const std::string name = "ORVANE_COM" + std::to_string(comPort);
    if (const char* value = std::getenv(name.c_str()); value != nullptr && *value != '\0') {
        return value;
    }
    return "/dev/ttyS" + std::to_string(comPort - 1);
}

int SerialPort::Open(const std::string& device, const SerialSettings& settings) {
    if (IsOpen()) {
        return kAccessDenied;
    }
    // O_NOCTTY keeps the device from becoming the process's controlling terminal, and O_NONBLOCK
    // keeps the open from waiting for a carrier.
    int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return OpenErrorCode(errno);
    }
    // No sharing: another holder of the device makes this open fail.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        ::close(fd);
        return OpenErrorCode(err == EWOULDBLOCK ? EBUSY : err);
    }
    termios tio{};
    if (::tcgetattr(fd, &tio) != 0) {
        const int err = errno;
        ::close(fd);
        return OpenErrorCode(err);
    }
    ::cfmakeraw(&tio);
    // CSIZE is a field of several bits, so it must be emptied first: CS7 ORed onto a leftover CS8
    // would still be CS8.
    tio.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS);
    switch (settings.byteSize) {
        case 5:
            tio.c_cflag |= CS5;
            break;
        case 6:
            tio.c_cflag |= CS6;
            break;
        case 7:
            tio.c_cflag |= CS7;
            break;
        default:
            tio.c_cflag |= CS8;
            break;
    }
    if (settings.parity == 1) {
        tio.c_cflag |= PARENB | PARODD;
    } else if (settings.parity == 2) {
        tio.c_cflag |= PARENB;
    }
    if (settings.stopBits != 0) {
        tio.c_cflag |= CSTOPB;
    }
    // CLOCAL ignores the carrier line, so a cable without one still works; CREAD turns the
    // receiver on.
    tio.c_cflag |= CLOCAL | CREAD;
    tio.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
    // With both at zero a read returns at once with whatever is queued.
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    ::cfsetispeed(&tio, SpeedOf(settings.baudRate));
    ::cfsetospeed(&tio, SpeedOf(settings.baudRate));
    if (::tcsetattr(fd, TCSANOW, &tio) != 0) {
        const int err = errno;
        ::close(fd);
        return OpenErrorCode(err);
    }
    const int wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wakeFd < 0) {
        const int err = errno;
        ::close(fd);
        return OpenErrorCode(err);
    }
    // The members are set only once every step has succeeded, so a failed Open leaves the port
    // closed and can be tried again.
    fd_ = fd;
    wakeFd_ = wakeFd;
    return kOpened;
}

void SerialPort::Close() {
    if (fd_ >= 0) {
        ::close(fd_);  // releases the flock too
        fd_ = -1;
    }
    if (wakeFd_ >= 0) {
        ::close(wakeFd_);
        wakeFd_ = -1;
    }
}

void SerialPort::Purge() {
    if (fd_ >= 0) {
        ::tcflush(fd_, TCIOFLUSH);
    }
}

void SerialPort::SetDtr(bool raised) {
    if (fd_ < 0) {
        return;
    }
    int bits = TIOCM_DTR;
    // A pseudo-terminal has no modem lines; that is not an error here.
    (void)::ioctl(fd_, raised ? TIOCMBIS : TIOCMBIC, &bits);
}

SerialPort::Wait SerialPort::WaitReadable(int timeoutMs) {
    if (fd_ < 0) {
        return Wait::Failed;
    }
    pollfd fds[2] = {{fd_, POLLIN, 0}, {wakeFd_, POLLIN, 0}};
    int n = 0;
    do {
        n = ::poll(fds, 2, timeoutMs);
    } while (n < 0 && errno == EINTR);
    if (n < 0) {
        return Wait::Failed;
    }
    // Checked before the input, so an interrupt wins even when bytes are queued.
    if (fds[1].revents != 0) {
        return Wait::Interrupted;
    }
    if (n == 0) {
        return Wait::TimedOut;
    }
    // Tested ahead of a hang-up, so bytes that arrived before it can still be read.
    if ((fds[0].revents & POLLIN) != 0) {
        return Wait::Ready;
    }
    return Wait::Failed;  // POLLHUP, POLLERR, POLLNVAL
}

int SerialPort::QueuedInput() const {
    if (fd_ < 0) {
        return -1;
    }
    int queued = 0;
    if (::ioctl(fd_, FIONREAD, &queued) != 0) {
        return -1;
    }
    return queued;
}

int SerialPort::Read(void* buffer, size_t maxBytes) {
    if (fd_ < 0) {
        return -1;
    }
    for (;;) {
        const ssize_t n = ::read(fd_, buffer, maxBytes);
        if (n >= 0) {
            return static_cast<int>(n);
        }
        if (errno == EINTR) {
            continue;
        }
        return errno == EAGAIN ? 0 : -1;
    }
}

bool SerialPort::Write(const void* data, size_t length, int timeoutMs) {
    if (fd_ < 0) {
        return false;
    }
    const auto* bytes = static_cast<const unsigned char*>(data);
    // One deadline covers all the partial writes: with 500 ms given and 200 spent, the next poll
    // gets 300. When Write fails, part of the data may already have gone out.
    const int64_t deadline = NowMs() + timeoutMs;
    size_t done = 0;
    while (done < length) {
        const ssize_t n = ::write(fd_, bytes + done, length - done);
        if (n > 0) {
            done += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0 && errno != EAGAIN) {
            return false;
        }
        const int64_t left = deadline - NowMs();
        // A negative time-out would make poll wait without end, so a spent deadline has to stop
        // here.
        if (left <= 0) {
            return false;
        }
        pollfd fds[2] = {{fd_, POLLOUT, 0}, {wakeFd_, POLLIN, 0}};
        const int r = ::poll(fds, 2, static_cast<int>(left));
        if (r < 0 && errno != EINTR) {
            return false;
        }
        if (fds[1].revents != 0) {
            return false;
        }
        if ((fds[0].revents & (POLLERR | POLLHUP | POLLNVAL)) != 0) {
            return false;
        }
    }
    return true;
}

void SerialPort::Interrupt() {
    if (wakeFd_ >= 0) {
        // Nothing here reads the eventfd, so its count stays above zero and each later poll sees
        // it at once.
        const uint64_t one = 1;
        (void)!::write(wakeFd_, &one, sizeof one);
    }
}

}  // namespace platform
