/*
 * Checks four small runtime utilities through their public calls: vertex welding, the
 * remaining-download-time estimate, the copy rules of input events and the shared present settings
 * record. The weld cases build dynamic arrays from plain vectors, let WeldVertices change
 * positions and indices in place and fill the remap, then compare the results with expected lists.
 * The refusal case also reads the log through a LogRecorder. Each test makes its own inputs, so
 * the tests need no order among themselves.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "Runtime/Core/DownloadTimeEstimate.h"
#include "Runtime/Core/InputEvent.h"
#include "Runtime/Core/PresentSettings.h"
#include "Runtime/GameObjectUtility/WeldVertices.h"
#include "UtilityTestSupport.h"

namespace
{
template<class T>
std::vector<T> ToVector(const dynamic_array<T>& list)
{
    return std::vector<T>(list.begin(), list.end());
}

// T is deduced from a vector argument, but a braced list gives nothing to deduce from, so such
// calls name it: ToArray<uint16_t>({0, 1}).
template<class T>
dynamic_array<T> ToArray(const std::vector<T>& list)
{
    dynamic_array<T> array(kMemTempAlloc);
    array.assign(list.begin(), list.end());
    return array;
}

// Comparing bytes rather than using == lets a position holding not-a-number match its untouched
// copy, which the unmerged cases below rely on. It also tells 0 from -0, so it is stricter than
// the equality the weld itself uses.
bool SamePositions(const dynamic_array<Vector3f>& a, const std::vector<Vector3f>& b)
{
    // Bit for bit; empty arrays may hold null, which memcmp must not be given.
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(Vector3f)) == 0);
}
}

TEST(WeldVertices, TwoIdenticalOfFourMergeAndTheIndicesFollow)
{
    const Vector3f a(0, 0, 0), b(1, 2, 3), c(1, 2, 4);
    dynamic_array<Vector3f> positions = ToArray<Vector3f>({a, b, c, b});
    dynamic_array<uint16_t> indices = ToArray<uint16_t>({0, 1, 2, 2, 3, 0});
    dynamic_array<uint16_t> remap(kMemTempAlloc);
    EXPECT_TRUE(WeldVertices(positions, indices, remap));
    // The first of two equal positions survives and the survivors keep their order. Old vertex 3
    // repeats vertex 1, so its remap entry is 1, and the one index that named 3 becomes 1 while
    // the rest stay.
    EXPECT_TRUE(SamePositions(positions, {a, b, c}));
    EXPECT_EQ(ToVector(remap), (std::vector<uint16_t> {0, 1, 2, 1}));
    EXPECT_EQ(ToVector(indices), (std::vector<uint16_t> {0, 1, 2, 2, 1, 0}));
}

TEST(WeldVertices, NothingMergedLeavesEverythingAsItWas)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        // Streamed into each expectation, since the loop would otherwise not tell which row
        // failed.
        const char* what;
        std::vector<Vector3f> positions;
    };
    const Case cases[] = {
        {"distinct", {Vector3f(0, 0, 0), Vector3f(0, 0, 1), Vector3f(0, 1, 0)}},
        // Not a number is never equal, not even to itself.
        {"not a number twice", {Vector3f(nan, 0, 0), Vector3f(nan, 0, 0)}},
        {"one vertex", {Vector3f(5, 5, 5)}},
        {"no vertices", {}},
    };
    for (const Case& each : cases)
    {
        dynamic_array<Vector3f> positions = ToArray(each.positions);
        std::vector<uint16_t> original;
        // The identity list serves twice: as the index input and as the remap expected when no
        // vertex moves.
        for (size_t i = 0; i < each.positions.size(); ++i)
            original.push_back(static_cast<uint16_t>(i));
        dynamic_array<uint16_t> indices = ToArray(original);
        dynamic_array<uint16_t> remap(kMemTempAlloc);
        EXPECT_FALSE(WeldVertices(positions, indices, remap)) << each.what;
        EXPECT_TRUE(SamePositions(positions, each.positions)) << each.what;
        // The remap is filled even when the call returns false for want of anything to merge.
        EXPECT_EQ(ToVector(remap), original) << each.what;
        EXPECT_EQ(ToVector(indices), original) << each.what;
    }
}

TEST(WeldVertices, SignedZerosAreEqualPositions)
{
    // Vertices 0 and 1 are equal, as are 2 and 3, though their bits differ in the sign of zero.
    // The remap is therefore {0, 0, 1, 1}, and the indices {3, 2, 1} become {1, 1, 0}. A lookup
    // keyed on raw float bits would keep all four.
    dynamic_array<Vector3f> positions = ToArray<Vector3f>({Vector3f(0, 0, 0), Vector3f(-0.0f, -0.0f, -0.0f), Vector3f(-0.0f, 0, 1), Vector3f(0, -0.0f, 1)});
    dynamic_array<uint16_t> indices = ToArray<uint16_t>({3, 2, 1});
    dynamic_array<uint16_t> remap(kMemTempAlloc);
    EXPECT_TRUE(WeldVertices(positions, indices, remap));
    EXPECT_EQ(positions.size(), 2u);
    EXPECT_EQ(ToVector(remap), (std::vector<uint16_t> {0, 0, 1, 1}));
    EXPECT_EQ(ToVector(indices), (std::vector<uint16_t> {1, 1, 0}));
}

TEST(WeldVertices, AgreesWithAPlainSearchOnAShuffledGridWithRepeats)
{
    // 900 vertices: a 15 x 20 grid seen three times in a scrambled order.
    std::vector<Vector3f> input;
    for (int32_t i = 0; i < 900; ++i)
    {
        // 7919 leaves 119 modulo 300, which shares no factor with 300, so each run of 300 steps
        // visits every cell once. Step 1 gives cell 119: column 14, row 7, position (3.5, 1.5,
        // -0.875). The largest product, 899 * 7919, fits 32 bits.
        const int32_t cell = (i * 7919) % 300;
        input.push_back(Vector3f(static_cast<float>(cell % 15) * 0.25f, 1.5f, static_cast<float>(cell / 15) * -0.125f));
    }
    std::vector<Vector3f> kept;
    std::vector<uint16_t> expectedRemap;
    // The plain reference: a linear search over the kept positions, where the first occurrence
    // sets both the survivor and its new index.
    for (const Vector3f& p : input)
    {
        size_t k = 0;
        while (k < kept.size() && !(kept[k] == p))
            ++k;
        if (k == kept.size())
            kept.push_back(p);
        expectedRemap.push_back(static_cast<uint16_t>(k));
    }
    std::vector<uint16_t> triangles;
    // i + 2 is computed as int and cannot wrap; the last triangle starts at 897. The corners are
    // rotated, {2, 0, 1} for the first, so the indices are not simply the vertex order.
    for (uint16_t i = 0; i + 2 < 900; i += 3)
        triangles.insert(triangles.end(), {static_cast<uint16_t>(i + 2), i, static_cast<uint16_t>(i + 1)});

    dynamic_array<Vector3f> positions = ToArray(input);
    dynamic_array<uint16_t> indices = ToArray(triangles);
    dynamic_array<uint16_t> remap(kMemTempAlloc);
    ASSERT_TRUE(WeldVertices(positions, indices, remap));
    EXPECT_EQ(kept.size(), 300u);
    EXPECT_TRUE(SamePositions(positions, kept));
    EXPECT_EQ(ToVector(remap), expectedRemap);
    for (size_t i = 0; i < triangles.size(); ++i)
        EXPECT_EQ(indices[i], expectedRemap[triangles[i]]);
}

TEST(WeldVertices, RefusesIndicesBeyondTheVerticesAndMoreVerticesThanSixteenBitsReach)
{
    LogRecorder log;
    // Both vertices are equal and would merge, so the unchanged size shows that the index check
    // comes before any change. With two vertices, index 2 is the first one out of range.
    dynamic_array<Vector3f> positions = ToArray<Vector3f>({Vector3f(1, 1, 1), Vector3f(1, 1, 1)});
    dynamic_array<uint16_t> indices = ToArray<uint16_t>({0, 1, 2});
    dynamic_array<uint16_t> remap(kMemTempAlloc);
    EXPECT_FALSE(WeldVertices(positions, indices, remap));
    EXPECT_EQ(positions.size(), 2u);
    EXPECT_EQ(ToVector(indices), (std::vector<uint16_t> {0, 1, 2}));

    // One vertex more than 16-bit indices can address (0 to 65535). They would all weld into one,
    // but the count before welding is what decides.
    dynamic_array<Vector3f> many(65537, Vector3f(0, 0, 0), kMemTempAlloc);
    dynamic_array<uint16_t> none(kMemTempAlloc);
    EXPECT_FALSE(WeldVertices(many, none, remap));
    EXPECT_EQ(many.size(), 65537u);
    EXPECT_EQ(log.Messages(), (std::vector<std::string> {"WeldVertices: index 2 is beyond the 2 vertices.",
                                                         "WeldVertices: 65537 vertices do not fit 16-bit indices."}));

    // The largest count 16-bit indices reach is accepted.
    dynamic_array<Vector3f> most(65536, Vector3f(0, 0, 0), kMemTempAlloc);
    EXPECT_TRUE(WeldVertices(most, none, remap));
    EXPECT_EQ(most.size(), 1u);
}

TEST(EstimateRemainingDownloadTime, RemainingBytesAtTheAverageRate)
{
    struct Case
    {
        int32_t received;
        int32_t total;
        double start;
        double now;
        double expected;
    };
    // Remaining bytes divided by the average rate. In the first row 500 bytes in 2 seconds make
    // 250 per second, so the 1000 left take 4 seconds. In the fourth, 0.01 seconds count as 0.1,
    // the rate is 1000 and the 100 left take 0.1.
    const Case cases[] = {
        {500, 1500, 10.0, 12.0, 4.0},
        {1000, 1000, 0.0, 3.0, 0.0},
        // More received than announced: nothing remains.
        {1200, 1000, 0.0, 3.0, 0.0},
        // At least a tenth of a second counts as elapsed, also for a clock that went back.
        {100, 200, 5.0, 5.01, 0.1},
        {100, 200, 5.0, 4.0, 0.1},
        {3, 10, 0.0, 1.0, 7.0 / 3.0},
    };
    // The doubles are compared without tolerance, so reordering the arithmetic can fail a row
    // through rounding alone.
    for (const Case& each : cases)
        EXPECT_EQ(EstimateRemainingDownloadTime(each.received, each.total, each.start, each.now), each.expected)
            << each.received << "/" << each.total;
    // Nothing received means a rate of zero: 100 bytes left give infinity, none left give
    // not-a-number. Code that displays the estimate has to expect both.
    EXPECT_TRUE(std::isinf(EstimateRemainingDownloadTime(0, 100, 0.0, 1.0)));
    EXPECT_TRUE(std::isnan(EstimateRemainingDownloadTime(0, 0, 0.0, 1.0)));
}

TEST(InputEvent, NewEventsAreIgnoredAndCopiesOwnTheirCommandName)
{
    const InputEvent blank(3);
    EXPECT_EQ(blank.type, kInputEventIgnore);
    EXPECT_EQ(blank.displayIndex, 3);
    EXPECT_EQ(blank.mousePosition, Vector2f(0, 0));
    EXPECT_EQ(blank.delta, Vector2f(0, 0));
    // An OR of the fields is zero only when each of them is zero.
    EXPECT_EQ(blank.button | blank.modifiers | blank.clickCount | blank.character | blank.keyCode, 0);
    EXPECT_EQ(blank.pressure, 0.0f);
    EXPECT_EQ(blank.GetCommandName(), nullptr);

    InputEvent event(1);
    event.type = kInputEventMouseDrag;
    event.mousePosition = Vector2f(10, 20);
    event.clickCount = 2;
    event.keyCode = 27;
    event.SetCommandName("Copy");
    InputEvent copy(event);
    EXPECT_EQ(copy.type, kInputEventMouseDrag);
    EXPECT_EQ(copy.mousePosition, Vector2f(10, 20));
    EXPECT_EQ(copy.clickCount, 2);
    EXPECT_EQ(copy.keyCode, 27);
    EXPECT_EQ(copy.displayIndex, 1);
    ASSERT_NE(copy.GetCommandName(), nullptr);
    // Equal text at different addresses shows that the copy holds its own string rather than
    // sharing the pointer.
    EXPECT_NE(copy.GetCommandName(), event.GetCommandName());
    EXPECT_STREQ(copy.GetCommandName(), "Copy");

    // Assignment replaces the name; the source keeps its own.
    InputEvent assigned(0);
    assigned.SetCommandName("Paste");
    assigned = event;
    // Renaming the source after the assignment would show through in the target if the two shared
    // a buffer.
    event.SetCommandName("SelectAll");
    EXPECT_STREQ(assigned.GetCommandName(), "Copy");
    EXPECT_STREQ(event.GetCommandName(), "SelectAll");
    const InputEvent& same = assigned;
    // Self-assignment has to keep the name; releasing the old text before copying the source's
    // would lose it here.
    assigned = same;
    EXPECT_STREQ(assigned.GetCommandName(), "Copy");
    // A source without a name clears the target's name instead of leaving "Copy" behind.
    assigned = blank;
    EXPECT_EQ(assigned.GetCommandName(), nullptr);
    EXPECT_EQ(assigned.type, kInputEventIgnore);
}

TEST(PresentSettings, TheRecordNobodyWritesIsZero)
{
    const PresentSettings& settings = GetPresentSettings();
    // Every call hands out the same record, so a write anywhere in the test process would show up
    // in the zero checks below.
    EXPECT_EQ(&settings, &GetPresentSettings());
    for (uint64_t value : settings.values)
        EXPECT_EQ(value, 0u);
    EXPECT_EQ(settings.flags, 0u);
}
