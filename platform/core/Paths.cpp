/*
 * Splits and joins paths as plain text, and asks the file system where links or existence matter.
 * SamePath and IsPathWithin compare what CanonicalPath returns, so differently spelled paths meet
 * in one form. Failures come back as false or an empty string, and no state is kept between calls.
 */
#include "platform/core/Paths.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace platform {

namespace fs = std::filesystem;

std::string PathJoin(std::string_view folder, std::string_view name) {
    if (folder.empty()) {
        return std::string(name);
    }
    std::string out(folder);
    if (out.back() != '/') {
        out.push_back('/');
    }
    // Leading slashes are dropped so that an absolute name still lands below the folder: "/a" and
    // "/b" give "/a/b".
    while (!name.empty() && name.front() == '/') {
        name.remove_prefix(1);
    }
    out += name;
    return out;
}

std::string PathParent(std::string_view path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string_view::npos) {
        return {};
    }
    // The cut below would leave "/etc" with an empty parent, which already stands for no folder
    // part.
    if (slash == 0) {
        return "/";
    }
    return std::string(path.substr(0, slash));
}

std::string PathFileName(std::string_view path) {
    const size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

bool DirectoryExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool CreateDirectories(const std::string& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    // The error code is not consulted: a folder that was already there counts as success, a plain
    // file in its place does not.
    return DirectoryExists(path);
}

std::string CanonicalPath(const std::string& path) {
    std::error_code ec;
    fs::path p = fs::weakly_canonical(fs::absolute(path, ec), ec);
    return ec ? std::string() : p.lexically_normal().string();
}

bool SamePath(const std::string& a, const std::string& b) {
    std::error_code ec;
    // Existing files are compared by identity, so links to one file match although their texts
    // differ.
    if (fs::exists(a, ec) && fs::exists(b, ec)) {
        return fs::equivalent(a, b, ec);
    }
    return CanonicalPath(a) == CanonicalPath(b);
}

bool IsPathWithin(const std::string& folder, const std::string& path) {
    const std::string base = CanonicalPath(folder);
    const std::string full = CanonicalPath(path);
    if (base.empty() || full.empty() || full.size() <= base.size()) {
        return false;
    }
    if (full.compare(0, base.size(), base) != 0) {
        return false;
    }
    // A shared prefix must end at a separator: "/a/b" holds "/a/b/c" but not "/a/bc". The root
    // already ends in one. The size check above keeps the index in range.
    return base.back() == '/' || full[base.size()] == '/';
}

bool IsSafeFileName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") {
        return false;
    }
    for (const char c : name) {
        // Without the cast, bytes from 0x80 up would be negative where char is signed, and UTF-8
        // names would be refused.
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20) {
            return false;
        }
    }
    return true;
}

std::string UserDataFolder(const char* xdgDataHome, const char* home) {
    // A relative value is to be ignored, the base directory specification says.
    if (xdgDataHome != nullptr && xdgDataHome[0] == '/') {
        return xdgDataHome;
    }
    if (home != nullptr && home[0] == '/') {
        return PathJoin(home, ".local/share");
    }
    return {};
}

std::string UserDataFolder() {
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] == '\0') {
        const passwd* user = ::getpwuid(::getuid());
        home = user != nullptr ? user->pw_dir : nullptr;
    }
    return UserDataFolder(std::getenv("XDG_DATA_HOME"), home);
}

std::string ExecutableFolder() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.parent_path().string();
}

}  // namespace platform
