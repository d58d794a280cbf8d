/*
 * Exercises the in-memory file stack from the bottom up: the block, single-buffer and ring data
 * stores are driven directly, then a MemoryFile and a FileAccessor over such data, and finally a
 * file system reached through mem:/ paths. The ring tests run a producer thread against the test
 * thread, which uses blocking reads to learn how far the producer has come, then releases a block
 * or cancels the waits to let it finish. The path tests share a fixture that acquires the memory
 * file system before a case and releases it afterwards.
 */
#include <atomic>
#include <cstring>
#include <vector>

#include "FilesTestSupport.h"
#include "Runtime/Files/FileAccessor.h"
#include "Runtime/Files/FileEntryInfo.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Files/FileSystemEntry.h"
#include "Runtime/Files/MemoryFile.h"
#include "Runtime/Files/MemoryFileSystem.h"
#include "Runtime/Files/MultiBlocksMemoryFileData.h"
#include "Runtime/Files/RingBufferMemoryFileData.h"
#include "Runtime/Files/SingleBlockMemoryFileData.h"
#include "Runtime/Threads/Thread.h"

static bool AllZero(const std::vector<uint8_t>& bytes)
{
    for (uint8_t b : bytes)
    {
        if (b != 0)
            return false;
    }
    return true;
}

TEST(MultiBlocksMemoryFileData, SparseWritesReadAsZeros)
{
    MultiBlocksMemoryFileData data(kMemFile, 8192);
    EXPECT_EQ(data.Write(20000, 10, "0123456789"), 10u);
    EXPECT_EQ(data.GetSize(), 20010u);
    // Filled with 0xFF so that zeros afterwards must have been written by Read for the gap.
    std::vector<uint8_t> bytes(20000, 0xFF);
    EXPECT_EQ(data.Read(0, 20000, bytes.data()), 20000u);
    EXPECT_TRUE(AllZero(bytes));
    char tail[16] = {};
    // Clamped at the end of the data: 20010 - 20005 leaves 5 of the 100 bytes asked for. The
    // zeroed array supplies the terminator for the string comparison.
    EXPECT_EQ(data.Read(20005, 100, tail), 5u);
    EXPECT_STREQ(tail, "56789");
    EXPECT_EQ(data.Read(20010, 1, tail), 0u);
}

TEST(MultiBlocksMemoryFileData, ShrinkingForgetsTheCutBytes)
{
    MultiBlocksMemoryFileData data(kMemFile, 8192);
    std::vector<uint8_t> ones(20000, 1);
    data.Write(0, ones.size(), ones.data());
    data.SetSize(100);
    EXPECT_EQ(data.GetBlockCount(), 1u);
    std::vector<uint8_t> bytes(100);
    // The request of 200 is larger than the 100-byte vector and relies on Read stopping at the
    // data's size.
    EXPECT_EQ(data.Read(0, 200, bytes.data()), 100u);
    EXPECT_EQ(bytes, std::vector<uint8_t>(100, 1));
    // Growing again shows zeros, not the old bytes of the kept block or of freed ones.
    data.SetSize(20000);
    std::vector<uint8_t> grown(19900, 0xFF);
    EXPECT_EQ(data.Read(100, grown.size(), grown.data()), grown.size());
    EXPECT_TRUE(AllZero(grown));
    data.SetSize(0);
    EXPECT_EQ(data.GetBlockCount(), 0u);

    // The refill spans more than one block, yet Lock has to hand out one contiguous pointer to all
    // 20000 bytes. The same pointer goes back to Unlock.
    data.Write(0, ones.size(), ones.data());
    void* whole = nullptr;
    ASSERT_TRUE(data.Lock(&whole));
    EXPECT_EQ(memcmp(whole, ones.data(), ones.size()), 0);
    data.Unlock(whole);
}

