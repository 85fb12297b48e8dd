#pragma once

#include <sys/types.h>

#include <string>

namespace platform {

// A message bus of the test's own: Debian's dbus-daemon on a socket in a
// fresh folder, with a configuration the test writes, so that a test can play
// the system's services without touching the machine's bus. Address() is
// empty when it could not start; Error() says why (dbus-daemon missing is
// a failure, never a reason to skip: install Debian's dbus-daemon).
class PrivateBus {
public:
    PrivateBus();
    ~PrivateBus();
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    const std::string& Address() const { return address_; }
    const std::string& Error() const { return error_; }
    // An address where no bus listens.
    std::string NoBusAddress() const { return "unix:path=" + folder_ + "/no-bus"; }

private:
    std::string folder_;
    std::string address_;
    std::string error_;
    pid_t pid_ = -1;
};

}  // namespace platform
