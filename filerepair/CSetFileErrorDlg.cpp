#include "filerepair/CSetFileErrorDlg.h"

#include "filerepair/CRecreatePathDlg.h"
#include "filerepair/LoadStatus.h"
#include "lib/settings/CSetFile.h"
#include "platform/core/Text.h"
#include "resources/SorvikStrings.h"
#include "resources/dialogs/SorvikDialogs.h"

namespace {

const CSettingsFileErrorDlg::KindTexts kTexts{
    CRecreatePathDlg::kSettings,
    res::sorvik::kSetFileLine,
    res::sorvik::kSetLoadFailed,
    res::sorvik::kSetCreateFailed,
    "Set File OK",
    "Set File contains Errors:\r\n\t",
    "%s\r\nReset Set File?",
    "Unable to Erase Set File",
    {"Set Files (*.set)|*.set||", "set", "Save Set file", "Locate Set file"},
};

}  // namespace

CSetFileErrorDlg::CSetFileErrorDlg(platform::Ui& ui)
    : CSettingsFileErrorDlg(res::dialogs::SetFileError(), ui, kTexts) {}

std::string CSetFileErrorDlg::Caption() const {
    return platform::Format(Str(res::sorvik::kSetCaption).c_str(), m_szUserName.c_str());
}

int CSetFileErrorDlg::LoadFile(const std::string& path) {
    CSetFile set(Host(), Clock());
    const int result = set.GetDetails(path, 0, 0, 1, 1);
    // The load answers with its status code, or 0 with the status kept.
    return LoadStatus(result, result != 0 ? result : set.m_Status);
}

int CSetFileErrorDlg::CreateDefaultFile(const std::string& path) {
    CSetFile set(Host(), Clock());
    return set.RecreateFile(path) == 1 ? 1 : 0;
}

std::string CSetFileErrorDlg::RecreateDefaultFile(const std::string& path) {
    CSetFile set(Host(), Clock());
    if (set.RecreateFile(path) != 1) {
        return "Failed to Create Default Set file";
    }
    if (set.DoSave() == 0) {
        return "Failed to save Set file";
    }
    return {};
}
