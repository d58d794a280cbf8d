/*
 * Serves reads at uncompressed offsets from an archive whose blocks may be stored, compressed
 * whole or compressed as streams. Open parses the layout and builds the offset tables; Read then
 * splits a range over blocks, taking stored ones straight from the file and the others through
 * cached records of decompressed bytes. A whole block's record is shared by readers once it is
 * filled, while a streamed record belongs to one reader at a time. m_CacheLock guards the record
 * list and m_FileLock the file. While the directory is unknown, Read also passes its output to
 * CollectDirectory.
 */
#include "Runtime/Archive/ArchiveStorageReader.h"

#include <algorithm>
#include <cfloat>
#include <cstring>

#include "Runtime/Archive/Compression.h"
#include "Runtime/Files/FileAccessorHandler.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/Logging.h"

namespace
{
    // AcquireCachedBlock's answer when another thread holds the whole block already.
    constexpr int kCachedBlockTaken = 2;
    enum : uint32_t
    {
        // A legacy web stream carries an 8-byte length field after its first 5 bytes; ReadStored
        // steps over it, so the decompressor gets the bytes on both sides as one run.
        kLegacyLengthFieldPosition = 5,
        kLegacyLengthFieldSize = 8,
    };
    // A directory that has not parsed after this many collected bytes never will.
    const uint64_t kMaxDirectoryCollect = 64ull << 20;
    // The largest expansion a compressed block is believed before its output is allocated.
    const uint64_t kMaxLz4Ratio = 256;
    const uint64_t kMaxLzmaRatio = 1ull << 14;

    // expected is a copy, so the value that compare_exchange_strong writes back on failure is lost
    // on purpose. True means this thread made the change and now owns what the flag protects.
    bool CompareAndSet(std::atomic<int32_t>& value, int32_t expected, int32_t desired)
    {
        return value.compare_exchange_strong(expected, desired, std::memory_order_seq_cst);
    }
}

// Decompressed bytes of one block: all of it, or for a streamed block the current chunk plus what
// is needed to go on. users counts the readers and bars reuse while above 0. busy is exclusive
// ownership, held during decompression of a whole block but for the entire read of a streamed one.
struct ArchiveStorageReader::CachedBlock
{
    uint32_t blockIndex = kNoBlock;
    // Where output begins, counted in uncompressed bytes from the start of the block.
    uint32_t chunkStart = kNoBlock;
    dynamic_array<uint8_t> output { kMemDynamicArray };
    std::atomic<int32_t> users { 0 };
    std::atomic<int32_t> busy { 0 };
    uint32_t stamp = 0;
    void* streamState = nullptr;
    uint32_t streamType = 0;
    dynamic_array<uint8_t> input { kMemDynamicArray };
    // Bytes of input already used by the decompressor; storedBytesRead instead counts what was
    // fetched from the file for this block.
    uint64_t inputConsumed = 0;
    uint32_t storedBytesRead = 0;
};

ArchiveStorageReader::ArchiveStorageReader() = default;

ArchiveStorageReader::~ArchiveStorageReader()
{
    // Must run before the decompressors are deleted, because stream states are destroyed through
    // the decompressor that made them.
    FreeCachedBlocks();
    VORNA_DELETE(m_DirectoryCollector, kMemFile);
    for (IDecompressor*& decompressor : m_Decompressors)
        VORNA_DELETE(decompressor, kMemFile);
    m_File.Close();
}

int ArchiveStorageReader::Open(const char* path, uint64_t baseOffset)
{
    FileSystemEntry entry(path);
    return Open(entry, baseOffset);
}

// On ok the file stays open with one count held; any other result gives that count back. Short is
// returned without an error message, since the same file may parse once more of it has arrived.
int ArchiveStorageReader::Open(const FileSystemEntry& entry, uint64_t baseOffset)
{
    m_Entry.CopyFrom(entry);
    if (!OpenFile())
    {
        // Needed although the open failed, because OpenFile has already raised the count.
        CloseFile();
        return kArchiveParseInvalid;
    }
    int result = OpenAndParse(baseOffset);
    if (result == kArchiveParseInvalid)
        ErrorStringMsg("Unable to read header from archive file: %s", m_Entry.Path());
    if (result != kArchiveParseOk)
        CloseFile();
    return result;
}

