/*
 * Serves the recording control's repair and details requests by building a CFileRepairer for each
 * one and calling it once. The fix and error calls return the repairer's result unchanged; the
 * details calls turn a false result into a message box naming the file. What lasts between
 * requests is the user interface reference and the library exports.
 */
#include "app/CRecordingSettingsRepair.h"

#include "lib/settings/CResponseFile.h"
#include "lib/settings/CTreatmentFile.h"
#include "platform/core/Text.h"

// ui is kept by reference and has to outlive this object.
CRecordingSettingsRepair::CRecordingSettingsRepair(platform::Ui& ui, SorvikRepairExports exports)
    : m_ui(ui), m_exports(std::move(exports)) {}

CFileRepairer CRecordingSettingsRepair::Repairer(const std::string& helpFolder) const {
    return CFileRepairer(m_ui, helpFolder, 1, m_exports);
}

int CRecordingSettingsRepair::FixRspFile(const std::string& path, std::string& newPath,
                                         const std::string& userDir, const std::string& userName) {
    return Repairer({}).FixFile(kFileTypeResponse, path, newPath, userDir, userName);
}

int CRecordingSettingsRepair::FixTrtFile(const std::string& path, std::string& newPath,
                                         const std::string& userDir, const std::string& userName) {
    return Repairer({}).FixFile(kFileTypeTreatment, path, newPath, userDir, userName);
}

int CRecordingSettingsRepair::MinorFileError(int fileType, int status, std::string& text,
                                             const std::string& folder) {
    return Repairer(folder).MinorFileError(fileType, status, text);
}

void CRecordingSettingsRepair::NoDetails(const std::string& path) {
    m_ui.GetHost().MessageBox(
        platform::Format("The details of\r\n'%s'\r\ncannot be shown.", path.c_str()),
        m_ui.AppTitle(), platform::MB_OK | platform::MB_ICONINFORMATION);
}

void CRecordingSettingsRepair::ShowRsbDetails(const std::string& path, const std::string& block,
                                              int currentLevel) {
    if (!Repairer({}).ShowRsbDetails(path, CFileRepairer::AsRecord(block), currentLevel)) {
        NoDetails(path);
    }
}

void CRecordingSettingsRepair::ShowRspDetails(const std::string& path, const Response& response) {
    // The temporary from ToBytes lives until the whole call has returned, so the record made from
    // it stays valid throughout.
    if (!Repairer({}).ShowRspDetails(path, CFileRepairer::AsRecord(response.ToBytes()))) {
        NoDetails(path);
    }
}

void CRecordingSettingsRepair::ShowTrtDetails(const std::string& path,
                                              const TreatmentGroup& group) {
    // A named local, because the spans below point into it and own nothing.
    const std::string bytes = group.ToBytes();
    const std::span<const uint8_t> all = CFileRepairer::AsRecord(bytes);
    // Cuts the record in two at kHeadSize. Both calls need at least that many bytes; with exactly
    // that many the second part is empty.
    if (!Repairer({}).ShowTrtDetails(path, all.first(TreatmentGroup::kHeadSize),
                                     all.subspan(TreatmentGroup::kHeadSize))) {
        NoDetails(path);
    }
}
