/*
 * Turns an instrument mode number into its display text by searching a fixed table that pairs
 * modes with ids of shared strings.
 */
#include "lib/records/CModeTexts.h"

#include <cstdint>

#include "resources/SharedStrings.h"

std::string CModeTexts::GetModeText(int mode) const {
    struct Row {
        int mode;
        uint32_t id;
    };
    // Several modes may share an id, as 10 and 11 do with 20500, so a text does not identify its
    // mode.
    static const Row rows[] = {
        {1, 20520},
        {5, 20521},
        {6, 20522},
        {10, 20500},
        {11, 20500},
        {15, 20501},
        {16, 20524},
        {25, 20503},
        {26, 20504},
        {27, 20502},
        {30, 20505},
        {40, 20506},
        {50, 20508},
        {60, 20507},
        {90, 20525},
        {91, 20526},
        {92, 20509},
        {93, 20511},
        {94, 20523},
        {95, 20512},
        {96, 20513},
        {97, 20514},
        {98, 20515},
        {100, 20527},
        {101, 20528},
        {102, 20529},
        {105, 20530},
        {-2, 20519},
        {-3, 20518},
        // Modes shown as a blank.
        {20, 19000},
        {51, 19000},
        {-1, 19000},
    };
    const res::StringTable& strings = res::SharedStringTable();
    for (const Row& row : rows) {
        if (row.mode == mode) {
            return strings.Get(row.id);
        }
    }
    // A mode without a row, such as 2, gets this common text.
    return strings.Get(20516);
}
