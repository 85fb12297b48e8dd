#pragma once

#include <string>

#include "analysis/model/CDataStatus.h"
#include "platform/ui/Host.h"

// The report shown when a line of a data file cannot be processed.
class CLineErrorReport {
public:
    explicit CLineErrorReport(platform::Host& host) : m_host(host) {}

    void ShowMessage(const CDataStatus& status, const std::string& fileName,
                     const std::string& line, unsigned lineNumber);

    // The name of the line type as the report gives it.
    static std::string GetLineTypeName(const CDataStatus& status);
    static std::string FormatMessage(const CDataStatus& status, const std::string& fileName,
                                     const std::string& line, unsigned lineNumber);

private:
    platform::Host& m_host;
};
