/*
 * Stands in for dialogs on a console: it writes each request to out_ and answers at once, without
 * waiting for input.
 */
#include "app/CConsoleHost.h"

#include <ostream>

// Picks the button the message box would have as its default: MB_YESNO with MB_DEFBUTTON2 gives
// row 4, column 1, so IDNO.
int CConsoleHost::DefaultAnswer(unsigned type) {
    using namespace platform;
    int button = 0;
    if ((type & MB_DEFBUTTON3) == MB_DEFBUTTON3) {
        button = 2;
    } else if ((type & MB_DEFBUTTON2) == MB_DEFBUTTON2) {
        button = 1;
    }
    // Rows are indexed by the MB_ type value, so their order must stay. Kinds with fewer than
    // three buttons repeat the last one to fill the row.
    static const int kButtons[][3] = {
        {IDOK, IDOK, IDOK},             // MB_OK
        {IDOK, IDCANCEL, IDCANCEL},     // MB_OKCANCEL
        {IDABORT, IDRETRY, IDIGNORE},   // MB_ABORTRETRYIGNORE
        {IDYES, IDNO, IDCANCEL},        // MB_YESNOCANCEL
        {IDYES, IDNO, IDNO},            // MB_YESNO
        {IDRETRY, IDCANCEL, IDCANCEL},  // MB_RETRYCANCEL
    };
    const unsigned kind = type & MB_TYPEMASK;
    if (kind >= sizeof(kButtons) / sizeof(kButtons[0])) {
        return IDOK;
    }
    return kButtons[kind][button];
}

int CConsoleHost::MessageBox(const std::string& text, const std::string& caption, unsigned type) {
    const int answer = DefaultAnswer(type);
    out_ << "[" << caption << "] " << text << " -> " << answer << '\n';
    return answer;
}

std::optional<std::string> CConsoleHost::FileDialog(const platform::FileDialogRequest& request) {
    out_ << "[file dialog] " << request.title << " -> cancelled\n";
    return std::nullopt;
}

void CConsoleHost::Help(const std::string& helpFile, uint32_t /*command*/, uint32_t context) {
    out_ << "[help] " << helpFile << " #" << context << '\n';
}
