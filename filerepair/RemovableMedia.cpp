/*
 * Finds which removable medium a path lies on by comparing text only, while IsDrivePresent alone
 * asks the file system, so a path can be assigned to a medium that is not mounted.
 */
#include "filerepair/RemovableMedia.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace media {

std::string DefaultMediaRoot() {
    if (const char* root = std::getenv("ORVANE_MEDIA_ROOT"); root != nullptr && *root != '\0') {
        return root;
    }
    std::string user;
    if (const passwd* pw = ::getpwuid(::getuid()); pw != nullptr && pw->pw_name != nullptr) {
        user = pw->pw_name;
    } else if (const char* name = std::getenv("USER"); name != nullptr) {
        user = name;
    }
    return user.empty() ? std::string("/media") : "/media/" + user;
}

std::string GetDriveOfPath(const std::string& path, const std::string& mediaRoot) {
    std::string root = mediaRoot;
    while (root.size() > 1 && root.back() == '/') {
        root.pop_back();
    }
    // With root /media/ann, /media/anna/x fails the slash test and /media/ann/ is too short to
    // hold a label; both give "/".
    if (root.empty() || root == "/" || path.size() <= root.size() + 1 ||
        path.compare(0, root.size(), root) != 0 || path[root.size()] != '/') {
        return "/";
    }
    const size_t labelEnd = path.find('/', root.size() + 1);
    const std::string drive = path.substr(0, labelEnd);
    // An empty label, as in /media/ann//x, leaves only the root and its slash, which counts as
    // "/".
    return drive.size() == root.size() + 1 ? std::string("/") : drive;
}

bool IsDrivePresent(const std::string& drive) {
    struct stat st {};
    return ::stat(drive.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace media
