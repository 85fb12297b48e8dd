/*
 * Supplies the parameters-file part of the shared settings-file dialog: its texts, its caption,
 * and the loading and making of files through CParamFile. Each operation works on its own
 * CParamFile, so no record is carried from one attempt to the next.
 */
#include "filerepair/CParamFileErrorDlg.h"

#include "filerepair/CRecreatePathDlg.h"
#include "filerepair/LoadStatus.h"
#include "lib/settings/CParamFile.h"
#include "platform/core/Text.h"
#include "resources/SorvikStrings.h"
#include "resources/dialogs/SorvikDialogs.h"

namespace {

// The entries are matched by position, so their order must follow the fields of KindTexts. The
// reset question has one %s, which takes a single string.
const CSettingsFileErrorDlg::KindTexts kTexts{
    CRecreatePathDlg::kParameters,
    res::sorvik::kParamFileLine,
    res::sorvik::kParamLoadFailed,
    res::sorvik::kParamCreateFailed,
    "Parameters File OK",
    "Parameters File contains Errors:\r\n\t",
    "%s\r\nReset prm File?",
    "Unable to Erase Parameters File",
    {"Parameters Files (*.prm)|*.prm||", "prm", "Save Parameters file", "Locate Parameters file"},
};

}  // namespace

CParamFileErrorDlg::CParamFileErrorDlg(platform::Ui& ui)
    : CSettingsFileErrorDlg(res::dialogs::ParamFileError(), ui, kTexts) {}

std::string CParamFileErrorDlg::Caption() const {
    return platform::Format(Str(res::sorvik::kParamCaption).c_str(), m_szUserName.c_str());
}

int CParamFileErrorDlg::LoadFile(const std::string& path) {
    CParamFile params(Host(), Clock());
    params.path = path;
    return LoadStatus(params.LoadOrDefault(0, 0, 1, 1), params.status);
}

// The default record is set before the file is made. RecreateFile alone decides the result, and
// anything but 1 from it becomes 0.
int CParamFileErrorDlg::CreateDefaultFile(const std::string& path) {
    CParamFile params(Host(), Clock());
    params.path = path;
    params.SetDefaultRecord();
    return params.RecreateFile() == 1 ? 1 : 0;
}

// Success is the empty string; otherwise the result is the message for the step that failed.
// DoSave runs only after RecreateFile has given 1.
std::string CParamFileErrorDlg::RecreateDefaultFile(const std::string& path) {
    CParamFile params(Host(), Clock());
    params.path = path;
    params.SetDefaultRecord();
    if (params.RecreateFile() != 1) {
        return "Failed to Create Default prm file";
    }
    if (params.DoSave() == 0) {
        return "Failed to save prm file";
    }
    return {};
}
