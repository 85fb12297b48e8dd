#pragma once

#include <optional>
#include <string>

#include "platform/ui/Host.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Window.h"

// Nobody in front of the screen: every message box is answered with OK, and
// every dialog is answered as Enter would answer it, with its default button.
class NoPersonHost : public platform::Host {
public:
    int MessageBox(const std::string&, const std::string&, unsigned) override {
        return platform::IDOK;
    }
    std::optional<platform::FileChoice> ChooseFile(const platform::FileDialogRequest&) override {
        return std::nullopt;
    }
    void Help(const std::string&, uint32_t, uint32_t) override {}
    void DialogShown(platform::Window& dialog) override {
        const auto id =
            platform::LoWord(static_cast<uintptr_t>(dialog.SendMessage(platform::DM_GETDEFID)));
        dialog.PostMessage(platform::WM_COMMAND, platform::MakeWParam(id, platform::BN_CLICKED), 0);
    }
};
