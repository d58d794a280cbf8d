/*
 * Builds an archive file from blocks of data and a table of named nodes, and packs whole folders
 * with it. Callers go through BeginArchive, BeginBlock, AddData, AddNode and EndArchive; data
 * reaches the file through FlushChunk for chunked blocks or FlushStream for streamed ones, and
 * both keep the running totals that the header and the final size check rely on. In direct mode
 * the data follows a reserved header and the tables come after it. In temporary mode the data
 * first goes to a ".tmp" file, so that the tables can be placed ahead of it in the final file.
 * Either way the header is written last, when the sizes are known.
 */
#include "Runtime/Archive/ArchiveStorageWriter.h"

#include <algorithm>
#include <cstring>
#include <set>

#include "Runtime/Archive/ArchiveByteIO.h"
#include "Runtime/Archive/Compression.h"
#include "Runtime/Files/FileAccessorHandler.h"
#include "Runtime/Files/FileOperations.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Utilities/CRC32.h"
#include "Runtime/Utilities/Logging.h"

// The archive path fills the placeholder; CheckBlockStarted is the one place that logs it.
static const char* const kNoBlockMessage = "BeginBlock must be called before adding any data to the archive '%s'!";

ArchiveStorageWriter::ArchiveStorageWriter() = default;

// The compressor frees its own stream state, so the state has to go first. A state never exists
// without a compressor, because BeginBlock drops the state before it replaces the compressor.
ArchiveStorageWriter::~ArchiveStorageWriter()
{
    if (m_Compressor != nullptr)
    {
        if (m_StreamState != nullptr)
            m_Compressor->DestroyStreamState(m_StreamState);
        VORNA_DELETE(m_Compressor, kMemFile);
    }
}

// Resets the tables, totals and header, so one writer can produce several archives in turn. The
// compressor is left alone, and BeginBlock decides whether it can be reused.
bool ArchiveStorageWriter::BeginArchive(const char* path, bool useTemporaryFile)
{
    m_Path = path != nullptr ? path : "";
    m_NodeNames.clear();
    m_Blocks.clear();
    m_Nodes.clear();
    std::memset(m_DataHash, 0, sizeof(m_DataHash));
    m_UncompressedWritten = m_StoredWritten = 0;
    m_Header = ArchiveStorageHeader();
    m_Header.flags = useTemporaryFile ? 0u : uint32_t(kArchiveBlocksInfoAtEnd);
    // The checksum runs only in temporary mode; a direct archive reports 0 from EndArchive.
    m_Crc = useTemporaryFile ? CRC32Begin() : 0;
    m_BlockStarted = false;
    core::string openPath = useTemporaryFile ? m_Path + ".tmp" : m_Path;
    if (!m_File.OpenPath(openPath.c_str(), kFileOpenWrite))
    {
        ErrorStringMsg("Unable to open archive file for writing: '%s'", openPath.c_str());
        return false;
    }
    // Direct mode sets the header's room aside at once and moves to the end, so the first data
    // lands right behind it. The temporary file holds nothing but block data and needs no such
    // gap.
    if (!useTemporaryFile && (!m_File.Truncate(GetHeaderSize(m_Header)) || !m_File.Seek(0, kSeekEnd)))
    {
        ErrorStringMsg("Unable to reserve header in the archive file: '%s'", m_Path.c_str());
        return false;
    }
    return true;
}

