/*
 * Collects marks during a load and finds them again for later walks. The order is StartRecording,
 * Add and SetFacts, then Seal; At and NextEdge answer only after that, and StartWalk drops the
 * marks if the file's identity differs. At places a shared cursor that Next advances. The searches
 * need marks added in ascending order of start.
 */
#include "analysis/model/CRunMarks.h"

#include <algorithm>
#include <new>

void CRunMarks::StartRecording() {
    Clear();
    m_taken = 0;
    m_recording = true;
}

uint32_t CRunMarks::Add(const Mark& mark) {
    if (!m_recording || m_marks.size() >= kNone) {
        return kNone;
    }
    try {
        m_marks.push_back(mark);
    } catch (const std::bad_alloc&) {
        // Clear also ends the recording: later Add calls return kNone and Seal keeps nothing, so a
        // partial list is not used.
        Clear();
        return kNone;
    }
    return static_cast<uint32_t>(m_marks.size() - 1);
}

void CRunMarks::SetFacts(uint32_t index, const Facts& facts) {
    if (index < m_marks.size()) {
        m_marks[index].facts = facts;
    }
}

void CRunMarks::Seal(const platform::File::Identity& file) {
    if (!m_recording || file.size < 0) {
        Clear();
        return;
    }
    m_recording = false;
    m_sealed = true;
    m_file = file;
    m_marks.shrink_to_fit();
}

void CRunMarks::Clear() {
    // The swap releases the storage, which clear() would keep.
    std::vector<Mark>().swap(m_marks);
    m_cursor = 0;
    m_recording = false;
    m_sealed = false;
}

void CRunMarks::StartWalk(const platform::File::Identity& file) {
    if (m_recording) {
        return;
    }
    if (m_sealed && !(file.size >= 0 && file == m_file)) {
        Clear();
    }
    m_cursor = 0;
}

const CRunMarks::Mark* CRunMarks::At(int64_t offset) {
    if (!Usable()) {
        return nullptr;
    }
    // A walk goes forward: mostly the stretch after the last one taken.
    if (m_cursor >= m_marks.size() || m_marks[m_cursor].start != offset) {
        // The search goes on from the cursor when its mark starts before offset; otherwise, as
        // after a step back, it covers the whole list.
        const auto from = m_cursor < m_marks.size() && m_marks[m_cursor].start < offset
                              ? m_marks.begin() + static_cast<std::ptrdiff_t>(m_cursor)
                              : m_marks.begin();
        const auto found =
            std::lower_bound(from, m_marks.end(), offset,
                             [](const Mark& mark, int64_t at) { return mark.start < at; });
        m_cursor = static_cast<size_t>(found - m_marks.begin());
    }
    return m_cursor < m_marks.size() && m_marks[m_cursor].start == offset ? &m_marks[m_cursor]
                                                                          : nullptr;
}

const CRunMarks::Mark* CRunMarks::Next() {
    if (m_cursor + 1 >= m_marks.size()) {
        // Past the end, so the next At searches from the beginning.
        m_cursor = m_marks.size();
        return nullptr;
    }
    return &m_marks[++m_cursor];
}

// With marks covering 100 to 150 and 200 to 260, offset 120 gives 150, offset 150 gives 200 and
// offset 260 gives -1, since End is exclusive.
int64_t CRunMarks::NextEdge(int64_t offset) const {
    if (!Usable()) {
        return -1;
    }
    const auto after =
        std::upper_bound(m_marks.begin(), m_marks.end(), offset,
                         [](int64_t at, const Mark& mark) { return at < mark.start; });
    if (after != m_marks.begin() && std::prev(after)->End() > offset) {
        return std::prev(after)->End();
    }
    return after != m_marks.end() ? after->start : -1;
}
