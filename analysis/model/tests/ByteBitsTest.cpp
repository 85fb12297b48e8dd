#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "analysis/model/ByteBits.h"

// The date fields of a record compared with those written for it at once
// are compared as memcmp compares them: a byte that differs just inside or
// just outside the first n, for every n, and in every place.
TEST(ByteBitsTest, SameHeadComparesTheFirstBytesAsMemcmp) {
    const std::string row = "12\t31\t23\t59\t59\t4\t360.00\t-12.40";
    for (size_t n = 1; n <= 16; ++n) {
        for (size_t at = 0; at < 16; ++at) {
            SCOPED_TRACE(testing::Message() << "n " << n << ", byte " << at << " differs");
            std::string other = row;
            other[at] = static_cast<char>(other[at] ^ 0x20);
            EXPECT_EQ(bytebits::SameHead(row.data(), other.data(), n),
                      std::memcmp(row.data(), other.data(), n) == 0);
            EXPECT_TRUE(bytebits::SameHead(row.data(), row.data(), n));
        }
    }
}
