// The items a render command is made of, as the three sides see them: the writer copies them into
// the stream, the reader takes them out (in place where it can), and the measure adds up what a
// command needs before the writer commits to it. A payload is described once, as one function that
// calls these items on any of the three (GfxCommandPayloads.h), so the sides cannot disagree.
//
// Items: Word, a value of at most 4 bytes in a 4-byte slot; Wide, an 8-byte value (pointer or
// 64-bit integer) at 8 alignment; Block, a fixed block copied on both sides; InPlace, a fixed block
// the reader uses where it lies; Inline, bytes of a bounded size the reader uses in place; Data,
// bulk data by pointer, chunked or inline (the writer's choice, recomputed by the reader); Chunked,
// bulk data always chunked; String, a length with terminator and the characters.
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "Runtime/GfxDevice/threaded/GfxCommand.h"
#include "Runtime/Threads/CommandStreamBuffer.h"
#include "Runtime/Utilities/dynamic_array.h"

enum : uint32_t
{
    kGfxCommandChunkSize = 4096,
    // Chunked pieces a single command can read at once (the dynamic-VBO chunk has two).
    kGfxCommandScratchCount = 2,
};

// The piece size of chunked data: 4096 bytes, less in a ring too small for a piece and its marker
// to stay within half of it.
uint32_t GfxCommandChunkSize(const CommandStreamBuffer& stream);

constexpr uint32_t GfxCommandRoundUp4(uint32_t size) { return (size + 3u) & ~3u; }

// Bulk data go chunked when they are longer than half a threaded ring; a recording (growable) or
// a replayed (external) stream keeps them inline, so a display list holds its bytes.
inline bool GfxCommandDataIsChunked(const CommandStreamBuffer& stream, uint32_t size)
{
    return stream.GetMode() == CommandStreamBuffer::kModeThreaded && size > stream.GetChunkLimit();
}

// A word item's 4-byte slot: the value's bytes, a bool as 0 or 1; and the value back from it.
template <class T>
__attribute__((always_inline)) inline uint32_t GfxCommandWordSlot(const T& value)
{
    static_assert(sizeof(T) <= 4 && std::is_trivially_copyable_v<T>, "a word item holds at most 4 bytes");
    uint32_t slot = 0;
    if constexpr (std::is_same_v<T, bool>)
        slot = value ? 1u : 0u;
    else
        std::memcpy(&slot, &value, sizeof(T));
    return slot;
}
template <class T>
__attribute__((always_inline)) inline void GfxCommandWordValue(uint32_t slot, T& value)
{
    static_assert(sizeof(T) <= 4 && std::is_trivially_copyable_v<T>, "a word item holds at most 4 bytes");
    if constexpr (std::is_same_v<T, bool>)
        value = slot != 0;
    else
        std::memcpy(&value, &slot, sizeof(T));
}

// The up to 3 bytes after `size` up to `rounded`, as one word store (the item's bytes are written
// over its start after): no call for a padding of variable length.
__attribute__((always_inline)) inline void GfxCommandZeroPadding(uint8_t* target, uint32_t size, uint32_t rounded)
{
    if (rounded == size)
        return;
    const uint32_t zero = 0;
    std::memcpy(target + rounded - 4, &zero, 4);
}

class GfxCommandWriter
{
public:
    static constexpr bool kReads = false;
    explicit GfxCommandWriter(CommandStreamBuffer& stream) : m_Stream(stream) {}
    CommandStreamBuffer& GetStream() { return m_Stream; }

    template <class T>
    void Word(const T& value)
    {
        const uint32_t slot = GfxCommandWordSlot(value);
        Store(&slot, 4, 4);
    }
    template <class T>
    void Wide(const T& value)
    {
        static_assert(sizeof(T) <= 8 && std::is_trivially_copyable_v<T>, "a wide item holds at most 8 bytes");
        uint64_t slot = 0;
        std::memcpy(&slot, &value, sizeof(T));
        Store(&slot, 8, 8);
    }
    void Block(const void* source, uint32_t size, uint32_t alignment) { Store(source, size, alignment); }
    void InPlace(const void*& source, uint32_t size, uint32_t alignment) { Store(source, size, alignment); }
    void Inline(const void*& source, uint32_t size) { Store(source, size, 4); }
    // Room for `size` bytes of an inline item the caller fills (its padding already zeroed).
    uint8_t* Reserve(uint32_t size);
    // Room for a fixed block of `size` bytes (a multiple of 4) the caller fills, placed as Block
    // places it: the caller writes its parts in place instead of gathering them first.
    uint8_t* ReserveBlock(uint32_t size, uint32_t alignment)
    {
        uint8_t* target = static_cast<uint8_t*>(m_Stream.GetWritePointer(size, alignment > 4 ? alignment : 0));
        if (target != nullptr)
            m_LastStore = static_cast<uint32_t>(target - static_cast<uint8_t*>(m_Stream.GetBuffer()));
        return target;
    }
    void Data(const void*& source, uint32_t size, bool byPointer);
    void Chunked(const void*& source, uint32_t size);
    void String(const char*& text);
    // Where the last item began, from the start of the stream's buffer (for a recording, whose
    // bytes do not wrap).
    void Mark(uint32_t& where) const { where = m_LastStore; }

private:
    // Inline, so that a word or a fixed block is a store or two into the stream.
    void Store(const void* source, uint32_t size, uint32_t alignment)
    {
        const uint32_t rounded = GfxCommandRoundUp4(size);
        uint8_t* target = static_cast<uint8_t*>(m_Stream.GetWritePointer(rounded, alignment > 4 ? alignment : 0));
        if (target == nullptr)
            return;
        m_LastStore = static_cast<uint32_t>(target - static_cast<uint8_t*>(m_Stream.GetBuffer()));
        GfxCommandZeroPadding(target, size, rounded);
        if (size > 0)
            std::memcpy(target, source, size);
    }

