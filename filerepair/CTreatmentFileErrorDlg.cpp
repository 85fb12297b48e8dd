/*
 * Supplies the treatment-file steps of the shared settings-file repair dialog. The base class
 * decides when to load or create; each override works on its own temporary CTreatmentFile, so no
 * state carries over between calls. Both creation methods set the default group and clear the
 * index table before CreateNewFile, but only RecreateDefaultFile follows with a save of its own.
 */
#include "filerepair/CTreatmentFileErrorDlg.h"

#include "filerepair/CRecreatePathDlg.h"
#include "filerepair/LoadStatus.h"
#include "lib/settings/CTreatmentFile.h"
#include "resources/SorvikStrings.h"
#include "resources/dialogs/SorvikDialogs.h"

namespace {

const CSettingsFileErrorDlg::KindTexts kTexts{
    CRecreatePathDlg::kTreatment,
    res::sorvik::kTreatmentFileLine,
    res::sorvik::kTreatmentLoadFailed,
    res::sorvik::kTreatmentCreateFailed,
    "Treatment File OK",
    "Treatment File contains Errors:\r\n\t",
    "%s\r\nReset trt File?",
    "Unable to Erase Treatment File",
    {"Treatment Files (*.trt)|*.trt||", "trt", "Save Treatment file", "Locate Treatment file"},
};

}  // namespace

CTreatmentFileErrorDlg::CTreatmentFileErrorDlg(platform::Ui& ui)
    : CSettingsFileErrorDlg(res::dialogs::TreatmentFileError(), ui, kTexts) {}

int CTreatmentFileErrorDlg::LoadFile(const std::string& path) {
    CTreatmentFile treatments(Host(), Clock());
    treatments.path = path;
    return LoadStatus(treatments.LoadOrReport(0, 0, 1, 1), treatments.status);
}

int CTreatmentFileErrorDlg::CreateDefaultFile(const std::string& path) {
    CTreatmentFile treatments(Host(), Clock());
    treatments.SetDefaultGroup(0);
    treatments.ClearIndexTable();
    return treatments.CreateNewFile(path) == 1 ? 1 : 0;
}

std::string CTreatmentFileErrorDlg::RecreateDefaultFile(const std::string& path) {
    CTreatmentFile treatments(Host(), Clock());
    treatments.SetDefaultGroup(0);
    treatments.ClearIndexTable();
    if (treatments.CreateNewFile(path) != 1) {
        return "Failed to Create Default trt file";
    }
    // DoSave is given no path, so the object's own path must be set first; CreateNewFile took it
    // as an argument.
    treatments.path = path;
    if (treatments.DoSave(1) == 0) {
        return "Failed to save trt file";
    }
    return {};
}
