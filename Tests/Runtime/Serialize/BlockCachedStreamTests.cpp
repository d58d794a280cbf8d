/*
 * Checks block-wise reading and writing of byte streams by placing values on, across and beyond
 * block edges. A reader is bound to a source and a byte range with InitRead, then moved or read
 * from, and End hands back the final position. A writer is bound to a sink with InitWrite, and the
 * buffer has its true length only after CompleteWriting. Small 16-byte blocks make the reader's
 * edges easy to reach, while the memory sink and source work in 256-byte blocks.
 */
#include <gtest/gtest.h>

#include "Runtime/Serialize/BlockCachedReader.h"
#include "Runtime/Serialize/BlockCachedWriter.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Tests/Runtime/Serialize/SerializeTestUtilities.h"

namespace
{
// The step of 7 is odd, so the values repeat only after 256 bytes. Data taken from a wrong offset
// in these small sources therefore compares unequal.
std::vector<uint8_t> Sequence(size_t count)
{
    std::vector<uint8_t> bytes(count);
    for (size_t i = 0; i < count; ++i)
        bytes[i] = uint8_t(i * 7 + 1);
    return bytes;
}
}

// Bytes 14 and 15 are the last of block 0, and bytes 16 and 17 the first of block 1. The four
// bytes must be joined in stream order, and block 1 stays locked because the position is now 18.
TEST(BlockCachedReader, ValueStraddlingABlockEndComesFromBothBlocks)
{
    const std::vector<uint8_t> bytes = Sequence(64);
    SmallBlockSource source(bytes, 16);
    BlockCachedReader reader;
    reader.InitRead(source, 0, 64);
    reader.SetPosition(14);
    uint32_t value = 0;
    reader.Read(value);
    uint32_t expected;
    std::memcpy(&expected, bytes.data() + 14, 4);
    EXPECT_EQ(expected, value);
    EXPECT_EQ(1, source.lockedBlock);
    EXPECT_EQ(18u, reader.GetPosition());
    EXPECT_EQ(18u, reader.End());
}

TEST(BlockCachedReader, EndRightAfterInitReturnsRangeStart)
{
    const std::vector<uint8_t> bytes = Sequence(64);
    SmallBlockSource source(bytes, 16);
    BlockCachedReader reader;
    // The range starts at 21, inside block 1, and End gives an absolute stream position, not an
    // offset into the range.
    reader.InitRead(source, 21, 10);
    EXPECT_EQ(21u, reader.End());
}

// The range ends at 8 although the source has 64 bytes, so the range alone sets the limit here.
// Reading exactly up to the limit is not an error; the next byte is. Later failures add no further
// message.
TEST(BlockCachedReader, ReadPastRangeLogsOnceAndYieldsZeros)
{
    LogRecorder log;
    const std::vector<uint8_t> bytes = Sequence(64);
    SmallBlockSource source(bytes, 16);
    BlockCachedReader reader;
    reader.InitRead(source, 0, 8);
    uint64_t first;
    reader.Read(first);
    EXPECT_EQ(0, log.Count("corrupted"));
    uint8_t byte = 0xFF;
    reader.Read(byte);
    EXPECT_EQ(0, byte);
    EXPECT_TRUE(reader.IsOutOfBounds());
    uint32_t more = 0xFFFFFFFF;
    reader.Read(more);
    // With 40 bytes the request is longer than two blocks, so the zero fill must also hold for
    // sizes that could be read as whole blocks.
    uint8_t bulk[40];
    std::memset(bulk, 0xFF, sizeof(bulk));
    reader.ReadDirect(bulk, sizeof(bulk));
    EXPECT_EQ(0u, more);
    for (uint8_t b : bulk)
        EXPECT_EQ(0, b);
    EXPECT_EQ(1, log.Count("The file 'small' is corrupted! Remove it and launch vorna again!\n[Position out of bounds!]"));
}