int ArchiveStorageReader::OpenAndParse(uint64_t baseOffset)
{
    int result = ReadArchiveHeader(m_File, baseOffset, m_Layout);
    if (result == kArchiveParseOk)
        result = ReadArchiveBlocksInfo(m_File, baseOffset, m_Layout);
    if (result != kArchiveParseOk)
        return result;
    m_DirectoryLoaded = m_Layout.directoryLoaded;
    m_DataStart = baseOffset + GetDataOffset(m_Layout.header);
    if (!m_File.Seek(int64_t(m_DataStart), kSeekBegin))
        return kArchiveParseShort;
    // Leaves the length field out of the block's stored size, so 1000 bytes become 992. This has
    // to happen before the offset tables are summed from the sizes. A version 6 web container no
    // longer has this signature here.
    if (m_Layout.header.signature == kArchiveWebSignature && !m_Layout.blocks.empty() &&
        m_Layout.blocks[0].compressedSize > kLegacyLengthFieldSize)
    {
        m_Layout.blocks[0].compressedSize -= kLegacyLengthFieldSize;
        m_LegacyWebSkip = true;
    }
    size_t count = m_Layout.blocks.size();
    // One entry more than there are blocks, so that the last holds the total: uncompressed sizes
    // 100 and 50 give 0, 100, 150.
    m_UncompressedOffsets.resize(count + 1);
    m_CompressedOffsets.resize(count + 1);
    m_UncompressedOffsets[0] = m_CompressedOffsets[0] = 0;
    for (size_t i = 0; i < count; ++i)
    {
        m_UncompressedOffsets[i + 1] = m_UncompressedOffsets[i] + m_Layout.blocks[i].uncompressedSize;
        m_CompressedOffsets[i + 1] = m_CompressedOffsets[i] + m_Layout.blocks[i].compressedSize;
    }
    ComputeBufferEstimate();
    return kArchiveParseOk;
}

// How much download must be buffered to decompress any block: the largest whole block
// read at once, or a stream chunk expanded by the worst ratio. Blocks with a zero size
// tell nothing about the ratio and are skipped; the result is clamped to 32 bits and
// never falls below the largest non-streamed block.
void ArchiveStorageReader::ComputeBufferEstimate()
{
    uint64_t largest = kStreamChunkSize;
    double ratio = DBL_MAX;
    for (const ArchiveStorageBlock& block : m_Layout.blocks)
    {
        if (!(block.flags & kArchiveBlockStreamed))
            largest = std::max<uint64_t>(largest, block.compressedSize);
        if (block.compressedSize != 0 && block.uncompressedSize != 0)
            ratio = std::min(ratio, double(block.compressedSize) / double(block.uncompressedSize));
    }
    // A block that stores 250 bytes for 1000 has the ratio 0.25 and makes the estimate four times
    // largest. DBL_MAX means that no block had a usable ratio. Ratios above 1 would shrink the
    // estimate, which the final max prevents.
    double estimate = ratio == DBL_MAX ? double(largest) : double(largest) / ratio;
    estimate = std::min(estimate, double(UINT32_MAX));
    m_BufferEstimate = uint32_t(std::max(estimate, double(largest)));
}

bool ArchiveStorageReader::OpenFile()
{
    Mutex::AutoLock lock(m_FileLock);
    ++m_OpenCount;
    if (m_FileOpen)
        return true;
    m_FileOpen = m_File.Open(m_Entry, kFileOpenRead);
    if (!m_FileOpen)
        ErrorStringMsg("Unable to open archive file: %s", m_Entry.Path());
    return m_FileOpen;
}

