/*
 * Checks the block caches that stand between serialized data and its storage: a file reader with
 * two slots and read-ahead, a writer that collects 256-byte blocks in memory, a reader over such
 * blocks, and the table lookup that remaps IDs. Cache users lock a block, use the range between
 * begin and end, and unlock it before going on. The file tests compare each range with a copy of
 * the bytes written to disk, while the memory test passes the writer's blocks on to the reader.
 */
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "FilesTestSupport.h"
#include "Runtime/Files/AsyncReadManager.h"
#include "Runtime/Files/BlockMemoryCacheWriter.h"
#include "Runtime/Files/FileCacherRead.h"
#include "Runtime/Files/MemoryCacherReadBlocks.h"
#include "Runtime/Files/RemapFunctorTempRemapTable.h"

namespace
{
class FileCacherReadTest : public AsyncReadFileSystemTest
{
protected:
    // Writes a file whose blocks differ from one another. The term i * 7 repeats every 256 bytes
    // and 7168 is 28 * 256, so alone it would fill every block with the same bytes. Adding i / 251
    // shifts the pattern: block 0 starts with 0 and block 1 with 7168 / 251 = 28, so a mixed-up
    // block is noticed.
    std::string MakeFile(size_t size)
    {
        std::string bytes(size, '\0');
        for (size_t i = 0; i < size; ++i)
            bytes[i] = char(i * 7 + i / 251);
        const std::string path = m_Folder / "blocks.bin";
        WriteFile(path, bytes);
        m_Bytes = bytes;
        return path;
    }

    // What the file held when it was written, for comparing with what the cacher returns.
    std::string m_Bytes;
};
}

// 10000 bytes are one full block of 7168 and a rest of 2832. The slots must then hold blocks 0 and
// 1, which is why their numbers add up to 1.
TEST_F(FileCacherReadTest, LastBlockIsShortAndHasNoReadAhead)
{
    FileCacherRead cacher(MakeFile(10000).c_str(), FileCacherRead::kSerializedFileBlockSize);
    EXPECT_EQ(cacher.GetTotalLength(), 10000u);
    uint8_t* begin = nullptr;
    uint8_t* end = nullptr;
    cacher.LockBlock(0, &begin, &end);
    EXPECT_EQ(end - begin, 7168);
    EXPECT_EQ(memcmp(begin, m_Bytes.data(), 7168), 0);
    cacher.UnlockBlock(0);
    cacher.LockBlock(1, &begin, &end);
    EXPECT_EQ(end - begin, 2832);
    EXPECT_EQ(memcmp(begin, m_Bytes.data() + 7168, 2832), 0);
    // Block 2 lies past the end: slot 0 still holds block 0.
    EXPECT_EQ(cacher.GetSlotBlock(0) + cacher.GetSlotBlock(1), 1);
    cacher.UnlockBlock(1);
    EXPECT_FALSE(cacher.HasReadError());
}

TEST_F(FileCacherReadTest, ReadsOneBlockAheadAndAfterJumps)
{
    FileCacherRead cacher(MakeFile(10 * 7168).c_str(), 7168);
    uint8_t* begin = nullptr;
    uint8_t* end = nullptr;
    // Which slot holds which block is left open, so both orders are accepted.
    auto holds = [&](int32_t a, int32_t b) {
        const int32_t x = cacher.GetSlotBlock(0), y = cacher.GetSlotBlock(1);
        return (x == a && y == b) || (x == b && y == a);
    };
    cacher.LockBlock(0, &begin, &end);
    EXPECT_TRUE(holds(0, 1));
    cacher.UnlockBlock(0);
    // Block 1 is already in a slot from the read-ahead, and locking it asks for block 2, which
    // takes the place of block 0.
    cacher.LockBlock(1, &begin, &end);
    EXPECT_EQ(memcmp(begin, m_Bytes.data() + 7168, 7168), 0);
    EXPECT_TRUE(holds(1, 2));
    cacher.UnlockBlock(1);
    // The read thread works in order: once this read is done, so is the read-ahead.
    uint8_t probe[4];
    EXPECT_TRUE(cacher.ReadUncached(probe, 0, sizeof(probe)));
    // A jump: neither slot holds block 5 or 6, so both are replaced.
    cacher.LockBlock(5, &begin, &end);
    EXPECT_EQ(memcmp(begin, m_Bytes.data() + 5 * 7168, 7168), 0);
    EXPECT_TRUE(holds(5, 6));
    cacher.UnlockBlock(5);

    // Whole-range reads bypass the slots.
    std::vector<uint8_t> out(3 * 7168 + 5);
    EXPECT_TRUE(cacher.ReadUncached(out.data(), 100, out.size()));
    EXPECT_EQ(memcmp(out.data(), m_Bytes.data() + 100, out.size()), 0);
    // Bytes 7000 to 16000 touch three blocks: the last 168 bytes of block 0, all of block 1 and
    // the first 1664 of block 2.
    std::vector<uint8_t> through(9000);
    ReadThroughBlocks(cacher, through.data(), 7000, through.size());
    EXPECT_EQ(memcmp(through.data(), m_Bytes.data() + 7000, through.size()), 0);
}

