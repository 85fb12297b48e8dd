#pragma once

// The exported functions of the settings-file repair library, with C
// linkage. Strings are zero-terminated 8-bit strings owned by the caller; a
// path buffer is 260 bytes, zero-filled by the caller, and written only when
// the call returns 1.

namespace platform {
class Host;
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
// Ordinal 13: an add-on module settings file.
int SorvikDll_FixKflFile(const char* szFile, char* szNewFile, const char* szUserDir,
                         const char* szUserName);
// Ordinal 14: the probe and chamber file expected in szDefaultDir. 1 when
// there is nothing to fix, 0 when it was not fixed.
int SorvikDll_FixHqvFile(const char* szFile, const char* szDefaultDir);

// The person's side of the calling thread: the boxes of the calls that
// follow are shown through host, until it is called with nullptr. Without a
// host the calls show nothing and give the same results.
void SorvikDll_UseHost(platform::Host* host);
}
