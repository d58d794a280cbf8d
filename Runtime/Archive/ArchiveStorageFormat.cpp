/*
 * Parses and writes the container's header, block table and node directory, and computes where
 * these parts lie. ReadArchiveHeader chooses a parser by signature and fills the layout's header;
 * ReadArchiveBlocksInfo must follow on the same layout, because that header tells it where the
 * blocks info is and how to unpack it for ParseBlocksInfo. Older layouts are mapped onto the same
 * structs, so GetDataOffset serves them too. The Append functions write fields in the order the
 * current-format parsers read them, and the size helpers count those same bytes.
 */
#include "Runtime/Archive/ArchiveStorageFormat.h"

#include <cstring>

#include "Runtime/Archive/ArchiveByteIO.h"
#include "Runtime/Archive/Compression.h"
#include "Runtime/Files/FileAccessor.h"
#include "Runtime/Files/FileAccessorHandler.h"
#include "Runtime/Memory/Allocation.h"

const char* const kArchiveSignature = "VornaFS";
const char* const kArchiveWebSignature = "VornaWeb";
const char* const kArchiveRawSignature = "VornaRaw";
const char* const kArchiveLegacySignature = "VornaArchive";
const char* const kArchivePlayerVersion = "5.x.x";

namespace
{
    enum : uint32_t
    {
        kLegacyArchiveVersion = 5,
        kBlockEntrySize = 10,
        // Offset 8, size 8, flags 4 and the terminator of an empty path 1; the characters of the
        // path come on top.
        kMinNodeEntrySize = 21,
        kMaxSignatureLength = 16,
        // Bytes of a legacy directory read at a time while looking for its end.
        kLegacyDirectoryProbe = 65536,
    };

    // A compressed blocks info larger than this many times its stored size is refused
    // before anything is allocated for it.
    const uint64_t kMaxBlocksInfoRatio = 1024;
    // A floor under the ratio rule for very small tables: 100 stored bytes would allow only 102400
    // bytes, and this raises the limit to 1048576.
    const uint64_t kMinBlocksInfoAllowance = 1u << 20;

    // A directory: its entry count, then the entries; short when the count cannot fit the bytes left.
    template<class Reader>
    int ReadNodeEntries(Reader& in, dynamic_array<ArchiveNode>& nodes)
    {
        uint32_t nodeCount = in.U32();
        // The product is taken in 64 bits so a huge count cannot wrap past the check. 1000 entries
        // need at least 21000 bytes left, or nothing is reserved.
        if (in.Failed() || uint64_t(nodeCount) * kMinNodeEntrySize > in.Remaining())
            return kArchiveParseShort;
        nodes.clear();
        nodes.reserve(nodeCount);
        // The loop stops at the first failed read, yet the function still answers ok, so a caller
        // must test the reader's Failed() afterwards.
        for (uint32_t i = 0; i < nodeCount && !in.Failed(); ++i)
        {
            ArchiveNode node;
            node.offset = in.U64();
            node.size = in.U64();
            node.flags = in.U32();
            node.path = in.CString();
            nodes.push_back(node);
        }
        return kArchiveParseOk;
    }

    int ReadCurrentHeader(ArchiveFileReader& in, ArchiveStorageHeader& header)
    {
        header.version = in.U32();
        header.playerVersion = in.CString();
        header.engineVersion = in.CString();
        header.size = in.U64();
        header.compressedBlocksInfoSize = in.U32();
        header.uncompressedBlocksInfoSize = in.U32();
        header.flags = in.U32();
        if (in.Failed())
            return kArchiveParseShort;
        // More data cannot mend a newer version or a blocks info that is larger compressed than
        // uncompressed, so the answer is invalid and not short.
        if (header.version > kArchiveFormatVersion || header.compressedBlocksInfoSize > header.uncompressedBlocksInfoSize)
            return kArchiveParseInvalid;
        return kArchiveParseOk;
    }

