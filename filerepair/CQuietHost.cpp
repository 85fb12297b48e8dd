/*
 * Answers each request at once without showing anything.
 */
#include "filerepair/CQuietHost.h"

int CQuietHost::MessageBox(const std::string& /*text*/, const std::string& /*caption*/,
                           unsigned type) {
    // The mask drops icon and default-button bits, so MB_YESNO with MB_ICONQUESTION still gives
    // IDNO. Types not listed, such as MB_OKCANCEL, give IDCANCEL.
    switch (type & platform::MB_TYPEMASK) {
        case platform::MB_YESNO:
            return platform::IDNO;
        case platform::MB_ABORTRETRYIGNORE:
            return platform::IDABORT;
        case platform::MB_OK:
            return platform::IDOK;
        default:
            return platform::IDCANCEL;
    }
}

std::optional<platform::FileChoice> CQuietHost::ChooseFile(
    const platform::FileDialogRequest& /*request*/) {
    return std::nullopt;
}

void CQuietHost::Help(const std::string& /*helpFile*/, uint32_t /*command*/, uint32_t /*context*/) {
}