TEST(SingleBlockMemoryFileData, BorrowedBufferNeverGrows)
{
    char memory[8] = "abcdefg";
    // A caller's buffer counts as full from the start, so the size is 8 before any write. Writing
    // 4 bytes at 6 stores 8 - 6 = 2, and a write at 8 stores none.
    SingleBlockMemoryFileData borrowed(kMemFile, memory, 8, false);
    EXPECT_EQ(borrowed.GetSize(), 8u);
    EXPECT_EQ(borrowed.Write(6, 4, "WXYZ"), 2u);
    EXPECT_EQ(borrowed.Write(8, 1, "Q"), 0u);
    // Compared as raw bytes because the X has replaced the string's terminator at index 7.
    EXPECT_EQ(memcmp(memory, "abcdefWX", 8), 0);

    // With a null buffer the data starts empty despite the 4 passed in, and it can grow: 6 bytes
    // written at 2 give a size of 8.
    SingleBlockMemoryFileData owned(kMemFile, nullptr, 4, false);
    EXPECT_EQ(owned.GetSize(), 0u);
    EXPECT_EQ(owned.Write(2, 6, "123456"), 6u);
    EXPECT_EQ(owned.GetSize(), 8u);
    char out[8];
    EXPECT_EQ(owned.Read(2, 10, out), 6u);
    EXPECT_EQ(memcmp(out, "123456", 6), 0);
}

TEST(MemoryFile, ReadOnlyModeAndSeekLimits)
{
    MultiBlocksMemoryFileData* data = new MultiBlocksMemoryFileData(kMemFile);
    // Filled through the data object, since the file opened over it below for reading refuses
    // writes.
    data->Write(0, 5, "hello");
    MemoryFile file(kMemFile, data, kFileOpenRead);
    // Drops the test's own reference. The file holds another, which keeps the data alive for the
    // reads below.
    data->Release();
    uint64_t count = 0;
    EXPECT_FALSE(file.Write(1, "x", &count));
    EXPECT_FALSE(file.Truncate(0));
    EXPECT_TRUE(file.Seek(0, kSeekEnd));
    EXPECT_EQ(file.Tell(), 5u);
    // Seeking to the size itself, 5, is allowed; one past it is refused and the position stays at
    // 5.
    EXPECT_FALSE(file.Seek(6, kSeekBegin));
    char buffer[8] = {};
    // Reads from offset 1, so 5 - 1 = 4 bytes come back, and the file position is not moved.
    EXPECT_TRUE(file.ReadAt(1, 10, buffer, &count));
    EXPECT_EQ(count, 4u);
    EXPECT_EQ(file.Tell(), 5u);
    // At the end a read succeeds with a count of 0. The same kind of call fails after Close, so
    // callers tell the two apart by the result, not by the count.
    EXPECT_TRUE(file.Read(4, buffer, &count));
    EXPECT_EQ(count, 0u);
    EXPECT_TRUE(file.Close());
    EXPECT_FALSE(file.IsValid());
    EXPECT_FALSE(file.Read(1, buffer, &count));
}

TEST(MemoryFile, EntryOverABorrowedBufferWorksThroughAnAccessor)
{
    char buffer[16] = {};
    FileSystemEntry entry = CreateMemoryFileEntry(kMemFile, kFileOpenReadWrite, buffer, sizeof(buffer), false);
    FileAccessor file;
    ASSERT_TRUE(file.Open(entry, kFileOpenReadWrite));
    uint64_t count = 0;
    EXPECT_TRUE(file.Write(5, "bytes", &count));
    EXPECT_TRUE(file.Seek(0, kSeekBegin));
    char out[6] = {};
    EXPECT_TRUE(file.Read(5, out, &count));
    EXPECT_STREQ(out, "bytes");
    EXPECT_STREQ(buffer, "bytes");
    // The size is that of the whole borrowed buffer, not of the 5 bytes written.
    EXPECT_EQ(file.Size(), 16u);
}