    // Maps the older web header onto the current structs. headerSize goes into both blocks-info
    // sizes, where GetDataOffset looks for the data position, and the whole data stream becomes
    // one streamed block: LZMA for "VornaWeb", stored for "VornaRaw".
    int ReadLegacyWebHeader(ArchiveFileReader& in, ArchiveLayout& layout)
    {
        ArchiveStorageHeader& header = layout.header;
        header.version = in.U32();
        header.playerVersion = in.CString();
        header.engineVersion = in.CString();
        if (header.version >= 4)
            in.Skip(kArchiveHashSize + 4);
        in.Skip(4);
        uint32_t headerSize = in.U32();
        uint32_t earlyPairs = in.U32();
        uint32_t pairCount = in.U32();
        if (in.Failed() || earlyPairs > pairCount || uint64_t(pairCount) * 8 > in.Remaining())
            return kArchiveParseShort;
        uint32_t compressedEnd = 0, uncompressedEnd = 0;
        // Only the last pair is kept, as the end of the whole stream: (40, 100) followed by (90,
        // 250) gives a block of 90 stored and 250 uncompressed bytes. Without pairs both stay 0.
        for (uint32_t i = 0; i < pairCount; ++i)
        {
            compressedEnd = in.U32();
            uncompressedEnd = in.U32();
        }
        header.size = header.version >= 2 ? in.U32() : 0;
        if (header.version >= 3)
            in.U32();
        if (in.Failed())
            return kArchiveParseShort;
        header.compressedBlocksInfoSize = header.uncompressedBlocksInfoSize = headerSize;
        header.flags = 0;
        bool web = header.signature == kArchiveWebSignature;
        ArchiveStorageBlock block;
        block.uncompressedSize = uncompressedEnd;
        block.compressedSize = compressedEnd;
        block.flags = uint16_t(uint32_t(kArchiveBlockStreamed) | (web ? uint32_t(kCompressionLZMA) : 0u));
        layout.blocks.clear();
        layout.blocks.push_back(block);
        layout.directoryLoaded = false;
        return kArchiveParseOk;
    }

    // Follows two jumps: the 64-bit start leads to the version, and directoryOffset, counted from
    // start, leads to the directory. The reader takes its bytes at the accessor's position, so a
    // Seek on file also moves in.
    int ReadLegacyArchive(FileAccessor& file, ArchiveFileReader& in, ArchiveLayout& layout)
    {
        ArchiveStorageHeader& header = layout.header;
        uint64_t start = in.U64();
        if (in.Failed())
            return kArchiveParseShort;
        if (!file.Seek(int64_t(start), kSeekBegin) || start >= file.Size())
            return kArchiveParseShort;
        header.version = in.U32();
        if (in.Failed())
            return kArchiveParseShort;
        if (header.version != kLegacyArchiveVersion)
            return kArchiveParseInvalid;
        header.playerVersion = in.CString();
        header.engineVersion = in.CString();
        in.Skip(kArchiveHashSize + 8);
        uint32_t directoryOffset = in.U32();
        if (in.Failed())
            return kArchiveParseShort;
        if (!file.Seek(int64_t(start + directoryOffset), kSeekBegin) || start + directoryOffset >= file.Size())
            return kArchiveParseShort;
        uint32_t dataOffset = in.U32();
        if (int parsed = ReadNodeEntries(in, layout.nodes); parsed != kArchiveParseOk)
            return parsed;
        uint32_t blockCount = in.U32();
        // A lower bound that limits the allocation of ends. n blocks are described by n + 1
        // uncompressed ends of 8 bytes and n + 1 records of 16, so 2 blocks take 72 bytes while 48
        // are demanded here; a table cut off after that is caught by Failed().
        if (in.Failed() || uint64_t(blockCount) * 24 > in.Remaining())
            return kArchiveParseShort;
        layout.blocks.clear();
        if (blockCount != 0)
        {
            uint64_t previousEnd = in.U64();
            dynamic_array<uint64_t> ends(blockCount, kMemTempAlloc);
            for (uint32_t i = 0; i < blockCount; ++i)
                ends[i] = in.U64();
            uint64_t previousPosition = 0;
            uint32_t previousType = 0, previousStreamed = 0;
            // n + 1 boundaries enclose n blocks, hence the <=. Ends 0, 100, 250 with positions 0,
            // 40, 90 give blocks of 40 stored for 100 bytes and 50 stored for 150.
            for (uint32_t i = 0; i <= blockCount && !in.Failed(); ++i)
            {
                uint64_t position = in.U64();
                uint32_t type = in.U32();
                uint32_t streamed = in.U32();
                if (i > 0)
                {
                    // Both differences wrap when a boundary runs backwards, so they may be used
                    // only after the test below has refused that case and sizes over 32 bits.
                    uint64_t stored = position - previousPosition;
                    uint64_t size = ends[i - 1] - previousEnd;
                    if (position < previousPosition || ends[i - 1] < previousEnd || stored > UINT32_MAX || size > UINT32_MAX)
                        return kArchiveParseInvalid;
                    ArchiveStorageBlock block;
                    block.uncompressedSize = uint32_t(size);
                    block.compressedSize = uint32_t(stored);
                    // A block's type and streamed bit stand in the record where it begins, so they
                    // come from the previous round; the last record only closes the table.
                    block.flags = uint16_t((previousType & kArchiveBlockCompressionMask) |
                                           ((previousStreamed & 1) ? kArchiveBlockStreamed : 0));
                    layout.blocks.push_back(block);
                    previousEnd = ends[i - 1];
                }
                previousPosition = position;
                previousType = type;
                previousStreamed = streamed;
            }
        }
        if (in.Failed())
            return kArchiveParseShort;
        header.compressedBlocksInfoSize = header.uncompressedBlocksInfoSize = dataOffset;
        header.flags = kArchiveHasDirectory;
        layout.directoryLoaded = true;
        return kArchiveParseOk;
    }

