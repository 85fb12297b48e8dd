#pragma once

#include <string>

// Model names of the analyser's instrument type codes.
class CInstrumentTypeTexts {
public:
    virtual ~CInstrumentTypeTexts() = default;

    std::string GetTypeName(int typeCode) const;
};