// Closes on the last matching call and ignores surplus ones. FreeCachedBlocks takes m_CacheLock
// while m_FileLock is held here, so code holding m_CacheLock must not ask for m_FileLock, or two
// threads can block each other.
void ArchiveStorageReader::CloseFile()
{
    Mutex::AutoLock lock(m_FileLock);
    if (m_OpenCount == 0 || --m_OpenCount != 0)
        return;
    if (m_FileOpen)
        m_File.Close();
    m_FileOpen = false;
    FreeCachedBlocks();
}

bool ArchiveStorageReader::HasStreamedCompressedBlocks() const
{
    for (const ArchiveStorageBlock& block : m_Layout.blocks)
    {
        if ((block.flags & kArchiveBlockCompressionMask) != 0 && (block.flags & kArchiveBlockStreamed))
            return true;
    }
    return false;
}

// The type comes from six flag bits and can reach 63, so it is checked before it indexes the
// array. Decompressors are made on first use and kept until the destructor.
IDecompressor* ArchiveStorageReader::GetDecompressor(uint32_t type)
{
    if (type >= kCompressionTypeCount)
        return nullptr;
    Mutex::AutoLock lock(m_CacheLock);
    if (m_Decompressors[type] == nullptr)
        m_Decompressors[type] = CreateDecompressor(type, kMemFile);
    return m_Decompressors[type];
}

bool ArchiveStorageReader::GetBlockDecompressor(uint32_t type, IDecompressor** decompressor)
{
    *decompressor = GetDecompressor(type);
    // A null decompressor is an answer for uncompressed data but a failure for any other type.
    return *decompressor != nullptr || type == kCompressionNone;
}

// The range may end early, so a caller must look at bytesRead even on true. If a later block
// fails, the result is false with bytesRead 0, although part of the buffer has been written.
bool ArchiveStorageReader::Read(uint64_t offset, uint64_t length, void* buffer, uint64_t* bytesRead)
{
    *bytesRead = 0;
    if (m_Layout.blocks.empty() || offset >= GetUncompressedSize())
        return false;
    if (length == 0)
        return true;
    // Finds the last block that starts at or before offset. With offsets 0, 100, 150, offset 100
    // gives index 2 - 1 = 1, and a read of 40 at 80 takes 20 bytes from block 0 and 20 from block
    // 1. Among equal offsets the last wins, which passes over empty blocks.
    size_t block = size_t(std::upper_bound(m_UncompressedOffsets.begin(), m_UncompressedOffsets.end(), offset) -
                          m_UncompressedOffsets.begin()) - 1;
    uint8_t* out = static_cast<uint8_t*>(buffer);
    uint64_t copied = 0;
    for (; copied < length && block < m_Layout.blocks.size(); ++block)
    {
        uint64_t inBlock = copied == 0 ? offset - m_UncompressedOffsets[block] : 0;
        uint64_t want = std::min<uint64_t>(length - copied, m_Layout.blocks[block].uncompressedSize - inBlock);
        uint64_t got = 0;
        if (!ReadFromBlock(uint32_t(block), inBlock, want, out + copied, &got))
            return false;
        copied += got;
        if (got < want)
            break;
    }
    if (copied > 0 && !m_DirectoryLoaded)
        CollectDirectory(offset, out, copied);
    *bytesRead = copied;
    return true;
}

