#include "filerepair/CSetFileErrorDlg.h"

#include "filerepair/CRecreatePathDlg.h"
#include "filerepair/LoadStatus.h"
#include "lib/settings/CFileHelper.h"
#include "lib/settings/CParamFile.h"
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

// A default set links no parameters, and a login cannot go on without them:
// it is linked to the parameters file that goes with the settings file (its
// name with ".prm", beside it), as a new user's files are made. 1 when a
// link was made.
int CSetFileErrorDlg::LinkParameters(CSetFile& set) const {
    for (const std::string& settings : {set.m_Path, m_szFile}) {
        if (settings.empty()) {
            continue;
        }
        const std::string path = CFileHelper::ReplaceExtension(settings, "set", "prm");
        if (path == settings || CFileHelper::FileExists(path, 0) != 1) {
            continue;
        }
        CParamFile params(Host(), Clock());
        params.path = path;
        if (params.LoadOrDefault(0, 0, 1, 1) == 1) {
            set.m_Set.Params = {params.current.index, params.current.id, path};
            return 1;
        }
    }
    return 0;
}

int CSetFileErrorDlg::CreateDefaultFile(const std::string& path) {
    CSetFile set(Host(), Clock());
    if (set.RecreateFile(path) != 1) {
        return 0;
    }
    if (LinkParameters(set) == 1 && set.DoSave() != 1) {
        return 0;
    }
    return 1;
}

std::string CSetFileErrorDlg::RecreateDefaultFile(const std::string& path) {
    CSetFile set(Host(), Clock());
    if (set.RecreateFile(path) != 1) {
        return "Failed to Create Default Set file";
    }
    LinkParameters(set);
    if (set.DoSave() == 0) {
        return "Failed to save Set file";
    }
    return {};
}
