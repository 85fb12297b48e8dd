/*
 * Holds the panel's texts by number and joins them with the shared blocks into a single lookup
 * table. The joining happens on the first request, and later requests get the same table.
 */
#include "controls/livedata/NimbrelStrings.h"

#include "resources/SharedStrings.h"

namespace res {

namespace {

// Some texts are formats whose conversions must keep matching the values passed by the code that
// looks them up: 278 takes two integers in DataDumpProgress. An ampersand marks a button's Alt
// letter, as in "&Area" for Alt+A. The ids are not in strict order: 279 stands before 272.
constexpr StringEntry kNimbrelStrings[] = {
    {14, "Received %d of %d records.\r\nData Dump complete."},
    {203, "-XXXX.0"},
    {204, "XXX"},
    {205, "XXXXX"},
    {206, "%02d/%02d %02d:%02d:%02d"},
    {208, "   XX/XX XX:XX:XX"},
    {210, "TA"},
    {211, "Off"},
    {212, "PELNO set to %s"},
    {214, "CO2 Control must be between %d and %d"},
    {217, "H2O Control must be between %d and %d"},
    {218, "Temperature Control must be between %d and %d"},
    {219, "Leaf Area must be between %.2f and %.2f"},
    {220, "PAR must be between %d and %d"},
    {221, "Flow must be between %d and %d"},
    {222, "OFFLINE"},
    {226, "System Set as"},
    {230, "Data Files (Internal) (*.dmp)|*.dmp||"},
    {232, "ON LINE"},
    {235, "Save Pelno Internal Records as..."},
    {238, "Data Dump Canceled."},
    // Panel labels.
    {240, "Cr"},
    {241, "Hr"},
    {242, "Q"},
    {243, "Tl"},
    {244, "Ap"},
    {245, "Cd"},
    {246, "Hd"},
    {247, "Tc"},
    {248, "RH"},
    {249, "Ci"},
    {250, "E"},
    {251, "gs"},
    {252, "Pn"},
    {253, "VPD"},
    // Panel buttons.
    {260, "+"},
    {261, "-"},
    {262, "&CO2"},
    {263, "&H2O"},
    {264, "&Temp"},
    {265, "&Q PAR"},
    {266, "&Area"},
    {267, "Flow (&V)"},
    {268, "?"},
    // Messages.
    {270, "Off Line\r\nControl Settings unknown."},
    {271, "Control Settings not received."},
    {279, "Control Settings not received.\r\nRequesting them from PELNO.\r\n\tPlease Wait..."},
    {272, "KFL Currently Dark Adapting.\r\nTurn on Actinic Light?"},
    {273, "KFL Currently Light Adapting.\r\nChange Actinic Light?"},
    {274, "KFL Preforming FoPrime.\r\nTurn on Actinic Light?"},
    {275, "Unknown KFL Actinic State.\r\nTurn on Actinic Light?"},
    {276, "Air Supply = On"},
    {277, "Air Supply = Off"},
    {278, "%d of %d"},
    // Context menu.
    {280, "Control Values"},
    {281, "Control Info"},
};

}  // namespace

// The array has static storage, so the span stays valid for the whole run.
std::span<const StringEntry> NimbrelStrings() {
    return kNimbrelStrings;
}

const StringTable& NimbrelStringTable() {
    // The language guarantees a single initialisation, even if several threads make the first
    // request at the same time.
    static const StringTable table = [] {
        StringTable t;
        for (auto block : SharedStringBlocks()) {
            t.AddBlock(block);
        }
        t.AddBlock(NimbrelStrings());
        return t;
    }();
    return table;
}

}  // namespace res
