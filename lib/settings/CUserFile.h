#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "lib/settings/CFileHelper.h"
#include "platform/core/Clock.h"
#include "platform/core/File.h"
#include "platform/ui/Host.h"

// Block 1 of the user record: identity and ports (168 bytes).
struct UserIdentityBlock {
    int32_t UserId = 0;
    std::string UserName;
    std::string Email;
    int16_t AnalyserPort = 0;
    int16_t AddOnPort = 0;

    bool operator==(const UserIdentityBlock&) const = default;
};

// Block 3: the settings file with the set last used, and the export file
// (1048 bytes).
struct UserFilesBlock {
    int32_t SetIndex = 0;
    int32_t SetId = 0;
    std::string SetFilePath;
    std::string ExportFilePath;

    bool operator==(const UserFilesBlock&) const = default;
};

// The user file (".usr"): one user record after the header.
class CUserFile {
public:
    static constexpr int kMajor = 1;
    static constexpr int kMinor = 1;
    static constexpr size_t kBlock1Size = 168;
    static constexpr size_t kBlock2Size = 16;
    static constexpr size_t kBlock3Size = 1048;
    static constexpr size_t kBlock4Size = 532;
    static constexpr size_t kRecordSize = kBlock1Size + kBlock2Size + kBlock3Size + kBlock4Size;
    static constexpr size_t kFileSize = FileHead::kSize + kRecordSize;  // 1780
    // Text widths in UTF-16 units, the terminator included.
    static constexpr size_t kNameChars = 40;
    static constexpr size_t kEmailChars = 40;
    static constexpr size_t kPathChars = 260;
    // Status codes of a block that came back short.
    static constexpr int kStatusShortBlock1 = 1000;
    static constexpr int kStatusShortBlock3 = 1001;
    static constexpr int kStatusShortBlock2 = 1002;
    static constexpr int kStatusShortBlock4 = 1003;
    // Given to new users, who are expected to replace it.
    static constexpr const char* kPlaceholderEmail = "name@example.com";

    using Block1Bytes = std::array<uint8_t, kBlock1Size>;
    using Block3Bytes = std::array<uint8_t, kBlock3Size>;

    // Without a host nothing is shown (quiet use only).
    CUserFile();
    explicit CUserFile(platform::Host& host,
                       const platform::Clock& clock = CFileHelper::SystemClock());
    virtual ~CUserFile();

    void Clear();
    int Load(const std::string& path, int quiet);
    int DoSave(const std::string& path);
    int SetNewUserDefaults(const std::string& path);
    int SetDefaultUserDetails();
    int SetSetFile(const std::string& path, int setId, int setIndex);
    int SetExportFile(const std::string& path);
    static void GetDefaultComPorts(int& analyserPort, int& addOnPort);
    int CheckHeader(platform::File& file);
    int CheckSize(platform::File& file);

    static void WriteBlock1(const UserIdentityBlock& block, Block1Bytes& out);
    static UserIdentityBlock ReadBlock1(const Block1Bytes& in);
    static void WriteBlock3(const UserFilesBlock& block, Block3Bytes& out);
    static UserFilesBlock ReadBlock3(const Block3Bytes& in);

    int m_Status = 1;
    UserIdentityBlock m_Block1;
    std::array<int32_t, 4> m_Block2{};
    UserFilesBlock m_Block3;
    std::array<uint8_t, kBlock4Size> m_Block4{};
    FileHead m_FileHead;
    // Taken from block 3 on loading.
    std::string m_SetFile;
    std::string m_ExportFile;
    // Folder of the user file last loaded or saved, ending with '/'.
    std::string m_UserFolder;
    // For a new user: the parameters file beside the settings file, and 1
    // when it does not exist yet.
    std::string m_ParamFile;
    int m_ParamFileMissing = 0;

private:
    CFileHelper Helper(bool quiet = false) const;

    platform::Host* m_host = nullptr;
    const platform::Clock* m_clock = nullptr;
};
