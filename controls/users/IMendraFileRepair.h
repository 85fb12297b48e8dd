#pragma once

#include <cstdint>
#include <span>
#include <string>

struct ParamSet;

// What the users control asks of the settings-file repair library: repair of
// a file that failed to load, the report of a minor file error, and the
// details view of a parameter set. New paths come back as strings instead of
// the library's 260-byte buffers.
class IMendraFileRepair {
public:
    virtual ~IMendraFileRepair() = default;

    // 1 with the full path of the file to use in newPath; 0 (newPath empty)
    // when the file is still unusable.
    virtual int FixFile(int fileType, const std::string& path, std::string& newPath,
                        const std::string& userDir, const std::string& userName) = 0;
    // Explains a minor error of a file type; 1 with the text shown, 0 for a
    // type that has no such report.
    virtual int MinorFileError(int fileType, int error, std::string& text) = 0;
    // Shows one parameter set modally; returns when it is closed.
    virtual void ShowPrmDetails(const std::string& prmFile, const ParamSet& set,
                                const std::string& appFolder) = 0;
    // Shows the details of a user file modally; returns when it is closed.
    virtual void ShowUsrDetails(const std::string& usrFile, const std::string& appFolder) {
        (void)usrFile;
        (void)appFolder;
    }
    // Shows one set of a settings file (its 2848-byte record, graph and range
    // blocks) modally; returns when it is closed.
    virtual void ShowSetDetails(const std::string& setFile, std::span<const uint8_t> record,
                                std::span<const uint8_t> graph, std::span<const uint8_t> ranges,
                                const std::string& appFolder) {
        (void)setFile;
        (void)record;
        (void)graph;
        (void)ranges;
        (void)appFolder;
    }
};
