/*
 * Holds the program's own texts and builds the complete string table from them. OrvaneStringTable
 * starts with an empty table, adds the shared blocks one by one and then the program's own block,
 * and returns the table by value.
 */
#include "app/OrvaneStrings.h"

#include "resources/SharedStrings.h"

namespace res {

std::span<const StringEntry> OrvaneStringBlock() {
    // Static, because the returned span only points at the rows; a plain local array would be gone
    // after the return. The [%s] rows need a name filled in before they are shown, and & marks a
    // menu's access key.
    static const StringEntry kBlock[] = {
        {IDS_ABOUT_ORVANE, "&About Orvane..."},
        {IDS_INITIALISE_WARNING,
         "\tPELNO Reinitialisation\r\nThis action will reset PELNO to:\r\n \tFactory "
         "defaults.\r\n\tSystem to Analyser Only\r\n\tCalibration Factors to Factory "
         "Default\r\n\tStored Records Will be  erased\r\n\tZero History will be "
         "cleared.\r\n\r\nProceed?"},
        {IDS_NO_DUMP_CLOSED_SYSTEM, "Cannot Dump data if running a Closed System"},
        {IDS_STOP_RECORDING_QUESTION, "Do you want to stop recording?"},
        {IDS_QUIT_UTILITY, "Quit present utility to enter new mode?"},
        {IDS_OFFER_CONNECT, "Facility is not available offline.\r\nConnect?"},
        {IDS_LOGOUT_CURRENT_USER, "This action will logout the current user.\r\nContinue?"},
        {IDS_CONNECT_ADDON, "Connect &Add-On"},
        {IDS_ABOUT_ADDON, "About Add-&On"},
        {IDS_ABOUT_ADDON_NAMED, "About Add-&On [%s]"},
        {IDS_ADDON_CONNECT_NAMED, "&Add-On Connect [%s]"},
        {IDS_ADDON_MODULES, "Add-On &Modules"},
        {IDS_ADDON_MODULES_NAMED, "Add-On &Modules [%s]"},
        {IDS_ADDON_NONE, "None"},
        {IDS_ADDON_KFL, "KFL"},
        {IDS_ADDON_KELVANE, "Kelvane"},
        {IDS_APP_TITLE, "PELNO-2 Remote Control Software"},
    };
    // The span takes its length from the array, so a new row needs no count adjusted.
    return kBlock;
}

StringTable OrvaneStringTable() {
    StringTable table;
    for (std::span<const StringEntry> block : SharedStringBlocks()) {
        table.AddBlock(block);
    }
    table.AddBlock(OrvaneStringBlock());
    return table;
}

}  // namespace res
