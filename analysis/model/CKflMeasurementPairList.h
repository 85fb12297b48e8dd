#pragma once

#include <memory>
#include <vector>

#include "analysis/model/CKflMeasurementPair.h"

// The fluorescence measurement pairs of a session, one for each of its
// measured graph points and in the same order. A copy is deep.
class CKflMeasurementPairList {
public:
    CKflMeasurementPairList() = default;
    CKflMeasurementPairList(const CKflMeasurementPairList& other) { CopyFrom(other); }
    CKflMeasurementPairList& operator=(const CKflMeasurementPairList& other) {
        if (this != &other) {
            CopyFrom(other);
        }
        return *this;
    }
    CKflMeasurementPairList(CKflMeasurementPairList&&) = default;
    CKflMeasurementPairList& operator=(CKflMeasurementPairList&&) = default;
    virtual ~CKflMeasurementPairList() = default;

    // The new pair's index, or -1 when the list cannot grow.
    int Add(const CKflMeasurementPair& pair);
    // Replaces entry index with a copy of pair; 0 when there is no such entry.
    int SetAt(int index, const CKflMeasurementPair& pair);
    void CopyFrom(const CKflMeasurementPairList& other);
    void RemoveAll();
    // Keeps the entries 0, 2, 4, ... in order, as the points are thinned.
    void KeepEvenEntries();

    int GetSize() const { return static_cast<int>(m_pairs.size()); }
    // The pair at index; none for an index that names no pair.
    const CKflMeasurementPair* GetAt(int index) const;

private:
    std::vector<std::unique_ptr<CKflMeasurementPair>> m_pairs;
};
