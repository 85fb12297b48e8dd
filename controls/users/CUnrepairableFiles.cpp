/*
 * Answers repair requests with a message box and a result that claims no repair. No method opens
 * or changes the file; its path serves only as text in the message.
 */
#include "controls/users/CUnrepairableFiles.h"

#include "lib/settings/CFileHelper.h"
#include "platform/core/Text.h"

int CUnrepairableFiles::FixFile(int /*fileType*/, const std::string& path, std::string& newPath,
                                const std::string& /*userDir*/, const std::string& /*userName*/) {
    // Cleared so that a path left over from an earlier call cannot be taken for a repaired file;
    // the 0 returned goes with it.
    newPath.clear();
    m_host.MessageBox(platform::Format("The file\r\n'%s'\r\ncould not be loaded and cannot be "
                                       "repaired here.\r\nIt has not been changed.",
                                       path.c_str()),
                      CFileHelper::kCaption, platform::MB_OK | platform::MB_ICONEXCLAMATION);
    return 0;
}

int CUnrepairableFiles::MinorFileError(int fileType, int error, std::string& text) {
    text.clear();
    // Only these file types get a message. Type 2000 fills text with the status text of the error,
    // shows it and gives 1; a type not listed, such as 2001, gives 0 with an empty text and no
    // box.
    switch (fileType) {
        case 2000:
        case 3000:
        case 4000:
        case 5000:
        case 13000:
            break;
        default:
            return 0;
    }
    text = CFileHelper::GetStatusText(error);
    m_host.MessageBox(text, CFileHelper::kCaption, platform::MB_OK | platform::MB_ICONEXCLAMATION);
    return 1;
}

// The three details methods end here and differ only in the file they name.
void CUnrepairableFiles::NoDetails(const std::string& file) {
    m_host.MessageBox(platform::Format("The details of\r\n'%s'\r\ncannot be shown.", file.c_str()),
                      CFileHelper::kCaption, platform::MB_OK | platform::MB_ICONINFORMATION);
}

void CUnrepairableFiles::ShowPrmDetails(const std::string& prmFile, const ParamSet& /*set*/,
                                        const std::string& /*appFolder*/) {
    NoDetails(prmFile);
}

void CUnrepairableFiles::ShowUsrDetails(const std::string& usrFile,
                                        const std::string& /*appFolder*/) {
    NoDetails(usrFile);
}

void CUnrepairableFiles::ShowSetDetails(const std::string& setFile, std::span<const uint8_t>,
                                        std::span<const uint8_t>, std::span<const uint8_t>,
                                        const std::string& /*appFolder*/) {
    NoDetails(setFile);
}
