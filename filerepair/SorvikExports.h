#pragma once

// The exported functions of the settings-file repair library, with C
// linkage. Strings are zero-terminated 8-bit strings owned by the caller; a
// path buffer is 260 bytes, zero-filled by the caller, and written only when
// the call returns 1.
//
// The calls run on the caller's user-interface thread: their dialogs and
// message boxes run in the caller's loop and are shown to the caller's
// person, given beforehand with SorvikDll_UseUi.

namespace platform {
class Ui;
}

extern "C" {

// Ordinal 1: a user file that failed to load. 1 with the path to use in
// szNewFile, 0 when it is still unusable.
int SorvikDll_FixUsrFile(const char* szFile, char* szNewFile, const char* szUserDir,
                         const char* szUserName);
// Ordinal 2: a settings file.
int SorvikDll_FixSetFile(const char* szFile, char* szNewFile, const char* szUserDir,
                         const char* szUserName);
// Ordinal 3: a parameters file.
int SorvikDll_FixPrmFile(const char* szFile, char* szNewFile, const char* szUserDir,
                         const char* szUserName);
// Ordinal 4: a response file (szUserName is not used).
int SorvikDll_FixRspFile(const char* szFile, char* szNewFile, const char* szUserDir,
                         const char* szUserName);
// Ordinal 5: a treatment file (szUserName is not used).
int SorvikDll_FixTrtFile(const char* szFile, char* szNewFile, const char* szUserDir,
                         const char* szUserName);
// Ordinal 6: explains a minor error of a file; the title and the status
// text, joined by CR LF, go into szText. Always 1.
int SorvikDll_MinorFileError(int iFileType, int iErrorCode, char* szText, const char* szHelpDir);
// Ordinal 13: an add-on module settings file. 1 only when a file was
// located, created, or (by OK) found to load.
int SorvikDll_FixKflFile(const char* szFile, char* szNewFile, const char* szUserDir,
                         const char* szUserName);
// Ordinal 14: the probe and chamber file expected in szDefaultDir. 1 when
// there is nothing to fix or it was upgraded, 0 when it was not fixed.
int SorvikDll_FixHqvFile(const char* szFile, const char* szDefaultDir);

// The calling thread's user interface for the calls that follow, until it is
// called with nullptr. Without one nothing can be asked: the fix functions
// change nothing and answer 0 (the probe and chamber file 1 when it is not
// there), and the minor file error only fills its text.
void SorvikDll_UseUi(platform::Ui* ui);

// Places for the details views (ordinals 7 to 12) follow here.
}
