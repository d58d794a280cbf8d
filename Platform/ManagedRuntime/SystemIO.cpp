/*
 * Implements byte streams over files and memory, and little-endian integer readers and writers on
 * top of them. Managed calls to Read and Write have their array range checked once, then pass a
 * raw pointer to the virtual ReadBytes or WriteBytes of the concrete stream. BinaryReader and
 * BinaryWriter call those two directly with small local buffers. A null file or stream pointer
 * marks a closed object, which raises ObjectDisposedException when used.
 */
#include "Platform/ManagedRuntime/SystemIO.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedException.h"
#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemExceptions.h"
#include "Platform/ManagedRuntime/SystemString.h"

namespace System::IO
{
namespace
{
// Turns an array range into a pointer to its first byte. An empty range at the very end is
// allowed: offset 10 and count 0 pass for a length of 10.
uint8_t* CheckedRange(Array* buffer, int32_t offset, int32_t count)
{
    if (buffer == nullptr)
        Managed::Raise<ArgumentNullException>("Buffer cannot be null.");
    // The sum is taken in 64 bits, since two large int32_t values could overflow and slip under
    // the length.
    if (offset < 0 || count < 0 || int64_t(offset) + count > buffer->GetLength())
        Managed::Raise<ArgumentOutOfRangeException>("Offset and length were out of bounds for the array.");
    // An element size of 1 makes offset and count byte counts.
    return static_cast<uint8_t*>(buffer->GetElementAddress(offset, 1));
}
}

int32_t Stream::Read(Array* buffer, int32_t offset, int32_t count)
{
    return ReadBytes(CheckedRange(buffer, offset, count), count);
}

void Stream::Write(Array* buffer, int32_t offset, int32_t count)
{
    WriteBytes(CheckedRange(buffer, offset, count), count);
}

// The default for streams that cannot be read. A readable stream overrides it and returns the
// number of bytes read, with 0 for the end.
int32_t Stream::ReadBytes(uint8_t*, int32_t)
{
    Managed::Raise<NotSupportedException>("Stream does not support reading.");
}

void Stream::WriteBytes(const uint8_t*, int32_t)
{
    Managed::Raise<NotSupportedException>("Stream does not support writing.");
}

int64_t FileStream::GetLength()
{
    if (m_File == nullptr)
        Managed::Raise<ObjectDisposedException>("Cannot access a closed file.");
    struct stat info;
    // Asks the system for the size, so the read position does not move.
    if (fstat(fileno(m_File), &info) != 0)
        Managed::RaiseFormatted(IOException::StaticClass(), "Cannot read the file's length: %s", std::strerror(errno));
    return info.st_size;
}

int64_t FileStream::GetPosition()
{
    if (m_File == nullptr)
        Managed::Raise<ObjectDisposedException>("Cannot access a closed file.");
    return std::ftell(m_File);
}

void FileStream::Close()
{
    if (m_File != nullptr)
        std::fclose(m_File);
    // Clearing the pointer makes a second Close do nothing and lets the other methods detect a
    // closed file.
    m_File = nullptr;
}

int32_t FileStream::ReadBytes(uint8_t* destination, int32_t count)
{
    if (m_File == nullptr)
        Managed::Raise<ObjectDisposedException>("Cannot access a closed file.");
    const size_t read = std::fread(destination, 1, size_t(count), m_File);
    // A short read is normal at the end of the file; ferror tells that apart from a real failure.
    if (read < size_t(count) && std::ferror(m_File))
        Managed::Raise<IOException>("The file could not be read.");
    return int32_t(read);
}

void MemoryStream::ConstructWithCapacity(int32_t capacity)
{
    if (capacity < 0)
        Managed::Raise<ArgumentOutOfRangeException>("Capacity must be non-negative.");
    // Capacity 0 leaves the buffer null. The other methods treat that as an empty stream, and the
    // first write allocates.
    m_Buffer = capacity > 0 ? Array::NewOf<uint8_t>(capacity) : nullptr;
}

Managed::Ref<Array> MemoryStream::ToArray() const
{
    Managed::Ref<Array> bytes = Array::NewOf<uint8_t>(m_Length);
    // With no bytes written the buffer may be null, so it must not be touched. The result is then
    // an array of length 0, not null.
    if (m_Length > 0)
        std::memcpy(bytes->GetElementAddress(0, 1), m_Buffer->GetElementAddress(0, 1), size_t(m_Length));
    return bytes;
}

void MemoryStream::SetPosition(int64_t position)
{
    // Position may equal the length, which is where appending starts, but not pass it. This keeps
    // the bytes available in ReadBytes from going negative.
    if (position < 0 || position > m_Length)
        Managed::Raise<ArgumentOutOfRangeException>("Position must be within the stream.");
    m_Position = int32_t(position);
}

int32_t MemoryStream::ReadBytes(uint8_t* destination, int32_t count)
{
    const int32_t available = m_Length - m_Position;
    const int32_t read = count < available ? count : available;
    // Covers the end of the stream and also keeps a null buffer from being dereferenced.
    if (read <= 0)
        return 0;
    std::memcpy(destination, m_Buffer->GetElementAddress(m_Position, 1), size_t(read));
    m_Position += read;
    return read;
}

// Overwrites from the current position and extends the stream if needed. count must not be
// negative; Write checks that, and BinaryWriter passes 4 or 2.
void MemoryStream::WriteBytes(const uint8_t* source, int32_t count)
{
    const int64_t end = int64_t(m_Position) + count;
    if (end > INT32_MAX)
        Managed::Raise<IOException>("Stream was too long.");
    const int32_t capacity = m_Buffer ? m_Buffer->GetLength() : 0;
    if (end > capacity)
    {
        // Doubling keeps repeated small writes from copying each time. From capacity 256, a write
        // ending at 260 grows to 512; from an empty buffer, one ending at 1000 grows to exactly
        // 1000.
        int64_t grown = capacity < 256 ? 256 : int64_t(capacity) * 2;
        if (grown < end)
            grown = end;
        // Doubling can pass the largest array length. The limit still holds the write, because end
        // was checked against it above.
        if (grown > INT32_MAX)
            grown = INT32_MAX;
        Managed::Ref<Array> bigger = Array::NewOf<uint8_t>(grown);
        // Just the bytes in use are copied, not the whole old capacity.
        if (m_Length > 0)
            std::memcpy(bigger->GetElementAddress(0, 1), m_Buffer->GetElementAddress(0, 1), size_t(m_Length));
        m_Buffer = bigger;
    }
    if (count > 0)
        std::memcpy(m_Buffer->GetElementAddress(m_Position, 1), source, size_t(count));
    m_Position = int32_t(end);
    // Overwriting in the middle leaves the length alone; it grows when the write ends past it.
    if (m_Position > m_Length)
        m_Length = m_Position;
}

void BinaryReader::ConstructWith(Stream* input)
{
    if (input == nullptr)
        Managed::Raise<ArgumentNullException>("Stream cannot be null.");
    m_Stream = input;
}

// Fills the whole destination or raises. On failure the bytes already taken from the stream are
// not put back.
void BinaryReader::ReadExactly(uint8_t* destination, int32_t count)
{
    if (!m_Stream)
        Managed::Raise<ObjectDisposedException>("Cannot read from a closed reader.");
    int32_t done = 0;
    while (done < count)
    {
        // ReadBytes may return fewer bytes than asked for, so the rest is requested until count is
        // reached.
        const int32_t read = m_Stream->ReadBytes(destination + done, count - done);
        if (read <= 0)
            Managed::Raise<EndOfStreamException>("Unable to read beyond the end of the stream.");
        done += read;
    }
}

int32_t BinaryReader::ReadInt32()
{
    uint8_t b[4];
    ReadExactly(b, 4);
    // Lowest byte first: 78 56 34 12 in hex gives 0x12345678. The casts to uint32_t keep the shift
    // by 24 out of the sign bit of int.
    return int32_t(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24);
}

int16_t BinaryReader::ReadInt16()
{
    uint8_t b[2];
    ReadExactly(b, 2);
    // The bytes FE FF form 0xFFFE, which becomes -2.
    return int16_t(uint16_t(b[0] | b[1] << 8));
}

void BinaryReader::Close()
{
    // Closing the reader closes the stream it was given as well. The cleared pointer makes a
    // second call harmless.
    if (m_Stream)
        m_Stream->Close();
    m_Stream = nullptr;
}

void BinaryWriter::ConstructWith(Stream* output)
{
    if (output == nullptr)
        Managed::Raise<ArgumentNullException>("Stream cannot be null.");
    m_Stream = output;
}

void BinaryWriter::WriteInt32(int32_t value)
{
    const uint32_t v = uint32_t(value);
    // The same byte order as ReadInt32 expects: -2 is written as FE FF FF FF.
    const uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    if (!m_Stream)
        Managed::Raise<ObjectDisposedException>("Cannot write to a closed writer.");
    m_Stream->WriteBytes(b, 4);
}

void BinaryWriter::WriteInt16(int16_t value)
{
    const uint16_t v = uint16_t(value);
    const uint8_t b[2] = {uint8_t(v), uint8_t(v >> 8)};
    if (!m_Stream)
        Managed::Raise<ObjectDisposedException>("Cannot write to a closed writer.");
    m_Stream->WriteBytes(b, 2);
}

void BinaryWriter::Close()
{
    if (m_Stream)
        m_Stream->Close();
    m_Stream = nullptr;
}

Managed::Ref<FileStream> File::OpenRead(String* path)
{
    if (path == nullptr)
        Managed::Raise<ArgumentNullException>("Path cannot be null.");
    const core::string name = path->ToUTF8();
    std::FILE* file = std::fopen(name.c_str(), "rb");
    if (file == nullptr)
    {
        // errno still holds the result of fopen here; a call placed in between could change it.
        if (errno == ENOENT)
            Managed::RaiseFormatted(FileNotFoundException::StaticClass(), "Could not find file \"%s\".", name.c_str());
        Managed::RaiseFormatted(IOException::StaticClass(), "Could not open file \"%s\": %s", name.c_str(), std::strerror(errno));
    }
    Managed::Ref<FileStream> stream = Managed::New<FileStream>();
    // From here the stream owns the file, and its Close is what calls fclose.
    stream->m_File = file;
    return stream;
}

// Creates the file or replaces its contents. The file is truncated on opening, so a failed write
// does not leave the old contents in place.
void File::WriteAllBytes(String* path, Array* bytes)
{
    if (path == nullptr || bytes == nullptr)
        Managed::Raise<ArgumentNullException>(path == nullptr ? "Path cannot be null." : "Bytes cannot be null.");
    const core::string name = path->ToUTF8();
    std::FILE* file = std::fopen(name.c_str(), "wb");
    if (file == nullptr)
        Managed::RaiseFormatted(IOException::StaticClass(), "Could not write file \"%s\": %s", name.c_str(), std::strerror(errno));
    const size_t length = size_t(bytes->GetLength());
    const bool written = length == 0 || std::fwrite(bytes->GetElementAddress(0, 1), 1, length, file) == length;
    // fclose stands first so that it runs even after a failed write. Its own result counts too, as
    // buffered data may reach the disk only then.
    if (std::fclose(file) != 0 || !written)
        Managed::RaiseFormatted(IOException::StaticClass(), "Could not write file \"%s\".", name.c_str());
}
}