    // Looks for the directory at the start of the stored stream by parsing a growing prefix. Each
    // round starts over, because ParseLegacyDirectory must see the entry count first. With 200000
    // bytes available it tries 65536, then 131072, then 200000, and gives up when all of them do
    // not suffice.
    int ReadRawDirectory(FileAccessor& file, uint64_t base, ArchiveLayout& layout)
    {
        uint64_t dataStart = base + GetDataOffset(layout.header);
        uint64_t fileSize = file.Size();
        uint64_t available = fileSize > dataStart ? fileSize - dataStart : 0;
        if (!layout.blocks.empty() && available > layout.blocks[0].compressedSize)
            available = layout.blocks[0].compressedSize;
        dynamic_array<uint8_t> bytes(kMemTempAlloc);
        for (uint64_t want = kLegacyDirectoryProbe;; want *= 2)
        {
            uint64_t length = want < available ? want : available;
            bytes.resize_uninitialized(size_t(length));
            uint64_t read = 0;
            if (!file.ReadAt(dataStart, length, bytes.data(), &read) || read != length)
                return kArchiveParseShort;
            if (ParseLegacyDirectory(bytes.data(), length, layout.nodes) == kArchiveParseOk)
            {
                layout.directoryLoaded = true;
                return kArchiveParseOk;
            }
            if (length == available)
                return kArchiveParseShort;
        }
    }
}

bool IsLegacyWebLayout(const ArchiveStorageHeader& header)
{
    return header.signature == kArchiveWebSignature || header.signature == kArchiveRawSignature;
}

bool IsLegacyArchiveLayout(const ArchiveStorageHeader& header)
{
    return header.signature == kArchiveLegacySignature;
}

// The 27 bytes are three string terminators, the version (4), the size (8) and three 32-bit fields
// (12). "VornaFS", "5.x.x" and a ten-character engine version make 7 + 5 + 10 + 27 = 49.
uint64_t GetHeaderSize(const ArchiveStorageHeader& header)
{
    // ReadArchiveHeader keeps "VornaFS" as the signature even when the file begins with
    // "VornaWeb", so the flag is what tells that 8 characters precede the version and not 7.
    uint64_t signatureLength = (header.flags & kArchiveLegacyWebSignature) ? 8 : header.signature.size();
    return signatureLength + header.playerVersion.size() + header.engineVersion.size() + 27;
}

// Must change together with AppendBlocksInfo: 16 + 4 + 10 per block, so 3 blocks take 50 bytes.
// The directory is counted apart.
uint64_t GetBlocksInfoSize(const dynamic_array<ArchiveStorageBlock>& blocks)
{
    return kArchiveHashSize + 4 + uint64_t(kBlockEntrySize) * blocks.size();
}

