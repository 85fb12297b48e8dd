/*
 * Sends file repair and the detail views either to the loaded repair exports or to a built-in
 * fallback. The two repair calls choose by whether the exports are loaded, while the three views
 * try the exports first and use the fallback when that reports failure.
 */
#include "controls/users/CMendraFileRepair.h"

#include "lib/settings/CParamFile.h"

// m_fallback is built from m_host, and members are initialised in the order of their declaration,
// so the class must declare m_host first.
CMendraFileRepair::CMendraFileRepair(platform::Ui& ui, std::function<std::string()> appFolder,
                                     SorvikRepairExports exports)
    : m_ui(ui),
      m_host(ui.GetHost()),
      m_appFolder(std::move(appFolder)),
      m_exports(std::move(exports)),
      m_fallback(m_host) {}

// Built anew for each call, so the folder function is asked each time and a changed folder is
// picked up. Without such a function the folder is empty.
CFileRepairer CMendraFileRepair::Repairer() const {
    return CFileRepairer(m_ui, m_appFolder ? m_appFolder() : std::string(), 0, m_exports);
}

// The choice is made beforehand, so a failure code from the exports reaches the caller and is not
// tried again with the fallback.
int CMendraFileRepair::FixFile(int fileType, const std::string& path, std::string& newPath,
                               const std::string& userDir, const std::string& userName) {
    if (!m_exports.IsLoaded()) {
        return m_fallback.FixFile(fileType, path, newPath, userDir, userName);
    }
    return Repairer().FixFile(fileType, path, newPath, userDir, userName);
}

int CMendraFileRepair::MinorFileError(int fileType, int error, std::string& text) {
    if (!m_exports.IsLoaded()) {
        return m_fallback.MinorFileError(fileType, error, text);
    }
    return Repairer().MinorFileError(fileType, error, text);
}

void CMendraFileRepair::ShowPrmDetails(const std::string& prmFile, const ParamSet& set,
                                       const std::string& appFolder) {
    const std::string bytes = set.ToBytes();
    if (!Repairer().ShowPrmDetails(prmFile, CFileRepairer::AsRecord(bytes), appFolder)) {
        m_fallback.ShowPrmDetails(prmFile, set, appFolder);
    }
}

void CMendraFileRepair::ShowUsrDetails(const std::string& usrFile, const std::string& appFolder) {
    if (!Repairer().ShowUsrDetails(usrFile, appFolder)) {
        m_fallback.ShowUsrDetails(usrFile, appFolder);
    }
}

void CMendraFileRepair::ShowSetDetails(const std::string& setFile, std::span<const uint8_t> record,
                                       std::span<const uint8_t> graph,
                                       std::span<const uint8_t> ranges,
                                       const std::string& appFolder) {
    if (!Repairer().ShowSetDetails(setFile, record, graph, ranges, appFolder)) {
        m_fallback.ShowSetDetails(setFile, record, graph, ranges, appFolder);
    }
}
