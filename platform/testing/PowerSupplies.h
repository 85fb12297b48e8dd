#pragma once

// A power-supply folder as the kernel lays it out (/sys/class/power_supply):
// one folder per supply, one attribute per file.

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "platform/testing/TestFiles.h"

namespace testfiles {

// Supplies by name ("AC", "BAT0"), each its attributes ("type": "Battery").
using PowerSupplies = std::map<std::string, std::map<std::string, std::string>>;

// Writes the supplies into a new folder `name` of the scratch folder;
// returns its path.
inline std::string WriteSupplies(const ScratchFolder& scratch, const std::string& name,
                                 const PowerSupplies& supplies) {
    const std::filesystem::path root = std::filesystem::path(scratch.Path()) / name;
    std::filesystem::create_directories(root);
    for (const auto& [supply, attributes] : supplies) {
        std::filesystem::create_directories(root / supply);
        for (const auto& [attribute, value] : attributes) {
            std::ofstream(root / supply / attribute) << value << "\n";
        }
    }
    return root.string();
}

}  // namespace testfiles