uint64_t GetDirectorySize(const dynamic_array<ArchiveNode>& nodes)
{
    uint64_t size = 4;
    for (const ArchiveNode& node : nodes)
        size += kMinNodeEntrySize + node.path.size();
    return size;
}

uint64_t GetBlocksInfoOffset(const ArchiveStorageHeader& header)
{
    if (header.flags & kArchiveBlocksInfoAtEnd)
    {
        // A size of 0 is not yet known, and one below the blocks-info size would wrap the
        // subtraction. Both yield the all-ones value, which a caller has to test before adding to
        // it.
        if (header.size == 0 || header.size < header.compressedBlocksInfoSize)
            return UINT64_MAX;
        return header.size - header.compressedBlocksInfoSize;
    }
    return GetHeaderSize(header);
}

// With the blocks info at the end the sum is header.size itself: size 1000 and 120 stored bytes
// give 880 + 120, so the whole archive must be present. 0 stands for an unknown position.
uint64_t GetRequiredHeaderBytes(const ArchiveStorageHeader& header)
{
    if (IsLegacyWebLayout(header))
        return header.compressedBlocksInfoSize;
    uint64_t offset = GetBlocksInfoOffset(header);
    if (offset == UINT64_MAX)
        return 0;
    return offset + header.compressedBlocksInfoSize;
}

uint64_t GetDataOffset(const ArchiveStorageHeader& header)
{
    // Both legacy layouts keep their data position in the blocks-info sizes.
    if (IsLegacyWebLayout(header) || IsLegacyArchiveLayout(header))
        return header.compressedBlocksInfoSize;
    // With the blocks info at the end the data follows the header directly, else the stored blocks
    // info lies between. A 49-byte header and 120 bytes of blocks info put the data at 49 or at
    // 169.
    if (header.flags & kArchiveBlocksInfoAtEnd)
        return GetHeaderSize(header);
    return GetHeaderSize(header) + header.compressedBlocksInfoSize;
}

bool IsArchiveSignature(FileAccessor& file)
{
    ArchiveFileReader in(file);
    core::string signature;
    for (;;)
    {
        char c = 0;
        if (!in.Bytes(&c, 1) || c == 0 || signature.size() > kMaxSignatureLength)
            break;
        signature.push_back(c);
    }
    return signature == kArchiveSignature || signature == kArchiveWebSignature || signature == kArchiveRawSignature ||
           signature == kArchiveLegacySignature;
}

int ReadArchiveHeader(FileAccessor& file, uint64_t base, ArchiveLayout& layout)
{
    if (!file.Seek(int64_t(base), kSeekBegin))
        return kArchiveParseShort;
    ArchiveFileReader in(file);
    core::string signature;
    for (;;)
    {
        char c = 0;
        if (!in.Bytes(&c, 1))
            return kArchiveParseShort;
        if (c == 0)
            break;
        if (signature.size() >= kMaxSignatureLength)
            return kArchiveParseInvalid;
        signature.push_back(c);
    }
    ArchiveStorageHeader& header = layout.header;
    header.signature = signature;
    if (signature == kArchiveSignature)
        return ReadCurrentHeader(in, header);
    if (signature == kArchiveWebSignature)
    {
        // The version is peeked at because one signature heads two layouts. The seek returns to
        // base + 9, just past the terminator, since both parsers read the version themselves.
        uint32_t version = in.U32();
        if (in.Failed() || !file.Seek(int64_t(base + signature.size() + 1), kSeekBegin))
            return kArchiveParseShort;
        if (version == kArchiveFormatVersion)
        {
            // Under the web signature the helpers would treat this container as legacy and take
            // its blocks-info size for the data position.
            header.signature = kArchiveSignature;
            return ReadCurrentHeader(in, header);
        }
        return ReadLegacyWebHeader(in, layout);
    }
    if (signature == kArchiveRawSignature)
        return ReadLegacyWebHeader(in, layout);
    if (signature == kArchiveLegacySignature)
        return ReadLegacyArchive(file, in, layout);
    return kArchiveParseInvalid;
}

