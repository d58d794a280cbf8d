/*
 * Gives the archive tests a temporary folder per test, captured log lines, repeatable data and
 * containers assembled byte by byte. SetUp makes the folder before it starts the file system and
 * the log callback, and TearDown undoes these in reverse, so nothing logs into a dead fixture.
 * BuildArchive packs the blocks first because the table in front of them needs their stored sizes,
 * and the header in front of that needs the total. The legacy builders likewise work out sizes and
 * offsets before they write the bytes those describe.
 */
#include "ArchiveTestSupport.h"

#include <cstdio>
#include <cstdlib>
#include <ftw.h>

#include "Runtime/Archive/ArchiveByteIO.h"
#include "Runtime/Archive/ArchiveStorageFormat.h"
#include "Runtime/Archive/Compression.h"
#include "Runtime/Archive/LzmaDecompressor.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Memory/Allocation.h"

// Callback for nftw. remove deletes files as well as empty directories, and a nonzero result stops
// the walk.
static int RemoveItem(const char* path, const struct stat*, int, struct FTW*)
{
    return remove(path);
}

void ArchiveTest::SetUp()
{
    // mkdtemp replaces the six X characters in place, so this has to be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/vorna-archive-XXXXXX";
    const char* made = mkdtemp(pattern);
    ASSERT_NE(made, nullptr);
    m_Folder = made;
    CreateFileSystem();
    RegisterLogMessageCallback(OnLog, this);
}

void ArchiveTest::TearDown()
{
    UnregisterLogMessageCallback(OnLog, this);
    DestroyFileSystem();
    // FTW_DEPTH visits a folder's contents before the folder, which remove needs because it
    // deletes only empty directories. FTW_PHYS keeps the walk from following symbolic links out of
    // the folder. At most 16 directories are held open at once.
    nftw(m_Folder.c_str(), RemoveItem, 16, FTW_DEPTH | FTW_PHYS);
}

void ArchiveTest::OnLog(const void* self, const char* message, const char*, LogType, bool)
{
    // The callback receives its object as const. The fixture registered itself as a non-const
    // object, so casting the const away to append is allowed.
    const_cast<ArchiveTest*>(static_cast<const ArchiveTest*>(self))->m_Logs.push_back(message);
}

bool ArchiveTest::LogContains(const std::string& text) const
{
    for (const std::string& line : m_Logs)
    {
        if (line.find(text) != std::string::npos)
            return true;
    }
    return false;
}

std::vector<uint8_t> PatternData(size_t size, uint32_t seed)
{
    std::vector<uint8_t> data(size);
    // Each value of i / 7 lasts seven bytes and wraps after 23 steps, and every fifth byte uses
    // the lower-case base, so the pattern repeats every 805 bytes. With seed 3, byte 0 is 'd' and
    // byte 1 is 'D'.
    for (size_t i = 0; i < size; ++i)
        data[i] = uint8_t((i / 7 + seed) % 23 + (i % 5 == 0 ? 'a' : 'A'));
    return data;
}

std::vector<uint8_t> RandomData(size_t size, uint32_t seed)
{
    std::vector<uint8_t> data(size);
    // A xorshift state of zero would stay zero for good; the + 1 makes seed 0 start from 1.
    uint32_t x = seed * 2654435761u + 1;
    for (size_t i = 0; i < size; ++i)
    {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        data[i] = uint8_t(x);
    }
    return data;
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    FILE* f = fopen(path.c_str(), "wb");
    // A fatal assertion leaves only this function, so the calling test goes on after the recorded
    // failure.
    ASSERT_NE(f, nullptr);
    // An empty vector's data() may be null, which fwrite must not be given.
    if (!bytes.empty())
        fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
}

std::vector<uint8_t> ReadBytes(const std::string& path)
{
    std::vector<uint8_t> bytes;
    FILE* f = fopen(path.c_str(), "rb");
    // A file that can't be opened gives the same empty result as an empty file.
    if (f == nullptr)
        return bytes;
    // An int keeps EOF apart from the byte 0xFF.
    int c;
    while ((c = fgetc(f)) != EOF)
        bytes.push_back(uint8_t(c));
    fclose(f);
    return bytes;
}

std::vector<uint8_t> CompressLz4(const std::vector<uint8_t>& data)
{
    ICompressor* compressor = CreateCompressor(kCompressionLZ4, kMemTempAlloc);
    std::vector<uint8_t> out(compressor->GetMaxCompressedSize(data.size()));
    // The length goes in as the buffer's capacity and comes back as the number of bytes written.
    uint64_t length = out.size();
    EXPECT_TRUE(compressor->Compress(data.data(), data.size(), out.data(), &length, 1));
    out.resize(length);
    VORNA_DELETE(compressor, kMemTempAlloc);
    return out;
}

