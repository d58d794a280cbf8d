#include <gtest/gtest.h>

#include "Runtime/Utilities/NumberFormat.h"

TEST(NumberFormat, FormatsIntegers)
{
    EXPECT_EQ(FormatInt(-2147483647 - 1), "-2147483648");
    EXPECT_EQ(FormatUInt(4294967295u), "4294967295");
    EXPECT_EQ(FormatUInt64(18446744073709551615ull), "18446744073709551615");
}

TEST(NumberFormat, FormatBytesPicksTheUnitAtEachBoundary)
{
    const struct
    {
        int64_t bytes;
        const char* text;
    } cases[] = {
        { -1, "Unknown" },
        { 0, "0 B" },
        { 511, "511 B" },
        { 512, "0.5 KB" },
        { 1536, "1.5 KB" },
        { 524287, "512.0 KB" },
        { 524288, "0.5 MB" },
        { 536870911, "512.0 MB" },
        { 536870912, "0.50 GB" },
        { 3LL * 1024 * 1024 * 1024, "3.00 GB" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatBytes(c.bytes), c.text) << c.bytes;
}

TEST(NumberFormat, ParsesIntegers)
{
    EXPECT_EQ(StringToLong("  -42xyz"), -42);
    EXPECT_EQ(StringToLong("abc"), 0);
    EXPECT_EQ(StringToUInt64("18446744073709551615"), 18446744073709551615ull);
    EXPECT_EQ(StringToUInt64("12 34"), 12u);
}

TEST(NumberFormat, ParseFloatReadsSignDigitsAndFractionWithoutExponent)
{
    const struct
    {
        const char* text;
        float value;
        int32_t consumed;
    } cases[] = {
        { "1.5", 1.5f, 3 },
        { "-0.25x", -0.25f, 5 },
        { "+12", 12.0f, 3 },
        { "7.", 7.0f, 2 },
        { "3e5", 3.0f, 1 },
        { "abc", 0.0f, 0 },
        { ".5", 0.5f, 2 },
    };
    for (const auto& c : cases)
    {
        int32_t consumed = -1;
        EXPECT_EQ(ParseFloat(c.text, &consumed), c.value) << c.text;
        EXPECT_EQ(consumed, c.consumed) << c.text;
    }
    // Digit-by-digit accumulation in double precision, then one rounding to float.
    const double expected = 0.0 + 1 * 0.1 + 2 * (0.1 * 0.1) + 3 * (0.1 * 0.1 * 0.1);
    EXPECT_EQ(ParseFloat("0.123", nullptr), static_cast<float>(expected));
}

TEST(NumberFormat, BitsToWordsRoundsUp)
{
    EXPECT_EQ(BitsToWords(0), 0u);
    EXPECT_EQ(BitsToWords(1), 1u);
    EXPECT_EQ(BitsToWords(32), 1u);
    EXPECT_EQ(BitsToWords(33), 2u);
}