// Reading 8 bytes at 16 needs data up to 24. That is past the range end at 18 and past the source
// end at 20, and the two limits report separately.
TEST(BlockCachedReader, ReadPastRangeAndSourceLogsTwice)
{
    LogRecorder log;
    const std::vector<uint8_t> bytes = Sequence(20);
    SmallBlockSource source(bytes, 16);
    BlockCachedReader reader;
    reader.InitRead(source, 0, 18);
    reader.SetPosition(16);
    uint64_t value = 1;
    reader.Read(value);
    EXPECT_EQ(0u, value);
    EXPECT_EQ(2, log.Count("is corrupted!"));
}

// From position 8, 8 bytes finish block 0, 48 bytes cover blocks 1 to 3 in a single uncached read,
// and 4 bytes come from block 4, ending at 68.
TEST(BlockCachedReader, ReadDirectSplitsIntoSlowHeadWholeBlocksAndTail)
{
    const std::vector<uint8_t> bytes = Sequence(128);
    SmallBlockSource source(bytes, 16);
    BlockCachedReader reader;
    reader.InitRead(source, 0, 128);
    reader.SetPosition(8);
    std::vector<uint8_t> out(60);  // half a block, three whole blocks, a quarter block
    reader.ReadDirect(out.data(), out.size());
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 8, bytes.begin() + 68), out);
    EXPECT_EQ(1, source.uncachedReads);
    EXPECT_EQ(48u, source.uncachedBytes);
    EXPECT_EQ(68u, reader.GetPosition());
    // An ordinary read after the direct one shows that the cached cursor was left in step with the
    // position.
    uint8_t next = 0;
    reader.Read(next);
    EXPECT_EQ(bytes[68], next);
}

TEST(BlockCachedReader, PositionedReadInAnEarlierBlockLocksIt)
{
    const std::vector<uint8_t> bytes = Sequence(64);
    SmallBlockSource source(bytes, 16);
    BlockCachedReader reader;
    reader.InitRead(source, 0, 64);
    // Position 40 is in block 2, so reading offset 3 has to go back to block 0.
    reader.SetPosition(40);
    uint8_t value = 0;
    reader.ReadAt(3, value);
    EXPECT_EQ(bytes[3], value);
    EXPECT_EQ(0, source.lockedBlock);
    // Offset 47 is the last byte of block 2, so this read crosses into block 3. The expected value
    // puts the first byte lowest.
    uint16_t wide = 0;
    reader.ReadAt(47, wide);
    EXPECT_EQ(uint16_t(bytes[47] | (bytes[48] << 8)), wide);
}

// An empty buffer has no block at all: its reads report and yield zeros without stepping from a
// null cursor (a fuzzer's find, undefined behaviour the address build's checks report).
TEST(BlockCachedReader, AnEmptySourceReadsZerosAndReports)
{
    LogRecorder log;
    const dynamic_array<uint8_t> empty(kMemTempAlloc);
    MemoryCacheReader source(empty);
    BlockCachedReader reader;
    reader.InitRead(source, 0, 0);
    uint32_t value = 0xFFFFFFFF;
    reader.Read(value);
    reader.Skip(8);
    uint8_t bulk[4] = {1, 2, 3, 4};
    reader.ReadDirect(bulk, sizeof(bulk));
    EXPECT_EQ(0u, value);
    for (uint8_t b : bulk)
        EXPECT_EQ(0, b);
    EXPECT_TRUE(reader.IsOutOfBounds());
    // Past the range and past the source, as any read past both.
    EXPECT_EQ(2, log.Count("is corrupted!"));
    reader.End();
}

// Aligning rounds 5 up to 8 and leaves 0 alone. Skipping 30 from 8 lands on 38 in block 2, passing
// over block 1 entirely.
TEST(BlockCachedReader, AlignAndSkip)
{
    const std::vector<uint8_t> bytes = Sequence(64);
    SmallBlockSource source(bytes, 16);
    BlockCachedReader reader;
    reader.InitRead(source, 0, 64);
    reader.Align4();
    EXPECT_EQ(0u, reader.GetPosition());
    reader.Skip(5);
    reader.Align4();
    EXPECT_EQ(8u, reader.GetPosition());
    reader.Skip(30);
    uint8_t value = 0;
    reader.Read(value);
    EXPECT_EQ(bytes[38], value);
}