// Closes the block in progress, then prepares the compressor for the new one. A compressor of the
// same type is kept; a different type, including none, deletes it, so a null m_Compressor means
// that data is written as it is.
bool ArchiveStorageWriter::BeginBlock(bool streamed, uint32_t compressionType, uint32_t level, uint64_t chunkSize)
{
    // The previous block's remaining data must be flushed while m_Current, the compressor and the
    // level still describe that block.
    if (m_BlockStarted && !EndBlock(true))
        return false;
    if (m_Compressor != nullptr)
    {
        bool sameType = m_Compressor->GetCompressionType() == compressionType;
        // A streamed block needs a fresh state even when the type is unchanged, as the old one
        // carries the previous stream's history. A chunked block of the same type leaves the state
        // unused, and the next streamed block replaces it.
        if (m_StreamState != nullptr && (!sameType || streamed))
        {
            m_Compressor->DestroyStreamState(m_StreamState);
            m_StreamState = nullptr;
        }
        if (!sameType)
        {
            VORNA_DELETE(m_Compressor, kMemFile);
            m_Compressor = nullptr;
        }
    }
    m_ChunkSize = chunkSize;
    m_Level = level;
    if (compressionType != kCompressionNone && m_Compressor == nullptr)
    {
        m_Compressor = CreateCompressor(compressionType, kMemFile);
        if (m_Compressor == nullptr)
            return false;
    }
    if (streamed && m_Compressor != nullptr && m_StreamState == nullptr &&
        !m_Compressor->CreateStreamState(&m_StreamState, level))
        return false;
    m_Current = ArchiveStorageBlock();
    // The compression type sits in the bits under the mask and the streamed mark is added beside
    // it. These flags are the template for each entry that this block adds to m_Blocks.
    m_Current.flags = uint16_t((compressionType & kArchiveBlockCompressionMask) | (streamed ? kArchiveBlockStreamed : 0));
    m_BlockStarted = true;
    return true;
}

// Forgets a borrowed caller buffer as well as the gathered bytes. It has to run before AddData
// returns, since the caller may free or reuse its buffer afterwards.
void ArchiveStorageWriter::ReleasePending()
{
    m_Borrowed = nullptr;
    m_BorrowedLength = 0;
    m_Pending.clear();
}

bool ArchiveStorageWriter::CheckBlockStarted() const
{
    if (!m_BlockStarted)
        ErrorStringMsg(kNoBlockMessage, m_Path.c_str());
    return m_BlockStarted;
}

// Streamed data goes straight to the compressor, while chunked data is cut into pieces of
// m_ChunkSize. With a chunk size of 100, 30 bytes pending and 250 added, 70 bytes complete the
// first chunk, the next 100 are compressed directly from the caller's buffer, and the last 80 wait
// in m_Pending.
bool ArchiveStorageWriter::AddData(const void* data, uint64_t length)
{
    if (!CheckBlockStarted())
        return false;
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    if (IsStreamedBlock())
    {
        if (!m_Pending.empty() || m_Borrowed != nullptr)
        {
            ErrorStringMsg("Compression buffer must not be used for the streamed block!");
            return false;
        }
        m_Borrowed = bytes;
        m_BorrowedLength = length;
        bool ok = FlushStream(false);
        ReleasePending();
        return ok;
    }
    while (length > 0)
    {
        uint64_t n = std::min<uint64_t>(length, m_ChunkSize - m_Pending.size());
        // A full chunk with nothing pending is borrowed, which saves a copy. If bytes were already
        // waiting, the new ones must be appended to them to keep the stream in order.
        if (m_Pending.empty() && n == m_ChunkSize)
        {
            m_Borrowed = bytes;
            m_BorrowedLength = n;
        }
        else
        {
            m_Pending.insert(m_Pending.end(), bytes, bytes + n);
        }
        bytes += n;
        length -= n;
        if (m_Borrowed != nullptr || m_Pending.size() == m_ChunkSize)
        {
            bool ok = FlushChunk();
            ReleasePending();
            if (!ok)
                return false;
        }
    }
    return true;
}

// Treats a short write as a failure, so the totals never count bytes that did not reach the file.
bool ArchiveStorageWriter::WriteAll(const void* data, uint64_t length)
{
    uint64_t written = 0;
    return m_File.Write(length, data, &written) && written == length;
}

