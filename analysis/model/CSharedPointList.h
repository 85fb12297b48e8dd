#pragma once

#include <cstddef>
#include <memory>
#include <span>

#include "analysis/model/PointBlock.h"

// A list of points that session copies share instead of copying: each holder
// sees the first Size() elements of one shared block. The holder at the tip
// appends in place; storage that others see is never moved or changed, so a
// copy stays valid while the original grows. Anything other than an append
// works on a block of its own. One thread at a time, as the sessions are.
template <typename T>
class CSharedPointList {
public:
    size_t Size() const { return m_size; }
    bool Empty() const { return m_size == 0; }
    const T& operator[](size_t index) const { return (*m_data)[index]; }
    std::span<const T> View() const {
        return m_data ? std::span<const T>(m_data->data(), m_size) : std::span<const T>();
    }
    // Elements the block holds room for.
    size_t Capacity() const { return m_data ? m_data->capacity() : 0; }
    // Bytes of the block that this holder uses.
    size_t StorageBytes() const { return m_data ? m_data->capacity() * sizeof(T) : 0; }

    // Throws std::bad_alloc when the block cannot grow; the list is then
    // unchanged.
    void Append(const T& value) {
        if (!m_data) {
            auto fresh = std::make_shared<Block>();
            fresh->push_back(value);
            m_data = std::move(fresh);
            m_size = 1;
            return;
        }
        const bool diverged = m_data->size() != m_size;
        const bool wouldMove = m_data.use_count() > 1 && m_data->size() == m_data->capacity();
        if (diverged || wouldMove) {
            auto fresh = std::make_shared<Block>();
            fresh->reserve(m_size * 2 + 1);
            fresh->assign(m_data->data(), m_data->data() + m_size);
            fresh->push_back(value);
            m_data = std::move(fresh);
        } else {
            m_data->push_back(value);
        }
        ++m_size;
    }

    // Room for count elements in all, in a block of this holder's own when
    // others see this one; throws std::bad_alloc, the list unchanged.
    void Reserve(size_t count) {
        if (count <= m_size) {
            return;
        }
        if (m_data && m_data->size() == m_size && m_data.use_count() == 1) {
            m_data->reserve(count);
            return;
        }
        auto fresh = std::make_shared<Block>();
        fresh->reserve(count);
        if (m_data) {
            fresh->assign(m_data->data(), m_data->data() + m_size);
        }
        m_data = std::move(fresh);
    }

    // The same for values in order, all or none.
    void Append(std::span<const T> values) {
        if (values.empty()) {
            return;
        }
        const bool diverged = m_data && m_data->size() != m_size;
        const bool wouldMove =
            m_data && m_data.use_count() > 1 && m_data->capacity() - m_size < values.size();
        if (!m_data || diverged || wouldMove) {
            auto fresh = std::make_shared<Block>();
            fresh->reserve(m_size * 2 + values.size());
            if (m_data) {
                fresh->assign(m_data->data(), m_data->data() + m_size);
            }
            fresh->append(values.data(), values.size());
            m_data = std::move(fresh);
        } else {
            m_data->append(values.data(), values.size());
        }
        m_size += values.size();
    }

    // Keeps the elements 0, 2, 4, ... and gives the spare storage back.
    void KeepEvenEntries() {
        const size_t kept = (m_size + 1) / 2;
        if (kept == 0) {
            Clear();
            return;
        }
        auto fresh = std::make_shared<Block>();
        fresh->reserve(kept);
        for (size_t i = 0; i < kept; ++i) {
            fresh->push_back((*m_data)[2 * i]);
        }
        m_data = std::move(fresh);
        m_size = kept;
    }

    // The same, keeping the storage for the elements to come when no one
    // else sees it: a list that fills up again is not faulted in anew.
    void KeepEvenEntriesInPlace() {
        if (m_data && m_data.use_count() == 1 && m_data->size() == m_size) {
            m_data->keep_even_entries();
            m_size = m_data->size();
            return;
        }
        KeepEvenEntries();
    }

    void Clear() {
        m_data.reset();
        m_size = 0;
    }

    // Empties both lists; this one keeps the other's storage when no one
    // else sees it, so that the next points go where the last ones were
    // instead of into fresh memory.
    void ClearTakingStorage(CSharedPointList& other) {
        Clear();
        if (other.m_data && other.m_data.use_count() == 1) {
            m_data = std::move(other.m_data);
            m_data->clear();
        }
        other.Clear();
    }

private:
    using Block = PointBlock<T>;

    std::shared_ptr<Block> m_data;
    size_t m_size = 0;
};
