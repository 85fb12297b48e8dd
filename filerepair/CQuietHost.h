#pragma once

#include <optional>
#include <string>

#include "platform/ui/Host.h"

// The person for the file objects of a details view: every load the view
// makes is quiet, so anything a file class would show is not shown. A
// question gets its cancelling answer, a file dialog none, so that nothing
// is changed on the person's behalf.
class CQuietHost : public platform::Host {
public:
    int MessageBox(const std::string& text, const std::string& caption, unsigned type) override;
    std::optional<platform::FileChoice> ChooseFile(
        const platform::FileDialogRequest& request) override;
    void Help(const std::string& helpFile, uint32_t command, uint32_t context) override;
};
