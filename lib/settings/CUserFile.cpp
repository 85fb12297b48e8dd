/*
 * Loads and saves the user file, a 16-byte header followed by four fixed blocks, and fills in the
 * values of a new user. Load checks the path, header and size before it reads the blocks in file
 * order into the members. DoSave creates the file if it is missing, takes the header through
 * CheckHeader, builds the complete image in memory and then replaces the file. Both return 1 on
 * success, or 0 with the reason in m_Status. The static block functions convert between structs
 * and bytes, and each pair must keep to the same offsets.
 */
#include "lib/settings/CUserFile.h"

#include <cstring>

#include "lib/settings/ByteFields.h"
#include "platform/core/AtomicFile.h"

namespace {

// Block 1.
constexpr size_t kOffUserId = 0;
// A text takes two bytes per UTF-16 unit, so 40 units fill 80 bytes: the name runs from 4 to 84
// and the email from 84 to 164. The two 16-bit ports then end the block at 168.
constexpr size_t kOffUserName = 4;
constexpr size_t kOffEmail = 84;
constexpr size_t kOffAnalyserPort = 164;
constexpr size_t kOffAddOnPort = 166;
// Block 3.
constexpr size_t kOffSetIndex = 0;
constexpr size_t kOffSetId = 4;
// Each path takes 260 units, or 520 bytes: 8 + 520 = 528, and 528 + 520 = 1048, the size of the
// block.
constexpr size_t kOffSetFilePath = 8;
constexpr size_t kOffExportFilePath = 528;

}  // namespace

CUserFile::CUserFile() : m_clock(&CFileHelper::SystemClock()) {
    Clear();
}

CUserFile::CUserFile(platform::Host& host, const platform::Clock& clock)
    : m_host(&host), m_clock(&clock) {
    Clear();
}

CUserFile::~CUserFile() {
    Clear();
}

// Builds a new helper for each call, so whatever a helper learns has to be copied out before it
// goes, as CheckHeader does with the file head. Without a host, or when quiet, the helper gets no
// host to report to.
CFileHelper CUserFile::Helper(bool quiet) const {
    return m_host != nullptr && !quiet ? CFileHelper(*m_host) : CFileHelper();
}

// Leaves m_FileHead as it is; DoSave refills it through CheckHeader before writing it.
void CUserFile::Clear() {
    m_Block1 = UserIdentityBlock{};
    m_Block2 = {};
    m_Block3 = UserFilesBlock{};
    m_Block4 = {};
    m_SetFile.clear();
    m_ExportFile.clear();
    m_UserFolder.clear();
    m_ParamFile.clear();
    m_ParamFileMissing = 0;
    m_Status = kStatusOk;
}

int CUserFile::CheckHeader(platform::File& file) {
    CFileHelper helper = Helper();
    const int status =
        helper.CheckFileHead(file, kMajor, kMinor, CFileHelper::GetPlatformId(), 0, 0);
    // Copied whatever the status is, because DoSave later writes these values back as the header
    // of the new image.
    m_FileHead = helper.GetFileHead();
    return status;
}

int CUserFile::CheckSize(platform::File& file) {
    return Helper().CheckFileSize(file, 0, static_cast<int>(kRecordSize), 1);
}

