#pragma once

#include <string>

#include "platform/ui/Dialog.h"

// The About box of the fluorescence module: the module's firmware while one
// is connected, else that none is.
class CAboutKflDlg : public platform::Dialog {
public:
    explicit CAboutKflDlg(platform::Window* parent);

    // What the box shows; the caller replaces it with the firmware text.
    std::string m_szText = "No KFL Module connected";
    const std::string& GetShownText() const { return m_szShown; }

protected:
    bool OnInitDialog() override;

private:
    std::string m_szShown;
};