TEST_F(FileCacherReadTest, EveryBlockLockedWhileItsReadAheadMayBeRunningHoldsItsBytes)
{
    constexpr int32_t kBlocks = 64;
    FileCacherRead cacher(MakeFile(kBlocks * 7168).c_str(), 7168);
    uint8_t* begin = nullptr;
    uint8_t* end = nullptr;
    // Each block is locked right after the lock before it asked for it ahead, and once more
    // after its read is certainly done.
    for (int32_t block = 0; block < kBlocks; ++block)
    {
        // The first pass may meet the read-ahead still running, the second finds the block loaded.
        // Both must give the same bytes.
        for (int32_t pass = 0; pass < 2; ++pass)
        {
            cacher.LockBlock(block, &begin, &end);
            ASSERT_EQ(end - begin, 7168);
            ASSERT_EQ(memcmp(begin, m_Bytes.data() + size_t(block) * 7168, 7168), 0) << block << " " << pass;
            cacher.UnlockBlock(block);
        }
    }
    EXPECT_FALSE(cacher.HasReadError());
}

TEST_F(FileCacherReadTest, FailedReadsHandOutZerosAndAreReported)
{
    const std::string path = MakeFile(3 * 7168);
    FileCacherRead cacher(path.c_str(), 7168);
    // The file shrinks after the cacher was made, so the cacher still counts three blocks while
    // the disk ends 100 bytes into block 1. Block 2 keeps its full length of 7168 but has nothing
    // left to read.
    ASSERT_EQ(truncate(path.c_str(), 7168 + 100), 0);
    OutputCapture capture;
    uint8_t* begin = nullptr;
    uint8_t* end = nullptr;
    cacher.LockBlock(2, &begin, &end);
    ASSERT_EQ(end - begin, 7168);
    EXPECT_EQ(std::vector<uint8_t>(begin, end), std::vector<uint8_t>(7168, 0));
    EXPECT_TRUE(cacher.HasReadError());
    EXPECT_TRUE(capture.LogContains("could not be read at block 2"));
    cacher.UnlockBlock(2);

    // Filled with 0xFF first, so the zeros at the end can only come from the failed call.
    std::vector<uint8_t> out(200, 0xFF);
    // Starts 100 bytes before the end and asks for 200. The read is refused as a whole, and the
    // 100 bytes inside the range come back as zeros too.
    EXPECT_FALSE(cacher.ReadUncached(out.data(), 3 * 7168 - 100, out.size()));
    EXPECT_TRUE(capture.LogContains("m_FileSize - position < size"));
    EXPECT_EQ(out, std::vector<uint8_t>(200, 0));
}

