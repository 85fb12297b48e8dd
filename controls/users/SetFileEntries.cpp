/*
 * Adds a set to a set file and picks the set to show after a deletion. AddSetEntry changes the
 * caller's CSetFile in place and saves it; NextUsedSetEntry only reads the index table.
 */
#include "controls/users/SetFileEntries.h"

#include <cstdint>
#include <string>

int AddSetEntry(CSetFile& file, int freeIndex, bool copyLoaded, platform::Host& host,
                const platform::Clock& clock) {
    // The copy is taken first, because SetIndexEntry then changes the very object that holds the
    // loaded set.
    CSetFile copy(host, clock);
    if (copyLoaded) {
        file.CopyTo(copy);
    }
    file.SetIndexEntry(freeIndex, 1);
    if (copyLoaded) {
        // The new entry keeps the name and id the index gave it.
        const std::string name = file.m_Set.Name;
        const int32_t id = file.m_Set.Id;
        copy.CopyTo(file);
        file.SetIndex(freeIndex);
        file.m_Set.Name = name;
        file.m_Set.Id = id;
    }
    return file.DoSave();
}

int NextUsedSetEntry(const CSetFile& file, int deleted) {
    auto used = [&file](int i) {
        return file.m_IndexTable[static_cast<size_t>(i)].Index != CSetFile::kFreeEntry;
    };
    for (int i = deleted; i < CSetFile::kMaxSets; ++i) {
        if (used(i)) {
            return i;
        }
    }
    // With 2 and 7 used, deleting 5 gives 7; with only 2 left, this scan gives 2.
    for (int i = deleted - 1; i >= 0; --i) {
        if (used(i)) {
            return i;
        }
    }
    return -1;
}
