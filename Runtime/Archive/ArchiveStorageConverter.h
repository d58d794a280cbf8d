// Takes a downloaded archive as it arrives and writes the cache file: a byte-for-byte
// copy when its blocks already have the wanted compression, else a new container of
// re-compressed chunks. Runs on the feeding thread or on a worker of its own behind a
// bounded ring buffer.
#pragma once
#include <atomic>
#include "Runtime/Archive/ArchiveStorageFormat.h"
#include "Runtime/Threads/Thread.h"

class ArchiveStorageConverter;
class ArchiveStorageReader;
class ArchiveStorageWriter;
class FileAccessor;
class MemoryFile;
class RingBufferMemoryFileData;

class IArchiveStorageConverterListener
{
public:
    virtual ~IArchiveStorageConverterListener() = default;
    virtual bool OnHeaderRead(ArchiveStorageConverter& converter, ArchiveStorageReader& reader) = 0;
    virtual bool OnDirectoryRead(ArchiveStorageConverter& converter, ArchiveStorageReader& reader) = 0;
};

class ArchiveStorageConverter
{
public:
    enum : uint32_t
    {
        kCopyBufferSize = 65536,
        kMinHeaderBytes = 13,
    };

    ArchiveStorageConverter(IArchiveStorageConverterListener* listener, bool threaded);
    ~ArchiveStorageConverter();
    ArchiveStorageConverter(const ArchiveStorageConverter&) = delete;
    ArchiveStorageConverter& operator=(const ArchiveStorageConverter&) = delete;

    // 0 accepted, 1 more data needed (unthreaded only), -1 error.
    int Feed(const void* data, uint64_t length);
    bool OpenOutput(const char* path, uint32_t compressionType, uint32_t chunkSize);
    bool Finish(uint32_t* crc);

    const dynamic_array<ArchiveNode>* GetDirectory() const;
    uint64_t GetArchiveSize() const;
    uint64_t GetExpectedOutputSize() const;
    float GetProgress() const;
    void SetThreadPriority(int32_t priority) { m_Worker.SetPriority(priority); }
    // The input ring buffer's block bound, set when a threaded conversion rewrites the
    // download; 0 while the input is unbounded.
    uint64_t GetInputBlockBound() const { return m_InputBlockBound; }

    // The ring buffer's block bound for a chunk size and a reader's buffer estimate.
    static uint64_t ComputeMaxBlocks(uint32_t chunkSize, uint32_t bufferEstimate);

private:
    int Step();
    int ParseHeader();
    bool NeedsRecompression(uint32_t compressionType) const;
    static void* WorkerEntry(void* self);

    IArchiveStorageConverterListener* m_Listener;
    RingBufferMemoryFileData* m_Input = nullptr; // kept alive by m_InputFile
    MemoryFile* m_InputFile = nullptr;
    uint64_t m_Fed = 0;
    uint64_t m_Consumed = 0;
    ArchiveStorageReader* m_Reader = nullptr;
    uint64_t m_RequiredHeaderBytes = 0;
    std::atomic<uint64_t> m_Position { 0 };
    uint64_t m_End = 0;
    std::atomic<bool> m_HeaderParsed { false };
    bool m_DirectoryReported = false;
    FileAccessor* m_Output = nullptr;
    ArchiveStorageWriter* m_Writer = nullptr;
    dynamic_array<uint8_t> m_Buffer { kMemFile };
    uint32_t m_ChunkSize = 0;
    Thread m_Worker;
    bool m_Threaded;
    std::atomic<bool> m_Failed { false };
    std::atomic<uint64_t> m_InputBlockBound { 0 };
};
