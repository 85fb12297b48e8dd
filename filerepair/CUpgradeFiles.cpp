/*
 * Makes backups and replaces file contents, keeping the old file in place until the new content is
 * complete. WriteBackup and Replace throw platform::FileException; BackupAndReplace and BackUp
 * catch it and answer false with a text. Writing goes through the callbacks in m_ops, and a
 * callback left empty falls back to the real file call.
 */
#include "filerepair/CUpgradeFiles.h"

#include <sys/stat.h>
#include <unistd.h>

#include "lib/settings/CFileHelper.h"
#include "platform/core/AtomicFile.h"

namespace {

void WriteBytes(platform::File& file, std::string_view bytes) {
    file.Write(bytes.data(), bytes.size());
}

// stat answers for folders too, so a folder with the backup's name also counts as taken.
bool EntryExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

}  // namespace

CUpgradeFiles::CUpgradeFiles() : CUpgradeFiles(Ops{}) {}

CUpgradeFiles::CUpgradeFiles(Ops ops) : m_ops(std::move(ops)) {
    if (!m_ops.write) {
        m_ops.write = WriteBytes;
    }
    if (!m_ops.rename) {
        m_ops.rename = platform::File::Rename;
    }
}

// With a.set.bak and a.set.bak.1 present, the loop tries .bak, .bak.1 and .bak.2, and returns the
// last.
std::string CUpgradeFiles::FreeBackupPath(const std::string& path) {
    std::string candidate = path + ".bak";
    for (int k = 1; EntryExists(candidate); ++k) {
        candidate = path + ".bak." + std::to_string(k);
    }
    return candidate;
}

std::string CUpgradeFiles::WriteBackup(const std::string& path, std::string_view bytes) {
    const std::string backup = FreeBackupPath(path);
    try {
        platform::File file(backup, platform::File::modeWrite | platform::File::modeCreate);
        m_ops.write(file, bytes);
        // Flushed and closed before the size is read, since bytes still in a buffer would make a
        // whole backup look short.
        file.Flush();
        file.Close();
        // A backup that is not whole is no backup.
        struct stat st {};
        if (::stat(backup.c_str(), &st) != 0 || static_cast<size_t>(st.st_size) != bytes.size()) {
            throw platform::FileException(platform::FileException::diskFull, backup);
        }
    } catch (const platform::FileException&) {
        ::unlink(backup.c_str());
        // Thrown on so that BackupAndReplace does not reach Replace without a backup.
        throw;
    }
    return backup;
}

void CUpgradeFiles::Replace(const std::string& path, std::string_view bytes) {
    platform::ReplaceFileAtomically(
        path, [&](platform::File& file) { m_ops.write(file, bytes); }, m_ops.rename);
}

bool CUpgradeFiles::BackupAndReplace(const std::string& path, std::string_view old,
                                     std::string_view image, std::string& failure) {
    // Stays empty until WriteBackup returns. In the handler a non-empty value thus means that
    // Replace failed; a failed WriteBackup has removed its own file.
    std::string backup;
    try {
        backup = WriteBackup(path, old);
        Replace(path, image);
        return true;
    } catch (const platform::FileException& e) {
        failure = CFileHelper::GetExceptionText(e);
        // The file is as it was: its copy would only be in the way.
        if (!backup.empty()) {
            ::unlink(backup.c_str());
        }
        return false;
    }
}

// The read is inside the try as well, so a file that cannot be read is reported like a failed
// write.
bool CUpgradeFiles::BackUp(const std::string& path, std::string& backupPath, std::string& failure) {
    try {
        backupPath = WriteBackup(path, platform::File::ReadAll(path));
        return true;
    } catch (const platform::FileException& e) {
        failure = CFileHelper::GetExceptionText(e);
        return false;
    }
}
