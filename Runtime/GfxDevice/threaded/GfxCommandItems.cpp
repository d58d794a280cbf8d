/*
 * Carries the variable-length items of a render command, bulk data and strings, through the
 * command stream. The measure adds up the items before the writer stores them, to find the longest
 * stretch that must fit unpublished, and the reader takes them back in the same order. All three
 * choose between address, pieces and one block by the same tests, so a change to one side must be
 * made in the others.
 */
#include "Runtime/GfxDevice/threaded/GfxCommandItems.h"

uint32_t GfxCommandChunkSize(const CommandStreamBuffer& stream)
{
    if (stream.GetMode() != CommandStreamBuffer::kModeThreaded)
        return kGfxCommandChunkSize;
    // A piece and its marker stay within half the ring.
    const uint32_t limit = stream.GetChunkLimit() > 16 ? (stream.GetChunkLimit() - 8) & ~3u : 4;
    return limit < kGfxCommandChunkSize ? limit : kGfxCommandChunkSize;
}

uint8_t* GfxCommandWriter::Reserve(uint32_t size)
{
    const uint32_t rounded = GfxCommandRoundUp4(size);
    uint8_t* target = static_cast<uint8_t*>(m_Stream.GetWritePointer(rounded, 0));
    if (target == nullptr)
        return nullptr;
    m_LastStore = static_cast<uint32_t>(target - static_cast<uint8_t*>(m_Stream.GetBuffer()));
    GfxCommandZeroPadding(target, size, rounded);
    return target;
}

void GfxCommandWriter::Data(const void*& source, uint32_t size, bool byPointer)
{
    if (byPointer)
        Wide(source);
    else if (GfxCommandDataIsChunked(m_Stream, size))
        m_Stream.WriteData(source, size, 4, GfxCommandChunkSize(m_Stream));
    else
    {
        // Lets the reader consume the items before the block, so the block needs room only for
        // itself; the measure ends its stretch at the same point.
        m_Stream.PublishWrites();
        Store(source, size, 4);
    }
}

void GfxCommandWriter::Chunked(const void*& source, uint32_t size)
{
    m_Stream.WriteData(source, size, 4, GfxCommandChunkSize(m_Stream));
}

void GfxCommandWriter::String(const char*& text)
{
    const char* value = text != nullptr ? text : "";
    // The length counts the terminator: "abc" sends 4, and null sends 1 and is read back as an
    // empty string.
    const uint32_t length = static_cast<uint32_t>(std::strlen(value)) + 1;
    Word(length);
    Store(value, length, 4);
}

int32_t GfxCommandReader::ReadIdAfterRingRestart()
{
    m_Stream->RestartReadsAtRingStart();
    int32_t id = 0;
    Word(id);
    return id;
}

uint8_t* GfxCommandReader::NextScratch(uint32_t size)
{
    // The buffers are used in turn, so a pointer handed out holds only until
    // kGfxCommandScratchCount further calls.
    dynamic_array<uint8_t>& scratch = m_Scratch[m_ScratchIndex % kGfxCommandScratchCount];
    ++m_ScratchIndex;
    scratch.resize_uninitialized(size > 0 ? size : 1);
    return scratch.data();
}

void GfxCommandReader::Data(const void*& destination, uint32_t size, bool byPointer)
{
    if (byPointer)
        Wide(destination);
    else if (GfxCommandDataIsChunked(*m_Stream, size))
        Chunked(destination, size);
    else
    {
        // What this command read so far was copied out: the writer may reuse it.
        m_Stream->PublishReads();
        destination = Reserve(size, 4);
    }
}

void GfxCommandReader::Chunked(const void*& destination, uint32_t size)
{
    uint8_t* target = NextScratch(size);
    if (m_Failed || !m_Stream->ReadData(target, size, 4, GfxCommandChunkSize(*m_Stream)))
    {
        m_Failed = true;
        destination = nullptr;
        return;
    }
    destination = target;
}

void GfxCommandReader::String(const char*& text)
{
    uint32_t length = 0;
    Word(length);
    const char* value = static_cast<const char*>(Reserve(length, 4));
    // A length that does not end in the terminator it counts is not a string.
    text = (value != nullptr && length > 0 && value[length - 1] == '\0') ? value : "";
    if (value != nullptr && text != value)
        m_Failed = true;
}

// Called where the writer publishes: bytes before and after that point need not be free together.
void GfxCommandMeasure::EndStretch()
{
    if (m_Stretch > m_Longest)
        m_Longest = m_Stretch;
    m_Stretch = 0;
}

void GfxCommandMeasure::Data(const void*& source, uint32_t size, bool byPointer)
{
    if (byPointer)
        Wide(source);
    else if (GfxCommandDataIsChunked(m_Stream, size))
        Chunked(source, size);
    else
    {
        EndStretch();
        Add(size, 4);
    }
}

void GfxCommandMeasure::Chunked(const void*&, uint32_t size)
{
    Add(4, 4);
    if (size == 0)
        return;
    EndStretch();
    // Each piece is published with its marker.
    const uint32_t chunk = GfxCommandChunkSize(m_Stream);
    // Only the first piece counts, as no later one is larger: with pieces of 1000, 2500 bytes add
    // 1004.
    Add((size < chunk ? size : chunk) + 4, 4);
    EndStretch();
}

void GfxCommandMeasure::String(const char*& text)
{
    Add(4, 4);
    Add(static_cast<uint32_t>(std::strlen(text != nullptr ? text : "")) + 1, 4);
}