using namespace Managed;

// ReadBytes and WriteBytes are not registered: they take raw pointers, and managed callers reach
// them through the checked Read and Write.
VORNA_CLASS_BEGIN(System::IO::Stream, "System.IO", "Stream", Managed::CoreLibrary, kClassPublic | kClassAbstract)
    VORNA_METHOD(Read);
    VORNA_METHOD(Write);
    VORNA_NAMED_METHOD("get_Length", GetLength).Virtual();
    VORNA_NAMED_METHOD("get_Position", GetPosition).Virtual();
    VORNA_METHOD(Close).Virtual();
VORNA_CLASS_END

VORNA_CLASS_BEGIN(System::IO::FileStream, "System.IO", "FileStream", Managed::CoreLibrary, kClassPublic)
VORNA_CLASS_END

VORNA_CLASS_BEGIN(System::IO::MemoryStream, "System.IO", "MemoryStream", Managed::CoreLibrary, kClassPublic)
    VORNA_NAMED_FIELD("_buffer", m_Buffer);
    VORNA_NAMED_FIELD("_length", m_Length);
    VORNA_NAMED_FIELD("_position", m_Position);
    VORNA_CONSTRUCTOR(ConstructWithCapacity);
    VORNA_NAMED_METHOD("set_Position", SetPosition);
    VORNA_METHOD(ToArray);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(System::IO::BinaryReader, "System.IO", "BinaryReader", Managed::CoreLibrary, kClassPublic)
    VORNA_NAMED_FIELD("m_stream", m_Stream);
    VORNA_CONSTRUCTOR(ConstructWith);
    VORNA_METHOD(ReadInt32);
    VORNA_METHOD(ReadInt16);
    VORNA_METHOD(Close);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(System::IO::BinaryWriter, "System.IO", "BinaryWriter", Managed::CoreLibrary, kClassPublic)
    VORNA_NAMED_FIELD("OutStream", m_Stream);
    VORNA_CONSTRUCTOR(ConstructWith);
    VORNA_METHOD(WriteInt32);
    VORNA_METHOD(WriteInt16);
    VORNA_METHOD(Close);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(System::IO::File, "System.IO", "File", Managed::CoreLibrary, kClassPublic | kClassSealed)
    VORNA_METHOD(OpenRead);
    VORNA_METHOD(WriteAllBytes);
VORNA_CLASS_END
