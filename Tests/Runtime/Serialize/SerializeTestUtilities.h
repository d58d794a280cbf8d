// Helpers of the serialization tests: a log recorder, a block source with small blocks,
// and one-call write/read of a plain struct through each binary transfer kind.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/SwapEndian.h"
#include "Runtime/Utilities/Logging.h"

// Records log messages from construction to destruction. The registration holds this object's
// address, so a recorder has to stay where it was made.
class LogRecorder
{
public:
    LogRecorder() { RegisterLogMessageCallback(&Record, this); }
    ~LogRecorder() { UnregisterLogMessageCallback(&Record, this); }
    const std::vector<std::string>& Messages() const { return m_Messages; }
    // Counts messages that contain the text, not occurrences: a message that holds it twice still
    // counts once.
    int Count(const std::string& text) const
    {
        int count = 0;
        for (const std::string& message : m_Messages)
            count += message.find(text) != std::string::npos ? 1 : 0;
        return count;
    }

private:
    // Static, because the callback is a plain function pointer. The object comes back through the
    // self pointer given at registration, and the const is cast away to append to its list.
    static void Record(const void* self, const char* message, const char*, LogType, bool)
    {
        static_cast<LogRecorder*>(const_cast<void*>(self))->m_Messages.push_back(message);
    }
    std::vector<std::string> m_Messages;
};

inline const char* kMemoryStreamCorrupted =
    "The file 'MemoryStream' is corrupted! Remove it and launch vorna again!\n[Position out of bounds!]";

// A block source over bytes with any block size, counting uncached reads.
class SmallBlockSource : public CacheReaderBase
{
public:
    SmallBlockSource(const std::vector<uint8_t>& bytes, uint64_t blockSize) : m_Bytes(bytes), m_BlockSize(blockSize) {}
    bool ReadUncached(void* destination, uint64_t position, uint64_t size) override
    {
        // Only direct reads are counted here, and block access is counted in LockBlock, so a test
        // can tell which of the two ways a reader took.
        ++uncachedReads;
        uncachedBytes += size;
        std::memcpy(destination, m_Bytes.data() + position, size);
        return true;
    }
    void LockBlock(int32_t block, uint8_t** begin, uint8_t** end) override
    {
        ++locks;
        lockedBlock = block;
        // Both ends are clamped to the data. With 10 bytes and blocks of 4, block 2 covers 8 to 10
        // and block 3 is empty at 10; without the clamp the subtraction for the end would wrap
        // around.
        const uint64_t start = std::min<uint64_t>(uint64_t(block) * m_BlockSize, m_Bytes.size());
        *begin = m_Bytes.data() + start;
        *end = *begin + std::min<uint64_t>(m_BlockSize, m_Bytes.size() - start);
    }
    // The bytes stay in memory all the time, so there is nothing to give back. The locks count is
    // a total and does not go down here.
    void UnlockBlock(int32_t) override {}
    uint64_t GetBlockSize() const override { return m_BlockSize; }
    const char* GetSourceName() const override { return "small"; }
    uint64_t GetTotalLength() const override { return m_Bytes.size(); }

    int uncachedReads = 0;
    uint64_t uncachedBytes = 0;
    int locks = 0;
    int32_t lockedBlock = -1;

private:
    std::vector<uint8_t> m_Bytes;
    uint64_t m_BlockSize;
};

// Takes the object by non-const reference although it only writes, because the same Transfer
// method also serves the reading kinds.
template<class T>
dynamic_array<uint8_t> WriteToBuffer(T& data, uint32_t flags = 0)
{
    dynamic_array<uint8_t> buffer(kMemTempAlloc);
    MemoryCacheWriter sink(buffer);
    BinaryWriteTransfer transfer(flags);
    transfer.GetWriter().InitWrite(sink);
    transfer.TransferRoot(data, "Test");
    transfer.GetWriter().CompleteWriting();
    return buffer;
}

// Reads with the native or swapped kind; answers the end position.
template<class Transfer, class T>
uint64_t ReadFromBytes(T& data, const uint8_t* bytes, uint64_t size, uint32_t flags = 0, uint64_t rangeLength = ~uint64_t(0))
{
    MemoryCacheReader source(bytes, size);
    Transfer transfer(flags, kMemTempAlloc);
    // All bits set means that the range is as long as the bytes. Another value lets a test
    // announce a range that is longer or shorter than what the source holds.
    transfer.GetReader().InitRead(source, 0, rangeLength == ~uint64_t(0) ? size : rangeLength);
    transfer.TransferRoot(data, "Test");
    return transfer.GetReader().End();
}

inline std::vector<uint8_t> ToVector(const dynamic_array<uint8_t>& buffer)
{
    return std::vector<uint8_t>(buffer.begin(), buffer.end());
}

// The same field list with every multi-byte value reversed as it is written: what a machine of
// the other byte order would have produced.
class ReversingWriter
{
public:
    template<class T>
    static std::vector<uint8_t> Write(T& data)
    {
        dynamic_array<uint8_t> buffer(kMemTempAlloc);
        MemoryCacheWriter sink(buffer);
        ReversingTransfer transfer;
        transfer.GetWriter().InitWrite(sink);
        transfer.TransferRoot(data, "Test");
        transfer.GetWriter().CompleteWriting();
        return ToVector(buffer);
    }

private:
    class ReversingTransfer : public BinaryWriteTransfer
    {
    public:
        ReversingTransfer() : BinaryWriteTransfer(0) {}
        template<class T>
        void TransferRoot(T& object, const char*)
        {
            // Passing itself as a ReversingTransfer makes the object's field calls pick the
            // Transfer below, which hides the base class's. Calls that are not redefined here,
            // such as Align, still go to the base.
            object.Transfer(*this);
        }
        template<class T>
        void Transfer(T& data, const char* name = nullptr, uint32_t flags = 0)
        {
            if constexpr (PrimitiveField<T>)
            {
                // Swaps a copy, so the caller's object stays as it was. On a little-endian machine
                // the int32 value 1 is stored as 0, 0, 0, 1.
                T swapped = SwapEndianBytes(data);
                BinaryWriteTransfer::Transfer(swapped, name, flags);
            }
            else if constexpr (StringField<T>)
            {
                // Only the length is reversed, as characters are single bytes. The string hello
                // gives 0, 0, 0, 5, its five characters and three bytes of padding.
                int32_t count = SwapEndianBytes(int32_t(data.size()));
                GetWriter().WriteValue(count);
                GetWriter().Write(data.data(), data.size());
                GetWriter().Align4();
            }
            else if constexpr (PPtrField<T>)
            {
                GetWriter().WriteValue(SwapEndianBytes(data.GetInstanceID()));
                // Zero looks the same in either byte order, so this half needs no swap.
                GetWriter().WriteValue(int64_t(0));
            }
            else if constexpr (ContainerField<T>)
            {
                GetWriter().WriteValue(SwapEndianBytes(int32_t(data.size())));
                using Element = typename ContainerTraits<T>::Element;
                // Each element goes back through Transfer, so nested strings, pairs and lists are
                // reversed at every depth. The cast drops const, which a map has on the keys of
                // its pairs.
                for (auto& element : data)
                    Transfer(const_cast<Element&>(reinterpret_cast<const Element&>(element)), "data");
            }
            else if constexpr (PairField<T>)
            {
                Transfer(data.first, "first");
                Transfer(data.second, "second");
            }
            else
            {
                // Nested structs list their fields to this same transfer, down to the primitives.
                data.Transfer(*this);
            }
        }
    };
};
