/*
 * Supplies the range warnings of the fluorescence control as a bare list and as a table that also
 * holds the shared blocks, built on first use.
 */
#include "resources/GlimmetStrings.h"

#include "resources/SharedStrings.h"

namespace res {

std::span<const StringEntry> GlimmetStrings() {
    // Gain, intensity and recovery time take integers, duration and pulse width take
    // floating-point bounds. Id 31910 is a duration warning here but a recovery period warning
    // with %d in the definition editors' table, so the two lists cannot be merged as they stand.
    static const StringEntry kStrings[] = {
        {201, "LED Gain must be between %d and %d"},
        // The calculation options' range warnings.
        {31910, "Duration Error\t\nDuration must be between %.1f and %.1f seconds."},
        {31911, "Pulse Width Error\r\nPulse Width must be between %.1f and %.1f seconds. "},
        {31912, "Intensity Error\r\nIntensity must be between %d and %d µmol/m²/s."},
        {31913, "Recovery Time Error:\r\nRecovery time must be between %d and %d seconds."},
    };
    return kStrings;
}

const StringTable& GlimmetStringTable() {
    static const StringTable table = [] {
        StringTable t;
        for (auto block : SharedStringBlocks()) {
            t.AddBlock(block);
        }
        t.AddBlock(GlimmetStrings());
        return t;
    }();
    return table;
}

}  // namespace res
