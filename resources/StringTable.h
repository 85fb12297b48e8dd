#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>

namespace res {

struct StringEntry {
    uint32_t id;
    const char* text;
};

// A deliverable's string table, made of blocks: the shared blocks (kept once,
// in this folder) and the deliverable's own.
class StringTable {
public:
    StringTable() = default;
    explicit StringTable(std::initializer_list<std::span<const StringEntry>> blocks) {
        for (auto block : blocks) {
            AddBlock(block);
        }
    }

    // A later block's entry replaces an earlier one with the same id.
    void AddBlock(std::span<const StringEntry> block) {
        for (const StringEntry& e : block) {
            map_[e.id] = e.text;
        }
    }
    bool Has(uint32_t id) const { return map_.count(id) > 0; }
    // Empty when the id is missing.
    const std::string& Get(uint32_t id) const {
        static const std::string empty;
        auto it = map_.find(id);
        return it == map_.end() ? empty : it->second;
    }
    // For captions: "!" when the id is missing.
    std::string Caption(uint32_t id) const {
        auto it = map_.find(id);
        return it == map_.end() ? std::string("!") : it->second;
    }
    size_t Size() const { return map_.size(); }

private:
    std::unordered_map<uint32_t, std::string> map_;
};

}  // namespace res
