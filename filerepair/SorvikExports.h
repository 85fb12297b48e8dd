#pragma once

#include <cstdint>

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

// The details views: each shows its file and the files it refers to as a
// read-only tree in a modal dialog and returns when the person closes it.
// Records are the caller's bytes as the files store them, read only during
// the call; null records show nothing of the caller's. Without a user
// interface (SorvikDll_UseUi) nothing is shown.
//
// Ordinal 7: a treatment file, with the current group's 220-byte head and
// its 2140 bytes of items.
void SorvikDll_ShowTrtDetails(const char* szFile, const uint8_t* pHead, const uint8_t* pItems);
// Ordinal 8: a response file, with the current 932-byte response.
void SorvikDll_ShowRspDetails(const char* szFile, const uint8_t* pResponse);
// Ordinal 9: a batch-response file, with the batch response as 16,096
// bytes (head, ten levels, the current level index) and the current level.
void SorvikDll_ShowRsbDetails(const char* szFile, const uint8_t* pBatchResponse,
                              const uint8_t* pLevel);
// Ordinal 10: a parameters file, with the current 1104-byte set; szAppDir
// holds the probe and chamber file.
void SorvikDll_ShowPrmDetails(const char* szFile, const uint8_t* pParamSet, const char* szAppDir);
// Ordinal 11: a settings file, with the current set's three blocks (only
// the 2848-byte main block is shown).
void SorvikDll_ShowSetDetails(const char* szFile, const uint8_t* pSetMain,
                              const uint8_t* pSetBlock2, const uint8_t* pSetBlock3,
                              const char* szAppDir);
// Ordinal 12: a user file and its whole setup.
void SorvikDll_ShowUsrDetails(const char* szFile, const char* szAppDir);
}
