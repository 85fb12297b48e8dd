#pragma once

#include <string>

#include "controls/users/IMendraFileRepair.h"
#include "platform/ui/Host.h"

// Stands in for the repair library while it is not part of the build: a file
// that failed to load is reported as not repairable and never as repaired.
class CUnrepairableFiles : public IMendraFileRepair {
public:
    explicit CUnrepairableFiles(platform::Host& host) : m_host(host) {}

    int FixFile(int fileType, const std::string& path, std::string& newPath,
                const std::string& userDir, const std::string& userName) override;
    int MinorFileError(int fileType, int error, std::string& text) override;
    void ShowPrmDetails(const std::string& prmFile, const ParamSet& set,
                        const std::string& appFolder) override;
    void ShowUsrDetails(const std::string& usrFile, const std::string& appFolder) override;
    void ShowSetDetails(const std::string& setFile, std::span<const uint8_t> record,
                        std::span<const uint8_t> graph, std::span<const uint8_t> ranges,
                        const std::string& appFolder) override;

private:
    // Says that the details of the file cannot be shown.
    void NoDetails(const std::string& file);

    platform::Host& m_host;
};