    CommandStreamBuffer& m_Stream;
    uint32_t m_LastStore = 0;
};

// A writer of a command whose items are all words and blocks of 4-byte alignment, into room the
// caller reserved for all of them at once (gfxcommand::FixedBytes): the items land where the
// writer would have placed them one by one, without a position check each.
class GfxCommandPlacer
{
public:
    static constexpr bool kReads = false;
    explicit GfxCommandPlacer(uint8_t* target) : m_At(target) {}

    template <class T>
    __attribute__((always_inline)) void Word(const T& value)
    {
        const uint32_t slot = GfxCommandWordSlot(value);
        std::memcpy(m_At, &slot, 4);
        m_At += 4;
    }
    __attribute__((always_inline)) void Block(const void* source, uint32_t size, uint32_t)
    {
        const uint32_t rounded = GfxCommandRoundUp4(size);
        GfxCommandZeroPadding(m_At, size, rounded);
        std::memcpy(m_At, source, size);
        m_At += rounded;
    }

private:
    uint8_t* m_At;
};

// The reader's side of GfxCommandPlacer: the items taken from bytes the caller read at once.
class GfxCommandTaker
{
public:
    static constexpr bool kReads = true;
    explicit GfxCommandTaker(const uint8_t* source) : m_At(source) {}

    template <class T>
    __attribute__((always_inline)) void Word(T& value)
    {
        uint32_t slot = 0;
        std::memcpy(&slot, m_At, 4);
        GfxCommandWordValue(slot, value);
        m_At += 4;
    }
    __attribute__((always_inline)) void Block(void* destination, uint32_t size, uint32_t)
    {
        std::memcpy(destination, m_At, size);
        m_At += GfxCommandRoundUp4(size);
    }

private:
    const uint8_t* m_At;
};

class GfxCommandReader
{
public:
    static constexpr bool kReads = true;
    explicit GfxCommandReader(CommandStreamBuffer& stream) : m_Stream(&stream) {}
    CommandStreamBuffer& GetStream() { return *m_Stream; }
    void SetStream(CommandStreamBuffer& stream) { m_Stream = &stream; }
    // Set when an item could not be read (a replayed list that ends early); the command is then
    // not executed.
    bool Failed() const { return m_Failed; }
    void BeginCommand()
    {
        m_Failed = false;
        m_ScratchIndex = 0;
    }
    // The next command's id. Everything earlier commands read is released: published at once when
    // no more data are published (the writer may be waiting for the room), else by a reader that
    // has to wait inside the command. Inline: it starts every command the render thread runs.
    __attribute__((always_inline)) int32_t ReadCommandId()
    {
        BeginCommand();
        m_Stream->MarkReadsReleased();
        if (m_Stream->GetMode() == CommandStreamBuffer::kModeThreaded && !m_Stream->HasPublishedData())
            m_Stream->PublishReads();
        int32_t id = 0;
        Word(id);
        if (id == kGfxCommandRingRestartMark && m_Stream->GetMode() == CommandStreamBuffer::kModeThreaded)
            [[unlikely]] id = ReadIdAfterRingRestart();
        return m_Failed ? 0 : id;
    }
    // After a command: publishes what was read when the command asks for it (flags of the command
    // table) and after every kPublishInterval commands of a threaded stream. Inline: it ends every
    // command the render thread runs.
    __attribute__((always_inline)) void EndCommand(uint32_t flags)
    {
        if (m_Stream->GetMode() != CommandStreamBuffer::kModeThreaded)
            return;
        if ((flags & kGfxCommandPublishRead) != 0)
            m_Stream->PublishReads();
        if (++m_CommandsSincePublish >= kPublishInterval)
        {
            m_Stream->PublishReads();
            m_CommandsSincePublish = 0;
        }
    }

