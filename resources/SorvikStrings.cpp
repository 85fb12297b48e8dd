/*
 * Supplies the texts of the file and folder error dialogs and merges them with the shared blocks
 * into one lookup table. The first call to the table function copies the shared blocks, then the
 * library's own, into a map; later calls return that same map by reference.
 */
#include "resources/SorvikStrings.h"

#include "resources/SharedStrings.h"

namespace res {

std::span<const StringEntry> SorvikStrings() {
    // Ids must stay matched to the constants in the header, and placeholders to the callers: 3
    // takes one string, 4 takes none.
    static const StringEntry kStrings[] = {
        {1, "User Dir:\r\n\t%s"},
        {2, "Set File:\r\n%s"},
        {3, "Cannot find '%s'\r\n\tInsert Disk/Card before continuing or\r\n\tLocate the file"},
        {4, "Cannot find File\r\n\tLocate the file or\r\n\tRecreate using defaults."},
        {5, "The specified file contains errors\r\n\tRecreate using defaults."},
        {6, "Errors occured creating Set File."},
        {7, "Errors occured loading Set File."},
        {8, "Set File Error: User = %s"},
        {9, "User File Error: User = %s"},
        {10, "User File:\r\n%s"},
        {11, "No File Name"},
        {12, "The file error has not been resolved."},
        {13, "Drive is present"},
        {14, "Drive not present"},
        {15, "Select Option ..."},
        {16, "Parameters File Error: User = %s"},
        {17, "Parameters File:\r\n%s"},
        {18, "Errors occured loading Parameters File."},
        {19, "Errors occured creating Parameters File."},
        {20, "Response File:\r\n%s"},
        {21, "Errors occured loading Response File."},
        {22, "Errors occured creating Response File."},
        {23, "Errors occured loading Treatment File."},
        {24, "Errors occured creating Treatment File."},
        {25, "Treatment File:\r\n%s"},
    };
    return kStrings;
}

const StringTable& SorvikStringTable() {
    static const StringTable table = [] {
        StringTable t;
        for (auto block : SharedStringBlocks()) {
            t.AddBlock(block);
        }
        // Added last, so that an own text wins over a shared one with the same id.
        t.AddBlock(SorvikStrings());
        return t;
    }();
    return table;
}

}  // namespace res
