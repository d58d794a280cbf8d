/*
 * Turns an archive that arrives in pieces into an archive file on disk, either copied byte for
 * byte or unpacked and written again with another compression. Feed appends to a memory buffer,
 * and Step, run by Feed itself or by a worker thread, parses the header, calls the listener and
 * moves on as far as the data allows. OpenOutput chooses between copying and rewriting, and needs
 * the reader that header parsing creates. Finish ends the input, runs the last Step on the calling
 * thread and completes the output. Step and ParseHeader return 0 when done, 1 when more data is
 * needed and -1 on failure.
 */
#include "Runtime/Archive/ArchiveStorageConverter.h"

#include <algorithm>

#include "Runtime/Archive/ArchiveStorageReader.h"
#include "Runtime/Archive/ArchiveStorageWriter.h"
#include "Runtime/Archive/Compression.h"
#include "Runtime/Files/FileAccessor.h"
#include "Runtime/Files/FileAccessorHandler.h"
#include "Runtime/Files/IFileAdapter.h"
#include "Runtime/Files/MemoryFile.h"
#include "Runtime/Files/RingBufferMemoryFileData.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Utilities/Logging.h"

ArchiveStorageConverter::ArchiveStorageConverter(IArchiveStorageConverterListener* listener, bool threaded)
    : m_Listener(listener)
    , m_Threaded(threaded)
{
    m_Input = VORNA_NEW(RingBufferMemoryFileData, kMemFile)(kMemFile);
    // No limit yet: the bound depends on the reader's buffer estimate, known only after the header
    // is parsed.
    m_Input->SetUnbounded(true);
    m_Input->SetWaitsEnabled(threaded);
    m_InputFile = VORNA_NEW(MemoryFile, kMemFile)(kMemFile, m_Input, kFileOpenRead);
    // The converter gives up its own reference but goes on using m_Input, which therefore lives
    // through m_InputFile.
    m_Input->Release(kMemFile);
}

ArchiveStorageConverter::~ArchiveStorageConverter()
{
    // Waits are switched off first, so that a worker blocked on the buffer can return and be
    // joined. Only then may the objects that Step uses be deleted, with m_InputFile last because
    // the reader reads from it.
    m_Input->SetWaitsEnabled(false);
    m_Worker.WaitForExit(true);
    VORNA_DELETE(m_Output, kMemFile);
    VORNA_DELETE(m_Writer, kMemFile);
    if (m_Reader != nullptr)
    {
        m_Reader->CloseFile();
        m_Reader->Release(kMemFile);
    }
    VORNA_DELETE(m_InputFile, kMemFile);
}

// Pieces must come in stream order, as each is stored at m_Fed. Without a worker the result is
// that of Step, so 1 is a normal answer between pieces; with one, a failure in the worker shows up
// in a later call.
int ArchiveStorageConverter::Feed(const void* data, uint64_t length)
{
    if (m_Input->Write(m_Fed, length, data) < length)
        return -1;
    m_Fed += length;
    if (!m_Threaded)
        return Step();
    if (m_Failed)
        return -1;
    // The worker starts with the first piece, once there is something to parse.
    if (!m_Worker.IsRunning())
    {
        m_Worker.SetName("VornaArchiveConvert");
        m_Worker.Run(WorkerEntry, this);
    }
    return 0;
}

void* ArchiveStorageConverter::WorkerEntry(void* self)
{
    ArchiveStorageConverter& converter = *static_cast<ArchiveStorageConverter*>(self);
    // A result of 0 does not end the loop; the worker idles until it is told to quit, while -1
    // ends it at once.
    while (!converter.m_Worker.IsQuitSignaled())
    {
        int result = converter.Step();
        if (result == -1)
        {
            converter.m_Failed = true;
            break;
        }
        // Nothing to do until more data arrives: give the feeding thread the processor.
        if (result != 0 || converter.m_Position == converter.m_End)
            Thread::Sleep(0.001);
    }
    return nullptr;
}

