// Writes an archive container in the current layout from data blocks and nodes, either
// straight into the final file (blocks info at the end) or through a temporary file
// copied behind the header and blocks info.
#pragma once
#include <map>
#include "Runtime/Archive/ArchiveStorageFormat.h"
#include "Runtime/Files/FileAccessor.h"

class ICompressor;

class ArchiveStorageWriter
{
public:
    enum : uint32_t
    {
        kDefaultLevel = 5,
        kStreamOutputSize = 131072,
        kCopyPieceSize = 32768,
    };
    static const uint64_t kStreamedChunkSize = 0xFFFFFFFFu;

    ArchiveStorageWriter();
    ~ArchiveStorageWriter();
    ArchiveStorageWriter(const ArchiveStorageWriter&) = delete;
    ArchiveStorageWriter& operator=(const ArchiveStorageWriter&) = delete;

    bool BeginArchive(const char* path, bool useTemporaryFile);
    bool BeginBlock(bool streamed, uint32_t compressionType, uint32_t level, uint64_t chunkSize);
    bool AddData(const void* data, uint64_t length);
    bool AddNode(const char* path, uint32_t flags, uint64_t offset, uint64_t size);
    bool EndArchive(uint32_t* crc);

    const dynamic_array<ArchiveStorageBlock>& GetBlocks() const { return m_Blocks; }
    const ArchiveStorageHeader& GetHeader() const { return m_Header; }

private:
    bool EndBlock(bool final);
    // Logs a write outside a block.
    bool CheckBlockStarted() const;
    bool FlushChunk();
    bool FlushStream(bool final);
    bool WriteAll(const void* data, uint64_t length);
    bool WriteBlocksInfoAndDirectory();
    void ReleasePending();
    bool IsTemporaryMode() const { return (m_Header.flags & kArchiveBlocksInfoAtEnd) == 0; }
    bool IsStreamedBlock() const { return (m_Current.flags & kArchiveBlockStreamed) != 0; }

    core::string m_Path;
    FileAccessor m_File;
    std::map<core::string, size_t> m_NodeNames;
    ArchiveStorageHeader m_Header;
    uint8_t m_DataHash[kArchiveHashSize] = {};
    dynamic_array<ArchiveStorageBlock> m_Blocks { kMemFile };
    dynamic_array<ArchiveNode> m_Nodes { kMemFile };
    uint64_t m_UncompressedWritten = 0;
    uint64_t m_StoredWritten = 0;
    uint32_t m_Crc = 0;
    uint32_t m_Level = kDefaultLevel;
    uint64_t m_ChunkSize = 0;
    ICompressor* m_Compressor = nullptr;
    void* m_StreamState = nullptr;
    // Gathers the current chunk, or borrows the caller's bytes (m_Borrowed set).
    dynamic_array<uint8_t> m_Pending { kMemDynamicArray };
    const uint8_t* m_Borrowed = nullptr;
    uint64_t m_BorrowedLength = 0;
    dynamic_array<uint8_t> m_CompressedOutput { kMemDynamicArray };
    ArchiveStorageBlock m_Current;
    bool m_BlockStarted = false;
};

// Packs every file below folder (paths relative to it) into one archive of LZ4 chunks
// (compression 2) or stored data (0); the content builder makes "data.vorna3d" with it.
bool PackFolderIntoArchive(const char* folder, const char* archivePath, uint32_t compressionType, uint64_t chunkSize);
