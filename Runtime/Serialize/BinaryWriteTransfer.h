// Writes every field statement in native byte order: fields in order, no implicit padding,
// counts as i32, strings and byte blocks followed by alignment to 4.
#pragma once

#include "Runtime/Serialize/BlockCachedWriter.h"
#include "Runtime/Serialize/PersistentIDMapping.h"
#include "Runtime/Serialize/SerializeTraits.h"
#include "Runtime/Serialize/TransferBase.h"

// Turns each field into bytes at the writer's cursor, choosing the form at compile time from the
// field's type and descending into pairs, containers and classes. The writer needs InitWrite
// before the first field and CompleteWriting after the last, both reached through GetWriter.
class BinaryWriteTransfer : public TransferBase
{
public:
    explicit BinaryWriteTransfer(uint32_t flags) : TransferBase(flags, kMemDefault) {}

    BlockCachedWriter& GetWriter() { return m_Writer; }
    bool IsWriting() const { return true; }
    bool IsWritingPPtr() const { return true; }

    template<class T>
    void TransferRoot(T& object, const char*)
    {
        object.Transfer(*this);
    }

    template<class T>
    void Transfer(T& data, const char* = nullptr, uint32_t = 0)
    {
        if constexpr (PrimitiveField<T>)
        {
            // A bool is one byte, exactly 0 or 1.
            if constexpr (std::is_same_v<T, bool>)
                m_Writer.WriteU8(data ? 1 : 0);
            else
                m_Writer.WriteValue(data);
        }
        else if constexpr (StringField<T>)
        {
            WriteCount(data.size());
            m_Writer.Write(data.data(), data.size());
            m_Writer.Align4();
        }
        else if constexpr (PPtrField<T>)
        {
            // A reference takes 12 bytes in either mode. Without remapping it is the instance ID
            // followed by a zero, which the reader takes back unchanged.
            int32_t fileID = data.GetInstanceID();
            int64_t pathID = 0;
            if (NeedsInstanceIDRemapping())
                MapInstanceIDToFileIdentifier(data.GetInstanceID(), fileID, pathID);
            m_Writer.WriteValue(fileID);
            m_Writer.WriteValue(pathID);
        }
        else if constexpr (BulkSequence<T>)
        {
            WriteCount(data.size());
            m_Writer.Write(data.data(), data.size() * sizeof(typename ContainerTraits<T>::Element));
        }
        else if constexpr (ContainerField<T>)
        {
            WriteCount(data.size());
            for (auto& element : data)
            {
                using Element = typename ContainerTraits<T>::Element;
                // Set elements and map keys are const, while Transfer takes a plain reference
                // because the same signature serves reading. The cast bridges the two; writing a
                // primitive, string or reference only reads from it.
                Transfer(const_cast<Element&>(reinterpret_cast<const Element&>(element)), "data");
            }
        }
        else if constexpr (PairField<T>)
        {
            Transfer(data.first, "first");
            Transfer(data.second, "second");
        }
        else
        {
            data.Transfer(*this);
        }
    }

    void Align() { m_Writer.Align4(); }

    // The size goes out as given and has to equal the one passed to TransferTypelessData, since
    // the reader uses it to find the end of the block.
    void TransferTypelessDataHeader(int32_t& size, const char* = nullptr, uint32_t = 0) { m_Writer.WriteValue(size); }
    void TransferTypelessData(uint32_t size, const void* data)
    {
        if (size > 0 && data != nullptr)
            m_Writer.Write(data, size);
        m_Writer.Align4();
    }

private:
    // Counts are signed 32-bit values and the reader rejects negative ones, so a container must
    // hold fewer than 2^31 elements.
    void WriteCount(size_t count) { m_Writer.WriteValue(static_cast<int32_t>(count)); }

    BlockCachedWriter m_Writer;
};