int ArchiveStorageConverter::ParseHeader()
{
    // Finds out how many bytes the whole header needs. The answer is kept in
    // m_RequiredHeaderBytes, so later calls skip the loop and only compare sizes.
    while (m_RequiredHeaderBytes == 0)
    {
        if (m_Input->GetSize() < kMinHeaderBytes)
            return 1;
        m_InputFile->Seek(0, kSeekBegin);
        FileSystemEntry entry = CreateFileAdapter(kMemFile, m_InputFile, false);
        FileAccessor file;
        if (!file.Open(entry, kFileOpenRead))
            return -1;
        ArchiveLayout layout;
        int result = ReadArchiveHeader(file, 0, layout);
        file.Close();
        if (result == 0 && IsLegacyArchiveLayout(layout.header))
            return -1;
        if (result != 0)
            return result;
        m_RequiredHeaderBytes = GetRequiredHeaderBytes(layout.header);
        if (m_RequiredHeaderBytes == 0)
            return 1;
    }
    if (m_Input->GetSize() < m_RequiredHeaderBytes)
        return 1;
    // Back to the start, since the probe above moved the position of the shared m_InputFile.
    m_InputFile->Seek(0, kSeekBegin);
    FileSystemEntry entry = CreateFileAdapter(kMemFile, m_InputFile, false);
    ArchiveStorageReader* reader = VORNA_NEW(ArchiveStorageReader, kMemFile)();
    int result = reader->Open(entry, 0);
    if (result != 0)
    {
        // Nothing is kept from a failed attempt; after a result of 1 the next Step tries again
        // with a new reader.
        reader->Release(kMemFile);
        return result;
    }
    m_Reader = reader;
    m_Consumed = m_InputFile->Tell();
    // Position and end count uncompressed bytes from here on; OpenOutput changes the end to a file
    // size when it chooses the plain copy.
    m_Position = 0;
    m_End = reader->GetUncompressedSize();
    m_HeaderParsed = true;
    return 0;
}

int ArchiveStorageConverter::Step()
{
    if (!m_HeaderParsed)
    {
        int result = ParseHeader();
        if (result != 0)
            return result;
        // Runs once, on the thread that executes Step, because ParseHeader has already set
        // m_HeaderParsed. A listener that returns false fails the conversion.
        if (m_Listener != nullptr && !m_Listener->OnHeaderRead(*this, *m_Reader))
            return -1;
    }
    // Checked at the start of each Step, as the directory may become available later than the
    // header. The flag is set before the call, so the listener hears of it once.
    if (!m_DirectoryReported && m_Reader->IsDirectoryLoaded())
    {
        m_DirectoryReported = true;
        if (m_Listener != nullptr && !m_Listener->OnDirectoryRead(*this, *m_Reader))
            return -1;
    }
    // Plain copy: m_Position is an offset in the incoming file, starting at 0 so that the header
    // is copied too. It advances only after a full write, and the copied input is then released.
    if (m_Output != nullptr)
    {
        m_Buffer.resize_uninitialized(kCopyBufferSize);
        while (m_Position < m_End)
        {
            uint64_t want = std::min<uint64_t>(m_End - m_Position, kCopyBufferSize);
            uint64_t got = 0, written = 0;
            if (!m_InputFile->ReadAt(m_Position, want, m_Buffer.data(), &got))
                return -1;
            if (got == 0)
                return 1;
            if (!m_Output->Write(got, m_Buffer.data(), &written) || written != got)
                return -1;
            m_Position += got;
            m_Consumed = m_Position;
            m_Input->ReleaseUpTo(m_Consumed);
        }
        return 0;
    }
    // Rewrite: m_Position is an offset in the uncompressed stream, so the input to release is
    // measured by how far the reader has moved m_InputFile.
    if (m_Writer != nullptr)
    {
        m_Buffer.resize_uninitialized(m_ChunkSize);
        while (m_Position < m_End)
        {
            uint64_t want = std::min<uint64_t>(m_End - m_Position, m_ChunkSize);
            uint64_t got = 0;
            if (!m_Reader->Read(m_Position, want, m_Buffer.data(), &got))
                return -1;
            if (got == 0)
                return 1;
            if (!m_Writer->AddData(m_Buffer.data(), got))
                return -1;
            m_Position += got;
            m_Consumed = m_InputFile->Tell();
            m_Input->ReleaseUpTo(m_Consumed);
        }
        return 0;
    }
    // Reached when no output is open. In the Step that parses the header, only the listener's
    // callbacks come before this point, so OpenOutput has to be called from one of them for that
    // Step to succeed.
    return -1;
}

bool ArchiveStorageConverter::NeedsRecompression(uint32_t compressionType) const
{
    for (const ArchiveStorageBlock& block : m_Reader->GetBlocks())
    {
        // Compressed blocks with the streamed flag are always rewritten. Otherwise an LZ4 target
        // accepts LZ4 and LZ4HC blocks as they are, while any other target needs an exact match:
        // LZ4 blocks are rewritten for an LZ4HC target.
        uint32_t type = block.flags & kArchiveBlockCompressionMask;
        if (type != kCompressionNone && (block.flags & kArchiveBlockStreamed))
            return true;
        if (compressionType == kCompressionLZ4 ? (type != kCompressionLZ4 && type != kCompressionLZ4HC)
                                               : type != compressionType)
            return true;
    }
    return false;
}

// Computed in 64 bits: a 32-bit product of a large estimate wraps to a small bound, and a
// buffer smaller than one whole block can never hold it, so feeder and worker would wait
// on each other for ever.
uint64_t ArchiveStorageConverter::ComputeMaxBlocks(uint32_t chunkSize, uint32_t bufferEstimate)
{
    // With a chunk of 131072 and an estimate of 65536, need is 196608, and the bound is 393216
    // divided by the block size, plus 2.
    uint64_t need = std::max<uint64_t>(chunkSize, 3 * uint64_t(bufferEstimate));
    return need * 2 / RingBufferMemoryFileData::kBlockSize + 2;
}