std::vector<uint8_t> CompressLzma(const std::vector<uint8_t>& data)
{
    // Leaves room for data that grows when encoded: 20000 bytes get 31024, and empty input still
    // gets 1024.
    std::vector<uint8_t> out(data.size() + data.size() / 2 + 1024);
    uint64_t length = out.size();
    EXPECT_TRUE(LzmaEncodeRaw(data.data(), data.size(), out.data(), &length, 6));
    out.resize(length);
    return out;
}

std::vector<uint8_t> BuildArchive(const std::vector<TestBlock>& blocks, const std::vector<ArchiveNode>& nodes,
                                  size_t prefix, uint32_t version)
{
    std::vector<std::vector<uint8_t>> stored;
    ArchiveByteSink info;
    uint8_t hash[kArchiveHashSize] = {};
    info.Bytes(hash, sizeof(hash));
    info.U32(uint32_t(blocks.size()));
    for (const TestBlock& block : blocks)
    {
        // The masked bits choose the codec, while the table keeps the full flags. Data of a type
        // other than these two is stored as given.
        uint32_t type = block.flags & kArchiveBlockCompressionMask;
        stored.push_back(type == kCompressionLZ4 ? CompressLz4(block.data)
                         : type == kCompressionLZMA ? CompressLzma(block.data) : block.data);
        info.U32(uint32_t(block.data.size()));
        info.U32(uint32_t(stored.back().size()));
        info.U16(block.flags);
    }
    info.U32(uint32_t(nodes.size()));
    for (const ArchiveNode& node : nodes)
    {
        info.U64(node.offset);
        info.U64(node.size);
        info.U32(node.flags);
        info.CString(node.path);
    }
    ArchiveStorageHeader header;
    header.version = version;
    header.flags = kArchiveHasDirectory;
    header.compressedBlocksInfoSize = header.uncompressedBlocksInfoSize = uint32_t(info.Data().size());
    uint64_t dataSize = 0;
    for (auto& s : stored)
        dataSize += s.size();
    // The total covers header, table and stored blocks, but not the prefix.
    header.size = GetHeaderSize(header) + info.Data().size() + dataSize;
    ArchiveByteSink out;
    std::vector<uint8_t> zeros(prefix, 0xEE);
    out.Bytes(zeros.data(), zeros.size());
    AppendHeader(out, header);
    out.Bytes(info.Data().data(), info.Data().size());
    for (auto& s : stored)
        out.Bytes(s.data(), s.size());
    return std::vector<uint8_t>(out.Data().begin(), out.Data().end());
}

std::vector<uint8_t> LegacyWeb(const char* signature, uint32_t version, const std::vector<uint8_t>& data,
                               uint32_t earlyPairs)
{
    ArchiveByteSink out;
    out.CString(signature);
    out.U32(version);
    out.CString("5.x.x");
    out.CString("1.0.0f1");
    if (version >= 4)
    {
        uint8_t hash[20] = {};
        out.Bytes(hash, 20);
    }
    out.U32(0);
    // The header counts itself, so the fields still to be written are added up here. For
    // "VornaWeb" at version 3, 31 bytes are already out; the 20 fixed ones and two optional fields
    // of 4 make 59. A field added below must be added here too.
    uint32_t headerSize = uint32_t(out.Data().size()) + 4 + 4 + 4 + 8 + (version >= 2 ? 4 : 0) + (version >= 3 ? 4 : 0);
    out.U32(headerSize);
    out.U32(earlyPairs);
    out.U32(1);
    // Both sizes of the single pair are equal because the data is stored as given.
    out.U32(uint32_t(data.size()));
    out.U32(uint32_t(data.size()));
    if (version >= 2)
        out.U32(headerSize + uint32_t(data.size()));
    if (version >= 3)
        out.U32(0);
    out.Bytes(data.data(), data.size());
    return std::vector<uint8_t>(out.Data().begin(), out.Data().end());
}

std::vector<uint8_t> LegacyDirectory(const std::vector<std::pair<std::string, uint32_t>>& files)
{
    ArchiveByteSink out;
    out.U32(uint32_t(files.size()));
    // Offsets count from the start of the stream: 4 bytes for the count, then per entry the name,
    // its terminator and two 32-bit numbers. For {"a", 10} and {"bc", 5} the directory takes 4 +
    // 10 + 11 = 25 bytes, so the files start at 25 and 35.
    uint32_t offset = 4;
    for (auto& f : files)
        offset += uint32_t(f.first.size()) + 9;
    for (auto& f : files)
    {
        out.CString(f.first);
        out.U32(offset);
        out.U32(f.second);
        offset += f.second;
    }
    // The bodies must follow in the order in which the offsets were handed out.
    for (auto& f : files)
    {
        std::vector<uint8_t> body(f.second, uint8_t(f.first[0]));
        out.Bytes(body.data(), body.size());
    }
    return std::vector<uint8_t>(out.Data().begin(), out.Data().end());
}

