// System.IO as far as the game needs it: a file stream opened for reading, a growable memory
// stream, a little-endian binary reader and writer over any stream, and the file helpers that
// open a file for reading and write a whole byte array. Failures raise the IO exceptions.
#pragma once

#include <cstdint>
#include <cstdio>

#include "Platform/ManagedRuntime/ManagedObject.h"

namespace System
{
class Array;
class String;
}

namespace System::IO
{
class Stream : public Object
{
    VORNA_CLASS(Stream, Object)
public:
    // Reads up to count bytes into buffer from offset; answers the number read (0 at the end).
    int32_t Read(Array* buffer, int32_t offset, int32_t count);
    void Write(Array* buffer, int32_t offset, int32_t count);
    virtual int64_t GetLength() { return 0; }
    virtual int64_t GetPosition() { return 0; }
    virtual void Close() {}

    // The unchecked byte paths the public members and the binary reader and writer share.
    virtual int32_t ReadBytes(uint8_t* destination, int32_t count);
    virtual void WriteBytes(const uint8_t* source, int32_t count);
};

class FileStream : public Stream
{
    VORNA_CLASS(FileStream, Stream)
public:
    ~FileStream() override { Close(); }

    int64_t GetLength() override;
    int64_t GetPosition() override;
    void Close() override;
    int32_t ReadBytes(uint8_t* destination, int32_t count) override;

private:
    friend class File;
    std::FILE* m_File = nullptr;
};

class MemoryStream : public Stream
{
    VORNA_CLASS(MemoryStream, Stream)
public:
    // An empty stream whose buffer already holds capacity bytes; a negative one raises
    // ArgumentOutOfRangeException.
    void ConstructWithCapacity(int32_t capacity);
    int64_t GetLength() override { return m_Length; }
    int64_t GetPosition() override { return m_Position; }
    // Within 0 … length; other values raise ArgumentOutOfRangeException.
    void SetPosition(int64_t position);
    // A new array holding the bytes written.
    Managed::Ref<Array> ToArray() const;
    int32_t ReadBytes(uint8_t* destination, int32_t count) override;
    void WriteBytes(const uint8_t* source, int32_t count) override;

private:
    Managed::Ref<Array> m_Buffer;
    int32_t m_Length;
    int32_t m_Position;
};

class BinaryReader : public Object
{
    VORNA_CLASS(BinaryReader, Object)
public:
    // A null stream raises ArgumentNullException.
    void ConstructWith(Stream* input);
    // A stream that ends inside the value raises EndOfStreamException.
    int32_t ReadInt32();
    int16_t ReadInt16();
    // Closes the stream too.
    void Close();

private:
    void ReadExactly(uint8_t* destination, int32_t count);
    Managed::Ref<Stream> m_Stream;
};

class BinaryWriter : public Object
{
    VORNA_CLASS(BinaryWriter, Object)
public:
    void ConstructWith(Stream* output);
    void WriteInt32(int32_t value);
    void WriteInt16(int16_t value);
    void Close();

private:
    Managed::Ref<Stream> m_Stream;
};

class File : public Object
{
    VORNA_CLASS(File, Object)
public:
    // A missing file raises FileNotFoundException; one that cannot be opened, IOException.
    static Managed::Ref<FileStream> OpenRead(String* path);
    // Replaces an existing file; a failed write raises IOException.
    static void WriteAllBytes(String* path, Array* bytes);
};
}
