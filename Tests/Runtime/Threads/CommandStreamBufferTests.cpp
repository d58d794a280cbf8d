/*
 * Exercises CommandStreamBuffer over external memory, as a growable buffer and as a fixed ring
 * between one writer and one reader thread. The single-thread tests pin down offsets, alignment
 * and the markers that WriteData puts behind its pieces. The threaded ones check that a side
 * without room or data blocks, and that everything arrives intact. A side obtains space or values
 * first and publishes afterwards, and the reader must repeat the writer's sizes, alignment and
 * chunk size in the same order to stay in step.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <vector>

#include "Runtime/Threads/CommandStreamBuffer.h"
#include "Runtime/Threads/TaggedPointer.h"
#include "Runtime/Threads/Thread.h"

namespace
{
uint32_t OffsetOf(const CommandStreamBuffer& stream, const void* p)
{
    return static_cast<uint32_t>(static_cast<const uint8_t*>(p) - static_cast<const uint8_t*>(stream.GetBuffer()));
}
}

TEST(CommandStreamBufferTests, DefaultIsAnEmptyExternalBufferThatRefusesWrites)
{
    CommandStreamBuffer stream;
    EXPECT_EQ(stream.GetMode(), CommandStreamBuffer::kModeExternal);
    EXPECT_EQ(stream.GetBuffer(), nullptr);
    // Keeps whatever the refused write prints out of the test's output.
    testing::internal::CaptureStdout();
    EXPECT_FALSE(stream.WriteValue(uint32_t(1)));
    testing::internal::GetCapturedStdout();
}

TEST(CommandStreamBufferTests, APieceThatDoesNotFitBeforeTheEndStartsAgainAtZero)
{
    CommandStreamBuffer stream;
    ASSERT_TRUE(stream.Allocate(CommandStreamBuffer::kModeThreaded, 64));
    EXPECT_EQ(OffsetOf(stream, stream.GetWritePointer(40)), 0u);
    stream.PublishWrites();
    EXPECT_EQ(OffsetOf(stream, stream.GetReadPointer(40)), 0u);
    // Gives the first 40 bytes back. Without it the next write would wait for room at offset 0,
    // and no other thread is there to free it.
    stream.PublishReads();
    // 40 of the 64 bytes are behind the write position, so 24 are left before the end. A piece of
    // 32 does not fit there and is never split, so it starts at 0.
    EXPECT_EQ(OffsetOf(stream, stream.GetWritePointer(32)), 0u);
    stream.PublishWrites();
    EXPECT_EQ(OffsetOf(stream, stream.GetReadPointer(32)), 0u);
    stream.PublishReads();
}

TEST(CommandStreamBufferTests, WriteDataAlignsPiecesAndReadDataReadsThemBack)
{
    struct Case
    {
        uint32_t alignment;
        uint32_t chunk;
        std::vector<uint32_t> pieceOffsets;
    };
    // Size word at 0; each piece is followed by a 4-byte marker.
    const Case cases[] = {
        { 16, 16, { 16, 48, 80 } }, // 40 bytes: 16 + 16 + 8 rounded to 16
        { 0, 16, { 4, 24, 44 } },   // 4-byte rounding, no alignment of the start
    };
    // With alignment 16 the first piece fills 16 to 31, its marker sits at 32, and the next piece
    // starts at the next multiple of 16, which is 48. With alignment 0 the piece fills 4 to 19,
    // the marker sits at 20 and the next piece follows directly at 24.
    for (const Case& c : cases)
    {
        CommandStreamBuffer stream;
        ASSERT_TRUE(stream.Allocate(CommandStreamBuffer::kModeGrowable, 0));
        uint8_t data[40];
        for (int i = 0; i < 40; ++i)
            data[i] = static_cast<uint8_t>(i + 1);
        ASSERT_TRUE(stream.WriteData(data, sizeof(data), c.alignment, c.chunk));
        const uint8_t* bytes = static_cast<const uint8_t*>(stream.GetBuffer());
        uint32_t size = 0;
        std::memcpy(&size, bytes, 4);
        EXPECT_EQ(size, 40u);
        for (size_t piece = 0; piece < c.pieceOffsets.size(); ++piece)
        {
            const uint32_t offset = c.pieceOffsets[piece];
            EXPECT_EQ(bytes[offset], data[piece * 16]) << "alignment " << c.alignment << " piece " << piece;
            // The 40 bytes split into 16, 16 and 8, so the last piece is the short one.
            const uint32_t length = piece + 1 < c.pieceOffsets.size() ? 16 : 8;
            // Under alignment 16 the short piece still takes up 16 bytes, which puts its marker at
            // 80 + 16 = 96. Without alignment it sits at 44 + 8 = 52.
            const uint32_t rounded = c.alignment > 4 ? 16 : length;
            uint32_t marker = 0;
            std::memcpy(&marker, bytes + offset + rounded, 4);
            EXPECT_EQ(marker, 1234u);
        }

        uint8_t back[40] = {};
        ASSERT_TRUE(stream.ReadData(back, sizeof(back), c.alignment, c.chunk));
        EXPECT_EQ(std::memcmp(back, data, sizeof(data)), 0);
    }
}

TEST(CommandStreamBufferTests, ExternalBlockIsReadableAndReadingPastItsEndFails)
{
    uint32_t words[3] = { 5, 6, 7 };
    CommandStreamBuffer stream;
    stream.CommandStreamBufferExternal(words, sizeof(words));
    uint32_t value = 0;
    for (uint32_t expected : words)
    {
        ASSERT_TRUE(stream.ReadValue(value));
        EXPECT_EQ(value, expected);
    }
    // The block holds three words, so the fourth read has to fail, and its message goes to stdout,
    // where the capture picks it up.
    testing::internal::CaptureStdout();
    EXPECT_FALSE(stream.ReadValue(value));
    EXPECT_NE(testing::internal::GetCapturedStdout().find("CommandStreamBuffer"), std::string::npos);
    stream.Free();
    EXPECT_EQ(stream.GetBuffer(), nullptr);
}

TEST(CommandStreamBufferTests, GrowableModeGrowsAndReportsBytesWritten)
{
    CommandStreamBuffer stream;
    ASSERT_TRUE(stream.Allocate(CommandStreamBuffer::kModeGrowable, 0));
    for (uint32_t i = 0; i < 5000; ++i)
        ASSERT_TRUE(stream.WriteValue(i));
    // 5000 values of 4 bytes each: the size counts what was written, starting from a buffer
    // allocated with 0 bytes.
    EXPECT_EQ(stream.GetBufferSize(), 20000u);
    stream.PublishWrites();
    uint32_t value = 0;
    for (uint32_t i = 0; i < 5000; ++i)
    {
        ASSERT_TRUE(stream.ReadValue(value));
        ASSERT_EQ(value, i);
    }
}

namespace
{
struct SlowReader
{
    CommandStreamBuffer* stream;
    // Raised by the test just before it asks for more room, so the reader's pause overlaps the
    // writer's wait.
    std::atomic<bool> writerStarted { false };
    uint32_t first = 0;
};

// Calls of the writer's wait callback: [0] after a block, [1] before it.
std::atomic<int> s_WriterWaitCalls[2];
// The callback gets no user pointer, so the counts are globals and the test must zero them before
// it starts.
void RecordWriterWait(int32_t blocking) { s_WriterWaitCalls[blocking ? 1 : 0].fetch_add(1); }

void* ReadAfterAPause(void* data)
{
    SlowReader* reader = static_cast<SlowReader*>(data);
    while (!reader->writerStarted.load())
        CpuYield();
    Thread::Sleep(0.02);
    const void* p = reader->stream->GetReadPointer(48);
    // Copied out before PublishReads, since after that the writer may overwrite these bytes.
    std::memcpy(&reader->first, p, 4);
    reader->stream->PublishReads();
    // The second write.
    reader->stream->GetReadPointer(32);
    reader->stream->PublishReads();
    return nullptr;
}
}

TEST(CommandStreamBufferTests, WriterBlocksUntilTheReaderFreesRoom)
{
    CommandStreamBuffer stream;
    ASSERT_TRUE(stream.Allocate(CommandStreamBuffer::kModeThreaded, 64));
    stream.SetSpinCount(10);
    stream.SetWriterWaitCallback(&RecordWriterWait);
    s_WriterWaitCalls[0].store(0);
    s_WriterWaitCalls[1].store(0);
    SlowReader reader;
    reader.stream = &stream;
    uint32_t marker = 77;
    std::memcpy(stream.GetWritePointer(48), &marker, 4);
    stream.PublishWrites();

    Thread thread;
    thread.Run(&ReadAfterAPause, &reader);
    reader.writerStarted.store(true);
    // 48 + 32 > 64: this waits for the reader to release the first 48 bytes.
    EXPECT_NE(stream.GetWritePointer(32), nullptr);
    stream.PublishWrites();
    thread.WaitForExit();
    EXPECT_EQ(reader.first, 77u);
    // The reader sleeps 20 ms before it frees anything; asking for just 5 leaves slack for a
    // thread that starts late.
    EXPECT_GT(stream.GetWriterWaitSeconds(), 0.005);
    EXPECT_GE(s_WriterWaitCalls[1].load(), 1);
    // Equal counts mean that each call before a block was matched by one after it.
    EXPECT_EQ(s_WriterWaitCalls[0].load(), s_WriterWaitCalls[1].load());
}

namespace
{
const uint32_t kStreamValues = 100000;
const uint32_t kBlockSize = 3000;

// The reader alone writes the two flags and the test looks at them after joining, so plain bools
// are enough.
struct StreamPair
{
    CommandStreamBuffer stream;
    bool valuesOk = true;
    bool blockOk = true;
};

void* StreamReader(void* data)
{
    StreamPair* pair = static_cast<StreamPair*>(data);
    std::vector<uint8_t> block(kBlockSize);
    for (uint32_t i = 0; i < kStreamValues; ++i)
    {
        // Varying sizes so pieces keep crossing the end of the ring.
        uint32_t value = 0;
        // Gives a gap of 0 to 24 bytes after the value. The writer derives the same gap from i;
        // the bytes in it are never set or checked, but they must be consumed to keep both sides
        // aligned.
        const uint32_t extra = i % 7;
        pair->stream.ReadValue(value);
        pair->stream.GetReadPointer(extra * 4);
        // Noted, not acted on: a reader that left the loop early would leave the writer waiting on
        // a full ring.
        if (value != i)
            pair->valuesOk = false;
        if (i % 1000 == 0)
        {
            // Alignment 16 and chunk 256 must match the writer's call, because they decide where
            // the pieces and markers lie. 3000 bytes make eleven pieces of 256 and one of 184.
            pair->stream.ReadData(block.data(), kBlockSize, 16, 256);
            // The pattern is shifted by i and wraps at 256, so a stale block is noticed: block 0
            // starts with 0, the one at i = 1000 with 232.
            for (uint32_t b = 0; b < kBlockSize; ++b)
                pair->blockOk = pair->blockOk && block[b] == static_cast<uint8_t>(b + i);
        }
        pair->stream.PublishReads();
    }
    return nullptr;
}
}

TEST(CommandStreamBufferTests, ThreadedStreamDeliversEverythingThroughASmallRing)
{
    StreamPair pair;
    // The ring is far smaller than the data sent, so the writer depends on the reader running at
    // the same time.
    ASSERT_TRUE(pair.stream.Allocate(CommandStreamBuffer::kModeThreaded, 1024));
    pair.stream.SetSpinCount(100);
    Thread reader;
    reader.Run(&StreamReader, &pair);
    std::vector<uint8_t> block(kBlockSize);
    for (uint32_t i = 0; i < kStreamValues; ++i)
    {
        const uint32_t extra = i % 7;
        ASSERT_TRUE(pair.stream.WriteValue(i));
        pair.stream.GetWritePointer(extra * 4);
        if (i % 1000 == 0)
        {
            for (uint32_t b = 0; b < kBlockSize; ++b)
                block[b] = static_cast<uint8_t>(b + i);
            // Larger than the ring: it crosses in pieces while the reader consumes them.
            ASSERT_TRUE(pair.stream.WriteData(block.data(), kBlockSize, 16, 256));
        }
        pair.stream.PublishWrites();
    }
    // Must come before the flags are read and before pair, which the reader still uses, goes out
    // of scope.
    reader.WaitForExit();
    EXPECT_TRUE(pair.valuesOk);
    EXPECT_TRUE(pair.blockOk);
}

namespace
{
// [0] counts calls after a block, [1] calls before it, as for the writer.
std::atomic<int> s_WaitCalls[2];
std::atomic<int> s_IdleCalls { 0 };

void RecordReaderWait(int32_t blocking) { s_WaitCalls[blocking ? 1 : 0].fetch_add(1); }
// Just counts and returns false; the test expects the reader to go on to a blocking wait all the
// same.
bool ReaderIdle()
{
    s_IdleCalls.fetch_add(1);
    return false;
}

void* WriteAfterAPause(void* data)
{
    CommandStreamBuffer* stream = static_cast<CommandStreamBuffer*>(data);
    Thread::Sleep(0.02);
    // The value becomes visible to the reader with PublishWrites, not here.
    stream->WriteValue(uint32_t(99));
    stream->PublishWrites();
    return nullptr;
}
}

TEST(CommandStreamBufferTests, ReaderBlocksUntilDataIsPublishedAndReportsItsWait)
{
    CommandStreamBuffer stream;
    ASSERT_TRUE(stream.Allocate(CommandStreamBuffer::kModeThreaded, 256));
    stream.SetSpinCount(10);
    stream.SetReaderWaitCallback(&RecordReaderWait);
    stream.SetReaderIdleFunction(&ReaderIdle);
    s_WaitCalls[0].store(0);
    s_WaitCalls[1].store(0);
    s_IdleCalls.store(0);

    Thread writer;
    writer.Run(&WriteAfterAPause, &stream);
    uint32_t value = 0;
    // Called while the writer is still in its 20 ms sleep, so it has to wait inside ReadValue
    // until 99 is published.
    EXPECT_TRUE(stream.ReadValue(value));
    writer.WaitForExit();
    EXPECT_EQ(value, 99u);
    EXPECT_GE(s_WaitCalls[1].load(), 1);
    EXPECT_EQ(s_WaitCalls[0].load(), s_WaitCalls[1].load());
    // With a spin count of 10, the idle function is expected to run at least ten times before the
    // value arrives.
    EXPECT_GE(s_IdleCalls.load(), 10);
    EXPECT_GT(stream.GetReaderWaitSeconds(), 0.005);
}
