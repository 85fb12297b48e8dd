#pragma once

#include <string>

#include "platform/ui/Window.h"

// The folder picker of the new-user dialog: a file dialog that shows only
// folders, with a dummy file name so that OK is accepted in any folder. The
// caller removes the dummy name from the returned path (GetFolder does).
class CDirectoryDialog {
public:
    explicit CDirectoryDialog(platform::Window* parent, std::string initialFolder = {});
    virtual ~CDirectoryDialog() = default;

    // IDOK with a path, or IDCANCEL.
    int DoModal();
    std::string GetPathName() const { return m_szPathName; }
    // The chosen folder: the path without the dummy file name.
    std::string GetFolder() const;

    static std::string DummyFileName();

private:
    platform::Window* m_pParent;
    std::string m_szInitialFolder;
    std::string m_szPathName;
};
