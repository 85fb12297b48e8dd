// Arbitrary bytes as the processing options file, loaded quietly.

#include <cstddef>
#include <cstdint>

#include "analysis/model/CProcessingOptions.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzz::WriteInput("options", data, size);
    fuzz::QuietHost host;
    CProcessingOptions options(host);
    options.LoadFromFile(path, 1);
    return 0;
}