bool ArchiveStorageReader::ReadFromBlock(uint32_t block, uint64_t offset, uint64_t length, uint8_t* buffer,
                                         uint64_t* bytesRead)
{
    *bytesRead = 0;
    const ArchiveStorageBlock& info = m_Layout.blocks[block];
    // Uncompressed bytes need no record, streamed or not: their place in the file follows directly
    // from the offset.
    if ((info.flags & kArchiveBlockCompressionMask) == kCompressionNone)
        return ReadStored(m_CompressedOffsets[block] + offset, length, buffer, bytesRead);

    CachedBlock* record = nullptr;
    int result = 0;
    do
    {
        // Another thread can claim a whole block between lookup and acquisition. The next lookup
        // then finds that thread's record and waits for it.
        record = FindCachedBlock(block, offset);
        if (record == nullptr)
            record = AcquireCachedBlock(block, result);
    } while (record == nullptr && result == kCachedBlockTaken);
    if (record == nullptr)
        return result >= 0;

    bool streamed = (info.flags & kArchiveBlockStreamed) != 0;
    uint64_t position = offset;
    uint64_t copied = 0;
    result = 0;
    while (copied < length)
    {
        uint64_t chunkEnd = uint64_t(record->chunkStart) + record->output.size();
        if (position >= chunkEnd)
        {
            if (!streamed)
                break;
            result = DecompressNextChunk(*record);
            // An empty chunk with result 0 is the end of the block; without this test the loop
            // would never finish.
            if (result != 0 || record->output.empty())
                break;
            continue;
        }
        if (position < record->chunkStart)
            break;
        // With a chunk of 50 bytes starting at 100, a request for 40 at position 120 copies 30
        // bytes from output index 20 and fetches the next chunk for the rest.
        uint64_t n = std::min(length - copied, chunkEnd - position);
        std::memcpy(buffer + copied, record->output.data() + (position - record->chunkStart), size_t(n));
        copied += n;
        position += n;
    }
    ReleaseCachedBlock(*record);
    *bytesRead = copied;
    return result >= 0;
}

ArchiveStorageReader::CachedBlock* ArchiveStorageReader::FindCachedBlock(uint32_t block, uint64_t offset)
{
    bool streamed = (m_Layout.blocks[block].flags & kArchiveBlockStreamed) != 0;
    Mutex::AutoLock lock(m_CacheLock);
    for (size_t i = 0; i < m_CachedBlocks.size(); ++i)
    {
        CachedBlock* record = m_CachedBlocks[i];
        if (record->blockIndex != block)
            continue;
        if (!streamed)
        {
            // Counted before the lock is dropped, because AcquireCachedBlock reuses only records
            // with no users.
            record->users.fetch_add(1);
            // The wait must not hold m_CacheLock: the decompressing thread needs it to get its
            // decompressor and to report a failure.
            m_CacheLock.Unlock();
            while (record->busy.load() != 0)
                Thread::Sleep(0.01);
            m_CacheLock.Lock();
            // A failed decompression resets blockIndex before it clears busy, so a changed index
            // means there is nothing to share.
            if (record->blockIndex != block)
            {
                record->users.fetch_sub(1);
                return nullptr;
            }
            record->stamp = m_StampCounter++;
            return record;
        }
        if (!CompareAndSet(record->busy, 0, 1))
            continue;
        // A stream only runs forward. A record whose chunk covers 100 to 150 serves offsets 100
        // through 150, where 150 continues with the next chunk; for 90 or 160 it is passed over.
        if (record->chunkStart <= offset && offset <= uint64_t(record->chunkStart) + record->output.size())
        {
            record->users.fetch_add(1);
            record->stamp = m_StampCounter++;
            return record;
        }
        record->busy.store(0);
    }
    return nullptr;
}

