// Arbitrary bytes as the caller's record of each details view: the first
// byte picks the kind, the rest (zero-padded to the largest record) is the
// record. The tree is built in full whatever the bytes hold.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "filerepair/CFileDetailsTree.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    std::vector<uint8_t> record(CFileDetailsTree::BatchImage::kSize, 0);
    std::copy(data + 1, data + std::min(size, record.size() + 1), record.begin());
    const uint8_t* p = record.data();
    CFileDetailsTree tree;
    switch (data[0] % 5) {
        case 0:
            tree.SetResponse("", p);
            break;
        case 1:
            tree.SetParameters("", p, "");
            break;
        case 2:
            tree.SetTreatment("", p, p + TreatmentGroup::kHeadSize);
            break;
        case 3:
            tree.SetBatchResponse("", p, p + BatchHead::kSize);
            break;
        default:
            tree.SetSettings("", p, nullptr, nullptr, "");
            break;
    }
    if (tree.BuildModel().Empty()) {
        __builtin_trap();
    }
    return 0;
}
