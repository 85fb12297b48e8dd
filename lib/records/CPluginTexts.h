#pragma once

#include <string>

// Names of the add-on types.
class CPluginTexts {
public:
    virtual ~CPluginTexts() = default;

    std::string GetPluginName(int type, int bLong) const;
};