ArchiveStorageReader::CachedBlock* ArchiveStorageReader::AcquireCachedBlock(uint32_t block, int& result)
{
    const bool streamed = (m_Layout.blocks[block].flags & kArchiveBlockStreamed) != 0;
    CachedBlock* record = nullptr;
    {
        Mutex::AutoLock lock(m_CacheLock);
        // Another thread may have taken the block since the lookup: a whole block is
        // decompressed once, so go back and share that thread's result.
        if (!streamed)
        {
            for (const CachedBlock* candidate : m_CachedBlocks)
            {
                if (candidate->blockIndex == block)
                {
                    result = kCachedBlockTaken;
                    return nullptr;
                }
            }
        }
        for (CachedBlock* candidate : m_CachedBlocks)
        {
            if (!CompareAndSet(candidate->busy, 0, 1))
                continue;
            // Searches for the idle record with the lowest stamp, keeping the best one so far
            // marked busy. With stamps 7, 3, 5 it takes 7, swaps it for 3 and turns down 5.
            if (candidate->users.load() != 0 || (record != nullptr && record->stamp <= candidate->stamp))
            {
                candidate->busy.store(0);
                continue;
            }
            if (record != nullptr)
                record->busy.store(0);
            record = candidate;
        }
        // The list grows only when no idle record was found.
        if (record == nullptr)
        {
            record = VORNA_NEW(CachedBlock, kMemFile)();
            record->busy.store(1);
            m_CachedBlocks.push_back(record);
        }
        // The block index is set under the lock, so other threads can find the record and wait for
        // it before its bytes exist.
        AssignCachedBlock(*record, block);
        record->users.store(1);
    }
    // Runs without m_CacheLock so that other cached blocks stay reachable meanwhile; busy keeps
    // this record for the current thread.
    result = streamed ? DecompressNextChunk(*record) : DecompressWholeBlock(*record);
    // Result 1 means bytes are missing. A streamed record is kept then, as its state can go on
    // when they arrive; a whole block is given up and started anew by the next read.
    if (result < 0 || (result == 1 && !streamed))
    {
        Mutex::AutoLock lock(m_CacheLock);
        record->blockIndex = kNoBlock;
        record->users.fetch_sub(1);
        record->busy.store(0);
        return nullptr;
    }
    // Opens a whole block to waiting readers. A streamed record stays busy until
    // ReleaseCachedBlock.
    if (!streamed)
        record->busy.store(0);
    return record;
}

void ArchiveStorageReader::DestroyStreamState(CachedBlock& record)
{
    if (record.streamState == nullptr)
        return;
    if (IDecompressor* decompressor = GetDecompressor(record.streamType))
        decompressor->DestroyStreamState(record.streamState);
    record.streamState = nullptr;
}

void ArchiveStorageReader::AssignCachedBlock(CachedBlock& record, uint32_t block)
{
    const ArchiveStorageBlock& info = m_Layout.blocks[block];
    uint32_t type = info.flags & kArchiveBlockCompressionMask;
    bool streamed = (info.flags & kArchiveBlockStreamed) != 0;
    // A state must be destroyed while streamType still names its maker. One of the same type is
    // kept and passed to CreateStreamState again.
    if (record.streamState != nullptr && (!streamed || type != record.streamType))
        DestroyStreamState(record);
    record.blockIndex = block;
    record.chunkStart = 0;
    // DecompressNextChunk advances chunkStart by the size of output, so leftover bytes would shift
    // the first chunk away from 0.
    record.output.clear();
    if (streamed && type != kCompressionNone)
    {
        if (IDecompressor* decompressor = GetDecompressor(type))
        {
            if (decompressor->CreateStreamState(&record.streamState))
                record.streamType = type;
        }
    }
    record.input.clear();
    record.inputConsumed = 0;
    record.storedBytesRead = 0;
    record.stamp = m_StampCounter++;
}

void ArchiveStorageReader::ReleaseCachedBlock(CachedBlock& record)
{
    // Worked out before users drops: after that another thread may assign a whole block's record
    // to a different block. busy is cleared only for streamed records, since whole ones gave it up
    // when they were filled.
    bool streamed = record.blockIndex != kNoBlock && (m_Layout.blocks[record.blockIndex].flags & kArchiveBlockStreamed);
    record.users.fetch_sub(1);
    if (streamed)
        record.busy.store(0);
}