// Writes one chunk and records it as a block of its own. A borrowed buffer takes precedence over
// m_Pending, and neither is cleared here: callers follow up with ReleasePending whether or not
// this succeeds. With nothing waiting it succeeds and adds no entry.
bool ArchiveStorageWriter::FlushChunk()
{
    const uint8_t* data = m_Borrowed != nullptr ? m_Borrowed : m_Pending.data();
    uint64_t length = m_Borrowed != nullptr ? m_BorrowedLength : m_Pending.size();
    if (length == 0)
        return true;
    // The checksum covers the bytes before compression, so it does not depend on the compression
    // type or level.
    if (IsTemporaryMode())
        m_Crc = CRC32Update(m_Crc, data, size_t(length));
    const void* out = data;
    uint64_t outLength = length;
    uint32_t type = m_Current.flags & kArchiveBlockCompressionMask;
    if (m_Compressor != nullptr)
    {
        // The output buffer is only as large as the input, because a result that is not smaller is
        // of no use.
        m_CompressedOutput.resize_uninitialized(size_t(length));
        uint64_t compressedLength = length;
        if (m_Compressor->Compress(data, length, m_CompressedOutput.data(), &compressedLength, m_Level) &&
            compressedLength < length)
        {
            out = m_CompressedOutput.data();
            outLength = compressedLength;
        }
        else
        {
            // When compression fails or gains nothing, the chunk is stored raw and marked so. A
            // 1000-byte chunk that compresses to 1000 bytes is stored raw, while one that
            // compresses to 999 is kept compressed.
            type = kCompressionNone;
        }
    }
    if (!WriteAll(out, outLength))
    {
        ErrorStringMsg("Failed to write compressed chunk to the archive '%s'!", m_Path.c_str());
        return false;
    }
    m_UncompressedWritten += length;
    m_StoredWritten += outLength;
    ArchiveStorageBlock block = m_Current;
    block.uncompressedSize = uint32_t(length);
    block.compressedSize = uint32_t(outLength);
    // Only the compression bits change, and only in this entry. m_Current keeps the requested
    // type, so the next chunk is tried with the compressor again.
    block.flags = uint16_t((m_Current.flags & ~kArchiveBlockCompressionMask) | type);
    m_Blocks.push_back(block);
    m_Current.uncompressedSize = m_Current.compressedSize = 0;
    return true;
}

// Feeds the waiting bytes to the open stream and adds to the current block's sizes. The block
// enters m_Blocks only on the final call, so many AddData calls end up as one entry.
bool ArchiveStorageWriter::FlushStream(bool final)
{
    const uint8_t* data = m_Borrowed != nullptr ? m_Borrowed : m_Pending.data();
    uint64_t length = m_Borrowed != nullptr ? m_BorrowedLength : m_Pending.size();
    uint64_t stored = 0;
    if (length > 0 || final)
    {
        if (IsTemporaryMode() && length > 0)
            m_Crc = CRC32Update(m_Crc, data, size_t(length));
        uint64_t consumed = 0;
        for (;;)
        {
            // Without a compressor the bytes are written in one go, and the next pass leaves the
            // loop because everything is consumed.
            if (m_Compressor == nullptr)
            {
                if (consumed == length)
                    break;
                if (!WriteAll(data + consumed, length - consumed))
                {
                    ErrorStringMsg("Failed to write compressed stream to the archive '%s'!", m_Path.c_str());
                    return false;
                }
                stored += length - consumed;
                consumed = length;
                continue;
            }
            m_CompressedOutput.resize_uninitialized(kStreamOutputSize);
            uint64_t inputLength = length - consumed;
            uint64_t outputLength = kStreamOutputSize;
            // Tells the compressor that no input is left. A call that is not final leaves the loop
            // as soon as the input is used up, so it never passes true and the stream stays open
            // for more data.
            bool last = consumed == length;
            // inputLength goes in as the bytes offered and comes back as the bytes taken;
            // outputLength goes in as the buffer's room and comes back as the bytes produced. One
            // call may take only part of the input, hence the loop.
            if (!m_Compressor->CompressStream(m_StreamState, inputLength > 0 ? data + consumed : nullptr, &inputLength,
                                              m_CompressedOutput.data(), &outputLength, last))
            {
                ErrorStringMsg("Failed to compress stream when creating archive '%s'!", m_Path.c_str());
                return false;
            }
            if (outputLength > 0 && !WriteAll(m_CompressedOutput.data(), outputLength))
            {
                ErrorStringMsg("Failed to write compressed stream to the archive '%s'!", m_Path.c_str());
                return false;
            }
            consumed += inputLength;
            stored += outputLength;
            // A final flush keeps calling after the input is consumed, because the compressor may
            // still hold output. It ends when a call neither takes nor produces anything; stopping
            // earlier would cut off the stream's tail.
            if (consumed == length && (!final || (inputLength == 0 && outputLength == 0)))
                break;
        }
    }
    m_Pending.clear();
    m_UncompressedWritten += length;
    m_StoredWritten += stored;
    m_Current.uncompressedSize += uint32_t(length);
    m_Current.compressedSize += uint32_t(stored);
    if (final && m_Current.uncompressedSize != 0)
    {
        m_Blocks.push_back(m_Current);
        m_Current.uncompressedSize = m_Current.compressedSize = 0;
    }
    return true;
}

