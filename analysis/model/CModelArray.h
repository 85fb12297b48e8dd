#pragma once

#include <algorithm>
#include <vector>

// The arrays of the data model: elements by value in one block that grows by
// the array's grow-by value, or when that is 0 by an eighth of its size
// (at least 4, at most 1024 elements).
template <typename T>
class CModelArray {
public:
    CModelArray() = default;
    CModelArray(const CModelArray& other) { CopyFrom(other); }
    CModelArray& operator=(const CModelArray& other) {
        if (this != &other) {
            CopyFrom(other);
        }
        return *this;
    }
    virtual ~CModelArray() = default;

    int GetSize() const { return static_cast<int>(m_data.size()); }
    int GetCapacity() const { return static_cast<int>(m_data.capacity()); }

    // growBy -1 keeps the stored grow-by value.
    void SetSize(int n, int growBy = -1) {
        if (growBy != -1) {
            m_growBy = std::max(0, growBy);
        }
        if (n <= 0) {
            std::vector<T>().swap(m_data);
            return;
        }
        const size_t count = static_cast<size_t>(n);
        if (m_data.capacity() == 0) {
            m_data.reserve(count);
        } else if (count > m_data.capacity()) {
            const size_t size = m_data.size();
            const size_t step = m_growBy != 0 ? static_cast<size_t>(m_growBy)
                                              : std::clamp<size_t>(size / 8, 4, 1024);
            m_data.reserve(std::max(m_data.capacity() + step, count));
        }
        m_data.resize(count);
    }
    void SetAtGrow(int index, const T& element) {
        if (index < 0) {
            return;
        }
        if (index >= GetSize()) {
            SetSize(index + 1);
        }
        m_data[static_cast<size_t>(index)] = element;
    }
    // The new element's index.
    int Add(const T& element) {
        const int index = GetSize();
        SetAtGrow(index, element);
        return index;
    }
    void RemoveAll() { SetSize(0); }

    bool IsIndexValid(int index) const { return index >= 0 && index < GetSize(); }
    // A copy of the element, or an empty one for an index that names none.
    T GetAt(int index) const {
        return IsIndexValid(index) ? m_data[static_cast<size_t>(index)] : T();
    }
    T& operator[](int index) { return m_data[static_cast<size_t>(index)]; }
    const T& operator[](int index) const { return m_data[static_cast<size_t>(index)]; }

private:
    // Sized to the source's count, then copied element by element.
    void CopyFrom(const CModelArray& other) {
        m_growBy = other.m_growBy;
        SetSize(0);
        SetSize(other.GetSize());
        std::copy(other.m_data.begin(), other.m_data.end(), m_data.begin());
    }

    std::vector<T> m_data;
    int m_growBy = 0;
};