// The blocks go into the members as they are read, so a failure half way leaves earlier blocks
// from this file beside later ones from before. Use the data only after a result of 1.
int CUserFile::Load(const std::string& path, int quiet) {
    CFileHelper helper = Helper(quiet != 0);
    m_Status = kStatusOk;
    if (path.empty()) {
        m_Status = kStatusNoFileName;
        return 0;
    }
    m_Status = helper.CheckLoadable(path);
    if (m_Status != kStatusOk) {
        return 0;
    }
    platform::File file;
    platform::FileException error(platform::FileException::none, path);
    if (!file.Open(path, platform::File::modeRead, &error)) {
        m_Status = kStatusCannotOpen;
        helper.ReportFileException(error, path);
        return 0;
    }
    // The header is never reported here: the callers hand the status on to
    // the repair.
    m_Status = CheckHeader(file);
    if (m_Status != kStatusOk) {
        return 0;
    }
    m_Status = CheckSize(file);
    if (m_Status != kStatusOk) {
        helper.ShowFileError(path, kFileTypeUser, 5, m_Status);
        return 0;
    }
    m_UserFolder = CFileHelper::GetExistingFileFolder(path);
    try {
        // Makes the block reads start at byte 16 wherever the header and size checks left the file
        // position.
        file.Seek(FileHead::kSize, platform::File::begin);
        Block1Bytes block1{};
        if (file.Read(block1.data(), block1.size()) < block1.size()) {
            m_Status = kStatusShortBlock1;
            return 0;
        }
        m_Block1 = ReadBlock1(block1);
        uint8_t block2[kBlock2Size];
        if (file.Read(block2, sizeof block2) < sizeof block2) {
            // The codes do not follow the order of the blocks: 1002 stands for block 2 and 1001
            // for block 3.
            m_Status = kStatusShortBlock2;
            return 0;
        }
        for (size_t i = 0; i < m_Block2.size(); ++i) {
            m_Block2[i] = le::GetI32(block2 + 4 * i);
        }
        Block3Bytes block3{};
        if (file.Read(block3.data(), block3.size()) < block3.size()) {
            m_Status = kStatusShortBlock3;
            return 0;
        }
        m_Block3 = ReadBlock3(block3);
        m_Status = kStatusOk;
        m_SetFile = m_Block3.SetFilePath;
        m_ExportFile = m_Block3.ExportFilePath;
        if (file.Read(m_Block4.data(), m_Block4.size()) < m_Block4.size()) {
            m_Status = kStatusShortBlock4;
            return 0;
        }
        // Closed inside the try block, so an exception from closing also turns the result into 0.
        file.Close();
        return 1;
    } catch (const platform::FileException& e) {
        helper.ShowExceptionReport(e);
        m_Status = kStatusUndefined;
        return 0;
    }
}

int CUserFile::DoSave(const std::string& path) {
    CFileHelper helper = Helper();
    m_Status = kStatusOk;
    if (path.empty()) {
        m_Status = kStatusNoFileName;
        return 0;
    }
    // A missing file is created first, so it already exists when SetNewUserDefaults takes the
    // folder and name from its path.
    if (!platform::File::Exists(path)) {
        if (helper.MakeFile(path, 1) == 0) {
            m_Status = kStatusCannotCreate;
            return 0;
        }
        SetNewUserDefaults(path);
    }
    platform::File file;
    platform::FileException error(platform::FileException::none, path);
    if (!CFileHelper::OpenForUpdate(file, path, error)) {
        helper.ShowExceptionReport(error);
        m_Status = kStatusCannotOpen;
        return 0;
    }
    // A new, empty file receives its header here.
    m_Status = CheckHeader(file);
    // The file was opened only for the header check. It is let go on success and failure alike,
    // and before the replacement below touches the same path.
    file.Abort();
    if (m_Status != kStatusOk) {
        return 0;
    }
    m_UserFolder = CFileHelper::GetExistingFileFolder(path);

    // The whole file is assembled first and replaces the old one in one step.
    std::string bytes(kFileSize, '\0');
    auto* p = reinterpret_cast<uint8_t*>(bytes.data());
    le::PutI32(p + 0, m_FileHead.Major);
    le::PutI32(p + 4, m_FileHead.Minor);
    le::PutI32(p + 8, m_FileHead.PlatformId);
    le::PutI32(p + 12, m_FileHead.Reserved);
    // From here pos steps through the image: block 1 at 16, block 2 at 184, block 3 at 200. Block
    // 4 would begin at 1248 and runs to the end at 1780.
    size_t pos = FileHead::kSize;
    Block1Bytes block1{};
    WriteBlock1(m_Block1, block1);
    std::memcpy(p + pos, block1.data(), block1.size());
    pos += kBlock1Size;
    for (size_t i = 0; i < m_Block2.size(); ++i) {
        le::PutI32(p + pos + 4 * i, m_Block2[i]);
    }
    pos += kBlock2Size;
    Block3Bytes block3{};
    WriteBlock3(m_Block3, block3);
    std::memcpy(p + pos, block3.data(), block3.size());
    // Block 4 stays zero.
    bool writing = false;
    try {
        platform::ReplaceFileAtomically(path, [&](platform::File& out) {
            // Set as soon as the callback runs, so an exception before that point is reported as a
            // file that cannot be opened, and a later one as a write error.
            writing = true;
            out.Write(bytes);
        });
    } catch (const platform::FileException& e) {
        helper.ShowExceptionReport(e);
        m_Status = writing ? kStatusWriteError : kStatusCannotOpen;
        return 0;
    }
    return 1;
}

