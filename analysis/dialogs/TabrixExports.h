#pragma once

#include <memory>
#include <string>

// The exported functions of the analysis library, with C linkage. Texts are
// zero-terminated 8-bit strings owned by the caller; the string objects are
// the caller's too, and the library assigns their new text in place (caller
// and library share one C++ runtime).

class CRecordFileReader;
namespace platform {
class Ui;
}

extern "C" {

// Ordinal 1: the recalculation of a data file. strOptionsFile receives the
// processing options file in use when the dialog closes.
void TabrixDll_DoRecalculation(const char* szUserDir, std::string* strOptionsFile,
                               const char* szHelpFile);
// Ordinal 2: the export of a data file, dump, recalculated or closed-system
// file (iFileType), opening szInitialFile at once when it exists.
void TabrixDll_DoExport(const char* szUserDir, std::string* strOptionsFile, const char* szHelpFile,
                        int iFileType, const char* szInitialFile);
// Ordinal 3: the quick check of a data file before it is recorded into,
// exported or recalculated. The first argument is not read. strFileName
// receives the file to use from now on, iResult and iFileChanged the check's
// result and changed codes; without a user interface (TabrixDll_UseUi) the
// caller's preset values stay.
void TabrixDll_DoQuickCheck(std::string* strNotRead, const char* szHelpFile, int iFileType,
                            std::string* strFileName, int* iResult, int* iFileChanged,
                            int iEditorType, int iEditorSpecific);

// The calling thread's user interface: the calls that follow show their
// dialogs in it, modal over its innermost modal window, until it is called
// with nullptr.
void TabrixDll_UseUi(platform::Ui* ui);
}

namespace tabrix {

// TabrixDll_DoExport of the file a recalculation has just written, with the
// model built of it while it was written (CRecalRun::TakeWrittenModel, may
// be null): the dialog takes that model instead of loading the file again
// when the file it opens is that very file, unchanged.
void DoExportOfWritten(const char* szUserDir, std::string* strOptionsFile, const char* szHelpFile,
                       int iFileType, const char* szInitialFile,
                       std::shared_ptr<CRecordFileReader> built);

}  // namespace tabrix
