#pragma once

#include <functional>
#include <string>

#include "controls/users/CUnrepairableFiles.h"
#include "controls/users/IMendraFileRepair.h"
#include "lib/records/CFileRepairer.h"

// The users control's way to the repair library: files that failed to load
// go through the file-repair dispatcher when the library can be loaded, and
// are reported as not repairable when it cannot; the details views are the
// library's too, and cannot be shown without it.
class CMendraFileRepair : public IMendraFileRepair {
public:
    // appFolder gives the application folder at the time of each call: the
    // minor-error help lies below it. The repairs run on ui.
    CMendraFileRepair(platform::Ui& ui, std::function<std::string()> appFolder,
                      SorvikRepairExports exports = SorvikRepairExports::Load());

    int FixFile(int fileType, const std::string& path, std::string& newPath,
                const std::string& userDir, const std::string& userName) override;
    int MinorFileError(int fileType, int error, std::string& text) override;
    void ShowPrmDetails(const std::string& prmFile, const ParamSet& set,
                        const std::string& appFolder) override;
    void ShowUsrDetails(const std::string& usrFile, const std::string& appFolder) override;
    void ShowSetDetails(const std::string& setFile, std::span<const uint8_t> record,
                        std::span<const uint8_t> graph, std::span<const uint8_t> ranges,
                        const std::string& appFolder) override;

    bool IsLibraryLoaded() const { return m_exports.IsLoaded(); }

private:
    CFileRepairer Repairer() const;

    platform::Ui& m_ui;
    platform::Host& m_host;
    std::function<std::string()> m_appFolder;
    SorvikRepairExports m_exports;
    CUnrepairableFiles m_fallback;
};