int ReadArchiveBlocksInfo(FileAccessor& file, uint64_t base, ArchiveLayout& layout)
{
    const ArchiveStorageHeader& header = layout.header;
    if (IsLegacyArchiveLayout(header))
        return kArchiveParseOk;
    // For "VornaWeb" the directory is compressed together with the data, so the answer is ok while
    // directoryLoaded stays false.
    if (IsLegacyWebLayout(header))
        return header.signature == kArchiveRawSignature ? ReadRawDirectory(file, base, layout) : kArchiveParseOk;

    uint64_t offset = GetBlocksInfoOffset(header);
    if (offset == UINT64_MAX)
        return kArchiveParseShort;
    uint32_t type = header.flags & kArchiveCompressionTypeMask;
    uint64_t stored = header.compressedBlocksInfoSize;
    uint64_t length = header.uncompressedBlocksInfoSize;
    // Null stands for a blocks info stored as it is. Once a decompressor exists, each return below
    // has to free it.
    IDecompressor* decompressor = type != kCompressionNone ? CreateDecompressor(type, kMemTempAlloc) : nullptr;
    if (type != kCompressionNone && decompressor == nullptr)
        return kArchiveParseInvalid;
    uint64_t allowance = stored * kMaxBlocksInfoRatio;
    // These limits come before the first buffer is sized from the header's numbers. Without
    // compression the two sizes must agree, because the stored bytes are parsed as they are.
    if (length > (allowance > kMinBlocksInfoAllowance ? allowance : kMinBlocksInfoAllowance) ||
        file.Size() < base + offset + stored || (decompressor == nullptr && stored != length))
    {
        VORNA_DELETE(decompressor, kMemTempAlloc);
        return kArchiveParseShort;
    }
    dynamic_array<uint8_t> input(kMemTempAlloc);
    input.resize_uninitialized(size_t(stored));
    uint64_t read = 0;
    if (!file.ReadAt(base + offset, stored, input.data(), &read) || read != stored)
    {
        VORNA_DELETE(decompressor, kMemTempAlloc);
        return kArchiveParseShort;
    }
    int result = kArchiveParseOk;
    if (decompressor != nullptr)
    {
        dynamic_array<uint8_t> output(kMemTempAlloc);
        output.resize_uninitialized(size_t(length));
        // outputLength goes in as the room available and comes back as the bytes made. Only the
        // exact announced length is accepted, so input holds length bytes for ParseBlocksInfo
        // after the swap.
        uint64_t inputLength = stored, outputLength = length;
        if (!decompressor->Decompress(input.data(), &inputLength, output.data(), &outputLength) || outputLength != length)
            result = kArchiveParseShort;
        else
            input.swap(output);
        VORNA_DELETE(decompressor, kMemTempAlloc);
    }
    if (result == kArchiveParseOk)
        result = ParseBlocksInfo(input.data(), length, (header.flags & kArchiveHasDirectory) != 0, layout);
    return result;
}

// Takes the hash, the block table and, if present, the directory, with nothing between them. A
// failure can leave the layout half filled, so use it only after an ok result.
int ParseBlocksInfo(const uint8_t* data, uint64_t length, bool hasDirectory, ArchiveLayout& layout)
{
    ArchiveSpanReader in(data, length);
    in.Bytes(layout.dataHash, kArchiveHashSize);
    uint32_t blockCount = in.U32();
    if (in.Failed() || uint64_t(blockCount) * kBlockEntrySize > in.Remaining())
        return kArchiveParseShort;
    layout.blocks.clear();
    layout.blocks.reserve(blockCount);
    for (uint32_t i = 0; i < blockCount; ++i)
    {
        ArchiveStorageBlock block;
        block.uncompressedSize = in.U32();
        block.compressedSize = in.U32();
        block.flags = in.U16();
        layout.blocks.push_back(block);
    }
    layout.nodes.clear();
    if (hasDirectory)
    {
        if (int parsed = ReadNodeEntries(in, layout.nodes); parsed != kArchiveParseOk)
            return parsed;
    }
    if (in.Failed())
        return kArchiveParseShort;
    // Set even when no directory is stored: the node list is then known to be empty, and the
    // reader does not search the data stream for one.
    layout.directoryLoaded = true;
    return kArchiveParseOk;
}

