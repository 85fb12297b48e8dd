/*
 * Keeps a bounded, ordered list of measurements and joins the two phases of a pair into one entry.
 * A caller fills the public incoming set and then calls Add, which files it and clears it for the
 * next one.
 */
#include "controls/fluorescence/results/CFluorHistory.h"

CFluorHistory::CFluorHistory() {
    Clear();
}

void CFluorHistory::Clear() {
    for (CFluorMeasurement& m : m_measurements) {
        m.Clear();
    }
    m_incoming.Clear();
    m_reference.Clear();
    m_count = 0;
}

void CFluorHistory::Add(std::string& text, int& paired, int keepAsReference) {
    // When full, entries 1 to 49 move down one place, so the oldest is lost and an index held from
    // before now names the next newer measurement.
    if (m_count >= kMaxMeasurements) {
        for (int i = 1; i < kMaxMeasurements; ++i) {
            m_measurements[static_cast<size_t>(i - 1)].CopyFrom(
                m_measurements[static_cast<size_t>(i)]);
        }
        m_count = kMaxMeasurements - 1;
        m_measurements[kMaxMeasurements - 1].Clear();
    }
    CFluorMeasurement& entry = m_measurements[static_cast<size_t>(m_count)];
    if (entry.m_sets[0].m_params.type != kFluorTypePaired) {
        entry.m_sets[0].CopyFrom(m_incoming);
        // The first phase of a pair waits in its entry for the second.
        if (m_incoming.m_params.type != kFluorTypePaired) {
            ++m_count;
        }
    } else {
        if (entry.m_sets[1].m_params.type != kFluorTypePaired) {
            entry.m_sets[1].CopyFrom(m_incoming);
            paired = 1;
            // This must run before the reference is replaced below, or the pair would be worked
            // out against its own second phase.
            entry.FormatRecalcLines(text, m_reference.m_params.resultB);
        }
        ++m_count;
    }
    if (keepAsReference == 1) {
        m_reference.CopyFrom(m_incoming);
    }
    m_incoming.Clear();
}
