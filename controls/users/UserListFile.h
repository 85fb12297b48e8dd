#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// One user of the user list (608 bytes on file).
struct UserListEntry {
    int32_t Id = 0;  // the entry's position in the list
    std::string Name;
    std::string UserFile;  // full path of the user's ".usr"
    int32_t Selected = 0;  // 1 once chosen in the login dialog

    bool operator==(const UserListEntry&) const = default;
};

// The user list "PelnoUsers.lst": header {1, 0, 1, 0}, the id of the user who
// logged in last, then at most 50 entries.
struct UserListFile {
    static constexpr const char* kFileName = "PelnoUsers.lst";
    static constexpr int kMajor = 1;
    static constexpr int kMinor = 0;
    static constexpr size_t kOffLastUser = 16;
    static constexpr size_t kHeadBlockSize = 4;
    static constexpr size_t kEntriesOffset = 20;
    static constexpr size_t kEntrySize = 608;
    static constexpr int kMaxUsers = 50;
    // Entry fields.
    static constexpr size_t kOffId = 0;
    static constexpr size_t kOffName = 4;
    static constexpr size_t kNameChars = 40;
    static constexpr size_t kOffUserFile = 84;
    static constexpr size_t kPathChars = 260;
    static constexpr size_t kOffSelected = 604;

    int32_t LastUser = 0;
    std::vector<UserListEntry> Entries;

    // The whole file; the header is written as a new list has it.
    std::string ToBytes() const;
    // Entries from the bytes after the header; false on a short entry or a
    // file shorter than its head.
    bool FromBytes(const std::string& bytes);
    static void WriteEntry(const UserListEntry& entry, uint8_t* out);
    static UserListEntry ReadEntry(const uint8_t* in);
};
