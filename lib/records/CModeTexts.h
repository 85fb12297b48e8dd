#pragma once

#include <string>

// Display names of the analyser's instrument modes.
class CModeTexts {
public:
    virtual ~CModeTexts() = default;

    std::string GetModeText(int mode) const;
};