// Derives the companion files from the user file: "/data/u1.usr" leads to "u1.set" and "u1.prm" in
// "/data/Settings". User id, user name, set id, export path and m_Block2[2] are not touched and
// keep what the caller put there.
int CUserFile::SetNewUserDefaults(const std::string& path) {
    m_Block3.SetIndex = 0;
    m_Block4 = {};
    m_Block2[0] = 1;
    m_Block2[1] = 7;
    m_Block2[3] = 0;
    int analyserPort = 0;
    int addOnPort = 0;
    GetDefaultComPorts(analyserPort, addOnPort);
    m_Block1.AnalyserPort = static_cast<int16_t>(analyserPort);
    m_Block1.AddOnPort = static_cast<int16_t>(addOnPort);
    m_Block1.Email = kPlaceholderEmail;
    const std::string settingsFolder =
        CFileHelper::JoinPath(CFileHelper::GetExistingFileFolder(path), "Settings");
    const std::string name = CFileHelper::GetExistingFileName(path);
    m_SetFile =
        CFileHelper::JoinPath(settingsFolder, CFileHelper::ReplaceExtension(name, "usr", "set"));
    m_Block3.SetFilePath = m_SetFile;
    m_ParamFile =
        CFileHelper::JoinPath(settingsFolder, CFileHelper::ReplaceExtension(name, "usr", "prm"));
    m_ParamFileMissing = CFileHelper::FileExists(m_ParamFile, 0) == 0 ? 1 : 0;
    return 1;
}

// Resets block 1 only, with a new id drawn from the clock; the file paths in block 3 stay.
// AddOnPort remains 0 here, while SetNewUserDefaults sets it to 2.
int CUserFile::SetDefaultUserDetails() {
    m_Block1 = UserIdentityBlock{};
    m_Block1.UserId = CFileHelper::NewRecordId(*m_clock);
    m_Block1.AnalyserPort = 1;
    m_Block1.Email = kPlaceholderEmail;
    m_UserFolder.clear();
    return 1;
}

// Changes block 3 in memory only; the file follows at the next DoSave, and m_SetFile keeps its
// earlier path.
int CUserFile::SetSetFile(const std::string& path, int setId, int setIndex) {
    m_Block3.SetFilePath = path;
    m_Block3.SetId = setId;
    m_Block3.SetIndex = setIndex;
    return 1;
}

int CUserFile::SetExportFile(const std::string& path) {
    m_Block3.ExportFilePath = path;
    return 1;
}

void CUserFile::GetDefaultComPorts(int& analyserPort, int& addOnPort) {
    analyserPort = 1;
    addOnPort = 2;
}

void CUserFile::WriteBlock1(const UserIdentityBlock& block, Block1Bytes& out) {
    uint8_t* p = out.data();
    // Cleared first so that no bytes from an earlier use of the buffer can reach the file.
    std::memset(p, 0, out.size());
    le::PutI32(p + kOffUserId, block.UserId);
    le::PutText(p + kOffUserName, block.UserName, kNameChars);
    le::PutText(p + kOffEmail, block.Email, kEmailChars);
    le::PutI16(p + kOffAnalyserPort, block.AnalyserPort);
    le::PutI16(p + kOffAddOnPort, block.AddOnPort);
}

// Mirrors WriteBlock1 field by field; a changed offset or width must be changed in both, or
// existing files are misread.
UserIdentityBlock CUserFile::ReadBlock1(const Block1Bytes& in) {
    const uint8_t* p = in.data();
    UserIdentityBlock block;
    block.UserId = le::GetI32(p + kOffUserId);
    block.UserName = le::GetText(p + kOffUserName, kNameChars);
    block.Email = le::GetText(p + kOffEmail, kEmailChars);
    block.AnalyserPort = le::GetI16(p + kOffAnalyserPort);
    block.AddOnPort = le::GetI16(p + kOffAddOnPort);
    return block;
}

void CUserFile::WriteBlock3(const UserFilesBlock& block, Block3Bytes& out) {
    uint8_t* p = out.data();
    std::memset(p, 0, out.size());
    le::PutI32(p + kOffSetIndex, block.SetIndex);
    le::PutI32(p + kOffSetId, block.SetId);
    // The width counts the terminator, which leaves 259 units for the path itself.
    le::PutText(p + kOffSetFilePath, block.SetFilePath, kPathChars);
    le::PutText(p + kOffExportFilePath, block.ExportFilePath, kPathChars);
}

UserFilesBlock CUserFile::ReadBlock3(const Block3Bytes& in) {
    const uint8_t* p = in.data();
    UserFilesBlock block;
    block.SetIndex = le::GetI32(p + kOffSetIndex);
    block.SetId = le::GetI32(p + kOffSetId);
    block.SetFilePath = le::GetText(p + kOffSetFilePath, kPathChars);
    block.ExportFilePath = le::GetText(p + kOffExportFilePath, kPathChars);
    return block;
}
