/*
 * Checks a gradient that keeps colour keys and alpha keys with separate 16-bit times and evaluates
 * them in integer arithmetic. The tests build small gradients, compare evaluated colours with
 * hand-worked numbers, bake the merged lookup table, and pass gradients through recording, writing
 * and reading transfers, where reading also repairs unusable key counts.
 */
#include <gtest/gtest.h>

#include "Runtime/Math/Gradient.h"
#include "Tests/Runtime/Math/TestTransfers.h"

namespace
{
// Colour keys red at 0.25 and blue at 0.75; alpha keys 255 at 0 and 55 at 1.
Gradient MakeRedToBlue()
{
    Gradient g;
    // One SetKey call fills the colour key and the alpha key of that index, but their times are
    // separate. The alpha times keep their defaults of 0 and 65535, since only colour times are
    // set below.
    g.SetKey(0, ColorRGBA32(255, 0, 0, 255));
    g.SetKey(1, ColorRGBA32(0, 0, 255, 55));
    g.SetColorTime(0, 16384);
    g.SetColorTime(1, 49151);
    return g;
}

TEST(Gradient, DefaultIsOpaqueWhite)
{
    Gradient g;
    EXPECT_EQ(g.GetNumColorKeys(), 2);
    EXPECT_EQ(g.GetNumAlphaKeys(), 2);
    for (float t : {-1.0f, 0.0f, 0.5f, 1.0f, 2.0f})
        EXPECT_EQ(g.Evaluate(t), ColorRGBA32(255, 255, 255, 255));
    EXPECT_EQ(g.GetColorTime(1), 65535);
    // An unused key slot reads as zero, not as white.
    EXPECT_EQ(g.GetKey(5), ColorRGBA32(0, 0, 0, 0));
}

TEST(Gradient, ClampsToTheEndKeysAndInterpolatesWithFloor)
{
    Gradient g = MakeRedToBlue();
    EXPECT_EQ(g.Evaluate(0.0f).r, 255);
    EXPECT_EQ(g.Evaluate(0.1f).b, 0);
    EXPECT_EQ(g.Evaluate(0.9f).b, 255);
    EXPECT_EQ(g.Evaluate(0.9f).r, 0);

    // Midway: q = 32768, f = ((32768 − 16384)·65536 / 32767) / 256 = 128.
    ColorRGBA32 mid = g.Evaluate(0.5f);
    // -255 * 128 = -32640, and shifting right by 8 floors -127.5 to -128, giving 127. Truncating
    // toward zero would give 128.
    EXPECT_EQ(mid.r, 255 + ((0 - 255) * 128 >> 8)); // 127: rounded down while decreasing
    EXPECT_EQ(mid.b, (255 * 128) >> 8);
    // Alpha from the alpha keys: 255 → 55 over 0..65535, q = 32768 → f = 128.
    EXPECT_EQ(mid.a, 255 + ((55 - 255) * 128 >> 8));
    EXPECT_EQ(g.Evaluate(1.0f).a, 55);
}

TEST(Gradient, KeysAtTheSameTimeDoNotDivideByZero)
{
    Gradient g;
    g.SetKey(0, ColorRGBA32(10, 10, 10, 255));
    g.SetKey(1, ColorRGBA32(20, 20, 20, 255));
    g.SetColorTime(0, 32768);
    g.SetColorTime(1, 32768);
    // The span counts as 1 and the offset into it is 0: the first key's colour.
    for (float t : {0.0f, 0.5f, 1.0f})
        EXPECT_EQ(g.Evaluate(t).r, 10);

    // The keys now sit at 0, 32768 and 65535, so evaluating at 0.5 lands exactly on the middle
    // one.
    g.SetNumColorKeys(3);
    g.SetKey(2, ColorRGBA32(30, 30, 30, 255));
    g.SetColorTime(0, 0);
    g.SetColorTime(2, 65535);
    EXPECT_EQ(g.Evaluate(0.5f).r, 20);
    EXPECT_EQ(g.Evaluate(1.0f).r, 30);

    g.SetNumColorKeys(20);
    EXPECT_EQ(g.GetNumColorKeys(), 8);
}

TEST(Gradient, OptimizedTableMergesKeyTimes)
{
    Gradient g = MakeRedToBlue();
    // The four key times are now 16384 and 49151 for colour and 16384 and 65535 for alpha. The
    // shared one is stored once, which leaves three entries.
    g.SetAlphaTime(0, 16384); // the same time as colour key 0
    OptimizedGradient table = {};
    g.InitializeOptimized(table);
    ASSERT_EQ(table.count, 3u);
    EXPECT_EQ(table.times[0], 16384u);
    EXPECT_EQ(table.times[1], 49151u);
    EXPECT_EQ(table.times[2], 65535u);
    EXPECT_EQ(table.colors[0], g.Evaluate(16384.0f / 65535.0f).GetUInt32());
    EXPECT_EQ(table.colors[2], g.Evaluate(1.0f).GetUInt32());
    // Entry i holds the 2^24 fixed-point reciprocal, plus 1, of the span that ends at entry i. For
    // 49151 - 16384 = 32767 that is 512 + 1 = 513.
    EXPECT_EQ(table.inverseSpans[1], 0x1000000u / (49151u - 16384u) + 1u);
    EXPECT_EQ(table.inverseSpans[2], 0x1000000u / (65535u - 49151u) + 1u);

    Gradient white;
    OptimizedGradient two = {};
    white.InitializeOptimized(two);
    EXPECT_EQ(two.count, 2u);
    EXPECT_EQ(two.inverseSpans[1], 0x1000000u / 65535u + 1u);
}

TEST(Gradient, TransferFieldsInOrder)
{
    Gradient g;
    RecordingTransfer recorder;
    g.Transfer(recorder);
    // Each key yields two records, itself and its inner value. All eight slots are written
    // whatever the counts say, so the layout has a fixed size: 16 + 8 + 8 + 2 + 1 = 35.
    ASSERT_EQ(recorder.fields.size(), 8u * 2 + 8 + 8 + 2 + 1);
    EXPECT_EQ(recorder.fields[0], "key0:ColorRGBA flags=1 v=2");
    EXPECT_EQ(recorder.fields[1], "  rgba:unsigned int flags=1");
    EXPECT_EQ(recorder.fields[14], "key7:ColorRGBA flags=1 v=2");
    EXPECT_EQ(recorder.fields[16], "ctime0:UInt16 flags=1");
    EXPECT_EQ(recorder.fields[24], "atime0:UInt16 flags=1");
    EXPECT_EQ(recorder.fields[31], "atime7:UInt16 flags=1");
    EXPECT_EQ(recorder.fields[32], "m_NumColorKeys:UInt8 flags=1");
    EXPECT_EQ(recorder.fields[33], "m_NumAlphaKeys:UInt8 flags=1");
    EXPECT_EQ(recorder.fields[34], "<align>");
}

TEST(Gradient, BinaryFormIs68BytesAndRoundTrips)
{
    Gradient g = MakeRedToBlue();
    BinaryWriteTestTransfer writer;
    g.Transfer(writer);
    // 8 * 4 bytes of keys, 16 * 2 bytes of times and 2 count bytes make 66, which the final
    // alignment raises to 68. The counts thus sit at offsets 64 and 65.
    ASSERT_EQ(writer.bytes.size(), 68u);
    // Key bytes lie in memory order r, g, b, a.
    EXPECT_EQ(writer.bytes[0], 255);
    EXPECT_EQ(writer.bytes[4 + 2], 255);
    EXPECT_EQ(writer.bytes[4 + 3], 55);
    EXPECT_EQ(writer.bytes[64], 2);

    Gradient back;
    BinaryReadTestTransfer reader(writer.bytes);
    back.Transfer(reader);
    EXPECT_EQ(reader.position, 68u);
    for (float t : {0.0f, 0.3f, 0.5f, 0.8f, 1.0f})
        EXPECT_EQ(back.Evaluate(t), g.Evaluate(t));
}

TEST(Gradient, ReadRepairsTooFewAndTooManyKeys)
{
    Gradient g;
    g.SetKey(0, ColorRGBA32(10, 20, 30, 40));
    g.SetKey(1, ColorRGBA32(1, 2, 3, 4));
    g.SetColorTime(0, 500);
    // One key is too few to interpolate. Reading copies key 0 into key 1 and spreads the times
    // over 0 and 65535, so the stored time 500 is lost and the colour is constant.
    g.SetNumColorKeys(1);
    g.SetNumAlphaKeys(1);
    BinaryWriteTestTransfer writer;
    g.Transfer(writer);

    Gradient back;
    BinaryReadTestTransfer reader(writer.bytes);
    back.Transfer(reader);
    EXPECT_EQ(back.GetNumColorKeys(), 2);
    EXPECT_EQ(back.GetNumAlphaKeys(), 2);
    EXPECT_EQ(back.GetKey(1), ColorRGBA32(10, 20, 30, 40));
    EXPECT_EQ(back.GetColorTime(0), 0);
    EXPECT_EQ(back.GetColorTime(1), 65535);
    EXPECT_EQ(back.GetAlphaTime(1), 65535);
    EXPECT_EQ(back.Evaluate(0.7f), ColorRGBA32(10, 20, 30, 40));

    // A count beyond eight keys from damaged data is cut to eight.
    writer.bytes[64] = 200;
    writer.bytes[65] = 9;
    Gradient damaged;
    BinaryReadTestTransfer damagedReader(writer.bytes);
    damaged.Transfer(damagedReader);
    EXPECT_EQ(damaged.GetNumColorKeys(), 8);
    EXPECT_EQ(damaged.GetNumAlphaKeys(), 8);
    // The result is not compared; the call just has to cope with all eight keys active.
    damaged.Evaluate(0.5f);
}
}