// A chunked block writes out its partial last chunk whatever the argument says. For a streamed
// block, the argument decides whether the stream is finished and recorded or only flushed.
bool ArchiveStorageWriter::EndBlock(bool final)
{
    if (!CheckBlockStarted())
        return false;
    if (!IsStreamedBlock())
    {
        bool ok = FlushChunk();
        ReleasePending();
        return ok;
    }
    // Block sizes are 32-bit: a stream that would pass that closes its block and goes on
    // in a new one with the same flags.
    uint64_t pending = m_Borrowed != nullptr ? m_BorrowedLength : m_Pending.size();
    if (uint64_t(m_Current.uncompressedSize) + pending > 0xFFFFFFFFu)
    {
        uint64_t head = 0xFFFFFFFFu - m_Current.uncompressedSize;
        dynamic_array<uint8_t> rest(kMemDynamicArray);
        const uint8_t* data = m_Borrowed != nullptr ? m_Borrowed : m_Pending.data();
        rest.assign(data + head, data + pending);
        if (m_Borrowed != nullptr)
            m_BorrowedLength = head;
        else
            m_Pending.resize(size_t(head));
        if (!FlushStream(true))
            return false;
        ReleasePending();
        m_Pending.swap(rest);
    }
    bool ok = FlushStream(final);
    ReleasePending();
    return ok;
}

// Registers a named range of the uncompressed data. Names must be unique and ranges must not
// overlap, and each new node is compared with all earlier ones.
bool ArchiveStorageWriter::AddNode(const char* path, uint32_t flags, uint64_t offset, uint64_t size)
{
    core::string name = path != nullptr ? path : "";
    auto inserted = m_NodeNames.emplace(name, m_Nodes.size());
    if (!inserted.second)
    {
        ErrorStringMsg("Node '%s' already exists in the archive", name.c_str());
        return false;
    }
    for (const ArchiveNode& node : m_Nodes)
    {
        // Ranges are half-open, so neighbours may touch: after a node at 0 of size 100, one at
        // offset 100 is accepted and one at 99 with size 10 is refused.
        if (node.offset < offset + size && node.offset + node.size > offset)
        {
            ErrorStringMsg("Node '%s' overlaps with existing node '%s' in the archive", name.c_str(), node.path.c_str());
            return false;
        }
    }
    ArchiveNode node;
    node.offset = offset;
    node.size = size;
    node.flags = flags;
    node.path = name;
    m_Nodes.push_back(node);
    return true;
}

