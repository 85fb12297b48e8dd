/*
 * Maps an add-on type number to a name; bLong matters only for type 1.
 */
#include "lib/records/CPluginTexts.h"

std::string CPluginTexts::GetPluginName(int type, int bLong) const {
    switch (type) {
        case 0:
            return "None";
        case 1:
            return bLong ? "Kelvane" : "KFL";
        default:
            return "UnKnown";
    }
}
