/*
 * Compares the bytes that PutTwoDecimals and PutInt write with what snprintf writes for %.2f and
 * %d. Both outputs become strings, so one comparison covers digits, sign and length. Hand-picked
 * values come first; sweeps then take floats around halfway points, random bit patterns and
 * integers of varied length. The generators have fixed seeds, so a value that fails comes up again
 * on the next run.
 */
#include "analysis/model/RowDigits.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>

namespace {

// What PutTwoDecimals returns sets where the string ends, so the uninitialised buffer needs no
// terminating zero.
std::string TwoDecimals(float value) {
    char text[rowdigits::kMaxBytes];
    return {text, rowdigits::PutTwoDecimals(text, value)};
}

// A float widens to double exactly, so printf rounds the very value stored: 0.125 is a true tie
// and gives 0.12, while 2.675f is stored slightly below 2.675 and gives 2.67. The longest result,
// for -FLT_MAX, has 43 characters.
std::string Printf(const char* format, double value) {
    char text[512];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// The rows' numbers are printf's, byte for byte: values where a digit
// carries, halfway between two hundredths (ties go to the even one, as the
// value stored is exact), signs and zeros, every length of the whole part,
// either side of 32 bits of hundredths (the last float below them, 42949672,
// and the first ones beyond), and no-numbers.
TEST(RowDigitsTest, TwoDecimalsAsPrintfWritesThem) {
    const float cases[] = {0.0f,
                           -0.0f,
                           0.004f,
                           -0.004f,
                           0.005f,
                           0.015f,
                           0.125f,
                           -0.125f,
                           0.375f,
                           2.675f,
                           0.995f,
                           9.995f,
                           99.995f,
                           9999.995f,
                           1.0f,
                           -1.0f,
                           10.0f,
                           99.99f,
                           100.0f,
                           365.2f,
                           -12.4f,
                           1013.0f,
                           9999.99f,
                           10000.0f,
                           123456.78f,
                           9999999.0f,
                           16777216.0f,
                           42949672.0f,
                           42949673.0f,
                           42949676.0f,
                           -42949676.0f,
                           42949680.0f,
                           4294967296.0f,
                           -4294967296.0f,
                           1e12f,
                           9.99e12f,
                           1e13f,
                           1e15f,
                           -3e20f,
                           FLT_MAX,
                           -FLT_MAX,
                           FLT_MIN,
                           std::numeric_limits<float>::denorm_min(),
                           std::numeric_limits<float>::infinity(),
                           -std::numeric_limits<float>::infinity(),
                           std::numeric_limits<float>::quiet_NaN(),
                           -std::numeric_limits<float>::quiet_NaN()};
    for (const float value : cases) {
        EXPECT_EQ(TwoDecimals(value), Printf("%.2f", value)) << "value " << value;
    }
}

// Every float near the halfway points of the hundredths and floats of every
// exponent, against printf.
TEST(RowDigitsTest, TwoDecimalsAsPrintfOverManyValues) {
    std::mt19937 random(67);
    int checked = 0;
    for (int cents = -200000; cents <= 200000; cents += 7) {
        // The float nearest to a halfway point: cents = 4 gives 0.045, between 0.04 and 0.05.
        float value = static_cast<float>((cents + 0.5) / 100.0);
        // Starting two floats lower makes the five steps below cover two neighbours on either side
        // and the value itself.
        value = std::nextafter(std::nextafter(value, -FLT_MAX), -FLT_MAX);
        for (int step = 0; step < 5; ++step) {
            ASSERT_EQ(TwoDecimals(value), Printf("%.2f", value)) << "value " << value;
            value = std::nextafter(value, FLT_MAX);
            ++checked;
        }
    }
    for (int i = 0; i < 300000; ++i) {
        // Any 32 bits are a float, so subnormals, infinities and NaNs turn up here too. A failure
        // prints the bits, since a NaN's printed value would not tell which one it was.
        const auto value = std::bit_cast<float>(static_cast<uint32_t>(random()));
        ASSERT_EQ(TwoDecimals(value), Printf("%.2f", value))
            << "bits " << std::bit_cast<uint32_t>(value);
        ++checked;
    }
    // The first loop takes 57143 values of cents with 5 floats each, 285715, and the second adds
    // 300000: 585715 in all. Narrower loops would fail here instead of quietly testing less.
    EXPECT_GT(checked, 500000);
}

TEST(RowDigitsTest, WholeNumbersAsPrintfWritesThem) {
    // INT_MIN matters because its magnitude, 2147483648, does not fit in an int32_t, so plain
    // negation would overflow.
    const int32_t cases[] = {0,     1,      -1,      9,       10,         -10,     99,
                             100,   999,    1000,    9999,    10000,      -10000,  99999,
                             65535, 123456, 1000000, 9999999, 2147483647, INT_MIN, -2147483647};
    for (const int32_t value : cases) {
        char text[rowdigits::kMaxBytes];
        char expected[32];
        std::snprintf(expected, sizeof expected, "%d", value);
        EXPECT_EQ(std::string(text, rowdigits::PutInt(text, value)), expected);
    }
    std::mt19937 random(7);
    // The right shift keeps the sign: 28 places leave a value from -8 to 7, and 0 places leave all
    // 32 bits.
    for (int i = 0; i < 100000; ++i) {
        // Mostly short numbers, as the rows have them.
        const auto value = static_cast<int32_t>(random()) >> (random() % 32);
        char text[rowdigits::kMaxBytes];
        char expected[32];
        std::snprintf(expected, sizeof expected, "%d", value);
        ASSERT_EQ(std::string(text, rowdigits::PutInt(text, value)), expected);
    }
}

}  // namespace