// Answers 0 when filled, 1 when bytes are still missing, -1 for data that cannot be decompressed
// and -2 for a failed read.
int ArchiveStorageReader::DecompressWholeBlock(CachedBlock& record)
{
    const ArchiveStorageBlock& info = m_Layout.blocks[record.blockIndex];
    uint32_t type = info.flags & kArchiveBlockCompressionMask;
    IDecompressor* decompressor = nullptr;
    if (!GetBlockDecompressor(type, &decompressor))
        return -1;
    // Equal sizes mean that the block was stored as it is, whatever type its flags name.
    bool stored = decompressor == nullptr || info.compressedSize == info.uncompressedSize;
    uint64_t maxRatio = type == kCompressionLZMA ? kMaxLzmaRatio : kMaxLz4Ratio;
    // 1000 stored LZ4 bytes may claim at most 256000 bytes plus kStreamChunkSize. The sum is taken
    // in 64 bits.
    if (!stored && info.uncompressedSize > uint64_t(info.compressedSize) * maxRatio + kStreamChunkSize)
        return -1;
    // Nothing is allocated for bytes that are not there.
    uint64_t end = m_DataStart + m_CompressedOffsets[record.blockIndex] + info.compressedSize +
                   (m_LegacyWebSkip ? uint64_t(kLegacyLengthFieldSize) : 0);
    if (m_File.Size() < end)
        return 1;
    record.output.resize_uninitialized(info.uncompressedSize);
    m_WholeBlockDecompressions.fetch_add(1);
    uint64_t read = 0;
    if (stored)
    {
        if (!ReadStored(m_CompressedOffsets[record.blockIndex], info.compressedSize, record.output.data(), &read))
            return -2;
        if (read < info.compressedSize)
            return 1;
    }
    else
    {
        record.input.resize_uninitialized(info.compressedSize);
        if (!ReadStored(m_CompressedOffsets[record.blockIndex], info.compressedSize, record.input.data(), &read))
            return -2;
        if (read < info.compressedSize)
            return 1;
        uint64_t inputLength = info.compressedSize, outputLength = info.uncompressedSize;
        bool ok = decompressor->Decompress(record.input.data(), &inputLength, record.output.data(), &outputLength);
        record.input.clear();
        if (!ok || outputLength != info.uncompressedSize)
            return -1;
    }
    record.chunkStart = 0;
    return 0;
}

int ArchiveStorageReader::DecompressNextChunk(CachedBlock& record)
{
    const ArchiveStorageBlock& info = m_Layout.blocks[record.blockIndex];
    uint32_t type = info.flags & kArchiveBlockCompressionMask;
    IDecompressor* decompressor = nullptr;
    if (!GetBlockDecompressor(type, &decompressor))
        return -1;
    if (decompressor != nullptr && record.streamState == nullptr)
        return -1;
    // Moves on by what was really produced, so a chunk cut short by missing input is continued
    // where it stopped. At the end of the block the next chunk has size 0.
    record.chunkStart += uint32_t(record.output.size());
    uint64_t chunk = std::min<uint64_t>(info.uncompressedSize - record.chunkStart, kStreamChunkSize);
    record.output.resize_uninitialized(size_t(chunk));
    uint64_t produced = 0;
    int result = 0;
    while (produced < chunk)
    {
        // The file is read again only when all earlier input is used up, because the resize below
        // overwrites it.
        if (record.inputConsumed == record.input.size() && record.storedBytesRead < info.compressedSize)
        {
            uint64_t want = std::min<uint64_t>(info.compressedSize - record.storedBytesRead, kStreamChunkSize);
            record.input.resize_uninitialized(size_t(want));
            uint64_t got = 0;
            if (!ReadStored(m_CompressedOffsets[record.blockIndex] + record.storedBytesRead, want, record.input.data(), &got))
            {
                record.input.clear();
                record.inputConsumed = 0;
                result = -2;
                break;
            }
            record.input.resize(size_t(got));
            record.inputConsumed = 0;
            record.storedBytesRead += uint32_t(got);
        }
        bool allStored = record.storedBytesRead == info.compressedSize;
        // Tells the decompressor to finish: no stored bytes remain to be fetched and this chunk
        // ends the block.
        bool last = allStored && record.chunkStart + chunk == info.uncompressedSize;
        uint64_t inputLeft = record.input.size() - record.inputConsumed;
        // With last set the decompressor is still called without input, as it may hold output
        // back. Otherwise nothing can be done until more bytes arrive.
        if (inputLeft == 0 && (!last || decompressor == nullptr))
        {
            result = 1;
            break;
        }
        uint64_t used = 0, made = 0;
        if (decompressor == nullptr)
        {
            used = made = std::min(inputLeft, chunk - produced);
            std::memcpy(record.output.data() + produced, record.input.data() + record.inputConsumed, size_t(used));
        }
        else
        {
            used = inputLeft;
            made = chunk - produced;
            if (!decompressor->DecompressStream(record.streamState, record.input.data() + record.inputConsumed, &used,
                                                record.output.data() + produced, &made, last))
            {
                result = -1;
                break;
            }
            // A call that neither takes nor makes bytes would repeat forever, so it counts as
            // missing data.
            if (used == 0 && made == 0)
            {
                result = 1;
                break;
            }
        }
        record.inputConsumed += used;
        produced += made;
    }
    // Readers trust output.size() as the count of valid bytes, so the unfilled tail is cut off
    // after a failure too.
    record.output.resize(size_t(produced));
    return result;
}

