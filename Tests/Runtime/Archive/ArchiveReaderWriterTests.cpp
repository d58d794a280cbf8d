/*
 * Writes archives with ArchiveStorageWriter or assembles them byte by byte, then reads them back
 * through ArchiveStorageReader and compares with the source data. The fixture owns one reader at a
 * time: OpenReader replaces it and TearDown releases the last. Several tests patch or cut the
 * bytes of a finished archive to reach layouts the helpers do not produce directly. Whole and
 * streamed blocks are told apart by the reader's count of whole-block decompressions and by what
 * arrives from a cut file.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <thread>

#include "ArchiveTestSupport.h"
#include "Runtime/Archive/ArchiveStorageReader.h"
#include "Runtime/Archive/ArchiveStorageWriter.h"
#include "Runtime/Archive/Compression.h"
#include "Runtime/Files/FileOperations.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Files/MemoryFileSystem.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Utilities/CRC32.h"

class ArchiveReaderWriterTest : public ArchiveTest
{
protected:
    void TearDown() override
    {
        // The reader came from VORNA_NEW with kMemFile and is released under the same label. It
        // goes before the base class cleans up.
        if (m_Reader != nullptr)
            m_Reader->Release(kMemFile);
        ArchiveTest::TearDown();
    }
    ArchiveStorageReader& OpenReader(const std::string& path, uint64_t base = 0, int expected = 0)
    {
        // Drops the previous reader, so a reference returned by an earlier call is dead from here
        // on. A test that needs old results must have copied them, as ReadAll does.
        if (m_Reader != nullptr)
            m_Reader->Release(kMemFile);
        m_Reader = VORNA_NEW(ArchiveStorageReader, kMemFile)();
        EXPECT_EQ(m_Reader->Open(path.c_str(), base), expected);
        return *m_Reader;
    }
    std::vector<uint8_t> ReadAll(ArchiveStorageReader& reader, uint64_t offset, uint64_t length)
    {
        std::vector<uint8_t> out(length);
        uint64_t got = 0;
        // Read has to report success even when it delivers less than asked. The returned vector is
        // cut to the delivered count, so a short read is seen by its size.
        EXPECT_TRUE(reader.Read(offset, length, out.data(), &got));
        out.resize(got);
        return out;
    }
    static std::vector<uint8_t> Slice(const std::vector<uint8_t>& data, size_t offset, size_t length)
    {
        // Clamps the end like a read that runs past the data: for 300000 bytes, offset 299000 and
        // length 5000 give the last 1000. The offset itself must not exceed the data size.
        size_t end = std::min(data.size(), offset + length);
        return std::vector<uint8_t>(data.begin() + offset, data.begin() + end);
    }
    ArchiveStorageReader* m_Reader = nullptr;
};

TEST_F(ArchiveReaderWriterTest, ChunkedLz4InBothModesReadsBack)
{
    // With chunks of 131072 this makes two full chunks and a rest of 300000 - 262144 = 37856, the
    // three block sizes expected below.
    std::vector<uint8_t> data = PatternData(300000, 4);
    for (bool temporary : { false, true })
    {
        std::string path = Path(temporary ? "tmp.vorna3d" : "direct.vorna3d");
        ArchiveStorageWriter writer;
        ASSERT_TRUE(writer.BeginArchive(path.c_str(), temporary));
        ASSERT_TRUE(writer.BeginBlock(false, kCompressionLZ4, 1, 131072));
        // Uneven pieces, one of them a whole chunk on a chunk boundary.
        ASSERT_TRUE(writer.AddData(data.data(), 131072));
        // Leaves a chunk begun with 1000 bytes, so the next call has to fill it with 130072 more
        // before it can start the last one.
        ASSERT_TRUE(writer.AddData(data.data() + 131072, 1000));
        ASSERT_TRUE(writer.AddData(data.data() + 132072, data.size() - 132072));
        ASSERT_TRUE(writer.AddNode("first", 4, 0, 200000));
        ASSERT_TRUE(writer.AddNode("second", 0, 200000, 100000));
        // Starts at 1 so that the 0 expected in direct mode proves EndArchive wrote to it. With a
        // temporary file the result is the CRC of the uncompressed data.
        uint32_t crc = 1;
        ASSERT_TRUE(writer.EndArchive(&crc));
        EXPECT_EQ(crc, temporary ? ComputeCRC32(data.data(), data.size()) : 0u);
        // The temporary file has the archive's name plus ".tmp" and must not be left behind with
        // content.
        EXPECT_TRUE(ReadBytes(path + ".tmp").empty());

        ArchiveStorageReader& reader = OpenReader(path);
        ASSERT_EQ(reader.GetBlocks().size(), 3u);
        const uint32_t sizes[] = { 131072, 131072, 37856 };
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_EQ(reader.GetBlocks()[i].uncompressedSize, sizes[i]);
            EXPECT_EQ(reader.GetBlocks()[i].flags, kCompressionLZ4);
            EXPECT_LT(reader.GetBlocks()[i].compressedSize, sizes[i]);
        }
        // In direct mode the data is written to the final file before the block sizes are known,
        // so the blocks info follows it at the end. The temporary mode can put it in front.
        uint32_t expectedFlags = kArchiveHasDirectory | (temporary ? 0u : uint32_t(kArchiveBlocksInfoAtEnd));
        EXPECT_EQ(reader.GetHeader().flags, expectedFlags);
        EXPECT_EQ(reader.GetHeader().size, ReadBytes(path).size());
        ASSERT_EQ(reader.GetNodes().size(), 2u);
        EXPECT_EQ(reader.GetNodes()[1].path, "second");

        EXPECT_EQ(ReadAll(reader, 0, data.size()), data);
        // Spanning all three blocks, and past the end.
        EXPECT_EQ(ReadAll(reader, 131000, 140000), Slice(data, 131000, 140000));
        // Starts 1000 bytes before the end, so both sides hold 1000 bytes instead of 5000.
        EXPECT_EQ(ReadAll(reader, 299000, 5000), Slice(data, 299000, 5000));
        // A fixed start value gives the same 50 ranges on every run. Lengths go from 1 to 70000,
        // less than a full chunk, so a range touches one block or crosses into the next ones.
        uint32_t x = 7;
        for (int i = 0; i < 50; ++i)
        {
            x = x * 1103515245u + 12345u;
            size_t offset = x % data.size();
            size_t length = (x >> 8) % 70000 + 1;
            ASSERT_EQ(ReadAll(reader, offset, length), Slice(data, offset, length)) << offset;
        }
        uint64_t got = 0;
        uint8_t byte;
        // A read that starts exactly at the end fails, unlike one that starts before it and comes
        // up short.
        EXPECT_FALSE(reader.Read(data.size(), 1, &byte, &got));
        reader.CloseFile();
    }
}

TEST_F(ArchiveReaderWriterTest, IncompressibleChunksAreStoredAndEmptyStreamAddsNoBlock)
{
    // Random bytes do not shrink under LZ4. The chunk size of 65536 splits them into 65536 and
    // 34464 bytes.
    std::vector<uint8_t> data = RandomData(100000, 2);
    ArchiveStorageWriter writer;
    std::string path = Path("random");
    ASSERT_TRUE(writer.BeginArchive(path.c_str(), false));
    ASSERT_TRUE(writer.BeginBlock(false, kCompressionLZ4, 1, 65536));
    ASSERT_TRUE(writer.AddData(data.data(), data.size()));
    // Opens a streamed block that never receives data. EndArchive follows at once, and the count
    // stays at the two chunks from before.
    ASSERT_TRUE(writer.BeginBlock(true, kCompressionNone, 1, ArchiveStorageWriter::kStreamedChunkSize));
    ASSERT_TRUE(writer.EndArchive(nullptr));
    ASSERT_EQ(writer.GetBlocks().size(), 2u);
    for (const ArchiveStorageBlock& block : writer.GetBlocks())
    {
        // The LZ4 type is dropped for a chunk that is stored as it is, so a reader does not try to
        // decompress it.
        EXPECT_EQ(block.flags, 0);
        EXPECT_EQ(block.compressedSize, block.uncompressedSize);
    }
    EXPECT_EQ(ReadAll(OpenReader(path), 0, data.size()), data);
}

TEST_F(ArchiveReaderWriterTest, WriterRefusals)
{
    ArchiveStorageWriter writer;
    std::string path = Path("refuse");
    ASSERT_TRUE(writer.BeginArchive(path.c_str(), false));
    uint8_t byte = 1;
    EXPECT_FALSE(writer.AddData(&byte, 1));
    EXPECT_TRUE(LogContains("BeginBlock must be called before adding any data to the archive '" + path + "'!"));
    // LZ4 is refused for a streamed block, and 7 is refused as a compression type in any case.
    EXPECT_FALSE(writer.BeginBlock(true, kCompressionLZ4, 1, ArchiveStorageWriter::kStreamedChunkSize));
    EXPECT_FALSE(writer.BeginBlock(false, 7, 1, 100));

    // Nodes can be registered before any block or data exists.
    EXPECT_TRUE(writer.AddNode("a", 0, 0, 100));
    // The range 500 to 501 is free, so it is the repeated name alone that causes the refusal.
    EXPECT_FALSE(writer.AddNode("a", 0, 500, 1));
    EXPECT_TRUE(LogContains("Node 'a' already exists in the archive"));
    // The range 50 to 150 cuts into the 0 to 100 held by "a".
    EXPECT_FALSE(writer.AddNode("b", 0, 50, 100));
    EXPECT_TRUE(LogContains("Node 'b' overlaps with existing node 'a' in the archive"));
    EXPECT_FALSE(writer.AddNode("b", 0, 100, 100)); // the refused name stays registered
    // Same range as the refused call above under a fresh name. It starts at 100, exactly where "a"
    // ends, and touching ranges do not count as overlapping.
    EXPECT_TRUE(writer.AddNode("c", 0, 100, 100));

    ArchiveStorageWriter unopened;
    // The folder does not exist, so the open fails. In temporary mode the message names the ".tmp"
    // file, since that is the one being opened first.
    EXPECT_FALSE(unopened.BeginArchive((Path("missing") + "/x").c_str(), true));
    EXPECT_TRUE(LogContains("Unable to open archive file for writing: '" + Path("missing") + "/x.tmp'"));
}

namespace
{
// Files that report one byte more than they hold, as a store that dropped or padded a write would.
class MisreportingFileSystem : public MemoryFileSystem
{
public:
    MisreportingFileSystem() : MemoryFileSystem("misreport:/") {}
    uint64_t Size(FileSystemEntry& entry) override { return MemoryFileSystem::Size(entry) + 1; }
};
}

TEST_F(ArchiveReaderWriterTest, AnArchiveFileOfTheWrongSizeIsReported)
{
    MisreportingFileSystem store;
    ASSERT_TRUE(GetFileSystem().Mount(&store));
    const std::vector<uint8_t> data = PatternData(50000, 4);
    for (bool temporary : { false, true })
    {
        const std::string path = std::string("misreport:/") + (temporary ? "through-temporary" : "direct") + ".vorna3d";
        ArchiveStorageWriter writer;
        ASSERT_TRUE(writer.BeginArchive(path.c_str(), temporary));
        ASSERT_TRUE(writer.BeginBlock(false, kCompressionLZ4, 1, 131072));
        ASSERT_TRUE(writer.AddData(data.data(), data.size()));
        ASSERT_TRUE(writer.AddNode("CAB-m", kArchiveNodeSerializedFile, 0, data.size()));
        // Both modes compare the size of the finished file with what was written, so the extra
        // byte reported by Size makes EndArchive fail.
        EXPECT_FALSE(writer.EndArchive(nullptr)) << path;
        // The query goes through the same inflated Size, so the number the writer expected is one
        // less than the value read here.
        const uint64_t reported = GetFileSizeOfPath(path.c_str());
        EXPECT_TRUE(LogContains("Mismatching archive size: '" + path + "'. Expected " + std::to_string(reported - 1) + ", got " +
                                std::to_string(reported)))
            << path;
    }
    // The store is a local object mounted by address, so it has to be unmounted before the
    // function ends.
    GetFileSystem().Unmount(&store);
}

TEST_F(ArchiveReaderWriterTest, ContainerAtABaseOffsetAndStoredLz4Block)
{
    std::vector<uint8_t> a = PatternData(5000, 1), b = RandomData(3000, 5);
    // The container starts at byte 777 of the file. Read offsets still count from the start of the
    // unpacked data, so the same base is handed to OpenReader and nowhere else.
    std::vector<uint8_t> bytes = BuildArchive({ { kCompressionLZ4, a }, { kCompressionNone, b } }, { { 0, 8000, 4, "n" } }, 777);
    WriteBytes(Path("based"), bytes);
    ArchiveStorageReader& reader = OpenReader(Path("based"), 777);
    std::vector<uint8_t> all = a;
    all.insert(all.end(), b.begin(), b.end());
    EXPECT_EQ(ReadAll(reader, 0, all.size()), all);
    // Crosses the border at 5000: ten bytes come from the LZ4 block and ten from the stored one.
    EXPECT_EQ(ReadAll(reader, 4990, 20), Slice(all, 4990, 20));

    // Not streamed, equal sizes, type LZ4: the bytes are taken as stored.
    std::vector<uint8_t> raw = BuildArchive({ { kCompressionNone, b } }, {});
    // Counts back from the end of the file: the data, the 4-byte node count, then the 2-byte block
    // flags. The flags are big-endian, so the type goes into the second byte.
    size_t flagsAt = raw.size() - b.size() - 4 - 2;
    raw[flagsAt + 1] = kCompressionLZ4;
    WriteBytes(Path("stored"), raw);
    EXPECT_EQ(ReadAll(OpenReader(Path("stored")), 0, b.size()), b);
}

TEST_F(ArchiveReaderWriterTest, OpenFailuresAreReported)
{
    OpenReader(Path("nothing"), 0, -1);
    EXPECT_TRUE(LogContains("Unable to open archive file: " + Path("nothing")));
    WriteBytes(Path("v7"), BuildArchive({ { 0, PatternData(10, 1) } }, {}, 0, 7));
    OpenReader(Path("v7"), 0, -1);
    EXPECT_TRUE(LogContains("Unable to read header from archive file: " + Path("v7")));
    std::vector<uint8_t> full = BuildArchive({ { 0, PatternData(10, 1) } }, {});
    WriteBytes(Path("short"), std::vector<uint8_t>(full.begin(), full.begin() + 40));
    // A file cut within its header area gives 1, not the -1 of a missing file or a refused
    // version.
    OpenReader(Path("short"), 0, 1);
}

TEST_F(ArchiveReaderWriterTest, StreamedLzmaBlockReadsForwardAndBackward)
{
    std::vector<uint8_t> data = PatternData(200000, 8);
    WriteBytes(Path("lzma"), BuildArchive({ { uint16_t(kArchiveBlockStreamed | 1), data } }, {}));
    ArchiveStorageReader& reader = OpenReader(Path("lzma"));
    EXPECT_TRUE(reader.HasStreamedCompressedBlocks());
    // Starts in the middle, then goes back to 10, which a forward-only decoder can reach just by
    // starting over. The read at 110 continues exactly where the one at 10 ended.
    EXPECT_EQ(ReadAll(reader, 100000, 1000), Slice(data, 100000, 1000));
    EXPECT_EQ(ReadAll(reader, 10, 100), Slice(data, 10, 100));
    EXPECT_EQ(ReadAll(reader, 110, 150000), Slice(data, 110, 150000));
    // Ten bytes remain at 199990, so the result is short.
    EXPECT_EQ(ReadAll(reader, 199990, 100), Slice(data, 199990, 100));
    // Streamed blocks are unpacked piece by piece, so the counter for whole-block decompressions
    // must stay at zero even after reads that cover most of the block.
    EXPECT_EQ(reader.GetWholeBlockDecompressions(), 0u);
}

TEST_F(ArchiveReaderWriterTest, LegacyWebStreamSkipsItsLengthFieldAndFindsTheDirectory)
{
    std::vector<uint8_t> stream = LegacyDirectory({ { "CAB-main", 3000 }, { "CAB-main.resS", 70000 } });
    std::vector<uint8_t> packed = CompressLzma(stream);
    std::vector<uint8_t> lengthField(8, 0xAB);
    // The first 5 bytes of an LZMA stream are its properties, and the .lzma file form puts an
    // 8-byte length after them. The 0xAB filler would be nonsense as a length or as compressed
    // data, so the reads succeed only if the reader skips it.
    packed.insert(packed.begin() + 5, lengthField.begin(), lengthField.end());
    WriteBytes(Path("web"), LegacyWeb("VornaWeb", 3, packed));
    // LegacyWeb stores the data as one block of equal sizes; give it its real size.
    std::vector<uint8_t> bytes = ReadBytes(Path("web"));
    ArchiveStorageReader& probe = OpenReader(Path("web"));
    ASSERT_EQ(probe.GetBlocks().size(), 1u);
    // The skipped 8 bytes are not counted as part of the block.
    EXPECT_EQ(probe.GetBlocks()[0].compressedSize, packed.size() - 8);
    EXPECT_FALSE(probe.IsDirectoryLoaded());
    probe.CloseFile();

    // Rewrite the pair's uncompressed end to the stream size.
    size_t pairAt = std::string(bytes.begin(), bytes.end()).find(std::string("1.0.0f1")) + 8 + 16;
    uint32_t size = uint32_t(stream.size());
    for (int i = 0; i < 4; ++i)
        bytes[pairAt + 4 + i] = uint8_t(size >> (24 - 8 * i));
    WriteBytes(Path("web"), bytes);
    ArchiveStorageReader& reader = OpenReader(Path("web"));
    EXPECT_EQ(ReadAll(reader, 0, 100), Slice(stream, 0, 100));
    // The directory lies inside the compressed stream, so it is not there after opening, as the
    // probe showed, and is checked after a first read.
    ASSERT_TRUE(reader.IsDirectoryLoaded());
    ASSERT_EQ(reader.GetNodes().size(), 2u);
    EXPECT_EQ(reader.GetNodes()[0].path, "CAB-main");
    EXPECT_EQ(reader.GetNodes()[0].flags, uint32_t(kArchiveNodeSerializedFile));
    EXPECT_EQ(reader.GetNodes()[1].flags, 0u);
    std::vector<uint8_t> whole = ReadAll(reader, 0, stream.size());
    ASSERT_EQ(whole.size(), stream.size());
    EXPECT_TRUE(whole == stream);
}

TEST_F(ArchiveReaderWriterTest, TwoThreadsDecompressASharedBlockOnce)
{
    // One block of 1048576 bytes, so offsets 0 and 500000 both need the same decompressed block.
    std::vector<uint8_t> data = PatternData(1 << 20, 3);
    WriteBytes(Path("big"), BuildArchive({ { kCompressionLZ4, data } }, {}));
    ArchiveStorageReader& reader = OpenReader(Path("big"));
    std::vector<uint8_t> first(1000), second(1000);
    // The return value is dropped here; a failed read would show as a mismatch in the comparisons
    // after the joins. Each thread fills its own vector, and the reader is all they share.
    auto readAt = [&](std::vector<uint8_t>* out, uint64_t offset) {
        uint64_t got = 0;
        reader.Read(offset, out->size(), out->data(), &got);
    };
    std::thread a(readAt, &first, 0);
    std::thread b(readAt, &second, 500000);
    a.join();
    b.join();
    EXPECT_EQ(first, Slice(data, 0, 1000));
    EXPECT_EQ(second, Slice(data, 500000, 1000));
    // One decompression serves both threads, whichever comes first.
    EXPECT_EQ(reader.GetWholeBlockDecompressions(), 1u);

    // After the last close the file is shut and reads fail until it is opened again.
    reader.CloseFile();
    uint64_t got = 0;
    EXPECT_FALSE(reader.Read(0, 10, first.data(), &got));
    // OpenFile is enough to resume reading: the layout parsed by Open is still held.
    ASSERT_TRUE(reader.OpenFile());
    EXPECT_EQ(ReadAll(reader, 0, 10), Slice(data, 0, 10));
    reader.CloseFile();
}

TEST_F(ArchiveReaderWriterTest, BufferEstimateSurvivesZeroAndExtremeBlocks)
{
    // A zero-size block, a block claiming a huge expansion, and a large stored one.
    std::vector<uint8_t> bytes = BuildArchive({ { kCompressionNone, {} }, { kCompressionNone, RandomData(200000, 1) } }, {});
    WriteBytes(Path("estimate"), bytes);
    ArchiveStorageReader& reader = OpenReader(Path("estimate"));
    // The empty block must not disturb the estimate, which has to cover the 200000 stored bytes.
    EXPECT_GE(reader.GetBufferEstimate(), 200000u);

    std::vector<uint8_t> extreme = BuildArchive({ { uint16_t(kArchiveBlockStreamed | 1), PatternData(100, 1) } }, {});
    // Claim 4 GiB - 1 from a few stored bytes.
    size_t at = extreme.size() - CompressLzma(PatternData(100, 1)).size() - 4 - 2 - 8;
    for (int i = 0; i < 4; ++i)
        extreme[at + i] = 0xFF;
    WriteBytes(Path("extreme"), extreme);
    ArchiveStorageReader& second = OpenReader(Path("extreme"));
    // The estimate ends at the 32-bit maximum and does not wrap round to a small number.
    EXPECT_EQ(second.GetBufferEstimate(), 0xFFFFFFFFu);
}

TEST_F(ArchiveReaderWriterTest, StreamedBlockDeliversItsStartBeforeAllStoredBytesArrive)
{
    // Random data hardly compresses, so cutting 200000 stored bytes takes away about two thirds of
    // the content as well.
    std::vector<uint8_t> data = RandomData(300000, 4);
    std::vector<uint8_t> bytes = BuildArchive({ { uint16_t(kArchiveBlockStreamed | 1u), data } }, {});
    std::vector<uint8_t> whole = BuildArchive({ { kCompressionLZ4, data } }, {});
    // Keep the header, the blocks info and about a third of the stored bytes.
    bytes.resize(bytes.size() - 200000);
    whole.resize(whole.size() - 200000);
    WriteBytes(Path("partial-stream"), bytes);
    WriteBytes(Path("partial-whole"), whole);

    ArchiveStorageReader& streamed = OpenReader(Path("partial-stream"));
    std::vector<uint8_t> start = ReadAll(streamed, 0, 65536);
    EXPECT_TRUE(start == Slice(data, 0, 65536));
    // Asks for everything although the file is cut. The read still succeeds, delivers at least the
    // first 65536 bytes again, stops short of the full size, and what it delivers matches the
    // source.
    std::vector<uint8_t> more = ReadAll(streamed, 0, data.size());
    EXPECT_GE(more.size(), 65536u);
    EXPECT_LT(more.size(), data.size());
    EXPECT_TRUE(more == Slice(data, 0, more.size()));

    // A whole block cannot be decompressed from part of its bytes: nothing comes.
    EXPECT_TRUE(ReadAll(OpenReader(Path("partial-whole")), 0, 100).empty());
}
