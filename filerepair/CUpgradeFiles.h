#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/core/File.h"

// The two file steps of replacing a settings file: a backup of the old
// content, then the new content in place of the old. A backup is always a new
// file (an older backup is kept), flushed and checked for its size; the new
// content goes to a temporary file in the same folder, is flushed and renamed
// over the old file. Whatever fails, the old file keeps its bytes and no
// temporary file is left.
class CUpgradeFiles {
public:
    // How bytes reach an open file and how the finished temporary file takes
    // the old one's place; a test makes either fail.
    struct Ops {
        std::function<void(platform::File&, std::string_view)> write;
        std::function<void(const std::string& from, const std::string& to)> rename;
    };

    CUpgradeFiles();
    explicit CUpgradeFiles(Ops ops);

    // The first of path.bak, path.bak.1, path.bak.2 ... that does not exist.
    static std::string FreeBackupPath(const std::string& path);

    // Copies the bytes into a new backup of path; its path. Throws
    // platform::FileException (a backup that was begun is removed).
    std::string WriteBackup(const std::string& path, std::string_view bytes);
    // Replaces path with the bytes. Throws platform::FileException.
    void Replace(const std::string& path, std::string_view bytes);

    // The backup of old, then image in place of the file: true when both were
    // done; else false with the text of the failure, and no backup left.
    bool BackupAndReplace(const std::string& path, std::string_view old, std::string_view image,
                          std::string& failure);
    // A backup of the file as it is now: true with its path; else false with
    // the text of the failure.
    bool BackUp(const std::string& path, std::string& backupPath, std::string& failure);

private:
    Ops m_ops;
};