// Appends both tables at the file's current position, so the caller decides whether they come
// before or after the data.
bool ArchiveStorageWriter::WriteBlocksInfoAndDirectory()
{
    ArchiveByteSink out;
    AppendBlocksInfo(out, m_DataHash, m_Blocks);
    AppendDirectory(out, m_Nodes);
    if (!out.WriteTo(m_File))
        return false;
    m_Header.flags = (m_Header.flags & ~0x7Fu) | kArchiveHasDirectory;
    // The tables are written uncompressed, so both sizes are the same.
    m_Header.compressedBlocksInfoSize = m_Header.uncompressedBlocksInfoSize = uint32_t(out.Data().size());
    // The total counts the data as stored, not its uncompressed length, and needs the table size
    // set just above.
    m_Header.size = GetHeaderSize(m_Header) + m_Header.compressedBlocksInfoSize + m_StoredWritten;
    return true;
}

// Flushes the last block, puts the file's parts in their final order and checks the result. It
// fails if BeginBlock was never called. The crc output is optional; it is zeroed first, so it
// stays 0 on failure and in direct mode.
bool ArchiveStorageWriter::EndArchive(uint32_t* crc)
{
    if (crc != nullptr)
        *crc = 0;
    const char* path = m_Path.c_str();
    if (!EndBlock(true))
    {
        ErrorStringMsg("Unable to process final block of to archive file: '%s'", path);
        return false;
    }
    uint64_t headerSize = GetHeaderSize(m_Header);
    bool temporary = IsTemporaryMode();
    core::string temporaryPath = m_Path + ".tmp";
    if (temporary)
    {
        // The temporary file has to be closed before it is read back, and m_File is then reused
        // for the final file.
        if (!m_File.Close())
        {
            ErrorStringMsg("Failed to close temporary archive file: '%s'", path);
            return false;
        }
        if (!m_File.OpenPath(path, kFileOpenWrite))
        {
            ErrorStringMsg("Unable to open final archive file for writing: %s", path);
            return false;
        }
        // Makes the same room for the header that direct mode made in BeginArchive; the tables
        // follow it, and then the copied data.
        if (!m_File.Truncate(headerSize) || !m_File.Seek(0, kSeekEnd))
        {
            ErrorStringMsg("Unable to reserve header in the archive file: '%s'", path);
            return false;
        }
        m_Crc = CRC32Finish(m_Crc);
    }
    if (!WriteBlocksInfoAndDirectory())
    {
        ErrorStringMsg("Unable to write directory to archive file: '%s'", path);
        return false;
    }
    if (temporary)
    {
        FileAccessor source;
        if (!source.OpenPath(temporaryPath.c_str(), kFileOpenRead))
        {
            ErrorStringMsg("Unable to open temporary archive file for reading: '%s'", temporaryPath.c_str());
            return false;
        }
        dynamic_array<uint8_t> piece(kCopyPieceSize, kMemTempAlloc);
        uint64_t copied = 0;
        for (;;)
        {
            uint64_t read = 0;
            // End of file, a failed read and a failed write all leave the loop the same way. The
            // byte count below tells them apart: if 1000 bytes were stored and a write fails after
            // 600, the totals differ and the archive is rejected.
            if (!source.Read(kCopyPieceSize, piece.data(), &read) || read == 0 || !WriteAll(piece.data(), read))
                break;
            copied += read;
        }
        if (copied != m_StoredWritten)
        {
            ErrorStringMsg("Copying data failed when creating archive file: '%s'", path);
            return false;
        }
        // The source is closed before its file is deleted, as some platforms refuse to delete an
        // open file. Deletion waits until the copy has proved complete.
        source.Close();
        DeletePath(temporaryPath.c_str(), false);
    }
    // Everything else is in place, so the header can now overwrite the space reserved for it at
    // the start.
    if (!m_File.Seek(0, kSeekBegin))
    {
        ErrorStringMsg("Unable to seek archive file: '%s'", path);
        return false;
    }
    if (!WriteHeader(m_File, m_Header))
    {
        ErrorStringMsg("Unable to write header to archive file: '%s'", path);
        return false;
    }
    // Header, tables and stored data must account for every byte: with 50, 200 and 1000 bytes, the
    // file has to be 1250 long.
    uint64_t expected = m_StoredWritten + headerSize + m_Header.compressedBlocksInfoSize;
    uint64_t actual = m_File.Size();
    if (actual != expected)
    {
        ErrorStringMsg("Mismatching archive size: '%s'. Expected %llu, got %llu", path, (unsigned long long)expected,
                       (unsigned long long)actual);
        return false;
    }
    if (!m_File.Close())
    {
        ErrorStringMsg("Failed to close archive file: '%s'", path);
        return false;
    }
    if (crc != nullptr)
        *crc = temporary ? m_Crc : 0;
    return true;
}

