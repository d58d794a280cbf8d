/*
 * Feeds archive downloads piece by piece to ArchiveStorageConverter and checks the file it writes.
 * The listener opens the output once the header is read and then accepts or refuses the directory,
 * so output path, compression and refusal are decided inside callbacks during Feed. A matching
 * compression gives a byte-for-byte copy, while another one gives a rewrite whose contents are
 * read back and compared. Further cases cover refused or incomplete input, and the bound a
 * threaded rewrite puts on its input buffer.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>

#include "ArchiveTestSupport.h"
#include "Runtime/Archive/ArchiveByteIO.h"
#include "Runtime/Archive/ArchiveStorageConverter.h"
#include "Runtime/Archive/ArchiveStorageReader.h"
#include "Runtime/Archive/ArchiveStorageWriter.h"
#include "Runtime/Archive/Compression.h"
#include "Runtime/Memory/Allocation.h"

namespace
{
    // Plays the converter's client: it opens the output file when the header arrives and counts
    // the callbacks, so a test can check that they came once. The answer from either callback
    // decides whether the conversion goes on.
    class OutputListener : public IArchiveStorageConverterListener
    {
    public:
        OutputListener(std::string path, uint32_t compression) : m_Path(std::move(path)), m_Compression(compression) {}
        bool OnHeaderRead(ArchiveStorageConverter& converter, ArchiveStorageReader&) override
        {
            ++headers;
            // 131072 is the chunk size of the rewritten output; the block sizes and bounds
            // expected further down are worked out from it.
            return converter.OpenOutput(m_Path.c_str(), m_Compression, 131072);
        }
        bool OnDirectoryRead(ArchiveStorageConverter&, ArchiveStorageReader& reader) override
        {
            ++directories;
            for (const ArchiveNode& node : reader.GetNodes())
            {
                if (node.flags & kArchiveNodeSerializedFile)
                    return true;
            }
            // No node is flagged as a serialized file, so the archive is refused; an empty
            // directory ends here too.
            return false;
        }
        int headers = 0;
        int directories = 0;
    private:
        std::string m_Path;
        uint32_t m_Compression;
    };
}

class ArchiveConverterTest : public ArchiveTest
{
protected:
    // Feeds the download in pieces; answers the last Feed result before Finish.
    int FeedAll(ArchiveStorageConverter& converter, const std::vector<uint8_t>& bytes, size_t piece, size_t limit = SIZE_MAX)
    {
        int result = 0;
        for (size_t at = 0; at < std::min(bytes.size(), limit); at += piece)
        {
            // The last piece is cut to what is left: with 100 bytes to feed and pieces of 40, the
            // calls get 40, 40 and 20. A limit below the size of the download simulates a transfer
            // that breaks off.
            result = converter.Feed(bytes.data() + at, std::min(piece, std::min(bytes.size(), limit) - at));
            if (result < 0)
                break;
        }
        return result;
    }
    // Reads the uncompressed stream of an archive back as one buffer. If the archive cannot be
    // opened the result is empty, so the caller's comparison with the expected data fails.
    std::vector<uint8_t> ReadStream(const std::string& path, std::vector<ArchiveStorageBlock>* blocks = nullptr)
    {
        ArchiveStorageReader* reader = VORNA_NEW(ArchiveStorageReader, kMemFile)();
        std::vector<uint8_t> out;
        if (reader->Open(path.c_str(), 0) == 0)
        {
            out.resize(reader->GetUncompressedSize());
            uint64_t got = 0;
            EXPECT_TRUE(out.empty() || reader->Read(0, out.size(), out.data(), &got));
            // Trimmed to the bytes really read, so a short read shows up as a size mismatch
            // instead of trailing zeros.
            out.resize(got);
            if (blocks != nullptr)
                blocks->assign(reader->GetBlocks().begin(), reader->GetBlocks().end());
            EXPECT_EQ(reader->GetNodes().size(), 1u);
            reader->CloseFile();
        }
        reader->Release(kMemFile);
        return out;
    }
    // Writes the data through the real writer as LZ4 in 131072-byte chunks, with one
    // serialized-file node spanning all of it, and returns the bytes of the finished file as the
    // download.
    std::vector<uint8_t> Lz4Download(const std::vector<uint8_t>& data)
    {
        ArchiveStorageWriter writer;
        std::string path = Path("source");
        EXPECT_TRUE(writer.BeginArchive(path.c_str(), true));
        EXPECT_TRUE(writer.BeginBlock(false, kCompressionLZ4, 1, 131072));
        EXPECT_TRUE(writer.AddData(data.data(), data.size()));
        EXPECT_TRUE(writer.AddNode("CAB-x", kArchiveNodeSerializedFile, 0, data.size()));
        EXPECT_TRUE(writer.EndArchive(nullptr));
        return ReadBytes(path);
    }
};

TEST_F(ArchiveConverterTest, Lz4DownloadIsCopiedOrRewrittenAsStoredStream)
{
    // 60000 random bytes followed by 340000 patterned ones make 400000 in total, so the stream has
    // both a part that compresses badly and one that compresses well.
    std::vector<uint8_t> data = RandomData(60000, 6);
    std::vector<uint8_t> tail = PatternData(340000, 6);
    data.insert(data.end(), tail.begin(), tail.end());
    std::vector<uint8_t> download = Lz4Download(data);
    {
        OutputListener listener(Path("copy"), kCompressionLZ4);
        ArchiveStorageConverter converter(&listener, false);
        // The size comes from the download's own header, so it is 0 until data has been fed.
        EXPECT_EQ(converter.GetArchiveSize(), 0u);
        EXPECT_GE(FeedAll(converter, download, 7000), 0);
        EXPECT_EQ(converter.GetArchiveSize(), download.size());
        // Starts at a nonzero value so that the check below proves Finish wrote the 0.
        uint32_t crc = 5;
        ASSERT_TRUE(converter.Finish(&crc));
        EXPECT_EQ(crc, 0u);
        EXPECT_EQ(listener.headers, 1);
        EXPECT_EQ(listener.directories, 1);
        EXPECT_FLOAT_EQ(converter.GetProgress(), 1.0f);
    }
    EXPECT_TRUE(ReadBytes(Path("copy")) == download);
    {
        // The download is LZ4 and the output asks for no compression, so the blocks have to be
        // decoded and rewritten instead of copied.
        OutputListener listener(Path("stored"), kCompressionNone);
        ArchiveStorageConverter converter(&listener, false);
        EXPECT_GE(FeedAll(converter, download, 50000), 0);
        ASSERT_TRUE(converter.Finish(nullptr));
    }
    // A copy of a container whose size field is 0 still copies all of it.
    std::vector<uint8_t> unsized = BuildArchive({ { kCompressionLZ4, RandomData(50000, 3) } }, { { 0, 50000, 4, "CAB-u" } });
    // Offset of the 8-byte size field: it follows the signature, a 4-byte number and the two
    // version strings, and each + 1 skips a string's terminating zero.
    size_t sizeAt = strlen(kArchiveSignature) + 1 + 4 + strlen(kArchivePlayerVersion) + 1 + strlen(GetEngineVersionText()) + 1;
    std::fill(unsized.begin() + sizeAt, unsized.begin() + sizeAt + 8, 0);
    {
        OutputListener listener(Path("unsized"), kCompressionLZ4);
        ArchiveStorageConverter converter(&listener, false);
        EXPECT_GE(FeedAll(converter, unsized, 40000), 0);
        ASSERT_TRUE(converter.Finish(nullptr));
    }
    EXPECT_TRUE(ReadBytes(Path("unsized")) == unsized);

    std::vector<ArchiveStorageBlock> blocks;
    EXPECT_TRUE(ReadStream(Path("stored"), &blocks) == data);
    // The stored output is a single streamed block covering all 400000 bytes, not a row of chunks.
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0].flags, kArchiveBlockStreamed);
    EXPECT_EQ(blocks[0].uncompressedSize, data.size());
}

TEST_F(ArchiveConverterTest, LzmaDownloadBecomesLz4ChunksInBothModes)
{
    // The source has two blocks, 300000 bytes of LZMA and 200000 of LZ4. The third output chunk
    // covers bytes 262144 to 393216, so it takes data from both.
    std::vector<uint8_t> a = PatternData(300000, 1), b = RandomData(200000, 2);
    std::vector<uint8_t> download = BuildArchive({ { uint16_t(kArchiveBlockStreamed | 1u), a },
                                                   { kCompressionLZ4, b } },
                                                 { { 0, 500000, kArchiveNodeSerializedFile, "CAB-y" } });
    std::vector<uint8_t> all = a;
    all.insert(all.end(), b.begin(), b.end());
    for (bool threaded : { false, true })
    {
        std::string out = Path(threaded ? "threaded" : "direct");
        OutputListener listener(out, kCompressionLZ4);
        {
            // The inner scope destroys the converter before the output is opened for reading.
            ArchiveStorageConverter converter(&listener, threaded);
            EXPECT_GE(FeedAll(converter, download, 9000), 0);
            ASSERT_TRUE(converter.Finish(nullptr));
            // The expected size exceeds even the 500000 uncompressed bytes, so it serves as an
            // upper estimate and not as the final file size.
            EXPECT_GT(converter.GetExpectedOutputSize(), all.size());
        }
        std::vector<ArchiveStorageBlock> blocks;
        EXPECT_TRUE(ReadStream(out, &blocks) == all) << threaded;
        // 500000 bytes fill three chunks of 131072 and leave 106784 for the fourth.
        ASSERT_EQ(blocks.size(), 4u);
        EXPECT_EQ(blocks[0].uncompressedSize, 131072u);
        EXPECT_EQ(blocks[3].uncompressedSize, 500000u - 3 * 131072u);
        EXPECT_EQ(blocks[0].flags, kCompressionLZ4);
    }
}

TEST_F(ArchiveConverterTest, RefusalsAndEarlyFinish)
{
    // "VornaArchive" downloads are refused once their header is visible.
    std::vector<uint8_t> legacy(40000, 0);
    // 13 bytes are the twelve letters and the terminating zero.
    memcpy(legacy.data(), "VornaArchive", 13);
    {
        ArchiveStorageConverter converter(nullptr, false);
        EXPECT_EQ(converter.Feed(legacy.data(), legacy.size()), -1);
    }
    // Blocks info at the end of a container of unknown size never parses.
    ArchiveStorageHeader header;
    // Blocks info at the end can be located only from the total size, and that field is written as
    // 0 below.
    header.flags = kArchiveHasDirectory | kArchiveBlocksInfoAtEnd;
    ArchiveByteSink sink;
    sink.CString(header.signature);
    sink.U32(6);
    sink.CString(header.playerVersion);
    sink.CString(header.engineVersion);
    sink.U64(0);
    sink.U32(10);
    sink.U32(10);
    sink.U32(header.flags);
    std::vector<uint8_t> unknown(sink.Data().begin(), sink.Data().end());
    // Filler after the header, so that several more pieces arrive while the blocks info stays out
    // of reach.
    unknown.resize(70000, 1);
    {
        ArchiveStorageConverter converter(nullptr, false);
        // 1 is no error: the converter keeps accepting data. That the archive was never understood
        // shows only when Finish answers false.
        EXPECT_EQ(FeedAll(converter, unknown, 10000), 1);
        EXPECT_FALSE(converter.Finish(nullptr));
    }
    // Finish before all data arrived answers false, threaded or not, without hanging.
    std::vector<uint8_t> download = BuildArchive({ { uint16_t(kArchiveBlockStreamed | 1u), PatternData(400000, 3) } },
                                                 { { 0, 400000, kArchiveNodeSerializedFile, "CAB-z" } });
    for (bool threaded : { false, true })
    {
        OutputListener listener(Path("partial"), kCompressionLZ4);
        ArchiveStorageConverter converter(&listener, threaded);
        // The last 50 bytes are held back. Feeding still succeeds, because missing data cannot be
        // told from data that is yet to come.
        EXPECT_GE(FeedAll(converter, download, 4096, download.size() - 50), 0);
        EXPECT_FALSE(converter.Finish(nullptr)) << threaded;
    }
    // A listener refusing the directory stops the conversion.
    std::vector<uint8_t> noSerialized = BuildArchive({ { kCompressionNone, RandomData(40000, 1) } }, { { 0, 40000, 0, "res" } });
    // The one node has flags 0, so OnDirectoryRead finds no serialized file and answers false,
    // which Feed reports as -1.
    OutputListener listener(Path("refused"), kCompressionNone);
    ArchiveStorageConverter converter(&listener, false);
    EXPECT_EQ(FeedAll(converter, noSerialized, 40000), -1);
}

namespace
{
    // Records, right after the output is opened, the reader's buffer estimate and the bound the
    // converter then put on its input.
    class BoundListener : public OutputListener
    {
    public:
        using OutputListener::OutputListener;
        bool OnHeaderRead(ArchiveStorageConverter& converter, ArchiveStorageReader& reader) override
        {
            // The base call must come first: it opens the output, and the bound read below is the
            // one in force after that.
            const bool opened = OutputListener::OnHeaderRead(converter, reader);
            estimate = reader.GetBufferEstimate();
            bound = converter.GetInputBlockBound();
            return opened;
        }
        uint32_t estimate = 0;
        uint64_t bound = 0;
    };
}

TEST_F(ArchiveConverterTest, ThreadedRewriteBoundsItsInputBuffer)
{
    // The same 400000 bytes are packed once as LZMA and once as LZ4. With LZ4 output the first has
    // to be rewritten and the second can be copied.
    std::vector<uint8_t> data = PatternData(400000, 3);
    const std::vector<uint8_t> lzma = BuildArchive({ { uint16_t(kArchiveBlockStreamed | 1u), data } },
                                                   { { 0, data.size(), kArchiveNodeSerializedFile, "CAB-z" } });
    const std::vector<uint8_t> lz4 = Lz4Download(data);
    struct Case
    {
        const char* name;
        const std::vector<uint8_t>* download;
        bool threaded;
        bool bounded;
    };
    // Only a threaded rewrite bounds the input; a copy and the feeding thread's own conversion stay unbounded.
    for (const Case& c : { Case{ "threaded rewrite", &lzma, true, true }, Case{ "direct rewrite", &lzma, false, false },
                           Case{ "threaded copy", &lz4, true, false } })
    {
        BoundListener listener(Path(c.name), kCompressionLZ4);
        {
            ArchiveStorageConverter converter(&listener, c.threaded);
            EXPECT_GE(FeedAll(converter, *c.download, 16384), 0) << c.name;
            ASSERT_TRUE(converter.Finish(nullptr)) << c.name;
            // The bound seen when the output was opened still holds after Finish, so it does not
            // change during the conversion.
            EXPECT_EQ(listener.bound, converter.GetInputBlockBound()) << c.name;
        }
        ASSERT_EQ(1, listener.headers) << c.name;
        EXPECT_GT(listener.estimate, 0u) << c.name;
        // A bound of 0 means unbounded. The estimate is checked to be positive just above, so the
        // expected value rests on a real figure from the reader.
        EXPECT_EQ(c.bounded ? ArchiveStorageConverter::ComputeMaxBlocks(131072, listener.estimate) : 0u, listener.bound) << c.name;
        EXPECT_TRUE(ReadStream(Path(c.name)) == data) << c.name;
    }
}

TEST(ArchiveConverterBoundTest, MaxBlocksIsComputedInSixtyFourBits)
{
    // Three times the estimate, 196608, exceeds the 131072-byte chunk, so it sets the bound:
    // 196608 * 2 / 32768 + 2 = 14 blocks.
    EXPECT_EQ(ArchiveStorageConverter::ComputeMaxBlocks(131072, 65536), 3ull * 65536 * 2 / 32768 + 2);
    // Three times 1000 is less than a chunk, so the chunk size takes over: 131072 * 2 / 32768 + 2
    // = 10 blocks.
    EXPECT_EQ(ArchiveStorageConverter::ComputeMaxBlocks(131072, 1000), 131072ull * 2 / 32768 + 2);
    // 3 x 0x60000000 wraps in 32 bits to a bound far below one block.
    uint64_t big = ArchiveStorageConverter::ComputeMaxBlocks(131072, 0x60000000u);
    // The product is 4831838208, which gives 294914 blocks. In 32 bits it would wrap to 536870912
    // before the doubling.
    EXPECT_EQ(big, 3ull * 0x60000000u * 2 / 32768 + 2);
    // Counted in blocks of 32768 bytes, the bound has to hold at least three times the estimate.
    EXPECT_GE(big * 32768, 3ull * 0x60000000u);
}
