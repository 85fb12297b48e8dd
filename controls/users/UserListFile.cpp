/*
 * Converts the user list between memory and its fixed on-disk layout. ToBytes and FromBytes step
 * through the entries in blocks of kEntrySize after the head and leave the fields to WriteEntry
 * and ReadEntry, so a changed offset has to suit both directions.
 */
#include "controls/users/UserListFile.h"

#include "lib/settings/ByteFields.h"
#include "lib/settings/CFileHelper.h"

std::string UserListFile::ToBytes() const {
    // Two entries give 20 + 2 * 608 = 1236 bytes, zeroed before the fields are written.
    std::string bytes(kEntriesOffset + kEntrySize * Entries.size(), '\0');
    auto* p = reinterpret_cast<uint8_t*>(bytes.data());
    le::PutI32(p + 0, kMajor);
    le::PutI32(p + 4, kMinor);
    le::PutI32(p + 8, CFileHelper::GetPlatformId());
    le::PutI32(p + 12, 0);
    le::PutI32(p + kOffLastUser, LastUser);
    for (size_t i = 0; i < Entries.size(); ++i) {
        WriteEntry(Entries[i], p + kEntriesOffset + i * kEntrySize);
    }
    return bytes;
}

bool UserListFile::FromBytes(const std::string& bytes) {
    Entries.clear();
    if (bytes.size() < kEntriesOffset) {
        return false;
    }
    const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
    LastUser = le::GetI32(p + kOffLastUser);
    size_t pos = kEntriesOffset;
    for (; pos + kEntrySize <= bytes.size() && Entries.size() < kMaxUsers; pos += kEntrySize) {
        Entries.push_back(ReadEntry(p + pos));
    }
    // False when bytes are left over: 638 bytes hold one entry and 10 stray bytes, and a 51st
    // entry is likewise left unread.
    return pos == bytes.size();
}

void UserListFile::WriteEntry(const UserListEntry& entry, uint8_t* out) {
    le::PutI32(out + kOffId, entry.Id);
    le::PutText(out + kOffName, entry.Name, kNameChars);
    le::PutText(out + kOffUserFile, entry.UserFile, kPathChars);
    le::PutI32(out + kOffSelected, entry.Selected);
}

UserListEntry UserListFile::ReadEntry(const uint8_t* in) {
    UserListEntry e;
    e.Id = le::GetI32(in + kOffId);
    e.Name = le::GetText(in + kOffName, kNameChars);
    e.UserFile = le::GetText(in + kOffUserFile, kPathChars);
    e.Selected = le::GetI32(in + kOffSelected);
    return e;
}
