/*
 * Fills in the response-file side of the shared settings-file repair dialog. The base class drives
 * the buttons and prompts; the overrides here each build a short-lived CResponseFile on the
 * dialog's host and clock, point it at the path and return what the base expects: a load status, 1
 * or 0, or an error text.
 */
#include "filerepair/CResponseFileErrorDlg.h"

#include "filerepair/CRecreatePathDlg.h"
#include "filerepair/LoadStatus.h"
#include "lib/settings/CResponseFile.h"
#include "resources/SorvikStrings.h"
#include "resources/dialogs/SorvikDialogs.h"

namespace {

const CSettingsFileErrorDlg::KindTexts kTexts{
    CRecreatePathDlg::kResponse,
    res::sorvik::kResponseFileLine,
    res::sorvik::kResponseLoadFailed,
    res::sorvik::kResponseCreateFailed,
    "Rsp File OK",
    "Response File contains Errors:\r\n\t",
    "%s\r\nReset Response File?",
    "Unable to Erase Response File",
    {"Response Files (*.rsp)|*.rsp||", "rsp", "Save Response file", "Locate Response file"},
};

}  // namespace

CResponseFileErrorDlg::CResponseFileErrorDlg(platform::Ui& ui)
    : CSettingsFileErrorDlg(res::dialogs::ResponseFileError(), ui, kTexts) {}

int CResponseFileErrorDlg::LoadFile(const std::string& path) {
    CResponseFile responses(Host(), Clock());
    responses.path = path;
    return LoadStatus(responses.LoadAndCheck(0, 0, 1, 1), responses.status);
}

int CResponseFileErrorDlg::CreateDefaultFile(const std::string& path) {
    CResponseFile responses(Host(), Clock());
    responses.path = path;
    return responses.RecreateFile(0) == 1 ? 1 : 0;
}

// Builds on CreateDefaultFile, with no save step of its own. The empty text at the end is what
// lets OnRecreate go on to EndWith.
std::string CResponseFileErrorDlg::RecreateDefaultFile(const std::string& path) {
    if (CreateDefaultFile(path) != 1) {
        return "Failed to Create Default Response file";
    }
    return {};
}