TEST(RingBufferMemoryFileData, BoundedProducerWaitsForTheConsumer)
{
    RingBufferMemoryFileData ring(kMemFile);
    ring.SetUnbounded(false);
    // Handed to the thread as a raw pointer, so it has to outlive the thread. The result is atomic
    // because the test thread looks at it while Write may still be running.
    struct Producer
    {
        RingBufferMemoryFileData* ring;
        std::vector<uint8_t> bytes;
        std::atomic<uint64_t> stored { 0 };
    } producer { &ring, std::vector<uint8_t>(5 * 32768), {} };
    // Fills each 32768-byte block with its number counted from 1, so the block at index 3 holds 4
    // and the last holds 5.
    for (size_t i = 0; i < producer.bytes.size(); ++i)
        producer.bytes[i] = uint8_t(i / 32768 + 1);

    Thread thread;
    thread.Run(
        [](void* user) -> void* {
            Producer* p = static_cast<Producer*>(user);
            p->stored = p->ring->Write(0, p->bytes.size(), p->bytes.data());
            return nullptr;
        },
        &producer);

    // The consumer sees the first four blocks; the fifth waits for a free block.
    std::vector<uint8_t> block(32768);
    // Waits until the fourth block is complete, which makes a sleep or a separate signal to the
    // producer thread unnecessary.
    EXPECT_EQ(ring.Read(3 * 32768, block.size(), block.data()), block.size());
    EXPECT_EQ(block[0], 4);
    // Still 0 because the result is stored only once Write returns, and the fifth block has no
    // room yet.
    EXPECT_EQ(producer.stored.load(), 0u);
    // Frees the first block for the waiting fifth. This has to come before the wait for the
    // thread, which would otherwise not end.
    ring.ReleaseUpTo(32768);
    thread.WaitForExit(false);
    EXPECT_EQ(producer.stored.load(), 5u * 32768);
    // Offset 0 lies in the released block, so nothing can be read there any more.
    EXPECT_EQ(ring.Read(0, 1, block.data()), 0u);
    EXPECT_EQ(ring.Read(4 * 32768, block.size(), block.data()), block.size());
    EXPECT_EQ(block[100], 5);
}

TEST(RingBufferMemoryFileData, CancelledWaitsReturnWhatIsThere)
{
    RingBufferMemoryFileData ring(kMemFile);
    ring.SetUnbounded(false);
    std::vector<uint8_t> bytes(5 * 32768, 7);
    Thread thread;
    // The result needs no atomic here, as it is read only after the thread has exited.
    struct Job
    {
        RingBufferMemoryFileData* ring;
        std::vector<uint8_t>* bytes;
        uint64_t stored;
    } job { &ring, &bytes, 0 };
    thread.Run(
        [](void* user) -> void* {
            Job* j = static_cast<Job*>(user);
            j->stored = j->ring->Write(0, j->bytes->size(), j->bytes->data());
            return nullptr;
        },
        &job);
    // Wait until four blocks are queued, then release the blocked producer.
    std::vector<uint8_t> out(4 * 32768);
    EXPECT_EQ(ring.Read(0, out.size(), out.data()), out.size());
    // Turning waits off makes the blocked Write return early with what it has stored: four of five
    // blocks, 131072 of 163840 bytes.
    ring.SetWaitsEnabled(false);
    thread.WaitForExit(false);
    EXPECT_EQ(job.stored, 4u * 32768);
    // With waits off, a read past the stored data returns 0 at once instead of blocking.
    EXPECT_EQ(ring.Read(4 * 32768, 10, out.data()), 0u);

    // Re-armed, a partial block stays unreadable until the end of input.
    ring.SetWaitsEnabled(true);
    RingBufferMemoryFileData stream(kMemFile);
    EXPECT_EQ(stream.Write(0, 100, bytes.data()), 100u);
    // The 100 accepted bytes do not count towards the size until EndOfInput publishes the
    // unfinished block. After that, further writes are refused.
    EXPECT_EQ(stream.GetSize(), 0u);
    stream.EndOfInput();
    EXPECT_EQ(stream.GetSize(), 100u);
    EXPECT_EQ(stream.Write(0, 10, bytes.data()), 0u);
    EXPECT_EQ(stream.Read(0, 100, out.data()), 100u);
    stream.SetWaitsEnabled(false);
    // 100 - 50 leaves 50 bytes to read from this offset.
    EXPECT_EQ(stream.Read(50, 100, out.data()), 50u);
    // Starts as a non-null value to show that a failed Lock resets it.
    void* pointer = &out;
    EXPECT_FALSE(stream.Lock(&pointer));
    EXPECT_EQ(pointer, nullptr);
}