TEST(BlockMemoryCacheWriter, KeepsOneBlockMoreThanTheData)
{
    struct Case
    {
        uint64_t size;
        size_t blocks;
    };
    // The count is size / 256 + 1: 255 bytes keep one block, while 256 fill one exactly and still
    // keep a second.
    for (const Case& c : { Case { 0, 1 }, Case { 256, 2 }, Case { 300, 2 }, Case { 255, 1 } })
    {
        BlockMemoryCacheWriter writer(kMemTempAlloc);
        uint8_t* begin = nullptr;
        uint8_t* end = nullptr;
        // Locking block 3 first creates the blocks before it as well, which gives FinishWriting
        // four blocks to cut down.
        writer.LockBlock(3, &begin, &end);
        EXPECT_EQ(writer.GetBlockCount(), 4u);
        EXPECT_EQ(end - begin, 256);
        writer.UnlockBlock(3);
        EXPECT_TRUE(writer.FinishWriting(c.size));
        EXPECT_EQ(writer.GetBlockCount(), c.blocks) << c.size;
        EXPECT_EQ(writer.GetTotalLength(), c.size);
    }
    BlockMemoryCacheWriter writer(kMemTempAlloc);
    EXPECT_STREQ(writer.GetTargetName(), "MemoryStream");
    EXPECT_EQ(writer.GetBlocks(), nullptr);
}

TEST(MemoryCacherReadBlocks, CopyPathReadsBackWhatWasWritten)
{
    BlockMemoryCacheWriter writer(kMemTempAlloc);
    std::vector<uint8_t> data(600);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = uint8_t(i * 13);
    for (int32_t block = 0; block * 256 < 600; ++block)
    {
        uint8_t* begin = nullptr;
        uint8_t* end = nullptr;
        writer.LockBlock(block, &begin, &end);
        // 600 bytes are two full blocks and 88 bytes, so the last copy must stop early or it would
        // read past the data.
        const size_t count = std::min<size_t>(256, 600 - size_t(block) * 256);
        memcpy(begin, data.data() + block * 256, count);
        writer.UnlockBlock(block);
    }
    writer.FinishWriting(600);

    // The reader works on the writer's own blocks, as the address check below shows, so the writer
    // has to outlive it.
    MemoryCacherReadBlocks reader(writer.GetBlocks(), int32_t(writer.GetTotalLength()), 256);
    uint8_t* begin = nullptr;
    uint8_t* end = nullptr;
    reader.LockBlock(2, &begin, &end);
    EXPECT_EQ(end - begin, 88);
    EXPECT_STREQ(reader.GetSourceName(), "none");
    EXPECT_EQ(reader.GetAddressOfMemory(), writer.GetBlocks()[0]);
    std::vector<uint8_t> copy(600);
    EXPECT_TRUE(reader.ReadUncached(copy.data(), 0, copy.size()));
    EXPECT_EQ(copy, data);
    std::vector<uint8_t> middle(300);
    // Bytes 200 to 500 cross a block border: 56 come from block 0 and 244 from block 1.
    ReadThroughBlocks(reader, middle.data(), 200, middle.size());
    EXPECT_EQ(0, memcmp(middle.data(), data.data() + 200, middle.size()));

    OutputCapture capture;
    // The writer gives null and logs the call, whereas the reader above returns its first block.
    EXPECT_EQ(writer.GetAddressOfMemory(), nullptr);
    EXPECT_TRUE(capture.LogContains("GetAddressOfMemory called on CacheWriterBase which does not support it"));
}

TEST(RemapFunctorTempRemapTable, AnswersTheCopyOrTheSameID)
{
    TempRemapTable table(kMemTempAlloc);
    table.push_back({ 5, 7 });
    table.push_back({ 9, 11 });
    RemapFunctorTempRemapTable functor(table);
    EXPECT_EQ(functor.Remap(5, 0), 7);
    // A different second argument does not change the answer for an ID in the table.
    EXPECT_EQ(functor.Remap(9, 0x40), 11);
    EXPECT_EQ(functor.Remap(42, 0), 42);
    // 6 lies between the entries 5 and 9, so a lookup that stopped at a neighbour without
    // comparing the ID would give a wrong answer.
    EXPECT_EQ(functor.Remap(6, 0), 6);
    TempRemapTable empty(kMemTempAlloc);
    EXPECT_EQ(RemapFunctorTempRemapTable(empty).Remap(3, 0), 3);
}