// position counts stored bytes as if the length field were absent. With the skip on, a read of 10
// at position 3 takes 2 bytes from 3, then 8 from 5 + 8 = 13. m_FileLock is held across both
// parts.
bool ArchiveStorageReader::ReadStored(uint64_t position, uint64_t length, void* buffer, uint64_t* bytesRead)
{
    Mutex::AutoLock lock(m_FileLock);
    *bytesRead = 0;
    uint8_t* out = static_cast<uint8_t*>(buffer);
    if (m_LegacyWebSkip && position < kLegacyLengthFieldPosition)
    {
        uint64_t head = std::min<uint64_t>(length, kLegacyLengthFieldPosition - position);
        uint64_t got = 0;
        if (!m_File.ReadAt(m_DataStart + position, head, out, &got))
            return false;
        *bytesRead = got;
        // After a short first part the second must not be read, or its bytes would follow a gap.
        if (got < head || head == length)
            return true;
        position += head;
        out += head;
        length -= head;
    }
    uint64_t shift = m_LegacyWebSkip ? uint64_t(kLegacyLengthFieldSize) : 0;
    uint64_t got = 0;
    bool ok = m_File.ReadAt(m_DataStart + position + shift, length, out, &got);
    *bytesRead += got;
    return ok;
}

void ArchiveStorageReader::CollectDirectory(uint64_t offset, const uint8_t* bytes, uint64_t length)
{
    Mutex::AutoLock lock(m_DirectoryLock);
    if (m_DirectoryLoaded)
        return;
    dynamic_array<ArchiveNode> nodes(kMemFile);
    // If the first read already holds the whole directory, it is parsed in the caller's buffer
    // without a copy.
    if (offset == 0 && m_DirectoryCollector == nullptr && ParseLegacyDirectory(bytes, length, nodes) == kArchiveParseOk)
    {
        m_Layout.nodes.swap(nodes);
        m_DirectoryLoaded = true;
        return;
    }
    if (m_DirectoryCollector == nullptr)
        m_DirectoryCollector = VORNA_NEW(dynamic_array<uint8_t>, kMemFile)(kMemFile);
    dynamic_array<uint8_t>& collected = *m_DirectoryCollector;
    // Only bytes that continue the collected stream are taken; a gap would corrupt it.
    if (offset > collected.size() || offset + length <= collected.size() || collected.size() >= kMaxDirectoryCollect)
        return;
    // Drops the overlap: with 100 bytes collected, a read of 50 at offset 80 skips 20 and adds 30.
    uint64_t skip = collected.size() - offset;
    collected.insert(collected.end(), bytes + skip, bytes + length);
    if (ParseLegacyDirectory(collected.data(), collected.size(), nodes) != kArchiveParseOk)
        return;
    // The nodes are put in place before the flag is set, because Read tests the flag without this
    // lock.
    m_Layout.nodes.swap(nodes);
    m_DirectoryLoaded = true;
    VORNA_DELETE(m_DirectoryCollector, kMemFile);
    m_DirectoryCollector = nullptr;
}

// Call it only when no read is running, since records are deleted whatever their users and busy
// say.
void ArchiveStorageReader::FreeCachedBlocks()
{
    Mutex::AutoLock lock(m_CacheLock);
    for (CachedBlock* record : m_CachedBlocks)
    {
        DestroyStreamState(*record);
        VORNA_DELETE(record, kMemFile);
    }
    m_CachedBlocks.clear();
}
