// Serves reads at any offset of an archive container's uncompressed data stream,
// decompressing blocks on demand and sharing them between threads.
#pragma once
#include <atomic>
#include "Runtime/Archive/ArchiveStorageFormat.h"
#include "Runtime/Files/FileAccessor.h"
#include "Runtime/Files/FileSystemEntry.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Threads/ThreadSharedObject.h"

// Declared but not included, since this header handles decompressors only through pointers.
class IDecompressor;

// Holds separate mutexes for the directory, the file and the cached blocks. The inline getters
// lock none of them: they read plain members or load an atomic, and those returning a reference
// point into the reader itself, so such a reference must not outlive it.
class ArchiveStorageReader : public ThreadSharedObject
{
public:
    // The fixed underlying type keeps both constants unsigned 32-bit, the same width as the block
    // indices that the private methods take.
    enum : uint32_t
    {
        kStreamChunkSize = 65536,
        // The largest 32-bit value, so it can stand for "no block" without colliding with a
        // smaller index.
        kNoBlock = 0xFFFFFFFFu,
    };

    ArchiveStorageReader();
    // Overrides a virtual destructor, so deleting through a ThreadSharedObject pointer runs this
    // one too.
    ~ArchiveStorageReader() override;

    // 0 success (the file stays open once), 1 short or failed read, -1 not a container.
    int Open(const char* path, uint64_t baseOffset);
    int Open(const FileSystemEntry& entry, uint64_t baseOffset);
    bool OpenFile();
    void CloseFile();

    bool Read(uint64_t offset, uint64_t length, void* buffer, uint64_t* bytesRead);

    bool HasStreamedCompressedBlocks() const;
    const ArchiveStorageHeader& GetHeader() const { return m_Layout.header; }
    const dynamic_array<ArchiveStorageBlock>& GetBlocks() const { return m_Layout.blocks; }
    const dynamic_array<ArchiveNode>& GetNodes() const { return m_Layout.nodes; }
    bool IsDirectoryLoaded() const { return m_DirectoryLoaded.load(); }
    const core::string& GetPrefix() const { return m_Prefix; }
    // Replaces the string in place, so a reference obtained earlier from GetPrefix shows the new
    // value.
    void SetPrefix(const core::string& prefix) { m_Prefix = prefix; }
    uint32_t GetBufferEstimate() const { return m_BufferEstimate; }
    // The last entry of the offset table is the total: a table ending in 250 gives 250, and an
    // empty table gives 0 instead of reading a missing last element.
    uint64_t GetUncompressedSize() const { return m_UncompressedOffsets.empty() ? 0 : m_UncompressedOffsets.back(); }
    const char* GetPath() { return m_Entry.Path(); }
    // How many times a whole block was decompressed (for tests and statistics).
    uint32_t GetWholeBlockDecompressions() const { return m_WholeBlockDecompressions.load(); }

private:
    // Only named here, so the cache has to hold pointers to records and code including this header
    // cannot look inside one.
    struct CachedBlock;

    int OpenAndParse(uint64_t baseOffset);
    void ComputeBufferEstimate();
    IDecompressor* GetDecompressor(uint32_t type);
    // A block's decompressor (null for a stored block); false for a type none exists for.
    bool GetBlockDecompressor(uint32_t type, IDecompressor** decompressor);
    bool ReadFromBlock(uint32_t block, uint64_t offset, uint64_t length, uint8_t* buffer, uint64_t* bytesRead);
    CachedBlock* FindCachedBlock(uint32_t block, uint64_t offset);
    CachedBlock* AcquireCachedBlock(uint32_t block, int& result);
    void AssignCachedBlock(CachedBlock& record, uint32_t block);
    void ReleaseCachedBlock(CachedBlock& record);
    int DecompressWholeBlock(CachedBlock& record);
    int DecompressNextChunk(CachedBlock& record);
    bool ReadStored(uint64_t position, uint64_t length, void* buffer, uint64_t* bytesRead);
    void CollectDirectory(uint64_t offset, const uint8_t* bytes, uint64_t length);
    void FreeCachedBlocks();
    void DestroyStreamState(CachedBlock& record);

    ArchiveLayout m_Layout;
    dynamic_array<uint64_t> m_UncompressedOffsets { kMemFile };
    dynamic_array<uint64_t> m_CompressedOffsets { kMemFile };
    uint32_t m_BufferEstimate = 0;
    // Atomic so that IsDirectoryLoaded can poll it without taking m_DirectoryLock.
    std::atomic<bool> m_DirectoryLoaded { false };
    dynamic_array<uint8_t>* m_DirectoryCollector = nullptr;
    Mutex m_DirectoryLock;
    FileSystemEntry m_Entry;
    FileAccessor m_File;
    bool m_FileOpen = false;
    uint64_t m_DataStart = 0;
    int32_t m_OpenCount = 0;
    Mutex m_FileLock;
    bool m_LegacyWebSkip = false;
    core::string m_Prefix;
    dynamic_array<CachedBlock*> m_CachedBlocks { kMemFile };
    Mutex m_CacheLock;
    uint32_t m_StampCounter = 0;
    // The empty initializer sets every slot to null.
    IDecompressor* m_Decompressors[5] = {};
    std::atomic<uint32_t> m_WholeBlockDecompressions { 0 };
};
