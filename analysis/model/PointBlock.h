#pragma once

#include <sys/mman.h>

#include <cstddef>
#include <cstring>
#include <new>
#include <type_traits>

// One contiguous block of plain values that grows at its end. A session's
// point list grows to tens of megabytes while a file loads: from 2 MiB on
// the block is mapped from the system and grown in place (mremap), so that
// growing does not copy the points. Smaller blocks come from operator new.
// No huge pages are asked for: on a machine that hands free memory back to
// its host (a virtual machine), a huge page is made of such memory, and
// clearing it made one walk in three twice as slow.
template <typename T>
class PointBlock {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    static constexpr size_t kMappedBytes = size_t{1} << 21;

    PointBlock() = default;
    PointBlock(const PointBlock&) = delete;
    PointBlock& operator=(const PointBlock&) = delete;
    ~PointBlock() { Release(); }

    size_t size() const { return m_size; }
    size_t capacity() const { return m_capacity; }
    const T* data() const { return m_data; }
    const T& operator[](size_t index) const { return m_data[index]; }

    // Throw std::bad_alloc when the block cannot grow; it is then unchanged.
    void reserve(size_t count) {
        if (count > m_capacity) {
            Grow(count);
        }
    }
    // Empty, its storage kept.
    void clear() { m_size = 0; }
    void push_back(const T& value) {
        if (m_size == m_capacity) {
            Grow(m_capacity < 16 ? 16 : m_capacity * 2);
        }
        std::memcpy(static_cast<void*>(m_data + m_size), &value, sizeof(T));
        ++m_size;
    }
    void append(const T* first, size_t count) {
        if (count > m_capacity - m_size) {
            size_t grown = m_capacity < 16 ? 16 : m_capacity * 2;
            while (grown < m_size + count) {
                grown *= 2;
            }
            Grow(grown);
        }
        if (count > 0) {
            std::memcpy(static_cast<void*>(m_data + m_size), first, count * sizeof(T));
        }
        m_size += count;
    }
    // Keeps the elements 0, 2, 4, ... in the same storage: pages already
    // in use serve the points that follow.
    void keep_even_entries() {
        const size_t kept = (m_size + 1) / 2;
        for (size_t i = 1; i < kept; ++i) {
            std::memcpy(static_cast<void*>(m_data + i), m_data + 2 * i, sizeof(T));
        }
        m_size = kept;
    }
    void assign(const T* first, const T* last) {
        const auto count = static_cast<size_t>(last - first);
        reserve(count);
        if (count > 0) {
            std::memcpy(static_cast<void*>(m_data), first, count * sizeof(T));
        }
        m_size = count;
    }

private:
    static size_t RoundUp(size_t bytes) { return (bytes + kMappedBytes - 1) & ~(kMappedBytes - 1); }

    static void* Map(size_t bytes) {
        void* at = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        return at == MAP_FAILED ? nullptr : at;
    }

    void Grow(size_t count) {
        size_t bytes = count * sizeof(T);
        if (bytes < kMappedBytes) {
            Replace(::operator new(bytes), bytes, 0);
            return;
        }
        bytes = RoundUp(bytes);
        if (m_mappedBytes > 0) {
            void* moved = mremap(m_data, m_mappedBytes, bytes, MREMAP_MAYMOVE);
            if (moved == MAP_FAILED) {
                throw std::bad_alloc();
            }
            m_data = static_cast<T*>(moved);
            m_mappedBytes = bytes;
            m_capacity = bytes / sizeof(T);
            return;
        }
        void* fresh = Map(bytes);
        if (fresh == nullptr) {
            throw std::bad_alloc();
        }
        Replace(fresh, bytes, bytes);
    }

    // Moves the values into fresh storage of the given size.
    void Replace(void* fresh, size_t bytes, size_t mappedBytes) {
        if (m_size > 0) {
            std::memcpy(fresh, m_data, m_size * sizeof(T));
        }
        Release();
        m_data = static_cast<T*>(fresh);
        m_mappedBytes = mappedBytes;
        m_capacity = bytes / sizeof(T);
    }

    void Release() {
        if (m_mappedBytes > 0) {
            munmap(m_data, m_mappedBytes);
        } else if (m_data != nullptr) {
            ::operator delete(m_data);
        }
        m_data = nullptr;
        m_mappedBytes = 0;
        m_capacity = 0;
    }

    T* m_data = nullptr;
    size_t m_size = 0;
    size_t m_capacity = 0;
    // The size of the mapping; 0 when the block comes from operator new.
    size_t m_mappedBytes = 0;
};
