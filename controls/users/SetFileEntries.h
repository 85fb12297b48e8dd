#pragma once

#include "lib/settings/CSetFile.h"

// What the parameters and settings editors do alike to the entries of a
// set file.

// Adds entry `freeIndex` (found free) to `file` and saves it: a blank set,
// or with `copyLoaded` the set loaded in `file` under the new entry's name
// and id. 1 when the file took it.
int AddSetEntry(CSetFile& file, int freeIndex, bool copyLoaded, platform::Host& host,
                const platform::Clock& clock);

// The entry to show after `deleted` left the index: the next used one
// above it, else the nearest below; -1 when none is left.
int NextUsedSetEntry(const CSetFile& file, int deleted);