TEST(BlockCachedWriter, WriteEndingExactlyAtBlockEndMovesToNextBlock)
{
    dynamic_array<uint8_t> buffer(kMemTempAlloc);
    MemoryCacheWriter sink(buffer);
    BlockCachedWriter writer;
    writer.InitWrite(sink);
    // 252 bytes leave room for exactly one more 4-byte value in the 256-byte block.
    std::vector<uint8_t> head(252, 0xAB);
    writer.Write(head.data(), head.size());
    EXPECT_EQ(1u, sink.GetLockCount());
    writer.WriteValue(uint32_t(0x01020304));
    // The full block is given up at once, not at the next write, so the buffer already covers two
    // blocks. Completing the write cuts it back to the 257 bytes used.
    EXPECT_EQ(256u, writer.GetPosition());
    EXPECT_EQ(512u, buffer.size());  // block 1 is held
    writer.WriteU8(9);
    EXPECT_TRUE(writer.CompleteWriting());
    EXPECT_EQ(0, sink.GetLockCount());
    ASSERT_EQ(257u, buffer.size());
    // The lowest byte of 0x01020304 is stored first.
    EXPECT_EQ(0x04, buffer[252]);
    EXPECT_EQ(9, buffer[256]);
}

// One byte plus 700 makes 701, which aligns to 704. The odd start keeps the bulk data out of step
// with the blocks.
TEST(BlockCachedWriter, BulkWriteAcrossBlocksAndAlign)
{
    dynamic_array<uint8_t> buffer(kMemTempAlloc);
    MemoryCacheWriter sink(buffer);
    BlockCachedWriter writer;
    writer.InitWrite(sink);
    writer.Align4();
    EXPECT_EQ(0u, writer.GetPosition());
    const std::vector<uint8_t> bytes = Sequence(700);
    writer.WriteU8(1);
    writer.Write(bytes.data(), bytes.size());
    writer.Align4();
    writer.CompleteWriting();
    ASSERT_EQ(704u, buffer.size());
    EXPECT_EQ(0, std::memcmp(buffer.data() + 1, bytes.data(), bytes.size()));
    // The OR is zero only if all three padding bytes are zero.
    EXPECT_EQ(0, buffer[701] | buffer[702] | buffer[703]);
}

TEST(MemoryCacheWriter, ThreeHundredBytesLockBlocksZeroAndOne)
{
    dynamic_array<uint8_t> buffer(kMemTempAlloc);
    MemoryCacheWriter sink(buffer);
    BlockCachedWriter writer;
    writer.InitWrite(sink);
    std::vector<uint8_t> bytes(300, 5);
    writer.Write(bytes.data(), bytes.size());
    // 300 bytes need two blocks of 256, so 512 bytes are held while writing. Completion trims the
    // capacity as well as the size.
    EXPECT_GE(buffer.size(), 512u);
    writer.CompleteWriting();
    EXPECT_EQ(300u, buffer.size());
    EXPECT_EQ(300u, buffer.capacity());
}

TEST(MemoryCacheReader, BlocksComeStraightFromTheBuffer)
{
    std::vector<uint8_t> bytes(600, 1);
    MemoryCacheReader reader(bytes.data(), bytes.size());
    uint8_t* begin;
    uint8_t* end;
    // Block 2 starts at 512, and only 88 of the 600 bytes remain for it. The pointers lead into
    // the caller's vector, which must outlive their use.
    reader.LockBlock(2, &begin, &end);
    EXPECT_EQ(bytes.data() + 512, begin);
    EXPECT_EQ(88, end - begin);
    EXPECT_EQ(bytes.data(), reader.GetAddressOfMemory());
    EXPECT_STREQ("MemoryStream", reader.GetSourceName());
}
