#include "filerepair/SorvikExports.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "lib/settings/CFileHelper.h"
#include "platform/core/Text.h"
#include "platform/ui/Host.h"

namespace {

constexpr size_t kPathBuffer = 260;

// The library's module state: which person the calling thread's boxes go to.
// Only the UI thread calls in, so the state is per thread.
platform::Host*& CurrentHost() {
    thread_local platform::Host* host = nullptr;
    return host;
}

const char* Text(const char* s) {
    return s == nullptr ? "" : s;
}

void Show(const std::string& text, const std::string& caption, unsigned type) {
    if (platform::Host* host = CurrentHost()) {
        host->MessageBox(text, caption, type);
    }
}

// Repair is not built yet: the file is left as it is and reported as not
// repaired, so that the caller carries on without it.
int NotRepaired(const char* kind, const char* szFile) {
    Show(platform::Format("Repair of %s is not available yet.\r\n'%s'\r\nhas not been changed.",
                          kind, Text(szFile)),
         CFileHelper::kCaption, platform::MB_OK | platform::MB_ICONEXCLAMATION);
    return 0;
}

std::string MinorErrorTitle(int fileType) {
    switch (fileType) {
        case kFileTypeSettings:
            return "Settings File";
        case kFileTypeParameters:
            return "Parameters File";
        case kFileTypeTreatment:
            return "Treatment File";
        case kFileTypeResponse:
            return "Response File";
        default:
            return "Unknown Mode";
    }
}

}  // namespace

extern "C" {

int SorvikDll_FixUsrFile(const char* szFile, char* /*szNewFile*/, const char* /*szUserDir*/,
                         const char* /*szUserName*/) {
    return NotRepaired("user files", szFile);
}

int SorvikDll_FixSetFile(const char* szFile, char* /*szNewFile*/, const char* /*szUserDir*/,
                         const char* /*szUserName*/) {
    return NotRepaired("settings files", szFile);
}

int SorvikDll_FixPrmFile(const char* szFile, char* /*szNewFile*/, const char* /*szUserDir*/,
                         const char* /*szUserName*/) {
    return NotRepaired("parameters files", szFile);
}

int SorvikDll_FixRspFile(const char* szFile, char* /*szNewFile*/, const char* /*szUserDir*/,
                         const char* /*szUserName*/) {
    return NotRepaired("response files", szFile);
}

int SorvikDll_FixTrtFile(const char* szFile, char* /*szNewFile*/, const char* /*szUserDir*/,
                         const char* /*szUserName*/) {
    return NotRepaired("treatment files", szFile);
}

int SorvikDll_MinorFileError(int iFileType, int iErrorCode, char* szText,
                             const char* /*szHelpDir*/) {
    const std::string title = MinorErrorTitle(iFileType);
    const std::string status = CFileHelper::GetStatusText(iErrorCode);
    Show(status, title, platform::MB_OK | platform::MB_ICONINFORMATION);
    if (szText != nullptr) {
        const std::string text = title + "\r\n" + status;
        const size_t n = std::min(text.size(), kPathBuffer - 1);
        std::memcpy(szText, text.data(), n);
        szText[n] = '\0';
    }
    return 1;
}

int SorvikDll_FixKflFile(const char* szFile, char* /*szNewFile*/, const char* /*szUserDir*/,
                         const char* /*szUserName*/) {
    return NotRepaired("add-on module files", szFile);
}

int SorvikDll_FixHqvFile(const char* szFile, const char* /*szDefaultDir*/) {
    // A file that is not there has nothing to fix.
    if (CFileHelper::FileExists(Text(szFile), 0) == 0) {
        return 1;
    }
    return NotRepaired("the probe and chamber file", szFile);
}

void SorvikDll_UseHost(platform::Host* host) {
    CurrentHost() = host;
}
}
