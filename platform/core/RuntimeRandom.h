#pragma once

#include <cstdint>
#include <ctime>

namespace platform {

// The Windows C runtime's rand(): a linear congruential generator giving
// 15-bit values 0..32767. Stored files hold identifiers drawn from it, and
// checks rely on their range 1..32767.
class RuntimeRandom {
public:
    explicit RuntimeRandom(uint32_t seed = 1) : state_(seed) {}
    static RuntimeRandom SeededWithTime(std::time_t now) {
        return RuntimeRandom(static_cast<uint32_t>(now));
    }

    void Seed(uint32_t seed) { state_ = seed; }
    int Next() {
        state_ = state_ * 214013u + 2531011u;
        return static_cast<int>((state_ >> 16) & 0x7FFF);
    }
    // A record identifier: drawn again while it is 0.
    int NextId() {
        int id = 0;
        while (id == 0) {
            id = Next();
        }
        return id;
    }

private:
    uint32_t state_;
};

}  // namespace platform
