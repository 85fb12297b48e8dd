// Arbitrary bytes as an old user, parameters or probe and chamber file: every
// converter either refuses them or gives a file of exactly its new layout.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "filerepair/SettingsConverters.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view file(reinterpret_cast<const char*>(data), size);
    if (upgrade::ConvertWithEvery(file) < 0) {
        __builtin_trap();
    }
    return 0;
}
