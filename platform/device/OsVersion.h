#pragma once

#include <string>

namespace platform {

// The operating system's name and version for logs and reports, in the
// fields the Windows version record has. Systems other than Windows have no
// platform identifier: it is 0 there.
struct OsVersionInfo {
    std::string name;  // "Linux"
    int platformId = 0;
    int major = 0;
    int minor = 0;
    int build = 0;
    std::string servicePack;  // the kernel's build text

    bool operator==(const OsVersionInfo&) const = default;
};

// From uname: release "6.1.0-18-amd64" gives 6, 1, 0.
OsVersionInfo GetOsVersion();

}  // namespace platform
