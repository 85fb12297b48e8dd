#pragma once

#include <cstdint>
#include <string>

struct Response;
struct TreatmentGroup;

// The settings-file repair library as the recording control's editors use
// it. New paths come back as strings instead of the library's 260-byte
// buffers.
class ISettingsRepair {
public:
    virtual ~ISettingsRepair() = default;

    // 1 with the path of the file to use, else 0.
    virtual int FixRspFile(const std::string& path, std::string& newPath,
                           const std::string& userDir, const std::string& userName) = 0;
    virtual int FixTrtFile(const std::string& path, std::string& newPath,
                           const std::string& userDir, const std::string& userName) = 0;
    // Shows the explanation of a minor file error; 1.
    virtual int MinorFileError(int fileType, int status, std::string& text,
                               const std::string& folder) = 0;
    // Detail views. The batch block is the head block, the ten level blocks
    // and the current level index (16,096 bytes).
    virtual void ShowRsbDetails(const std::string& path, const std::string& block,
                                int currentLevel) = 0;
    virtual void ShowRspDetails(const std::string& path, const Response& response) = 0;
    virtual void ShowTrtDetails(const std::string& path, const TreatmentGroup& group) = 0;
};
