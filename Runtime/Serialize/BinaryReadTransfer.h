// Reads every field statement from a byte range in the layout BinaryWriteTransfer produces.
// The swapped kind reads the same bytes and reverses every 2-, 4- and 8-byte value.
// A stored count that cannot fit in the bytes left of the object's range is corruption: it is
// reported once, the field is left empty and the read goes on (reading zeros from then on).
#pragma once

#include "Runtime/Serialize/BlockCachedReader.h"
#include "Runtime/Serialize/PersistentIDMapping.h"
#include "Runtime/Serialize/SerializeTraits.h"
#include "Runtime/Serialize/SwapEndian.h"
#include "Runtime/Serialize/TransferBase.h"

// Derived is the concrete transfer, so an object's own Transfer method is instantiated with that
// type and not with this base. The stored layout carries no names or types: each read just
// continues at the cursor, so fields must be requested in the order they were written. The reader
// has to be bound with InitRead, through GetReader, before the first field.
template<class Derived, bool kSwap>
class BinaryReadTransferBase : public TransferBase
{
public:
    BinaryReadTransferBase(uint32_t flags, MemoryLabel label) : TransferBase(flags, label) {}

    BlockCachedReader& GetReader() { return m_Reader; }
    bool IsReading() const { return true; }
    bool IsReadingPPtr() const { return true; }

    template<class T>
    void TransferRoot(T& object, const char*)
    {
        object.Transfer(Self());
    }

    template<class T>
    void Transfer(T& data, const char* = nullptr, uint32_t = 0)
    {
        if constexpr (PrimitiveField<T>)
        {
            ReadValue(data);
        }
        else if constexpr (StringField<T>)
        {
            int32_t count;
            // A character takes at least one byte, so a count that passes is no larger than the
            // bytes left; this bounds the resize below.
            if (ReadCount(count, 1))
            {
                data.resize(size_t(count));
                if (count > 0)
                    m_Reader.ReadDirect(data.data(), uint64_t(count));
            }
            else
            {
                data.clear();
            }
            // Runs for a rejected count too. A 5-character string takes 4 + 5 bytes plus 3 of
            // padding, 12 in all.
            m_Reader.Align4();
        }
        else if constexpr (PPtrField<T>)
        {
            int32_t fileID;
            int64_t pathID;
            ReadValue(fileID);
            ReadValue(pathID);
            // Without remapping the first number is already the instance ID; the second is still
            // read, to move the cursor past its 8 bytes.
            data.SetInstanceID(NeedsInstanceIDRemapping() ? MapFileIdentifierToInstanceID(fileID, pathID) : fileID);
        }
        else if constexpr (ContainerField<T>)
        {
            using Element = typename ContainerTraits<T>::Element;
            int32_t count;
            const bool valid = ReadCount(count, MinimumStoredSize<Element>());
            if constexpr (BulkSequence<T>)
                PrepareBulkSequenceForRead(data, valid ? size_t(count) : 0, m_MemoryLabel);
            else
                PrepareContainerForRead(data, valid ? size_t(count) : 0, m_MemoryLabel);
            if (!valid)
                return;
            if constexpr (BulkSequence<T>)
            {
                // Elements are packed and no alignment follows them, as in the writer. A class
                // that wants padding after a sequence of small elements calls Align itself.
                m_Reader.ReadDirect(data.data(), uint64_t(count) * sizeof(Element));
                if constexpr (kSwap && sizeof(Element) > 1)
                    for (auto& value : data)
                        SwapEndianInPlace(value);
            }
            else if constexpr (ContainerTraits<T>::kIsSequence)
            {
                // The container already has its final size here, so elements are filled in place.
                for (auto& element : data)
                    Transfer(element, "data");
            }
            else
            {
                for (int32_t i = 0; i < count; ++i)
                {
                    // Keys inside a map or set are const, so each element is read into a local
                    // first and then moved in. The hint at the end makes insertion cheap when the
                    // stored order is the container's own order.
                    Element element{};
                    Transfer(element, "data");
                    data.insert(data.end(), std::move(element));
                }
            }
        }
        else if constexpr (PairField<T>)
        {
            Transfer(data.first, "first");
            Transfer(data.second, "second");
        }
        else
        {
            data.Transfer(Self());
        }
    }

    void Align() { m_Reader.Align4(); }
    void ReadDirect(void* buffer, uint64_t length) { m_Reader.ReadDirect(buffer, length); }

    void TransferTypelessDataHeader(int32_t& size, const char* = nullptr, uint32_t = 0)
    {
        if (!ReadCount(size, 1))
            size = 0;
    }
    // Without a buffer the bytes are skipped.
    void TransferTypelessData(uint32_t size, void* buffer)
    {
        // Both branches advance by the same amount, so the next field is found whether or not the
        // caller wanted the bytes.
        if (buffer != nullptr)
            m_Reader.ReadDirect(buffer, size);
        else
            m_Reader.Skip(size);
        m_Reader.Align4();
    }

private:
    Derived& Self() { return static_cast<Derived&>(*this); }

    template<class T>
    void ReadValue(T& value)
    {
        if constexpr (std::is_same_v<T, bool>)
        {
            // Any non-zero byte becomes true; copying such a byte straight into a bool could give
            // it an invalid representation.
            uint8_t byte;
            m_Reader.ReadU8(byte);
            value = byte != 0;
        }
        else
        {
            m_Reader.Read(value);
            if constexpr (kSwap)
                SwapEndianInPlace(value);
        }
    }

    // Dividing the bytes left avoids the overflow a multiplication could have. With 10 bytes left
    // and elements of at least 4, the limit is 2, so a count of 3 is rejected. A minimum of 0
    // leaves only the test for negative counts.
    bool ReadCount(int32_t& count, uint64_t minimumElementSize)
    {
        ReadValue(count);
        if (count < 0 || (minimumElementSize > 0 && uint64_t(count) > m_Reader.GetBytesLeft() / minimumElementSize))
        {
            m_Reader.ReportCorruption();
            count = 0;
            return false;
        }
        return true;
    }

protected:
    BlockCachedReader m_Reader;
};

class BinaryReadTransfer : public BinaryReadTransferBase<BinaryReadTransfer, false>
{
public:
    BinaryReadTransfer(uint32_t flags, MemoryLabel label) : BinaryReadTransferBase(flags, label) {}
};

class SwappedBinaryReadTransfer : public BinaryReadTransferBase<SwappedBinaryReadTransfer, true>
{
public:
    // The template argument is what makes the values swap; the added flag records the same fact in
    // TransferBase.
    SwappedBinaryReadTransfer(uint32_t flags, MemoryLabel label) : BinaryReadTransferBase(flags | kTransferSwapEndian, label) {}
};
