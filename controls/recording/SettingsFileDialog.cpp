/*
 * Asks for a settings file to open or save through the host's file dialog, starting in a subfolder
 * of the user's directory whose name comes from the string table.
 */
#include "controls/recording/SettingsFileDialog.h"

#include "lib/settings/CFileHelper.h"
#include "resources/RecordingDialogStrings.h"

std::optional<std::string> ChooseSettingsFile(platform::Host& host, bool open,
                                              const std::string& title, const std::string& filter,
                                              const std::string& extension,
                                              const std::string& userDir) {
    platform::FileDialogRequest request;
    request.open = open;
    request.title = title;
    request.filter = filter;
    request.defaultExt = extension;
    request.initialFolder =
        CFileHelper::JoinPath(userDir, res::RecordingDialogStringTable().Get(19008));
    // The folder must exist in both modes; the other flags depend on the direction.
    request.flags = platform::OFN_HIDEREADONLY | platform::OFN_PATHMUSTEXIST |
                    (open ? platform::OFN_FILEMUSTEXIST
                          : platform::OFN_CREATEPROMPT | platform::OFN_OVERWRITEPROMPT);
    const std::optional<std::string> answer = host.FileDialog(request);
    // An empty answer counts as a cancel, so EnsureExtension is not handed an empty path.
    if (!answer || answer->empty()) {
        return std::nullopt;
    }
    return CFileHelper::EnsureExtension(*answer, extension);
}
