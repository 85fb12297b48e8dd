/*
 * Fills the version record from uname, or just the name "Unknown" when that fails.
 */
#include "platform/device/OsVersion.h"

#include <sys/utsname.h>

#include <cstdio>

namespace platform {

OsVersionInfo GetOsVersion() {
    OsVersionInfo info;
    utsname u{};
    if (uname(&u) != 0) {
        info.name = "Unknown";
        return info;
    }
    info.name = u.sysname;
    info.servicePack = u.version;
    // A mismatch ends the parsing: "6.1-rc2" leaves build at 0.
    std::sscanf(u.release, "%d.%d.%d", &info.major, &info.minor, &info.build);
    return info;
}

}  // namespace platform
