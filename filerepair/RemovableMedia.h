#pragma once

#include <string>

// Where a file's medium is. Paths have no drive letters here: the "drive" of
// a path on a removable medium (a card, a stick) is the medium's root,
// <media root>/<label>; any other path lies on the always present root "/".
namespace media {

// The folder under which removable media are mounted: $ORVANE_MEDIA_ROOT,
// else /media/<user>.
std::string DefaultMediaRoot();

// The root of the medium that path lies on, or "/".
std::string GetDriveOfPath(const std::string& path, const std::string& mediaRoot);

// True when the medium is there: its root exists as a folder.
bool IsDrivePresent(const std::string& drive);

}  // namespace media