uint32_t LegacyNodeFlags(const core::string& name)
{
    // The folder part is cut off first so that a dot in it does not count: "a.b/level" has no
    // extension and gets the flag, as does "level." with an empty one, while "level.bin" gets 0.
    size_t slash = name.rfind('/');
    core::string last = slash == core::string::npos ? name : name.substr(slash + 1);
    size_t dot = last.rfind('.');
    core::string extension = dot == core::string::npos ? core::string() : last.substr(dot + 1);
    if (extension.empty() || extension == "assets" || extension == "sharedAssets")
        return kArchiveNodeSerializedFile;
    return 0;
}

// Short covers a cut-off directory and a damaged one alike, as the two cannot be told apart here;
// a caller that retries with more bytes therefore needs a limit of its own.
int ParseLegacyDirectory(const uint8_t* data, uint64_t length, dynamic_array<ArchiveNode>& nodes)
{
    ArchiveSpanReader in(data, length);
    uint32_t count = in.U32();
    // Each entry takes at least a terminator and two 32-bit fields.
    if (in.Failed() || uint64_t(count) * 9 > in.Remaining())
        return kArchiveParseShort;
    // Entries are built apart and swapped in at the end, so a failed attempt leaves the caller's
    // nodes as they were.
    dynamic_array<ArchiveNode> parsed(kMemFile);
    parsed.reserve(count);
    for (uint32_t i = 0; i < count && !in.Failed(); ++i)
    {
        ArchiveNode node;
        node.path = in.CString();
        node.offset = in.U32();
        node.size = in.U32();
        node.flags = LegacyNodeFlags(node.path);
        parsed.push_back(node);
    }
    if (in.Failed())
        return kArchiveParseShort;
    nodes.swap(parsed);
    return kArchiveParseOk;
}

// The field order must match ReadCurrentHeader. For a header without kArchiveLegacyWebSignature
// the bytes written equal GetHeaderSize, on which the computed offsets depend.
void AppendHeader(ArchiveByteSink& out, const ArchiveStorageHeader& header)
{
    out.CString(header.signature);
    out.U32(header.version);
    out.CString(header.playerVersion);
    out.CString(header.engineVersion);
    out.U64(header.size);
    out.U32(header.compressedBlocksInfoSize);
    out.U32(header.uncompressedBlocksInfoSize);
    out.U32(header.flags);
}

bool WriteHeader(FileAccessor& file, const ArchiveStorageHeader& header)
{
    ArchiveByteSink out;
    AppendHeader(out, header);
    return out.WriteTo(file);
}

// hash must point to 16 readable bytes. An entry takes kBlockEntrySize bytes, the figure that the
// bounds check in ParseBlocksInfo divides the table by.
void AppendBlocksInfo(ArchiveByteSink& out, const uint8_t* hash, const dynamic_array<ArchiveStorageBlock>& blocks)
{
    out.Bytes(hash, kArchiveHashSize);
    out.U32(uint32_t(blocks.size()));
    for (const ArchiveStorageBlock& block : blocks)
    {
        out.U32(block.uncompressedSize);
        out.U32(block.compressedSize);
        out.U16(block.flags);
    }
}

// Belongs directly behind the output of AppendBlocksInfo when kArchiveHasDirectory is set, since
// ParseBlocksInfo goes straight from the last block to the node count.
void AppendDirectory(ArchiveByteSink& out, const dynamic_array<ArchiveNode>& nodes)
{
    out.U32(uint32_t(nodes.size()));
    for (const ArchiveNode& node : nodes)
    {
        out.U64(node.offset);
        out.U64(node.size);
        out.U32(node.flags);
        out.CString(node.path);
    }
}

bool WriteBlocksInfo(FileAccessor& file, const uint8_t* hash, const dynamic_array<ArchiveStorageBlock>& blocks)
{
    ArchiveByteSink out;
    AppendBlocksInfo(out, hash, blocks);
    return out.WriteTo(file);
}

bool WriteDirectory(FileAccessor& file, const dynamic_array<ArchiveNode>& nodes)
{
    ArchiveByteSink out;
    AppendDirectory(out, nodes);
    return out.WriteTo(file);
}
