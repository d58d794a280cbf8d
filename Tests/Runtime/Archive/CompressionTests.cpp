/*
 * Checks the codec factories and the codecs they return. The LZ4 tests cover the size bound, a
 * round trip, an output buffer that is too small and cut input. The LZMA test decodes the same
 * data in one call and through a stream state, and expects equal bytes. Lengths go in as available
 * sizes and come back as the bytes used or produced, so they are set anew before each call.
 */
#include <gtest/gtest.h>
#include <vector>

#include "ArchiveTestSupport.h"
#include "Runtime/Archive/Compression.h"
#include "Runtime/Archive/LzmaDecompressor.h"
#include "Runtime/Memory/Allocation.h"

TEST(CompressionTest, FactoriesAnswerTheCodecOfEachType)
{
    // decodedAs counts only where a decompressor is expected. Type 3 is answered by a decoder that
    // reports type 2, and it has no compressor.
    struct Case { uint32_t type; bool compressor; bool decompressor; uint32_t decodedAs; };
    const Case cases[] = { { 0, false, false, 0 }, { 1, false, true, 1 }, { 2, true, true, 2 },
                           { 3, false, true, 2 }, { 4, false, false, 0 }, { 63, false, false, 0 } };
    for (const Case& c : cases)
    {
        ICompressor* compressor = CreateCompressor(c.type, kMemTempAlloc);
        IDecompressor* decompressor = CreateDecompressor(c.type, kMemTempAlloc);
        EXPECT_EQ(compressor != nullptr, c.compressor) << c.type;
        ASSERT_EQ(decompressor != nullptr, c.decompressor) << c.type;
        if (decompressor != nullptr)
        {
            EXPECT_EQ(decompressor->GetCompressionType(), c.decodedAs);
        }
        VORNA_DELETE(compressor, kMemTempAlloc);
        VORNA_DELETE(decompressor, kMemTempAlloc);
    }
}

TEST(CompressionTest, Lz4BoundAndLimits)
{
    ICompressor* lz4 = CreateCompressor(kCompressionLZ4, kMemTempAlloc);
    // The bound is size + size / 255 + 16, so 1000 bytes give 1019. The largest accepted input is
    // 0x7E000000; one byte more is answered with 0.
    EXPECT_EQ(lz4->GetMaxCompressedSize(0), 16u);
    EXPECT_EQ(lz4->GetMaxCompressedSize(1000), 1000u + 1000u / 255 + 16);
    EXPECT_EQ(lz4->GetMaxCompressedSize(0x7E000000), 0x7E000000ull + 0x7E000000ull / 255 + 16);
    EXPECT_EQ(lz4->GetMaxCompressedSize(0x7E000001), 0u);
    void* state = nullptr;
    EXPECT_FALSE(lz4->CreateStreamState(&state, 1));
    VORNA_DELETE(lz4, kMemTempAlloc);
}

TEST(CompressionTest, Lz4RoundTripAndShortOutput)
{
    std::vector<uint8_t> data = PatternData(100000, 3);
    std::vector<uint8_t> packed = CompressLz4(data);
    ASSERT_LT(packed.size(), data.size());

    ICompressor* lz4 = CreateCompressor(kCompressionLZ4, kMemTempAlloc);
    // One byte less than the packed data needs, so Compress has to report failure instead of
    // returning a cut result.
    std::vector<uint8_t> small(packed.size() - 1);
    uint64_t length = small.size();
    EXPECT_FALSE(lz4->Compress(data.data(), data.size(), small.data(), &length, 1));
    VORNA_DELETE(lz4, kMemTempAlloc);

    // The decoder made for LZ4HC reads what the LZ4 compressor wrote, as both share one block
    // format.
    IDecompressor* decoder = CreateDecompressor(kCompressionLZ4HC, kMemTempAlloc);
    std::vector<uint8_t> out(data.size());
    uint64_t in = packed.size(), produced = out.size();
    ASSERT_TRUE(decoder->Decompress(packed.data(), &in, out.data(), &produced));
    EXPECT_EQ(produced, data.size());
    EXPECT_EQ(out, data);
    // Corrupt input is refused, not overrun.
    packed[packed.size() / 2] ^= 0xFF;
    packed.resize(packed.size() / 2);
    in = packed.size();
    produced = out.size();
    // Only half of the block is left. The call's result is not checked, only that the reported
    // length stays inside the buffer.
    decoder->Decompress(packed.data(), &in, out.data(), &produced);
    EXPECT_LE(produced, out.size());
    VORNA_DELETE(decoder, kMemTempAlloc);
}

TEST(CompressionTest, LzmaStreamedByteByByteEqualsOneShot)
{
    std::vector<uint8_t> data = PatternData(20000, 9);
    std::vector<uint8_t> packed = CompressLzma(data);
    IDecompressor* lzma = CreateDecompressor(kCompressionLZMA, kMemTempAlloc);

    std::vector<uint8_t> whole(data.size());
    uint64_t in = packed.size(), out = whole.size();
    ASSERT_TRUE(lzma->Decompress(packed.data(), &in, whole.data(), &out));
    EXPECT_EQ(out, data.size());
    EXPECT_EQ(whole, data);

    void* state = nullptr;
    ASSERT_TRUE(lzma->CreateStreamState(&state));
    std::vector<uint8_t> streamed(data.size());
    uint64_t produced = 0;
    size_t position = 0;
    // The property bytes arrive together; the rest one byte at a time.
    uint64_t first = 5, firstOut = 0;
    // LZMA's properties take five bytes. The output capacity is 0 here, so this call can only take
    // in the properties.
    ASSERT_TRUE(lzma->DecompressStream(state, packed.data(), &first, streamed.data(), &firstOut, false));
    position = size_t(first);
    produced = firstOut;
    // Output may still be pending once the input is used up, so the loop goes on with a null
    // pointer and zero bytes until everything is produced.
    while (position < packed.size() || produced < data.size())
    {
        uint64_t one = position < packed.size() ? 1 : 0;
        uint64_t room = streamed.size() - produced;
        // True for the call that offers the final byte and for each call after it.
        bool last = position + one >= packed.size();
        ASSERT_TRUE(lzma->DecompressStream(state, one ? packed.data() + position : nullptr, &one,
                                           streamed.data() + produced, &room, last));
        // A call that neither takes nor produces a byte would repeat forever; leaving here lets
        // the size check below report the shortfall.
        if (one == 0 && room == 0)
            break;
        position += size_t(one);
        produced += room;
    }
    EXPECT_EQ(produced, data.size());
    EXPECT_EQ(streamed, data);
    // A reused state decodes again from fresh properties.
    ASSERT_TRUE(lzma->CreateStreamState(&state));
    uint64_t all = packed.size(), room = streamed.size();
    ASSERT_TRUE(lzma->DecompressStream(state, packed.data(), &all, streamed.data(), &room, true));
    EXPECT_EQ(room, data.size());
    lzma->DestroyStreamState(state);

    // Four bytes are one short of the properties, so a fresh state refuses them; a null state is
    // refused too.
    uint64_t four = 4, none = 10;
    void* fresh = nullptr;
    ASSERT_TRUE(lzma->CreateStreamState(&fresh));
    EXPECT_FALSE(lzma->DecompressStream(fresh, packed.data(), &four, whole.data(), &none, false));
    EXPECT_FALSE(lzma->DecompressStream(nullptr, packed.data(), &four, whole.data(), &none, false));
    lzma->DestroyStreamState(fresh);
    VORNA_DELETE(lzma, kMemTempAlloc);
}
