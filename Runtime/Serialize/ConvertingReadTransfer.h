// Reads an object through the type tree its data was stored with: every field statement is
// found by name among the stored nodes and read from the position the stored tree gives it;
// fields no longer stored keep their values, renamed fields are found through the rename
// table, primitives stored with another type go through a registered converter.
#pragma once

#include "Runtime/Serialize/BlockCachedReader.h"
#include "Runtime/Serialize/PersistentIDMapping.h"
#include "Runtime/Serialize/SerializeTraits.h"
#include "Runtime/Serialize/SwapEndian.h"
#include "Runtime/Serialize/TransferBase.h"
#include "Runtime/Serialize/TypeTree.h"

class ConvertingReadTransfer;
// Reads the current frame's stored value and writes it to the destination in the requested type.
using ConversionFunction = bool (*)(void* destination, ConvertingReadTransfer& transfer);

class ConvertingReadTransfer : public TransferBase
{
public:
    enum : int32_t
    {
        kNotFound = 0,
        kMatchesType = 1,
        kFastPathMatchesType = 2,
        kNeedsConversion = -1,
    };

    ConvertingReadTransfer();

    // Binds to the stored tree and the object's byte range; the reader is bound separately.
    void SetupReadTypeTree(const TypeTreeIterator& storedRoot, uint64_t start, uint64_t size, uint32_t flags, MemoryLabel label);
    BlockCachedReader& GetReader() { return m_Reader; }

    bool IsReading() const { return true; }
    bool IsReadingPPtr() const { return true; }

    int32_t BeginTransfer(const char* name, const char* typeName, ConversionFunction* converter, bool composite);
    void EndTransfer();
    // 1 when the array is stored; the count is then read (it keeps its value when "size" is absent).
    int32_t BeginArrayTransfer(const char* name, const char* typeName, int32_t& count);
    void EndArrayTransfer();
    // The count of the array just begun, or 0 when it is negative or the rest of the range cannot
    // hold that many elements (corruption, reported once). For classes that read an array
    // themselves.
    size_t CheckedCount(int32_t count, uint64_t minimumElementSize);

    void SetVersion(int32_t version);
    bool IsCurrentVersion() const;
    bool IsOldVersion(int32_t version) const;
    bool IsVersionSmallerOrEqual(int32_t version) const;
    void SetFrameTypeName(const char* typeName);
    bool DidReadLastField() const { return m_DidReadLastField; }

    // The stored node and data position of the innermost open field statement.
    TypeTreeIterator GetActiveStoredNode() const { return m_Frames.back().node; }
    uint64_t GetActiveDataPosition() const { return uint64_t(m_Frames.back().dataPosition); }

    // A positioned read at the current frame's data position, byte-reversed with kTransferSwapEndian.
    template<class T>
    void ReadStoredValue(T& value)
    {
        m_Reader.ReadAt(GetActiveDataPosition(), value);
        if (ConvertEndianess())
            SwapEndianInPlace(value);
    }

    template<class T>
    void TransferRoot(T& object, const char* className)
    {
        BeginTransfer("Base", className, nullptr, true);
        object.Transfer(*this);
        EndTransfer();
    }

