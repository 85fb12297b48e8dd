// The calls into the analysis library: recalculation and export from the
// File menu, and the quick check of a data file that the recording control
// and the soil chamber ask for before they record into it.
#include "app/CMainDlg.h"
#include "lib/settings/CFileHelper.h"
#include "platform/ui/UiForCall.h"

namespace {

// Hands recalculation, export and quick check to functions of the loaded library. Each path
// returns early if its function is not there, gives the library local copies of the strings, and
// holds a UiForCall scope for the length of the call alone. Recalculation and export then store
// the file name if it changed; both quick check events go through RunQuickCheck, which copies its
// results back to the caller.
constexpr int kFileChangedNone = 1000;

}  // namespace

std::string CMainDlg::RecordingHelpFile() const {
    return CFileHelper::JoinPath(appFolder, "Help/Recording.hlp");
}

void CMainDlg::OnRecalculateCommand() {
    if (!OfflineOnly("Recalculation") || !tabrix.DoRecalculation) {
        return;
    }
    std::string name = mendraCtrl.GetSzExportFile();
    // The library may rewrite the name through the pointer, so the old one is kept and the control
    // is set only on a real change.
    const std::string before = name;
    {
        platform::UiForCall scope(tabrix.UseUi, GetUi());
        tabrix.DoRecalculation(mendraCtrl.GetSzUserDir().c_str(), &name,
                               RecordingHelpFile().c_str());
    }
    if (name != before) {
        mendraCtrl.SetSzExportFile(name);
    }
}

void CMainDlg::OnExportCommand() {
    if (!tabrix.DoExport) {
        return;
    }
    std::string name = mendraCtrl.GetSzExportFile();
    const std::string before = name;
    {
        platform::UiForCall scope(tabrix.UseUi, GetUi());
        tabrix.DoExport(mendraCtrl.GetSzUserDir().c_str(), &name, RecordingHelpFile().c_str(),
                        soilChamberMode != 0 ? kFileTypeClosedSystem : kFileTypeDataFile, "");
    }
    if (name != before) {
        mendraCtrl.SetSzExportFile(name);
    }
}

void CMainDlg::RunQuickCheck(int16_t iFileType, std::string& szTabrixName, int32_t& iResult,
                             int32_t& iFileChanged, int16_t iEditorType, int16_t iEditorSpecific) {
    // Without the library function the caller's three in-out arguments stay exactly as they were
    // passed.
    if (!tabrix.DoQuickCheck) {
        return;
    }
    int result = 0;
    // Preset, so a call that leaves this untouched reports 1000 together with result 0.
    int changed = kFileChangedNone;
    // Passed as the library expects it; what comes back is not kept.
    std::string exportName = mendraCtrl.GetSzExportFile();
    std::string file = szTabrixName;
    {
        platform::UiForCall scope(tabrix.UseUi, GetUi());
        tabrix.DoQuickCheck(&exportName, RecordingHelpFile().c_str(), iFileType, &file, &result,
                            &changed, iEditorType, iEditorSpecific);
    }
    iResult = result;
    iFileChanged = changed;
    // Written back even when unchanged, as the library may have put another name in the copy.
    szTabrixName = file;
}

void CMainDlg::OnRecordingGetQuickCheck(int16_t iFileType, std::string& szTabrixName,
                                        int32_t& iResult, int32_t& iFileChanged,
                                        int16_t iEditorType, int16_t iEditorSpecific) {
    RunQuickCheck(iFileType, szTabrixName, iResult, iFileChanged, iEditorType, iEditorSpecific);
}

void CMainDlg::OnBrevikGetQuickCheck(int16_t iFileType, std::string& szTabrixName, int32_t& iResult,
                                     int32_t& iFileChanged, int16_t iEditorType,
                                     int16_t iEditorSpecific) {
    RunQuickCheck(iFileType, szTabrixName, iResult, iFileChanged, iEditorType, iEditorSpecific);
}