    enum : uint32_t
    {
        kPublishInterval = 128,
    };

    // The items always inline: the command switch is too large for the compiler to inline them
    // on its own, and each item is a few instructions.
    template <class T>
    __attribute__((always_inline)) void Word(T& value)
    {
        uint32_t slot = 0;
        Load(&slot, 4, 4);
        GfxCommandWordValue(slot, value);
    }
    template <class T>
    __attribute__((always_inline)) void Wide(T& value)
    {
        static_assert(sizeof(T) <= 8 && std::is_trivially_copyable_v<T>, "a wide item holds at most 8 bytes");
        uint64_t slot = 0;
        Load(&slot, 8, 8);
        std::memcpy(&value, &slot, sizeof(T));
    }
    __attribute__((always_inline)) void Block(void* destination, uint32_t size, uint32_t alignment) { Load(destination, size, alignment); }
    // The next `size` bytes when they are already published (a command of fixed size read at
    // once, GfxCommandTaker), else null and nothing read.
    __attribute__((always_inline)) const uint8_t* TakeWithinLimit(uint32_t size)
    {
        return static_cast<const uint8_t*>(m_Stream->GetReadPointerWithinLimit(size));
    }
    __attribute__((always_inline)) void InPlace(const void*& source, uint32_t size, uint32_t alignment) { source = Reserve(size, alignment); }
    __attribute__((always_inline)) void Inline(const void*& source, uint32_t size) { source = Reserve(size, 4); }
    void Mark(uint32_t&) const {}
    void Data(const void*& destination, uint32_t size, bool byPointer);
    void Chunked(const void*& destination, uint32_t size);
    void String(const char*& text);

private:
    // Inline, so that a word or a fixed block is a load or two from the stream.
    __attribute__((always_inline)) const void* Reserve(uint32_t size, uint32_t alignment)
    {
        if (m_Failed)
            return nullptr;
        const void* source = m_Stream->GetReadPointer(GfxCommandRoundUp4(size), alignment > 4 ? alignment : 0);
        if (source == nullptr)
            m_Failed = true;
        return source;
    }
    __attribute__((always_inline)) void Load(void* destination, uint32_t size, uint32_t alignment)
    {
        const void* source = Reserve(size, alignment);
        if (source != nullptr)
            std::memcpy(destination, source, size);
        else
            std::memset(destination, 0, size);
    }
    uint8_t* NextScratch(uint32_t size);
    // At the writer's restart mark: the ring again from its start, and the command there.
    int32_t ReadIdAfterRingRestart();

    CommandStreamBuffer* m_Stream;
    bool m_Failed = false;
    uint32_t m_CommandsSincePublish = 0;
    uint32_t m_ScratchIndex = 0;
    dynamic_array<uint8_t> m_Scratch[kGfxCommandScratchCount] = {dynamic_array<uint8_t>(kMemGfxThread),
                                                                  dynamic_array<uint8_t>(kMemGfxThread)};
};

// What a command needs of the ring: the longest stretch of items the writer must place while the
// reader holds the start of the command (publication inside bulk data ends a stretch). A command
// whose stretch exceeds half the ring could wait for room that never frees, so it is refused.
class GfxCommandMeasure
{
public:
    static constexpr bool kReads = false;
    explicit GfxCommandMeasure(const CommandStreamBuffer& stream) : m_Stream(stream) {}
    uint32_t GetLongestStretch() const { return m_Longest > m_Stretch ? m_Longest : m_Stretch; }

    template <class T>
    void Word(const T&) { Add(4, 4); }
    template <class T>
    void Wide(const T&) { Add(8, 8); }
    void Block(const void*, uint32_t size, uint32_t alignment) { Add(size, alignment); }
    void InPlace(const void*&, uint32_t size, uint32_t alignment) { Add(size, alignment); }
    void Inline(const void*&, uint32_t size) { Add(size, 4); }
    void Mark(uint32_t&) const {}
    void Data(const void*&, uint32_t size, bool byPointer);
    void Chunked(const void*&, uint32_t size);
    void String(const char*& text);

private:
    // An item may start 4 bytes later than the last one ended (padding).
    void Add(uint32_t size, uint32_t alignment) { m_Stretch += GfxCommandRoundUp4(size) + (alignment > 4 ? 4u : 0u); }
    void EndStretch();

    const CommandStreamBuffer& m_Stream;
    uint32_t m_Stretch = 4;
    uint32_t m_Longest = 0;
};