    template<class T>
    void Transfer(T& data, const char* name, uint32_t = 0)
    {
        if constexpr (PrimitiveField<T>)
        {
            ConversionFunction converter = nullptr;
            const int32_t result = BeginTransfer(name, PrimitiveTypeName<T>(), &converter, false);
            if (result == kNotFound)
                return;
            ReadPrimitive(data, result, converter);
            EndTransfer();
        }
        else if constexpr (StringField<T>)
        {
            if (BeginTransfer(name, "string", nullptr, true) == kNotFound)
                return;
            int32_t count = int32_t(data.size());
            if (BeginArrayTransfer("Array", "Array", count))
            {
                data.resize(CheckedCount(count, 1));
                ReadPrimitiveElements(data.data(), int32_t(data.size()));
                EndArrayTransfer();
            }
            EndTransfer();
        }
        else if constexpr (PPtrField<T>)
        {
            if (BeginTransfer(name, PPtrTypeName<T>(), nullptr, true) == kNotFound)
                return;
            int32_t fileID = 0;
            int64_t pathID = 0;
            Transfer(fileID, "m_FileID");
            Transfer(pathID, "m_PathID");
            data.SetInstanceID(NeedsInstanceIDRemapping() ? MapFileIdentifierToInstanceID(fileID, pathID) : fileID);
            EndTransfer();
        }
        else if constexpr (ContainerField<T>)
        {
            if (BeginTransfer(name, ContainerTraits<T>::TypeName(), nullptr, true) == kNotFound)
                return;
            using Element = typename ContainerTraits<T>::Element;
            int32_t count = int32_t(data.size());
            if (BeginArrayTransfer("Array", "Array", count))
            {
                const size_t checked = CheckedCount(count, MinimumStoredSize<Element>());
                PrepareContainerForRead(data, checked, m_MemoryLabel);
                if constexpr (ContainerTraits<T>::kIsSequence && PrimitiveField<Element> && !std::is_same_v<Element, bool>)
                {
                    ReadPrimitiveElements(data.data(), int32_t(checked));
                }
                else if constexpr (ContainerTraits<T>::kIsSequence)
                {
                    for (auto& element : data)
                        Transfer(element, "data");
                }
                else
                {
                    for (size_t i = 0; i < checked; ++i)
                    {
                        Element element{};
                        Transfer(element, "data");
                        data.insert(data.end(), std::move(element));
                    }
                }
                EndArrayTransfer();
            }
            EndTransfer();
        }
        else if constexpr (PairField<T>)
        {
            if (BeginTransfer(name, "pair", nullptr, true) == kNotFound)
                return;
            Transfer(data.first, "first");
            Transfer(data.second, "second");
            EndTransfer();
        }
        else
        {
            if (BeginTransfer(name, T::GetTypeString(), nullptr, true) == kNotFound)
                return;
            data.Transfer(*this);
            EndTransfer();
        }
    }

    void Align() {}

    void TransferTypelessDataHeader(int32_t& size, const char* name, uint32_t = 0);
    void TransferTypelessData(uint32_t size, void* buffer);

private:
    struct Frame
    {
        TypeTreeIterator node;
        const char* typeName;
        int64_t dataPosition;
        int32_t expectedVersion;
        int64_t childPosition;
        TypeTreeIterator nextChild;
    };
    struct ArrayFrame
    {
        int32_t elementIndex;
        int64_t cachedPosition;
        int32_t cachedIndex;
    };

    template<class T>
    void ReadPrimitive(T& data, int32_t result, ConversionFunction converter)
    {
        if (result == kNeedsConversion)
        {
            if (converter != nullptr)
                converter(&data, *this);
        }
        else if constexpr (std::is_same_v<T, bool>)
        {
            uint8_t byte;
            ReadStoredValue(byte);
            data = byte != 0;
        }
        else
        {
            ReadStoredValue(data);
        }
    }

    // Elements of fixed size found with result 2 are read as one block.
    template<class E>
    void ReadPrimitiveElements(E* elements, int32_t count)
    {
        for (int32_t i = 0; i < count; ++i)
        {
            ConversionFunction converter = nullptr;
            const int32_t result = BeginTransfer("data", PrimitiveTypeName<E>(), &converter, false);
            if (result == kNotFound)
                return;
            if (i == 0 && result == kFastPathMatchesType && GetActiveStoredNode().GetNode().m_ByteSize == int32_t(sizeof(E)))
            {
                m_Reader.ReadDirectAt(GetActiveDataPosition(), elements, uint64_t(count) * sizeof(E));
                if (ConvertEndianess() && sizeof(E) > 1)
                    for (int32_t k = 0; k < count; ++k)
                        SwapEndianInPlace(elements[k]);
                EndTransfer();
                return;
            }
            ReadPrimitive(elements[i], result, converter);
            EndTransfer();
        }
    }

    int64_t SkipStoredNode(const TypeTreeIterator& node, int64_t position);
    int64_t ClampToRange(int64_t position);
    bool NameMatches(const TypeTreeIterator& node, const char* name) const;

    BlockCachedReader m_Reader;
    uint64_t m_Start = 0;
    uint64_t m_Size = 0;
    TypeTreeIterator m_Root;
    dynamic_array<Frame> m_Frames;
    dynamic_array<ArrayFrame> m_ArrayFrames;
    bool m_DidReadLastField = false;
};

// Registry of converters keyed by (stored type name, requested type name).
ConversionFunction LookupConverter(const char* storedType, const char* requestedType);
void RegisterConverter(const char* storedType, const char* requestedType, ConversionFunction converter);
void ClearConverters();
// The engine's converters between primitive types (the persistent manager registers them).
void RegisterDefaultConverters();
size_t GetConverterCount();
