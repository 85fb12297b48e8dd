#pragma once

#include <string>
#include <string_view>

namespace platform {

// Paths use '/' where the original used the backslash; there are no drives.
std::string PathJoin(std::string_view folder, std::string_view name);
// The folder part without the trailing '/'; empty when there is none.
std::string PathParent(std::string_view path);
std::string PathFileName(std::string_view path);

bool DirectoryExists(const std::string& path);
// Creates the folder and its parents; true when it exists afterwards.
bool CreateDirectories(const std::string& path);
// The absolute, normalised path (symbolic links resolved for the part that
// exists); empty on failure.
std::string CanonicalPath(const std::string& path);
// True when both name the same file or folder.
bool SamePath(const std::string& a, const std::string& b);
// True when path lies inside folder (after normalising both).
bool IsPathWithin(const std::string& folder, const std::string& path);
// A single name that cannot leave its folder: not empty, not "." or "..",
// no '/', '\\' or control characters.
bool IsSafeFileName(std::string_view name);

// The folder holding the running executable; empty when unknown.
std::string ExecutableFolder();

// Where a user's programs keep their data: $XDG_DATA_HOME when it is an
// absolute path, else $HOME/.local/share; empty when neither is known. The
// first form takes the two variables' values (nullptr: not set).
std::string UserDataFolder(const char* xdgDataHome, const char* home);
std::string UserDataFolder();

}  // namespace platform
