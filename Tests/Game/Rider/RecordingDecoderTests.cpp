// Decoding a demo recording's bytes: values little-endian in object-then-sample order, and every
// file whose header does not account for its bytes or the rig refused without allocating.
#include <gtest/gtest.h>

#include <vector>

#include "Game/Rider/RecordingDecoder.h"

namespace
{
std::vector<uint8_t> Recording(int32_t objects, int32_t rate, int32_t samples, const std::vector<int16_t>& values)
{
    std::vector<uint8_t> bytes;
    for (const int32_t value : {objects, rate, samples})
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(uint8_t(uint32_t(value) >> shift));
    for (const int16_t value : values)
    {
        bytes.push_back(uint8_t(uint16_t(value)));
        bytes.push_back(uint8_t(uint16_t(value) >> 8));
    }
    return bytes;
}
}

TEST(RecordingDecoderTest, SamplesAreReadObjectByObjectLittleEndian)
{
    // Two objects of two samples: position x, y, z then rotation w, x, y, z.
    std::vector<int16_t> values;
    for (int16_t i = 0; i < 28; ++i)
        values.push_back(int16_t(i * 1000 - 9000));
    DecodedRecording decoded;
    const std::vector<uint8_t> bytes = Recording(2, 30, 2, values);
    ASSERT_TRUE(DecodeRecording(bytes.data(), bytes.size(), 2, decoded));
    EXPECT_EQ(decoded.objects, 2);
    EXPECT_EQ(decoded.rate, 30);
    EXPECT_EQ(decoded.samples, 2);
    ASSERT_EQ(decoded.positions.size(), 4u);
    // The second object's first sample starts at value 14.
    EXPECT_EQ(decoded.positions[2].x, values[14]);
    EXPECT_EQ(decoded.positions[2].z, values[16]);
    EXPECT_EQ(decoded.rotations[2].w, values[17]);
    EXPECT_EQ(decoded.rotations[3].z, values[27]);
    EXPECT_EQ(decoded.positions[0].x, -9000);

    // No samples at all is a recording too.
    DecodedRecording empty;
    const std::vector<uint8_t> header = Recording(3, 30, 0, {});
    EXPECT_TRUE(DecodeRecording(header.data(), header.size(), 3, empty));
    EXPECT_EQ(empty.positions.size(), 0u);
}

TEST(RecordingDecoderTest, HeadersThatDoNotAccountForTheBytesOrTheRigAreRefused)
{
    const std::vector<int16_t> oneSample(7, 90);
    struct Case
    {
        const char* what;
        std::vector<uint8_t> bytes;
        int32_t targetCount;
    };
    std::vector<Case> cases = {
        {"another object count", Recording(2, 30, 1, oneSample), 1},
        {"more samples than bytes", Recording(1, 30, 0x7FFFFFFF, oneSample), 1},
        {"negative samples", Recording(1, 30, -1, oneSample), 1},
        {"negative objects", Recording(-1, 30, 1, oneSample), -1},
        {"counts whose product wraps", Recording(0x7FFFFFFF, 30, 0x7FFFFFFF, oneSample), 0x7FFFFFFF},
        {"a byte too many", Recording(1, 30, 1, oneSample), 1},
        {"a header cut short", {1, 0, 0, 0, 30, 0, 0}, 1},
    };
    cases[5].bytes.push_back(0);
    for (const Case& c : cases)
    {
        DecodedRecording decoded;
        decoded.rate = 77;
        EXPECT_FALSE(DecodeRecording(c.bytes.data(), c.bytes.size(), c.targetCount, decoded)) << c.what;
        EXPECT_EQ(decoded.rate, 77) << c.what;
        EXPECT_EQ(decoded.positions.capacity(), 0u) << c.what;
    }
}
