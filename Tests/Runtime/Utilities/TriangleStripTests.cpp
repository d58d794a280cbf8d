#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Utilities/TriangleStrip.h"

namespace
{
struct StripCase
{
    std::vector<uint16_t> strip;
    std::vector<int32_t> triangles;
};

const StripCase kStripCases[] = {
    {{}, {}},
    {{0}, {}},
    {{0, 1}, {}},
    {{0, 1, 2}, {0, 1, 2}},
    {{0, 1, 2, 3}, {0, 1, 2, 2, 1, 3}},
    // The repeated index joins two pieces: positions 1 and 2 are degenerate.
    {{0, 1, 2, 2, 3, 4}, {0, 1, 2, 3, 2, 4}},
    {{5, 5, 5, 5}, {}},
};
}

TEST(TriangleStrip, EachFormGivesTheKeptTrianglesInWinding)
{
    const uint16_t kGuard = 0xBEEF;
    for (const StripCase& c : kStripCases)
    {
        SCOPED_TRACE(testing::Message() << "strip of " << c.strip.size());
        const uint32_t count = static_cast<uint32_t>(c.strip.size());
        const uint32_t triangles = CountTrianglesInStrip(c.strip.data(), count);
        EXPECT_EQ(c.triangles.size(), 3u * triangles);

        // No form writes past 3 × the triangle count: the guards after it stay.
        std::vector<uint16_t> list16(3 * triangles + 4, kGuard);
        StripToTriangleList(c.strip.data(), count, list16.data());
        std::vector<int32_t> list32(3 * triangles + 4, kGuard);
        StripToTriangleList32(c.strip.data(), count, list32.data());
        for (size_t i = 0; i < c.triangles.size(); ++i)
        {
            EXPECT_EQ(c.triangles[i], list16[i]);
            EXPECT_EQ(c.triangles[i], list32[i]);
        }
        for (size_t i = c.triangles.size(); i < list16.size(); ++i)
        {
            EXPECT_EQ(kGuard, list16[i]);
            EXPECT_EQ(kGuard, list32[i]);
        }

        std::vector<int32_t> appended = {-7, -8};
        AppendStripAsTriangles(c.strip.data(), count, appended);
        std::vector<int32_t> expected = {-7, -8};
        expected.insert(expected.end(), c.triangles.begin(), c.triangles.end());
        EXPECT_EQ(expected, appended);
    }
}
