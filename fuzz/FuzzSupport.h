#pragma once

// What the fuzz targets share: a person who answers at once, and the input
// written to a file of this process for the code that reads files by path.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <optional>
#include <string>

#include "platform/ui/Dialog.h"
#include "platform/ui/Host.h"

namespace fuzz {

// Answers every box with its first button, cancels every file dialog and
// closes every dialog as soon as it is shown: nothing waits for a person.
class QuietHost : public platform::Host {
public:
    int MessageBox(const std::string&, const std::string&, unsigned type) override {
        switch (type & 0xF) {
            case platform::MB_OKCANCEL:
            case platform::MB_OK:
                return platform::IDOK;
            case platform::MB_ABORTRETRYIGNORE:
                return platform::IDABORT;
            case platform::MB_YESNOCANCEL:
            case platform::MB_YESNO:
                return platform::IDYES;
            default:
                return platform::IDCANCEL;
        }
    }
    std::optional<platform::FileChoice> ChooseFile(const platform::FileDialogRequest&) override {
        return std::nullopt;
    }
    void Help(const std::string&, uint32_t, uint32_t) override {}
    void DialogShown(platform::Window& dialog) override {
        if (auto* d = dynamic_cast<platform::Dialog*>(&dialog)) {
            d->EndDialog(platform::IDCANCEL);
        }
    }
};

// Writes the input to a file for the code that reads files by path.
inline void WriteFile(const std::string& path, const uint8_t* data, size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// A file of this process that holds the input, written over for each one.
inline std::string WriteInput(const std::string& name, const uint8_t* data, size_t size) {
    const std::string path = "/tmp/orvane-fuzz-" + std::to_string(::getpid()) + "-" + name;
    WriteFile(path, data, size);
    return path;
}

}  // namespace fuzz