class MemoryFileSystemTest : public FileSystemTest
{
protected:
    void SetUp() override
    {
        FileSystemTest::SetUp();
        // Acquired after the base set-up and released before the base tear-down, so it stays
        // within the base fixture's lifetime.
        m_Memory = GetFileSystem().AcquireMemoryFileSystem();
    }
    void TearDown() override
    {
        GetFileSystem().ReleaseMemoryFileSystem();
        FileSystemTest::TearDown();
    }

    // Stops at the first failing step and returns false. Success includes the Close, so the file
    // is no longer locked for writing when this returns. Empty text still creates a file.
    static bool WriteText(const char* path, const char* text)
    {
        FileAccessor file;
        uint64_t count = 0;
        return file.OpenPath(path, kFileOpenWrite) && file.Write(strlen(text), text, &count) && file.Close();
    }

    MemoryFileSystem* m_Memory = nullptr;
};

TEST_F(MemoryFileSystemTest, NamesIgnoreLetterCase)
{
    ASSERT_TRUE(WriteText("mem:/A/B.TXT", "upper"));
    FileSystemEntry lower("mem:/a/b.txt");
    EXPECT_EQ(lower.Handler(), m_Memory);
    EXPECT_TRUE(lower.Exists());
    EXPECT_EQ(lower.Size(), 5u);
    FileAccessor file;
    ASSERT_TRUE(file.Open(lower, kFileOpenRead));
    char buffer[8] = {};
    uint64_t count = 0;
    EXPECT_TRUE(file.Read(5, buffer, &count));
    EXPECT_STREQ(buffer, "upper");
}

TEST_F(MemoryFileSystemTest, OneWriterOrManyReaders)
{
    FileAccessor writer;
    ASSERT_TRUE(writer.OpenPath("mem:/f", kFileOpenWrite));
    EXPECT_TRUE(FileSystemEntry("mem:/f").IsLocked());
    FileAccessor second;
    EXPECT_FALSE(second.OpenPath("mem:/f", kFileOpenReadWrite));
    FileAccessor reader;
    EXPECT_FALSE(reader.OpenPath("mem:/f", kFileOpenRead));
    EXPECT_TRUE(writer.Close());
    EXPECT_FALSE(FileSystemEntry("mem:/f").IsLocked());

    FileAccessor readerOne;
    FileAccessor readerTwo;
    EXPECT_TRUE(readerOne.OpenPath("mem:/f", kFileOpenRead));
    EXPECT_TRUE(readerTwo.OpenPath("mem:/f", kFileOpenRead));
    // A missing file fails to open but leaves the error at None, whereas opening a folder, further
    // down, reports Failure.
    EXPECT_FALSE(readerTwo.OpenPath("mem:/missing", kFileOpenRead));
    EXPECT_EQ(readerTwo.Entry().Error(), FileSystemError::None);

    FileSystemEntry folder("mem:/dir");
    EXPECT_TRUE(folder.CreateDirectory());
    // Creating a folder that already exists counts as a failure.
    EXPECT_FALSE(folder.CreateDirectory());
    FileAccessor onFolder;
    EXPECT_FALSE(onFolder.Open(folder, kFileOpenRead));
    EXPECT_EQ(onFolder.Entry().Error(), FileSystemError::Failure);
}

