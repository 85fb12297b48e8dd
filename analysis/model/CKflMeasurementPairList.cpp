/*
 * Keeps an ordered list of separately allocated copies, so a pair's address stays valid while the
 * list grows and ends when its entry is replaced or removed.
 */
#include "analysis/model/CKflMeasurementPairList.h"

#include <new>

int CKflMeasurementPairList::Add(const CKflMeasurementPair& pair) {
    try {
        m_pairs.push_back(std::make_unique<CKflMeasurementPair>(pair));
    } catch (const std::bad_alloc&) {
        return -1;
    }
    return GetSize() - 1;
}

int CKflMeasurementPairList::SetAt(int index, const CKflMeasurementPair& pair) {
    if (index < 0 || index >= GetSize()) {
        return 0;
    }
    try {
        // The copy is finished before the old entry is released, so pair may even refer to the
        // entry being replaced.
        m_pairs[static_cast<size_t>(index)] = std::make_unique<CKflMeasurementPair>(pair);
    } catch (const std::bad_alloc&) {
        return 0;  // the old pair stays
    }
    return 1;
}

void CKflMeasurementPairList::CopyFrom(const CKflMeasurementPairList& other) {
    // Empties this list first, so other must be a different list; operator= checks that before it
    // calls.
    RemoveAll();
    m_pairs.reserve(other.m_pairs.size());
    for (const auto& pair : other.m_pairs) {
        m_pairs.push_back(pair ? std::make_unique<CKflMeasurementPair>(*pair) : nullptr);
    }
}

void CKflMeasurementPairList::RemoveAll() {
    // Swapping with an empty temporary also gives up the capacity, which clear() would keep.
    std::vector<std::unique_ptr<CKflMeasurementPair>>().swap(m_pairs);
}

void CKflMeasurementPairList::KeepEvenEntries() {
    // Rounds up: 5 entries keep 0, 2 and 4, and 4 entries keep 0 and 2.
    const size_t kept = (m_pairs.size() + 1) / 2;
    // Entry 0 is already in place. Each even entry has moved to its new slot before its old one is
    // overwritten.
    for (size_t i = 1; i < kept; ++i) {
        m_pairs[i] = std::move(m_pairs[2 * i]);
    }
    m_pairs.resize(kept);
    m_pairs.shrink_to_fit();
}

const CKflMeasurementPair* CKflMeasurementPairList::GetAt(int index) const {
    if (index < 0 || index >= GetSize()) {
        return nullptr;
    }
    return m_pairs[static_cast<size_t>(index)].get();
}
