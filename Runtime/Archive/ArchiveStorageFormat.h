// The archive container: header, block table and node directory, the rules that place
// them, and the parsers and writers shared by the reader, the writer and the converter.
// Everything read here comes from outside: sizes, counts and offsets are bounded by the
// bytes present before anything is allocated for them.
#pragma once

#include <cstdint>

#include "Runtime/Utilities/EngineString.h"
#include "Runtime/Utilities/VersionString.h"
#include "Runtime/Utilities/dynamic_array.h"

class ArchiveByteSink;
class FileAccessor;

enum ArchiveHeaderFlags : uint32_t
{
    kArchiveCompressionTypeMask = 0x3F,
    kArchiveHasDirectory = 0x40,
    kArchiveBlocksInfoAtEnd = 0x80,
    kArchiveLegacyWebSignature = 0x100,
};

enum ArchiveBlockFlags : uint16_t
{
    kArchiveBlockCompressionMask = 0x3F,
    kArchiveBlockStreamed = 0x40,
};

enum ArchiveNodeFlags : uint32_t
{
    kArchiveNodeDirectory = 0x1,
    kArchiveNodeSerializedFile = 0x4,
};

// Parse results.
enum : int
{
    kArchiveParseOk = 0,
    kArchiveParseShort = 1,
    kArchiveParseInvalid = -1,
};

extern const char* const kArchiveSignature;       // "VornaFS"
extern const char* const kArchiveWebSignature;    // "VornaWeb"
extern const char* const kArchiveRawSignature;    // "VornaRaw"
extern const char* const kArchiveLegacySignature; // "VornaArchive"
extern const char* const kArchivePlayerVersion;   // "5.x.x"

enum : uint32_t
{
    kArchiveFormatVersion = 6,
    kArchiveHashSize = 16,
};

struct ArchiveStorageHeader
{
    core::string signature = kArchiveSignature;
    uint32_t version = kArchiveFormatVersion;
    core::string playerVersion = kArchivePlayerVersion;
    core::string engineVersion = GetEngineVersionText();
    uint64_t size = 0;
    uint32_t compressedBlocksInfoSize = 0;
    uint32_t uncompressedBlocksInfoSize = 0;
    uint32_t flags = 0;
};

struct ArchiveStorageBlock
{
    uint32_t uncompressedSize = 0;
    uint32_t compressedSize = 0;
    uint16_t flags = 0;
};

struct ArchiveNode
{
    uint64_t offset = 0;
    uint64_t size = 0;
    uint32_t flags = 0;
    core::string path;
};

// What a parse learns of a container.
struct ArchiveLayout
{
    ArchiveStorageHeader header;
    uint8_t dataHash[kArchiveHashSize] = {};
    dynamic_array<ArchiveStorageBlock> blocks { kMemFile };
    dynamic_array<ArchiveNode> nodes { kMemFile };
    bool directoryLoaded = false;
};

uint64_t GetHeaderSize(const ArchiveStorageHeader& header);
uint64_t GetBlocksInfoSize(const dynamic_array<ArchiveStorageBlock>& blocks);
uint64_t GetDirectorySize(const dynamic_array<ArchiveNode>& nodes);
// All ones while the position is unknown (blocks info at the end, size 0).
uint64_t GetBlocksInfoOffset(const ArchiveStorageHeader& header);
uint64_t GetRequiredHeaderBytes(const ArchiveStorageHeader& header);
uint64_t GetDataOffset(const ArchiveStorageHeader& header);
// "VornaWeb" of an old version or "VornaRaw": one block, directory in the data stream.
bool IsLegacyWebLayout(const ArchiveStorageHeader& header);
bool IsLegacyArchiveLayout(const ArchiveStorageHeader& header);

// Reads a C-string at the accessor's position and answers whether it is an archive signature.
bool IsArchiveSignature(FileAccessor& file);

// Reads the signature and header at base; for "VornaArchive" also its blocks and nodes,
// for the legacy web layout its single block.
int ReadArchiveHeader(FileAccessor& file, uint64_t base, ArchiveLayout& layout);
// Reads what the header leaves: the blocks info of the current layout (decompressed),
// the stored directory of "VornaRaw".
int ReadArchiveBlocksInfo(FileAccessor& file, uint64_t base, ArchiveLayout& layout);
// Parses an uncompressed blocks info.
int ParseBlocksInfo(const uint8_t* data, uint64_t length, bool hasDirectory, ArchiveLayout& layout);
// The directory at the start of a legacy data stream: 0 parsed, 1 more bytes needed.
int ParseLegacyDirectory(const uint8_t* data, uint64_t length, dynamic_array<ArchiveNode>& nodes);
// SerializedFile for names whose extension is empty, "assets" or "sharedAssets".
uint32_t LegacyNodeFlags(const core::string& name);

// Big-endian writers; false on a short write.
void AppendHeader(ArchiveByteSink& out, const ArchiveStorageHeader& header);
void AppendBlocksInfo(ArchiveByteSink& out, const uint8_t* hash, const dynamic_array<ArchiveStorageBlock>& blocks);
void AppendDirectory(ArchiveByteSink& out, const dynamic_array<ArchiveNode>& nodes);
bool WriteHeader(FileAccessor& file, const ArchiveStorageHeader& header);
bool WriteBlocksInfo(FileAccessor& file, const uint8_t* hash, const dynamic_array<ArchiveStorageBlock>& blocks);
bool WriteDirectory(FileAccessor& file, const dynamic_array<ArchiveNode>& nodes);