TEST_F(MemoryFileSystemTest, DeleteAndEnumerateRespectFolderBoundaries)
{
    // dir2 and dir.txt begin with the same letters as the folder dir without being inside it, so a
    // plain prefix comparison would wrongly include them.
    FileSystemEntry("mem:/dir").CreateDirectory();
    WriteText("mem:/dir/one", "1");
    FileSystemEntry("mem:/dir/sub").CreateDirectory();
    WriteText("mem:/dir/sub/two", "2");
    WriteText("mem:/dir2", "sibling");
    WriteText("mem:/dir.txt", "sibling");
    WriteText("mem:/dir/.hidden", "");

    // Copies the paths out of the temporary array in the order they were delivered, so the
    // comparisons below also check that order.
    auto list = [](const char* path, bool recursive, uint32_t flags) {
        dynamic_array<FileEntryInfo> items(kMemTempAlloc);
        EXPECT_TRUE(GetFileSystem().Enumerate(path, items, recursive, flags));
        std::vector<std::string> paths;
        for (const FileEntryInfo& item : items)
            paths.push_back(item.path);
        return paths;
    };
    EXPECT_EQ(list("mem:/dir", false, 0), (std::vector<std::string> { "mem:/dir/.hidden", "mem:/dir/one", "mem:/dir/sub" }));
    // The trailing slash in the request does not show up as a double slash in the results.
    EXPECT_EQ(list("mem:/dir/", true, kEnumerateSkipDotCvsAndBackups),
              (std::vector<std::string> { "mem:/dir/one", "mem:/dir/sub", "mem:/dir/sub/two" }));
    // This flag drops .hidden along with the visible files; folders are still listed and descended
    // into.
    EXPECT_EQ(list("mem:/dir", true, kEnumerateSkipVisibleFiles), (std::vector<std::string> { "mem:/dir/sub" }));
    // Three entries lie directly below the root: dir, dir2 and dir.txt.
    EXPECT_EQ(list("mem:/", false, 0).size(), 3u);

    FileSystemEntry dir("mem:/dir");
    // A folder with content is not deleted without the recursive flag, and its content stays
    // untouched.
    EXPECT_FALSE(dir.Delete(false));
    EXPECT_TRUE(FileSystemEntry("mem:/dir/one").Exists());
    EXPECT_TRUE(dir.Delete(true));
    EXPECT_FALSE(FileSystemEntry("mem:/dir/sub/two").Exists());
    EXPECT_FALSE(dir.Exists());
    EXPECT_TRUE(FileSystemEntry("mem:/dir2").Exists());
    EXPECT_TRUE(FileSystemEntry("mem:/dir.txt").Exists());
    // The root cannot be deleted, even recursively.
    EXPECT_FALSE(FileSystemEntry("mem:/").Delete(true));
}

TEST_F(MemoryFileSystemTest, MoveHandsTheDataOver)
{
    WriteText("mem:/from", "moved");
    WriteText("mem:/to", "old");
    FileAccessor reader;
    ASSERT_TRUE(reader.OpenPath("mem:/to", kFileOpenRead));
    FileSystemEntry from("mem:/from");
    FileSystemEntry to("mem:/to");
    // The target exists and is open for reading, and neither prevents the move.
    EXPECT_TRUE(m_Memory->Move(from, to));
    EXPECT_FALSE(from.Exists());
    // This entry was made before the move, yet it reports the 5 bytes of the new content instead
    // of the 3 of the old.
    EXPECT_EQ(to.Size(), 5u);
    // The open reader keeps the replaced data alive.
    char buffer[4] = {};
    uint64_t count = 0;
    EXPECT_TRUE(reader.ReadAt(0, 3, buffer, &count));
    EXPECT_STREQ(buffer, "old");
    // Moving a file onto itself is refused, as is moving a source that does not exist.
    EXPECT_FALSE(m_Memory->Move(to, to));
    FileSystemEntry none("mem:/none");
    EXPECT_FALSE(m_Memory->Move(none, to));

    FileSystemEntry parentProbe("mem:/to");
    core::string parent;
    EXPECT_TRUE(m_Memory->ParentPath("mem:/to", parent));
    // The parent of a top-level path comes without the slash.
    EXPECT_EQ(parent, "mem:");
    EXPECT_FALSE(m_Memory->ParentPath("mem:/no/file", parent));
}