bool ArchiveStorageConverter::OpenOutput(const char* path, uint32_t compressionType, uint32_t chunkSize)
{
    // One output per converter, and not before the header has been parsed.
    if (m_Output != nullptr || m_Writer != nullptr || m_Reader == nullptr)
        return false;
    if (NeedsRecompression(compressionType))
    {
        m_ChunkSize = chunkSize;
        m_Writer = VORNA_NEW(ArchiveStorageWriter, kMemFile)();
        // Uncompressed output goes into one streamed block with the writer's own chunk size;
        // chunkSize then only sets how much Step reads at a time.
        bool ok = m_Writer->BeginArchive(path, false) &&
                  (compressionType != kCompressionNone
                       ? m_Writer->BeginBlock(false, compressionType, 1, chunkSize)
                       : m_Writer->BeginBlock(true, kCompressionNone, 1, ArchiveStorageWriter::kStreamedChunkSize));
        if (!ok)
        {
            VORNA_DELETE(m_Writer, kMemFile);
            m_Writer = nullptr;
            return false;
        }
        // Only a worker can drain the buffer while the feeder waits, so without one the buffer
        // stays unbounded.
        if (m_Threaded)
        {
            m_InputBlockBound = ComputeMaxBlocks(chunkSize, m_Reader->GetBufferEstimate());
            m_Input->SetUnbounded(false);
            m_Input->SetMaxBlocks(m_InputBlockBound);
        }
        return true;
    }
    m_Output = VORNA_NEW(FileAccessor, kMemFile)();
    if (!m_Output->OpenPath(path, kFileOpenWrite))
    {
        VORNA_DELETE(m_Output, kMemFile);
        m_Output = nullptr;
        ErrorStringMsg("Unable to open archive file for writing: '%s'", path);
        return false;
    }
    // The whole download is copied. A container that leaves its size field 0 ends
    // after its last block; copying 0 bytes would report an empty file as a success.
    m_End = m_Reader->GetHeader().size;
    if (m_End == 0)
    {
        // With data at 128 and two blocks of 1000 and 500 compressed bytes, the end is 1628.
        m_End = GetDataOffset(m_Reader->GetHeader());
        for (const ArchiveStorageBlock& block : m_Reader->GetBlocks())
            m_End += block.compressedSize;
    }
    return true;
}

bool ArchiveStorageConverter::Finish(uint32_t* crc)
{
    if (crc != nullptr)
        *crc = 0;
    // Ending the input and switching off waits lets a blocked worker return. After the join, Step
    // runs here without competition and handles what is left; needing more data is now a failure,
    // because none will come.
    m_Input->EndOfInput();
    m_Input->SetWaitsEnabled(false);
    m_Worker.WaitForExit(true);
    if (m_Failed || Step() != 0)
        return false;
    // A plain copy computes no checksum, so crc stays 0.
    if (m_Output != nullptr)
    {
        bool closed = m_Output->Close();
        VORNA_DELETE(m_Output, kMemFile);
        m_Output = nullptr;
        if (!closed)
        {
            ErrorString("Failed to close archive file after conversion");
            return false;
        }
        return true;
    }
    if (m_Writer != nullptr)
    {
        if (!m_Reader->IsDirectoryLoaded())
            return false;
        // Node offsets refer to the uncompressed stream, which the rewrite keeps, so they are
        // passed on unchanged.
        for (const ArchiveNode& node : m_Reader->GetNodes())
            m_Writer->AddNode(node.path.c_str(), node.flags, node.offset, node.size);
        return m_Writer->EndArchive(crc);
    }
    return true;
}

// Null until the directory is loaded; the list belongs to the reader and goes away with the
// converter.
const dynamic_array<ArchiveNode>* ArchiveStorageConverter::GetDirectory() const
{
    return m_Reader != nullptr && m_Reader->IsDirectoryLoaded() ? &m_Reader->GetNodes() : nullptr;
}

uint64_t ArchiveStorageConverter::GetArchiveSize() const
{
    return m_HeaderParsed ? m_Reader->GetHeader().size : 0;
}

uint64_t ArchiveStorageConverter::GetExpectedOutputSize() const
{
    if (!m_HeaderParsed)
        return 0;
    return m_End + GetHeaderSize(m_Reader->GetHeader()) + GetBlocksInfoSize(m_Reader->GetBlocks()) +
           GetDirectorySize(m_Reader->GetNodes());
}

float ArchiveStorageConverter::GetProgress() const
{
    // Also avoids dividing by zero for an empty archive.
    if (!m_HeaderParsed || m_End == 0)
        return 0.0f;
    return float(double(m_Position.load()) / double(m_End));
}
