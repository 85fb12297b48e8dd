#pragma once

#include <iosfwd>

#include "platform/ui/Host.h"

// A host without a screen: message boxes are written to a stream and answered
// with their default button, file dialogs are cancelled. It serves until the
// web front end takes the host's place.
class CConsoleHost : public platform::Host {
public:
    explicit CConsoleHost(std::ostream& out) : out_(out) {}

    int MessageBox(const std::string& text, const std::string& caption, unsigned type) override;
    std::optional<std::string> FileDialog(const platform::FileDialogRequest& request) override;
    void Help(const std::string& helpFile, uint32_t command, uint32_t context) override;

    // The answer of a box's default button.
    static int DefaultAnswer(unsigned type);

private:
    std::ostream& out_;
};