// Gathers the files below a folder, with paths relative to the top one. The sets keep names
// sorted, so the same files are packed in the same order on each run. A folder that cannot be
// listed adds nothing.
static void CollectFolderFiles(const core::string& folder, const core::string& relative, std::set<core::string>& out)
{
    std::set<core::string> entries;
    if (!ListDirectory(folder.c_str(), 0, entries))
        return;
    for (const core::string& path : entries)
    {
        size_t slash = path.rfind('/');
        core::string name = slash == core::string::npos ? path : path.substr(slash + 1);
        // With relative "levels" and an entry ending in "/a.bin", the key becomes "levels/a.bin";
        // at the top level it is just "a.bin".
        core::string key = relative.empty() ? name : relative + "/" + name;
        if (IsDirectoryPath(path.c_str()))
            CollectFolderFiles(path, key, out);
        else
            out.insert(key);
    }
}

// Packs the files back to back and names each range afterwards. Each file is loaded whole, so
// memory use follows the largest one.
bool PackFolderIntoArchive(const char* folder, const char* archivePath, uint32_t compressionType, uint64_t chunkSize)
{
    std::set<core::string> files;
    CollectFolderFiles(folder, "", files);
    ArchiveStorageWriter writer;
    if (!writer.BeginArchive(archivePath, false))
        return false;
    // Uncompressed data goes into a single streamed block and chunkSize is ignored. Compressed
    // data is cut into chunks, whose borders need not match those of the files.
    bool ok = compressionType == kCompressionNone ? writer.BeginBlock(true, kCompressionNone, 1, ArchiveStorageWriter::kStreamedChunkSize)
                                                   : writer.BeginBlock(false, compressionType, 1, chunkSize);
    uint64_t offset = 0;
    dynamic_array<uint8_t> contents(kMemTempAlloc);
    dynamic_array<ArchiveNode> nodes(kMemTempAlloc);
    for (const core::string& key : files)
    {
        if (!ok)
            break;
        core::string path = core::string(folder) + "/" + key;
        uint64_t size = GetFileSizeOfPath(path.c_str());
        contents.resize_uninitialized(size_t(size));
        // Empty files skip the read but still get a node.
        ok = (size == 0 || ReadFromFileAt(path.c_str(), contents.data(), 0, size)) && writer.AddData(contents.data(), size);
        ArchiveNode node;
        node.path = key;
        node.offset = offset;
        node.size = size;
        nodes.push_back(node);
        // Offsets count uncompressed bytes: files of 10, 0 and 5 bytes start at 0, 10 and 10,
        // which AddNode accepts because an empty range at a border overlaps nothing.
        offset += size;
    }
    for (const ArchiveNode& node : nodes)
        ok = ok && writer.AddNode(node.path.c_str(), LegacyNodeFlags(node.path), node.offset, node.size);
    // After any earlier failure EndArchive is skipped, so no header is written.
    return ok && writer.EndArchive(nullptr);
}
