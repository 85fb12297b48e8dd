/*
 * Gathers every list of the recording control, with the shared blocks, into one table built on
 * first use, and supplies the option dialogs' own list.
 */
#include "resources/RecordingDialogStrings.h"

#include "resources/RecordingEditorStrings.h"
#include "resources/RecordingStrings.h"
#include "resources/ResponseEditorStrings.h"
#include "resources/SharedStrings.h"

namespace res {

std::span<const StringEntry> RecordingDialogStrings() {
    // Entry 309 takes integer settle times, whereas the response editor's 300, in the same table,
    // takes floating-point ones; they are not interchangeable.
    static const StringEntry kStrings[] = {
        {29, "dat"},
        {203, "Frequency Value Error\r\nFrequency must be between %.2f and %.2f"},
        {204, "Recording every %.2f s"},
        {205, "CO2"},
        {212, "Index"},
        {242, "Recording Interval Error\nRecording Interval must be between %.2f and %.2f"},
        {243, "Steady Pn Error\nSteady Pn must be between %.2f and %.2f"},
        {254, "Save changes to Recording Options?"},
        {309, "Settle Time Error\nSettle Time must be getween %d and %d"},
        {321, "Number of Records Per Block Error\r\nValue must be between %d and %d"},
        {323, "Total record time = %.2f s"},
    };
    return kStrings;
}

const StringTable& RecordingDialogStringTable() {
    static const StringTable table = [] {
        StringTable t;
        for (auto block : SharedStringBlocks()) {
            t.AddBlock(block);
        }
        // These four lists have no id in common, so none of them hides an entry of another. A new
        // id in one must be checked against the other three.
        t.AddBlock(RecordingStrings());
        t.AddBlock(RecordingDialogStrings());
        t.AddBlock(ResponseEditorStrings());
        t.AddBlock(RecordingEditorStrings());
        return t;
    }();
    return table;
}

}  // namespace res
