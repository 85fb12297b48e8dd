#pragma once

#include <optional>
#include <string>

#include "platform/ui/Host.h"

// The open or save dialog of the recording editors, on the user's
// "Settings" folder: opening wants an existing file, saving prompts before
// creating or replacing one. The chosen path has the extension added when
// it lacks it; nothing when the user cancels.
std::optional<std::string> ChooseSettingsFile(platform::Host& host, bool open,
                                              const std::string& title, const std::string& filter,
                                              const std::string& extension,
                                              const std::string& userDir);
